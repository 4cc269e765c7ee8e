/*
 * Defines the stroke-text logging category under the name qb.stroketext.
 */
#include "stroketext/bdlog.h"

Q_LOGGING_CATEGORY(bdStrokeTextLog, "qb.stroketext")
