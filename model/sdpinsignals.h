#pragma once

#include "model/sdsignal.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

struct SDSheet;

// Which signals list a component, by its reference, made once from the signal list; it then gives the pins
// and nets of any sheet their signals, sheet by sheet on any thread. It points into the signals it was made
// from and must not outlive them or a change of the list.
class SDPinSignalIndex
{
public:
    // Only the references in wanted when given: a design holding a few of the components the list names.
    explicit SDPinSignalIndex(const QMap<int, SDSignal *> &signalsById,
                              const QSet<QString> *wanted = nullptr);

    // Every pin of the sheet's components gets the id of the signal that lists its component and pin number,
    // the highest id where several do; then every net without a signal the id of a pin on one of its
    // vertices (the first pin in component and pin order).
    void assign(SDSheet &sheet) const;

private:
    struct Entry
    {
        const QString *reference; // the key of the signal's entry
        int id;
        const SDSignalComp *comp;
    };
    // By reference, and each reference's entries in ascending id order: one block, so that an index made
    // while sheets are read leaves no small holes among their records when it goes.
    QList<Entry> byReference;
};
