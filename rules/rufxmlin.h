#pragma once

#include "base/sdxmlreader.h"

#include <QXmlStreamReader>

// The rules read their XML through the model's fast reader: over the bytes of a schematic file, or over a
// stream reader it is given (the rule file's own XML, tests).
using rufXmlIn = sdxml::XmlReader;

namespace rufXmlRead {

// Reads the element a stream reader stands on into record (returns on its end tag), for the callers that
// hold a stream reader (the rule file's own XML, tests).
template <class Record> void element(QXmlStreamReader &xml, Record &record)
{
    rufXmlIn in(xml);
    record.readXml(in);
}

} // namespace rufXmlRead
