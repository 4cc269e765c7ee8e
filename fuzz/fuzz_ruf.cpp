// The ".ruf" rule-file reader: any input is read without a crash, and the rules read write an XML element
// that reads back into rules writing the same text (read, write, read, write: the first text again).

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
    // The one difference tolerated is the board rule's texts beyond ASCII (see keepBoardTextsAscii).
    fuzz::checkRulesRoundTrip(rules);
    return 0;
}
