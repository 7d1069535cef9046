// The size table cache: a start from the QuickLoad copy takes the sizes from
// VGsizes.dat only while VGDESCR is the file the cache was made from, and
// gets exactly the table a build from VGDESCR gives; a damaged cache is
// never served.
#include "DbFixture.h"

#include "core/db/SizeCache.h"

#include <QDirIterator>
#include <QtEndian>

#include <functional>

using namespace dbfixture;

namespace {

// The descriptions table as the fixture writes it.
constexpr int DescrHeaderBytes = 32 + 8 * 32 + 1;
constexpr int DescrRecordBytes = 1 + 5 + 60 + 60 + 10 + 10 + 10 + 10 + 20;
constexpr int PlHtOffset = 1 + 5 + 60 + 60;

QStringList sizesOf(const TDescrSizesTable &t)
{
    QStringList out;
    for (int i = 1; i <= t.Count(); ++i)
        out << QStringLiteral("%1|%2|%3|%4").arg(i).arg(t.Entry(i).PlantNo).arg(t.Entry(i).HeightStr, t.Entry(i).WidthStr);
    return out;
}

class SizeCacheTest : public DbTest {
public:
    // Sizes of every kind the table makes (measured, code ranges, commas,
    // none), a PLANT_NO the table does not take as a number, a deleted
    // record, and a description no plant links to.
    void writeDatabase()
    {
        writePlants({{1, "Acacia", "pycnantha"}, {2, "Grevillea", "Robyn Gordon", "'", "'"}, {3, "Banksia", "serrata"}});
        QList<QList<QByteArray>> rows;
        for (const Descr &d : QList<Descr>{{1, "Golden Wattle", "", "4-8", "3-6"},
                                           {2, "", "", "", "", "1to2", "o,5 - 1"},
                                           {3, "", "", "1,5m", "2,3,4,5"},
                                           {3},
                                           {9, "", "", "", "", "3to5", "2to3"},
                                           {7, "", "", "2", "1"}})
            rows << descrRow(d);
        rows[5][0] = "+7";
        makeTable(engine, db, VGDESCR, descrFields(), rows);
        patchDescr(DescrHeaderBytes + 3 * DescrRecordBytes, "*");
        writeCodes({{"C2_1A", "Tree"}});
        writeGenusFam("Acacia\tMimosaceae\n");
        ASSERT_TRUE(setFileTime(descrFile(), stamp));
    }

    QString descrFile() const { return db + "VGdescr.dbf"; }

    void patchDescr(qint64 at, const QByteArray &bytes)
    {
        QFile f(descrFile());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(at));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    // What a start without any cache builds from the tables as they are now.
    QStringList builtSizes()
    {
        TRecordingServices s;
        auto d = std::make_unique<TPlantDatabase>(s, engine);
        tPlantDatabaseOptions o;
        o.DatabaseFolder = db;
        o.CacheFolder = cache;
        o.NoCache = true;
        d->SetOptions(o);
        EXPECT_EQ(d->Load(), 0);
        return sizesOf(d->SizesTable());
    }

    QString cacheFile() { return dbCache() + "VGsizes.dat"; }

    // The modification time the tables are given, within one two-second step
    // of the QuickLoad check's dates, so that a change of milliseconds keeps
    // the QuickLoad copy and must still refuse the size cache.
    const QDateTime stamp = QDateTime(QDate(2030, 1, 1), QTime(10, 0, 0, 0));
};

TEST_F(SizeCacheTest, SecondStartLoadsTheTableTheBuildMade)
{
    writeDatabase();
    TRecordingServices first;
    auto d1 = open(first);
    ASSERT_EQ(d1->Load(), 0);
    EXPECT_FALSE(d1->LastSizesFromCache());
    ASSERT_TRUE(QFileInfo::exists(cacheFile()));
    const QStringList built = sizesOf(d1->SizesTable());
    EXPECT_EQ(built, QStringList({"1|1|*4-8|*3-6", "2|2|1-2|0.5 - 1", "3|3|*1, 5m|*2, 3, 4,5", "4|-1||", "5|9|3-5|2-3", "6|-1|*2|*1"}));
    // The table built on its own, as a start from the QuickLoad copy without
    // a size cache makes it, is the same table.
    EXPECT_EQ(builtSizes(), built);

    TRecordingServices second;
    auto d2 = open(second);
    ASSERT_EQ(d2->Load(), 0);
    EXPECT_TRUE(d2->LastLoadUsedQuickLoad());
    EXPECT_TRUE(d2->LastSizesFromCache());
    EXPECT_EQ(sizesOf(d2->SizesTable()), built);
    EXPECT_TRUE(second.logLines.contains("* * * DescrSizes; Read VGsizes.dat"));

    // The bytes of a loaded table are the bytes it was loaded from.
    const tSizeSource source = SizeSourceOf(descrFile());
    EXPECT_EQ(SizeCacheBytes(d2->SizesTable(), source), testsupport::readFile(cacheFile()));

    // "FullLog" traces the size texts as they are made, so it builds them.
    TRecordingServices traced;
    traced.switches.FullLog = true;
    auto d3 = open(traced);
    ASSERT_EQ(d3->Load(), 0);
    EXPECT_FALSE(d3->LastSizesFromCache());
    EXPECT_TRUE(traced.logLines.contains("* CommaFilter; Input: 1,5m  Output: 1, 5m"));
    EXPECT_EQ(sizesOf(d3->SizesTable()), built);
}

TEST_F(SizeCacheTest, AChangedTableIsNotServedFromTheCache)
{
    // Each change leaves the QuickLoad copy valid (the table's date within
    // the same two seconds, the linked descriptions in place) and changes
    // one thing the size cache is checked against.
    const struct {
        const char *what;
        std::function<void(SizeCacheTest &)> change;
    } cases[] = {
        {"a size rewritten, modified half a second later",
         [](SizeCacheTest &t) {
             t.patchDescr(DescrHeaderBytes + PlHtOffset, "5-9       ");
             ASSERT_TRUE(setFileTime(t.descrFile(), t.stamp.addMSecs(500)));
         }},
        {"a size rewritten, another header date, the same time",
         [](SizeCacheTest &t) {
             t.patchDescr(DescrHeaderBytes + PlHtOffset, "5-9       ");
             t.patchDescr(1, QByteArray("\x7d\x0c\x1f", 3));
             ASSERT_TRUE(setFileTime(t.descrFile(), t.stamp));
         }},
        {"the header claims a record less",
         [](SizeCacheTest &t) {
             char count[4];
             qToLittleEndian<std::int32_t>(5, count);
             t.patchDescr(4, QByteArray(count, 4));
             ASSERT_TRUE(setFileTime(t.descrFile(), t.stamp));
         }},
        {"bytes appended",
         [](SizeCacheTest &t) {
             t.patchDescr(QFileInfo(t.descrFile()).size(), "\x1a\x1a");
             ASSERT_TRUE(setFileTime(t.descrFile(), t.stamp));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writeDatabase();
        TRecordingServices first;
        ASSERT_EQ(open(first)->Load(), 0);
        ASSERT_TRUE(QFileInfo::exists(cacheFile()));
        c.change(*this);
        const QStringList expected = builtSizes();

        TRecordingServices s;
        auto d = open(s);
        ASSERT_EQ(d->Load(), 0);
        EXPECT_TRUE(d->LastLoadUsedQuickLoad());
        EXPECT_FALSE(d->LastSizesFromCache());
        EXPECT_TRUE(s.logLines.contains("* * * DescrSizes; VGsizes.dat is out of date"));
        EXPECT_EQ(sizesOf(d->SizesTable()), expected);

        // The cache was rewritten for the table as it is now.
        TRecordingServices again;
        auto d2 = open(again);
        ASSERT_EQ(d2->Load(), 0);
        EXPECT_TRUE(d2->LastSizesFromCache());
        EXPECT_EQ(sizesOf(d2->SizesTable()), expected);
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(db);
        QDir().mkpath(cache);
    }
}

TEST_F(SizeCacheTest, DamagedCachesAreIgnoredAndRewritten)
{
    writeDatabase();
    TRecordingServices first;
    ASSERT_EQ(open(first)->Load(), 0);
    const QStringList built = builtSizes();
    const QByteArray good = testsupport::readFile(cacheFile());
    const tSizeSource source = SizeSourceOf(descrFile());
    ASSERT_GT(good.size(), 60);

    // A cache whose check sum is made right again after a change: only the
    // bounds checks stand between it and the table.
    auto resealed = [](QByteArray b) {
        const qsizetype at = b.size() - 8;
        char sum[8];
        qToLittleEndian<std::uint64_t>(SizeCacheChecksum(b.constData(), std::size_t(at)), sum);
        b.replace(at, 8, sum, 8);
        return b;
    };
    auto with = [&good](qsizetype at, const QByteArray &bytes) { return QByteArray(good).replace(at, bytes.size(), bytes); };
    const qsizetype entries = good.size() - 8 - 6 * 12;
    const std::int32_t texts = qFromLittleEndian<std::int32_t>(good.constData() + 36);

    char big[4];
    qToLittleEndian<std::uint32_t>(std::uint32_t(texts), big);
    const struct {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"garbage", QByteArray("not a size cache at all, not even close to one")},
        {"the header alone", good.left(44)},
        {"cut off by a byte", good.left(good.size() - 1)},
        {"a byte appended", good + '\0'},
        {"a text byte changed", with(46, "#")},
        {"another format", resealed(with(4, QByteArray("\x02\0\0\0", 4)))},
        {"a text index beyond the texts", resealed(with(entries + 4, QByteArray(big, 4)))},
        {"a text longer than the texts", resealed(with(44, QByteArray("\xff\x00", 2)))},
        {"more texts than entries allow", resealed(with(36, QByteArray("\x0d\0\0\0", 4)))},
        {"a PLANT_NO below -1", resealed(with(entries, QByteArray("\xfe\xff\xff\xff", 4)))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TDescrSizesTable table;
        EXPECT_NE(ReadSizeCacheBytes(c.bytes, source, 6, table), tSizeCacheResult::Loaded);
        EXPECT_EQ(table.Count(), 0);

        ASSERT_TRUE(testsupport::writeFile(cacheFile(), c.bytes));
        TRecordingServices s;
        auto d = open(s);
        ASSERT_EQ(d->Load(), 0);
        EXPECT_TRUE(d->LastLoadUsedQuickLoad());
        EXPECT_FALSE(d->LastSizesFromCache());
        EXPECT_EQ(sizesOf(d->SizesTable()), built);
        EXPECT_EQ(testsupport::readFile(cacheFile()), good);
    }
    // The untouched cache, for another count, is stale rather than damaged.
    TDescrSizesTable table;
    EXPECT_EQ(ReadSizeCacheBytes(good, source, 6, table), tSizeCacheResult::Loaded);
    EXPECT_EQ(ReadSizeCacheBytes(good, source, 5, table), tSizeCacheResult::Stale);
    EXPECT_EQ(table.Count(), 0);
}

TEST_F(SizeCacheTest, TheCacheLiesWhereTheOtherCachesLie)
{
    writeDatabase();
    auto filesNamed = [](const QString &folder, const QString &name) {
        QStringList out;
        QDirIterator it(folder, {name}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << QFileInfo(it.next()).absolutePath();
        return out;
    };
    const QString root = dir.path() + "/user-cache/";
    const struct {
        const char *what;
        QString cacheFolder, foreignRoot;
        bool noCache;
    } cases[] = {
        {"the program's own database", db, {}, false},
        {"another database", cache, {}, false},
        {"another database under a root of its own", cache, root, false},
        {"no caches", cache, root, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TRecordingServices s;
        auto d = std::make_unique<TPlantDatabase>(s, engine);
        tPlantDatabaseOptions o;
        o.DatabaseFolder = db;
        o.CacheFolder = c.cacheFolder;
        o.ForeignCacheRoot = c.foreignRoot;
        o.NoCache = c.noCache;
        d->SetOptions(o);
        ASSERT_EQ(d->Load(), 0);
        const QStringList sizes = filesNamed(dir.path(), "VGsizes.dat");
        if (c.noCache) {
            EXPECT_TRUE(sizes.isEmpty());
        } else {
            EXPECT_EQ(sizes, filesNamed(dir.path(), "VGqryQL.dat"));
            EXPECT_EQ(QFileInfo(d->SizeCacheFile()).absolutePath(), QFileInfo(d->QuickLoadFile()).absolutePath());
            // "Resynchronise Tables" takes it away with the other caches.
            d->ResynchroniseTables();
        }
        EXPECT_TRUE(filesNamed(dir.path(), "VGsizes.dat").isEmpty());
    }
}

} // namespace
