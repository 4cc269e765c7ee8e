#pragma once

#include <QString>
#include <QStringList>

// The order of component references wherever the program lists them: the text before the first digit, then
// the number of the digits after it, then the rest of the text with its digit runs compared by value (so U2
// before U10, U10_2 before U10_10); different texts never compare equal.
bool naturalLess(const QString &a, const QString &b);
// Sorts texts as naturalLess does, making each text's key once.
void sortNaturally(QStringList &texts);
// The place of each text in that order: equal texts share a place, a text before another has a lower one.
// Made with each text's key made once, for comparing many texts many times.
QList<int> naturalRanks(const QStringList &texts);
