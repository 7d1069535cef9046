// The bundled sample database as the build writes it into the application
// folder: every table opens with the engine, the plant list is large and
// consistent, every special case of the program occurs in it, every criteria
// item is used, the side files and photos are in place, and an independent
// DBF reader sees the same values.
#include "TestSupport.h"

#include "support/RecordingServices.h"
#include "core/db/DescrBoxCodes.h"
#include "core/db/PlantDatabase.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QHash>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>
#include <array>

using namespace testsupport;

namespace {

// The tests resolve every file against this build-time folder, and dataDir adds the Data subfolder
// where the DBF tables and side files are kept.
QString appDir() { return QStringLiteral(PLANTORA_APP_DIR); }
QString dataDir() { return appDir() + "/Data"; }

// One table read whole: field name -> trimmed value, per record.
struct Table {
    // One hash per record, in file order, keyed by field name; values are trimmed, so padded DBF
    // fields compare equal to short literals such as "Y" or "5".
    QList<QHash<QByteArray, QByteArray>> rows;
    // Field names in header order, taken from the engine's slot for the table.
    QList<QByteArray> fields;
    // 0 after a full read, otherwise the OpenCount result or 100 plus the first failing ReadRecord
    // code; a Table made by default, as table() returns for a kind never read, keeps -1.
    int code = -1;
};

// Opens the table read-only, collects the field names from slot entries 1 to DBEntries, then reads
// records 1 to count and fetches every field by name into a row. On the first failing record it
// stops and keeps the rows read so far; for example, if record 5 returns 3, code becomes 103 and
// rows holds 4 entries. When the open itself fails it returns at once without calling Close.
Table readTable(TDBFEngine &engine, int kind)
{
    Table t;
    int count = 0;
    t.code = engine.OpenCount(kind, DBFReadOnly, count);
    if (t.code != 0)
        return t;
    const tDBFcollection *slot = engine.Slot(kind);
    for (int i = 1; i <= slot->DBEntries; ++i)
        t.fields << slot->DBFieldData[static_cast<std::size_t>(i)].FieldName;
    for (int r = 1; r <= count; ++r) {
        const int code = engine.ReadRecord(kind, r);
        if (code != 0) {
            // Adding 100 keeps a read failure apart from an open failure, so a failing test shows
            // which step broke.
            t.code = 100 + code;
            break;
        }
        QHash<QByteArray, QByteArray> row;
        for (const QByteArray &f : t.fields) {
            char type = 0;
            QByteArray text;
            engine.GetField(kind, 0, f, type, text);
            row.insert(f, text.trimmed());
        }
        t.rows << row;
    }
    engine.Close(kind);
    return t;
}

// Every numeric comparison in these tests goes through the engine's own digit conversion, so a
// link field such as XREF counts as set whenever this returns nonzero.
int num(const QHash<QByteArray, QByteArray> &row, const char *field) { return DBFDigitsToInt(row.value(field)); }

class SampleDb : public ::testing::Test {
protected:
    // Runs once for the whole suite. If VGplname.dbf is absent, engine stays null and SetUp skips
    // every test. Otherwise all seven tables are read here and cached, so the tests work from
    // memory, while the engine stays alive for the notes test and the loader checks that go back
    // to it.
    static void SetUpTestSuite()
    {
        if (!QFile::exists(dataDir() + "/VGplname.dbf"))
            return;
        engine = new TDBFEngine;
        engine->InitAll(dataDir());
        for (int kind : {VGPLNAME, VGDESCR, DES_CODE, VGPLSALE, VGSALTOT, VGLABEL, VGNOTES})
            tables.insert(kind, readTable(*engine, kind));
    }
    // Clearing both statics lets a later run of the suite in the same process start from scratch.
    static void TearDownTestSuite()
    {
        delete engine;
        engine = nullptr;
        tables.clear();
    }
    void SetUp() override
    {
        if (!engine)
            GTEST_SKIP() << "no sample database in " << qPrintable(dataDir());
    }
    // operator[] on the map inserts an empty Table for a kind not read at setup, so such a lookup
    // yields code -1 and no rows instead of failing.
    static const Table &table(int kind) { return tables[kind]; }

    static TDBFEngine *engine;
    static QMap<int, Table> tables;
};

TDBFEngine *SampleDb::engine = nullptr;
QMap<int, Table> SampleDb::tables;

TEST_F(SampleDb, EveryTableOpensAndReadsThrough)
{
    for (int kind : {VGPLNAME, VGDESCR, DES_CODE, VGPLSALE, VGSALTOT, VGLABEL, VGNOTES}) {
        SCOPED_TRACE(qPrintable(DBFFileName(kind)));
        // A zero code means the open succeeded and no record failed to read.
        EXPECT_EQ(table(kind).code, 0);
        EXPECT_FALSE(table(kind).rows.isEmpty());
    }
    // The description record stays within the engine's limits.
    EXPECT_LE(table(VGDESCR).fields.size(), DBFMaxFields);
    // Each name below must be a field of the description table; the streamed message names any
    // field that is missing.
    for (const char *f : {"PLANT_NO", "COMMON", "SYN", "PL_HT", "PL_WI", "C1_1", "C1_2", "FL_LE", "FL_DI", "C3_1",
                          "C3_2", "C2", "C3", "C4", "C5", "C6", "C7", "C8", "C9", "CA", "CB", "C2_1", "C2_5",
                          "C3_3", "C3_4", "C3_5", "C3_6", "C3_7", "C3_8", "C4_1", "C4_3", "C4_5", "C4_7", "C5_1",
                          "C5_3", "C5_4", "C6_1", "C6_2", "C6_5", "C6_8", "C8_1", "C9_1", "CA_1", "CB_1", "CB_2",
                          "CB_3"})
        EXPECT_TRUE(table(VGDESCR).fields.contains(QByteArray(f))) << f;
}

TEST_F(SampleDb, PlantListIsLargeAndConsistent)
{
    const auto &names = table(VGPLNAME).rows;
    // ASSERT rather than EXPECT, so the rest of the test never runs on a list too small to be the
    // sample.
    ASSERT_GE(names.size(), 300);
    // Plant numbers may have gaps but must stay within one and a half times the count, and never
    // below 1000: 400 plants give 600, so 1000 applies; 800 plants give 1200.
    const int limit = std::max(static_cast<int>(names.size()) * 3 / 2, 1000);
    QSet<int> numbers, withGoodDescr;
    for (const auto &r : names) {
        const int n = num(r, "PLANT_NO");
        EXPECT_TRUE(n >= 1 && n <= limit) << n;
        // Checked before the insert, so a second record with the same number is reported at the
        // point it appears.
        EXPECT_FALSE(numbers.contains(n)) << "duplicate plant " << n;
        numbers.insert(n);
        if (r.value("DESCR") == "Y")
            withGoodDescr.insert(n);
    }
    // A second pass is needed because a link may point to a plant that comes later in the file;
    // any nonzero XREF or BASE_NO must name an existing PLANT_NO.
    for (const auto &r : names) {
        for (const char *link : {"XREF", "BASE_NO"}) {
            if (num(r, link)) {
                EXPECT_TRUE(numbers.contains(num(r, link))) << link << " of " << num(r, "PLANT_NO");
            }
        }
    }
    // One description per plant; every good description is there.
    QMap<int, int> descriptions;
    // Counts records per plant number, so both orphan descriptions and repeated ones can be
    // reported below.
    for (const auto &r : table(VGDESCR).rows)
        ++descriptions[num(r, "PLANT_NO")];
    for (auto it = descriptions.cbegin(); it != descriptions.cend(); ++it) {
        EXPECT_TRUE(numbers.contains(it.key())) << it.key();
        EXPECT_EQ(it.value(), 1) << "repeated description of " << it.key();
    }
    // Only one direction is required: DESCR Y demands a record, but a plant without Y may still
    // have one, a case the special-case test expects to find.
    for (int n : withGoodDescr)
        EXPECT_TRUE(descriptions.contains(n)) << "plant " << n << " marked DESCR Y without a description";
    EXPECT_GE(withGoodDescr.size(), 300);
}

TEST_F(SampleDb, EverySpecialCaseOccurs)
{
    // Earlier checks forbid duplicate plant numbers, so this lookup holds exactly one record per
    // number.
    QHash<int, QHash<QByteArray, QByteArray>> byNumber;
    for (const auto &r : table(VGPLNAME).rows)
        byNumber.insert(num(r, "PLANT_NO"), r);
    QSet<int> described;
    // The CB field per described plant, used below to find a NAME_STS 5 plant whose CB codes are
    // not empty.
    QHash<int, QByteArray> cbField;
    for (const auto &r : table(VGDESCR).rows) {
        described.insert(num(r, "PLANT_NO"));
        cbField.insert(num(r, "PLANT_NO"), r.value("CB"));
    }
    int xrefWithDescr = 0, xrefWithout = 0, baseLinks = 0, notGood = 0, notGoodWithRecord = 0, declared = 0;
    int cultivars = 0, subspecies = 0, hybrids = 0;
    QSet<QByteArray> pubs, genera, types, variants;
    for (const auto &r : table(VGPLNAME).rows) {
        const int n = num(r, "PLANT_NO");
        if (num(r, "XREF"))
            (r.value("DESCR") == "Y" && described.contains(n) ? xrefWithDescr : xrefWithout)++;
        if (num(r, "BASE_NO"))
            ++baseLinks;
        if (r.value("DESCR") != "Y") {
            ++notGood;
            if (described.contains(n))
                ++notGoodWithRecord;
        }
        if (r.value("NAME_STS").startsWith('5') && !cbField.value(n).isEmpty())
            ++declared;
        pubs.insert(r.value("NAME_PUB"));
        types.insert(r.value("NAME_TYPE"));
        variants.insert(r.value("NAME_VAR"));
        genera.insert(r.value("GENUS"));
        // Each bool adds 0 or 1; a cultivar is marked either by a quote anywhere in PUNCT_2 or by
        // PUNCT_1 being exactly a quote.
        cultivars += r.value("PUNCT_2").contains('\'') || r.value("PUNCT_1") == "'";
        subspecies += r.value("PUNCT_2") == "ssp.";
        hybrids += r.value("PUNCT_1") == "x";
    }
    // The related descriptions the best-description rule can reach: a current
    // name without a description whose old name has one ("<"), and an old name
    // without one whose sibling old name has one ("=").
    auto good = [&](int n) { return byNumber.value(n).value("DESCR") == "Y" && described.contains(n); };
    // Each XREF makes a pair keyed by the number it points to, so one current number can gather
    // several old numbers.
    QMultiHash<int, int> oldNames; // new number -> old numbers
    for (const auto &r : table(VGPLNAME).rows)
        if (num(r, "XREF"))
            oldNames.insert(num(r, "XREF"), num(r, "PLANT_NO"));
    bool fromOwnOldName = false, fromSibling = false;
    // QMultiHash iteration visits every key and value pair. A pair is skipped unless the current
    // name lacks a good description and this old name has one. For plant 50 without one and old
    // names 51 (good) and 52 (not good), the pair (50, 51) sets fromOwnOldName, and among 50's old
    // names 52 sets fromSibling; the pair (50, 52) is skipped.
    for (auto it = oldNames.cbegin(); it != oldNames.cend(); ++it) {
        if (good(it.key()) || !good(it.value()))
            continue;
        fromOwnOldName = true;
        for (int sibling : oldNames.values(it.key()))
            fromSibling |= !good(sibling);
    }
    EXPECT_TRUE(fromOwnOldName);
    EXPECT_TRUE(fromSibling);

    EXPECT_GT(xrefWithDescr, 0);
    EXPECT_GT(xrefWithout, 0);
    EXPECT_GT(baseLinks, 0);
    EXPECT_GT(notGood, 0);
    EXPECT_GT(notGoodWithRecord, 0);
    EXPECT_GT(declared, 0) << "a declared plant (NAME_STS 5) with warnings";
    // The publication, name type and variant codes are compared as trimmed text, so each listed
    // code must appear in some record exactly as written.
    for (const char *p : {"0", "1", "2", "3"})
        EXPECT_TRUE(pubs.contains(p)) << "publication code " << p;
    for (const char *t : {"0", "1", "2", "3", "4", "5"})
        EXPECT_TRUE(types.contains(t)) << "name type " << t;
    for (const char *v : {"0", "1", "2", "3"})
        EXPECT_TRUE(variants.contains(v)) << "name variant " << v;
    // The two placeholder genera must each be used by at least one plant.
    EXPECT_TRUE(genera.contains("Exotic"));
    EXPECT_TRUE(genera.contains("Incorrect"));
    EXPECT_GT(cultivars, 10);
    EXPECT_GT(subspecies, 3);
    EXPECT_GT(hybrids, 0);
}

TEST_F(SampleDb, DescriptionCodesFillEveryBoxAndEveryItemIsUsed)
{
    QMap<int, QList<QPair<char, QByteArray>>> boxes; // box -> (letter, text)
    for (const auto &r : table(DES_CODE).rows) {
        // Upper-casing first lets lower-case hex digits and letters in C_CODE match.
        const QByteArray c = r.value("C_CODE").toUpper();
        ASSERT_EQ(c.size(), 5) << c.constData();
        // Characters 1 and 3 are read as the high and low hex digits of the box, and character 4
        // as the item letter: '3', '7' and 'B' in those places give box 0x37, letter B. A
        // character that is not hex converts to 0.
        const int box = QByteArray(1, c.at(1)).toInt(nullptr, 16) * 16 + QByteArray(1, c.at(3)).toInt(nullptr, 16);
        // Items keep table order, so the letter check below requires each box's rows to run A, B,
        // C and so on with no gap.
        boxes[box].append({c.at(4), r.value("DESCRIPT")});
    }
    for (std::uint8_t box : DescrBoxCodes) {
        SCOPED_TRACE(box);
        ASSERT_TRUE(boxes.contains(box));
        const auto &items = boxes.value(box);
        for (int i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items.at(i).first, 'A' + i);
            EXPECT_FALSE(items.at(i).second.isEmpty());
        }
    }
    // The reverse check: every box that has codes in the table must have a non-negative index.
    for (auto it = boxes.cbegin(); it != boxes.cend(); ++it)
        EXPECT_GE(DescrBoxIndex(it.key()), 0) << "code for a box that does not exist: " << it.key();

    // Each text is followed by "|", so three items give "Low|Medium|High|" with a trailing bar, as
    // the exact comparison below expects.
    auto texts = [&](int box) {
        QByteArray all;
        for (const auto &i : boxes.value(box))
            all += i.second + "|";
        return all;
    };
    // The rules that read item texts find their words.
    const QByteArray seasons = texts(0x37);
    EXPECT_EQ(boxes.value(0x37).size(), 4);
    for (const char *s : {"Spring", "Summer", "Autumn", "Winter"})
        EXPECT_TRUE(seasons.contains(s)) << s;
    // Lower-cased so the shade and pH words match in any case; the water words below are matched
    // case-sensitively.
    const QByteArray shade = texts(0x41).toLower();
    for (const char *s : {"full sun", "part sun", "dappled shade", "full shade", "undershrub"})
        EXPECT_TRUE(shade.contains(s)) << s;
    const QByteArray ph = texts(0x46).toLower();
    for (const char *s : {"acid", "neutral", "mildly alkaline", "very alkaline"})
        EXPECT_TRUE(ph.contains(s)) << s;
    EXPECT_EQ(texts(0x49), QByteArray("Low|Medium|High|"));
    const QByteArray water = texts(0x43) + texts(0x45);
    for (const char *s : {"Dry", "Drought", "Damp", "Summer water", "Wetland", "Boggy"})
        EXPECT_TRUE(water.contains(s)) << s;
    EXPECT_GE(boxes.value(0xB1).size(), 8);
    for (const char *s : {"W.A.", "S.A.", "N.S.W.", "Vic.", "Qld", "Tas.", "N.T.", "A.C.T."})
        EXPECT_TRUE(texts(0x71).contains(s)) << s;

    // Every item of every box is used by some description, as a pair of box
    // digit and item letter at a pair boundary of its section's codes field.
    QSet<QByteArray> used; // "71A"-style keys: section, box digit, letter
    // Only the aligned pairs of each section field count, and an odd trailing character is dropped
    // by the loop bound. A C7 value of "1a3B" becomes "1A3B" and gives the keys "71A" and "73B".
    for (const auto &r : table(VGDESCR).rows)
        for (const char *section : {"C2", "C3", "C4", "C5", "C6", "C7", "C8", "C9", "CA", "CB"}) {
            const QByteArray codes = r.value(section).toUpper();
            for (int i = 0; i + 1 < codes.size(); i += 2)
                used.insert(QByteArray(1, section[1]) + codes.mid(i, 2));
        }
    for (auto it = boxes.cbegin(); it != boxes.cend(); ++it)
        for (const auto &item : it.value()) {
            // The box number in upper-case hex followed by the letter, so box 0x71 item A gives
            // "71A", the same key a C7 pair "1A" produced above.
            const QByteArray key = QByteArray::number(it.key(), 16).toUpper() + item.first;
            EXPECT_TRUE(used.contains(key)) << "item " << key.constData() << " is used by no plant";
        }
}

TEST_F(SampleDb, GenusFamilyListCoversEveryGenus)
{
    QFile f(dataDir() + "/GenusFam.txt");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QHash<QByteArray, QByteArray> family;
    for (const QByteArray &line : f.readAll().split('\n')) {
        // Lines with no tab, or with a tab in first place, are skipped; everything after the first
        // tab is the family.
        const int tab = line.indexOf('\t');
        if (tab > 0)
            family.insert(line.left(tab), line.mid(tab + 1));
    }
    for (const auto &r : table(VGPLNAME).rows) {
        const QByteArray genus = r.value("GENUS");
        // The two placeholder genera are the only ones allowed to have no family.
        if (genus != "Exotic" && genus != "Incorrect") {
            EXPECT_FALSE(family.value(genus).isEmpty()) << genus.constData();
        }
    }
    EXPECT_EQ(family.value("Banksia"), "Proteaceae");
    EXPECT_EQ(family.value("Eucalyptus"), "Myrtaceae");
    EXPECT_EQ(family.value("Acacia"), "Fabaceae");
}

TEST_F(SampleDb, GrowersSalesAndTotalsAgree)
{
    QFile f(dataDir() + "/VGtitles.dat");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = f.readAll().split('\n');
    // A final newline leaves an empty last piece after the split, and removing it keeps the line
    // count exact.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    ASSERT_GE(lines.size(), 24);
    // Unscramble: odd positions of even lines use one mask, everything else the other.
    QList<QByteArray> titles;
    for (int n = 0; n < lines.size(); ++n) {
        QByteArray t = lines.at(n);
        for (int i = 0; i < t.size(); ++i) {
            const auto c = static_cast<std::uint8_t>(t.at(i));
            if (c >= 32 && c <= 127)
                t[i] = static_cast<char>(c ^ ((n % 2 == 0 && i % 2 == 1) ? 0x0B : 0x15));
        }
        titles << t;
    }
    EXPECT_EQ(titles.at(0), "Stringybark Hills Natives, Kuitpo");
    EXPECT_TRUE(titles.contains("NOT USED"));

    QMap<int, std::array<int, 4>> sums;
    int multiPrice = 0;
    for (const auto &r : table(VGPLSALE).rows) {
        const int g = num(r, "GROWER_NO");
        // GROWER_NO counts from 1 into the title lines, and the grower it names must not be a NOT
        // USED line; value() gives an empty array past the end, so a bad number fails the check
        // instead of crashing.
        EXPECT_TRUE(g >= 1 && g <= titles.size()) << g;
        EXPECT_FALSE(titles.value(g - 1).contains("NOT USED")) << g;
        int prices = 0;
        // Adds each of the four price counts into the plant's running sums (operator[] starts a
        // new plant at zeros) and counts how many columns are nonzero; a row with more than one
        // counts toward multiPrice.
        for (int i = 0; i < 4; ++i) {
            const int c = num(r, ("PRICE_" + QByteArray::number(i + 1) + "_NO").constData());
            sums[num(r, "PLANT_NO")][static_cast<std::size_t>(i)] += c;
            prices += c > 0;
        }
        multiPrice += prices > 1;
    }
    EXPECT_GT(multiPrice, 0);
    // One totals row per plant that has sales rows, and each of its four columns must equal the
    // sum over that plant's sale rows.
    EXPECT_EQ(table(VGSALTOT).rows.size(), sums.size());
    for (const auto &r : table(VGSALTOT).rows)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(num(r, ("PRICE_" + QByteArray::number(i + 1) + "_NO").constData()),
                      sums.value(num(r, "PLANT_NO"))[static_cast<std::size_t>(i)]);
}

TEST_F(SampleDb, LabelsAndNotesHoldTheirCases)
{
    QMap<int, int> validLabels;
    for (const auto &r : table(VGLABEL).rows)
        if (r.value("VALID") == "Y")
            ++validLabels[num(r, "PLANT_NO")];
    EXPECT_GE(validLabels.size(), 20);
    EXPECT_TRUE(std::any_of(validLabels.cbegin(), validLabels.cend(), [](int c) { return c >= 2; }));

    bool invalidNote = false;
    for (const auto &r : table(VGNOTES).rows) {
        invalidNote |= r.value("VALID") == "N";
        // The update field must be exactly eight characters after trimming.
        EXPECT_EQ(r.value("UPD").size(), 8);
    }
    EXPECT_TRUE(invalidNote);
    // The note text layout: 1500 characters, ended by $1A when shorter.
    int count = 0;
    // The cached rows are trimmed, so the note text is read again straight from the engine to see
    // its full field widths.
    ASSERT_EQ(engine->OpenCount(VGNOTES, DBFReadOnly, count), 0);
    QByteArray text;
    for (int i = 1; i <= 6; ++i) {
        char type = 0;
        QByteArray piece;
        engine->GetField(VGNOTES, 1, "TEXT_" + QByteArray::number(i), type, piece);
        // Six fields of 250 characters make the 1500-character text.
        EXPECT_EQ(piece.size(), 250);
        text += piece;
    }
    engine->Close(VGNOTES);
    // The end marker must be present and not first, so record 1 holds some text before it.
    EXPECT_GT(text.indexOf('\x1A'), 0);
}

TEST_F(SampleDb, PhotosThumbnailsAndInformationFiles)
{
    const QDir photos(appDir() + "/Photos");
    ASSERT_TRUE(photos.exists());
    const QStringList folders = photos.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_GE(folders.size(), 2);
    for (const QString &f : folders) {
        const QByteArray info = readFile(photos.filePath(f + "/Photographs.txt"));
        EXPECT_TRUE(info.startsWith("NAME: ")) << qPrintable(f);
    }
    QSet<int> plants;
    int thumbs = 0, infoFiles = 0, bitmaps = 0, broken = 0;
    QDirIterator it(photos.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // completeBaseName drops only the last suffix, so "00123MT.jpg" gives "00123MT".
        const QString base = it.fileInfo().completeBaseName();
        if (it.fileInfo().suffix() == "txt") {
            infoFiles += base != "Photographs";
            continue;
        }
        const QString suffix = it.fileInfo().suffix();
        // Apart from the text files, only jpg and bmp files may be in the photo tree.
        ASSERT_TRUE(suffix == "jpg" || suffix == "bmp") << qPrintable(file);
        bool ok = false;
        // The first five characters must form a positive plant number and the sixth one of the
        // listed letters: "00123M" gives plant 123 and letter M.
        const int plant = base.left(5).toInt(&ok);
        ASSERT_TRUE(ok && plant > 0) << qPrintable(file);
        ASSERT_TRUE(base.size() >= 6 && QStringLiteral("AFMSPLBGHCDTX").contains(base.at(5))) << qPrintable(file);
        const QByteArray bytes = readFile(file);
        if (suffix == "bmp") {
            // The one bitmap has no thumbnail: the thumbnail program has work on a fresh build.
            ++bitmaps;
            EXPECT_TRUE(bytes.startsWith("BM")) << qPrintable(file);
            EXPECT_FALSE(QFile::exists(it.fileInfo().path() + "/" + base + "T.jpg")) << qPrintable(file);
            plants.insert(plant);
            continue;
        }
        // A thumbnail's base name is its photo's base name plus T, so the photo must exist beside
        // it without that T.
        if (base.endsWith('T')) {
            ++thumbs;
            EXPECT_TRUE(QFile::exists(it.fileInfo().path() + "/" + base.chopped(1) + ".jpg")) << qPrintable(file);
        } else if (bytes.startsWith("\xFF\xD8") && bytes.endsWith("\xFF\xD9")) {
            plants.insert(plant);
            EXPECT_TRUE(QFile::exists(it.fileInfo().path() + "/" + base + "T.jpg")) << qPrintable(file);
        } else {
            ++broken; // the one broken JPEG, cut short on purpose
            EXPECT_TRUE(bytes.startsWith("\xFF\xD8")) << qPrintable(file);
        }
    }
    EXPECT_EQ(bitmaps, 1);
    EXPECT_EQ(broken, 1);
    EXPECT_GE(plants.size(), 100);
    EXPECT_GT(thumbs, 0);
    EXPECT_GT(infoFiles, 0);
    EXPECT_FALSE(QDir(appDir() + "/My Photos").entryList({"*.jpg"}, QDir::Files).isEmpty());
}

TEST_F(SampleDb, TipsAndDictionaryPages)
{
    const QByteArray tips = readFile(appDir() + "/PlantoraTips.txt");
    int count = 0;
    // Lines that start with an asterisk count as tips.
    for (const QByteArray &line : tips.split('\n'))
        count += line.startsWith('*');
    EXPECT_GE(count, 30);
    for (const char *page : {"VGSdictionaries.html", "WEBdictionaries.html"}) {
        const QByteArray html = readFile(appDir() + "/Dictionaries/" + page);
        EXPECT_TRUE(html.startsWith("<!DOCTYPE html>")) << page;
        EXPECT_TRUE(html.contains("</html>")) << page;
    }
    EXPECT_TRUE(readFile(appDir() + "/Dictionaries/VGSdictionaries.html").contains("Phyllode"));
}

// The program's own loader builds the plant table, the genera and families and
// the description codes from it without a single numbered complaint, and
// assembles the names as the society writes them.
TEST_F(SampleDb, TheProgramLoadsItWithoutAComplaint)
{
    // The caches go to a temporary folder that is removed when the test ends.
    QTemporaryDir cache;
    ASSERT_TRUE(cache.isValid());
    TRecordingServices services;
    TDBFEngine own;
    TPlantDatabase db(services, own);
    tPlantDatabaseOptions options;
    options.DatabaseFolder = dataDir() + "/";
    options.CacheFolder = cache.path() + "/"; // keeps the caches out of the application folder
    db.SetOptions(options);
    db.SetDatabaseFolder(options.DatabaseFolder);
    // Load must return 0; everything the loader reported is then in the recording services.
    ASSERT_EQ(db.Load(), 0);
    EXPECT_TRUE(services.errors.isEmpty()) << qPrintable(services.errors.join('\n'));
    EXPECT_TRUE(services.warnings.isEmpty()) << qPrintable(services.warnings.join('\n'));
    // Matches an optional "* " and then a four-digit number starting with 1, followed by a colon
    // or space, as in "1041: Expected 22B"; every such line fails the test unless it is a cache
    // message.
    const QRegularExpression numbered(QStringLiteral("^(\\* )?1\\d{3}[: ]"));
    // A first load only reports that it makes its caches (1080, 1082, 1083).
    const QRegularExpression caches(QStringLiteral("^108[0-3]: "));
    for (const QString &line : services.pageLines + services.logLines) {
        if (!caches.match(line).hasMatch()) {
            EXPECT_FALSE(numbered.match(line).hasMatch()) << qPrintable(line);
        }
    }

    int highest = 0;
    for (const auto &r : table(VGPLNAME).rows)
        highest = std::max(highest, num(r, "PLANT_NO"));
    // The loader's highest plant number must agree with the cached table read earlier.
    EXPECT_EQ(db.MaxPlantNo(), highest);
    // Exotic stays in the loader's genus list while Incorrect is left out.
    EXPECT_TRUE(db.Genera().Genera().contains("Exotic"));
    EXPECT_FALSE(db.Genera().Genera().contains("Incorrect"));
    // Each full name as the loader assembles it, with the plant number FindPlantNo must return for
    // it.
    const QList<QPair<const char *, int>> names = {
        {"Acacia pycnantha", 1},
        {"Acacia cognata 'Limelight'", 7},
        {"Acacia longifolia subsp. sophorae", 11},
        {"Grevillea 'Robyn Gordon'", 90},
        {"Grevillea x gaudichaudii", 122},
        {"Eucalyptus leucoxylon 'Euky Dwarf'", 203},
        {"Correa alba (pink form)", 361},
        {"Exotic Olea europaea", 700},
        {"Incorrect Grevillea 'Robin Gordon'", 710},
    };
    for (const auto &n : names)
        EXPECT_EQ(db.FindPlantNo(QString::fromLatin1(n.first)), n.second) << n.first;
}

// shapelib's dbfdump reads the tables with code that owes nothing to ours.
TEST_F(SampleDb, IndependentReaderSeesTheSameRecords)
{
    // The test is skipped when dbfdump is not on the search path.
    const QString dbfdump = QStandardPaths::findExecutable("dbfdump");
    if (dbfdump.isEmpty())
        GTEST_SKIP() << "dbfdump (shapelib) is not installed";
    QProcess p;
    p.start(dbfdump, {"-r", "-m", dataDir() + "/VGplname.dbf"});
    ASSERT_TRUE(p.waitForFinished(20000));
    ASSERT_EQ(p.exitCode(), 0);
    // "Record: n" blocks of "FIELD: value" lines.
    QList<QHash<QByteArray, QByteArray>> records;
    // Lines before the first "Record: " line are ignored; each other line splits at its first ": "
    // and the value is trimmed to match the trimmed cached values.
    for (const QByteArray &line : p.readAllStandardOutput().split('\n')) {
        if (line.startsWith("Record: ")) {
            records.append(QHash<QByteArray, QByteArray>());
            continue;
        }
        const int colon = line.indexOf(": ");
        if (colon > 0 && !records.isEmpty())
            records.last().insert(line.left(colon), line.mid(colon + 2).trimmed());
    }
    const auto &ours = table(VGPLNAME).rows;
    ASSERT_EQ(records.size(), ours.size());
    // Compares the first three, the middle and the last record by position, so both readers must
    // list records in the same order: 400 rows give indexes 0, 1, 2, 200 and 399.
    for (int i : {0, 1, 2, static_cast<int>(ours.size()) / 2, static_cast<int>(ours.size()) - 1}) {
        SCOPED_TRACE(i);
        for (const char *f : {"PLANT_NO", "GENUS", "SPECIES", "ADD_NAME_1", "DESCR", "NAME_PUB", "UPD"})
            EXPECT_EQ(records.at(i).value(f), ours.at(i).value(f)) << f;
    }
}

// The benchmarks' database: the same tables at any size, the same bytes for
// the same count.
TEST(ScaleDb, WritesTheRequestedNumberOfPlantsReproducibly)
{
    const QString tool = appDir() + "/plantora-makedb";
    if (!QFile::exists(tool))
        GTEST_SKIP() << "plantora-makedb not built";
    QTemporaryDir a, b;
    // The tool runs twice with the same scale into separate folders, so the two outputs can be
    // compared byte for byte.
    for (const QTemporaryDir *dir : {&a, &b}) {
        QProcess p;
        p.start(tool, {"--scale", "3000", "--out", dir->path()});
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    }
    TDBFEngine engine;
    engine.InitAll(a.path());
    int plants = 0, descriptions = 0;
    ASSERT_EQ(engine.OpenCount(VGPLNAME, DBFReadOnly, plants), 0);
    ASSERT_EQ(engine.OpenCount(VGDESCR, DBFReadOnly, descriptions), 0);
    EXPECT_EQ(plants, 3000);
    // Fewer descriptions than plants, but more than 2500 of the 3000.
    EXPECT_GT(descriptions, 2500);
    EXPECT_LT(descriptions, 3000);
    char type = 0;
    QByteArray text;
    // Record 3000, the last one, must carry plant number 3000.
    EXPECT_EQ(engine.GetField(VGPLNAME, 3000, "PLANT_NO", type, text), 0);
    EXPECT_EQ(DBFDigitsToInt(text), 3000);
    engine.InitAll(a.path());
    // Only the header date may differ between two runs.
    for (const char *file : {"VGplname.dbf", "VGdescr.dbf", "VGplsale.dbf", "Des_Code.dbf"}) {
        const QByteArray x = readFile(a.path() + "/" + file), y = readFile(b.path() + "/" + file);
        ASSERT_EQ(x.size(), y.size()) << file;
        // Byte 0 of a dBase header is the version and bytes 1 to 3 the last update date, so the
        // files must match in size and in every byte from 4 on.
        EXPECT_EQ(x.mid(4), y.mid(4)) << file;
    }
}

} // namespace
