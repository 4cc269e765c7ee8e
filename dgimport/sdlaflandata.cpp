// Reader of the drawing settings "LANDATA": rows of a keyword and a fixed number of values, taken by
// position; a table row replaces the row of the same number, a record row overwrites the record.
#include "dgimport/sdlafreader.h"

#include "dgimport/sdparse.h"

#include <QVariant>

// Reads rows until ENDLANDATA or the end of the file. Each branch takes exactly its row's values;
// a word no branch names falls through, and the loop moves on to the next word.
SDLanData SDLafReader::parseLandata(SDParse &parser)
{
    SDLanData landata;
    while (nextWord(parser)) {
        const QString &word = parser.text;
        if (word == QLatin1String("PATH")) {
            SDPathEntry entry;
            const std::string &identflag = code(parser);
            // Mapped before the next token overwrites the buffer it refers to: S gives 0, B gives
            // 1, and any other code, empty included, gives 2.
            entry.identflag = identflag == "S" ? 0 : identflag == "B" ? 1 : 2;
            entry.pathnr = integer(parser);
            entry.aliasname = text(parser);
            entry.path = text(parser);
            // The entry is handed over only after all four of its values are read; a file cut
            // short passes a row whose last values repeat the final token.
            landata.addPath(entry);
        } else if (word == QLatin1String("FONT")) {
            SDFontEntry entry;
            // The font number read first becomes the row's key below.
            entry.fontnr = integer(parser);
            entry.charwidth = number(parser);
            entry.charheight = number(parser);
            entry.charspace = number(parser);
            entry.linespace = number(parser);
            entry.charlinewidth = number(parser);
            entry.asciifontfile = text(parser);
            entry.kanjifontfile = text(parser);
            entry.displayname = text(parser);
            landata.fonts.insert(entry.fontnr, std::move(entry));
        } else if (word == QLatin1String("LINEWIDTH")) {
            SDLineWidthEntry entry;
            entry.tablenr = integer(parser);
            entry.width = number(parser);
            landata.lineWidths.insert(entry.tablenr, std::move(entry));
        } else if (word == QLatin1String("LINETYPE")) {
            SDLineTypeEntry entry;
            entry.type = integer(parser);
            entry.longline = number(parser);
            entry.spaceline = number(parser);
            entry.shortline = number(parser);
            entry.displayname = text(parser);
            landata.lineTypes.insert(entry.type, std::move(entry));
        } else if (word == QLatin1String("FILL")) {
            SDFillEntry entry;
            entry.number = integer(parser);
            entry.hatchtype = integer(parser);
            entry.pitch1 = number(parser);
            entry.pitch2 = number(parser);
            entry.angle1 = number(parser);
            entry.angle2 = number(parser);
            entry.displayname = text(parser);
            landata.fills.insert(entry.number, std::move(entry));
        } else if (word == QLatin1String("DEFCOLOR")) {
            // Eight colour values are taken by position; a later DEFCOLOR row overwrites all
            // eight.
            SDDefColor &c = landata.defcolor;
            c.compcell = integer(parser);
            c.bus = integer(parser);
            c.net = integer(parser);
            c.property = integer(parser);
            c.polyline = integer(parser);
            c.circle = integer(parser);
            c.text = integer(parser);
            c.frame = integer(parser);
        } else if (word == QLatin1String("DEFWIDE") || word == QLatin1String("DEFTYPE")) {
            // DEFWIDE and DEFTYPE share one five-value layout and differ only in their target. For
            // example, "DEFTYPE 1 2 3 4 5" sets deftype's net to 1, bus to 2, polyline to 3,
            // circle to 4 and frame to 5.
            SDDefWide &w = word == QLatin1String("DEFWIDE") ? landata.defwide : landata.deftype;
            w.net = integer(parser);
            w.bus = integer(parser);
            w.polyline = integer(parser);
            w.circle = integer(parser);
            w.frame = integer(parser);
        } else if (word == QLatin1String("DEFFILL")) {
            landata.deffill = integer(parser);
        } else if (word == QLatin1String("DEFFONT")) {
            // The first value goes to text and the second to property.
            landata.deffont.text = integer(parser);
            landata.deffont.property = integer(parser);
        } else if (word == QLatin1String("NOTATION")) {
            SDNotation &n = landata.notation;
            // Seven single characters, each the first character of its token or a null QChar for
            // an empty one.
            n.neglogicstart = character(parser);
            n.neglogicend = character(parser);
            n.busstart = character(parser);
            n.busend = character(parser);
            n.bitend = character(parser);
            n.bitrange = character(parser);
            n.stepend = character(parser);
        } else if (word == QLatin1String("DISPPAR")) {
            SDDispPar &d = landata.disppar;
            // Three decimals and then one integer, by position.
            d.nodesize = number(parser);
            d.busrradius = number(parser);
            d.datatrapradius = number(parser);
            d.propnamedisplength = integer(parser);
        } else if (word == QLatin1String("VARIATION")) {
            // The flag is true only for the exact token "1"; two texts follow.
            landata.variation.display = flag(parser);
            landata.variation.disptext = text(parser);
            landata.variation.targetprop = text(parser);
        } else if (word == QLatin1String("NOMOUNT")) {
            SDNoMount &m = landata.nomount;
            const std::string &style = code(parser);
            // Styles "1" to "3" keep their number; any other code, empty included, becomes 0.
            m.displaystyle = style == "1" ? 1 : style == "2" ? 2 : style == "3" ? 3 : 0;
            m.aliaspropname = text(parser);
            m.aliaspropvalue = text(parser);
            // The third text is stored as a string inside a QVariant.
            m.extravalue = QVariant(text(parser));
        } else if (word == QLatin1String("CONTENTS")) {
            // Two flags, each true only for "1", then the text of the component type.
            landata.contents.hierdisplflag = flag(parser);
            landata.contents.hierdispframedispflag = flag(parser);
            landata.contents.nodispcomptype = text(parser);
        } else if (word == QLatin1String("ENDLANDATA")) {
            break;
        }
    }
    // Any row the block lacked keeps its default-constructed values.
    return landata;
}
