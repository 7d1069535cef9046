// The set-up the criteria index benchmarks share: the scale database's
// index, loaded once per program (the first load writes its cache), and a
// search run over the database with sizes of its own, as the window's live
// counts and Best next ask the index.
#pragma once

#include "BenchSupport.h"

#include "core/index/CriteriaIndex.h"

namespace benchsupport {

inline TCriteriaIndex &LoadedIndex(LoadedDatabase &l)
{
    static TCriteriaIndex index;
    static bool done = false;
    if (!done) {
        done = true;
        index.Load(*l.db, l.boxes, tSizeRangeFactors());
    }
    return index;
}

struct IndexBench {
    LoadedDatabase &db;
    TCriteriaIndex &index;
    TSizeCriteria sizes;
    BenchSearchRun search;

    explicit IndexBench(LoadedDatabase &l) : db(l), index(LoadedIndex(l)), search(l, sizes) {}
};

} // namespace benchsupport
