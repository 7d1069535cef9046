// Genera and families with their caches, and caches that belong to one database.
#include "DbFixture.h"

#include "core/db/GenusFamilies.h"

using namespace dbfixture;

namespace {

// Fixture for the genus and family cache checks; writeGeneraPlants gives the six-record name table
// that most cases here share.
class GeneraTest : public DbTest {
protected:
    void writeGeneraPlants()
    {
        writePlants({
            {1, "Acacia", "pycnantha"},
            {2, "Banksia", "serrata"},
            {3, "ACACIA", "dealbata"},   // the same genus in another case: listed once
            {4, "Incorrect", "name"},    // never listed
            {5, "Exotic", "plant"},      // listed, not reported without family
            {6, "Hakea", "laurina"},
        });
    }
};

TEST_F(GeneraTest, BuildsBothCachesAndTheFamilyList)
{
    writeGeneraPlants();
    // The Acacia line ends in CRLF. "Banksia Proteaceae" has no tab and assigns nothing, so
    // Banksia's family comes from the lower-case line after it. NotAGenus matches no plant, and
    // the blank line is passed over.
    writeGenusFam("Acacia\tMimosaceae\r\nBanksia Proteaceae\nbanksia\tProteaceae\nNotAGenus\tNowhere\n\nHakea\tProteaceae\n");
    RecordingHost host;
    services.health.SetHealthOK();
    auto d = open(services);
    d->SetHost(&host);
    // Zero means success; neither cache exists yet, so this call builds Genera.dat and
    // Families.dat.
    ASSERT_EQ(d->PrepareGENERA(), 0);
    const TGenusFamilies &g = d->Genera();
    // The genera come back sorted. ACACIA is folded into the first spelling met, Acacia, and
    // Incorrect is dropped, so six records give four genera.
    EXPECT_EQ(g.Genera(), QStringList({"Acacia", "Banksia", "Exotic", "Hakea"}));
    EXPECT_EQ(g.GenusFamilies(), QStringList({"Mimosaceae", "Proteaceae", "???", "Proteaceae"}));
    // Each family appears once, without the placeholder.
    EXPECT_EQ(g.FamilyBox(), QStringList({"Mimosaceae", "Proteaceae"}));
    EXPECT_EQ(g.FamilyOf("acacia"), "Mimosaceae");
    EXPECT_EQ(g.FamilyOf("Incorrect"), "???");
    EXPECT_EQ(g.GeneraCaption(), "Genera (4)");
    EXPECT_EQ(g.QuickGeneraLabel(), "4 Genera");
    EXPECT_EQ(g.FamiliesCaption(), "Families (1)");
    // Both caches were absent, so each build is announced on the page under its own number.
    EXPECT_TRUE(services.pageLines.contains("1080: Genera.dat not found. Creating file."));
    EXPECT_TRUE(services.pageLines.contains("1082: Families.dat not found. Creating file."));
    // There is no 1201 line because every listed genus except Exotic has a family, and Exotic is
    // never reported.
    EXPECT_FALSE(hasLineStartingWith(services.pageLines, "1201"));
    EXPECT_TRUE(host.errorBoxes.isEmpty());
    // One name per line with a final newline. Families.dat keeps the placeholder and the repeated
    // family, so its lines stay parallel to Genera.dat.
    EXPECT_EQ(testsupport::readFile(dbCache() + "Genera.dat"), "Acacia\nBanksia\nExotic\nHakea\n");
    EXPECT_EQ(testsupport::readFile(dbCache() + "Families.dat"), "Mimosaceae\nProteaceae\n???\nProteaceae\n");
    EXPECT_EQ(services.health.State(), hsOK);

    // The next start loads the caches without reading VGPLNAME.
    QFile::remove(db + "VGplname.dbf");
    // The name table has been removed, so a clean second load shows that the genera come from the
    // two caches; the fresh services object records no build lines.
    TRecordingServices s2;
    auto d2 = open(s2);
    ASSERT_EQ(d2->PrepareGENERA(), 0);
    EXPECT_EQ(d2->Genera().Genera(), g.Genera());
    EXPECT_EQ(d2->Genera().GenusFamilies(), g.GenusFamilies());
    EXPECT_TRUE(s2.pageLines.isEmpty());
}

TEST_F(GeneraTest, MissingFamilies)
{
    writeGeneraPlants();
    services.health.SetHealthOK();
    RecordingHost host;
    auto d = open(services);
    d->SetHost(&host);
    ASSERT_EQ(d->PrepareGENERA(), 0);
    // Without GenusFam.txt the family table is reported missing (1071). Health drops only to
    // minor, since the genera are still built.
    EXPECT_TRUE(services.pageLines.contains("1071: Family Table not in " + db));
    EXPECT_TRUE(services.health.HasProblem(hpNoFamilyTable));
    EXPECT_EQ(services.health.State(), hsMinor);
    EXPECT_TRUE(services.pageLines.contains("1201: No FAMILY name for Acacia"));
    EXPECT_FALSE(services.pageLines.contains("1201: No FAMILY name for Exotic"));
    EXPECT_EQ(host.errorBoxes, QStringList("3 Missing FAMILY Name(s)\r\rUpdated \"GenusFam.txt\" Needed!"));
    // No family is known, so the family list is empty.
    EXPECT_EQ(d->Genera().FamilyBox(), QStringList());
}

TEST_F(GeneraTest, UnreadableNameTable)
{
    // Ten bytes are too short to be a table, so the read fails.
    ASSERT_TRUE(testsupport::writeFile(db + "VGplname.dbf", QByteArray(10, 'x')));
    services.health.SetHealthOK();
    auto d = open(services);
    // A failed read returns non-zero, records 1081 as an error, aborts the update, marks a major
    // problem and writes no Genera.dat.
    EXPECT_NE(d->PrepareGENERA(), 0);
    EXPECT_TRUE(hasLineStartingWith(services.errors, "1081: "));
    EXPECT_TRUE(services.processMessages.contains("Update Aborted"));
    EXPECT_TRUE(services.health.HasProblem(hpNoPlname));
    EXPECT_EQ(services.health.State(), hsMajor);
    EXPECT_TRUE(d->Genera().Genera().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dbCache() + "Genera.dat"));
}

TEST_F(GeneraTest, DeletingGeneraOnlyKeepsFamiliesAsTheyAre)
{
    writeGeneraPlants();
    writeGenusFam("Acacia\tMimosaceae\n");
    auto d = open(services);
    ASSERT_EQ(d->PrepareGENERA(), 0);
    // Only Genera.dat is rebuilt from the name table. The hand-written Families.dat is read as it
    // stands, so the lists differ in length: four genera against one family.
    QFile::remove(dbCache() + "Genera.dat");
    ASSERT_TRUE(testsupport::writeFile(dbCache() + "Families.dat", "Old\n"));
    TRecordingServices s2;
    auto d2 = open(s2);
    ASSERT_EQ(d2->PrepareGENERA(), 0);
    EXPECT_EQ(d2->Genera().Genera().size(), 4);
    EXPECT_EQ(d2->Genera().GenusFamilies(), QStringList("Old"));
}

TEST_F(GeneraTest, EachDatabaseKeepsItsGenusFamDateWithItsCaches)
{
    writeGeneraPlants();
    writeGenusFam("Acacia\tMimosaceae\n");
    auto d = open(services);
    // CheckGenusFamAge without an argument compares GenusFam.txt's age with the one kept in
    // GenusFamAge.dat, in this database's cache folder.
    QDir().mkpath(dbCache());
    ASSERT_TRUE(testsupport::writeFile(dbCache() + "Genera.dat", "Stale\n"));
    // Nothing remembered yet: the caches go and the date is kept with them.
    const int age = d->CheckGenusFamAge();
    // The value returned is GenusFamFileAge for the database folder. With no age kept, the caches
    // are deleted and the age is written as a number and a newline.
    EXPECT_EQ(age, GenusFamFileAge(db));
    EXPECT_FALSE(QFileInfo::exists(dbCache() + "Genera.dat"));
    EXPECT_EQ(d->GenusFamAgeFile(), dbCache() + "GenusFamAge.dat");
    EXPECT_EQ(testsupport::readFile(d->GenusFamAgeFile()), QByteArray::number(age) + "\n");
    // The next start, with the file as it was: they stay.
    ASSERT_TRUE(testsupport::writeFile(dbCache() + "Genera.dat", "Kept\n"));
    TRecordingServices s2;
    // A new instance over the same folder reads the kept age, finds it equal, and leaves
    // Genera.dat alone.
    EXPECT_EQ(open(s2)->CheckGenusFamAge(), age);
    EXPECT_TRUE(QFileInfo::exists(dbCache() + "Genera.dat"));
    // An edited file: they go, and the new date is kept.
    ASSERT_TRUE(setFileTime(db + "GenusFam.txt", QDateTime::currentDateTime().addDays(-3)));
    const int edited = d->CheckGenusFamAge();
    EXPECT_NE(edited, age);
    EXPECT_FALSE(QFileInfo::exists(dbCache() + "Genera.dat"));
    EXPECT_EQ(testsupport::readFile(d->GenusFamAgeFile()), QByteArray::number(edited) + "\n");
}

TEST_F(GeneraTest, GenusFamAgeDeletesTheCachesWhenTheFileChanged)
{
    writeGeneraPlants();
    writeGenusFam("Acacia\tMimosaceae\n");
    auto d = open(services);
    // No remembered date (the default 1): the caches go.
    QDir().mkpath(dbCache());
    ASSERT_TRUE(testsupport::writeFile(dbCache() + "Genera.dat", "Stale\n"));
    // Here the remembered age is passed in instead of being read from GenusFamAge.dat.
    const int age = d->CheckGenusFamAge(1);
    EXPECT_EQ(age, GenusFamFileAge(db));
    // The returned age is the file's real one, not -1, so it differs from the 1 given; the caches
    // are deleted and a process message is sent.
    EXPECT_NE(age, -1);
    EXPECT_FALSE(QFileInfo::exists(dbCache() + "Genera.dat"));
    EXPECT_TRUE(services.processMessages.contains("Genus/Family Files Deleted!"));
    // The same date again: they stay.
    ASSERT_TRUE(testsupport::writeFile(dbCache() + "Genera.dat", "Kept\n"));
    EXPECT_EQ(d->CheckGenusFamAge(age), age);
    EXPECT_TRUE(QFileInfo::exists(dbCache() + "Genera.dat"));
    // An edited file: they go.
    ASSERT_TRUE(setFileTime(db + "GenusFam.txt", QDateTime::currentDateTime().addDays(-3)));
    EXPECT_NE(d->CheckGenusFamAge(age), age);
    EXPECT_FALSE(QFileInfo::exists(dbCache() + "Genera.dat"));
    // A missing file gives -1 and deletes them.
    QFile::remove(db + "GenusFam.txt");
    EXPECT_EQ(d->CheckGenusFamAge(age), -1);
}

TEST_F(GeneraTest, CachesBelongToTheirDatabase)
{
    // Database A in the cache folder itself (the usual layout), B elsewhere.
    const QString a = cache;
    const QString b = db;
    writePlants({{1, "Banksia", "serrata"}});
    writeDescrs({{1, "Saw Banksia"}});
    writeCodes({{"C2_1A", "Tree"}});
    // B's first tables, holding only Banksia, are copied into A; B is then rewritten with
    // Grevillea and Hakea, so the two databases differ.
    for (const QString &f : {QStringLiteral("VGplname.dbf"), QStringLiteral("VGdescr.dbf"), QStringLiteral("Des_Code.dbf")})
        ASSERT_TRUE(QFile::copy(b + f, a + f));
    writePlants({{1, "Grevillea", "robusta"}, {2, "Hakea", "laurina"}});
    writeDescrs({{1, "Silky Oak"}});

    TRecordingServices s;
    auto d = open(s);
    d->SetDatabaseFolder(a);
    ASSERT_EQ(d->Load(), 0);
    // A database that lives in the cache folder uses that folder itself for its caches.
    EXPECT_EQ(d->DatabaseCacheFolder(), a);
    EXPECT_EQ(d->Genera().Genera(), QStringList("Banksia"));
    EXPECT_TRUE(QFileInfo::exists(a + "Genera.dat"));

    // "Define Data Source": B's genera and plants, never A's.
    d->SetDatabaseFolder(b);
    ASSERT_EQ(d->Load(), 0);
    // Any other database gets its own folder under Caches/db- inside the cache folder, so B's
    // Genera.dat and QuickLoad copy leave A's untouched; A's Genera.dat still reads Banksia.
    EXPECT_TRUE(d->DatabaseCacheFolder().startsWith(a + "Caches/db-"));
    EXPECT_EQ(d->Genera().Genera(), QStringList({"Grevillea", "Hakea"}));
    EXPECT_EQ(d->GetPlantName(1), "Grevillea robusta");
    EXPECT_TRUE(QFileInfo::exists(d->DatabaseCacheFolder() + "VGqryQL.dat"));
    EXPECT_EQ(testsupport::readFile(a + "Genera.dat"), "Banksia\n");

    // Back to A: its own caches, its own QuickLoad copy.
    d->SetDatabaseFolder(a);
    ASSERT_EQ(d->Load(), 0);
    // A's QuickLoad copy from the first load is still in place, so the return load uses it instead
    // of rebuilding.
    EXPECT_TRUE(d->LastLoadUsedQuickLoad());
    EXPECT_EQ(d->Genera().Genera(), QStringList("Banksia"));
    EXPECT_EQ(d->GetPlantName(1), "Banksia serrata");
}

TEST(GenusFamText, LinesWithoutTabAndRepeatedGenera)
{
    // ApplyGenusFamText fills families in place, one slot per genus in the list given, so it
    // starts with two placeholders.
    QStringList families = {"???", "???"};
    // Each line splits at its first tab only, and a line without a tab changes nothing. Genera
    // match without regard to case, and a later line overwrites an earlier one. So Acacia ends
    // with "Third\tfamily" and Hakea with an empty family.
    ApplyGenusFamText("Acacia\tFirst\nAcacia Second\nACACIA\tThird\tfamily\nhakea\t\n", {"Acacia", "Hakea"}, families);
    EXPECT_EQ(families, QStringList({"Third\tfamily", ""}));
    // Both line endings split. An empty line inside is kept, but no empty entry follows a final
    // newline.
    EXPECT_EQ(ParseNameList("a\r\nb\n\nc"), QStringList({"a", "b", "", "c"}));
    // A lone 0xE9 byte is taken as the Latin-1 é, while the same word encoded as UTF-8 decodes to
    // the same string.
    EXPECT_EQ(ParseNameList("\xE9t\xE9\n"), QStringList(QString::fromUtf8("été")));
    EXPECT_EQ(ParseNameList(QString::fromUtf8("été\n").toUtf8()), QStringList(QString::fromUtf8("été")));
}

} // namespace
