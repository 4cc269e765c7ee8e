#include "rules/sections/rufpinpairgroupgroup.h"

#include "rules/sections/rufnetforms.h"

using namespace rufNetForms;

bool rufPinPairGroupGroup::parse(rufCbParse *parser)
{
    if (!readHead(parser, name))
        return true;
    while (parser->nextKeyword()) {
        const QString &keyword = parser->token;
        if (keyword == QLatin1String("list"))
            parser->readNameList(list);
        else if (keyword == QLatin1String("sameleng"))
            readSwitchNumber(parser, sameLeng, QLatin1String("samelengtolerance"), sameLengthTolerance);
        else if (rufProperty::isPropertyName(keyword))
            parseProperty(parser, properties);
        else
            parser->skipList();
    }
    return true;
}

void rufPinPairGroupGroup::readXml(QXmlStreamReader &xml)
{
    name = xml.attributes().value(QLatin1String("pinpairgrpgrpname")).toString();
    while (xml.readNextStartElement()) {
        const QStringView element = xml.name();
        if (element == QLatin1String("pinpairgrplist")) {
            list.append(rufXml::readNameList(xml));
        } else if (element == QLatin1String("sameleng")) {
            const QXmlStreamAttributes same = xml.attributes();
            sameLeng = switchOf(same);
            sameLengthTolerance = same.value(QLatin1String("samelengtolerance")).toDouble();
            xml.skipCurrentElement();
        } else if (rufProperty::isPropertyName(element)) {
            readPropertyXml(xml, properties);
        } else {
            xml.skipCurrentElement();
        }
    }
}

void rufPinPairGroupGroup::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("pinpairgroupgroup"));
    xml.writeAttribute(QStringLiteral("pinpairgrpgrpname"), rufXml::safeText(name));
    writeNameList(xml, "pinpairgrplist", list);
    if (sameLeng)
        writeSwitchElement(xml, "sameleng", "samelengtolerance", sameLengthTolerance);
    rufWritePropertiesXml(xml, properties);
    xml.writeEndElement();
}
