/*
 * Defines the viewer's logging category under the name "qb.viewer".
 */
#include "viewer/viewerlog.h"

Q_LOGGING_CATEGORY(qbViewerLog, "qb.viewer")
