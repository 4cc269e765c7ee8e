#pragma once

#include <QString>

#include <functional>

class QWidget;

// Asks with the file dialog (caption, proposed name, filter) for the name of a file to write and returns the
// name it is written under: written turns the chosen name into that (a suffix added). Where a file of that
// name is there, the question whether to replace it is about that file; on No the dialog opens again, as it
// does after a warning where a folder has that name. Empty when the dialog was cancelled.
QString askSaveName(QWidget *parent, const QString &caption, const QString &proposed, const QString &filter,
                    const std::function<QString(const QString &)> &written);
