/*
 * Reads and writes the design header in both the rule-file and the XML form, from one field table
 * that also fixes the write order. Text fields map straight onto members. The board unit, comment,
 * layer count, footprint specifications and destination marks go through hooks for the rule-file
 * read, the XML read and the write. XML reading runs in order over non-empty attributes, then
 * attributes present but empty, which clear their fields, then child elements.
 */
#include "rules/sections/rufheader.h"

#include "rules/rufcbparse.h"
#include "rules/ruffields.h"
#include "rules/rufxml.h"

#include <QXmlStreamWriter>

namespace {

// "(footprintspeclist (footprintspec NAME) ...)": quoted names are dropped.
void parseFootprintSpecs(rufCbParse *parser, QStringList &specs)
{
    while (parser->nextKeyword()) {
        // Any list other than footprintspec is skipped whole, keeping the parser aligned with the
        // next sibling.
        if (parser->token != QLatin1String("footprintspec")) {
            parser->skipList();
            continue;
        }
        rufFields::ListHead head(parser);
        QString name;
        // A name is kept only when it is a bare atom; finish() runs either way, so the rest of the
        // list is consumed.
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
        rufFields::readListPair(parser, id, dest);
        // A mark is appended for every destinationmark list, with both texts decoded from UTF-8
        // bytes.
        marks.append(qMakePair(rufFields::fromUtf8Bytes(id), rufFields::fromUtf8Bytes(dest)));
    }
}

const rufCodeWord boardUnitWords[] = {
    {rufHeader::UnitMM, "MM"},
    {rufHeader::UnitInch, "INCH"},
    {rufHeader::UnitMil, "MIL"},
    {rufHeader::UnitDBUnit, "DBUNIT"},
};

using R = rufHeader;
using Field = rufField<R>;

// The rule file's board-unit words, any other one a database unit; in XML any other word is millimetres.
constexpr rufFieldHooks<R> boardUnit = rufFieldHooks<R>::attribute(
    [](R &header, rufCbParse *parser) {
        // An unknown word falls back to DBUNIT, so after any boardunit list boardUnit is non-zero.
        header.boardUnit =
            rufFields::codeOfWord(boardUnitWords, rufFields::readListValue(parser), R::UnitDBUnit);
    },
    [](R &header, QStringView word) {
        // In XML the fallback is millimetres; readEmptyAttributes passes an empty value here, so
        // an empty attribute gives UnitMM.
        header.boardUnit = rufFields::codeOfWord(boardUnitWords, word, R::UnitMM);
    },
    [](const R &header) {
        // A boardUnit of 0, meaning none was read, writes nothing; a code not in the table is
        // written as "MM".
        return header.boardUnit != 0 ? rufFields::wordOfCode(boardUnitWords, header.boardUnit, "MM")
                                     : QString();
    });

// The rule file's comment is UTF-8 text.
constexpr rufFieldHooks<R> comment = rufFieldHooks<R>::attribute(
    [](R &header, rufCbParse *parser) {
        header.comment = rufFields::fromUtf8Bytes(rufFields::readListValue(parser));
    },
    [](R &header, QStringView value) { header.comment = value.toString(); },
    [](const R &header) {
        return rufXml::isWritten(header.comment) ? rufXml::safeText(header.comment) : QString();
    });

constexpr rufFieldHooks<R> conductorLayers = rufFieldHooks<R>::attribute(
    [](R &header, rufCbParse *parser) {
        header.numberOfConductorLayer = rufFields::toUInt(rufFields::readListValue(parser));
    },
    [](R &header, QStringView value) { header.numberOfConductorLayer = rufFields::toUInt(value); },
    [](const R &header) {
        // A count of 0 writes nothing, so it reads back the same as a header that gave no count.
        return header.numberOfConductorLayer != 0 ? QString::number(header.numberOfConductorLayer)
                                                  : QString();
    });

// The footprint specifications: "(footprintspeclist (footprintspec NAME) ...)" and an element
// "footprintspec" each.
constexpr rufFieldHooks<R> footprintSpecs = rufFieldHooks<R>::element(
    [](R &header, rufCbParse *parser) { parseFootprintSpecs(parser, header.footprintSpecs); },
    [](R &header, rufXmlIn &xml) { header.footprintSpecs.append(xml.readElementText()); },
    [](const R &header, QXmlStreamWriter &xml) {
        for (const QString &spec : header.footprintSpecs)
            xml.writeTextElement(QStringLiteral("footprintspec"), rufXml::safeText(spec));
    });

// The destination marks: "(destinationmarklist (destinationmark ID DEST) ...)" and an element
// "destinationmark" with "id" and "dest" each.
constexpr rufFieldHooks<R> destinationMarks = rufFieldHooks<R>::element(
    [](R &header, rufCbParse *parser) { parseDestinationMarks(parser, header.destinationMarks); },
    [](R &header, rufXmlIn &xml) {
        header.destinationMarks.append(
            qMakePair(xml.attribute(u"id").toString(), xml.attribute(u"dest").toString()));
        // The data is carried only in attributes; skipping to the end tag leaves the reader at the
        // next sibling.
        xml.skipCurrentElement();
    },
    [](const R &header, QXmlStreamWriter &xml) {
        for (const auto &mark : header.destinationMarks) {
            xml.writeStartElement(QStringLiteral("destinationmark"));
            xml.writeAttribute(QStringLiteral("id"), rufXml::safeText(mark.first));
            xml.writeAttribute(QStringLiteral("dest"), rufXml::safeText(mark.second));
            xml.writeEndElement();
        }
    });

// In the order the writer puts them.
const Field fields[] = {
    Field::text("designrulename", "designrulename", &R::designRuleName),
    Field::custom("boardunit", "boardunit", boardUnit),
    Field::custom("comment", "comment", comment),
    Field::text("technology", "technology", &R::technology),
    Field::custom("numberofconductorlayer", "numberofconductorlayer", conductorLayers),
    Field::text("manufacteringprocess", "manuprocname", &R::manuProcName),
    Field::custom("footprintspeclist", "footprintspec", footprintSpecs).asElement(),
    Field::custom("destinationmarklist", "destinationmark", destinationMarks).asElement(),
};

// A header read a second time keeps no value of the first that the element names: an attribute that is
// there but empty empties its field too (the board unit becomes millimetres, the layer count 0).
void readEmptyAttributes(rufXmlIn &xml, R &header)
{
    xml.forEachAttribute([&](QStringView name, QStringView value) {
        if (!value.isEmpty())
            return;
        for (const Field &field : fields) {
            // Element fields are never cleared here; only the attribute field with this
            // attribute's name is touched.
            if (field.element || name != field.name)
                continue;
            // Custom fields get the empty value so that their own rule applies (UnitMM, or toUInt
            // of empty for the layer count); every other attribute field in the table is text and
            // is simply cleared.
            if (field.kind == rufFieldKind::Custom)
                field.hooks->read(header, value);
            else
                (header.*field.member.text).clear();
        }
    });
}

} // namespace

const rufCodec<rufHeader> rufHeader::codec =
    rufFields::codec<fields>("header")
        .withForms(rufFields::headForms)
        .withReadXml([](R &header, rufXmlIn &xml) {
            rufFields::readAttributes(xml, header, fields);
            readEmptyAttributes(xml, header);
            // Children are read last, and each footprintspec or destinationmark element appends,
            // so a second header adds to both lists.
            rufFields::readChildren(xml, header, fields, [] { return false; });
        });
