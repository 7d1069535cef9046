// Baselines that every benchmark reports beside its own time, measured in the
// same run on the same table: a raw scan of the table's bytes (the limit) and
// a naive engine that seeks and reads each record from the file.
//
// Naming, which scripts/bench.sh relies on: in each benchmark program
// BM_RawScan* is the limit, BM_Naive<Name> is the naive form of BM_<Name>
// (the same search done by reading every record from the file and taking
// its fields as QString), and BM_NaiveScan* the plain naive read.
#pragma once

#include "core/base/AppServices.h"
#include "core/base/QuietServices.h"
#include "core/db/PlantDatabase.h"
#include "core/dbf/DBFEngine.h"
#include "core/search/CriteriaBoxes.h"
#include "core/base/RunControl.h"
#include "core/search/SearchRun.h"
#include "core/search/SizeRangeBox.h"
#include "core/search/SummaryList.h"
#include "core/support/RichPage.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace benchsupport {

// The scale database folder, from PLANTORA_SCALE_DB; empty when unset.
inline QString scaleDb()
{
    const char *env = std::getenv("PLANTORA_SCALE_DB");
    return env ? QString::fromLocal8Bit(env) : QString();
}

inline bool requireScaleDb(benchmark::State &state)
{
    if (scaleDb().isEmpty()) {
        state.SkipWithError("set PLANTORA_SCALE_DB to a folder written by plantora-makedb --scale");
        return false;
    }
    return true;
}

struct TableLayout {
    int headerBytes = 0;
    int recordBytes = 0;
    int records = 0;
};

inline bool readLayout(const QByteArray &bytes, TableLayout &t)
{
    if (bytes.size() < 32)
        return false;
    const tHDRrec h = DBFDecodeHeader(reinterpret_cast<const std::uint8_t *>(bytes.constData()));
    const std::int32_t recs = h.Recs;
    const std::int16_t hb = h.HeaderBytes, rb = h.RecBytes;
    t = {hb, rb, recs};
    return hb > 0 && rb > 0 && recs >= 0;
}

// The limit: one pass over bytes already in memory, touching every byte of
// every record (a running checksum, so the compiler keeps the loop).
inline std::uint64_t rawScan(const QByteArray &bytes, const TableLayout &t)
{
    std::uint64_t sum = 0;
    const auto *p = reinterpret_cast<const std::uint8_t *>(bytes.constData());
    for (int n = 0; n < t.records; ++n) {
        const std::int64_t off = t.headerBytes + std::int64_t(n) * t.recordBytes;
        if (off + t.recordBytes > bytes.size())
            break;
        const std::uint8_t *r = p + off;
        for (int i = 0; i < t.recordBytes; ++i)
            sum += r[i];
    }
    return sum;
}

// The naive reader: seek and read every record from the file with stdio,
// no buffering of our own beyond the C library's.
inline std::uint64_t naiveScan(const QString &file, const TableLayout &t)
{
    std::FILE *f = std::fopen(QFile::encodeName(file).constData(), "rb");
    if (!f)
        return 0;
    std::setvbuf(f, nullptr, _IONBF, 0);
    std::vector<std::uint8_t> rec(static_cast<std::size_t>(t.recordBytes));
    std::uint64_t sum = 0;
    for (int n = 0; n < t.records; ++n) {
        std::fseek(f, t.headerBytes + long(n) * t.recordBytes, SEEK_SET);
        if (std::fread(rec.data(), 1, rec.size(), f) != rec.size())
            break;
        for (std::uint8_t b : rec)
            sum += b;
    }
    std::fclose(f);
    return sum;
}

// Peak resident size of this process so far (getrusage, Linux: KiB).
inline double peakMegabytes()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

// The process's peak beside a benchmark's time, and how far the benchmark
// itself raised it. Run one benchmark per process (--benchmark_filter) for a
// peak that belongs to that benchmark alone; scripts/bench.sh does.
class PeakMemory {
public:
    PeakMemory() : m_before(peakMegabytes()) {}
    void report(benchmark::State &state) const
    {
        const double now = peakMegabytes();
        state.counters["peak_MB"] = now;
        state.counters["peak_rise_MB"] = now - m_before;
    }

private:
    double m_before;
};

// The naive engine: the field list read from the header once, then for every
// record a seek and a read of that record alone (unbuffered stdio), and each
// field the test needs looked up by name and taken as a QString, as a
// straightforward program would do it.
class NaiveTable {
public:
    NaiveTable() = default;
    NaiveTable(const NaiveTable &) = delete;
    NaiveTable &operator=(const NaiveTable &) = delete;
    ~NaiveTable()
    {
        if (m_file)
            std::fclose(m_file);
    }

    bool open(const QString &file)
    {
        m_file = std::fopen(QFile::encodeName(file).constData(), "rb");
        if (!m_file)
            return false;
        std::setvbuf(m_file, nullptr, _IONBF, 0);
        std::uint8_t head[32];
        if (std::fread(head, 1, 32, m_file) != 32)
            return false;
        const tHDRrec h = DBFDecodeHeader(head);
        const std::int32_t recs = h.Recs;
        const std::int16_t hb = h.HeaderBytes, rb = h.RecBytes;
        m_layout = {hb, rb, recs};
        if (hb < 33 || rb < 1 || recs < 0)
            return false;
        std::vector<std::uint8_t> fields(static_cast<std::size_t>(hb - 32));
        if (std::fread(fields.data(), 1, fields.size(), m_file) != fields.size())
            return false;
        int offset = 1;
        for (std::size_t at = 0; at + 32 <= fields.size() && fields[at] != 0x0D; at += 32) {
            const char *name = reinterpret_cast<const char *>(&fields[at]);
            const int size = fields[at + 16];
            m_fields.push_back({QString::fromLatin1(name, qsizetype(strnlen(name, 11))), offset, size});
            offset += size;
        }
        m_record.resize(static_cast<std::size_t>(rb));
        return offset <= rb;
    }

    int records() const { return m_layout.records; }

    // Record n (1-based); false when it cannot be read or is deleted.
    bool read(int n)
    {
        if (!m_file || n < 1 || n > m_layout.records)
            return false;
        std::fseek(m_file, m_layout.headerBytes + long(n - 1) * m_layout.recordBytes, SEEK_SET);
        if (std::fread(m_record.data(), 1, m_record.size(), m_file) != m_record.size())
            return false;
        return m_record[0] != '*';
    }

    // A field of the record read last, by name, as text; empty when absent.
    QString field(const QString &name) const
    {
        for (const Field &f : m_fields)
            if (f.name.compare(name, Qt::CaseInsensitive) == 0)
                return QString::fromLatin1(reinterpret_cast<const char *>(m_record.data()) + f.offset, f.size);
        return {};
    }

private:
    struct Field {
        QString name;
        int offset;
        int size;
    };
    std::FILE *m_file = nullptr;
    TableLayout m_layout;
    std::vector<Field> m_fields;
    std::vector<std::uint8_t> m_record;
};

inline QByteArray readAll(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The two baselines as benchmark bodies over one table of the scale database.
inline void rawScanBaseline(benchmark::State &state, const char *table)
{
    if (!requireScaleDb(state))
        return;
    const QByteArray bytes = readAll(scaleDb() + "/" + QLatin1String(table));
    TableLayout t;
    if (!readLayout(bytes, t)) {
        state.SkipWithError("table unreadable");
        return;
    }
    PeakMemory peak;
    for (auto _ : state)
        benchmark::DoNotOptimize(rawScan(bytes, t));
    state.counters["records"] = t.records;
    peak.report(state);
}

inline void naiveScanBaseline(benchmark::State &state, const char *table)
{
    if (!requireScaleDb(state))
        return;
    const QString file = scaleDb() + "/" + QLatin1String(table);
    TableLayout t;
    if (!readLayout(readAll(file).left(32), t)) {
        state.SkipWithError("table unreadable");
        return;
    }
    PeakMemory peak;
    for (auto _ : state)
        benchmark::DoNotOptimize(naiveScan(file, t));
    peak.report(state);
}

// Services that keep nothing: a benchmark measures the search, not the log.
using QuietServices = TQuietServices;

// The scale database loaded once per benchmark program (plant table, sizes,
// description codes in the boxes), with the raw scan's time of its VGDESCR
// for the ratios.
struct LoadedDatabase {
    QuietServices services;
    TDBFEngine engine;
    QTemporaryDir cache;
    std::unique_ptr<TPlantDatabase> db;
    TCriteriaBoxes boxes;
    double rawMs = 0;
    bool ok = false;
    double loadPeakMB = 0; // the process's peak once the database is loaded
};

// The plants a criteria scan visits, as the run walks them with the options
// the benchmarks use (name order, old plants hidden, no sales filter): plant
// number and best description number, for the naive forms of the searches.
inline std::vector<std::pair<int, int>> walkedPlants(const TPlantDatabase &db)
{
    std::vector<std::pair<int, int>> out;
    const TPlantTable &t = db.Plants();
    for (int v = 1; v <= db.MaxPlantNo(); ++v) {
        const int plant = t.At(v).AltNumber;
        if (!t.IsValidPlantNo(plant) || t.IsValidPlantRange(t.At(plant).NewNumber))
            continue;
        int descrNo = 0;
        char flag = 'X';
        t.GetBestDescrNumber(plant, true, descrNo, flag);
        if (descrNo != 0)
            out.emplace_back(plant, descrNo);
    }
    return out;
}

inline LoadedDatabase &loadedDatabase()
{
    static LoadedDatabase l;
    static bool done = false;
    if (done)
        return l;
    done = true;
    l.db = std::make_unique<TPlantDatabase>(l.services, l.engine);
    tPlantDatabaseOptions o;
    o.DatabaseFolder = scaleDb();
    o.CacheFolder = l.cache.path();
    l.db->SetOptions(o);
    l.db->SetDatabaseFolder(scaleDb());
    if (l.db->LoadDescriptionCodes() != 0 || l.db->CreateVGPlNameTable() != 0)
        return l;
    l.db->DescrSizes();
    l.boxes.Fill(l.db->DescrCodes(), l.services);
    l.services.health.SetHealthOK();

    const QByteArray bytes = readAll(scaleDb() + "/VGdescr.dbf");
    TableLayout t;
    if (!readLayout(bytes, t))
        return l;
    QElapsedTimer timer;
    timer.start();
    const int rounds = 5;
    std::uint64_t sum = 0;
    for (int i = 0; i < rounds; ++i)
        sum += rawScan(bytes, t);
    benchmark::DoNotOptimize(sum);
    l.rawMs = double(timer.nsecsElapsed()) / 1e6 / rounds;
    l.ok = true;
    l.loadPeakMB = peakMegabytes();
    return l;
}

// The loaded scale database, or null after marking the benchmark skipped.
inline LoadedDatabase *loadedOrSkip(benchmark::State &state)
{
    if (!requireScaleDb(state))
        return nullptr;
    LoadedDatabase &l = loadedDatabase();
    if (!l.ok) {
        state.SkipWithError("the scale database could not be loaded");
        return nullptr;
    }
    return &l;
}

// A search run without a window, as every search benchmark makes it: no
// match limit, no sales filter, no show after the run; the matches go into a
// Summary List in memory.
struct BenchSearchRun {
    MemoryPage page;
    TSummaryList summary;
    TRunControl control;
    TSearchRun run;

    BenchSearchRun(LoadedDatabase &l, TSizeCriteria &sizes)
        : summary(page, *l.db, l.services), run(*l.db, l.services, control, summary, l.boxes, sizes)
    {
        control.SetRunState(rsIdle);
        control.SetPump([](bool) {}, 15);
        run.Options().matchesOff = true;
        run.Options().salesMode = false;
        run.Options().autoShow = false;
    }

    // One run of the kind per iteration; reports the matches, the peak
    // memory and, with a raw scan time, the ratio to it (x_raw).
    void time(benchmark::State &state, tSearchKind kind, double rawMs = 0)
    {
        PeakMemory peak;
        QElapsedTimer timer;
        double totalMs = 0;
        for (auto _ : state) {
            timer.start();
            run.RunOrPause(kind);
            totalMs += double(timer.nsecsElapsed()) / 1e6;
        }
        peak.report(state);
        state.counters["matches"] = run.MatchCount();
        if (rawMs > 0) {
            state.counters["raw_ms"] = rawMs;
            if (state.iterations() > 0)
                state.counters["x_raw"] = totalMs / double(state.iterations()) / rawMs;
        }
    }
};

} // namespace benchsupport
