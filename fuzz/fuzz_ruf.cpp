// The ".ruf" rule-file reader: any input is read without a crash, and the rules read write an XML element
// that reads back into rules whose written text settles.

#include "fuzz/rulesroundtrip.h"
#include "rules/rufcbparse.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::quietMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    FILE *file = fuzz::openMemory(bytes);
    rufDesignRules rules;
    {
        rufCbParse parser(file);
        rules.parse(&parser);
    }
    std::fclose(file);
    // Rule-table entries whose names differ only by characters XML cannot carry are still written apart and
    // read back as one, so the rule file's rules are only asked to settle; the rules read from XML are held
    // to the exact round trip (fuzz_rules_xml).
    fuzz::keepBoardTextsAscii(rules);
    fuzz::checkXmlRoundTripSettles(rules, "design rules");
    return 0;
}
