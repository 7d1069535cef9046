// The objects of a search over a loaded database: the criteria boxes and
// sizes, a Summary List on a page in memory, the run with its names test,
// and the criteria index. Shared by the search fixtures and the fuzz target
// that compares the scan with the index, so that both set a run up alike.
// Free of the test framework: the fuzz target includes it too.
#pragma once

#include "core/base/AppServices.h"
#include "core/base/RunControl.h"
#include "core/db/PlantDatabase.h"
#include "core/index/CriteriaIndex.h"
#include "core/search/CriteriaBoxes.h"
#include "core/search/NamesCriteria.h"
#include "core/search/SearchRun.h"
#include "core/search/SizeRangeBox.h"
#include "core/search/SummaryList.h"
#include "core/support/RichPage.h"

#include <memory>

struct tSearchSet {
    TCriteriaBoxes boxes;
    TSizeCriteria sizes;
    MemoryPage page;
    TRunControl control;
    TNamesCriteria namesCriteria;
    TNamesKindTest names{namesCriteria};
    std::unique_ptr<TSummaryList> summary;
    std::unique_ptr<TSearchRun> run;
    TCriteriaIndex index;

    // A Normal run over db, idle, that lists every match (no sales filter,
    // no match limit) without showing one; the pump is called every
    // `pumpEvery` records (0: never).
    void StartRun(TPlantDatabase &db, TAppServices &services, int pumpEvery = 0)
    {
        summary = std::make_unique<TSummaryList>(page, db, services);
        run = std::make_unique<TSearchRun>(db, services, control, *summary, boxes, sizes);
        run->Options().salesMode = false;
        run->Options().autoShow = false;
        run->Options().matchesOff = true;
        run->SetKindTest(skNormal, &names);
        control.SetRunState(rsIdle);
        control.SetPump([](bool) {}, pumpEvery);
    }

    // The criteria index of db; false when it could not be built or holds no plant.
    bool LoadIndex(TPlantDatabase &db) { return index.Load(db, boxes, sizes.factors) == 0 && index.Count() > 0; }
};
