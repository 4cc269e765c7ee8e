/*
 * Writes a text as one nested parenthesised block for inspection. The text's own form opens and
 * closes at its depth, and every property line sits one level deeper. The string, font numbers and
 * five sizes come first, in a fixed order. The position follows as a child, then the angle and the
 * enumerations printed by name. The frame settings appear only when the frame is on.
 */
#include "stroketext/bdtext.h"

void bdText::dump(QTextStream &stream)
{
    // Each name carries its own closing parenthesis, so an out-of-range value still closes its
    // form with a bare ")", as in "(dir )".
    static const char *const dirNames[] = {"LtoR)", "RtoL)", "BtoT)", "TtoB)"};
    static const char *const justifyNames[] = {"LO_L)", "LO_C)", "LO_R)", "CE_L)", "CE_C)",
                                               "CE_R)", "UP_L)", "UP_C)", "UP_R)"};
    static const char *const flipNames[] = {"X)", "Y)", "XY)"};
    const unsigned int inner = depth + 1;
    newLine(stream, depth);
    stream << "(text";
    newLine(stream, inner);
    stream << "(string \"" << string << "\")";
    newLine(stream, inner);
    stream << "(font " << uint(font) << ")";
    newLine(stream, inner);
    stream << "(kFont " << uint(kFont) << ")";
    // Keyword and value pairs let the five sizes share one loop, and they are written in this
    // order.
    const std::pair<const char *, float> sizes[] = {{"(width ", width},
                                                    {"(height ", height},
                                                    {"(space ", space},
                                                    {"(vSpace ", vSpace},
                                                    {"(strokeWidth ", strokeWidth}};
    for (const auto &[keyword, value] : sizes) {
        newLine(stream, inner);
        stream << keyword << value << ")";
    }
    newLine(stream, inner);
    dumpChild(stream, position, inner);
    newLine(stream, inner);
    stream << "(textAngle " << textAngle << ")";
    newLine(stream, inner);
    stream << "(dir " << (dir >= 0 && dir <= 3 ? dirNames[dir] : ")");
    newLine(stream, inner);
    stream << "(justify " << (justify >= 0 && justify <= 8 ? justifyNames[justify] : ")");
    newLine(stream, inner);
    // The table starts at X, so the value is shifted by one: flip 3 gives flipNames[2], "XY)". 0
    // and any value outside 1 to 3 print NONE.
    stream << "(flip " << (flip >= 1 && flip <= 3 ? flipNames[flip - 1] : "NONE)");
    newLine(stream, inner);
    // 0 means ON here, as with textFrame, so the default of 1 prints OFF.
    stream << "(reverse " << (reverse == 0 ? "ON)" : "OFF)");
    // The frame offset and fill width are written only while the frame is on (0).
    if (textFrame == 0) {
        newLine(stream, inner);
        stream << "(textFrame ON)";
        newLine(stream, inner);
        stream << "(textFrameOffset " << textFrameOffset << ")";
        newLine(stream, inner);
        stream << "(fillWidth " << fillWidth << ")";
    }
    newLine(stream, depth);
    stream << ")";
}
