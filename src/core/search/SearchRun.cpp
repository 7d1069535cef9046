/*
 * Drives one search run. RunOrPause checks the health status and the run state, then hands the
 * chosen kind to one of three paths: a criteria scan over description records, a name scan over
 * the plant table, or the kind's own RunCustom. It then reports the match count and time. Both
 * scans walk plants in name order (through each entry's AltNumber) or in number order, apply the
 * global plant filters, pick each plant's best description and pass matches to AddMatch, which
 * fills the Summary List and stops the run at the match or text limit. The shared TRunControl is
 * set running by each scan, polled for pause and stop, and returned to idle unless the run ended.
 * An optional TCriteriaAnswer supplies verdicts per description so Normal and Basic runs can skip
 * the criteria test of records.
 */
#include "core/search/SearchRun.h"

#include "core/base/AppServices.h"
#include "core/db/PlantDatabase.h"
#include "core/search/CriteriaBoxes.h"
#include "core/search/SummaryList.h"

#include <algorithm>

// Only the Normal Search page and the Quick Searches pages choose a kind; any other page repeats
// lastKind, so a run started from another page reruns the previous search. The Sounds Like quick
// page maps to skNormal, the full criteria scan, and a quick page value not listed in the switch
// also falls back to lastKind.
tSearchKind SearchKindForPage(tMainPage mainPage, tQuickPage quickPage, tSearchKind lastKind)
{
    if (mainPage == tMainPage::NormalSearch)
        return skNormal;
    if (mainPage != tMainPage::QuickSearches)
        return lastKind;
    switch (quickPage) {
    case tQuickPage::Basic:
        return skBasic;
    case tQuickPage::GenusSpecies:
        return skGenusSpecies;
    case tQuickPage::Keyword:
        return skKeyword;
    case tQuickPage::CommonName:
        return skCommonName;
    case tQuickPage::PlantNumber:
        return skPlantNumber;
    case tQuickPage::SoundsLike:
        return skNormal;
    case tQuickPage::Growers:
        return skGrowers;
    }
    return lastKind;
}

// A null host is replaced by the built-in m_nullHost, so m_host is never null and host calls need
// no check; comparing m_host with &m_nullHost later tells whether a real window is attached.
TSearchRun::TSearchRun(TPlantDatabase &db, TAppServices &services, TRunControl &control, TSummaryList &summary,
                       TCriteriaBoxes &boxes, TSizeCriteria &sizes, TSearchHost *host)
    : m_db(db), m_services(services), m_control(control), m_summary(summary), m_boxes(boxes), m_sizes(sizes),
      m_host(host ? host : &m_nullHost)
{
}

// Same rule as the constructor: null selects the built-in host.
void TSearchRun::SetHost(TSearchHost *host) { m_host = host ? host : &m_nullHost; }

// A kind at or beyond kSearchKindCount is ignored, which keeps m_tests in bounds; the pointer is
// stored, not owned.
void TSearchRun::SetKindTest(tSearchKind kind, TSearchKindTest *test)
{
    if (kind < kSearchKindCount)
        m_tests[kind] = test;
}

// Collects every failing filter as a bit rather than stopping at the first, so a caller can list
// them all; PassesPlantFilters only tests the result for zero.
unsigned TSearchRun::PlantFilterFailures(int plant) const
{
    const TPlantTable &t = m_db.Plants();
    // An invalid number returns pfInvalid alone, since there is no entry to test the other filters
    // on.
    if (!t.IsValidPlantNo(plant))
        return pfInvalid;
    const tPlantNumbers &n = t.At(plant);
    unsigned failed = 0;
    if (m_options.pubFilter) {
        bool on;
        // The publication code is a character: '0', '1' and '2' each have their own option and any
        // other character falls to pubOther. With the defaults (only pubPublic on), enabling the
        // filter keeps only plants coded '1'.
        switch (n.PubCode) {
        case '0':
            on = m_options.pubVGSOnly;
            break;
        case '1':
            on = m_options.pubPublic;
            break;
        case '2':
            on = m_options.pubSalesOnly;
            break;
        default:
            on = m_options.pubOther;
            break;
        }
        if (!on)
            failed |= pfPublication;
    }
    // A plant whose NewNumber is a valid plant number counts as replaced.
    if (!m_options.showOld && t.IsValidPlantRange(n.NewNumber)) // replaced by a new plant
        failed |= pfOld;
    if (m_options.digitalMustExist && !n.DigitalFlag)
        failed |= pfDigital;
    // The sales filter applies only when sales mode and showSalesOnly are both on; a SaleCount of
    // zero or less fails it.
    if (m_options.salesMode && m_options.showSalesOnly && n.SaleCount <= 0)
        failed |= pfSales;
    return failed;
}

void TSearchRun::refuseRun()
{
    const THealthStatus &h = m_services.Health();
    // The problem code is printed as four hex digits after the state name, followed by the problem
    // list; the same report goes to the forced log and to the error box.
    const QString report = QString::asprintf(" Report: %s; Code $%4.4x:%s", qPrintable(THealthStatus::StateName(h.State())),
                                             h.Problems(), qPrintable(h.ProblemList()));
    m_services.LogMessageForced(QStringLiteral("* RUN Inhibited: Health Status") + report);
    m_host->ErrorBox(QStringLiteral("Plantora has detected Critical Problem(s).\r") + QStringLiteral("Health Status") + report +
                         QStringLiteral("\r\rHealth Status Warning: Errors Prevent Operation.\r"
                                        "TIP: (bug?) Restart of Plantora may clear the Error.\r"
                                        "Perform \"Help|Application && File Information\""),
                     0);
}

void TSearchRun::RunOrPause(tSearchKind kind)
{
    // The health gate comes before the pause toggle, so a failing status also blocks resuming a
    // paused run.
    if (!m_services.Health().SearchAllowed()) {
        refuseRun();
        return;
    }
    // No run while the control is not ready, and nothing is shown to say so.
    if (m_control.State() == rsNotReady)
        return;
    // Pressing again while a run is active toggles pause instead of starting a second run; the
    // running scan sees the change when it polls the control.
    if (m_control.IsActive()) {
        m_control.TogglePause();
        return;
    }
    m_kind = kind;
    // m_lastKind is what SearchKindForPage repeats when Run is pressed from a page that is not a
    // search page.
    m_lastKind = kind;
    m_host->SetAppTitle(QStringLiteral("Plantora - Searching"));
    m_start = std::chrono::steady_clock::now();
    m_host->RunTimer(true);
    m_totalShown = 0;
    m_matchCount = 0;
    m_summary.ResetSummaryPlants();
    m_summary.Options().salesMode = m_options.salesMode;
    m_summary.Options().bestRelated = m_options.bestRelated;
    m_host->ClearSelectedPlant();
    // Only Normal and Basic count for CriteriaSearchRun(); Keyword scans the same way but is not
    // flagged.
    m_criteriaSearchRun = kind == skNormal || kind == skBasic;

    bool reported = true;
    // Name kinds scan the whole range 1..MaxPlantNo. Plant Number and Growers run their test's
    // RunCustom only when a test is set. Growers gets no result report here, only the timer is
    // stopped.
    switch (kind) {
    case skNormal:
    case skBasic:
    case skKeyword:
        RunCriteriaScan(kind);
        break;
    case skGenusSpecies:
    case skCommonName:
        RunNameScan(kind, 1, m_db.MaxPlantNo());
        break;
    case skPlantNumber:
    case skGrowers:
        if (m_tests[kind])
            m_tests[kind]->RunCustom(*this);
        reported = kind != skGrowers;
        break;
    }
    if (reported)
        ReportSearchResult();
    else
        m_host->RunTimer(false);
    // Unless the control reports the run ended, its state is returned to idle.
    if (!m_control.IsEnded())
        m_control.SetRunState(rsIdle);
    m_host->SetAppTitle(QStringLiteral("Plantora"));
    if (m_options.autoShow)
        m_summary.ShowSelectedPlantInfo();
}

// Only with Auto Clear does a run empty the Summary List and status panels. The log page is
// cleared only when asked for each run and when the main-settings log flag does not keep it.
void TSearchRun::clearForRun()
{
    if (!m_options.autoClear)
        return;
    m_summary.Clear();
    m_host->ClearStatusPanels();
    if (m_options.clearLogEachRun && !m_options.mainDetailLog)
        m_host->ClearLogPage();
}

// Serves the Normal, Basic and Keyword kinds in three phases. First it opens the description
// reader and prepares the second test. Then it may take verdicts from the criteria answer and
// count or mark the plants worth testing. Finally it walks either the answer's kept list or the
// whole table. The function has no early return, so BeginUpdate/EndUpdate and the reader's
// Open/Close always pair up.
void TSearchRun::RunCriteriaScan(tSearchKind kind)
{
    const int maxPlant = m_db.MaxPlantNo();
    const TPlantTable &t = m_db.Plants();
    m_services.ShowProcessMessage(mkSearch, 0xFFFFAA, QStringLiteral("WAIT: Searching Database"));
    m_host->ProgressStart(maxPlant);
    RichPage &page = m_summary.Page();
    page.BeginUpdate();
    m_host->ShowSummaryPage();
    clearForRun();
    m_matchCount = 0;
    m_matchAdded = false;
    m_control.SetRunState(rsRunning);
    m_host->StatusPanel(0, QStringLiteral("Total: %1").arg(maxPlant));
    // Panel 5 is emptied at the start of each criteria run.
    m_host->StatusPanel(5, QString());

    TSearchKindTest *second = m_tests[kind];
    // A search the index may answer reads only the records it lists, so the
    // table is not taken whole until it turns out to be needed.
    const bool mayAnswer = m_answer && (kind == skNormal || kind == skBasic);
    // A nonzero rc is a database error code, turned into text by DBFErrorText.
    const int rc = m_reader.Open(m_db.Engine(), mayAnswer);
    bool go = true;
    if (rc != 0) {
        // Without the table no plant can be tested: said once, as a record
        // read would say it.
        m_services.ShowNumberedError(1151, DBFErrorText(rc) + QStringLiteral(" Error reading VGDESCR at Record 0"));
        go = false;
    } else if (kind == skKeyword && !second) {
        go = false; // no keyword test to run
    } else if (second) {
        go = second->Prepare(*this);
    }
    // Keyword runs apply no box or size criteria, so nothing is compiled for them. The others
    // compile against the open reader before any record is tested.
    if (go && kind != skKeyword)
        m_criteria.Compile(m_boxes, m_sizes, m_options.criteria, m_reader);
    // The plants walked may be kept by the answer: then only they are
    // visited, no filter is tested again, and only their descriptions are
    // decided.
    const std::vector<tSearchCandidate> *kept = go && mayAnswer ? m_answer->PlantWalk(*this) : nullptr;
    // The answer is asked only when the scan can go and the kind may be answered. When it
    // declines, the kept walk is dropped too, since that walk relies on the verdicts being known.
    m_answered = go && mayAnswer && m_answer->Answer(kind, m_boxes, m_sizes, m_options.criteria, m_verdicts, kept);
    if (!m_answered)
        kept = nullptr;
    // With no answer verdictCount is zero, so verdictOf gives cvRead for every description and
    // each record is read and tested.
    const std::size_t verdictCount = m_answered ? m_verdicts.size() : 0;
    // The whole table is read only by a run that will test records itself.
    if (go && !m_answered)
        m_reader.TakeSnapshot();

    // When asked, the plants passing on their verdict alone are counted on
    // the way: with no record to read and no second test they are the run's
    // whole list, however soon the match limit stops it. The Normal kind's
    // second test is the Names page, which looks at the plant table only, as
    // the live counts ask it.
    m_answeredTotal = -1;
    // Counting needs an answered run that was asked to count, with either no second test or the
    // Normal kind's plant-table-only test. Any cvRead verdict met later clears known, because
    // deciding that plant would need its record.
    bool known = m_answered && m_options.countAnsweredTotal && (second == nullptr || kind == skNormal);
    int passing = 0;
    // Descriptions past the end of m_verdicts count as cvRead, and so does every description when
    // nothing was answered. A negative descrNo cast to size_t becomes huge and also counts as
    // cvRead.
    const auto verdictOf = [&](int descrNo) {
        return static_cast<std::size_t>(descrNo) < verdictCount ? m_verdicts[static_cast<std::size_t>(descrNo)]
                                                                : std::uint8_t(TCriteriaAnswer::cvRead);
    };
    // Called only with verdicts that are not cvFail. A pass is counted when the second test, if
    // any, accepts the plant; a cvRead verdict makes the total unknown.
    const auto countPassing = [&](const tSearchCandidate &c, std::uint8_t verdict) {
        if (verdict != TCriteriaAnswer::cvPass)
            known = false;
        else if (!second || second->Accept(*this, c))
            ++passing;
    };

    // Without a kept walk, with every verdict known, the plants worth a look
    // are found in number order, reading the plant table front to back; the
    // walk in name order then passes over the others with a bit test instead
    // of a jump into the table for each. The options, the table and the
    // verdicts stay as they are for the whole run, so the bits do too.
    std::vector<std::uint64_t> worth;
    if (kept) {
        // The kept list already holds only filtered plants that have a description, so the loop
        // just counts, and it stops at the first unknown verdict.
        for (std::size_t i = 0; known && i < kept->size(); ++i) {
            const tSearchCandidate &c = (*kept)[i];
            if (const std::uint8_t verdict = verdictOf(c.descrNo); verdict != TCriteriaAnswer::cvFail)
                countPassing(c, verdict);
        }
    } else if (m_answered) {
        // One bit per plant number from 0 to maxPlant. For example, maxPlant 130 gives 130/64+1 =
        // 3 words, and plant 130 sits in word 2 at bit 2.
        worth.assign(static_cast<std::size_t>(maxPlant) / 64 + 1, 0);
        // This pass uses the same filters and description choice as the walk, so a clear bit means
        // the walk would skip the plant or find it failing.
        for (int p = 1; p <= maxPlant; ++p) {
            if (!PassesPlantFilters(p))
                continue;
            tSearchCandidate c;
            c.plant = p;
            t.GetBestDescrNumber(p, m_options.bestRelated, c.descrNo, c.descFlag);
            const std::uint8_t verdict = verdictOf(c.descrNo);
            // Plants with no description, or whose description fails, stay unmarked.
            if (c.descrNo == 0 || verdict == TCriteriaAnswer::cvFail)
                continue;
            worth[static_cast<std::size_t>(p) / 64] |= std::uint64_t(1) << (p % 64);
            if (known)
                countPassing(c, verdict);
        }
    }
    // If any verdict needed a record, m_answeredTotal stays -1.
    if (known)
        m_answeredTotal = passing;
    // Used only on answered runs, the only ones that size worth. Plant numbers outside 1..maxPlant
    // are never worth a look.
    const auto worthALook = [&](int plant) {
        return plant > 0 && plant <= maxPlant &&
               ((worth[static_cast<std::size_t>(plant) / 64] >> (plant % 64)) & 1u) != 0;
    };

    // A plant passing the filters with a description: tested, or its
    // verdict taken. False: the run ends.
    const auto visit = [&](const tSearchCandidate &c) {
        const std::uint8_t verdict = verdictOf(c.descrNo);
        // A failing verdict visits nothing but still lets the user pause or stop; a running state
        // continues without waiting.
        if (verdict == TCriteriaAnswer::cvFail)
            // Pause and Stop are still heard where no plant is tested.
            return m_control.State() == rsRunning || m_control.WaitWhilePaused();
        const int code = matchDescription(c, kind, verdict == TCriteriaAnswer::cvPass);
        // Any nonzero code shows an error box with the record and plant numbers and returns false,
        // which ends the walk.
        if (code != 0) {
            m_host->ErrorBox(QStringLiteral("Error %1: %2 in VGDESCR Record %3\r\nProcessing Aborted at Plant #%4")
                                 .arg(code)
                                 .arg(DBFErrorText(code))
                                 .arg(c.descrNo)
                                 .arg(c.plant),
                             1016);
            return false;
        }
        // After a test, WaitWhilePaused holds a paused run and tells whether the walk may go on.
        return m_control.WaitWhilePaused();
    };

    // A rate of zero or less is treated as 1, which keeps the division and modulo below defined.
    const int rate = m_options.updateRate > 0 ? m_options.updateRate : 1;
    const bool shown = m_host != &m_nullHost; // without a window nothing is formatted for it
    if (kept) {
        int shownAt = 0;
        for (std::size_t i = 0; go && i < kept->size(); ++i) {
            const tSearchCandidate &c = (*kept)[i];
            // The control's message pump runs once every 32 kept plants.
            if ((i + 1) % 32 == 0)
                m_control.Pump();
            // Progress is redrawn when the position enters a new block of rate positions, or just
            // after a match. With rate 100, a step from position 150 to 230 redraws because
            // 150/100 is 1 and 230/100 is 2.
            if (shown && (c.position / rate != shownAt / rate || m_matchAdded)) {
                shownAt = c.position;
                m_host->Progress(c.position, QStringLiteral("%1/%2").arg(m_matchCount).arg(c.position));
                m_matchAdded = false;
            }
            if (!visit(c))
                break;
        }
    }
    // The walk in name order jumps through the plant table: the entry a few
    // steps ahead is fetched while this one is tested.
    constexpr int kAhead = 8;
    const tPlantNumbers *numbers = t.Numbers();
    const int high = t.HighIndex();
    // Prefetching pays only in name order on a walk that reads records: number order reads the
    // table in sequence, and the answered walk mostly tests bits.
    const bool fetchAhead = !m_options.sortByNumber && !m_answered;
    // Runs only without a kept list; v is the walk position, from 1 to maxPlant.
    for (int v = 1; go && !kept && v <= maxPlant; ++v) {
        // Passing over a plant takes a few nanoseconds: the answered walk
        // need not count down the pump's clock at each.
        if (!m_answered || v % 32 == 0)
            m_control.Pump();
        // The entry eight positions ahead is read for its AltNumber, and that number is checked
        // against HighIndex before the prefetch because it may be negative or out of range.
        if (fetchAhead && v + kAhead <= high) {
            const int ahead = numbers[v + kAhead].AltNumber;
            if (ahead >= 0 && ahead <= high)
                __builtin_prefetch(numbers + ahead);
        }
        // Progress every rate positions, or right after a match was added.
        if (shown && (v % rate == 0 || m_matchAdded)) {
            m_host->Progress(v, QStringLiteral("%1/%2").arg(m_matchCount).arg(v));
            m_matchAdded = false;
        }
        // In number order the position is the plant number itself.
        const int plant = m_options.sortByNumber ? v : t.At(v).AltNumber;
        if (m_answered && !worthALook(plant)) {
            // Pause and Stop are still heard where no plant is tested.
            if (m_control.State() != rsRunning && !m_control.WaitWhilePaused())
                break;
            continue;
        }
        // On an answered run a set bit already implies the filters pass; on other runs this is the
        // first filter test.
        if (!PassesPlantFilters(plant))
            continue;
        tSearchCandidate c;
        c.position = v;
        c.plant = plant;
        t.GetBestDescrNumber(plant, m_options.bestRelated, c.descrNo, c.descFlag);
        // A plant without a description is never tested.
        if (c.descrNo == 0)
            continue;
        if (!visit(c))
            break;
    }
    // Reached on every path, including the breaks for errors, stop and the match limit.
    m_reader.Close();

    // The final panels show maxPlant and no description, whatever plant the walk stopped at.
    m_host->StatusPanel(1, QStringLiteral("Plant: %1").arg(maxPlant));
    m_host->StatusPanel(2, QStringLiteral("(Descr: NONE)"));
    m_host->StatusPanel(3, QStringLiteral("Found: %1").arg(m_matchCount));
    if (!m_control.IsEnded())
        m_control.SetRunState(rsIdle);
    m_host->ProgressDone();
    page.EndUpdate();
}

// Reads the candidate's record, applies the kind's criteria test unless tested, then the second
// test, and adds a match. A refused plant returns 0 just like a match; only a read failure returns
// nonzero.
int TSearchRun::matchDescription(const tSearchCandidate &c, tSearchKind kind, bool tested)
{
    const int rc = m_reader.Read(c.descrNo);
    // A read failure shows the numbered error, sets the run idle and returns 1151, which visit
    // turns into an abort of the walk.
    if (rc != 0) {
        m_services.ShowNumberedError(1151, DBFErrorText(rc) + QStringLiteral(" Error reading VGDESCR at Record ") +
                                               QString::number(c.descrNo));
        m_control.SetRunState(rsIdle);
        return 1151;
    }
    // Keyword has no criteria test here, only its second test; Normal uses the full test and Basic
    // the basic one.
    if (!tested && kind == skNormal && !m_criteria.Full(m_reader))
        return 0;
    if (!tested && kind == skBasic && !m_criteria.Basic(m_reader))
        return 0;
    TSearchKindTest *second = m_tests[kind];
    if (second && !second->Accept(*this, c))
        return 0;
    AddMatch(c);
    return 0;
}

// Status panels are updated only for a real host. The limit is checked after each insert, so the
// match that reaches the limit is still listed.
void TSearchRun::AddMatch(const tSearchCandidate &c, bool nameOrder)
{
    m_summary.InsertSummListEntry(c.plant, c.descrNo, c.descFlag, nameOrder);
    ++m_matchCount;
    m_matchAdded = true;
    if (m_host != &m_nullHost) {
        m_host->StatusPanel(1, QStringLiteral("Plant: %1").arg(c.plant));
        m_host->StatusPanel(2, c.descrNo > 0 ? QStringLiteral("(Descr: %1)").arg(c.descrNo) : QStringLiteral("(Descr: NONE)"));
        m_host->StatusPanel(3, QStringLiteral("Found: %1").arg(m_matchCount));
    }
    CheckMatchLimit();
}

void TSearchRun::CheckMatchLimit()
{
    // With limit 100, the 100th match sets the run stopped. matchesOff turns off only the count
    // limit, never the Summary List text limit.
    if ((!m_options.matchesOff && m_matchCount >= m_options.matchLimit) ||
        m_summary.TextLength() > m_options.summaryTextLimit)
        m_control.SetRunState(rsStopped);
}

// Positions are clamped to 1..MaxPlantNo, and an empty range gives size 0 and no iterations.
// m_totalShown is reset only by RunOrPause, so several scans within one RunCustom add up in the
// Total panel.
void TSearchRun::RunNameScan(tSearchKind kind, int first, int last, bool nameOrder, const std::function<bool(int)> &marked)
{
    const TPlantTable &t = m_db.Plants();
    first = std::max(first, 1);
    last = std::min(last, m_db.MaxPlantNo());
    const int size = last >= first ? last - first + 1 : 0;
    m_host->ClearStatusPanels();
    m_host->ShowSummaryPage();
    clearForRun();
    m_control.SetRunState(rsRunning);
    m_totalShown += size;
    m_host->StatusPanel(0, QStringLiteral("Total: %1").arg(m_totalShown));
    m_host->ProgressStart(size);
    m_matchCount = 0;

    TSearchKindTest *test = m_tests[kind];
    // Plant Number needs no test: every plant that passes the filters is added. Other kinds do
    // nothing without a test or when its Prepare refuses.
    bool go = kind == skPlantNumber || (test && test->Prepare(*this));
    // The plants the kind's test can take, when it decided them all at once.
    const std::vector<std::uint64_t> *candidates = go && kind != skPlantNumber && test ? test->Candidates() : nullptr;
    const std::size_t candidateWords = candidates ? candidates->size() : 0;
    const std::uint64_t *candidateBits = candidates ? candidates->data() : nullptr;
    // Plants outside the bit vector, negative numbers included, count as candidates, so a short
    // vector never hides a plant.
    const auto candidate = [&](int plant) {
        const auto p = static_cast<std::size_t>(plant);
        return plant < 0 || p / 64 >= candidateWords || ((candidateBits[p / 64] >> (p % 64)) & 1u) != 0;
    };
    const int rate = m_options.updateRate > 0 ? m_options.updateRate : 1;
    // Name order through AltNumber applies only with no marked function, a kind other than Plant
    // Number, and number sorting off; otherwise the plant is the position itself.
    const bool nameWalk = !(marked || kind == skPlantNumber || m_options.sortByNumber);
    constexpr int kAhead = 8;
    const tPlantNumbers *numbers = t.Numbers();
    const int high = t.HighIndex();
    // With the candidates known, the names a Summary List entry copies lie in
    // unrelated places of memory: a candidate's texts entry is fetched well
    // ahead, the name texts it points to once the entry has arrived.
    constexpr int kTextsAhead = 48;
    constexpr int kNamesAhead = 24;
    constexpr int kSizesAhead = 12;
    // Text prefetches need the test's candidate bits and name order.
    const bool fetchNames = candidateBits && nameWalk;
    const TDescrSizesTable &sizeTable = m_db.SizesTable();
    const int sizeCount = sizeTable.Count();
    // A text's data and the header before it, which a copy counts up.
    const auto fetchText = [](const QString &text) {
        const char *d = reinterpret_cast<const char *>(text.constData());
        __builtin_prefetch(d - 16);
        __builtin_prefetch(d);
    };
    for (int i = first; go && i <= last; ++i) {
        if (marked && !marked(i))
            continue;
        if (nameWalk && i + kAhead <= high) {
            const int ahead = numbers[i + kAhead].AltNumber;
            if (ahead >= 0 && ahead <= high)
                __builtin_prefetch(numbers + ahead);
        }
        // Three distances ahead: the texts entry at 48, its name strings at 24 once that entry
        // should have arrived, and the size strings at 12 once the size entry has, so each fetch
        // reads memory an earlier fetch brought in.
        if (fetchNames) {
            if (i + kTextsAhead <= high) {
                const int ahead = numbers[i + kTextsAhead].AltNumber;
                if (ahead >= 0 && ahead <= high && candidate(ahead)) {
                    // Genus to Synonym: the first 128 bytes of the entry.
                    const char *x = reinterpret_cast<const char *>(&t.Texts(ahead));
                    __builtin_prefetch(x);
                    __builtin_prefetch(x + 64);
                    __builtin_prefetch(x + 127);
                    __builtin_prefetch(numbers + ahead);
                }
            }
            if (i + kNamesAhead <= high) {
                const int ahead = numbers[i + kNamesAhead].AltNumber;
                if (ahead >= 0 && ahead <= high && candidate(ahead)) {
                    const tPlantTexts &x = t.Texts(ahead);
                    fetchText(x.Genus);
                    fetchText(x.Species);
                    fetchText(x.CommonName);
                    fetchText(x.Synonym);
                    // Its own description's sizes, which the entry shows.
                    const int d = numbers[ahead].DescrNo;
                    if (d >= 1 && d <= sizeCount)
                        __builtin_prefetch(&sizeTable.Entry(d));
                }
            }
            if (i + kSizesAhead <= high) {
                const int ahead = numbers[i + kSizesAhead].AltNumber;
                if (ahead >= 0 && ahead <= high && candidate(ahead)) {
                    const int d = numbers[ahead].DescrNo;
                    if (d >= 1 && d <= sizeCount) {
                        fetchText(sizeTable.Entry(d).HeightStr);
                        fetchText(sizeTable.Entry(d).WidthStr);
                    }
                }
            }
        }
        const int plant = nameWalk ? t.At(i).AltNumber : i;
        // Continue is polled at every position marked did not skip, before any filter test; false
        // ends the scan.
        if (!m_control.Continue())
            break;
        // A plant the test cannot take is passed by, unless progress is due
        // at it (which shows only plants that pass the filters).
        if (candidateBits && !candidate(plant) && (i - first + 1) % rate != 0)
            continue;
        if (!PassesPlantFilters(plant))
            continue;
        tSearchCandidate c;
        c.position = i;
        c.plant = plant;
        t.GetBestDescrNumber(plant, m_options.bestRelated, c.descrNo, c.descFlag);
        // Progress counts positions from first. With first 1 and rate 100, it reports at positions
        // 100, 200 and so on, and each report also shows the plant in panel 1.
        if ((i - first + 1) % rate == 0) {
            m_host->Progress(i - first + 1, QStringLiteral("%1/%2").arg(m_matchCount).arg(i - first + 1));
            m_host->StatusPanel(1, QStringLiteral("Plant: %1").arg(plant));
        }
        // With Quick Searches Require Description on, plants without a description are passed
        // over; otherwise they can still match with descrNo 0.
        if (m_options.quickDescr && c.descrNo == 0)
            continue;
        if (kind != skPlantNumber && !(test && test->Accept(*this, c)))
            continue;
        AddMatch(c, nameOrder);
    }
    // Entries inserted by name are flushed once, after the whole walk.
    if (nameOrder)
        m_summary.FlushNameOrder();
    m_host->StatusPanel(3, QStringLiteral("Found: %1").arg(m_matchCount));
    m_host->ProgressDone();
    if (!m_control.IsEnded())
        m_control.SetRunState(rsIdle);
}

void TSearchRun::ReportSearchResult()
{
    // A run is reported as stopped when the match limit or Stop left it in rsStopped; the state is
    // then forced back to idle.
    const bool stopped = m_control.State() == rsStopped;
    m_services.ShowProcessMessage(mkInformation, clMsgRed,
                                  (stopped ? QStringLiteral("Stopped at %1 Matches") : QStringLiteral("Finished with %1 Matches"))
                                      .arg(m_matchCount));
    m_host->RunTimer(false);
    // Earlier result lines are removed before the new line is appended.
    m_summary.RemoveResultLines();
    const QString time = SearchTimeText();
    m_summary.Page().AppendLine(QStringLiteral("This Search %1%2 Matches in %3")
                                    .arg(stopped ? QStringLiteral("Stopped at ") : QStringLiteral("Found "))
                                    .arg(m_matchCount)
                                    .arg(time),
                                lsPlain);
    m_host->StatusPanel(4, time);
    m_summary.SummaryEditHead();
    m_control.SetRunState(rsIdle);
}

QString TSearchRun::SearchTimeText() const
{
    const auto elapsed = std::chrono::steady_clock::now() - m_start;
    return SearchTimeText(std::chrono::duration<double>(elapsed).count());
}

QString TSearchRun::SearchTimeText(double seconds)
{
    // Negative times clamp to 0. For example, 3.24 seconds prints "3.2 secs." and 12.6 prints "13
    // secs.".
    if (seconds < 0)
        seconds = 0;
    return seconds < 10 ? QString::asprintf("%.1f secs.", seconds) : QString::asprintf("%.0f secs.", seconds);
}

bool TSearchRun::SetUpdateRate(int rate)
{
    // Any other rate leaves the option unchanged and returns false.
    if (rate != 1 && rate != 10 && rate != 100 && rate != 1000)
        return false;
    m_options.updateRate = rate;
    return true;
}

QString MatchLimitCaption(int matchLimit, bool matchesOff)
{
    return QStringLiteral("Match Limit (%1)...").arg(matchesOff ? QStringLiteral("Off") : QString::number(matchLimit));
}

bool IsFixedMatchLimit(int matchLimit)
{
    return matchLimit == 1 || matchLimit == 10 || matchLimit == 100 || matchLimit == 1000;
}

QString TSearchRun::MatchLimitCaption() const { return ::MatchLimitCaption(m_options.matchLimit, m_options.matchesOff); }

bool TSearchRun::SetMatchLimit(int value, int &otherTag)
{
    // The value is clamped to 1..1000 first, so 0 becomes 1 and 5000 becomes 1000, both fixed. A
    // value such as 250 is not fixed: otherTag takes 250 and the limit is switched on. A fixed
    // value leaves matchesOff and otherTag untouched.
    value = std::clamp(value, 1, 1000);
    m_options.matchLimit = value;
    const bool fixed = IsFixedMatchLimit(value);
    if (!fixed) {
        otherTag = value;
        m_options.matchesOff = false;
    }
    return fixed;
}

void TSearchRun::reset(bool full)
{
    // Refused while a run is active or paused. Listeners run last, after the built-in parts have
    // been reset.
    if (m_control.IsActive())
        return;
    m_summary.Clear();
    m_host->ClearStatusPanels();
    if (m_options.clearLogEachRun && !m_options.mainDetailLog)
        m_host->ClearLogPage();
    m_boxes.ResetSelections();
    m_sizes.Reset();
    if (full)
        m_sizes.rainfallEnabled = true;
    for (const auto &l : m_resetListeners)
        l(full);
}

tRunControlStates RunControlStatesFor(tRunState state, tMainPage page, bool salesFilterOn, bool hasSearchString,
                                      bool plantShown)
{
    tRunControlStates c;
    // rsStopped counts as idle for the menus and page actions.
    const bool idle = state == rsIdle || state == rsStopped;
    c.runCaption = TRunControl::RunCaption(state);
    // The running glyph takes precedence over the sales-filter glyph.
    c.runGlyph = state == rsRunning ? 2 : salesFilterOn ? 1 : 0;
    c.runButtonDown = state == rsRunning || state == rsPaused;
    // Relies on the enum order: every state from rsRunning through rsStopped enables Run.
    c.runEnabled = state >= rsRunning && state <= rsStopped;
    c.pauseStopEnabled = state == rsRunning || state == rsPaused;
    c.menusEnabled = idle;
    c.searchMenuEnabled = state != rsNotReady;
    // Find works only when idle, and only on the Summary List, notebook and log pages; Find Next
    // also needs a search string.
    c.findEnabled = idle && (page == tMainPage::SummaryList || page == tMainPage::NoteBook || page == tMainPage::LogErrors);
    c.findNextEnabled = c.findEnabled && hasSearchString;
    // A page that shows something prints it: the plant's own pages only while a plant is shown.
    c.quickPrintEnabled = idle && (page == tMainPage::SummaryList || page == tMainPage::NoteBook ||
                                   (plantShown && (page == tMainPage::SelectedPlant || page == tMainPage::Notes)));
    c.stepEnabled = idle && (page == tMainPage::SummaryList || page == tMainPage::NoteBook || page == tMainPage::SelectedPlant);
    return c;
}

tResetButton ResetButtonFor(tMainPage page, bool fullResetOption)
{
    // The search pages give a full or a selection reset, with picture 1 or 0, and every other
    // listed page gives a clear with picture 2. A page not listed gets an empty button.
    switch (page) {
    case tMainPage::QuickSearches:
    case tMainPage::NormalSearch:
        if (fullResetOption)
            return {QStringLiteral("Full Reset"), QStringLiteral("Reset ALL Settings"), 1};
        return {QStringLiteral("Sel'n Clear"), QStringLiteral("Clear Criteria Selections Only"), 0};
    case tMainPage::SummaryList:
        return {QStringLiteral("Clear List"), QStringLiteral("Clear Summary List Page"), 2};
    case tMainPage::SelectedPlant:
        return {QStringLiteral("Clear Info"), QStringLiteral("Clear Selected Plant Page"), 2};
    case tMainPage::NoteBook:
        return {QStringLiteral("Clear NB"), QStringLiteral("Clear Entire NoteBook"), 2};
    case tMainPage::Notes:
        return {QStringLiteral("Clear Notes"), QStringLiteral("Clear Notes"), 2};
    case tMainPage::LogErrors:
        return {QStringLiteral("Clear Log"), QStringLiteral("Clear Log/Errors Page"), 2};
    }
    return {};
}
