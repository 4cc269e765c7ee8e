#pragma once

#include <QList>
#include <QString>

// One problem a reader met in a file: where it was and what it was. Readers keep what they read and report
// through a list of these; the viewer shows them.
struct SDDiagnostic
{
    enum Severity
    {
        Info,
        Warning,
        Error
    };

    QString file;
    qint64 line = 0; // 1-based; 0 when the problem concerns the whole file
    Severity severity = Error;
    QString message;
};

using SDDiagnostics = QList<SDDiagnostic>;
