#pragma once

#include "rules/rufcodec.h"
#include "rules/rufproperty.h"

#include <QMap>
#include <QString>
#include <QStringList>

// A named set of nets sharing a rule stack, a same-length requirement and six distance/width limits for
// parallel and tandem runs.
class rufNetGroup : public rufTableRecord<rufNetGroup>
{
public:
    // Limits, in the order they are stored and written.
    enum Limit
    {
        Parallel,
        Tandem,
        ParallelLimit,
        TandemLimit,
        InnerGroupParallelLimit,
        InnerGroupTandemLimit,
        LimitCount
    };

    // "(netgroup NAME ...)" and element "netgroup".
    static const rufCodec<rufNetGroup> codec;

    // Element and keyword name of a limit ("parallel", ...).
    static QString limitName(int limit);

    QString name;
    QString designRuleStack;
    QStringList list; // member nets, in file order
    rufPropertyTable properties;
    bool sameLeng = false;
    double sameLengthTolerance = 0;
    double parallelDistance = 0;
    double parallelWidth = 0;
    double tandemDistance = 0;
    double tandemWidth = 0;
    double parallelLimitDistance = 0;
    double parallelLimitWidth = 0;
    double tandemLimitDistance = 0;
    double tandemLimitWidth = 0;
    double innerGroupParallelLimitDistance = 0;
    double innerGroupParallelLimitWidth = 0;
    double innerGroupTandemLimitDistance = 0;
    double innerGroupTandemLimitWidth = 0;

    // The distance and the width of a limit.
    double &limitDistance(int limit);
    double &limitWidth(int limit);
    double limitDistance(int limit) const { return const_cast<rufNetGroup *>(this)->limitDistance(limit); }
    double limitWidth(int limit) const { return const_cast<rufNetGroup *>(this)->limitWidth(limit); }
};

// A named set of net groups with a rule stack, a same-length requirement and properties.
class rufNetGroupGroup : public rufTableRecord<rufNetGroupGroup>
{
public:
    // "(netgroupgroup NAME ...)" and element "netgroupgroup".
    static const rufCodec<rufNetGroupGroup> codec;

    QString name;
    QString designRuleStack;
    QStringList list; // member net groups, in file order
    rufPropertyTable properties;
    bool sameLeng = false;
    double sameLengthTolerance = 0;
};

typedef QMap<QString, rufNetGroup> rufNetGroupMap;
typedef QMap<QString, rufNetGroupGroup> rufNetGroupGroupMap;

// The member nets of a net-class pair, as a layout viewer receives them: the list of the row group and the
// list of the column group, each in list order. False, with both lists left empty, when either group is
// missing.
bool rufNetClassMembers(const rufNetGroupMap &groups, const QString &rowGroup, const QString &columnGroup,
                        QStringList &rowNets, QStringList &columnNets);
