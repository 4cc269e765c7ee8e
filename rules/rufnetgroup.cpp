#include "rules/rufnetgroup.h"

#include "rules/rufcbparse.h"
#include "rules/rufkeyed.h"
#include "rules/rufxml.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

// The parts both group records share: rule stack, member list, same-length requirement and properties.

// Reads one sub-list that both records know; false for any other keyword (nothing read then).
template <class Group> bool parseCommonList(rufCbParse *parser, Group &group)
{
    const QString &keyword = parser->token;
    if (keyword == QLatin1String("list")) {
        parser->readNameList(group.list);
    } else if (keyword == QLatin1String("designrulestack")) {
        group.designRuleStack = parser->readValueText();
    } else if (keyword == QLatin1String("sameleng")) {
        // "(sameleng ON)" or "(sameleng ON (samelengthtolerance T))". An empty "(sameleng)" ends at its ")"
        // and does not run into the lists after it.
        const int kind = parser->nextToken();
        group.sameLeng = kind != rufCbParse::CloseToken && parser->token == QLatin1String("ON");
        while (kind != rufCbParse::CloseToken && parser->nextKeyword()) {
            if (parser->token == QLatin1String("samelengthtolerance"))
                group.sameLengthTolerance = parser->readValueDouble();
            else
                parser->skipList();
        }
    } else if (rufProperty::isPropertyName(keyword)) {
        rufKeyed::parseInto(parser, group.properties, &rufProperty::name);
    } else {
        return false;
    }
    return true;
}

template <class Group>
void readCommonAttributes(QXmlStreamReader &xml, Group &group, QLatin1String nameAttribute)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    group.name = attributes.value(nameAttribute).toString();
    const QStringView stack = attributes.value(QLatin1String("designrulestack"));
    if (!stack.isEmpty())
        group.designRuleStack = stack.toString();
}

// Reads one child element that both records know; false for any other element (nothing read then).
template <class Group> bool readCommonChild(QXmlStreamReader &xml, Group &group)
{
    const QStringView element = xml.name();
    if (element == QLatin1String("list")) {
        group.list.append(rufXml::readNameList(xml));
    } else if (element == QLatin1String("sameleng")) {
        const QXmlStreamAttributes attributes = xml.attributes();
        group.sameLeng = attributes.value(QLatin1String("switch")) == QLatin1String("ON");
        group.sameLengthTolerance = attributes.value(QLatin1String("samelengtolerance")).toDouble();
        xml.skipCurrentElement();
    } else if (rufProperty::isPropertyName(element)) {
        rufKeyed::readXmlInto(xml, group.properties, &rufProperty::name);
    } else {
        return false;
    }
    return true;
}

template <class Group>
void writeCommonHead(QXmlStreamWriter &xml, const Group &group, const QString &element,
                     const QString &nameAttribute)
{
    xml.writeStartElement(element);
    xml.writeAttribute(nameAttribute, rufXml::safeText(group.name));
    const QString stack = rufXml::safeText(group.designRuleStack); // filtered before its emptiness decides
    if (!stack.isEmpty())
        xml.writeAttribute(QStringLiteral("designrulestack"), stack);
    if (group.sameLeng) {
        xml.writeStartElement(QStringLiteral("sameleng"));
        xml.writeAttribute(QStringLiteral("switch"), QStringLiteral("ON"));
        xml.writeAttribute(QStringLiteral("samelengtolerance"), rufXml::number(group.sameLengthTolerance));
        xml.writeEndElement();
    }
}

template <class Group> void writeCommonTail(QXmlStreamWriter &xml, const Group &group)
{
    const QString names = rufXml::nameListText(group.list);
    if (!names.isEmpty())
        xml.writeTextElement(QStringLiteral("list"), names);
    rufWritePropertiesXml(xml, group.properties);
    xml.writeEndElement();
}

int limitOfName(QStringView name)
{
    for (int limit = 0; limit < rufNetGroup::LimitCount; ++limit) {
        if (name == rufNetGroup::limitName(limit))
            return limit;
    }
    return -1;
}

} // namespace

QString rufNetGroup::limitName(int limit)
{
    switch (limit) {
    case Parallel:
        return QStringLiteral("parallel");
    case Tandem:
        return QStringLiteral("tandem");
    case ParallelLimit:
        return QStringLiteral("parallellimit");
    case TandemLimit:
        return QStringLiteral("tandemlimit");
    case InnerGroupParallelLimit:
        return QStringLiteral("innergroupparallellimit");
    default:
        return QStringLiteral("innergrouptandemlimit");
    }
}

double &rufNetGroup::limitDistance(int limit)
{
    switch (limit) {
    case Parallel:
        return parallelDistance;
    case Tandem:
        return tandemDistance;
    case ParallelLimit:
        return parallelLimitDistance;
    case TandemLimit:
        return tandemLimitDistance;
    case InnerGroupParallelLimit:
        return innerGroupParallelLimitDistance;
    default:
        return innerGroupTandemLimitDistance;
    }
}

double &rufNetGroup::limitWidth(int limit)
{
    switch (limit) {
    case Parallel:
        return parallelWidth;
    case Tandem:
        return tandemWidth;
    case ParallelLimit:
        return parallelLimitWidth;
    case TandemLimit:
        return tandemLimitWidth;
    case InnerGroupParallelLimit:
        return innerGroupParallelLimitWidth;
    default:
        return innerGroupTandemLimitWidth;
    }
}

bool rufNetGroup::parse(rufCbParse *parser)
{
    // "(netgroup)" without a name ends at its own ")".
    if (parser->nextToken() == rufCbParse::CloseToken)
        return true;
    name = parser->token;
    while (parser->nextKeyword()) {
        if (parseCommonList(parser, *this))
            continue;
        const int limit = limitOfName(parser->token);
        if (limit < 0) {
            parser->skipList();
            continue;
        }
        // "(parallel D (width W))"; an empty "(parallel)" ends at its ")".
        if (parser->nextToken() == rufCbParse::CloseToken)
            continue;
        limitDistance(limit) = parser->token.toDouble();
        while (parser->nextKeyword()) {
            if (parser->token == QLatin1String("width"))
                limitWidth(limit) = parser->readValueDouble();
            else
                parser->skipList();
        }
    }
    return true;
}

void rufNetGroup::readXml(QXmlStreamReader &xml)
{
    readCommonAttributes(xml, *this, QLatin1String("netgroupname"));
    while (xml.readNextStartElement()) {
        if (readCommonChild(xml, *this))
            continue;
        const int limit = limitOfName(xml.name());
        if (limit >= 0) {
            const QXmlStreamAttributes attributes = xml.attributes();
            limitDistance(limit) = attributes.value(QLatin1String("distance")).toDouble();
            limitWidth(limit) = attributes.value(QLatin1String("width")).toDouble();
        }
        xml.skipCurrentElement();
    }
}

void rufNetGroup::writeXml(QXmlStreamWriter &xml) const
{
    writeCommonHead(xml, *this, QStringLiteral("netgroup"), QStringLiteral("netgroupname"));
    for (int limit = 0; limit < LimitCount; ++limit) {
        if (rufXml::optional(rufXml::number(limitDistance(limit))).isEmpty())
            continue;
        xml.writeStartElement(limitName(limit));
        xml.writeAttribute(QStringLiteral("distance"), rufXml::number(limitDistance(limit)));
        xml.writeAttribute(QStringLiteral("width"), rufXml::number(limitWidth(limit)));
        xml.writeEndElement();
    }
    writeCommonTail(xml, *this);
}

bool rufNetGroupGroup::parse(rufCbParse *parser)
{
    // "(netgroupgroup)" without a name ends at its own ")".
    if (parser->nextToken() == rufCbParse::CloseToken)
        return true;
    name = parser->token;
    while (parser->nextKeyword()) {
        if (!parseCommonList(parser, *this))
            parser->skipList();
    }
    return true;
}

void rufNetGroupGroup::readXml(QXmlStreamReader &xml)
{
    readCommonAttributes(xml, *this, QLatin1String("netgroupgroupname"));
    while (xml.readNextStartElement()) {
        if (!readCommonChild(xml, *this))
            xml.skipCurrentElement();
    }
}

void rufNetGroupGroup::writeXml(QXmlStreamWriter &xml) const
{
    writeCommonHead(xml, *this, QStringLiteral("netgroupgroup"), QStringLiteral("netgroupgroupname"));
    writeCommonTail(xml, *this);
}

bool rufNetClassMembers(const rufNetGroupMap &groups, const QString &rowGroup, const QString &columnGroup,
                        QStringList &rowNets, QStringList &columnNets)
{
    rowNets.clear();
    columnNets.clear();
    const auto row = groups.constFind(rowGroup);
    const auto column = groups.constFind(columnGroup);
    if (row == groups.constEnd() || column == groups.constEnd())
        return false;
    rowNets = row->list;
    columnNets = column->list;
    return true;
}
