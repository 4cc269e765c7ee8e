#pragma once

#include <QString>

class QXmlStreamReader;
class QXmlStreamWriter;
class rufCbParse;

// A padstack qualified for the layers from..to, optionally for one net ("qualifiedpadstack NAME").
class rufQualifiedPadstack
{
public:
    // Reads "(qualifiedpadstack NAME (net N) (from F) (to T))" up to and including its ")".
    bool parse(rufCbParse *parser);
    void readXml(QXmlStreamReader &xml);
    void writeXml(QXmlStreamWriter &xml) const;

    QString padstackName;
    QString net;
    int from = 0;
    int to = 0;
};
