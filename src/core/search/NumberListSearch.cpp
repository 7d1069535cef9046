/*
 * Marks the numbers of a plant, grower or description list in the process-wide bit array, then
 * visits only the stretch between the lowest and highest mark. MarkNumbers creates the array and
 * sets each number from NumberListRanges that the validity test accepts. ReleaseNumbers frees the
 * array after the walk, so markedInBitArray is only meaningful between the two calls. Plant lists
 * go to the run's name scan, grower lists to the listing, and description lists to a walk swapped
 * into the skPlantNumber slot so that RunOrPause drives it. The two kind tests expand "ALL", write
 * the text back to the box and remember it before processing.
 */
#include "core/search/NumberListSearch.h"

#include "core/base/AppServices.h"
#include "core/db/BitArray.h"
#include "core/db/PlantDatabase.h"
#include "core/search/SearchHost.h"
#include "core/search/SummaryList.h"
#include "core/base/Prompts.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Per-kind texts, read as Latin-1; created holds "%1" for the array size.
struct tKindTexts {
    const char *createError; // log line
    const char *boxError;    // error box
    const char *created;     // log line with the count
    const char *deleted;
    const char *freeError;
};

// Any kind other than nlGrowers or nlDescriptions, including a value outside the enum, gets the
// plant texts.
const tKindTexts &kindTexts(tNumberListKind kind)
{
    static const tKindTexts plants = {"ProcessPlantNumbers - BitArray Error", "PlantNumbers: Could not Create BitArray",
                                      "ProcessPlantNumbers: %1 element BitArray Created",
                                      "ProcessPlantNumbers - BitArray Deleted", "ProcessPlantNumbers - BitArray Error"};
    static const tKindTexts growers = {"ProcessGrowers - BitArray Error", "Growers: Could not Create BitArray",
                                       "ProcessGrowers: %1 element BitArray Created", "ProcessGrowers - BitArray Deleted",
                                       "ProcessGrowers - BitArray Error"};
    static const tKindTexts descrs = {"ProcessDescriptionNumbers: BitArray Error",
                                      "DescriptionNumbers: Could not Create BitArray",
                                      "ProcessDescriptionNumbers: %1 BitArray Created",
                                      "ProcessDescrNumbers: BitArray Deleted", "ProcessDescrNumbers: BitArray Error"};
    switch (kind) {
    case nlGrowers:
        return growers;
    case nlDescriptions:
        return descrs;
    case nlPlants:
        break;
    }
    return plants;
}

// Reads whichever bit array is currently created, so it is only valid between a create and the
// matching free.
bool markedInBitArray(int n) { return BitArrayTest(n) == BitResult::Done; }

// The description search's walk, run by RunOrPause as a custom procedure so
// that the run's counters, time and report are those of every other search.
class TDescriptionWalk : public TSearchKindTest {
public:
    TDescriptionWalk(const tNumberMarks &marks, int descrCount) : m_marks(marks), m_descrCount(descrCount) {}
    void RunCustom(TSearchRun &run) override;

private:
    tNumberMarks m_marks;
    int m_descrCount;
};

// The run is set to running only after VGDESCR opens, so a read error leaves the run state
// untouched.
void TDescriptionWalk::RunCustom(TSearchRun &run)
{
    TSearchHost &host = run.Host();
    TPlantDatabase &db = run.Database();
    const tSearchOptions &o = run.Options();
    host.ClearStatusPanels();
    host.ShowSummaryPage();
    if (o.autoClear) {
        run.Summary().Clear();
        if (o.clearLogEachRun && !o.mainDetailLog)
            host.ClearLogPage();
    }

    int count = 0;
    // The table is opened only to check that it can be read; the count it returns is not used and
    // the table is closed at once.
    const int rc = db.Engine().OpenCount(VGDESCR, DBFReadOnly, count);
    db.Engine().Close(VGDESCR);
    if (rc != 0) {
        host.ShowLogPage();
        run.Services().LogPageLine(TAppServices::Numbered(1031, DBFErrorText(rc) + QStringLiteral(" Error reading VGDESCR")));
        return;
    }

    TRunControl &control = run.Control();
    control.SetRunState(rsRunning);
    // The total is the width of the marked stretch, not the number of marks: marks 5 and 20 show
    // "Total: 16".
    host.StatusPanel(0, QStringLiteral("Total: %1").arg(m_marks.Last - m_marks.First + 1));
    host.ProgressStart(m_descrCount);

    // The plants of each description, in plant-number order: one pass over
    // the table instead of one per description number.
    const TPlantTable &t = db.Plants();
    // Only plants with a description flag and a DescrNo inside the stretch are collected. Sorting
    // the pairs orders them by description, then by plant number.
    std::vector<std::pair<int, int>> byDescr; // (description, plant)
    for (int p = 1; p <= t.MaxPlantNo(); ++p) {
        const tPlantNumbers &n = t.At(p);
        if (t.IsValidPlantNo(p) && n.DescrFlag && n.DescrNo >= m_marks.First && n.DescrNo <= m_marks.Last)
            byDescr.emplace_back(n.DescrNo, p);
    }
    std::sort(byDescr.begin(), byDescr.end());

    bool go = true;
    for (auto it = byDescr.begin(); go && it != byDescr.end(); ++it) {
        const int d = it->first;
        // Numbers inside the stretch can still be unmarked, for example 6..19 when only 5 and 20
        // were listed.
        if (!markedInBitArray(d))
            continue;
        const int plant = it->second;
        // Checked before the plant filters, so a stop request ends the walk even on plants that
        // would be filtered out.
        if (!control.Continue()) {
            go = false;
            break;
        }
        if (!run.PassesPlantFilters(plant))
            continue;
        tSearchCandidate c;
        c.position = d;
        c.plant = plant;
        int best = 0;
        // GetBestDescrNumber supplies only descFlag here; descrNo is then set to the marked
        // description d.
        t.GetBestDescrNumber(plant, o.bestRelated, best, c.descFlag);
        c.descrNo = d;
        run.AddMatch(c);
        // The progress position is the description number, which matches the range given to
        // ProgressStart.
        host.Progress(d, QStringLiteral("%1/%2").arg(run.MatchCount()).arg(d));
        if (control.IsEnded())
            go = false;
    }
    // An ended state is left in place; only a walk that was not ended returns to idle.
    if (!control.IsEnded())
        control.SetRunState(rsIdle);
    host.ProgressDone();
}

} // namespace

// Numbers above count are already capped by NumberListRanges, and a null valid accepts every
// number. Marked counts only sets that succeed: "3-5,4" with count 10 gives the range 3..5 and
// Marked 3.
tNumberMarks MarkNumbers(tNumberListKind kind, const QString &text, int count, const std::function<bool(int)> &valid,
                         TAppServices &services, TSearchHost &host)
{
    const tKindTexts &texts = kindTexts(kind);
    tNumberMarks marks;
    if (BitArrayCreate(count) != BitResult::Done) {
        services.LogMessage(QString::fromLatin1(texts.createError));
        host.ErrorBox(QString::fromLatin1(texts.boxError), 0);
        return marks;
    }
    marks.Created = true;
    services.LogMessage(QString::fromLatin1(texts.created).arg(count));
    for (const tNumberRange &r : NumberListRanges(text, count))
        for (int n = r.First; n <= r.Last; ++n)
            if ((!valid || valid(n)) && BitArraySet(n) == BitResult::Done)
                ++marks.Marked;
    // Callers check First > 0 and Last >= First before walking the stretch.
    BitArrayFirstLast(marks.First, marks.Last);
    return marks;
}

void ReleaseNumbers(tNumberListKind kind, TAppServices &services)
{
    const tKindTexts &texts = kindTexts(kind);
    services.LogMessage(QString::fromLatin1(BitArrayFree() == BitResult::Done ? texts.deleted : texts.freeError));
}

void ProcessPlantNumbers(TSearchRun &run, const QString &text)
{
    TPlantDatabase &db = run.Database();
    const tNumberMarks marks = MarkNumbers(
        nlPlants, text, db.MaxPlantNo(), [&](int p) { return db.IsValidPlantNo(p); }, run.Services(), run.Host());
    if (!marks.Created)
        return;
    RichPage &page = run.Summary().Page();
    page.BeginUpdate();
    // An empty list, or one with no valid plants, skips the scan, but the array is still freed and
    // the title reset.
    if (marks.First > 0 && marks.Last >= marks.First) {
        const bool nameOrder = !run.Options().sortByNumber;
        run.RunNameScan(skPlantNumber, marks.First, marks.Last, nameOrder, markedInBitArray);
        // With name order the Summary table is rebuilt, and only when something matched.
        if (nameOrder && run.MatchCount() > 0)
            run.Summary().RebuildSummaryTable();
    }
    ReleaseNumbers(nlPlants, run.Services());
    page.EndUpdate();
    run.Host().SetAppTitle(QStringLiteral("Plantora"));
}

bool ProcessGrowers(TSearchRun &run, const QString &text, int growerCount, const std::function<bool(int)> &validGrower,
                    const tGrowerListing &listing, bool preClear)
{
    const tNumberMarks marks = MarkNumbers(nlGrowers, text, growerCount, validGrower, run.Services(), run.Host());
    if (!marks.Created)
        return false;
    RichPage &page = run.Summary().Page();
    page.BeginUpdate();
    bool listed = false;
    // The g > 0 test stops the loop at once when First is -1.
    for (int g = marks.First; g > 0 && g <= marks.Last; ++g) {
        if (!markedInBitArray(g))
            continue;
        if (listing) {
            // preClear is passed until some listing returns true, and listed stays true after
            // that. If the first grower lists nothing, the second still gets preClear.
            listed = listing(g, preClear && !listed) || listed;
        } else {
            // Without a listing, each marked grower is written to the log.
            run.Services().LogMessageForced(QStringLiteral("ProcessGrowers: Grower #%1 marked").arg(g));
        }
    }
    ReleaseNumbers(nlGrowers, run.Services());
    page.EndUpdate();
    if (listed)
        run.Host().ShowLogPage();
    run.Host().SetAppTitle(QStringLiteral("Plantora"));
    return listed;
}

// A cancelled prompt returns false before any array is made. A failed create still returns true,
// because the prompt was answered.
bool ProcessDescriptionNumbers(TSearchRun &run, TPrompts &prompts, QString &remembered)
{
    TPlantDatabase &db = run.Database();
    const int descrCount = db.DescrCount();
    QString answer = remembered;
    if (!prompts.InputQuery(QStringLiteral("Description Number(s) Search"),
                            QStringLiteral("Enter description numbers (1 - %1)").arg(descrCount), answer))
        return false;

    // The marking: an empty answer is "ALL", and "ALL" the whole range.
    const tKindTexts &texts = kindTexts(nlDescriptions);
    TAppServices &services = run.Services();
    if (BitArrayCreate(descrCount) != BitResult::Done) {
        services.LogMessage(QString::fromLatin1(texts.createError));
        run.Host().ErrorBox(QString::fromLatin1(texts.boxError), 0);
        return true;
    }
    services.LogMessage(QString::fromLatin1(texts.created).arg(descrCount));
    // An empty answer becomes "ALL" and then "1..descrCount". The expanded text is remembered only
    // when the array was created.
    const QString text = ExpandAllInNumberList(answer, descrCount);
    remembered = text;
    tNumberMarks marks;
    marks.Created = true;
    // Descriptions get no validity test; every number in the ranges is marked.
    for (const tNumberRange &r : NumberListRanges(text, descrCount))
        for (int n = r.First; n <= r.Last; ++n)
            if (BitArraySet(n) == BitResult::Done)
                ++marks.Marked;
    BitArrayFirstLast(marks.First, marks.Last);

    RichPage &page = run.Summary().Page();
    page.BeginUpdate();
    if (marks.First > 0 && marks.Last >= marks.First) {
        // The walk lives on the stack and occupies the skPlantNumber slot only for the RunOrPause
        // call; the previous test is put back afterwards.
        TDescriptionWalk walk(marks, descrCount);
        TSearchKindTest *previous = run.KindTest(skPlantNumber);
        run.SetKindTest(skPlantNumber, &walk);
        run.RunOrPause(skPlantNumber);
        run.SetKindTest(skPlantNumber, previous);
    }
    ReleaseNumbers(nlDescriptions, services);
    page.EndUpdate();
    run.Host().SetAppTitle(QStringLiteral("Plantora"));
    run.Summary().SummaryEditHead();
    return true;
}

void TPlantNumberKindTest::RunCustom(TSearchRun &run)
{
    // A missing Text function reads as empty, so the whole range 1..MaxPlantNo is used.
    const QString text = ExpandAllInNumberList(Text ? Text() : QString(), run.Database().MaxPlantNo());
    if (SetText)
        SetText(text);
    Remembered = text;
    ProcessPlantNumbers(run, text);
}

void TGrowerNumberKindTest::RunCustom(TSearchRun &run)
{
    // Without GrowerCount the count is 0, and the list expands against "1..0".
    const int count = GrowerCount ? GrowerCount() : 0;
    const QString text = ExpandAllInNumberList(Text ? Text() : QString(), count);
    if (SetText)
        SetText(text);
    Remembered = text;
    const bool listed = ProcessGrowers(run, text, count, ValidGrower, Listing, PreClear);
    if (Finished)
        Finished(listed);
}

QString FullRangeText(int count) { return QStringLiteral("1..%1").arg(count); }
