#include "rules/sections/rufclearanceclassmatrix.h"

#include "rules/rufcbparse.h"
#include "rules/rufkeyed.h"
#include "rules/rufxml.h"
#include "rules/sections/rufsectionread.h"

#include <QList>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

bool rufMatrixElement::parse(rufCbParse *parser)
{
    QString first;
    QString second;
    rufSectionRead::lists(parser, [&] {
        if (rufSectionRead::keywordIs(parser, "clearanceclass")) {
            const QString name = rufSectionRead::text(parser);
            if (first.isEmpty())
                first = name;
            else
                second = name;
            if (!first.isEmpty() && !second.isEmpty()) {
                clearanceClass1 = first;
                clearanceClass2 = second;
            }
        } else if (rufSectionRead::keywordIs(parser, "designrulestack")) {
            designRuleStack = rufSectionRead::text(parser);
        } else {
            parser->skipList();
        }
    });
    return true;
}

bool rufClearanceClassMatrix::parse(rufCbParse *parser)
{
    rufSectionRead::lists(parser, [&] {
        if (!rufSectionRead::keywordIs(parser, "matrixelement")) {
            parser->skipList();
            return;
        }
        rufMatrixElement element;
        element.parse(parser);
        rufKeyed::filterKey(element.clearanceClass1);
        rufKeyed::filterKey(element.clearanceClass2);
        if (!element.designRuleStack.isEmpty())
            elements.insert(qMakePair(element.clearanceClass1, element.clearanceClass2), element);
    });
    return true;
}

void rufClearanceClassMatrix::readXml(QXmlStreamReader &xml)
{
    rufSectionRead::children(xml, [&] {
        if (!rufSectionRead::elementIs(xml, "matrixelement"))
            return false;
        const QXmlStreamAttributes attributes = xml.attributes();
        rufMatrixElement element;
        element.clearanceClass1 = attributes.value(QLatin1String("clearanceclass1")).toString();
        element.clearanceClass2 = attributes.value(QLatin1String("clearanceclass2")).toString();
        element.designRuleStack = attributes.value(QLatin1String("designrulestackref")).toString();
        xml.skipCurrentElement();
        elements.insert(qMakePair(element.clearanceClass1, element.clearanceClass2), element);
        return true;
    });
}

void rufClearanceClassMatrix::writeXml(QXmlStreamWriter &xml) const
{
    if (elements.isEmpty())
        return;
    QList<QPair<QString, QString>> keys = elements.keys();
    std::sort(keys.begin(), keys.end());
    xml.writeStartElement(QStringLiteral("clearanceclassmatrix"));
    for (const QPair<QString, QString> &key : std::as_const(keys)) {
        const rufMatrixElement &element = *elements.constFind(key);
        xml.writeStartElement(QStringLiteral("matrixelement"));
        xml.writeAttribute(QStringLiteral("clearanceclass1"), rufXml::safeText(element.clearanceClass1));
        xml.writeAttribute(QStringLiteral("clearanceclass2"), rufXml::safeText(element.clearanceClass2));
        if (rufXml::isWritten(element.designRuleStack))
            xml.writeAttribute(QStringLiteral("designrulestackref"),
                               rufXml::safeText(element.designRuleStack));
        xml.writeEndElement();
    }
    xml.writeEndElement();
}
