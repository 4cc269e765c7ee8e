/*
 * Defines the rules log category that the header declares.
 */
#include "rules/ruflogging.h"

Q_LOGGING_CATEGORY(lcRules, "qb.rules")
