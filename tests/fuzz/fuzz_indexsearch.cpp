// Criteria drawn from arbitrary bytes go through both roads of the Normal and
// Basic searches over a real database: the scan that reads every record, and
// the criteria index. The plants listed, and their order, must be the same;
// any difference aborts. The database is the folder PLANTORA_FUZZ_DB names
// (the sample database the normal build writes); without it every input
// passes untested, and the target says so once.
#include "SearchSet.h"

#include "core/base/QuietServices.h"
#include "core/db/PlantDatabase.h"
#include "core/dbf/DBFEngine.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// The database, its boxes, a run and the index, made once.
struct tDatabase {
    TQuietServices services;
    TDBFEngine engine;
    std::unique_ptr<TPlantDatabase> db;
};

// The database first: the run made over it goes before it does.
struct tWorld : tDatabase, tSearchSet {
    bool load(const QString &folder)
    {
        services.health.SetHealthOK();
        db = std::make_unique<TPlantDatabase>(services, engine);
        tPlantDatabaseOptions o;
        o.DatabaseFolder = folder;
        o.NoCache = true; // nothing is written beside the tables
        db->SetOptions(o);
        db->SetDatabaseFolder(folder);
        if (db->LoadDescriptionCodes() != 0 || db->PrepareGENERA() != 0 || db->CreateVGPlNameTable() != 0 ||
            db->MaxPlantNo() <= 0 || boxes.Fill(db->DescrCodes(), services) != TCriteriaBoxes::bfOK)
            return false;
        StartRun(*db, services, 15);
        return LoadIndex(*db);
    }
};

tWorld *world()
{
    static tWorld *w = [] {
        const char *folder = std::getenv("PLANTORA_FUZZ_DB");
        auto *made = new tWorld;
        if (!folder || !made->load(QString::fromLocal8Bit(folder) + QLatin1Char('/'))) {
            std::fprintf(stderr, "fuzz_indexsearch: no database (set PLANTORA_FUZZ_DB): inputs pass untested\n");
            delete made;
            return static_cast<tWorld *>(nullptr);
        }
        return made;
    }();
    return w;
}

struct tBytes {
    const std::uint8_t *p;
    std::size_t n;
    unsigned next()
    {
        if (n == 0)
            return 0;
        --n;
        return *p++;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    tWorld *w = world();
    if (!w)
        return 0;
    tBytes in{data, size};
    const tSearchKind kind = (in.next() & 1) ? skBasic : skNormal;

    w->boxes.ResetSelections();
    for (unsigned k = in.next() % 6; k > 0; --k) {
        TCriteriaBox &box = w->boxes.At(static_cast<int>(in.next() % kCriteriaBoxCount));
        const unsigned flags = in.next();
        if (box.Count() < 2)
            continue;
        const bool exclusion = box.IsExclusion();
        if ((flags & 1) && !exclusion)
            box.SetAllMode();
        if ((flags & 2) && !exclusion)
            box.SetAdvanced(true);
        for (unsigned i = 1 + (flags >> 3) % 3; i > 0; --i) {
            const int item = 1 + static_cast<int>(in.next() % static_cast<unsigned>(box.Count() - 1));
            box.SetItemState(item, box.IsAdvanced() && (in.next() & 1) ? isGreyed : isChecked);
        }
        if (flags & 4)
            box.Disable();
    }
    TSizePair *pairs[4] = {&w->sizes.height, &w->sizes.width, &w->sizes.length, &w->sizes.diameter};
    for (int k = 0; k < 4; ++k) {
        const unsigned items = k < 2 ? 13 : 11;
        pairs[k]->Reset();
        pairs[k]->SetMinIndex(static_cast<int>(in.next() % items));
        pairs[k]->SetMaxIndex(static_cast<int>(in.next() % items));
    }
    const unsigned options = in.next();
    tSearchOptions &o = w->run->Options();
    o.criteria.assumeShrub = !(options & 1);
    o.criteria.estimatedWater = !(options & 2);
    o.bestRelated = !(options & 4);
    o.showOld = (options & 8) != 0;
    o.sortByNumber = (options & 16) != 0;
    o.pubFilter = (options & 32) != 0;
    o.digitalMustExist = (options & 64) != 0;

    w->run->SetCriteriaAnswer(nullptr);
    w->run->RunOrPause(kind);
    const std::vector<int> scanned = w->summary->SummaryPlants();
    w->run->SetCriteriaAnswer(&w->index);
    w->run->RunOrPause(kind);
    if (w->summary->SummaryPlants() != scanned) {
        std::fprintf(stderr, "fuzz_indexsearch: the index listed other plants than the scan\n");
        std::abort();
    }
    return 0;
}
