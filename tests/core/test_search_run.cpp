// The search run over a small database: which plants a Normal and a Basic
// search list and in what order, the match limit, pause and stop from a
// scripted pump, the health gate, the result line, a record that cannot be
// read, and the hook through which the other kinds plug in.
#include "SearchFixture.h"

#include "core/search/SearchRun.h"
#include "core/search/SummaryList.h"

#include <QFile>

#include <cstring>

using namespace searchfixture;

namespace {

class SearchRunTest : public SearchDb {
protected:
    // The summary list writes to the memory page, and the run reads from the fixture database.
    // Sales mode and auto-show are turned off, and a pump with interval 0 is installed so it runs
    // at every position; the pause and stop scripts rely on that.
    void SetUp() override
    {
        SearchDb::SetUp();
        summary = std::make_unique<TSummaryList>(page, *db, services, &host);
        run = std::make_unique<TSearchRun>(*db, services, control, *summary, boxes, sizes, &host);
        tSearchOptions &o = run->Options();
        o.salesMode = false; // the fixture has no sales
        o.autoShow = false;
        control.SetRunState(rsIdle);
        control.SetPump([this](bool wait) { pumpScript(wait); }, 0);
    }

    // Plants are returned in the order the summary lists them.
    std::vector<int> listed() const { return summary->SummaryPlants(); }

    // The pump: counts calls and runs the script's step for this call.
    void pumpScript(bool wait)
    {
        // Wait calls come while the run is paused. The script receives the running call number, so
        // tests that reuse onPump reset both counters first.
        ++pumps;
        if (wait)
            ++waits;
        if (onPump)
            onPump(pumps, wait);
    }

    QStringList resultLines() const
    {
        QStringList l;
        for (int i = 0; i < page.LineCount(); ++i)
            if (page.LineText(i).startsWith(QLatin1String("This Search ")))
                l << page.LineText(i);
        return l;
    }

    MemoryPage page;
    RecordingHost host;
    TRunControl control;
    TSizeCriteria sizes;
    std::unique_ptr<TSummaryList> summary;
    std::unique_ptr<TSearchRun> run;
    int pumps = 0;
    int waits = 0;
    std::function<void(int, bool)> onPump;
};

} // namespace

TEST_F(SearchRunTest, NormalSearchListsPlantsInNameOrder)
{
    run->RunOrPause(skNormal);
    // Grevillea has no description, Eremophila glabra was replaced.
    EXPECT_EQ(listed(), (std::vector<int>{10, 3, 7, 1, 6, 4}));
    EXPECT_EQ(run->MatchCount(), 6);
    EXPECT_EQ(control.State(), rsIdle);
    EXPECT_TRUE(services.processMessages.contains(QStringLiteral("Finished with 6 Matches")));
    ASSERT_EQ(resultLines().size(), 1);
    EXPECT_TRUE(resultLines().first().startsWith(QLatin1String("This Search Found 6 Matches in ")));
    EXPECT_TRUE(resultLines().first().endsWith(QLatin1String(" secs.")));
    EXPECT_TRUE(run->CriteriaSearchRun());
    EXPECT_EQ(host.titles, (QStringList{"Plantora - Searching", "Plantora"}));
    EXPECT_EQ(host.panels[3], QStringLiteral("Found: 6"));
    EXPECT_TRUE(run->Reader().UsesSnapshot());

    run->Options().sortByNumber = true;
    run->RunOrPause(skNormal);
    EXPECT_EQ(listed(), (std::vector<int>{1, 3, 4, 6, 7, 10}));

    run->Options().showOld = true;
    run->RunOrPause(skNormal);
    // The old plant shows with its new plant's description.
    EXPECT_EQ(listed(), (std::vector<int>{1, 3, 4, 5, 6, 7, 10}));
}

TEST_F(SearchRunTest, CriteriaRestrictTheSearch)
{
    struct Case {
        const char *what;
        std::function<void()> set;
        std::vector<int> expected;
    };
    // item toggles entry i of the box registered under that code.
    auto item = [this](std::uint8_t code, int i) { boxes.Box(code)->ToggleItem(i); };
    const Case cases[] = {
        {"shrubs, with the plant without form code", [&] { item(0x21, 4); }, {3, 7, 1, 6, 4}},
        {"shrubs, no assumed form", [&] { item(0x21, 4); run->Options().criteria.assumeShrub = false; }, {3, 1, 6, 4}},
        {"shrub and groundcover (ALL)", [&] { item(0x21, 4); item(0x21, 2); boxes.Box(0x21)->SetAllMode(); }, {6}},
        {"no prickly plants", [&] { item(0xB1, 1); }, {10, 3, 7, 6, 4}},
        {"medium water, estimated from damp soils", [&] { item(0x49, 2); }, {3}},
        {"medium water, no estimate", [&] { item(0x49, 2); run->Options().criteria.estimatedWater = false; }, {}},
        {"low water from the code", [&] { item(0x49, 1); }, {1}},
        {"any 3 seasons", [&] { item(0x37, 6); }, {7}},
        {"all year", [&] { item(0x37, 7); }, {}},
        {"at least 3m high", [&] { sizes.height.SetMinIndex(10); }, {10}},
        {"publication filter: public only", [&] { run->Options().pubFilter = true; }, {10, 3, 7, 1, 6}},
    };
    for (const Case &c : cases) {
        // Boxes, sizes, criteria and the publication flag are all reset first, so each case starts
        // from the same state.
        boxes.ResetSelections();
        sizes.Reset();
        run->Options().criteria = {};
        run->Options().pubFilter = false;
        c.set();
        run->RunOrPause(skNormal);
        EXPECT_EQ(listed(), c.expected) << c.what;
    }
}

TEST_F(SearchRunTest, BasicSearchIgnoresTheOtherBoxes)
{
    // This item makes a Normal search find nothing. A Basic search reads only the twin boxes, so
    // the item does not affect it.
    boxes.Box(0x37)->ToggleItem(7); // "All Year": no plant has it
    run->RunOrPause(skNormal);
    EXPECT_TRUE(listed().empty());
    boxes.Twin(0x21)->ToggleItem(1); // Tree, on the Basic page
    run->RunOrPause(skBasic);
    EXPECT_EQ(listed(), (std::vector<int>{10}));
    EXPECT_TRUE(run->CriteriaSearchRun());
}

TEST_F(SearchRunTest, StopsAtExactlyTheMatchLimit)
{
    run->Options().matchLimit = 2;
    run->RunOrPause(skNormal);
    // Run stops once the second match is found, and then returns to idle.
    EXPECT_EQ(listed(), (std::vector<int>{10, 3}));
    EXPECT_TRUE(services.processMessages.contains(QStringLiteral("Stopped at 2 Matches")));
    ASSERT_EQ(resultLines().size(), 1);
    EXPECT_TRUE(resultLines().first().startsWith(QLatin1String("This Search Stopped at 2 Matches in ")));
    EXPECT_EQ(control.State(), rsIdle);

    run->Options().matchesOff = true;
    run->RunOrPause(skNormal);
    // matchesOff ignores the limit of 2, which still appears in the caption as "Off".
    EXPECT_EQ(run->MatchCount(), 6);
    EXPECT_EQ(run->MatchLimitCaption(), QStringLiteral("Match Limit (Off)..."));
}

TEST_F(SearchRunTest, PauseAndStopFromTheScriptedPump)
{
    // Pause at the third position, resume after three waits.
    onPump = [this](int call, bool wait) {
        // Run while running pauses, after which each pump is a wait. The third wait resumes, and
        // the run still finishes with all 6 matches.
        if (call == 3 && !wait)
            run->RunOrPause(skNormal); // Run while running pauses
        else if (wait && waits == 3)
            run->RunOrPause(skNormal); // and resumes
    };
    run->RunOrPause(skNormal);
    EXPECT_EQ(waits, 3);
    EXPECT_EQ(run->MatchCount(), 6);
    EXPECT_TRUE(services.processMessages.contains(QStringLiteral("Finished with 6 Matches")));

    // Stop at the second position: the plant of that position is still
    // tested, then the run ends.
    pumps = waits = 0;
    onPump = [this](int call, bool) {
        if (call == 2)
            run->Stop();
    };
    run->RunOrPause(skNormal);
    // The plant at the stopped position is still tested; the run ends after plant 3.
    EXPECT_EQ(listed(), (std::vector<int>{10, 3}));
    EXPECT_TRUE(services.processMessages.contains(QStringLiteral("Stopped at 2 Matches")));

    // Stop while paused leaves at once.
    pumps = waits = 0;
    onPump = [this](int call, bool wait) {
        // The first pump pauses the run, and the first wait stops it, so only plant 10 has been
        // tested.
        if (call == 1 && !wait)
            control.TogglePause();
        else if (wait)
            run->Stop();
    };
    run->RunOrPause(skNormal);
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(listed(), (std::vector<int>{10}));
    EXPECT_TRUE(resultLines().first().startsWith(QLatin1String("This Search Stopped at 1 Matches")));
}

TEST_F(SearchRunTest, PumpIsTimedNotPerPlant)
{
    // Interval 60000: the run ends before the pump is ever due, so it is never called.
    control.SetPump([this](bool wait) { pumpScript(wait); }, 60000);
    run->RunOrPause(skNormal);
    EXPECT_EQ(pumps, 0);
    EXPECT_EQ(run->MatchCount(), 6);
}

TEST_F(SearchRunTest, HealthGateRefusesTheRun)
{
    // A major health status blocks the run. The page stays empty, and a log line with the problem
    // text and one error box explain why.
    services.health.SetHealthProbs(hpNoDesCode);
    services.health.SetHealthMajor();
    run->RunOrPause(skNormal);
    EXPECT_TRUE(page.IsEmpty());
    EXPECT_EQ(control.State(), rsIdle);
    ASSERT_FALSE(services.logLines.isEmpty());
    EXPECT_EQ(services.logLines.last(), QStringLiteral("* RUN Inhibited: Health Status Report: Major; Code $0008:") +
                                            THealthStatus::ProblemText(hpNoDesCode));
    ASSERT_EQ(host.errorBoxes.size(), 1);
    EXPECT_TRUE(host.errorBoxes.first().startsWith(QLatin1String("Plantora has detected Critical Problem(s).\r")));
    EXPECT_TRUE(host.errorBoxes.first().endsWith(QLatin1String("Perform \"Help|Application && File Information\"")));
}

TEST_F(SearchRunTest, OneResultLineWithoutAutoClear)
{
    // With autoClear off the second run adds to the summary. The page still holds a single result
    // line, that of the last run, and rebuilding the summary shows both runs' plants.
    run->Options().autoClear = false;
    boxes.Box(0x21)->ToggleItem(1); // trees
    run->RunOrPause(skNormal);
    boxes.ResetSelections();
    boxes.Box(0x21)->ToggleItem(2); // groundcovers
    run->RunOrPause(skNormal);
    EXPECT_EQ(resultLines().size(), 1);
    EXPECT_TRUE(resultLines().first().startsWith(QLatin1String("This Search Found 1 Matches")));
    summary->RebuildSummaryTable();
    EXPECT_EQ(listed(), (std::vector<int>{10, 6}));
}

TEST_F(SearchRunTest, UnreadableRecordAbortsWithTheMatchesSoFar)
{
    // Mark Banksia's description (record 2) deleted behind the program's back.
    QFile f(descrFile());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const QByteArray all = f.readAll();
    ASSERT_GE(all.size(), 32);
    const tHDRrec h = DBFDecodeHeader(reinterpret_cast<const std::uint8_t *>(all.constData()));
    ASSERT_TRUE(f.seek(h.HeaderBytes + h.RecBytes));
    ASSERT_EQ(f.write("*", 1), 1);
    f.close();

    run->RunOrPause(skNormal);
    // The scan aborts at plant 3 with error 1151 and help context 1016. The match found before it
    // is kept and reported as finished.
    EXPECT_EQ(listed(), (std::vector<int>{10}));
    EXPECT_TRUE(services.errors.contains(QStringLiteral("1151: Deleted Error reading VGDESCR at Record 2")));
    ASSERT_EQ(host.errorBoxes.size(), 1);
    EXPECT_EQ(host.errorBoxes.first(), QStringLiteral("Error 1151: ??? in VGDESCR Record 2\r\nProcessing Aborted at Plant #3"));
    EXPECT_EQ(host.helpContexts.first(), 1016);
    EXPECT_TRUE(services.processMessages.contains(QStringLiteral("Finished with 1 Matches")));
    EXPECT_EQ(control.State(), rsIdle);
}

namespace {

// A name test as the next kinds plug in: plants whose genus begins with a letter.
class GenusLetterTest : public TSearchKindTest {
public:
    bool Prepare(TSearchRun &) override
    {
        ++prepared;
        // Returning false ends the scan before any plant is tested.
        return letter != 0;
    }
    bool Accept(TSearchRun &run, const tSearchCandidate &c) override
    {
        return run.Database().GetGenus(c.plant).startsWith(QLatin1Char(letter));
    }
    char letter = 'E';
    int prepared = 0;
};

// A number list: the marked plants, listed by name.
class MarkedNumbersTest : public TSearchKindTest {
public:
    void RunCustom(TSearchRun &run) override
    {
        // RunCustom runs its own scan over every plant number, accepting only the marked ones. The
        // summary is rebuilt only when something matched.
        run.RunNameScan(skPlantNumber, 1, run.Database().MaxPlantNo(), true, [this](int i) { return marked.contains(i); });
        if (run.MatchCount() > 0)
            run.Summary().RebuildSummaryTable();
    }
    QList<int> marked;
};

} // namespace

TEST_F(SearchRunTest, KindTestsPlugIntoTheDispatch)
{
    GenusLetterTest names;
    run->SetKindTest(skGenusSpecies, &names);
    run->RunOrPause(skGenusSpecies);
    EXPECT_EQ(names.prepared, 1);
    // Prepare runs once per run. A kind test is not a criteria search, and all plants count as
    // shown.
    EXPECT_EQ(listed(), (std::vector<int>{6}));
    EXPECT_FALSE(run->CriteriaSearchRun());
    EXPECT_EQ(run->TotalShown(), db->MaxPlantNo());

    // "Quick Searches Require Description" keeps Grevillea out.
    names.letter = 'G';
    // With quickDescr on, plant 2 (no description) is skipped; turning it off admits plant 2.
    run->RunOrPause(skGenusSpecies);
    EXPECT_TRUE(listed().empty());
    run->Options().quickDescr = false;
    run->RunOrPause(skGenusSpecies);
    EXPECT_EQ(listed(), (std::vector<int>{2}));

    // Prepare can end the scan before any plant.
    names.letter = 0;
    run->RunOrPause(skGenusSpecies);
    EXPECT_TRUE(services.processMessages.contains(QStringLiteral("Finished with 0 Matches")));

    // Plant numbers found in number order are listed by name.
    MarkedNumbersTest numbers;
    numbers.marked = {1, 4, 10};
    run->SetKindTest(skPlantNumber, &numbers);
    run->RunOrPause(skPlantNumber);
    // Plants accepted in number order are listed by name, and the first page line leads with plant
    // 10.
    EXPECT_EQ(listed(), (std::vector<int>{10, 1, 4}));
    EXPECT_EQ(LeaderNumber(page.LineText(0)), 10);
}

TEST(SearchKinds, PageChoosesTheKind)
{
    // The Normal page always gives skNormal. On the Quick page, Sounds Like gives skNormal and
    // Keyword gives skKeyword. The Summary page keeps the kind passed in.
    EXPECT_EQ(SearchKindForPage(tMainPage::NormalSearch, tQuickPage::Keyword, skBasic), skNormal);
    EXPECT_EQ(SearchKindForPage(tMainPage::QuickSearches, tQuickPage::SoundsLike, skBasic), skNormal);
    EXPECT_EQ(SearchKindForPage(tMainPage::QuickSearches, tQuickPage::Keyword, skBasic), skKeyword);
    EXPECT_EQ(SearchKindForPage(tMainPage::SummaryList, tQuickPage::Keyword, skCommonName), skCommonName);
    // Under the threshold the time is shown with one decimal, above it as whole seconds rounded:
    // 0.345 gives 0.3, 12.6 gives 13.
    EXPECT_EQ(TSearchRun::SearchTimeText(0.345), QStringLiteral("0.3 secs."));
    EXPECT_EQ(TSearchRun::SearchTimeText(12.6), QStringLiteral("13 secs."));
    EXPECT_EQ(TRunControl::RunCaption(rsPaused), QStringLiteral("Resume"));
}

TEST_F(SearchRunTest, ResetsClearTheSearchModels)
{
    QList<bool> heard;
    run->AddResetListener([&](bool full) { heard << full; });
    boxes.Box(0x21)->ToggleItem(4);
    sizes.height.SetMinIndex(3);
    sizes.rainfallEnabled = false;
    run->RunOrPause(skNormal);
    ASSERT_FALSE(page.IsEmpty());

    control.SetRunState(rsPaused); // a paused run keeps everything
    // A paused run keeps page and models, and the listeners hear nothing.
    run->SelectionReset();
    EXPECT_FALSE(page.IsEmpty());
    EXPECT_TRUE(heard.isEmpty());

    control.SetRunState(rsIdle);
    run->SelectionReset();
    EXPECT_TRUE(page.IsEmpty());
    EXPECT_TRUE(boxes.Box(0x21)->IsSet(0));
    EXPECT_FALSE(boxes.Box(0x21)->IsSet(4));
    // An idle selection reset clears the page, returns the box to its item 0 and restores the full
    // height range. rainfallEnabled changes only on FullReset.
    EXPECT_TRUE(sizes.height.IsFullRange());
    EXPECT_FALSE(sizes.rainfallEnabled);
    run->FullReset();
    EXPECT_TRUE(sizes.rainfallEnabled);
    // Listeners receive false for a selection reset and true for a full reset.
    EXPECT_EQ(heard, (QList<bool>{false, true}));
    EXPECT_EQ(ResetButtonFor(tMainPage::NormalSearch, false).caption, QStringLiteral("Sel'n Clear"));
    EXPECT_EQ(ResetButtonFor(tMainPage::NoteBook, false).hint, QStringLiteral("Clear Entire NoteBook"));
}

TEST(SearchControls, StatesFollowTheRun)
{
    const tRunControlStates running = RunControlStatesFor(rsRunning, tMainPage::SummaryList, false, true);
    EXPECT_EQ(running.runCaption, QStringLiteral("Pause"));
    EXPECT_TRUE(running.pauseStopEnabled);
    EXPECT_FALSE(running.menusEnabled);
    EXPECT_FALSE(running.findEnabled);
    // The run glyph is 2 while running and 1 when idle.
    EXPECT_EQ(running.runGlyph, 2);
    const tRunControlStates idle = RunControlStatesFor(rsIdle, tMainPage::SummaryList, true, false);
    EXPECT_EQ(idle.runCaption, QStringLiteral("Run"));
    EXPECT_EQ(idle.runGlyph, 1);
    EXPECT_TRUE(idle.findEnabled);
    EXPECT_FALSE(idle.findNextEnabled);
    EXPECT_TRUE(idle.stepEnabled);
    EXPECT_FALSE(RunControlStatesFor(rsNotReady, tMainPage::NormalSearch, false, false).runEnabled);
    EXPECT_FALSE(RunControlStatesFor(rsIdle, tMainPage::LogErrors, false, false).quickPrintEnabled);
}

TEST(SearchControls, PageCommandsByPage)
{
    // print: with no plant shown, and with one shown on the Selected Plant page.
    struct Case {
        tMainPage page;
        // The flags are expected find and Find Next, quick print, quick print with a plant shown
        // (the optional last argument), and step.
        bool find, print, printWithPlant, step;
    };
    const Case cases[] = {
        {tMainPage::QuickSearches, false, false, false, false}, {tMainPage::NormalSearch, false, false, false, false},
        {tMainPage::SummaryList, true, true, true, true},       {tMainPage::SelectedPlant, false, false, true, true},
        {tMainPage::NoteBook, true, true, true, true},          {tMainPage::LogErrors, true, false, false, false},
        {tMainPage::Notes, false, false, true, false},
    };
    for (const Case &k : cases) {
        // Idle and stopped must give the same page commands.
        for (tRunState state : {rsIdle, rsStopped}) {
            const tRunControlStates c = RunControlStatesFor(state, k.page, false, true);
            EXPECT_EQ(c.findEnabled, k.find) << int(k.page);
            EXPECT_EQ(c.findNextEnabled, k.find) << int(k.page);
            EXPECT_EQ(c.quickPrintEnabled, k.print) << int(k.page);
            EXPECT_EQ(c.stepEnabled, k.step) << int(k.page);
            EXPECT_EQ(RunControlStatesFor(state, k.page, false, true, true).quickPrintEnabled, k.printWithPlant)
                << int(k.page);
        }
        // No page command while a run is active.
        const tRunControlStates paused = RunControlStatesFor(rsPaused, k.page, false, true, true);
        // While paused, no page command is enabled, on any page.
        EXPECT_FALSE(paused.findEnabled || paused.quickPrintEnabled || paused.stepEnabled) << int(k.page);
    }
}

TEST(SearchControls, MatchLimitCaption)
{
    EXPECT_EQ(MatchLimitCaption(100, false), QStringLiteral("Match Limit (100)..."));
    EXPECT_EQ(MatchLimitCaption(250, false), QStringLiteral("Match Limit (250)..."));
    EXPECT_EQ(MatchLimitCaption(250, true), QStringLiteral("Match Limit (Off)..."));
    for (int limit : {1, 10, 100, 1000})
        EXPECT_TRUE(IsFixedMatchLimit(limit));
    for (int limit : {0, 2, 200, 999})
        EXPECT_FALSE(IsFixedMatchLimit(limit));
}
