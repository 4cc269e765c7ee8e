/*
 * Defines the model's log category, its debug messages off by default.
 */
#include "model/sdlogging.h"

Q_LOGGING_CATEGORY(lcModel, "qb.model", QtInfoMsg)
