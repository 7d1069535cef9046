// SearchRun: the search run controller. Run turns into a walk over the plant
// table: the health gate, the choice of the search kind, the criteria scan
// or the name scan with the global plant filters, the match limit, progress,
// and the result message and line. The tests of each kind plug in through
// TSearchKindTest; the Normal and Basic tests are built in.
#pragma once

#include "core/search/CriteriaTest.h"
#include "core/search/MainPages.h"
#include "core/base/RunControl.h"
#include "core/search/SearchHost.h"

#include <QString>
#include <QStringList>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

class TAppServices;
class TCriteriaBoxes;
class TPlantDatabase;
class TSearchHost;
class TSummaryList;
struct TSizeCriteria;

enum tSearchKind : std::uint8_t {
    skNormal = 0,       // Normal Search page or Sounds Like page: criteria scan, full test
    skGenusSpecies = 1, // name scan
    skBasic = 2,        // criteria scan, basic test
    skKeyword = 3,      // criteria scan, keyword test
    skCommonName = 4,   // name scan
    skPlantNumber = 5,  // number list, then a name scan over the marked plants
    skGrowers = 6,      // grower list
};
constexpr int kSearchKindCount = 7;

// SelectSearchKind: the kind from the page that shows; on any page other than
// the two search pages the last kind is repeated.
tSearchKind SearchKindForPage(tMainPage mainPage, tQuickPage quickPage, tSearchKind lastKind);

// What the controls of the main window show for a run state and page
// (SetRunState): the window binds its buttons and menus to these.
struct tRunControlStates {
    QString runCaption;        // "&Start Search" and the Run/Pause button
    int runGlyph = 0;          // 2 running, 1 sales filter on, else 0
    bool runButtonDown = false;
    bool runEnabled = false;   // states 1 to 4
    bool pauseStopEnabled = false;
    bool menusEnabled = false; // "Full Reset", File, Edit, Criteria, Print, Options, Settings, Fonts && Colours
    bool searchMenuEnabled = false;
    bool findEnabled = false;
    bool findNextEnabled = false;
    bool quickPrintEnabled = false; // the Summary List, the notebook, and the plant's pages while it is shown
    bool stepEnabled = false;  // Prev/Next buttons, First/Previous/Next/Last items
};
// plantShown: the Selected Plant page (and so the Notes page) shows a plant.
tRunControlStates RunControlStatesFor(tRunState state, tMainPage page, bool salesFilterOn, bool hasSearchString,
                                      bool plantShown = false);

// The caption of the "Match Limit" menu: "Match Limit (100)...", or
// "Match Limit (Off)..." when matches are not limited.
QString MatchLimitCaption(int matchLimit, bool matchesOff);
// The limits the menu offers as items of their own: 1, 10, 100, 1000. Any
// other becomes the "Other" item's value.
bool IsFixedMatchLimit(int matchLimit);

// The reset tool button on a page: caption, hint and picture.
struct tResetButton {
    QString caption;
    QString hint;
    int picture = 0;
};
tResetButton ResetButtonFor(tMainPage page, bool fullResetOption);

// The menu options a run reads.
struct tSearchOptions {
    bool autoClear = true;         // "Auto &Clear"
    bool clearLogEachRun = false;  // "Clear Log Page each Run"
    bool mainDetailLog = false;    // the log flag "Main Settings": keeps the log page
    bool autoShow = true;          // "Auto Show after Search"
    bool sortByNumber = false;     // "Sort by Plant Number"
    bool showOld = false;          // "Show OLD Plants"
    bool quickDescr = true;        // "Quick Searches Require Description"
    bool digitalMustExist = false; // "Digital Photo(s) Must Exist"
    bool salesMode = true;         // "Enable Sales Mode"
    bool showSalesOnly = true;     // "Show Sales Plants Only"
    bool pubFilter = false;        // "Pub. Filter Enabled"
    bool pubPublic = true;         // "Public": code "1"
    bool pubVGSOnly = false;       // "VGS Only": code "0"
    bool pubSalesOnly = false;     // "Sales Only": code "2"
    bool pubOther = false;         // "Other Pub": any other code
    bool bestRelated = true;       // "Best Related Description"
    int matchLimit = 100;          // "MaxMatches"
    bool matchesOff = false;       // "Off (No Limit)"
    int summaryTextLimit = 0x3FFFFFFF;
    // Whether a run the criteria index answers counts what it would list
    // past its match limit (AnsweredTotal): a second test of every plant
    // that passes, which only a page showing that total wants.
    bool countAnsweredTotal = false;
    int updateRate = 100;          // 1, 10, 100 or 1000
    TCriteriaTest::tSettings criteria; // form and water rules
};

// The global plant filters, as bits of PlantFilterFailures.
enum tPlantFilter : unsigned {
    pfInvalid = 1,     // no plant of that number
    pfPublication = 2, // "Pub. Filter Enabled": its publication option is off
    pfOld = 4,         // replaced by a new number, "Show OLD Plants" off
    pfDigital = 8,     // "Digital Photo(s) Must Exist": none
    pfSales = 16,      // "Show Sales Plants Only": not on sale
};

// A plant handed to a kind's test.
struct tSearchCandidate {
    int position = 0; // position in the walk
    int plant = 0;
    int descrNo = 0;  // from GetBestDescrNumber; 0 none
    char descFlag = 'X';
};

class TSearchRun;

// A faster road to the box and size tests of the Normal and Basic searches:
// a verdict for every description at once. The run still walks the plants in
// its order, applies the filters, chooses each plant's description and hands
// a match to the second stage and the Summary List exactly as the scan does;
// a verdict only spares it the test of the record.
class TCriteriaAnswer {
public:
    enum : std::uint8_t {
        cvFail = 0, // the description fails the test
        cvPass = 1, // it passes
        cvRead = 2, // not known: the record is read and tested
    };
    virtual ~TCriteriaAnswer() = default;
    // Fills one verdict per description number (index 0 unused; a number
    // beyond the end counts as cvRead). False: no answer, the run scans.
    // only: the run asks for the descriptions of these plants alone; the
    // verdicts of the others may be left cvRead.
    virtual bool Answer(tSearchKind kind, const TCriteriaBoxes &boxes, const TSizeCriteria &sizes,
                        const TCriteriaTest::tSettings &settings, std::vector<std::uint8_t> &verdicts,
                        const std::vector<tSearchCandidate> *only = nullptr) = 0;
    // For an owner whose tables never change once loaded (a server): the
    // plants the run walks, kept from an earlier run or count with the same
    // options: those passing the run's filters that have a description, in
    // walk order, the description chosen for each. Null: the run finds them.
    virtual const std::vector<tSearchCandidate> *PlantWalk(TSearchRun & /*run*/) { return nullptr; }
};

// The tests of one search kind. Criteria kinds (Normal, Basic, Keyword) call
// Accept as the second stage, after the box and size tests, with the
// description record read (TSearchRun::Reader()); name kinds (Genus+Species,
// Common Name) call it as the kind's test for every plant that passed the
// filters. Plant Number and Growers run their own procedure in RunCustom,
// which may use RunNameScan.
class TSearchKindTest {
public:
    virtual ~TSearchKindTest() = default;
    // Once per run before the walk: read the inputs, resolve fields. False
    // ends the scan at once without visiting a plant.
    virtual bool Prepare(TSearchRun & /*run*/) { return true; }
    // Prepare for a look that is not a run (the live counts, "why not
    // listed?"): the same test, but nothing the user sees or types in is
    // changed, since the look may come while they type.
    virtual bool PrepareToLook(TSearchRun &run) { return Prepare(run); }
    virtual bool Accept(TSearchRun & /*run*/, const tSearchCandidate & /*candidate*/) { return true; }
    // Why Accept refuses a plant, one text per test that fails; empty
    // exactly when Accept takes it. Kinds that can say more override it.
    virtual QStringList Reasons(TSearchRun &run, const tSearchCandidate &candidate)
    {
        return Accept(run, candidate) ? QStringList() : QStringList{QStringLiteral("refused by the page's own test")};
    }
    // Name kinds whose test Prepare already ran over the whole table: one
    // bit per plant number, clear for a plant Accept would refuse, so the
    // name scan passes such plants by. Null: every plant is offered.
    virtual const std::vector<std::uint64_t> *Candidates() const { return nullptr; }
    // Plant Number and Growers: the whole run.
    virtual void RunCustom(TSearchRun & /*run*/) {}
};

class TSearchRun {
public:
    TSearchRun(TPlantDatabase &db, TAppServices &services, TRunControl &control, TSummaryList &summary,
               TCriteriaBoxes &boxes, TSizeCriteria &sizes, TSearchHost *host = nullptr);

    tSearchOptions &Options() { return m_options; }
    const tSearchOptions &Options() const { return m_options; }
    void SetHost(TSearchHost *host);
    // The tests of a kind (not owned); nullptr removes them. Normal and Basic
    // work without: Normal then applies no names criteria.
    void SetKindTest(tSearchKind kind, TSearchKindTest *test);
    TSearchKindTest *KindTest(tSearchKind kind) const { return m_tests[kind]; }
    // The verdicts of an index for Normal and Basic runs (not owned);
    // nullptr: every record is read and tested.
    void SetCriteriaAnswer(TCriteriaAnswer *answer) { m_answer = answer; }
    TCriteriaAnswer *CriteriaAnswer() const { return m_answer; }
    // Whether the last criteria scan took its verdicts from the answer.
    bool LastRunAnswered() const { return m_answered; }

    // --- The controls -----------------------------------------------------------
    // Run or pause with the kind SelectSearchKind chose: refuses when the health
    // status does not allow a search; toggles pause while a run is active;
    // otherwise runs a search of that kind and reports it.
    void RunOrPause(tSearchKind kind);
    void Stop() { m_control.Stop(); }
    tSearchKind CurrentKind() const { return m_kind; }
    tSearchKind LastKind() const { return m_lastKind; }

    // --- The scans (for kinds that run their own procedure) -------------------
    // Name scan over positions first..last. With marked set, positions it does
    // not mark are skipped and the plant is the position itself. nameOrder
    // inserts the matches by sorting name (the Summary List table is then
    // rebuilt by the caller).
    void RunNameScan(tSearchKind kind, int first, int last, bool nameOrder = false,
                     const std::function<bool(int)> &marked = {});
    void RunCriteriaScan(tSearchKind kind);
    void ReportSearchResult();

    // --- Pieces -----------------------------------------------------------------
    bool PassesPlantFilters(int plant) const { return PlantFilterFailures(plant) == 0; }
    // The filters a plant fails, as tPlantFilter bits (0: it passes). An
    // invalid number gives pfInvalid alone.
    unsigned PlantFilterFailures(int plant) const;
    // The match limit or the Summary List text limit reached: stopped.
    void CheckMatchLimit();
    // A match: into the Summary List, counted, shown, the limit tested.
    void AddMatch(const tSearchCandidate &c, bool nameOrder = false);

    int MatchCount() const { return m_matchCount; }
    // What the last Normal or Basic run would have listed without its match
    // limit, when every verdict came from the criteria answer (no record had
    // to be read to decide) and the run was asked to count it
    // (countAnsweredTotal); -1 when that is not known.
    int AnsweredTotal() const { return m_answeredTotal; }
    int TotalShown() const { return m_totalShown; }
    bool CriteriaSearchRun() const { return m_criteriaSearchRun; }
    // The search time so far: "%.1f secs." under 10 seconds, "%.0f secs." after.
    QString SearchTimeText() const;
    static QString SearchTimeText(double seconds);

    // The criteria the scans read.
    TCriteriaBoxes &Boxes() { return m_boxes; }
    TSizeCriteria &Sizes() { return m_sizes; }
    // The description records of the current criteria scan.
    TDescrReader &Reader() { return m_reader; }
    TPlantDatabase &Database() { return m_db; }
    TAppServices &Services() { return m_services; }
    TRunControl &Control() { return m_control; }
    TSummaryList &Summary() { return m_summary; }
    TSearchHost &Host() { return *m_host; }

    // --- Settings menus -----------------------------------------------------------
    // The update rate: 1, 10, 100 or 1000; other values are refused.
    bool SetUpdateRate(int rate);
    QString UpdateRateHint() const { return QStringLiteral("Update Rate=%1").arg(m_options.updateRate); }
    // "Match Limit (%d)..." or "Match Limit (Off)...".
    QString MatchLimitCaption() const;
    // A limit chosen in the menu or the slider dialog. Returns true when it is
    // one of the fixed items 1, 10, 100, 1000; otherwise otherTag takes it
    // (the item then reads "Other (%d)") and the limit is switched on.
    bool SetMatchLimit(int value, int &otherTag);

    // --- Resets (their parts in the search models) --------------------------
    // Both resets: nothing while a run is active or paused; the Summary List
    // and status bar cleared, every criteria box back to item 0, the size and
    // rainfall pairs reset. The full reset also enables rainfall. Listeners
    // (names, expressions, the other pages) then do their part.
    void SelectionReset() { reset(false); }
    void FullReset() { reset(true); }
    void AddResetListener(std::function<void(bool full)> listener) { m_resetListeners.push_back(std::move(listener)); }

private:
    // tested: the box and size tests are known to pass; the record is
    // still read, so a record that cannot be read stops the run as ever.
    int matchDescription(const tSearchCandidate &c, tSearchKind kind, bool tested = false);
    void clearForRun();
    void refuseRun();
    void reset(bool full);

    TPlantDatabase &m_db;
    TAppServices &m_services;
    TRunControl &m_control;
    TSummaryList &m_summary;
    TCriteriaBoxes &m_boxes;
    TSizeCriteria &m_sizes;
    TSearchHost m_nullHost;
    TSearchHost *m_host;
    tSearchOptions m_options;
    std::array<TSearchKindTest *, kSearchKindCount> m_tests{};
    std::vector<std::function<void(bool)>> m_resetListeners;

    tSearchKind m_kind = skNormal;
    tSearchKind m_lastKind = skNormal;
    int m_matchCount = 0;
    int m_totalShown = 0;
    bool m_criteriaSearchRun = false;
    bool m_matchAdded = false;
    std::chrono::steady_clock::time_point m_start{};

    TDescrReader m_reader;
    TCriteriaTest m_criteria;
    TCriteriaAnswer *m_answer = nullptr;
    bool m_answered = false;
    int m_answeredTotal = -1;
    std::vector<std::uint8_t> m_verdicts;
};
