#ifndef BDTEXT_H
#define BDTEXT_H

#include "stroketext/bdfigure.h"

#include <QByteArray>
#include <QList>

// One text to lay out in a stroke font: what the sheet display fills in, and the placed outline figures the
// last layout left.
class bdText : public bdObject
{
public:
    bdText() = default;
    // A copy starts at depth 0 and shares the figure list.
    bdText(const bdText &other) = default;
    bdText &operator=(const bdText &other) = default;

    QByteArray className() const override { return QByteArrayLiteral("bdText"); }
    void dump(QTextStream &stream) override;

    QByteArray string; // Latin-1; backslash n breaks a line, a backslash and another byte are one blank cell
    bdPoint position;  // where the justification point lands
    QList<bdFigure> figures; // placed outline figures of the last layout
    int font = 0;
    int kFont = 0;
    float width = 0.0f; // character cell
    float height = 0.0f;
    float space = 0.0f;  // between cells
    float vSpace = 0.0f; // between lines
    float strokeWidth = 0.0f;
    float textAngle = 0.0f; // degrees, counter-clockwise
    int dir = 0;            // 0 LtoR, 1 RtoL, 2 BtoT, 3 TtoB
    int justify = 0;        // 0 LO_L, 1 LO_C, 2 LO_R, 3 CE_L, 4 CE_C, 5 CE_R, 6 UP_L, 7 UP_C, 8 UP_R
    int flip = 0;           // 0 NONE, 1 X, 2 Y, 3 XY
    int reverse = 1;        // 0 ON, other OFF
    int textFrame = 1;      // 0 ON, other OFF
    float textFrameOffset = 0.0f;
    float fillWidth = 0.0f;
};

#endif // BDTEXT_H
