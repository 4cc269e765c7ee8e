#pragma once

#include "rules/rufcodec.h"

#include <QMap>
#include <QString>

class QXmlStreamWriter;
class rufCbParse;

// The number of one layer of a stack of layer records: the first value of its rule-file list and the
// attribute "layer".
struct rufStackLayer
{
    uint layer = 0;
};

// The trace-width rule of one layer of a trace-rule stack: "(layer N (width W) (minwidth A) (minlandoverlap
// B) (maxwirewidth C) (minwirewidth D))".
class rufLayerTraceRule : public rufStackLayer, public rufTableRecord<rufLayerTraceRule>
{
public:
    // The layer list (its keyword is "layer") and element "layertracerule".
    static const rufCodec<rufLayerTraceRule> codec;

    double width = 0;
    double minWidth = 0;
    double minLandOverlap = 0;
    double maxWireWidth = 0;
    double minWireWidth = 0;
};

// The differential-pair spacing of one layer: "(layer N (diffpairspace S))".
class rufDiffPairSpace : public rufStackLayer, public rufTableRecord<rufDiffPairSpace>
{
public:
    // The layer list and element "diffpairspace"; parse() is false for a layer list without its spacing,
    // which a stack does not store.
    static const rufCodec<rufDiffPairSpace> codec;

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
// it is written in ascending layer order. Every kind reads its name first and then its layer lists up to and
// including the stack's ")"; its element holds the name as an attribute and a child per layer.
template <class V> class rufDesignRuleStack : public rufTableRecord<rufDesignRuleStack<V>>
{
public:
    // The kind's list and element (for the unit stacks, "designrulestack"; see rufRuleStacks).
    static const rufCodec<rufDesignRuleStack> codec;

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

template <> const rufCodec<rufUnitRuleStack> rufUnitRuleStack::codec;
template <> const rufCodec<rufTraceRuleStack> rufTraceRuleStack::codec;
template <> const rufCodec<rufDiffPairSpaceRuleStack> rufDiffPairSpaceRuleStack::codec;
template <> const rufCodec<rufDiffPairDesignRuleStack> rufDiffPairDesignRuleStack::codec;

// The stacks as their owner reads and writes them: the two unit stack kinds are one record under two
// element names, "(layer N (unit NAME))" in a design-rule stack and "(layer N (boardunit NAME))" in a board
// stack.
namespace rufRuleStacks {

enum UnitStackKind
{
    DesignStack, // "designrulestack"
    BoardStack   // "boarddesignrulestack"
};

// The board kind's codec; the design kind's is rufUnitRuleStack::codec.
extern const rufCodec<rufUnitRuleStack> boardStackCodec;

inline const rufCodec<rufUnitRuleStack> &codec(UnitStackKind kind)
{
    return kind == BoardStack ? boardStackCodec : rufUnitRuleStack::codec;
}

inline bool parse(rufCbParse *parser, rufUnitRuleStack &stack, UnitStackKind kind)
{
    return codec(kind).parse(codec(kind), stack, parser);
}
inline void readXml(rufXmlIn &xml, rufUnitRuleStack &stack, UnitStackKind kind)
{
    codec(kind).readXml(codec(kind), stack, xml);
}
inline void writeXml(QXmlStreamWriter &xml, const rufUnitRuleStack &stack, UnitStackKind kind)
{
    codec(kind).writeXml(codec(kind), stack, xml);
}

// The other kinds, by their own codec.
template <class V> bool parse(rufCbParse *parser, rufDesignRuleStack<V> &stack)
{
    return stack.parse(parser);
}
template <class V> void readXml(rufXmlIn &xml, rufDesignRuleStack<V> &stack)
{
    stack.readXml(xml);
}
template <class V> void writeXml(QXmlStreamWriter &xml, const rufDesignRuleStack<V> &stack)
{
    stack.writeXml(xml);
}

} // namespace rufRuleStacks
