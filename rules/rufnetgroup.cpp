/*
 * Reads and writes net groups and groups of net groups through field tables. Each record's codec
 * is built from an array of fields, and each field pairs a rule-file keyword and an XML name with
 * a member. Both records share the stack, same-length and list fields. Only net groups carry the
 * six limits, each read and written through hooks addressed by its Limit index. The name array,
 * the enum and the two accessor switches must therefore stay in step.
 */
#include "rules/rufnetgroup.h"

#include "rules/rufcbparse.h"
#include "rules/ruffields.h"
#include "rules/rufxml.h"

#include <QXmlStreamWriter>

namespace {

// The keyword and element name of each limit, in limit order.
const char *const limitNames[rufNetGroup::LimitCount] = {
    "parallel", "tandem", "parallellimit", "tandemlimit", "innergroupparallellimit", "innergrouptandemlimit",
};

// "(parallel D (width W))": the distance and, from its "width" list, the width. A list in place of the
// distance is read as one of its sub-lists; an empty "(parallel)" ends at its ")".
void parseLimit(rufCbParse *parser, double &distance, double &width)
{
    // Each sub-list is dispatched by its keyword: "width" sets the width, and any other list is
    // passed over with skipList.
    const auto subList = [&] {
        if (parser->token == QLatin1String("width"))
            width = parser->readValueDouble();
        else
            parser->skipList();
    };
    // For "(parallel 0.2 (width 0.1))" the first token, 0.2, becomes the distance, and the loop
    // below then reads "(width 0.1)" and sets the width to 0.1.
    const int kind = parser->nextToken();
    // A list cut short leaves both values as they were.
    if (kind == rufCbParse::CloseToken || kind == rufCbParse::EndOfFileToken)
        return;
    if (kind == rufCbParse::KeywordToken)
        subList();
    else
        distance = parser->token.toDouble();
    while (parser->nextKeyword())
        subList();
}

// Element of the limit's name with "distance" and "width", written when the distance is not zero.
template <int Limit>
const rufFieldHooks<rufNetGroup> limitHooks = rufFieldHooks<rufNetGroup>::element(
    [](rufNetGroup &group, rufCbParse *parser) {
        // The limit index is a template argument, so each of the six hooks binds its own pair of
        // members through the accessors.
        parseLimit(parser, group.limitDistance(Limit), group.limitWidth(Limit));
    },
    [](rufNetGroup &group, rufXmlIn &xml) {
        group.limitDistance(Limit) = xml.attribute(u"distance").toDouble();
        group.limitWidth(Limit) = xml.attribute(u"width").toDouble();
        // Leaves the reader on the element's end tag, passing over any child elements.
        xml.skipCurrentElement();
    },
    [](const rufNetGroup &group, QXmlStreamWriter &xml) {
        // The test looks at the distance only, so a limit with a zero distance and a nonzero width
        // is not written at all.
        if (rufXml::optional(rufXml::number(group.limitDistance(Limit))).isEmpty())
            return;
        xml.writeStartElement(QLatin1String(limitNames[Limit]));
        xml.writeAttribute(QStringLiteral("distance"), rufXml::number(group.limitDistance(Limit)));
        xml.writeAttribute(QStringLiteral("width"), rufXml::number(group.limitWidth(Limit)));
        xml.writeEndElement();
    });

// The limit's name serves as both the keyword and the element name.
template <int Limit> rufField<rufNetGroup> limitField()
{
    return rufField<rufNetGroup>::custom(limitNames[Limit], limitNames[Limit], limitHooks<Limit>).asElement();
}

// The fields both group records share, in the order they are written around their own: the rule stack,
// the same-length requirement, then the members and the properties.
template <class Group> rufField<Group> stackField()
{
    // Templated on the record, so both group types get the same field built from their own members
    // of these names.
    return rufField<Group>::text("designrulestack", "designrulestack", &Group::designRuleStack);
}

template <class Group> rufField<Group> sameLengField()
{
    // One field covers the switch and its tolerance; the tolerance's rule-file and XML names
    // differ ("samelengthtolerance" against "samelengtolerance").
    return rufField<Group>::switchNumber("sameleng", "sameleng", &Group::sameLeng, "samelengthtolerance",
                                         "samelengtolerance", &Group::sameLengthTolerance);
}

template <class Group> rufField<Group> listField()
{
    return rufField<Group>::nameList("list", "list", &Group::list);
}

using GroupField = rufField<rufNetGroup>;
using GroupGroupField = rufField<rufNetGroupGroup>;

// The name is the token after the keyword in the rule file.
const GroupField groupFields[] = {
    GroupField::text("", "netgroupname", &rufNetGroup::name).writtenAlways(),
    stackField<rufNetGroup>(),
    sameLengField<rufNetGroup>(),
    limitField<rufNetGroup::Parallel>(),
    limitField<rufNetGroup::Tandem>(),
    limitField<rufNetGroup::ParallelLimit>(),
    limitField<rufNetGroup::TandemLimit>(),
    limitField<rufNetGroup::InnerGroupParallelLimit>(),
    limitField<rufNetGroup::InnerGroupTandemLimit>(),
    listField<rufNetGroup>(),
    GroupField::properties(&rufNetGroup::properties),
};

// Groups of net groups carry no limits; otherwise they have the same fields in the same order.
const GroupGroupField groupGroupFields[] = {
    GroupGroupField::text("", "netgroupgroupname", &rufNetGroupGroup::name).writtenAlways(),
    stackField<rufNetGroupGroup>(),
    sameLengField<rufNetGroupGroup>(),
    listField<rufNetGroupGroup>(),
    GroupGroupField::properties(&rufNetGroupGroup::properties),
};

} // namespace

// An index outside the enum is treated as the last limit: limitName(9) gives
// "innergrouptandemlimit", matching the default branch of the accessors.
QString rufNetGroup::limitName(int limit)
{
    if (limit < 0 || limit >= LimitCount)
        limit = InnerGroupTandemLimit;
    return QLatin1String(limitNames[limit]);
}

// Returns a reference so the hooks both read and set the member; any value outside the first five
// limits, including out-of-range ones, selects the inner-group tandem pair.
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

// The head reader takes the name from the rule-file list, which is why the name field's keyword is
// empty.
const rufCodec<rufNetGroup> rufNetGroup::codec =
    rufFields::codec<groupFields>("netgroup")
        .withHead(rufFields::readHeadName<rufNetGroup, &rufNetGroup::name>);

const rufCodec<rufNetGroupGroup> rufNetGroupGroup::codec =
    rufFields::codec<groupGroupFields>("netgroupgroup")
        .withHead(rufFields::readHeadName<rufNetGroupGroup, &rufNetGroupGroup::name>);

bool rufNetClassMembers(const rufNetGroupMap &groups, const QString &rowGroup, const QString &columnGroup,
                        QStringList &rowNets, QStringList &columnNets)
{
    // Both lists are cleared before the lookups, so a false result leaves them empty whatever they
    // held before.
    rowNets.clear();
    columnNets.clear();
    const auto row = groups.constFind(rowGroup);
    const auto column = groups.constFind(columnGroup);
    // Both groups must exist; when only one is found, nothing is copied.
    if (row == groups.constEnd() || column == groups.constEnd())
        return false;
    rowNets = row->list;
    columnNets = column->list;
    return true;
}
