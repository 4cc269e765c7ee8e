#pragma once

#include "base/sddiagnostic.h"
#include "model/sdschematic.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>

#include <cstdio>
#include <string>

class SDParse;

// The items collected for one record, moved into a list of exactly their number (one allocation, none for
// no items); the collection is left empty.
template <class T, qsizetype N> QList<T> exactList(QVarLengthArray<T, N> &items)
{
    QList<T> list;
    if (!items.isEmpty()) {
        list.reserve(items.size());
        for (T &item : items)
            list.append(std::move(item));
        items.clear();
    }
    return list;
}

// Reads the records of one ".laf" file (a sheet block "CIR" ... "ENDCIR" or a library-cell block "LIB" ...
// "ENDLIB") into a design. Each record reader is called right after its keyword, takes the values that follow
// in their fixed order, reads its nested block up to its end keyword and returns the record.
//
// Every block is read by the same loop: until the end of the file, take the next word, run the reader of a
// keyword the block knows, stop at the block's end keyword and skip any other word (tokens that are no words
// are passed over, and a character that starts no token is consumed). A record cut short by the end of the
// file keeps what it read; its remaining values repeat the text of the last token.
class SDLafReader
{
public:
    // path names the file in the problems appended to diagnostics.
    SDLafReader(const QString &path, SDDiagnostics &diagnostics);

    // Reads the one block of the open file into the design: a sheet under its number, a cell under its
    // upper-cased name, replacing one held under the same key. False when the file could not be read whole
    // (a read error, or the file ends inside its block); what was read is stored all the same.
    bool readFile(SDSchematic &design, FILE *file);

    // Blocks; called after "CIR" and "LIB".
    SDSheet parseCir(SDParse &parser);
    SDLibCell parseLib(SDParse &parser);

    // Structure records.
    SDProperty parseProp(SDParse &parser);
    // Reads a PROP record into the properties of the record being read.
    void readProp(SDParse &parser, SDPropertyList &properties);
    SDView parseView(SDParse &parser);
    SDSheetFormat parseSht(SDParse &parser);
    SDComponent parseComp(SDParse &parser);
    SDCompPin parseCompPin(SDParse &parser);
    SDLibPin parsePin(SDParse &parser);
    SDNet parseNet(SDParse &parser);
    SDWire parseWire(SDParse &parser);
    SDSignalPoint parseSigp(SDParse &parser);

    // Drawing settings; called after "LANDATA", reads up to "ENDLANDATA".
    SDLanData parseLandata(SDParse &parser);

    // Graphic records.
    SDCircle parseCirc(SDParse &parser);
    SDLine parseLine(SDParse &parser);
    SDHatch parseHat(SDParse &parser);
    SDHatchPoint parseHatPoint(SDParse &parser);
    SDText parseText(SDParse &parser);
    SDFrame parseFrame(SDParse &parser);
    SDGrid parseGrid(SDParse &parser);
    SDZone parseZone(SDParse &parser);

    // Raw value lines: reads up to count whole lines of the file after the current one (a header's rest is
    // ignored) and appends them to lines. A backslash keeps the character after it, a line feed included; a
    // carriage return before a line feed is dropped. Reading stops at the end of the file: a line that would
    // start there is not added. Empty lines are counted but not appended. Returns the number of lines read.
    int readValueLines(SDParse &parser, int count, QStringList &lines, bool stopAtEndText = false);

    // The block loop's step: true with the next word in the parser's text, false at the end of the file.
    bool nextWord(SDParse &parser);

    // The text of the next token taken as each value type.
    static QString text(SDParse &parser);
    // The same in upper case.
    static QString upperText(SDParse &parser);
    static int integer(SDParse &parser);
    static double number(SDParse &parser);
    static bool flag(SDParse &parser);
    static QChar character(SDParse &parser);
    // The Latin-1 bytes of the next token, for comparing with the letters of a code; valid up to the next
    // token.
    static const std::string &code(SDParse &parser);

    // The parser's text as a string to keep: a short text is shared with an equal one read before while a
    // text pool is current.
    static QString kept(const SDParse &parser);

    // Characters that start no token, passed over by the block loop.
    int skippedChars = 0;
    // Set when the last line read by readValueLines was "ENDTEXT" (with stopAtEndText).
    bool metEndText = false;

private:
    // A list of the one value line, shared with the lists of equal lines read before.
    QStringList singleLine(const QString &line);
    void report(SDDiagnostic::Severity severity, int line, const QString &message);

    QString filePath;
    SDDiagnostics &diagnosticList;
    int firstSkippedLine = 0;
    int firstSkippedChar = 0;
    QHash<QString, QStringList> sharedSingleLines; // by their short line, a bounded number
};

// The reader installed through SDSchematic::setLafReader.
bool readLafFile(SDSchematic &design, FILE *file, const QString &path, SDDiagnostics &diagnostics);
// Makes SDSchematic::parseLafDirectory read ".laf" files with readLafFile, several at once.
void installLafReader();
