#pragma once

#include "rules/rufcodec.h"

#include <QString>

// Whether differential-pair rule stacks are grouped, and the separator of the group names:
// "(diffpairdesignrulestackgrouping ON (separator TEXT))".
class rufDiffPairStackGrouping : public rufTableRecord<rufDiffPairStackGrouping>
{
public:
    // Element "diffpairdesignrulestackgrouping".
    static const rufCodec<rufDiffPairStackGrouping> codec;

    bool grouping = false;
    QString separator;
};
