// Reader of the hierarchy-instance file "instnc" into an SDInstance.

#include "model/parseinst.h"
#include "model/sdinstance.h"

#include <QFile>

#include <cstdio>

namespace {

// Sheet lists nest through blocks; a real hierarchy is far shallower than this.
constexpr int MaxSheetListDepth = 100;

// Discards the next count tokens, whatever kind they are; a count of 0 or less discards none.
void skip(ParseInst &parser, int count = 1)
{
    for (int i = 0; i < count; ++i)
        parser.nextToken();
}

// Advances one token and returns that token's text, so the caller gets the token after the one it
// last looked at.
QString takeText(ParseInst &parser)
{
    parser.nextToken();
    return parser.text();
}

// Text that is not a number gives 0, as QString::toInt does.
int takeNumber(ParseInst &parser)
{
    return takeText(parser).toInt();
}

bool isDollarKeyword(const ParseInst &parser, int token, int keyword)
{
    // A keyword counts only when the parser marks it with a dollar prefix, so a bare word spelled
    // like a keyword is not taken as one.
    return token == keyword && parser.isDollar();
}

// A counted list, after its keyword: a number, "{", the count, then count entries, each a token, $Keyword and
// one more token before what readEntry reads, then one closing token. Entries with another keyword are
// passed over; a count beyond what the file holds ends with the file.
template <class Record, class ReadEntry>
void readCountedList(ParseInst &parser, int keyword, QList<Record> &list, bool skipWithoutBrace,
                     ReadEntry readEntry)
{
    skip(parser);
    if (parser.nextToken() != ParseInst::OpenBrace) {
        // Component lists drop one more token when the brace is missing; pin, net and point lists
        // drop none.
        if (skipWithoutBrace)
            skip(parser);
        return;
    }
    const int count = takeNumber(parser);
    // Each entry, kept or not, uses up one of the count; atEnd stops a count larger than the file
    // holds, and a count of 0 or less reads no entries.
    for (int i = 0; i < count && !parser.atEnd(); ++i) {
        skip(parser);
        // An entry of another keyword has used up only two tokens, and the next entry is read from
        // there.
        if (!isDollarKeyword(parser, parser.nextToken(), keyword))
            continue;
        Record record;
        // The token after the keyword is dropped before readEntry starts on the entry's own
        // fields.
        skip(parser);
        readEntry(record);
        list.append(record);
    }
    skip(parser);
}

} // namespace

SDInstance::SDInstance(const QString &path, SDDiagnostics *diagnostics)
{
    // QFile::encodeName gives the path in the local 8-bit encoding that fopen expects.
    FILE *file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!file) {
        if (diagnostics)
            diagnostics->append({path, 0, SDDiagnostic::Error, QStringLiteral("cannot be opened")});
        // An unopened file leaves every member at its default, with this one error reported.
        return;
    }
    ParseInst parser(file, path);
    // The name for the next $Sheet, taken from a bare word before it; a $Sheet with no name before
    // it is read and then dropped.
    QString pendingSheet;
    for (int token = parser.nextToken(); token != ParseInst::EndOfFile; token = parser.nextToken()) {
        if (isDollarKeyword(parser, token, ParseInst::KwVersion) ||
            isDollarKeyword(parser, token, ParseInst::KwDatabase) ||
            isDollarKeyword(parser, token, ParseInst::KwSheet))
            parser.found();
        if (isDollarKeyword(parser, token, ParseInst::KwVersion)) {
            version = takeText(parser);
            // The three tokens after the version text are passed over unread.
            skip(parser, 3);
        } else if (isDollarKeyword(parser, token, ParseInst::KwDatabase)) {
            // The token that was not a brace is used up, and scanning goes on after it.
            if (parser.nextToken() != ParseInst::OpenBrace)
                continue;
            // Each field is set only from a word token; any other token still uses up its place
            // and leaves the field as it was.
            if (parser.nextToken() == ParseInst::Word)
                designpath = parser.text();
            if (parser.nextToken() == ParseInst::Word)
                designname = parser.text();
            if (parser.nextToken() == ParseInst::Word)
                id = parser.text().toInt();
            const int next = parser.nextToken();
            if (isDollarKeyword(parser, next, ParseInst::KwSheetList)) {
                // Top-level sheet lists start at depth 0; a block's own sheet list is read one
                // deeper.
                readSheetList(parser, sheetlist, 0);
                skip(parser);
            }
        } else if (isDollarKeyword(parser, token, ParseInst::KwSheet)) {
            SDInstSheet sheet;
            // Tokens inside the sheet other than the three list keywords are passed over.
            for (int t = parser.nextToken(); t != ParseInst::CloseBrace && t != ParseInst::EndOfFile;
                 t = parser.nextToken()) {
                if (isDollarKeyword(parser, t, ParseInst::KwPropertyList))
                    readPropertyList(parser, sheet.propertylist);
                else if (isDollarKeyword(parser, t, ParseInst::KwComponentList))
                    readComponentList(parser, sheet.componentlist);
                else if (isDollarKeyword(parser, t, ParseInst::KwNetList))
                    readNetList(parser, sheet.netlist);
            }
            if (!pendingSheet.isEmpty()) {
                sheet.sheetid = pendingSheet;
                // Of two sheets with the same name, the later replaces the earlier.
                instanceSheets.insert(sheet.sheetid, sheet);
            }
            // Cleared even when unused, so one name never labels two sheets.
            pendingSheet.clear();
        } else if (parser.isWord() && !parser.isDollar()) {
            // The name is the token after the bare word, not the word itself; one token after the
            // name is dropped.
            pendingSheet = takeText(parser);
            skip(parser);
        }
    }
    std::fclose(file);
    if (diagnostics)
        diagnostics->append(parser.diagnostics());
}

void SDInstance::readSheetList(ParseInst &parser, QHash<int, SDInstSheetInfo> &sheets, int depth)
{
    // Past the limit nothing of the list is consumed; the problem is recorded for each list
    // reached there.
    if (depth > MaxSheetListDepth) {
        parser.addProblem(QStringLiteral("sheet lists nested deeper than %1: the deeper ones are passed over")
                              .arg(MaxSheetListDepth));
        return;
    }
    skip(parser);
    if (parser.nextToken() != ParseInst::OpenBrace)
        return;
    skip(parser);
    for (;;) {
        const int token = parser.nextToken();
        // Only a closing brace or the end of file ends the list, so entries whose keyword is not
        // $SheetInfo are passed over two tokens at a time.
        if (token == ParseInst::CloseBrace || token == ParseInst::EndOfFile)
            return;
        // The depth passes on unchanged; only the block list below raises it.
        if (isDollarKeyword(parser, parser.nextToken(), ParseInst::KwSheetInfo))
            readSheetInfo(parser, sheets, depth);
    }
}

void SDInstance::readSheetInfo(ParseInst &parser, QHash<int, SDInstSheetInfo> &sheets, int depth)
{
    if (parser.nextToken() != ParseInst::OpenBrace)
        return;
    SDInstSheetInfo info;
    if (parser.nextToken() == ParseInst::Word)
        info.id = parser.text().toInt();
    if (parser.nextToken() == ParseInst::Word)
        info.sheetnr = parser.text().toInt();
    if (parser.nextToken() == ParseInst::Word)
        info.info = parser.text();
    if (isDollarKeyword(parser, parser.nextToken(), ParseInst::KwBlockList))
        readBlockList(parser, info.blocklist, depth);
    skip(parser);
    // Keyed by sheet number, not by id: a later entry with the same number replaces the earlier.
    sheets.insert(info.sheetnr, info);
}

void SDInstance::readBlockList(ParseInst &parser, QHash<int, SDInstBlock> &blocks, int depth)
{
    skip(parser);
    if (parser.nextToken() != ParseInst::OpenBrace)
        return;
    skip(parser);
    int token = parser.nextToken();
    while (token == ParseInst::KwBlock) {
        // A Block keyword without the dollar ends the list after one more token is dropped.
        if (!parser.isDollar()) {
            skip(parser);
            return;
        }
        SDInstBlock block;
        skip(parser);
        block.id = takeNumber(parser);
        block.type = takeNumber(parser);
        // A line end leaves symbol1 empty and stands in its place; symbol2 works the same way.
        if (parser.nextToken() != ParseInst::LineEnd)
            block.symbol1 = parser.text();
        if (parser.nextToken() != ParseInst::LineEnd)
            block.symbol2 = parser.text();
        block.pathid = takeNumber(parser);
        block.path = takeText(parser);
        block.subcir = takeText(parser);
        block.symbol = takeText(parser);
        // Pin lists and sheet lists may follow in any order and number; the first other token ends
        // the block and is consumed.
        for (;;) {
            const int t = parser.nextToken();
            if (isDollarKeyword(parser, t, ParseInst::KwPinList))
                readPinList(parser, block.pinlist);
            else if (isDollarKeyword(parser, t, ParseInst::KwSheetList))
                readSheetList(parser, block.sheetlist, depth + 1);
            else
                break;
        }
        // A later block with the same id replaces the earlier.
        blocks.insert(block.id, block);
        token = parser.nextToken();
    }
    // When the list ended on anything but a closing brace, one more token is dropped.
    if (token != ParseInst::CloseBrace)
        skip(parser);
}

void SDInstance::readPinList(ParseInst &parser, QList<SDInstPin> &pins)
{
    readCountedList(parser, ParseInst::KwPin, pins, false, [&](SDInstPin &pin) {
        pin.id = takeNumber(parser);
        skip(parser);
        const int token = parser.nextToken();
        // A pin holds either a property list or a net name with an optional label; when the token
        // after the name is not a word, the label stays empty and that token is used up.
        if (isDollarKeyword(parser, token, ParseInst::KwPropertyList)) {
            readPropertyList(parser, pin.propertylist);
        } else if (parser.isWord()) {
            pin.netname = parser.text();
            if (parser.nextToken() == ParseInst::Word)
                pin.pinlabel = parser.text();
        }
        skip(parser);
    });
}

void SDInstance::readComponentList(ParseInst &parser, QList<SDInstComponent> &components)
{
    readCountedList(parser, ParseInst::KwComponent, components, true, [&](SDInstComponent &component) {
        component.id = takeNumber(parser);
        component.pageid = takeNumber(parser);
        component.type = takeNumber(parser);
        component.symbolname = takeText(parser);
        component.pathid = takeNumber(parser);
        component.path = takeText(parser);
        if (parser.nextToken() != ParseInst::LineEnd)
            component.compname = parser.text();
        // Line ends between the lists are passed over and dollar keywords other than the two lists
        // are ignored; the first token without a dollar ends the component and is consumed.
        for (;;) {
            const int token = parser.nextToken();
            if (token == ParseInst::LineEnd)
                continue;
            if (!parser.isDollar())
                break;
            if (token == ParseInst::KwPropertyList)
                readPropertyList(parser, component.propertylist);
            else if (token == ParseInst::KwPinList)
                readPinList(parser, component.pinlist);
        }
    });
}

void SDInstance::readNetList(ParseInst &parser, QList<SDInstNet> &nets)
{
    readCountedList(parser, ParseInst::KwNet, nets, false, [&](SDInstNet &net) {
        net.id = takeNumber(parser);
        skip(parser);
        net.netlabel = takeText(parser);
        net.instlabel = takeText(parser);
        // A net without a point list keeps an empty one; the token looked at is consumed either
        // way.
        if (isDollarKeyword(parser, parser.nextToken(), ParseInst::KwPointList))
            readPointList(parser, net.pointlist);
        skip(parser);
    });
}

void SDInstance::readPointList(ParseInst &parser, QList<SDInstNetCons> &points)
{
    readCountedList(parser, ParseInst::KwNetCons, points, false, [&](SDInstNetCons &point) {
        point.id = takeNumber(parser);
        if (isDollarKeyword(parser, parser.nextToken(), ParseInst::KwPropertyList))
            readPropertyList(parser, point.propertylist);
        skip(parser);
    });
}

void SDInstance::readPropertyList(ParseInst &parser, SDInstPropertyTable &properties)
{
    skip(parser, 2);
    for (int token = parser.nextToken(); token != ParseInst::CloseBrace && token != ParseInst::EndOfFile;
         token = parser.nextToken()) {
        // Any token that is not a Property keyword followed by a brace is passed over until the
        // closing brace.
        if (token != ParseInst::KwProperty || parser.nextToken() != ParseInst::OpenBrace)
            continue;
        SDInstProperty property;
        skip(parser, 4);
        property.name = takeText(parser);
        property.count = takeNumber(parser);
        for (int i = 0; i < property.count; ++i) {
            if (!parser.readRawValue(property.values)) {
                // The file ended first: the count tells how many values there are.
                parser.addProblem(
                    QStringLiteral("the file ends inside the values of property \"%1\"").arg(property.name));
                // Example: a count of 5 with the file ending after 2 values leaves count 2 and two
                // values.
                property.count = property.values.size();
                break;
            }
        }
        skip(parser);
        // A later property with the same name replaces the earlier.
        properties.insert(property.name, property);
    }
}
