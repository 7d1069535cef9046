// Baselines that every benchmark reports beside its own time, measured in the
// same run on the same table: a raw scan of the table's bytes (the limit) and
// a naive engine that seeks and reads each record from the file.
#pragma once

#include "app/AppServices.h"
#include "db/PlantDatabase.h"
#include "search/CriteriaBoxes.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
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
    std::int32_t recs;
    std::int16_t hb, rb;
    std::memcpy(&recs, bytes.constData() + 4, 4);
    std::memcpy(&hb, bytes.constData() + 8, 2);
    std::memcpy(&rb, bytes.constData() + 10, 2);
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
    for (auto _ : state)
        benchmark::DoNotOptimize(rawScan(bytes, t));
    state.counters["records"] = t.records;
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
    for (auto _ : state)
        benchmark::DoNotOptimize(naiveScan(file, t));
}

// Services that keep nothing: a benchmark measures the search, not the log.
class QuietServices : public TAppServices {
public:
    void LogMessage(const QString &) override {}
    void LogMessageForced(const QString &) override {}
    void LogPageLine(const QString &) override {}
    int ShowNumberedError(int, const QString &, bool) override { return mbOK; }
    int ShowNumberedWarning(int, const QString &) override { return mbOK; }
    void ShowProcessMessage(int, std::uint32_t, const QString &) override {}
    THealthStatus &Health() override { return health; }
    const tStartupSwitches &Switches() const override { return switches; }
    THealthStatus health;
    tStartupSwitches switches;
};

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
};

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
    return l;
}

} // namespace benchsupport
