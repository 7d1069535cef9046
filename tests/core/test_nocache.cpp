// A database loaded without caches, and the caches of another database under
// a root of their own: the command line needs both so that it never writes
// into the application's folder unless it reads the program's own database.
#include "DbFixture.h"

#include "core/search/CriteriaBoxes.h"
#include "core/search/NamesCriteria.h"
#include "core/search/SearchRun.h"
#include "core/search/SizeRangeBox.h"
#include "core/search/SummaryList.h"

#include <QDirIterator>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

using namespace dbfixture;

// Every file below a folder, with its bytes.
QMap<QString, QByteArray> filesBelow(const QString &folder)
{
    // Files that cannot be opened are left out. Keys are full paths, so two snapshots compare both
    // names and contents.
    QMap<QString, QByteArray> out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        QFile file(f);
        if (file.open(QIODevice::ReadOnly))
            out.insert(f, file.readAll());
    }
    return out;
}

class NoCacheTest : public DbTest {
protected:
    // Builds a database on the fixture's database and cache folders without loading it; the caller
    // calls Load.
    std::unique_ptr<TPlantDatabase> openWith(TRecordingServices &s, bool noCache, const QString &foreignRoot = {})
    {
        auto d = std::make_unique<TPlantDatabase>(s, engine);
        tPlantDatabaseOptions o;
        o.DatabaseFolder = db;
        o.CacheFolder = cache;
        o.NoCache = noCache;
        o.ForeignCacheRoot = foreignRoot;
        d->SetOptions(o);
        return d;
    }

    // Lists each valid plant in AltNumber order as "number name", so two loads can be compared
    // table for table.
    static QStringList names(const TPlantDatabase &d)
    {
        QStringList out;
        for (int i = 1; i <= d.MaxPlantNo(); ++i)
            if (d.IsValidPlantNo(d.AltNumber(i)))
                out << QString::number(d.AltNumber(i)) + ' ' + d.GetPlantName(d.AltNumber(i));
        return out;
    }
};

TEST_F(NoCacheTest, BuildsTheSameTablesAndWritesNothing)
{
    writeSample();
    TRecordingServices cachedServices;
    auto cached = openWith(cachedServices, false);
    ASSERT_EQ(cached->Load(), 0);
    ASSERT_FALSE(filesBelow(cache).isEmpty()); // the usual load leaves its caches

    // Stale caches that a cached load would read: the no-cache load ignores
    // them and leaves them as they are.
    const QString own = cached->DatabaseCacheFolder();
    // Bogus genus and family caches are put where a cached load would read them.
    ASSERT_TRUE(testsupport::writeFile(own + "Genera.dat", "Bogus\n"));
    ASSERT_TRUE(testsupport::writeFile(own + "Families.dat", "Nowhere\n"));
    // A snapshot of the whole temporary folder, so any file a no-cache load writes or changes
    // shows as a difference.
    const auto cacheBefore = filesBelow(dir.path());

    TRecordingServices services;
    auto d = openWith(services, true);
    EXPECT_TRUE(d->DatabaseCacheFolder().isEmpty());
    ASSERT_EQ(d->Load(), 0);
    EXPECT_FALSE(d->LastLoadUsedQuickLoad());
    EXPECT_EQ(names(*d), names(*cached));
    // The genera and family come from the database itself; the bogus Genera.dat and Families.dat
    // would have given other names.
    EXPECT_EQ(d->Genera().Genera(), QStringList({"Acacia", "Grevillea", "Banksia"}));
    EXPECT_EQ(d->Genera().FamilyOf("Banksia"), "Proteaceae");
    EXPECT_EQ(filesBelow(dir.path()), cacheBefore);

    // The cache commands have nothing to act on either.
    d->DeleteGenusFamFiles();
    d->DeleteQuickLoad();
    // The age check gives the same answer GenusFamFileAge gives for the database folder.
    EXPECT_EQ(d->CheckGenusFamAge(1), GenusFamFileAge(db));
    EXPECT_FALSE(d->CreateQuickLoad());
    EXPECT_EQ(filesBelow(dir.path()), cacheBefore);
}

TEST_F(NoCacheTest, AnotherDatabaseKeepsItsCachesUnderTheRootGiven)
{
    writeSample();
    // The cache root lies inside the temporary folder, so the test writes nothing outside it.
    const QString root = dir.path() + "/user-cache/Plantora/";
    TRecordingServices services;
    auto d = openWith(services, false, root);
    const QString folder = d->DatabaseCacheFolder();
    EXPECT_TRUE(folder.startsWith(root)) << folder.toStdString();
    // The folder ends with a slash, so file names can be appended to it directly.
    EXPECT_TRUE(QFileInfo(folder).fileName().isEmpty() && folder.endsWith('/'));
    EXPECT_TRUE(folder.mid(root.size()).startsWith("db-")) << folder.toStdString();
    ASSERT_EQ(d->Load(), 0);
    // Nothing is written to the ordinary cache folder when a foreign root is given.
    EXPECT_TRUE(filesBelow(cache).isEmpty());
    for (const char *name : {"Genera.dat", "Families.dat", "VGqryQL.dat"})
        EXPECT_TRUE(QFileInfo::exists(folder + name)) << name;

    // A second start reads them back.
    TRecordingServices again;
    auto d2 = openWith(again, false, root);
    ASSERT_EQ(d2->Load(), 0);
    // The second start reuses the quick-load file the first one wrote.
    EXPECT_TRUE(d2->LastLoadUsedQuickLoad());
    EXPECT_EQ(names(*d2), names(*d));

    // The database that lives in the cache folder itself keeps them there.
    TRecordingServices own;
    auto d3 = std::make_unique<TPlantDatabase>(own, engine);
    tPlantDatabaseOptions o;
    o.DatabaseFolder = db;
    // When the cache folder is the database folder, that folder is used as given and the foreign
    // root is ignored.
    o.CacheFolder = db;
    o.ForeignCacheRoot = root;
    d3->SetOptions(o);
    EXPECT_EQ(d3->DatabaseCacheFolder(), db);
}

// The command line, loading without caches, lists exactly the plants that
// the core's search finds over a cached load with the same criteria set
// through the box models, as the window sets them.
class NoCacheSample : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = QStringLiteral(PLANTORA_APP_DIR) + "/Data/";
        query = QStringLiteral(PLANTORA_APP_DIR) + "/plantora-query";
        // The test is skipped, not failed, when the sample database or the built command is
        // absent.
        if (!QFileInfo::exists(folder + "VGplname.dbf") || !QFileInfo::exists(query))
            GTEST_SKIP() << "no sample database or plantora-query in " PLANTORA_APP_DIR;
        ASSERT_TRUE(cache.isValid());
        db = std::make_unique<TPlantDatabase>(services, engine);
        tPlantDatabaseOptions o;
        o.DatabaseFolder = folder;
        o.CacheFolder = cache.path() + "/";
        db->SetOptions(o);
        db->SetDatabaseFolder(folder);
        ASSERT_EQ(db->Load(), 0);
        // The box models and genus list are filled from the loaded database before any case sets
        // criteria on them.
        boxes.Fill(db->DescrCodes(), services);
        names.Fill(db->Genera());
        services.health.SetHealthOK();
    }

    // Resets box selections and size ranges before setup, so one case's criteria do not carry into
    // the next. It runs a normal search into an in-memory page and returns the plant number of
    // every line whose leader number is positive.
    std::vector<int> coreSearch(const std::function<void()> &setup)
    {
        boxes.ResetSelections();
        sizes.Reset();
        setup();
        MemoryPage page;
        TSummaryList summary(page, *db, services);
        TRunControl control;
        control.SetRunState(rsIdle);
        // A pump that does nothing lets the search run to its end without handing control
        // elsewhere.
        control.SetPump([](bool) {}, 0);
        TSearchRun run(*db, services, control, summary, boxes, sizes);
        TNamesKindTest namesTest(names);
        run.SetKindTest(skNormal, &namesTest);
        run.Options().showSalesOnly = false; // --all-plants
        run.Options().matchesOff = true;     // --no-limit
        run.Options().autoShow = false;
        run.RunOrPause(skNormal);
        std::vector<int> out;
        for (int i = 0; i < page.LineCount(); ++i)
            if (LeaderNumber(page.LineText(i)) > 0)
                out.push_back(LeaderNumber(page.LineText(i)));
        return out;
    }

    std::vector<int> commandLine(const QString &args)
    {
        // Paths are quoted with single quotes for the shell and stderr is discarded, so only
        // listed lines are read back.
        const QString command = "'" + query + "' --no-prefs --no-cache --db '" + folder + "' normal " + args +
                                " --all-plants --no-limit 2>/dev/null";
        std::vector<int> out;
        FILE *pipe = popen(command.toLocal8Bit().constData(), "r");
        // If the command cannot start, the empty list fails the comparison against the expected
        // plants.
        if (!pipe)
            return out;
        char line[4096];
        while (fgets(line, sizeof line, pipe))
            if (LeaderNumber(QString::fromUtf8(line)) > 0)
                out.push_back(LeaderNumber(QString::fromUtf8(line)));
        // A non-zero exit status fails the case even when the lists agree.
        EXPECT_EQ(pclose(pipe), 0) << command.toStdString();
        return out;
    }

    QString folder, query;
    QTemporaryDir cache;
    TRecordingServices services;
    TDBFEngine engine;
    std::unique_ptr<TPlantDatabase> db;
    TCriteriaBoxes boxes;
    TSizeCriteria sizes;
    TNamesCriteria names;
};

TEST_F(NoCacheSample, CommandLineListsWhatTheCoreSearchFinds)
{
    struct Case {
        const char *args;
        std::function<void()> setup;
    };
    // Each argument string is paired with the same criteria set on the models. Box code 0x21
    // matches "21:", and letters A, B, D and E match items 1, 2, 4 and 5. "46:!A" matches item 1
    // greyed in advanced mode.
    const Case cases[] = {
        {"21:A,D", [&] { boxes.Box(0x21)->ToggleItem(1); boxes.Box(0x21)->ToggleItem(4); }},
        {"41:A,B --all 41 --height 1m..3m",
         [&] {
             TCriteriaBox &b = *boxes.Box(0x41);
             b.SetAllMode();
             b.ToggleItem(1);
             b.ToggleItem(2);
             sizes.height.SetMinIndex(SizeMinItems(slPlantSize).indexOf("1m"));
             sizes.height.SetMaxIndex(SizeMaxItems(slPlantSize).indexOf("3m"));
         }},
        {"21:D 46:!A --all 46 37:E B1:A",
         [&] {
             boxes.Box(0x21)->ToggleItem(4);
             TCriteriaBox &ph = *boxes.Box(0x46);
             ph.SetAllMode();
             ph.SetAdvanced(true);
             ph.SetItemState(1, isGreyed);
             boxes.Box(0x37)->ToggleItem(5);
             boxes.Box(0xB1)->ToggleItem(1);
         }},
        {"--genus Grevillea,Banksia --flower-length ..5cm",
         [&] {
             names.Genus.SetChecked(names.Genus.IndexOf("Grevillea"), true);
             names.Genus.SetChecked(names.Genus.IndexOf("Banksia"), true);
             sizes.length.SetMaxIndex(SizeMaxItems(slFlowerSize).indexOf("5cm"));
         }},
    };
    for (const Case &c : cases) {
        // coreSearch does not reset the genus choices, so they are cleared here before each case.
        names.Genus.ClearAll();
        const std::vector<int> expected = coreSearch(c.setup);
        // A non-empty expected list keeps two empty results from passing as equal.
        EXPECT_FALSE(expected.empty()) << c.args;
        EXPECT_EQ(commandLine(QString::fromLatin1(c.args)), expected) << c.args;
    }
}

} // namespace
