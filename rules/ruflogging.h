#pragma once

#include <QLoggingCategory>

// The design rules' log ("qb.rules"): lists a reader passes over go to its debug channel.
Q_DECLARE_LOGGING_CATEGORY(lcRules)
