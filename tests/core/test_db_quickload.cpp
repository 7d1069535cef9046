// The QuickLoad copy: a second start loads it, a changed table forces a
// full build, and no damaged copy is ever accepted.
#include "DbFixture.h"

#include "core/db/QuickLoad.h"

using namespace dbfixture;

namespace {

// Fixture whose firstStart leaves a QuickLoad copy in the cache and keeps in built what the full
// build produced, for later loads to be compared against.
class QuickLoadTest : public DbTest {
protected:
    QString copyFile() { return dbCache() + "VGqryQL.dat"; }

    // Everything a start gives, plant by plant.
    static QStringList snapshot(const TPlantDatabase &d)
    {
        // An entry for MaxPlantNo, then one '|'-joined line per plant number from 1 to MaxPlantNo
        // with its numbers, flags and texts; a zero PubCode shows as '-'. Two loads give equal
        // lists only if all these fields agree.
        QStringList out;
        const TPlantTable &t = d.Plants();
        out << QString::number(t.MaxPlantNo());
        for (int p = 1; p <= t.MaxPlantNo(); ++p) {
            const tPlantNumbers &n = t.At(p);
            const tPlantTexts &x = t.Texts(p);
            out << QStringList{QString::number(p), QString::number(n.Number), QString::number(n.AltNumber),
                               QString::number(n.NewNumber), QString::number(n.DescrNo), QString::number(n.SaleCount),
                               QString::number(n.PhotoFlag), QString::number(n.DescrFlag), x.Genus, x.Species,
                               x.SortSpecies, x.CommonName, x.Synonym, x.Update, x.Name_Sts, x.Name_Pub,
                               QString::number(n.BaseNo), QString::number(n.LabelNo), QString::number(n.NotesNo),
                               QString::number(n.APNI_id), QString(QLatin1Char(n.PubCode ? n.PubCode : '-'))}
                       .join('|');
        }
        return out;
    }

    // Writes the sample tables and one sales row, loads through the full build and asserts the
    // copy now exists.
    void firstStart()
    {
        writeSample();
        writeSales({{"1", "2", "3", "0", "0"}});
        TRecordingServices s;
        auto d = open(s);
        ASSERT_EQ(d->Load(), 0);
        built = snapshot(*d);
        ASSERT_TRUE(QFileInfo::exists(copyFile()));
    }

    QStringList built;
};

TEST_F(QuickLoadTest, SecondStartUsesTheCopyAndGetsTheSameTable)
{
    firstStart();
    TRecordingServices s;
    RecordingHost host;
    auto d = open(s);
    d->SetHost(&host);
    ASSERT_EQ(d->Load(), 0);
    EXPECT_TRUE(d->LastLoadUsedQuickLoad());
    EXPECT_EQ(snapshot(*d), built);
    // No creation line and no line starting with 1190: the load neither rebuilt nor rejected the
    // copy.
    EXPECT_FALSE(s.pageLines.contains("1083: Creating QuickLoad File VGqryQL.dat"));
    EXPECT_FALSE(hasLineStartingWith(s.pageLines, "1190"));
    EXPECT_TRUE(host.events.contains("quickload"));
    EXPECT_FALSE(host.events.contains("built"));
    // The sizes come from VGDESCR all the same.
    QString h, w;
    d->GetDescrSizes(1, h, w);
    EXPECT_EQ(h, "*4-8");
    EXPECT_EQ(w, "*3-6");
}

TEST_F(QuickLoadTest, TouchingATableForcesARebuild)
{
    for (int kind : {VGDESCR, VGPLNAME}) {
        firstStart();
        // One hour past the table's own time, so the date stored in the copy no longer matches.
        const QDateTime later = QFileInfo(db + DBFFileName(kind)).lastModified().addSecs(3600);
        ASSERT_TRUE(setFileTime(db + DBFFileName(kind), later));
        TRecordingServices s;
        auto d = open(s);
        ASSERT_EQ(d->Load(), 0);
        EXPECT_FALSE(d->LastLoadUsedQuickLoad());
        EXPECT_TRUE(s.pageLines.contains("1190: QuickLoad Failed - Dates/Sizes"));
        EXPECT_TRUE(s.processMessages.contains("QuickLoad Failed - Dates/Sizes"));
        EXPECT_TRUE(s.pageLines.contains("1083: Creating QuickLoad File VGqryQL.dat"));
        EXPECT_EQ(snapshot(*d), built);
        // The rewritten copy carries the new date and is accepted next time.
        TRecordingServices s2;
        auto d2 = open(s2);
        ASSERT_EQ(d2->Load(), 0);
        EXPECT_TRUE(d2->LastLoadUsedQuickLoad());
    }
}

TEST_F(QuickLoadTest, DamagedCopiesAreRejected)
{
    firstStart();
    // The header's first two tab fields are the table dates, so the variants below keep them and
    // change only the later fields.
    const QByteArray good = testsupport::readFile(copyFile());
    const QList<QByteArray> lines = good.split('\n');
    const QByteArray header = lines.at(0);
    const QList<QByteArray> h = header.split('\t');

    // Each case names its defect, gives the bytes written over the copy and the page line
    // expected. The third header field is the table limit and the fourth the highest plant number.
    // Dropping the last two split pieces removes the empty piece after the final newline and the
    // last plant line. The last case sets plant 1's DescrNo, its fourth field, from 1 to 99.
    const struct {
        const char *what;
        QByteArray bytes;
        const char *line;
    } cases[] = {
        {"garbage", QByteArray("\x01\x02 nothing like a copy\n\n1\t2\t3\n"), "1190: QuickLoad Failed - Dates/Sizes"},
        {"empty", QByteArray(), "1190: QuickLoad Failed - Dates/Sizes"},
        {"third header field below the fourth", h[0] + '\t' + h[1] + "\t4\t5\n\n" + lines.mid(2).join('\n'),
         "1190: QuickLoad Failed - Dates/Sizes"},
        {"cut off before the last plant", lines.mid(0, lines.size() - 2).join('\n') + '\n',
         "1190: QuickLoad Failed - Dates/Sizes"},
        {"huge highest plant number", h[0] + '\t' + h[1] + "\t2000000000\t1999999999\n\n" + lines.mid(2).join('\n'),
         "1190: QuickLoad Failed - Dates/Sizes"},
        {"description beyond VGDESCR", QByteArray(good).replace("\n1\t1\t0\t1\t", "\n1\t1\t0\t99\t"),
         "1196: QuickLoad Error - Bad DescNo (99)"},
    };
    // Every case must fall back to the full build: Load still returns 0 and the table equals the
    // first build.
    for (const auto &c : cases) {
        ASSERT_TRUE(testsupport::writeFile(copyFile(), c.bytes)) << c.what;
        TRecordingServices s;
        RecordingHost host;
        auto d = open(s);
        d->SetHost(&host);
        ASSERT_EQ(d->Load(), 0) << c.what;
        EXPECT_FALSE(d->LastLoadUsedQuickLoad()) << c.what;
        EXPECT_TRUE(s.pageLines.contains(c.line)) << c.what << "\n" << s.pageLines.join('\n').toStdString();
        EXPECT_EQ(snapshot(*d), built) << c.what;
        EXPECT_EQ(d->Plants().HighIndex(), 1000) << c.what; // the build's own limit
        if (QByteArray(c.line).startsWith("1196")) {
            EXPECT_EQ(host.warningBoxes, QStringList("QuickLoad Error - Bad DescNo (99)\r\rQuickLoad must be Rebuilt!"));
        }
    }
}

// Header 100, 200, 1000 matches e and names plant 7 as highest; the one record has four fields and
// CRLF ends, so its DescrNo is 2 and the absent fields read as empty, zero and false.
TEST_F(QuickLoadTest, ShortLinesLoadWithEmptyFields)
{
    TPlantTable table;
    tQuickLoadExpect e;
    e.plnameDate = 100;
    e.descrDate = 200;
    e.tableLimit = 1000;
    e.descrCount = 5;
    const tQuickLoadOutcome out = ReadQuickLoadBytes("100\t200\t1000\t7\r\n\r\n7\t3\t0\t2\r\n", e, table);
    ASSERT_EQ(out.result, tQuickLoadResult::Loaded);
    EXPECT_TRUE(table.IsValidPlantNo(7));
    EXPECT_EQ(table.At(7).DescrNo, 2);
    EXPECT_EQ(table.Texts(7).Genus, "");
    EXPECT_EQ(table.At(7).ACRA_id, 0);
    EXPECT_FALSE(table.At(7).DescrFlag);
}

// Limit 10, highest plant 9, and only plants 3 and 9 have a nonzero Number, so five pieces come
// out: header, blank line, two plant lines and the empty piece after the last newline.
TEST_F(QuickLoadTest, WritesOnlyPlantsWithANameRecord)
{
    TPlantTable table;
    table.InitPlantTable(0, 10);
    table.SetMaxPlantNo(9);
    table.At(3).Number = 1;
    table.Texts(3).Genus = "Acacia";
    table.Texts(3).Species = "x\ty"; // never written as a field break
    table.At(9).Number = 2;
    const QByteArray bytes = QuickLoadBytes(table, 11, 22);
    const QList<QByteArray> lines = bytes.split('\n');
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], "11\t22\t10\t9");
    EXPECT_EQ(lines[1], "");
    // The tab inside the species is written as a space, so every plant line keeps 22 tabs, that is
    // 23 fields.
    EXPECT_TRUE(lines[2].startsWith("3\t1\t0\t0\t0\tF\tF\tF\tAcacia\tx y\t"));
    EXPECT_EQ(lines[2].count('\t'), 22);
    EXPECT_TRUE(lines[3].startsWith("9\t2\t"));
}

// Exactly the count asked for comes back, cut or padded with empty fields, but never more than 30.
TEST_F(QuickLoadTest, SplitFields)
{
    EXPECT_EQ(SplitFields("a\tb\tc", 2), QStringList({"a", "b"}));
    EXPECT_EQ(SplitFields("a\t\tc", 4), QStringList({"a", "", "c", ""}));
    EXPECT_EQ(SplitFields("", 3), QStringList({"", "", ""}));
    EXPECT_EQ(SplitFields("a", 40).size(), 30);
}

TEST_F(QuickLoadTest, ResynchroniseDeletesEveryCache)
{
    firstStart();
    ASSERT_TRUE(QFileInfo::exists(dbCache() + "Genera.dat"));
    TRecordingServices s;
    auto d = open(s);
    d->ResynchroniseTables();
    EXPECT_FALSE(QFileInfo::exists(copyFile()));
    EXPECT_FALSE(QFileInfo::exists(dbCache() + "Genera.dat"));
    EXPECT_FALSE(QFileInfo::exists(dbCache() + "Families.dat"));
    EXPECT_EQ(s.processMessages, QStringList({"Deleting Table Files!", "QuickLoad Deleted!", "Genus/Family Files Deleted!"}));
}

} // namespace
