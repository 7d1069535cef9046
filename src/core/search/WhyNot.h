// WhyNot: why a plant is not listed by the current Normal or Basic search.
//
// The explanation is taken from the same tests the scan applies, never from
// a copy of their rules: the global filters report which of them a plant
// fails (TSearchRun::PlantFilterFailures), the criteria test every step that
// refuses its description (TCriteriaTest::Failures, the steps whose first
// failure ends the scan's test), and the second stage its own reasons
// (TSearchKindTest::Reasons, the Names page for the Normal Search). So a
// plant is "listed" here exactly when the scan would list it, match limit
// aside; the reasons only put into words what those tests decided.
#pragma once

#include "core/search/SearchRun.h"

#include <QList>
#include <QString>
#include <QStringList>

class RichPage;
class TPlantTable;

enum class tWhyKind : int {
    NoPlant = 0,     // no plant of that number
    Filter = 1,      // a global plant filter
    Description = 2, // no description to test
    Record = 3,      // the description record cannot be read
    Box = 4,         // a criteria box
    Size = 5,        // plant or flower size
    Water = 6,       // water requirements
    Warnings = 7,    // the Warnings box
    Names = 8,       // the Names page (or the second stage of another kind)
};

struct tWhyReason {
    tWhyKind kind = tWhyKind::Box;
    QString box; // the box code, "21", for box, water and warnings reasons
    QString text;
};

struct tWhyResult {
    int plant = 0;
    QString name;             // "Genus species", empty when no such plant
    tSearchKind kind = skNormal; // skNormal or skBasic
    int descrNo = 0;          // the description tested, 0 none
    char descFlag = 'X';      // as GetBestDescrNumber gives it
    QList<tWhyReason> reasons; // empty: the search lists the plant

    bool Listed() const { return reasons.isEmpty(); }
    // "Normal Search" or "Basic Search".
    QString SearchName() const;
    // "#12 Acacia pycnantha is listed by the Normal Search." or "... is not
    // listed by the Normal Search:".
    QString Heading() const;
    // The heading, then one line per reason, each preceded by "  - ".
    QStringList Lines() const;
    // Its text under the key as JSON keys use it: "normal", "basic".
    QString KindKey() const { return kind == skBasic ? QStringLiteral("basic") : QStringLiteral("normal"); }
    static QString KindKey(tWhyKind kind);
};

// Why `plant` is or is not listed by a search of `kind` (skBasic, anything
// else is taken as skNormal) with the run's options and criteria as they
// stand. Reads the description record through its own reader; a run must
// not be active. The second-stage test of the kind is prepared afresh.
tWhyResult WhyNotListed(TSearchRun &run, tSearchKind kind, int plant);

// The plants a typed text names: a number (a leading "#" allowed) gives that
// number whether or not it is a plant, so the answer can say there is none;
// any other text the plants of that name (see PlantsNamed).
QList<int> WhyPlantsFor(const TPlantTable &plants, const QString &typed);

// The plant of the Summary List entry that holds a line: the number of the
// nearest leader line at or above it; 0 when there is none.
int WhyPlantAtLine(const RichPage &page, int line);

// What a window adds after the explanation of a plant the search passes but
// the Summary List does not hold; empty otherwise.
QString WhyNotOnListNote(const tWhyResult &result, bool onSummaryList);
