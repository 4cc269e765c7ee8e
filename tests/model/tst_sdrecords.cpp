/*
 * Unit tests for the schematic record types: default values of sheets, cells and other records,
 * copy semantics of records that own heap data, joining and setting of multi-line property text,
 * component classification, instance databases, net placement sets, and the two containers
 * SDCompactList and SDKeyedList. Each slot builds its records directly with the support helpers
 * and the two local helpers below, then checks observable results. Data-driven slots pair a _data
 * function that declares columns and rows with a slot of the same name that fetches them. No slot
 * keeps state that another slot reads.
 */
#include "model/sdcompactlist.h"
#include "model/sdinstance.h"
#include "model/sdkeyedlist.h"
#include "model/sdlibcell.h"
#include "model/sdpages.h"
#include "model/sdsheet.h"
#include "tests/support/sdtestrecords.h"

#include <QTest>

#include <cmath>
#include <vector>

namespace {

// A property whose stated line count may differ from its lines.
SDProperty makeProperty(const QString &name, const QStringList &lines, int linecount)
{
    // Overwriting linecount after sdProperty lets a test give a count that disagrees with the
    // number of lines, which the join rows below rely on.
    SDProperty p = sdProperty(name, lines);
    p.linecount = linecount;
    return p;
}

// A net with one wire of two paths; the second path holds "netLabel".
SDNet netWithPathLabel()
{
    SDNet net;
    SDWire wire;
    SDNetPath first;
    first.signalPoints = {sdVertex(0, 0)};
    SDNetPath second;
    second.signalPoints = {sdVertex(1, 0)};
    // Only the second path carries the label, so a lookup on the net has to search past the first
    // path to find it. The expected joined text "D0\\nD1" holds a backslash and an 'n' between the
    // lines, not a newline character.
    second.properties.insert("netLabel", makeProperty("netLabel", {"D0", "D1"}, 2));
    wire.paths = {first, second};
    net.wires = {wire};
    return net;
}

} // namespace

class TestSDRecords : public QObject
{
    Q_OBJECT

private slots:
    // Checks the values of freshly constructed records, so a record that no reader has filled
    // still holds a known value in each field listed here.
    void sheetDefaults()
    {
        const SDSheet sheet;
        const SDLanData &lan = sheet.landata;
        QCOMPARE(lan.defcolor.frame, 3);
        QCOMPARE(lan.defcolor.compcell, 9);
        QCOMPARE(lan.defwide.circle, 2);
        QCOMPARE(lan.deftype.circle, 2);
        QCOMPARE(lan.disppar.propnamedisplength, 5);
        const SDNotation &n = lan.notation;
        // The seven notation characters are concatenated in field order so that one comparison
        // covers them all: neglogicstart and neglogicend '%', busstart '[', busend ']', bitend
        // ',', and bitrange and stepend '-'.
        QString notation;
        for (QChar c :
             {n.neglogicstart, n.neglogicend, n.busstart, n.busend, n.bitend, n.bitrange, n.stepend})
            notation += c;
        QCOMPARE(notation, QString("%%[],--"));
        QCOMPARE(lan.nomount.extravalue, QVariant(0.0));
        QCOMPARE(lan.variation.targetprop, QString("reference"));
        QCOMPARE(SDLineTypeEntry().displayname, QString("solid"));
        QCOMPARE(SDFillEntry().displayname, QString("none"));

        QVERIFY(sheet.sht.display);
        QCOMPARE(sheet.sht.color, 1);
        // A default sheet has no valid rectangle until one is set.
        QVERIFY(!sheet.sht.rect().isValid());
        QCOMPARE(sheet.grid.hpitch, 1.0);
        QCOMPARE(sheet.zone.originpos, 3);
        QCOMPARE(sheet.zone.hstartchar, QChar('A'));
        QCOMPARE(sheet.zone.vstartchar, QChar('1'));
        QCOMPARE(SDLibCell().sht.color, 1);

        // Fields that every reader sets still have a defined value in an unread record.
        QCOMPARE(SDText().fontnr, 0);
        QCOMPARE(SDFrame().frametype, 2);
        QCOMPARE(SDComponent().comptype, 4);
        QCOMPARE(SDComponent().color, -1);
        QCOMPARE(SDLibPin().bitcount, 1);
        QCOMPARE(SDView().color, 3);
    }

    // identflag 0 selects pathsS, 1 selects pathsB, and 2 or any other value, such as 7, selects
    // pathsL.
    void pathTables_data()
    {
        QTest::addColumn<int>("identflag");
        QTest::addColumn<int>("table"); // 0 pathsS, 1 pathsB, 2 pathsL
        QTest::newRow("L") << 2 << 2;
        QTest::newRow("S") << 0 << 0;
        QTest::newRow("B") << 1 << 1;
        QTest::newRow("other") << 7 << 2;
    }

    void pathTables()
    {
        QFETCH(int, identflag);
        QFETCH(int, table);
        SDLanData lan;
        SDPathEntry entry;
        entry.identflag = identflag;
        entry.pathnr = 4;
        entry.path = "lib";
        // addPath keys the entry by pathnr, here 4, in exactly one table. The loop below expects
        // "lib" at key 4 of that table and an empty default entry in the other two.
        lan.addPath(entry);
        const QList<QHash<int, SDPathEntry>> tables{lan.pathsS, lan.pathsB, lan.pathsL};
        for (int i = 0; i < 3; ++i)
            QCOMPARE(tables[i].value(4).path, i == table ? QString("lib") : QString());
    }

    // A copied SDLanData carries every changed setting and keeps the defaults it did not change,
    // such as busend ']'. Its font table must detach on write, so editing the copy leaves the
    // source's "std.fnt" as it was.
    void lanDataCopy()
    {
        SDLanData source;
        source.notation.busstart = '<';
        source.nomount.extravalue = QVariant(QString("7.5"));
        SDFontEntry font;
        font.fontnr = 1;
        font.asciifontfile = "std.fnt";
        source.fonts.insert(1, font);

        SDLanData copy = source;
        QCOMPARE(copy.notation.busstart, QChar('<'));
        QCOMPARE(copy.notation.busend, QChar(']'));
        QCOMPARE(copy.nomount.extravalue, QVariant(QString("7.5")));
        QCOMPARE(copy.fonts.value(1).asciifontfile, QString("std.fnt"));
        copy.fonts[1].asciifontfile = "other.fnt";
        QCOMPARE(source.fonts.value(1).asciifontfile, QString("std.fnt"));

        const SDLanData &same = copy;
        // After self-assignment the copy must still hold its own edit "other.fnt", not lose its
        // table.
        copy = same; // self-assignment changes nothing
        QCOMPARE(copy.fonts.value(1).asciifontfile, QString("other.fnt"));
    }

    // Equal tables of two sheets' drawing settings are held once; a difference in any bit of a number, or a
    // null text against an empty one, keeps them apart.
    void equalLanDataTablesShared_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<bool>("shared");
        QTest::newRow("equal") << 0 << true;
        QTest::newRow("width -0 against 0") << 1 << false;
        QTest::newRow("display name empty against null") << 2 << false;
        QTest::newRow("a row more") << 3 << false;
        QTest::newRow("another key") << 4 << false;
    }

    void equalLanDataTablesShared()
    {
        QFETCH(int, change);
        QFETCH(bool, shared);
        // Variant 0 is the base. Variant 1 stores -0.0, which compares equal to 0.0 under == but
        // has a different sign bit. Variant 2 stores an empty string, which compares equal to a
        // null one. Variant 3 adds a row at key 3, and variant 4 keys the font at 2 instead of 1.
        // Rows 1 and 2 pass only if shareEqualTables compares more strictly than operator==.
        const auto make = [](int variant) {
            SDLanData lan;
            SDFontEntry font;
            font.fontnr = 1;
            font.charwidth = variant == 1 ? -0.0 : 0.0;
            font.displayname = variant == 2 ? QString("") : QString();
            lan.fonts.insert(variant == 4 ? 2 : 1, font);
            if (variant == 3)
                lan.fonts.insert(3, font);
            SDPathEntry path;
            path.pathnr = 4;
            path.path = "lib";
            // The path table is built the same way in every variant, so it always counts as equal
            // and is always shared.
            lan.addPath(path);
            return lan;
        };
        const SDLanData first = make(0);
        SDLanData other = make(change);
        // A snapshot taken before sharing, used to show that sharing changes no row's contents.
        const SDLanData before = other;
        // shareEqualTables leaves other's tables pointing at first's data wherever the two are
        // equal, which isSharedWith then reveals.
        shareEqualTables(other, first);
        QCOMPARE(other.fonts.isSharedWith(first.fonts), shared);
        QVERIFY(other.pathsS.isSharedWith(first.pathsS)); // the other tables do not depend on it
        // Shared or not, every row reads as before, bit for bit.
        QCOMPARE(other.fonts.keys(), before.fonts.keys());
        for (auto it = before.fonts.cbegin(); it != before.fonts.cend(); ++it) {
            const SDFontEntry now = other.fonts.value(it.key());
            // signbit is checked because QCOMPARE on doubles cannot tell -0.0 from 0.0.
            QVERIFY(std::signbit(now.charwidth) == std::signbit(it->charwidth));
            QCOMPARE(now.displayname.isNull(), it->displayname.isNull());
        }
        // A table changed later is its own again.
        other.fonts[1].asciifontfile = "changed.fnt";
        QCOMPARE(first.fonts.value(1).asciifontfile, QString());
    }

    // SDSignalPoint owns its corner list through a pointer-like member. Copy construction, copy
    // assignment, self-assignment and moves must each leave every object with its own list or with
    // none.
    void signalPointOwnsCorners()
    {
        SDSignalPoint source = sdVertex(1, 2);
        source.setCorners({QPointF(0, 0), QPointF(1, 1)});
        {
            SDSignalPoint copy(source);
            // The copy must point at a different list object from the source, not share its
            // pointer.
            QVERIFY(copy.corners && copy.corners.get() != source.corners.get());
            // The copy is changed both by append and by element write, then destroyed at the end
            // of the block. Neither the edits nor the destruction may reach the source's two
            // corners.
            copy.corners->append(QPointF(5, 5));
            (*copy.corners)[0] = QPointF(9, 9);
        }
        QCOMPARE(*source.corners, (QList<QPointF>{QPointF(0, 0), QPointF(1, 1)}));

        SDSignalPoint target;
        target.setCorners({QPointF(3, 3)});
        // target already owns a one-corner list, so assignment has to replace that list with a
        // copy of the source's list.
        target = source;
        QVERIFY(target.corners.get() != source.corners.get());
        QCOMPARE(*target.corners, *source.corners);
        QCOMPARE(target.pos(), QPointF(1, 2));

        target = SDSignalPoint(); // assigning a vertex without corners leaves none
        QVERIFY(!target.corners);

        SDSignalPoint &alias = source;
        // Assigning through a reference to the object itself must keep its two corners.
        source = alias;
        QCOMPARE(source.corners->size(), 2);

        SDSignalPoint moved(std::move(source));
        QCOMPARE(moved.corners->size(), 2);
    }

    // A copied wire keeps its vertices when the copy gets its corners computed in place.
    void wireCopyIsDeep()
    {
        SDWire wire;
        SDNetPath path;
        // The middle vertex gets ripper fields. After computeCorners on the copy, that vertex is
        // expected to hold corners.
        SDSignalPoint ripper = sdVertex(10, 0);
        ripper.rippertype = 1;
        ripper.connectinfo = 2;
        path.signalPoints = {sdVertex(0, 0), ripper, sdVertex(10, 10)};
        wire.paths = {path};
        SDWire copy = wire;
        copy.computeCorners();
        QVERIFY(copy.paths[0].signalPoints[1].corners);
        // The original wire's vertex still has no corners, so the copy's paths and vertices did
        // not share storage with it.
        QVERIFY(!wire.paths[0].signalPoints[1].corners);
    }

    void frameCopy()
    {
        SDFrame frame;
        frame.frametype = 1;
        frame.filepath = "sub.cir";
        const SDFrame copy(frame);
        QCOMPARE(copy.frametype, 1);
        QCOMPARE(copy.filepath, QString("sub.cir"));
    }

    // The rows fix the join rules. Lines are joined with a backslash-n pair up to linecount, a
    // count of 0 reads as 1, and a count beyond the lines stops at the last line. A middle empty
    // line drops the separators on both sides, so {"a","","b"} gives "ab". Leading or trailing
    // empty lines leave no separator. No lines gives empty text.
    void propertyTextJoin_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("linecount");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty line between") << QStringList{"a", "", "b"} << 3 << "ab";
        QTest::newRow("two lines") << QStringList{"a", "b"} << 2 << "a\\nb";
        QTest::newRow("count 1") << QStringList{"a", "b"} << 1 << "a";
        QTest::newRow("count 0") << QStringList{"a", "b"} << 0 << "a";
        QTest::newRow("count below lines") << QStringList{"a", "b", "c"} << 2 << "a\\nb";
        QTest::newRow("count beyond lines") << QStringList{"a", "b"} << 5 << "a\\nb";
        QTest::newRow("leading empty") << QStringList{"", "a"} << 2 << "a";
        QTest::newRow("trailing empty") << QStringList{"a", ""} << 2 << "a";
        QTest::newRow("no lines") << QStringList{} << 1 << "";
        QTest::newRow("no lines, count 3") << QStringList{} << 3 << "";
    }

    void propertyTextJoin()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, linecount);
        QFETCH(QString, text);
        SDPropertyTable table;
        // The same table is read through the table overload and the component overload of
        // getPropertyText, and both must give the same text.
        table.insert("p", makeProperty("p", lines, linecount));
        QCOMPARE(getPropertyText(table, "p"), text);
        SDComponent component;
        component.properties = table;
        QCOMPARE(getPropertyText(component, "p"), text);
    }

    void firstLineGetters()
    {
        SDPropertyTable table;
        // Properties that exist but have no lines must read as empty, like a property that is
        // absent.
        table.insert("reference", makeProperty("reference", {}, 1));
        table.insert("partName", makeProperty("partName", {}, 1));
        QCOMPARE(getReference(table), QString());
        QCOMPARE(getPartName(table), QString());
        QCOMPARE(getProperty(table, "missing"), QString());
        // Only the first line is returned, so {"GND","x"} reads as "GND".
        table["partName"].lines = QStringList{"GND", "x"};
        QCOMPARE(getPartName(table), QString("GND"));
    }

    void netPropertyLookup()
    {
        SDNet net = netWithPathLabel();
        // With no net-level property, the value comes from the wire path that holds it.
        QCOMPARE(getPropertyText(net, "netLabel"), QString("D0\\nD1"));
        QCOMPARE(getPropertyText(net, "netGroup"), QString());
        // A property on the net itself takes precedence over the one found on a path.
        net.properties.insert("netLabel", makeProperty("netLabel", {"OWN"}, 1));
        QCOMPARE(getPropertyText(net, "netLabel"), QString("OWN"));
    }

    void setNetProperty()
    {
        SDNet net = netWithPathLabel();
        // The label already exists on a path, so the write goes there and no net-level property is
        // created.
        setPropertyText(net, "netLabel", "CLK");
        const SDProperty &onPath = net.wires[0].paths[1].properties["netLabel"];
        // The path's label had two counted lines, and setting it to one value leaves a single line
        // with count 1.
        QCOMPARE(onPath.lines, QStringList{"CLK"});
        QCOMPARE(onPath.linecount, 1);
        QVERIFY(!net.properties.contains("netLabel"));

        // A property found nowhere is created on the net with one line, count 1 and autocreate
        // off. The wire paths are not given a copy.
        setPropertyText(net, "netGroup", "POWER");
        QCOMPARE(net.properties.value("netGroup").lines, QStringList{"POWER"});
        QCOMPARE(net.properties.value("netGroup").linecount, 1);
        QVERIFY(!net.properties.value("netGroup").autocreate);
        QVERIFY(!net.wires[0].paths[0].properties.contains("netGroup"));

        // A one-line property keeps its further lines and flags; one without lines gets the value.
        net.properties.insert("a", makeProperty("a", {"x", "y"}, 1));
        net.properties["a"].autocreate = true;
        setPropertyText(net, "a", "z");
        QCOMPARE(net.properties.value("a").lines, (QStringList{"z", "y"}));
        QVERIFY(net.properties.value("a").autocreate);
        net.properties.insert("b", makeProperty("b", {}, 0));
        setPropertyText(net, "b", "v");
        QCOMPARE(net.properties.value("b").lines, QStringList{"v"});
    }

    // Label components by kind; a hierarchical block by its flag, its kind and, for kind 4, a reference.
    void componentKinds_data()
    {
        QTest::addColumn<int>("comptype");
        QTest::addColumn<int>("blockflag");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<bool>("label");
        QTest::addColumn<bool>("block");
        QTest::newRow("plain symbol") << 4 << 0 << "R1" << false << false;
        QTest::newRow("label 32") << 32 << 0 << "" << true << false;
        QTest::newRow("label 64") << 64 << 0 << "" << true << false;
        QTest::newRow("label 512") << 512 << 1 << "" << true << false;
        QTest::newRow("kind 16 block") << 16 << 1 << "" << false << true;
        QTest::newRow("kind 16 block with reference") << 16 << 1 << "U1" << false << true;
        QTest::newRow("kind 4 block with reference") << 4 << 1 << "U1" << false << true;
        QTest::newRow("kind 4 block without reference") << 4 << 1 << "" << false << false;
        QTest::newRow("kind 16 symbol") << 16 << 0 << "U1" << false << false;
        QTest::newRow("other flag") << 16 << 2 << "" << false << false;
    }

    // A reference property is added only when the row names one, so the "without reference" rows
    // have no reference property at all.
    void componentKinds()
    {
        QFETCH(int, comptype);
        QFETCH(int, blockflag);
        QFETCH(QString, reference);
        SDComponent component;
        component.comptype = comptype;
        component.symbolblockflag = blockflag;
        if (!reference.isEmpty())
            setReference(component.properties, reference);
        // QTEST compares each result with the row's column of that name.
        QTEST(component.isLabelComponent(), "label");
        QTEST(component.isHierarchicalBlock(), "block");
    }

    // setReference replaces only the first line of an existing reference and keeps its further
    // lines and its count of 2. In an empty table it creates a property named "reference" with one
    // line and count 1.
    void setReferenceKeepsLines()
    {
        SDPropertyTable table;
        table.insert("reference", makeProperty("reference", {"U1", "second"}, 2));
        setReference(table, "U7");
        QCOMPARE(table.value("reference").lines, (QStringList{"U7", "second"}));
        QCOMPARE(table.value("reference").linecount, 2);

        SDPropertyTable empty;
        setReference(empty, "R3");
        QCOMPARE(empty.value("reference").name, QString("reference"));
        QCOMPARE(empty.value("reference").lines, QStringList{"R3"});
        QCOMPARE(empty.value("reference").linecount, 1);
    }

    // isEmpty does not look at the header fields design path, name, id and version. Adding an
    // entry to instanceSheets or sheetlist makes the instance non-empty.
    void instanceEmptiness()
    {
        SDInstance instance;
        instance.designpath = "/p";
        instance.designname = "top";
        instance.id = 3;
        instance.version = "1";
        QVERIFY(instance.isEmpty());

        SDInstSheet sheet;
        sheet.sheetid = "S1";
        instance.instanceSheets.insert(sheet.sheetid, sheet);
        QVERIFY(!instance.isEmpty());

        // Nested block sheets copy with the database.
        SDInstBlock block;
        block.id = 5;
        SDInstSheetInfo inner;
        inner.sheetnr = 2;
        block.sheetlist.insert(2, inner);
        SDInstSheetInfo info;
        info.sheetnr = 1;
        info.blocklist.insert(5, block);
        SDInstance withSheet;
        withSheet.sheetlist.insert(1, info);
        QVERIFY(!withSheet.isEmpty());
        // The copy must hold its own nested maps three levels deep, so editing the innermost sheet
        // info of the copy leaves the original's info null.
        SDInstance copy = withSheet;
        copy.sheetlist[1].blocklist[5].sheetlist[2].info = "changed";
        QCOMPARE(withSheet.sheetlist[1].blocklist[5].sheetlist[2].info, QString());
    }

    // A net's placements keep each (id, sheet) pair once, below and beyond the size where they are indexed,
    // and read as a multi-map from ids to sheets, the pair recorded last first.
    void netPlacements()
    {
        SDNetPage net;
        // Each round adds ids i % 20 - 10, from -10 to 9, on sheet -1 for i < 20 and on sheet 0
        // for i of 20 to 39. That makes 40 distinct pairs, and the second round repeats them, so
        // it adds none.
        for (int round = 0; round < 2; ++round) {
            for (int i = 0; i < 40; ++i)
                net.addPage(i % 20 - 10, i / 20 - 1);
        }
        // One new pair brings the size to 41. Id 5 then has sheets 7, 0 and -1, listed
        // last-recorded first, and value(5) returns the latest, 7.
        net.addPage(5, 7);
        QCOMPARE(net.pages.size(), 41);
        QCOMPARE(net.pages.values(5), QList<int>({7, 0, -1}));
        QCOMPARE(net.pages.value(5), 7);
        QCOMPARE(net.pages.value(99, -5), -5);
        // The pair (-10, 0) comes from i = 20. contains takes the id first, so (0, -10) is a
        // different pair and is absent.
        QVERIFY(net.pages.contains(-10, 0) && !net.pages.contains(-10, 1) && !net.pages.contains(0, -10));

        SDNetPage small;
        small.addPage(3, 1);
        small.addPage(3, 1);
        small.addPage(-3, 2);
        QCOMPARE(small.pages.size(), 2);
        // Placement sets compare equal regardless of the order in which pairs were added.
        QCOMPARE(small.pages, SDNetPlacements({{-3, 2}, {3, 1}})); // in any order
        QVERIFY(small.pages != SDNetPlacements({{3, 1}, {3, 2}}));
        SDNetPage copy = small;
        copy.addPage(4, 4);
        // Adding to the copy must not grow the original.
        QCOMPARE(small.pages.size(), 2);
    }

    // Keys in any order come out ascending; a key given again replaces its record, as in a map.
    // Built each way to each size: one entry in place, more in a list; copies, moves and growing keep the
    // entries, and a copy changed on its own leaves the original as it was.
    void smallListStates_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("how");
        const char *ways[] = {"appended", "from a list", "moved in", "listed"};
        for (int count = 0; count <= 3; ++count) {
            for (int how = 0; how < 4; ++how)
                QTest::addRow("%d %s", count, ways[how]) << count << how;
        }
    }
    // Mode 0 appends entries one at a time, mode 1 assigns from a QStringList, and mode 2 first
    // appends "dropped", which assignMoved must replace entirely. Mode 3 reserves, then
    // default-constructs each entry with emplaceBack and assigns it.
    void smallListStates()
    {
        QFETCH(int, count);
        QFETCH(int, how);
        QStringList entries;
        for (int i = 0; i < count; ++i)
            entries << QStringLiteral("entry %1").arg(i); // texts of the heap: a lost or doubled one shows
        SDCompactList<QString> list;
        if (how == 0) {
            for (const QString &entry : std::as_const(entries))
                list.append(entry);
        } else if (how == 1) {
            list = entries;
        } else if (how == 2) {
            QStringList moved = entries;
            list.append(QStringLiteral("dropped"));
            list.assignMoved(moved);
        } else {
            list.reserve(count);
            for (const QString &entry : std::as_const(entries))
                list.emplaceBack() = entry;
        }
        QCOMPARE(list.size(), count);
        QCOMPARE(list.isEmpty(), count == 0);
        QCOMPARE(list.toList(), entries);
        // Reverse iteration must give the entries in reverse insertion order.
        QCOMPARE(QStringList(list.rbegin(), list.rend()), QStringList(entries.crbegin(), entries.crend()));
        if (count > 0)
            QCOMPARE(list.last(), entries.last());

        SDCompactList<QString> copy = list;
        QVERIFY(copy == list);
        // Every entry of the copy gets a '+', and the original's texts must stay unchanged.
        for (QString &entry : copy)
            entry += QLatin1Char('+');
        // The argument is a reference into the copy's own storage. It must still be read correctly
        // when the append moves the list from one in-place entry to a heap list, as happens when
        // count is 1.
        copy.append(copy.isEmpty() ? QStringLiteral("new") : copy.first()); // an entry of its own
        QCOMPARE(list.toList(), entries);
        QCOMPARE(copy.size(), count + 1);
        // The appended entry is the copy's first entry after the '+' was added, or "new" when the
        // copy was empty.
        QCOMPARE(copy.last(), count ? entries.first() + QLatin1Char('+') : QStringLiteral("new"));
        QVERIFY(copy != list);

        copy = list;
        // The moved-from copy must report empty, and the destination holds the original entries.
        SDCompactList<QString> moved = std::move(copy);
        QVERIFY(copy.isEmpty());
        QCOMPARE(moved.toList(), entries);
        moved.clear();
        // After clear, begin equals end, and the list must accept new entries again.
        QVERIFY(moved.isEmpty() && moved.begin() == moved.end());
        moved.append(QStringLiteral("again"));
        QCOMPARE(moved.toList(), QStringList{"again"});
    }

    // The records column gives the values in ascending key order. Each value is the 1-based
    // position of its key in the input, and for a repeated key the last position wins. For keys
    // 4,1,4,1,2, key 1 ends at 4, key 2 at 5 and key 4 at 3, which gives "4","5","3".
    void keyedListOrder_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QList<int>>("ascending");
        QTest::addColumn<QStringList>("records");
        QTest::addColumn<bool>("all");
        for (const bool all : {false, true}) {
            const char *how = all ? "all at once" : "one by one";
            QTest::addRow("in order, %s", how)
                << QList<int>{1, 2, 3} << QList<int>{1, 2, 3} << QStringList{"1", "2", "3"} << all;
            QTest::addRow("reversed, %s", how)
                << QList<int>{3, 2, 1} << QList<int>{1, 2, 3} << QStringList{"3", "2", "1"} << all;
            QTest::addRow("mixed, negative, %s", how) << QList<int>{5, -2, 9, 0} << QList<int>{-2, 0, 5, 9}
                                                      << QStringList{"2", "4", "1", "3"} << all;
            QTest::addRow("repeated keys, %s", how)
                << QList<int>{4, 1, 4, 1, 2} << QList<int>{1, 2, 4} << QStringList{"4", "5", "3"} << all;
            QTest::addRow("repeated last keys, %s", how)
                << QList<int>{7, 7, 7} << QList<int>{7} << QStringList{"3"} << all;
            QTest::addRow("none, %s", how) << QList<int>{} << QList<int>{} << QStringList{} << all;
            // More keys than a record's few: twenty descending, then one of them again.
            QList<int> many, ascending;
            QStringList records;
            // Key k is given at position 21 - k, and key 5 is given again at position 21. So the
            // expected record is 21 - k, except for key 5, which is 21.
            for (int k = 20; k >= 1; --k)
                many << k;
            many << 5;
            for (int k = 1; k <= 20; ++k) {
                ascending << k;
                records << QString::number(k == 5 ? 21 : 21 - k);
            }
            QTest::addRow("many, %s", how) << many << ascending << records << all;
        }
    }
    void keyedListOrder()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QList<int>, ascending);
        QFETCH(QStringList, records);
        QFETCH(bool, all);
        SDKeyedList<int, QString> list;
        if (all) {
            // Given at once, as a reader gives the records of one element.
            std::vector<std::pair<int, QString>> given;
            for (int i = 0; i < keys.size(); ++i)
                given.emplace_back(keys.at(i), QString::number(i + 1));
            // A record present before assign must not survive it, so assign replaces the whole
            // content rather than merging.
            list.insert(100, "dropped"); // replaced, not kept
            list.assign(given);
        } else {
            for (int i = 0; i < keys.size(); ++i)
                list.insert(keys.at(i), QString::number(i + 1)); // the record names its place in the input
        }
        QCOMPARE(list.keys(), ascending);
        QCOMPARE(list.size(), ascending.size());
        QStringList inOrder;
        for (auto it = list.cbegin(); it != list.cend(); ++it) {
            // Looking a key up must give the same value that iteration reaches.
            QCOMPARE(list.value(it.key()), it.value());
            inOrder << *it;
        }
        QCOMPARE(inOrder, records);
    }

    void keyedListLookup()
    {
        // Keys sort by QString order, so "U10" comes before "U2" because '1' is less than '2'.
        SDKeyedList<QString, int> list{{"U2", 2}, {"U10", 10}, {"R1", 1}};
        QCOMPARE(list.keys(), QStringList({"R1", "U10", "U2"}));
        QVERIFY(list.contains("U10") && !list.contains("U1") && !list.contains("Z"));
        QCOMPARE(list.value("U1", -1), -1);
        QVERIFY(list.constFind("A") == list.cend());
        QVERIFY(list.find("Z") == list.end());
        QCOMPARE(list.find("U2").key(), QStringLiteral("U2"));
        *list.find("U2") = 20;
        // C1 starts at a default-constructed 0 and ends at 5. R1 goes from 1 to 6.
        list["C1"] += 5; // an absent key gets a default record first
        list["R1"] += 5;
        // Insert receives a reference to U2's stored value. Since "S" sorts between R1 and U10,
        // insertion has to take the value before shifting records, and S is expected to read 20.
        list.insert("S", *list.find("U2")); // a record of the list itself, which making room moves
        QCOMPARE(list.keys(), QStringList({"C1", "R1", "S", "U10", "U2"}));
        QCOMPARE(list.value("S"), 20);
        QCOMPARE(list.value("C1"), 5);
        QCOMPARE(list.value("R1"), 6);
        QCOMPARE(list.value("U2"), 20);
        // remove returns how many records it removed: 1 the first time, then 0 for a key already
        // gone or never present.
        QCOMPARE(list.remove("R1"), 1);
        QCOMPARE(list.remove("R1"), 0);
        QCOMPARE(list.remove("A"), 0);
        QCOMPARE(list.keys(), QStringList({"C1", "S", "U10", "U2"}));
        list.insert("R1", 6);

        // Copies share their data until one of them changes.
        const SDKeyedList<QString, int> copy = list;
        QCOMPARE(copy, list);
        // Inserting an existing key replaces its value, 10 becoming 0. The increment loop then
        // gives 1. Both writes must detach from the copy, which keeps 10 and 5.
        list.insert("U10", 0);
        for (int &value : list)
            ++value;
        QCOMPARE(copy.value("U10"), 10);
        QCOMPARE(copy.value("C1"), 5);
        QCOMPARE(list.value("U10"), 1);
        QVERIFY(copy != list);
        list.clear();
        QVERIFY(list.isEmpty() && list.cbegin() == list.cend() && !copy.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSDRecords)
#include "tst_sdrecords.moc"
