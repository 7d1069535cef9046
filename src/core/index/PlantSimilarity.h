// PlantSimilarity: the plants most like a given one, from the criteria index.
//
// Two plants are compared box by box over the coded attributes the index
// keeps for their descriptions (every criteria box the search reads) and over
// their height and width:
//
// - a box either plant has data in scores the share of their items the two
//   have in common: items in both over items in either (1 for the same items,
//   0 for none in common, and 0 where only one of them has data, because the
//   gardener cannot count on what one description does not say);
// - a box neither has data in says nothing and is left out;
// - height and width score 1 when their ranges stand at the same places
//   among the size lists, one eighth less for every step either end of the
//   range moves, and not below 0.
//
// The similarity is the mean of those scores, 0..1, shown as a percentage.
// Each box counts once whatever its number of items, so a box of thirty
// colours weighs no more than the one of five soil pH items; and the shared
// share of items, not a distance over all bits, keeps plants with sparse
// descriptions from looking alike merely for what they lack. Flower sizes are
// left out: a description without them is read as a default class, which
// would make every plant without flower sizes look alike.
//
// Only plants the run's plant filters pass are offered (old names, sales
// mode with "Show Sales Plants Only", the publication and photo filters),
// each with the description the search would test (best related or its own).
// The plant itself is never offered. No window and no table write: the
// caller may be a window, the command line or a server.
#pragma once

#include "core/index/CriteriaIndex.h"

#include <QList>
#include <QString>

#include <cstdint>

class TSummaryList;
class TPlantDatabase;
#include <vector>

struct tSimilarPlant {
    int plant = 0;
    int descrNo = 0;
    double score = 0;                 // 0..1
    std::vector<std::uint8_t> same;   // boxes with the same items in both
    std::vector<std::uint8_t> differ; // boxes with data in either and not the same items
};

enum class tSimilarResult : int {
    Ok = 0,
    NoPlant = 1,       // no plant of that number
    NoDescription = 2, // the plant has no description to compare
    NoIndex = 3,       // the index cannot answer for VGDESCR as it is now
};

struct tSimilarAnswer {
    tSimilarResult result = tSimilarResult::Ok;
    int plant = 0;
    int descrNo = 0;
    int compared = 0; // plants the filters passed and that had a description
    std::vector<tSimilarPlant> plants; // best first; ties in plant number order
};

// The `limit` plants most like `plant` (limit < 1: every one compared).
tSimilarAnswer SimilarPlants(TCriteriaIndex &index, TSearchRun &run, int plant, int limit);

// The similarity of two descriptions of the index, as SimilarPlants scores
// it, with the boxes they share and differ in.
tSimilarPlant CompareDescriptions(const TCriteriaIndex &index, int descrA, int descrB);

// "Copy to Summary List": the Summary List emptied, then one entry per plant
// of the answer in its order (best first), each with the description the
// search would show, and a closing line naming the plant they are like.
// Returns the entries written.
int ListSimilarPlants(TSummaryList &summary, TPlantDatabase &db, const tSimilarAnswer &answer, bool bestRelated);

// "87%"
QString SimilarityText(double score);
// The names of boxes, as BoxDisplayName gives them, joined with ", ".
QString BoxNames(const TCriteriaBoxes &boxes, const std::vector<std::uint8_t> &codes);
