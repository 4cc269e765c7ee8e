// The rules' XML element "designrules": any input is read without a crash; what was read writes XML that
// reads back into rules writing the same text (read, write, read, write: the first text again).

#include "fuzz/rulesroundtrip.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::quietMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    rufDesignRules rules;
    {
        QXmlStreamReader xml(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
        if (!xml.readNextStartElement())
            return 0;
        rufXmlRead::element(xml, rules);
    }
    fuzz::checkRulesRoundTrip(rules);
    return 0;
}
