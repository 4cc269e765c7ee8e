#pragma once

#include <QString>

// Writes the bundled sample design into dir: "sample.xml" (three sheets, netlist, page indexes, net groups,
// hierarchy-instance data) and "AMP.xml", the design of its hierarchical block. True when both were written.
bool writeSampleDesign(const QString &dir);
