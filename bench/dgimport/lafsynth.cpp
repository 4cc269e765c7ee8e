// ".laf" record text of a generated design.
#include "bench/dgimport/lafsynth.h"

#include <QFile>

#include <cstdio>

namespace {

// Fixed land-data, zone, grid and sheet text that writeSheet emits once right after its CIR line.
// writeRecordSheet omits it and writes records straight after its header.
const char landata[] =
    "LANDATA\n"
    "PATH S 1 sym C:/lib/sym\nPATH B 1 blk C:/lib/blk\n"
    "FONT 1 0.8 1.0 0.05 0.2 0.0 std.fnt kanji.fnt Standard\n"
    "LINEWIDTH 1 0.25\nLINETYPE 2 1.0 0.5 0.25 dash\nFILL 1 1 0.5 0.5 45 135 cross\n"
    "DEFCOLOR 9 12 7 7 12 12 12 3\nDEFWIDE 0 0 0 2 0\nDEFTYPE 0 0 0 2 0\nDEFFILL 0\n"
    "DEFFONT 1 1\nNOTATION %% %% [ ] , - -\nDISPPAR 0.6 2.0 0.5 5\nVARIATION 0 * reference\n"
    "NOMOUNT 0 noMount - 0\nCONTENTS 0 0 None\nENDLANDATA\n"
    "ZONE 1 3 1 5.0 5.0 0 0 0 A 1\nGRID 0 0 0 0 1.0 1.0 0 0\n"
    "SHT 1 1 1 0 0 841 594\nPROP 0 title 1\nGenerated sheet\nENDPROP\nENDSHT\n";

// One record of the given kind, numbered n.
void writeRecord(FILE *out, lafsynth::RecordKind kind, int n)
{
    // Records are laid on a 200 by 200 grid with a pitch of 4. n % 200 picks the column and (n /
    // 200) % 200 the row, so n = 401 gives x = 4, y = 8, and positions repeat every 40000 numbers.
    const double x = (n % 200) * 4.0;
    const double y = (n / 200 % 200) * 4.0;
    switch (kind) {
    case lafsynth::Component:
        // The pins sit 2 units left and right of the origin, and the reference view sits 1 unit up
        // and right; the reference text is R followed by n.
        std::fprintf(out,
                     "COMP S 1 -1 %d 1 0 4 %.2f %.2f 0 1 0 0 1 res.smb \n"
                     "PROP 0 reference 1\nR%d\nENDPROP\n"
                     "PROP 0 partName 1\nRES_10K\nENDPROP\n"
                     "VIEW 1 1 1 1 3 %.2f %.2f 0 1 0 reference\n"
                     "COMPPIN 1 1 %.2f %.2f 1\nPROP 0 pinNumber 1\n1\nENDPROP\nENDCOMPPIN\n"
                     "COMPPIN 2 1 %.2f %.2f 1\nPROP 0 pinNumber 1\n2\nENDPROP\nENDCOMPPIN\n"
                     "ENDCOMP\n",
                     n, x, y, n, x + 1, y + 1, x - 2, y, x + 2, y);
        break;
    case lafsynth::Net:
        // The net number is n + 1000000 and the label is N followed by n. The first vertex, at x +
        // 2, y, lies on pin 2 of the component with the same n.
        std::fprintf(out,
                     "NET %d 0\nPROP 0 netGroup 1\nSIGNALS\nENDPROP\n"
                     "WIRE 1 7 0 1\nSIGP 2 %.2f %.2f - - S\nSIGP 0 %.2f %.2f - - -\n"
                     "PROP 0 netLabel 1\nN%d\nENDPROP\nVIEW 2 1 0 1 3 %.2f %.2f 0 1 0 netLabel\n"
                     "SIGP 0 %.2f %.2f - - -\nSIGP 0 %.2f %.2f - - T\nENDWIRE\nENDNET\n",
                     n + 1000000, x + 2, y, x + 3, y, n, x + 3, y + 1, x + 3, y, x + 3, y + 2);
        break;
    case lafsynth::Text:
        std::fprintf(out, "TEXT 1 1 12 %.2f %.2f 0 4 1 2\nNote %d\nsecond line of the note\nENDTEXT\n", x,
                     y + 3, n);
        break;
    case lafsynth::Line:
        std::fprintf(out, "LINE 1 0 12 0\nPOINT - %.2f %.2f\nPOINT N %.2f %.2f\nPOINT - %.2f %.2f\nENDLIN\n",
                     x, y, x + 1, y, x + 1, y + 1);
        break;
    case lafsynth::Hatch:
        std::fprintf(out,
                     "HAT 1 0 3 0 1\nHATP - S %.2f %.2f 0\nHATP - - %.2f %.2f 0\nHATP - E %.2f %.2f 0\n"
                     "ENDHAT\n",
                     x, y, x + 1, y, x, y + 1);
        break;
    case lafsynth::Circle:
        std::fprintf(out, "CIRC 1 0 12 0 %.2f %.2f 0.5\n", x + 1.5, y + 1.5);
        break;
    // RecordKinds only counts the kinds and writes nothing.
    case lafsynth::RecordKinds:
        break;
    }
}

// One block of records: a component with two pins, a net with a wire of two paths, a text, a polyline, a
// filled figure and a circle.
void writeRecords(FILE *out, int n)
{
    // All records of a block get the same n, so the six share one grid position.
    for (int kind = 0; kind < lafsynth::RecordKinds; ++kind)
        writeRecord(out, lafsynth::RecordKind(kind), n);
}

// Both %s conversions take the cell name: one names the LIB record, the other is the text line.
const char symbol[] = "LIB %s\nSHT 0 1 1 -5 -2 10 4\nENDSHT\n"
                      "PROP 0 partName 1\nRES_10K\nENDPROP\n"
                      "PIN 1 1 -5 0\nPROP 0 pinNumber 1\n1\nENDPROP\nENDPIN\n"
                      "PIN 2 1 5 0\nPROP 0 pinNumber 1\n2\nENDPROP\nENDPIN\n"
                      "LINE 1 0 12 1\nPOINT - -5 0\nPOINT - 5 0\nENDLIN\n"
                      "TEXT 1 1 12 0 -3 0 1 1 1\n%s\nENDTEXT\nENDLIB\n";

} // namespace

namespace lafsynth {

qint64 writeSheet(const QString &path, int sheetNumber, qint64 bytes, int &record)
{
    FILE *out = std::fopen(QFile::encodeName(path).constData(), "w");
    if (!out)
        return -1;
    std::fprintf(out, "CIR bench %d\n%s", sheetNumber, landata);
    // The size check runs before each block, so the file overshoots bytes by up to one block; if
    // bytes is no larger than the header, no block is written. record is pre-incremented, so later
    // calls continue the numbering.
    while (std::ftell(out) < bytes)
        writeRecords(out, ++record);
    std::fputs("ENDCIR\n", out);
    const qint64 size = std::ftell(out);
    // The size is read before closing, and a failing fclose turns the result into -1.
    return std::fclose(out) == 0 ? size : -1;
}

qint64 writeRecordSheet(const QString &path, RecordKind kind, int count)
{
    FILE *out = std::fopen(QFile::encodeName(path).constData(), "w");
    if (!out)
        return -1;
    std::fputs("CIR records 1\n", out);
    // A count of zero or less leaves only the header and ENDCIR.
    for (int n = 1; n <= count; ++n)
        writeRecord(out, kind, n);
    std::fputs("ENDCIR\n", out);
    const qint64 size = std::ftell(out);
    return std::fclose(out) == 0 ? size : -1;
}

const char *recordKindName(RecordKind kind)
{
    static const char *const names[] = {"component", "net", "text", "line", "hatch", "circle"};
    // Kinds out of range, RecordKinds included, give an empty string instead of indexing past the
    // table.
    return kind >= 0 && kind < RecordKinds ? names[kind] : "";
}

qint64 writeSymbol(const QString &path, const QByteArray &name)
{
    FILE *out = std::fopen(QFile::encodeName(path).constData(), "w");
    if (!out)
        return -1;
    std::fprintf(out, symbol, name.constData(), name.constData());
    const qint64 size = std::ftell(out);
    return std::fclose(out) == 0 ? size : -1;
}

} // namespace lafsynth
