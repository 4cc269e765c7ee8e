#pragma once

#include <QString>

#include <functional>

class QWidget;

// Asks with the file dialog (caption, proposed name, filter) for the name of a file to write and returns the
// name it is written under: written turns the chosen name into that. The dialog gives a name typed without a
// suffix defaultSuffix, so that its question whether a file of that name is to be replaced is about the file
// written; where written still changes the name and a file of the changed name is there, the same question
// is asked of that file. Empty when the dialog was cancelled or the file is not to be replaced.
QString askSaveName(QWidget *parent, const QString &caption, const QString &proposed, const QString &filter,
                    const QString &defaultSuffix, const std::function<QString(const QString &)> &written);
