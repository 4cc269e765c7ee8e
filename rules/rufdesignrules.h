#pragma once

#include "base/copyingptr.h"
#include "rules/rufproperty.h"
#include "rules/rufrule.h"
#include "rules/sections/rufassign.h"
#include "rules/sections/rufboarddesc.h"
#include "rules/sections/rufheader.h"
#include "rules/sections/rufnetlistattribute.h"

#include <QString>

class QXmlStreamWriter;
class rufCbParse;

// The design rules of one design, read from a ".ruf" rule file and kept in the schematic file as the element
// "designrules". Owns its board spec, rule record, netlist attributes and assignments (each null
// when the file held none) through holders; copies are deep.
class rufDesignRules
{
public:
    // Reads the top level of a rule file. Stops at the first ")" that no section consumed (the end of the
    // "design" list) or at the end of the file. Always true; a truncated file sets the tokeniser's error
    // flag.
    bool parse(rufCbParse *parser);
    // Reads a "designrules" element into this fresh root; returns on its end tag.
    void readXml(rufXmlIn &xml);
    void writeXml(QXmlStreamWriter &xml) const;

    // The member nets of the net groups of a net-class pair (see rufNetClassMembers); false without a rule
    // record or when either group is missing.
    bool netClassMembers(const QString &rowGroup, const QString &columnGroup, QStringList &rowNets,
                         QStringList &columnNets) const
    {
        if (!rule) {
            rowNets.clear();
            columnNets.clear();
            return false;
        }
        return rufNetClassMembers(rule->netGroups, rowGroup, columnGroup, rowNets, columnNets);
    }

    QString designName;
    rufHeader header;
    CopyingPtr<rufBoardSpec> boardSpec;
    rufPropertyTable properties;
    CopyingPtr<rufRule> rule;
    CopyingPtr<rufNetlistAttribute> netlistAttribute;
    CopyingPtr<rufAssign> assign;
};
