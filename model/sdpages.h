#pragma once

#include <QHash>
#include <QMap>
#include <QMultiHash>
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
    QString name; // also its key in the index
    // Element id -> sheet number, each (id, sheet) pair once: ids are unique only within a sheet, so one id
    // may stand for placements on several sheets.
    QMultiHash<int, int> pages;

    // Records a placement unless that (id, sheet) pair is already held.
    void addPage(int scmid, int sheetnr)
    {
        if (!pages.contains(scmid, sheetnr))
            pages.insert(scmid, sheetnr);
    }
};
