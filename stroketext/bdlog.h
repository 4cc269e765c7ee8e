#ifndef BDLOG_H
#define BDLOG_H

#include <QLoggingCategory>

// The stroke-text layer's messages: fonts, outlines, figure geometry.
Q_DECLARE_LOGGING_CATEGORY(bdStrokeTextLog)

#endif // BDLOG_H
