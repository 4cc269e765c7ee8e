/*
 * Reads and writes the clearance-class matrix, a hash of rule-stack elements keyed by their
 * ordered pair of classes. Each element is parsed or read through its own codec and then inserted
 * under its pair, replacing any earlier element of that pair. The matrix writes its elements
 * sorted by pair, so the XML order does not depend on the hash.
 */
#include "rules/sections/rufclearanceclassmatrix.h"

#include "rules/rufcbparse.h"
#include "rules/ruffields.h"
#include "rules/rufkeyed.h"

#include <QList>

#include <algorithm>

namespace {

using ElementField = rufField<rufMatrixElement>;

// The classes are named in the rule file in a form of their own.
const ElementField elementFields[] = {
    ElementField::text(nullptr, "clearanceclass1", &rufMatrixElement::clearanceClass1).writtenAlways(),
    ElementField::text(nullptr, "clearanceclass2", &rufMatrixElement::clearanceClass2).writtenAlways(),
    ElementField::text("designrulestack", "designrulestackref", &rufMatrixElement::designRuleStack),
};

// "(clearanceclass NAME)": the first name, then the second; both are set once both are named.
bool parseElement(rufMatrixElement &element, rufCbParse *parser)
{
    QString first;
    QString second;
    while (parser->nextKeyword()) {
        if (rufFields::keywordIs(parser, "clearanceclass")) {
            const QString name = rufFields::firstValueText(parser);
            // With "(clearanceclass A) (clearanceclass B) (clearanceclass C)", first is A and
            // second ends as C. A lone class leaves both element fields as they were.
            if (first.isEmpty())
                first = name;
            else
                second = name;
            if (!first.isEmpty() && !second.isEmpty()) {
                element.clearanceClass1 = first;
                element.clearanceClass2 = second;
            }
        } else if (!rufFields::parse(parser, element, elementFields, rufFields::valueForms)) {
            parser->skipList();
        }
    }
    return true;
}

using M = rufClearanceClassMatrix;

void insertElement(M &matrix, const rufMatrixElement &element)
{
    matrix.elements.insert(qMakePair(element.clearanceClass1, element.clearanceClass2), element);
}

const rufFieldHooks<M> elementHooks = rufFieldHooks<M>::element(
    [](M &matrix, rufCbParse *parser) {
        rufMatrixElement element;
        element.parse(parser);
        rufKeyed::filterKey(element.clearanceClass1);
        rufKeyed::filterKey(element.clearanceClass2);
        // Elements from the rule file with an empty rule stack are not inserted, whereas the XML
        // reader below inserts every element.
        if (!element.designRuleStack.isEmpty())
            insertElement(matrix, element);
    },
    [](M &matrix, rufXmlIn &xml) {
        rufMatrixElement element;
        element.readXml(xml);
        insertElement(matrix, element);
    },
    [](const M &matrix, QXmlStreamWriter &xml) {
        QList<QPair<QString, QString>> keys = matrix.elements.keys();
        // QHash iteration order is not stable, so the keys are sorted by first class, then by
        // second class, before writing.
        std::sort(keys.begin(), keys.end());
        for (const QPair<QString, QString> &key : std::as_const(keys))
            matrix.elements.constFind(key)->writeXml(xml);
    });

const rufField<M> matrixFields[] = {
    rufField<M>::custom("matrixelement", "matrixelement", elementHooks).asElement(),
};

} // namespace

const rufCodec<rufMatrixElement> rufMatrixElement::codec =
    rufFields::codec<elementFields>("matrixelement").withParse(parseElement);

const rufCodec<M> M::codec = rufFields::codec<matrixFields>("clearanceclassmatrix");

void rufClearanceClassMatrix::writeXml(QXmlStreamWriter &xml) const
{
    // An empty matrix writes no element at all, not even an empty one.
    if (!elements.isEmpty())
        rufTableRecord::writeXml(xml);
}
