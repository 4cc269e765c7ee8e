#pragma once

#include "base/copyingptr.h"
#include "rules/rufnetgroup.h"
#include "rules/rufproperty.h"
#include "rules/sections/rufapplication.h"
#include "rules/sections/rufboardrule.h"
#include "rules/sections/rufbuildupviarule.h"
#include "rules/sections/rufclearanceclassmatrix.h"
#include "rules/sections/rufclearanceentry.h"
#include "rules/sections/rufdesignrulestack.h"
#include "rules/sections/rufdesignruleunit.h"
#include "rules/sections/rufdiffpairstackgrouping.h"
#include "rules/sections/rufelectricalnet.h"
#include "rules/sections/rufenetbus.h"
#include "rules/sections/rufenetnetclassrule.h"
#include "rules/sections/rufenetpair.h"
#include "rules/sections/rufenetpath.h"
#include "rules/sections/rufholerule.h"
#include "rules/sections/ruflayerrule.h"
#include "rules/sections/rufmarkingrule.h"
#include "rules/sections/rufnet.h"
#include "rules/sections/rufnetclassrule.h"
#include "rules/sections/rufpinpairgroup.h"
#include "rules/sections/rufpinpairgroupgroup.h"
#include "rules/sections/rufplacementrule.h"
#include "rules/sections/rufqualifiedpadstack.h"
#include "rules/sections/rufqualifiedtestpad.h"
#include "rules/sections/rufsolderresistrule.h"
#include "rules/sections/ruftestrule.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QMultiMap>
#include <QPair>
#include <QString>
#include <QStringList>

class QXmlStreamWriter;
class rufCbParse;

// The "rule" list of a rule file: every rule kind of a design. Owns its single sub-rules through holders
// (null when the file held no such list) and keeps its keyed sections by value. Copies are deep.
class rufRule : public rufTableRecord<rufRule>
{
public:
    // "(rule ...)" and element "rule", read into a fresh record.
    static const rufCodec<rufRule> codec;

    CopyingPtr<rufApplication> application;
    CopyingPtr<rufBoardRule> board;
    CopyingPtr<rufPlacementRule> placementRule;
    CopyingPtr<rufMarkingRule> markingRule;
    CopyingPtr<rufTestRule> testRule;
    CopyingPtr<rufHoleRule> holeRule;
    CopyingPtr<rufSolderResistRule> solderResistRule;
    QList<rufClearanceEntry> panelClearances;
    CopyingPtr<rufBuildupViaRule> buildupViaRule;
    QString defaultPadstack;
    QString defaultTestpad;
    double voltage = 0;
    double highPeakVtg = 0;
    double lowPeakVtg = 0;
    CopyingPtr<rufClearanceClassMatrix> clearanceClassMatrix;
    rufDiffPairStackGrouping diffPairStackGrouping;
    QHash<QString, rufDesignRuleUnit> designRuleUnits;
    QHash<QString, rufUnitRuleStack> designRuleStacks;
    QHash<QString, rufDesignRuleUnit> designBoardRuleUnits; // rule file only
    QHash<QString, rufUnitRuleStack> boardDesignRuleStacks;
    QHash<QString, rufTraceRuleStack> traceRuleStacks;
    QHash<QString, rufDiffPairSpaceRuleStack> diffPairSpaceRuleStacks;
    QHash<QString, rufDiffPairDesignRuleStack> diffPairDesignRuleStacks; // rule file only
    QMap<QString, rufNet> nets;
    rufNetGroupMap netGroups;
    rufNetGroupGroupMap netGroupGroups;
    QMap<QString, rufElectricalNet> electricalNets;
    QMap<QString, rufEnetPair> enetPairs;
    QMap<QString, QString> enetPairClasses; // first name -> second name
    QMap<QString, rufNetClassRule> netClassRules;
    QMap<QString, rufEnetNetClassRule> enetNetClassRules;
    QMap<QString, rufEnetPath> enetPaths;
    QMap<QString, rufEnetBus> enetBuses;
    QMap<QString, rufPinPairGroup> pinPairGroups;
    QMap<QString, rufPinPairGroupGroup> pinPairGroupGroups;
    QMap<int, rufLayerRule> layers;
    QMultiMap<QPair<int, int>, rufQualifiedPadstack> qualifiedPadstacks; // by (from, to) layer
    QStringList padstacks;
    QMap<QString, rufQualifiedTestpad> qualifiedTestpads;
    QStringList availableTestpads;
    QHash<QString, QList<rufProperty>> clearanceClasses; // class name -> its properties
    QMap<QString, rufProperty> properties;

    // Readers of the sub-lists that have no record of their own (called through the keyword table).
    void parseClearanceClassList(rufCbParse *parser);
    void readClearanceClassListXml(rufXmlIn &xml);
    void parseEnetPairClass(rufCbParse *parser);
};
