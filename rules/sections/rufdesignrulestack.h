#pragma once

#include "rules/rufcodec.h"

#include <QMap>
#include <QString>

class QXmlStreamWriter;
class rufCbParse;

// The trace-width rule of one layer of a trace-rule stack: "(layer N (width W) (minwidth A) (minlandoverlap
// B) (maxwirewidth C) (minwirewidth D))".
class rufLayerTraceRule : public rufTableRecord<rufLayerTraceRule>
{
public:
    // The layer list (its keyword is "layer") and element "layertracerule".
    static const rufCodec<rufLayerTraceRule> codec;

    uint layer = 0;
    double width = 0;
    double minWidth = 0;
    double minLandOverlap = 0;
    double maxWireWidth = 0;
    double minWireWidth = 0;
};

// The differential-pair spacing of one layer: "(layer N (diffpairspace S))".
struct rufDiffPairSpace
{
    uint layer = 0;
    double space = 0;
};

// The differential-pair width and spacing of one layer: "(layer N (width W) (space S))".
struct rufDiffPairDesign
{
    double width = 0;
    double space = 0;
};

// A named layer rule stack: one value per conductive layer number (a later layer of the same number replaces
// the earlier). An ordered map: a stack holds a few layers, and a small map costs far less than a hash table;
// it is written in ascending layer order.
template <class V> class rufDesignRuleStack
{
public:
    QString name;
    QMap<uint, V> layers;
};

// "designrulestack" and "boarddesignrulestack": a rule-unit name per layer.
typedef rufDesignRuleStack<QString> rufUnitRuleStack;
// "tracerulestack".
typedef rufDesignRuleStack<rufLayerTraceRule> rufTraceRuleStack;
// "diffpairspacerulestack".
typedef rufDesignRuleStack<rufDiffPairSpace> rufDiffPairSpaceRuleStack;
// "diffpairdesignrulestack": rule file only, no XML form.
typedef rufDesignRuleStack<rufDiffPairDesign> rufDiffPairDesignRuleStack;

// Readers and writers of the stack kinds. Every reader takes the stack's name first and reads its layer
// lists up to and including the stack's ")"; the XML readers are called on the stack's start tag and return
// on its end tag.
namespace rufRuleStacks {

// The two kinds of unit stacks.
enum UnitStackKind
{
    DesignStack, // "designrulestack", "(layer N (unit NAME))"
    BoardStack   // "boarddesignrulestack", "(layer N (boardunit NAME))"
};

bool parse(rufCbParse *parser, rufUnitRuleStack &stack, UnitStackKind kind);
void readXml(rufXmlIn &xml, rufUnitRuleStack &stack, UnitStackKind kind);
void writeXml(QXmlStreamWriter &xml, const rufUnitRuleStack &stack, UnitStackKind kind);

bool parse(rufCbParse *parser, rufTraceRuleStack &stack);
void readXml(rufXmlIn &xml, rufTraceRuleStack &stack);
void writeXml(QXmlStreamWriter &xml, const rufTraceRuleStack &stack);

bool parse(rufCbParse *parser, rufDiffPairSpaceRuleStack &stack);
void readXml(rufXmlIn &xml, rufDiffPairSpaceRuleStack &stack);
void writeXml(QXmlStreamWriter &xml, const rufDiffPairSpaceRuleStack &stack);

bool parse(rufCbParse *parser, rufDiffPairDesignRuleStack &stack);

} // namespace rufRuleStacks
