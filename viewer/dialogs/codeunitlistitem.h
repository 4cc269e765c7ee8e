#pragma once

#include <QListWidgetItem>

// A list row that sorts by its text in UTF-16 code-unit order ("GND" before "gnd"), whatever the desktop's
// collation is; a plain row would sort by the locale.
class CodeUnitListItem : public QListWidgetItem
{
public:
    using QListWidgetItem::QListWidgetItem;

    bool operator<(const QListWidgetItem &other) const override { return text() < other.text(); }
};
