#pragma once

#include <QLoggingCategory>

// The schematic database's log ("qb.model"). Its debug messages are off unless enabled, e.g. with
// QT_LOGGING_RULES="qb.model.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcModel)
