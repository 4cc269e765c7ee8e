#pragma once

#include <QChar>
#include <QHash>
#include <QString>
#include <QVariant>

// Drawing settings of a sheet (element LANDATA) with their table rows and default records.

struct SDPathEntry // element PATH
{
    int identflag = 0; // 2 "L", 0 "S", 1 "B": selects the path table
    int pathnr = 0;
    QString aliasname;
    QString path;
};

struct SDFontEntry // element FONT
{
    int fontnr = 0;
    double charwidth = 0.8;
    double charheight = 1.0;
    double charspace = 0.05;
    double linespace = 0.2;
    double charlinewidth = 0.0;
    QString asciifontfile; // its base name names the stroke font
    QString kanjifontfile;
    QString displayname;
};

struct SDLineWidthEntry // element LINEWIDTH
{
    int tablenr = 0;
    double width = 0;
};

struct SDLineTypeEntry // element LINETYPE
{
    int type = 0;
    double longline = 0;
    double spaceline = 0;
    double shortline = 0;
    QString displayname = QStringLiteral("solid");
};

struct SDFillEntry // element FILL
{
    int number = 0;
    int hatchtype = 0;
    double pitch1 = 0;
    double pitch2 = 0;
    double angle1 = 0;
    double angle2 = 0;
    QString displayname = QStringLiteral("none");
};

struct SDDefColor // element DEFCOLOR: colour numbers
{
    int compcell = 9;
    int bus = 12;
    int net = 7;
    int property = 7;
    int polyline = 12;
    int circle = 12;
    int text = 12;
    int frame = 3;
};

struct SDDefWide // elements DEFWIDE and DEFTYPE
{
    int net = 0;
    int bus = 0;
    int polyline = 0;
    int circle = 2;
    int frame = 0;
};

struct SDDefFont // element DEFFONT: font numbers
{
    int text = 0;
    int property = 0;
};

struct SDNotation // element NOTATION
{
    QChar neglogicstart = QLatin1Char('%');
    QChar neglogicend = QLatin1Char('%');
    QChar busstart = QLatin1Char('[');
    QChar busend = QLatin1Char(']');
    QChar bitend = QLatin1Char(',');
    QChar bitrange = QLatin1Char('-');
    QChar stepend = QLatin1Char('-');
};

struct SDDispPar // element DISPPAR
{
    double nodesize = 0.6;
    double busrradius = 2.0;
    double datatrapradius = 0.5;
    int propnamedisplength = 5;
};

struct SDVariation // element VARIATION
{
    bool display = false;
    QString disptext = QStringLiteral("*");
    QString targetprop = QStringLiteral("reference");
};

struct SDNoMount // element NOMOUNT
{
    int displaystyle = 0;
    QString aliaspropname = QStringLiteral("noMount");
    QString aliaspropvalue;
    QVariant extravalue = QVariant(0.0); // fourth value of the ".laf" row; not stored in the XML file
};

struct SDContents // element CONTENTS
{
    bool hierdisplflag = false;
    bool hierdispframedispflag = false;
    QString nodispcomptype = QStringLiteral("None");
};

struct SDLanData
{
    QHash<int, SDPathEntry> pathsL;          // identflag 2, by pathnr
    QHash<int, SDPathEntry> pathsS;          // identflag 0, by pathnr
    QHash<int, SDPathEntry> pathsB;          // identflag 1, by pathnr
    QHash<int, SDFontEntry> fonts;           // by fontnr
    QHash<int, SDLineWidthEntry> lineWidths; // by tablenr
    QHash<int, SDLineTypeEntry> lineTypes;   // by type
    QHash<int, SDFillEntry> fills;           // by number
    SDDefColor defcolor;
    SDDefWide defwide;
    SDDefWide deftype;
    SDDefFont deffont;
    SDNotation notation;
    SDDispPar disppar;
    SDVariation variation;
    SDNoMount nomount;
    SDContents contents;
    int deffill = 0;

    // The path table that a row with this identflag goes into: 0 pathsS, 1 pathsB, any other value pathsL.
    QHash<int, SDPathEntry> &pathTable(int identflag);
    // Stores a path row under its pathnr in the table its identflag selects.
    void addPath(const SDPathEntry &entry) { pathTable(entry.identflag).insert(entry.pathnr, entry); }
};

// Makes each table of landata share its rows with the same table of other when the two are equal in every
// member (texts told apart when null or empty, numbers compared bit for bit), so that the sheets of a design,
// which mostly carry equal drawing settings, hold them once. A table changed later gets its own copy again.
void shareEqualTables(SDLanData &landata, const SDLanData &other);

inline QHash<int, SDPathEntry> &SDLanData::pathTable(int identflag)
{
    if (identflag == 0)
        return pathsS;
    if (identflag == 1)
        return pathsB;
    return pathsL;
}
