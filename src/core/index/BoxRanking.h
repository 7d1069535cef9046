// BoxRanking: which criteria box to answer next.
//
// Every box the user has not touched yet is ranked by the number of plants
// the user can expect to have left after answering it: the plants listed now
// are spread over the box's items as the live counts say, the user's own
// plant is taken to lie in an item's group in proportion to that group's
// size, and answering with that item leaves the group. A plant without data
// in the box belongs to no group: ticking any item drops it, and a user whose
// plant is among them cannot answer, so the question leaves all plants listed
// now. Hence, with c_i plants in item i, w plants without data and N listed,
//
//     expected plants left = (sum c_i^2 + w * N) / (sum c_i + w)
//
// A plant with several items of a box lies in each of their groups. The
// figure is in plants, the unit of the live counts beside every item, which
// is why it was chosen over the information a box gives in bits: "about 40
// plants left" reads at once, and both order boxes alike when every plant has
// one item. The smaller the figure, the better the question.
//
// The ranking is made from the live counts (TCriteriaIndex::Counts), so the
// plants it spreads are exactly the plants the search would list now, with
// the run's filters, description choice and names test.
#pragma once

#include "core/index/CriteriaIndex.h"

#include <QString>

#include <cstdint>
#include <vector>

struct tBoxRank {
    std::uint8_t code = 0;
    QString name;             // the box as the gardener knows it: "Form & Colour (White, Cream, ...)"
    QString page;             // the page it stands on: "Flower" ("Basic" for the Basic page)
    int listed = 0;           // plants listed now
    int groups = 0;           // items that would leave at least one plant
    int largestGroup = 0;     // the most plants an item would leave
    int withoutData = 0;      // listed plants with no item of the box
    double expectedLeft = 0;  // the figure the boxes are ranked by
};

// The untouched boxes of the counts' kind that would split the plants listed
// now, best first (smallest expected plants left; ties in box order). A box
// is touched when any item but item 0 is ticked or excluded, or item 0 is
// cleared. The warnings box, which only excludes, is never ranked, nor a box
// no listed plant has data in, nor one whose every item would leave all.
// Empty when the counts are not valid or nothing is listed. `kind` is the
// counts' kind: the boxes are named as the page of that kind shows them.
std::vector<tBoxRank> RankBoxes(const tLiveCounts &counts, const TCriteriaBoxes &boxes,
                                tSearchKind kind = skNormal);

// The ranking for the criteria as they stand: the live counts of `kind`
// (skNormal or skBasic) ranked. `valid` false when the index cannot answer.
std::vector<tBoxRank> RankNextBoxes(TCriteriaIndex &index, TSearchRun &run, tSearchKind kind,
                                    const TCriteriaBoxes &boxes, const TSizeCriteria &sizes, bool *valid = nullptr);

// The figure of a box from its item counts, as the ranking computes it.
double ExpectedPlantsLeft(const std::vector<int> &itemCounts, int withoutData, int listed);

// The name of a box for the gardener: its group caption on the page of
// `kind` (a Normal criteria page, or the Basic page, which names some boxes
// otherwise), followed by its first item texts where another box of that
// page shares the caption.
QString BoxDisplayName(const TCriteriaBoxes &boxes, std::uint8_t code, tSearchKind kind = skNormal);

// "Form & Colour (White, Cream, ...) — 261 plants in groups of at most 38"
QString BoxRankLine(const tBoxRank &rank);
