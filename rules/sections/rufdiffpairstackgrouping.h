#pragma once

#include <QString>

class QXmlStreamReader;
class QXmlStreamWriter;
class rufCbParse;

// Whether differential-pair rule stacks are grouped, and the separator of the group names:
// "(diffpairdesignrulestackgrouping ON (separator TEXT))".
class rufDiffPairStackGrouping
{
public:
    bool parse(rufCbParse *parser);
    void readXml(QXmlStreamReader &xml);
    void writeXml(QXmlStreamWriter &xml) const;

    bool grouping = false;
    QString separator;
};
