// The number-list searches: plant numbers (Plant Number page, kind
// skPlantNumber), grower numbers (Growers page, kind skGrowers) and
// description numbers (menu "Description Numbers Search"). Each reads its
// list into the process-wide bit array and then visits only the stretch
// between the lowest and the highest number marked.
#pragma once

#include "core/search/NumberList.h"
#include "core/search/SearchRun.h"

#include <QString>

#include <functional>

class TAppServices;
class TPrompts;
class TSearchHost;

enum tNumberListKind : int { nlPlants = 0, nlGrowers = 1, nlDescriptions = 2 };

struct tNumberMarks {
    bool Created = false; // the bit array could be made
    int First = -1;       // lowest and highest number marked; -1 when none
    int Last = -1;
    int Marked = 0;       // numbers marked
};

// Creates the bit array for 1..count and marks every number of the list that
// `valid` accepts (all numbers without it). A failed create logs "... BitArray
// Error" and shows the error box "...: Could not Create BitArray".
tNumberMarks MarkNumbers(tNumberListKind kind, const QString &text, int count, const std::function<bool(int)> &valid,
                         TAppServices &services, TSearchHost &host);
// Frees the bit array with its log line.
void ReleaseNumbers(tNumberListKind kind, TAppServices &services);

// ProcessPlantNumbers: marks the valid plants of the list and runs the name
// scan over the marked stretch; with "Sort by Plant Number" off the matches
// go into the Summary List in name order and its table is rebuilt.
void ProcessPlantNumbers(TSearchRun &run, const QString &text);

// ProcessGrowers: marks the valid growers and hands each marked grower, in
// ascending order, to the grower listing, which answers whether it listed
// anything. preClear stays on until a grower was listed, so the log page is
// cleared once, before the first listing, even when the first marked grower
// offers nothing. When anything was listed the log page comes to the front;
// returns whether it was.
using tGrowerListing = std::function<bool(int grower, bool preClear)>;
bool ProcessGrowers(TSearchRun &run, const QString &text, int growerCount, const std::function<bool(int)> &validGrower,
                    const tGrowerListing &listing, bool preClear);

// ProcessDescriptionNumbers: asks for the list ("Description Number(s)
// Search"), then lists every plant whose own description is a marked number.
// `remembered` is the last list, offered again. False when cancelled.
bool ProcessDescriptionNumbers(TSearchRun &run, TPrompts &prompts, QString &remembered);

// The Plant Number page in a run: an empty box becomes "ALL", every "ALL"
// becomes "1..MaxPlantNo" and goes back into the box, the text is
// remembered and processed.
class TPlantNumberKindTest : public TSearchKindTest {
public:
    std::function<QString()> Text;                // PlantNumberBox
    std::function<void(const QString &)> SetText; // the expanded text back into the box
    QString Remembered;                           // the last list (forgotten by the full reset)

    void RunCustom(TSearchRun &run) override;
};

// The Growers page in a run. Until the grower lists exist the count and the
// validity come from the functions given, and without a listing every marked
// grower is written to the log.
class TGrowerNumberKindTest : public TSearchKindTest {
public:
    std::function<QString()> Text;                // GrowerNumberBox
    std::function<void(const QString &)> SetText;
    std::function<int()> GrowerCount;
    std::function<bool(int)> ValidGrower;
    tGrowerListing Listing;
    bool PreClear = false;                        // "PreClear Log Page"
    QString Remembered;
    // After the listings, with whether any grower was listed.
    std::function<void(bool listed)> Finished;

    void RunCustom(TSearchRun &run) override;
};

// "1..%d" with the count: the labels "Plant Number(s)" and "Grower Number(s)"
// load the full range on a double click.
QString FullRangeText(int count);
