#include "rules/sections/rufclearanceclassmatrix.h"

#include "rules/rufcbparse.h"
#include "rules/ruffields.h"
#include "rules/rufkeyed.h"

#include <QList>

#include <algorithm>

namespace {

using ElementField = rufField<rufMatrixElement>;

// The XML form of an element; its rule-file list names the classes in a form of its own.
const ElementField elementFields[] = {
    ElementField::text(nullptr, "clearanceclass1", &rufMatrixElement::clearanceClass1).writtenAlways(),
    ElementField::text(nullptr, "clearanceclass2", &rufMatrixElement::clearanceClass2).writtenAlways(),
    ElementField::text(nullptr, "designrulestackref", &rufMatrixElement::designRuleStack),
};

} // namespace

bool rufMatrixElement::parse(rufCbParse *parser)
{
    QString first;
    QString second;
    rufFields::walkLists(parser, [&] {
        if (rufFields::keywordIs(parser, "clearanceclass")) {
            const QString name = rufFields::firstValueText(parser);
            if (first.isEmpty())
                first = name;
            else
                second = name;
            if (!first.isEmpty() && !second.isEmpty()) {
                clearanceClass1 = first;
                clearanceClass2 = second;
            }
        } else if (rufFields::keywordIs(parser, "designrulestack")) {
            designRuleStack = rufFields::firstValueText(parser);
        } else {
            parser->skipList();
        }
    });
    return true;
}

bool rufClearanceClassMatrix::parse(rufCbParse *parser)
{
    rufFields::walkLists(parser, [&] {
        if (!rufFields::keywordIs(parser, "matrixelement")) {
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

void rufClearanceClassMatrix::readXml(rufXmlIn &xml)
{
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("matrixelement")) {
            rufMatrixElement element;
            rufFields::readAttributes(xml, element, elementFields);
            elements.insert(qMakePair(element.clearanceClass1, element.clearanceClass2), element);
        }
        xml.skipCurrentElement();
    }
}

void rufClearanceClassMatrix::writeXml(QXmlStreamWriter &xml) const
{
    if (elements.isEmpty())
        return;
    QList<QPair<QString, QString>> keys = elements.keys();
    std::sort(keys.begin(), keys.end());
    xml.writeStartElement(QStringLiteral("clearanceclassmatrix"));
    for (const QPair<QString, QString> &key : std::as_const(keys))
        rufFields::writeXml(xml, QLatin1String("matrixelement"), *elements.constFind(key), elementFields);
    xml.writeEndElement();
}
