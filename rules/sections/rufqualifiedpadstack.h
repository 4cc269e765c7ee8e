#pragma once

#include "rules/rufcodec.h"
#include <QString>

class QXmlStreamWriter;
class rufCbParse;

// A padstack qualified for the layers from..to, optionally for one net ("qualifiedpadstack NAME").
class rufQualifiedPadstack : public rufTableRecord<rufQualifiedPadstack>
{
public:
    // "(qualifiedpadstack NAME (net N) (from F) (to T))" and element "qualifiedpadstack".
    static const rufCodec<rufQualifiedPadstack> codec;

    QString padstackName;
    QString net;
    int from = 0;
    int to = 0;
};
