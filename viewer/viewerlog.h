#pragma once

#include <QLoggingCategory>

// The viewer's messages: window, settings, start-up, online help.
Q_DECLARE_LOGGING_CATEGORY(qbViewerLog)
