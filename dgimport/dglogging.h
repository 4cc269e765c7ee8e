#pragma once

#include <QLoggingCategory>

// The Design Gateway import's log ("qb.dgimport"). Its debug messages are off unless enabled, e.g. with
// QT_LOGGING_RULES="qb.dgimport.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcDgImport)
