#pragma once

#include "model/sdkeyedlist.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <algorithm>
#include <initializer_list>
#include <utility>

// One placement of a component in the page index (element "comp" of "comppages").
struct SDCompPage
{
    QString reference; // also its key in the index
    double x = 0;
    double y = 0;
    int pagenr = 0;                 // sheet number
    int scmid = 0;                  // element id on that sheet
    SDKeyedList<int, QString> pins; // pin number -> the pin's label text
};

// Element id -> sheet number pairs, read as a multi-map from ids to sheets: ids are unique only within a
// sheet, so one id may stand for placements on several sheets. Most nets are drawn in a few places, so the
// pairs lie in one short list in the order recorded; the pairs of a net drawn in many places are also
// indexed, so that looking one up stays fast.
class SDNetPlacements
{
public:
    using Pair = std::pair<int, int>; // element id, sheet number

    class const_iterator
    {
    public:
        const_iterator() = default;
        int key() const { return at->first; }
        int value() const { return at->second; }
        int operator*() const { return at->second; }
        const_iterator &operator++()
        {
            ++at;
            return *this;
        }
        bool operator==(const const_iterator &other) const { return at == other.at; }
        bool operator!=(const const_iterator &other) const { return at != other.at; }

    private:
        friend class SDNetPlacements;
        explicit const_iterator(QList<Pair>::const_iterator position) : at(position) {}
        QList<Pair>::const_iterator at;
    };

    SDNetPlacements() = default;
    SDNetPlacements(std::initializer_list<Pair> list)
    {
        for (const Pair &pair : list)
            insert(pair.first, pair.second);
    }

    qsizetype size() const { return pairs.size(); }
    bool isEmpty() const { return pairs.isEmpty(); }
    const_iterator cbegin() const { return const_iterator(pairs.cbegin()); }
    const_iterator cend() const { return const_iterator(pairs.cend()); }
    const_iterator begin() const { return cbegin(); }
    const_iterator end() const { return cend(); }

    bool contains(int scmid, int sheetnr) const
    {
        if (!index.isEmpty())
            return index.contains(indexKey(scmid, sheetnr));
        return pairs.contains(Pair(scmid, sheetnr));
    }
    // Adds the pair, also when it is held already.
    void insert(int scmid, int sheetnr)
    {
        pairs.append(Pair(scmid, sheetnr));
        if (!index.isEmpty()) {
            index.insert(indexKey(scmid, sheetnr));
        } else if (pairs.size() > longestUnindexed) {
            for (const Pair &pair : std::as_const(pairs))
                index.insert(indexKey(pair.first, pair.second));
        }
    }
    // The sheets of the id, the one recorded last first.
    QList<int> values(int scmid) const
    {
        QList<int> sheets;
        for (auto it = pairs.crbegin(); it != pairs.crend(); ++it) {
            if (it->first == scmid)
                sheets.append(it->second);
        }
        return sheets;
    }
    // The sheet of the id recorded last, or the default when the id has none.
    int value(int scmid, int defaultValue = 0) const
    {
        for (auto it = pairs.crbegin(); it != pairs.crend(); ++it) {
            if (it->first == scmid)
                return it->second;
        }
        return defaultValue;
    }
    // The same pairs, as many times each, in any order.
    friend bool operator==(const SDNetPlacements &a, const SDNetPlacements &b)
    {
        if (a.pairs.size() != b.pairs.size())
            return false;
        QList<Pair> left = a.pairs;
        QList<Pair> right = b.pairs;
        std::sort(left.begin(), left.end());
        std::sort(right.begin(), right.end());
        return left == right;
    }
    friend bool operator!=(const SDNetPlacements &a, const SDNetPlacements &b) { return !(a == b); }

private:
    static constexpr qsizetype longestUnindexed = 32;
    static quint64 indexKey(int scmid, int sheetnr)
    {
        return (quint64(quint32(scmid)) << 32) | quint32(sheetnr);
    }

    QList<Pair> pairs;
    QSet<quint64> index; // every pair, once there are more than longestUnindexed
};

// The places where a net is drawn (element "net" of "netpages").
struct SDNetPage
{
    QString name; // also its key in the index
    SDNetPlacements pages;

    // Records a placement unless that (id, sheet) pair is already held.
    void addPage(int scmid, int sheetnr)
    {
        if (!pages.contains(scmid, sheetnr))
            pages.insert(scmid, sheetnr);
    }
};
