#pragma once

// Place of the netlist attributes of the rule set. Its reader and its XML form come with its own section;
// until then the rule file's "netlistattribute" list and "netlistattribute" element are skipped whole and the
// record stays empty.
class rufNetlistAttribute
{
};
