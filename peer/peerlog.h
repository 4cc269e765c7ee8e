#pragma once

#include <QLoggingCategory>

// The layout-viewer link's messages.
Q_DECLARE_LOGGING_CATEGORY(qbPeerLog)
