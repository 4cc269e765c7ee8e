#include "dgimport/sdlafreader.h"

#include "dgimport/sdparse.h"
#include "model/sdxmlcodec.h"

SDLafReader::SDLafReader(const QString &path, SDDiagnostics &diagnostics)
    : filePath(path), diagnosticList(diagnostics)
{
}

void SDLafReader::report(SDDiagnostic::Severity severity, int line, const QString &message)
{
    diagnosticList.append({filePath, line, severity, message});
}

bool SDLafReader::readFile(SDSchematic &design, FILE *file)
{
    // The names, codes and short values a file repeats over and over, and the one-property tables of its
    // pins and nets, are held once for the records of the file.
    sdxml::TextPool pool;
    SDParse parser(file);
    // A record file begins with its CIR or LIB block, after at most a little white space; anything else is
    // reported as no such file without reading on.
    constexpr qint64 MaxLead = 1024 * 1024;
    parser.firstToken(MaxLead, 3);
    bool whole = true;
    QString endWord;
    if (parser.text == QLatin1String("CIR")) {
        const int headerLine = parser.lineNumber;
        SDSheet sheet = parseCir(parser);
        const int number = sheet.sheetnr;
        // The schematic file holds no sheet without a name (nor one whose name is only characters XML cannot
        // carry): such a sheet is named by its number, so that it opens with the rest.
        if (sdxml::safeText(sheet.name).isEmpty()) {
            sheet.name = QString::number(number);
            report(SDDiagnostic::Warning, headerLine,
                   QStringLiteral("the sheet has no name; it is named %1").arg(number));
        }
        design.sheets.insert(number, std::move(sheet));
        endWord = QStringLiteral("ENDCIR");
    } else if (parser.text == QLatin1String("LIB")) {
        SDLibCell cell = parseLib(parser);
        const QString name = cell.name;
        design.cells.insert(name, std::move(cell));
        endWord = QStringLiteral("ENDLIB");
    } else {
        report(SDDiagnostic::Warning, parser.lineNumber,
               QStringLiteral("holds neither a CIR nor a LIB block"));
    }
    if (skippedChars > 0)
        report(SDDiagnostic::Warning, firstSkippedLine,
               QStringLiteral("%1 character(s) that start no token skipped, the first of code %2")
                   .arg(skippedChars)
                   .arg(firstSkippedChar));
    if (std::ferror(file)) {
        report(SDDiagnostic::Error, parser.lineNumber, QStringLiteral("read error"));
        whole = false;
    } else if (!endWord.isEmpty() && parser.endOfFile) {
        // The block loop only stops at the end of the file when the end word never came.
        report(SDDiagnostic::Error, parser.lineNumber,
               QStringLiteral("the file ends before %1").arg(endWord));
        whole = false;
    }
    return whole;
}

bool SDLafReader::nextWord(SDParse &parser)
{
    while (!parser.endOfFile) {
        const int kind = parser.nextToken();
        if (kind == SDParse::WordToken)
            return true;
        if (kind == SDParse::OtherToken) {
            // Nothing consumes such a character otherwise: pass over it so that reading goes on.
            if (skippedChars++ == 0) {
                firstSkippedLine = parser.lineNumber;
                firstSkippedChar = parser.currentChar;
            }
            parser.readChar();
        }
    }
    return false;
}

QString SDLafReader::text(SDParse &parser)
{
    parser.nextToken();
    return kept(parser);
}

QString SDLafReader::upperText(SDParse &parser)
{
    parser.nextToken();
    // Short ASCII names (most are) are turned to upper case here; any other goes through the full case
    // mapping.
    const QString &token = parser.text;
    constexpr qsizetype Longest = 32;
    if (token.isEmpty() || token.size() > Longest)
        return sdxml::shared(parser.textValue().toUpper());
    char16_t upper[Longest];
    for (qsizetype i = 0; i < token.size(); ++i) {
        const char16_t c = token.at(i).unicode();
        if (c >= 0x80)
            return sdxml::shared(parser.textValue().toUpper());
        upper[i] = c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c;
    }
    return sdxml::shared(QStringView(upper, token.size()));
}

QString SDLafReader::kept(const SDParse &parser)
{
    // Never the parser's text itself, which keeps its storage for the next token: a short text comes from
    // the pool, any other is a copy of its own of the text's size (a huge one is shared, not copied).
    const QString &token = parser.text;
    if (token.isEmpty() || size_t(token.size()) > SDParse::kKeptCapacity)
        return parser.textValue();
    return sdxml::shared(QStringView(token));
}

int SDLafReader::integer(SDParse &parser)
{
    parser.nextToken();
    return parser.bufferToInt();
}

double SDLafReader::number(SDParse &parser)
{
    parser.nextToken();
    return parser.bufferToDouble();
}

bool SDLafReader::flag(SDParse &parser)
{
    parser.nextToken();
    return parser.buffer.size() == 1 && parser.buffer[0] == '1';
}

const std::string &SDLafReader::code(SDParse &parser)
{
    parser.nextToken();
    return parser.buffer;
}

QChar SDLafReader::character(SDParse &parser)
{
    parser.nextToken();
    return parser.text.isEmpty() ? QChar() : parser.text.at(0);
}

QStringList SDLafReader::singleLine(const QString &line)
{
    // As many lists as the text pool takes texts; lines longer than it pools are kept as they are.
    constexpr qsizetype MostLists = 4096;
    constexpr qsizetype LongestShared = 32;
    if (line.size() > LongestShared)
        return QStringList{line};
    const auto found = sharedSingleLines.constFind(line);
    if (found != sharedSingleLines.cend())
        return *found;
    QStringList list{line};
    if (sharedSingleLines.size() < MostLists)
        sharedSingleLines.insert(line, list);
    return list;
}

int SDLafReader::readValueLines(SDParse &parser, int count, QStringList &lines, bool stopAtEndText)
{
    metEndText = false;
    // The lines are gathered first so that the list is made once at its size: whatever count the file
    // states, no room is taken for lines that are not there.
    QVarLengthArray<QString, 4> values;
    int read = 0;
    while (read < count) {
        // Line start: the rest of the current line (of the header, or a NUL's line) is passed over.
        if (parser.currentChar == '\n') {
            parser.readChar();
        } else {
            while (parser.currentChar != '\n' && parser.currentChar != EOF)
                parser.readChar();
            if (parser.currentChar == '\n')
                parser.readChar();
        }
        if (parser.currentChar == EOF)
            break; // no line starts here: the count claimed more lines than the file holds
        parser.startBuffer();
        std::string &line = parser.buffer;
        for (;;) {
            int c = parser.currentChar;
            if (c == '\n' || c == 0 || c == EOF)
                break;
            if (c == '\r') {
                parser.readChar();
                if (parser.currentChar == '\n')
                    break; // CR LF ends the line like LF alone
                line.push_back('\r');
                continue;
            }
            line.push_back(char(c));
            parser.readChar();
            if (c == '\\') {
                c = parser.currentChar;
                if (c == EOF)
                    break;
                if (c == '\r') {
                    parser.readChar();
                    if (parser.currentChar != '\n') {
                        line.push_back('\r');
                        continue;
                    }
                    c = '\n';
                }
                line.push_back(char(c));
                parser.readChar();
            }
        }
        parser.takeBuffer();
        parser.isString = true;
        parser.isWord = false;
        if (stopAtEndText && parser.text == QLatin1String("ENDTEXT")) {
            metEndText = true;
            break;
        }
        // An empty line is counted, not kept: the schematic file holds no empty value line, and a run of line
        // feeds would otherwise take a list entry each, some twenty times the bytes they were read from.
        if (!parser.text.isEmpty())
            values.append(kept(parser));
        ++read;
    }
    if (!lines.isEmpty()) {
        for (QString &value : values)
            lines.append(std::move(value));
    } else if (values.size() == 1) {
        lines = singleLine(values.front());
    } else {
        lines = exactList(values);
    }
    return read;
}

SDSheet SDLafReader::parseCir(SDParse &parser)
{
    SDSheet sheet;
    sheet.name = text(parser);
    sheet.sheetnr = integer(parser);
    SDPropertyList properties;
    while (nextWord(parser)) {
        const QString &word = parser.text;
        if (word == QLatin1String("PROP")) {
            readProp(parser, properties);
        } else if (word == QLatin1String("VIEW")) {
            sheet.views.append(parseView(parser));
        } else if (word == QLatin1String("COMP")) {
            SDComponent component = parseComp(parser);
            const auto key = component.id;
            sheet.components.emplace(key, std::move(component));
        } else if (word == QLatin1String("NET")) {
            SDNet net = parseNet(parser);
            const auto key = net.id;
            (net.busflag ? sheet.buses : sheet.nets).emplace(key, std::move(net));
        } else if (word == QLatin1String("TEXT")) {
            sheet.texts.append(parseText(parser));
        } else if (word == QLatin1String("LINE")) {
            sheet.polylines.append(parseLine(parser));
        } else if (word == QLatin1String("CIRC")) {
            sheet.circles.append(parseCirc(parser));
        } else if (word == QLatin1String("HAT")) {
            sheet.hatches.append(parseHat(parser));
        } else if (word == QLatin1String("FRAME")) {
            sheet.frames.append(parseFrame(parser));
        } else if (word == QLatin1String("SHT")) {
            sheet.sht = parseSht(parser);
        } else if (word == QLatin1String("LANDATA")) {
            sheet.landata = parseLandata(parser);
        } else if (word == QLatin1String("ZONE")) {
            sheet.zone = parseZone(parser);
        } else if (word == QLatin1String("GRID")) {
            sheet.grid = parseGrid(parser);
        } else if (word == QLatin1String("ENDCIR")) {
            break;
        }
    }
    addProperties(sheet.properties, properties);
    return sheet;
}

SDLibCell SDLafReader::parseLib(SDParse &parser)
{
    SDLibCell cell;
    cell.name = upperText(parser);
    SDPropertyList properties;
    while (nextWord(parser)) {
        const QString &word = parser.text;
        if (word == QLatin1String("PROP")) {
            readProp(parser, properties);
        } else if (word == QLatin1String("VIEW")) {
            cell.views.append(parseView(parser));
        } else if (word == QLatin1String("PIN")) {
            SDLibPin pin = parsePin(parser);
            const auto key = pin.id;
            cell.pins.insert(key, std::move(pin));
        } else if (word == QLatin1String("TEXT")) {
            cell.texts.append(parseText(parser));
        } else if (word == QLatin1String("LINE")) {
            cell.polylines.append(parseLine(parser));
        } else if (word == QLatin1String("CIRC")) {
            cell.circles.append(parseCirc(parser));
        } else if (word == QLatin1String("HAT")) {
            cell.hatches.append(parseHat(parser));
        } else if (word == QLatin1String("SHT")) {
            cell.sht = parseSht(parser);
        } else if (word == QLatin1String("ZONE")) {
            cell.zone = parseZone(parser);
        } else if (word == QLatin1String("GRID")) {
            cell.grid = parseGrid(parser);
        } else if (word == QLatin1String("ENDLIB")) {
            break;
        }
    }
    addProperties(cell.properties, properties);
    return cell;
}

bool readLafFile(SDSchematic &design, FILE *file, const QString &path, SDDiagnostics &diagnostics)
{
    SDLafReader reader(path, diagnostics);
    return reader.readFile(design, file);
}

void installLafReader()
{
    SDSchematic::setLafReader(readLafFile, true);
}
