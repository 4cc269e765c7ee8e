#include "rules/sections/rufheader.h"

#include "rules/rufcbparse.h"
#include "rules/rufxml.h"
#include "rules/sections/ruflisthead.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

// "(footprintspeclist (footprintspec NAME) ...)": quoted names are dropped.
void parseFootprintSpecs(rufCbParse *parser, QStringList &specs)
{
    while (parser->nextKeyword()) {
        if (parser->token != QLatin1String("footprintspec")) {
            parser->skipList();
            continue;
        }
        rufRead::ListHead head(parser);
        QString name;
        if (head.value(name) && head.wasAtom())
            specs.append(name);
        head.finish();
    }
}

// "(destinationmarklist (destinationmark ID DEST) ...)", both texts UTF-8.
void parseDestinationMarks(rufCbParse *parser, QList<QPair<QString, QString>> &marks)
{
    while (parser->nextKeyword()) {
        if (parser->token != QLatin1String("destinationmark")) {
            parser->skipList();
            continue;
        }
        QString id;
        QString dest;
        rufRead::scalarPair(parser, id, dest);
        marks.append(qMakePair(rufRead::fromUtf8Bytes(id), rufRead::fromUtf8Bytes(dest)));
    }
}

QString boardUnitWord(int code)
{
    switch (code) {
    case rufHeader::UnitInch:
        return QStringLiteral("INCH");
    case rufHeader::UnitMil:
        return QStringLiteral("MIL");
    case rufHeader::UnitDBUnit:
        return QStringLiteral("DBUNIT");
    default:
        return QStringLiteral("MM");
    }
}

} // namespace

bool rufHeader::parse(rufCbParse *parser)
{
    while (parser->nextKeyword()) {
        const QString keyword = parser->token;
        if (keyword == QLatin1String("boardunit")) {
            const QString word = rufRead::scalar(parser);
            if (word == QLatin1String("MM"))
                boardUnit = UnitMM;
            else if (word == QLatin1String("INCH"))
                boardUnit = UnitInch;
            else if (word == QLatin1String("MIL"))
                boardUnit = UnitMil;
            else
                boardUnit = UnitDBUnit;
        } else if (keyword == QLatin1String("designrulename")) {
            designRuleName = rufRead::scalar(parser);
        } else if (keyword == QLatin1String("technology")) {
            technology = rufRead::scalar(parser);
        } else if (keyword == QLatin1String("manufacteringprocess")) {
            manuProcName = rufRead::scalar(parser);
        } else if (keyword == QLatin1String("comment")) {
            comment = rufRead::fromUtf8Bytes(rufRead::scalar(parser));
        } else if (keyword == QLatin1String("numberofconductorlayer")) {
            numberOfConductorLayer = rufRead::toUInt(rufRead::scalar(parser));
        } else if (keyword == QLatin1String("footprintspeclist")) {
            parseFootprintSpecs(parser, footprintSpecs);
        } else if (keyword == QLatin1String("destinationmarklist")) {
            parseDestinationMarks(parser, destinationMarks);
        } else {
            parser->skipList();
        }
    }
    return true;
}

void rufHeader::readXml(QXmlStreamReader &xml)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    if (attributes.hasAttribute(QLatin1String("boardunit"))) {
        const QStringView word = attributes.value(QLatin1String("boardunit"));
        boardUnit = UnitMM;
        if (word == QLatin1String("INCH"))
            boardUnit = UnitInch;
        else if (word == QLatin1String("MIL"))
            boardUnit = UnitMil;
        else if (word == QLatin1String("DBUNIT"))
            boardUnit = UnitDBUnit;
    }
    if (attributes.hasAttribute(QLatin1String("comment")))
        comment = attributes.value(QLatin1String("comment")).toString();
    if (attributes.hasAttribute(QLatin1String("technology")))
        technology = attributes.value(QLatin1String("technology")).toString();
    if (attributes.hasAttribute(QLatin1String("manuprocname")))
        manuProcName = attributes.value(QLatin1String("manuprocname")).toString();
    if (attributes.hasAttribute(QLatin1String("designrulename")))
        designRuleName = attributes.value(QLatin1String("designrulename")).toString();
    if (attributes.hasAttribute(QLatin1String("numberofconductorlayer")))
        numberOfConductorLayer = rufRead::toUInt(attributes.value(QLatin1String("numberofconductorlayer")));

    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("destinationmark")) {
            const QXmlStreamAttributes mark = xml.attributes();
            destinationMarks.append(qMakePair(mark.value(QLatin1String("id")).toString(),
                                              mark.value(QLatin1String("dest")).toString()));
            xml.skipCurrentElement();
        } else if (xml.name() == QLatin1String("footprintspec")) {
            footprintSpecs.append(xml.readElementText(QXmlStreamReader::SkipChildElements));
        } else {
            xml.skipCurrentElement();
        }
    }
}

void rufHeader::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("header"));
    if (rufXml::isWritten(designRuleName))
        xml.writeAttribute(QStringLiteral("designrulename"), rufXml::safeText(designRuleName));
    if (boardUnit != 0)
        xml.writeAttribute(QStringLiteral("boardunit"), boardUnitWord(boardUnit));
    if (rufXml::isWritten(comment))
        xml.writeAttribute(QStringLiteral("comment"), rufXml::safeText(comment));
    if (rufXml::isWritten(technology))
        xml.writeAttribute(QStringLiteral("technology"), rufXml::safeText(technology));
    if (numberOfConductorLayer != 0)
        xml.writeAttribute(QStringLiteral("numberofconductorlayer"), QString::number(numberOfConductorLayer));
    if (rufXml::isWritten(manuProcName))
        xml.writeAttribute(QStringLiteral("manuprocname"), rufXml::safeText(manuProcName));
    for (const QString &spec : footprintSpecs)
        xml.writeTextElement(QStringLiteral("footprintspec"), rufXml::safeText(spec));
    for (const auto &mark : destinationMarks) {
        xml.writeStartElement(QStringLiteral("destinationmark"));
        xml.writeAttribute(QStringLiteral("id"), rufXml::safeText(mark.first));
        xml.writeAttribute(QStringLiteral("dest"), rufXml::safeText(mark.second));
        xml.writeEndElement();
    }
    xml.writeEndElement();
}
