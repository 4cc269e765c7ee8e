#pragma once

#include <QHash>
#include <QMap>
#include <QString>

// One placement of a component in the page index (element "comp" of "comppages").
struct SDCompPage
{
    QString reference; // also its key in the index
    double x = 0;
    double y = 0;
    int pagenr = 0;          // sheet number
    int scmid = 0;           // element id on that sheet
    QMap<int, QString> pins; // pin number -> the pin's label text
};

// The places where a net is drawn (element "net" of "netpages").
struct SDNetPage
{
    QString name;          // also its key in the index
    QHash<int, int> pages; // element id -> sheet number
};
