// The Summary List in the window against the core. The real main window is
// started offscreen on a copy of the scale database (its caches and
// preferences in a temporary folder); the Basic search with nothing ticked
// is run from the window, with "Show Sales Plants Only" on and then off and
// the match limit off. Each window run is timed from Run until the list is
// on screen with its first entry selected; the same search is then run by
// the core alone into a page in memory, in the same process, so the ratio
// holds whatever the load of the machine.
//
//   PLANTORA_SCALE_DB=DIR bench_window [repetitions] [parts]
//
// parts: a comma-separated choice of memory, lists, numbers, step, plant,
// fulldata, log and restart (default all of them; start-up is always
// measured). The plant part shows its page max(40, repetitions) times (a
// median of a few showings swings with the machine's load), then 40 other
// plants once each; without lists it lists the sales plants first.
//
// Prints one line per measurement: milliseconds, entries, ratio, and the
// process's peak resident memory after it. Then the other long pages, each
// beside the core's work for it: 100,000 lines on the Log/Errors page, the
// Selected Plant page of the longest description among the first listed
// plants, and the full information of 1,000 listed plants written into a
// window's page; the resident memory the 54,823-entry list adds in the
// window and in memory; and start-up to "Ready!" once more, now that the
// QuickLoad copy exists, beside the core's load of the same database.
#include "BenchSupport.h"
#include "MainWindowHarness.h"

#include "core/base/RunControl.h"
#include "core/db/PlantDatabase.h"
#include "core/info/DescrWriter.h"
#include "core/search/NumberListSearch.h"
#include "core/search/SearchRun.h"
#include "core/search/SummaryList.h"
#include "gui/info/InfoUnit.h"
#include "gui/info/TextEditPage.h"
#include "gui/search/NamesHistoryCombo.h"
#include "gui/search/NamesSearchView.h"
#include "gui/search/NumberListPages.h"
#include "gui/search/SummaryPage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextEdit>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <vector>

using namespace benchsupport;

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

bool copyDatabase(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QString &name : QDir(from).entryList(QDir::Files))
        if (!QFile::copy(from + u'/' + name, to + u'/' + name))
            return false;
    return true;
}

void setChecked(tMainWindowRun &run, const char *name, bool on)
{
    QAction *a = run.action(name);
    if (a && a->isChecked() != on)
        a->trigger();
}

// Resident memory now, after handing freed memory back, in megabytes.
double residentMegabytes()
{
    malloc_trim(0);
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// CPU time of the process in milliseconds: on a busy machine the wall clock
// also counts the time others had the cores.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double ratio(double window, double core) { return core > 0 ? window / core : 0.0; }

// The window's run: from Run until the list shows with its first entry
// selected and every event it caused handled.
double windowRun(tMainWindowRun &run, int &entries, double *cpu = nullptr)
{
    run.showPage(tMainPage::QuickSearches);
    run.form->QuickPages()->setCurrentWidget(run.form->QuickPage(0));
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = cpuMs();
    run.action("Start1")->trigger();
    QCoreApplication::processEvents();
    run.showPage(tMainPage::SummaryList);
    run.action("FirstPlant1")->trigger();
    QCoreApplication::processEvents();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (cpu)
        *cpu = cpuMs() - cpuStart;
    entries = run.view().Summary().SummaryCount();
    return ms;
}

// The same search by the core alone: the window's options, boxes and sizes,
// the list written into a page in memory.
double coreRun(tMainWindowRun &run, int &entries, int &lines, double *residentMB = nullptr, double *cpu = nullptr)
{
    const double before = residentMB ? residentMegabytes() : 0;
    TSearchRunView &view = run.view();
    QuietServices services;
    services.health.SetHealthOK();
    MemoryPage page;
    TSummaryList summary(page, run.form->Database(), services);
    summary.Options() = view.Summary().Options();
    TRunControl control;
    control.SetRunState(rsIdle);
    control.SetPump([](bool) {}, 15);
    TSearchRun core(run.form->Database(), services, control, summary, view.Boxes(), view.Sizes());
    core.Options() = view.Run().Options();
    core.Options().autoShow = false;
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = cpuMs();
    core.RunOrPause(skBasic);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (cpu)
        *cpu = cpuMs() - cpuStart;
    entries = summary.SummaryCount();
    lines = page.LineCount();
    if (residentMB)
        *residentMB = residentMegabytes() - before;
    return ms;
}

// The Plant Number search over every plant ("ALL") with "Sort by Plant
// Number" off, in the window (typed into the box, Enter) and by the core,
// each beside the Basic search that lists the same plants.
void plantNumbers(tMainWindowRun &run, int reps)
{
    setChecked(run, "SalesOnly1", false);
    setChecked(run, "SortByNumber1", false);
    std::vector<double> window, core, windowBasic, coreBasic;
    int entries = 0, basicEntries = 0, coreEntries = 0, coreLines = 0;
    for (int r = 0; r < reps; ++r) {
        windowBasic.push_back(windowRun(run, basicEntries));
        coreBasic.push_back(coreRun(run, coreEntries, coreLines));

        run.showPage(tMainPage::QuickSearches);
        run.form->QuickPages()->setCurrentWidget(run.form->QuickPage(4));
        TNamesHistoryCombo *box = run.view().NamesView()->PlantNumbers()->NumberBox();
        box->setEditText(QStringLiteral("ALL"));
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(box, Qt::Key_Return);
        QCoreApplication::processEvents();
        if (run.form->RunState() != rsIdle && !QTest::qWaitFor([&] { return run.form->RunState() == rsIdle; }, 600000))
            std::fprintf(stderr, "the Plant Number search did not end\n");
        run.showPage(tMainPage::SummaryList);
        run.action("FirstPlant1")->trigger();
        QCoreApplication::processEvents();
        window.push_back(double(timer.nsecsElapsed()) / 1e6);
        entries = run.view().Summary().SummaryCount();

        QuietServices services;
        services.health.SetHealthOK();
        MemoryPage page;
        TSummaryList summary(page, run.form->Database(), services);
        summary.Options() = run.view().Summary().Options();
        TRunControl control;
        control.SetRunState(rsIdle);
        control.SetPump([](bool) {}, 15);
        TSearchRun search(run.form->Database(), services, control, summary, run.view().Boxes(), run.view().Sizes());
        search.Options() = run.view().Run().Options();
        search.Options().autoShow = false;
        timer.restart();
        ProcessPlantNumbers(search, QStringLiteral("1..%1").arg(run.form->Database().MaxPlantNo()));
        core.push_back(double(timer.nsecsElapsed()) / 1e6);
        coreEntries = summary.SummaryCount();
    }
    const double w = median(window), c = median(core), wb = median(windowBasic), cb = median(coreBasic);
    std::printf("Plant Number ALL in name order, %d entries     window %8.1f ms  core %7.1f ms  ratio %5.1f\n", entries,
                w, c, ratio(w, c));
    std::printf("  Basic listing the same plants, %d entries    window %8.1f ms  core %7.1f ms\n", basicEntries, wb, cb);
    std::printf("  Plant Number over Basic                        window %8.2f     core %8.2f     (target at most 2)  "
                "core entries %d\n",
                ratio(w, wb), ratio(c, cb), coreEntries);
    std::fflush(stdout);
}

// 100,000 lines on the Log/Errors page as the program writes them, until
// the page shows the last; the core's part is the same lines in a page in
// memory.
void logPage(tMainWindowRun &run)
{
    const int count = 100000;
    QStringList lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("#%1 Plant line written to the log page for the benchmark").arg(i + 1);
    run.form->LogPage()->Clear();
    run.showPage(tMainPage::LogErrors);
    QElapsedTimer timer;
    timer.start();
    for (const QString &line : lines)
        run.form->LogPageLine(line);
    QCoreApplication::processEvents();
    const double w = double(timer.nsecsElapsed()) / 1e6;
    MemoryPage page;
    timer.restart();
    for (const QString &line : lines)
        page.AppendLine(line, lsPlain);
    const double c = double(timer.nsecsElapsed()) / 1e6;
    std::printf("Log/Errors page, %d lines                       window %8.1f ms  core %7.1f ms  ratio %5.1f\n",
                count, w, c, ratio(w, c));
    // The page's own share: the same lines written straight onto the page,
    // without the main window's marking of the tab for each.
    run.form->LogPage()->Clear();
    QCoreApplication::processEvents();
    timer.restart();
    for (const QString &line : lines)
        run.form->LogPage()->LineAdd(line);
    QCoreApplication::processEvents();
    const double p = double(timer.nsecsElapsed()) / 1e6;
    std::printf("  the page alone (TLogPage::LineAdd)            window %8.1f ms  core %7.1f ms  ratio %5.1f\n", p, c,
                ratio(p, c));
    run.form->LogPage()->Clear();
}

// F12 on the Summary List until the page is drawn: the step measured, in a
// function of its own so that a profiler can count it alone.
[[gnu::noinline]] void showSelectedPlant(tMainWindowRun &run)
{
    run.action("PlantInfoData1")->trigger();
    QCoreApplication::processEvents();
}

// The Selected Plant page: the longest description among the first listed
// plants, shown from the Summary List, against the core writing its block.
void selectedPlant(tMainWindowRun &run, int reps)
{
    TSummaryList &summary = run.view().Summary();
    if (summary.SummaryCount() == 0) {
        // Run alone: the sales plants listed give the page its plants.
        setChecked(run, "SalesOnly1", true);
        int entries = 0;
        windowRun(run, entries);
    }
    RichPage &list = summary.Page();
    TFixedPitchMeasure measure;
    TDescriptionWriter writer(run.form->Database(), summary, measure);
    int bestLine = -1, bestLines = 0;
    for (int i = 0, seen = 0; i < list.LineCount() && seen < 2000; ++i) {
        if (LeaderNumber(list.LineText(i)) <= 0)
            continue;
        ++seen;
        MemoryPage block;
        writer.DisplayVGDESCR_Record(block, summary.ExtractLeaderData(list.LineText(i)));
        if (block.LineCount() > bestLines) {
            bestLines = block.LineCount();
            bestLine = i;
        }
    }
    if (bestLine < 0)
        return;
    const tPlantInfo plant = summary.ExtractLeaderData(list.LineText(bestLine));
    std::vector<double> window, core, windowCpu, coreCpu;
    for (int r = 0; r < std::max(40, reps); ++r) {
        run.showPage(tMainPage::SummaryList);
        list.SetCaret(list.LineStart(bestLine));
        QElapsedTimer timer;
        timer.start();
        double cpu = cpuMs();
        showSelectedPlant(run);
        window.push_back(double(timer.nsecsElapsed()) / 1e6);
        windowCpu.push_back(cpuMs() - cpu);
        MemoryPage block;
        timer.restart();
        cpu = cpuMs();
        writer.DisplayVGDESCR_Record(block, plant);
        core.push_back(double(timer.nsecsElapsed()) / 1e6);
        coreCpu.push_back(cpuMs() - cpu);
    }
    const double w = median(window), c = median(core);
    std::printf("Selected Plant page, %3d lines (plant %d)        window %8.2f ms  core %7.2f ms  ratio %5.1f\n",
                run.view().Info()->Page().LineCount(), plant.PlantNumber, w, c, ratio(w, c));
    const double wc = median(windowCpu), cc = median(coreCpu);
    std::printf("  CPU time                                        window %8.2f ms  core %7.2f ms  ratio %5.1f\n",
                wc, cc, ratio(wc, cc));

    // Other plants, each shown once: nothing drawn for one plant's page
    // (a scroll bar of another length) is there for the next.
    std::vector<double> eachWindow, eachCore;
    for (int i = 0; i < list.LineCount() && int(eachWindow.size()) < std::max(40, reps); ++i) {
        if (i == bestLine || LeaderNumber(list.LineText(i)) <= 0)
            continue;
        run.showPage(tMainPage::SummaryList);
        list.SetCaret(list.LineStart(i));
        QElapsedTimer timer;
        timer.start();
        showSelectedPlant(run);
        eachWindow.push_back(double(timer.nsecsElapsed()) / 1e6);
        MemoryPage block;
        timer.restart();
        writer.DisplayVGDESCR_Record(block, summary.ExtractLeaderData(list.LineText(i)));
        eachCore.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    const double ew = median(eachWindow), ec = median(eachCore);
    std::printf("  %3zu other plants, each once                    window %8.2f ms  core %7.2f ms  ratio %5.1f\n",
                eachWindow.size(), ew, ec, ratio(ew, ec));
}

// Stepping on the long list as a person does: Last, Previous, First, Next,
// each until the entry is selected and shown in the status bar.
void stepping(tMainWindowRun &run)
{
    const char *const steps[] = {"LastPlant1", "PreviousPlant1", "FirstPlant1", "NextPlant1"};
    for (const char *step : steps) {
        run.showPage(tMainPage::SummaryList);
        QElapsedTimer timer;
        timer.start();
        run.action(step)->trigger();
        QCoreApplication::processEvents();
        std::printf("Step %-15s on %d entries               window %8.1f ms\n", step,
                    run.view().Summary().SummaryCount(), double(timer.nsecsElapsed()) / 1e6);
    }
}

// CreateFullData of the first 1,000 listed plants into a page of the window
// (a text page as the Selected Plant page has, and the Summary List's line
// view) and into a page in memory.
void fullData(tMainWindowRun &run)
{
    TSummaryList &summary = run.view().Summary();
    RichPage &list = summary.Page();
    int last = -1;
    for (int i = 0, seen = 0; i < list.LineCount(); ++i)
        if (LeaderNumber(list.LineText(i)) > 0 && ++seen == 1001) {
            last = i - 1;
            break;
        }
    if (last < 0)
        return;
    TFixedPitchMeasure measure;
    TDescriptionWriter writer(run.form->Database(), summary, measure);
    auto timed = [&](RichPage &out) {
        QElapsedTimer timer;
        timer.start();
        const int written = writer.CreateFullData(list, out, 0, last);
        QCoreApplication::processEvents();
        return std::make_pair(double(timer.nsecsElapsed()) / 1e6, written);
    };
    MemoryPage memory;
    const auto core = timed(memory);
    QTextEdit edit;
    edit.setLineWrapMode(QTextEdit::NoWrap);
    edit.resize(800, 600);
    edit.show();
    TTextEditPage text(&edit);
    const auto onText = timed(text);
    TLinePageView view;
    view.resize(800, 600);
    view.show();
    const auto onView = timed(view.Page());
    std::printf("CreateFullData, %d plants, %d lines           core %8.1f ms\n", core.second, memory.LineCount(),
                core.first);
    std::printf("  into a text page of the window                 window %8.1f ms  ratio %5.1f\n", onText.first,
                ratio(onText.first, core.first));
    std::printf("  into the line view of the Summary List         window %8.1f ms  ratio %5.1f\n", onView.first,
                ratio(onView.first, core.first));
}

// The core's own load of the database, as plantora-query does it, with its
// caches (the QuickLoad copy among them) in cacheFolder, or in a new folder.
double coreLoad(const QString &folder, const QString &cacheFolder = {})
{
    QuietServices services;
    TDBFEngine engine;
    QTemporaryDir cache;
    TPlantDatabase db(services, engine);
    tPlantDatabaseOptions o;
    o.DatabaseFolder = folder;
    o.CacheFolder = cacheFolder.isEmpty() ? cache.path() : cacheFolder;
    db.SetOptions(o);
    db.SetDatabaseFolder(folder);
    QElapsedTimer timer;
    timer.start();
    db.Load();
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    QuietPlatformMessages();
    const int reps = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    const QStringList parts = QString::fromLocal8Bit(argc > 2 ? argv[2] : "memory,lists,numbers,step,plant,fulldata,log,restart")
                                  .split(QLatin1Char(','));
    auto part = [&](const char *name) { return parts.contains(QLatin1String(name)); };
    const QString db = scaleDb();
    if (db.isEmpty()) {
        std::fprintf(stderr, "set PLANTORA_SCALE_DB to a folder written by plantora-makedb --scale\n");
        return 2;
    }
    QTemporaryDir root;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.path() + "/xdg"));
    tMainWindowRun run;
    run.appDir = root.path() + "/app";
    run.home = root.path() + "/home";
    if (!copyDatabase(db, run.appDir + "/Data")) {
        std::fprintf(stderr, "could not copy the scale database\n");
        return 2;
    }
    QElapsedTimer startTimer;
    startTimer.start();
    if (!run.start()) {
        std::fprintf(stderr, "the window did not start\n");
        return 1;
    }
    const double firstStart = double(startTimer.nsecsElapsed()) / 1e6;
    std::printf("start-up to Ready (no QuickLoad copy yet)      %9.1f ms   peak %5.0f MB\n", firstStart,
                peakMegabytes());
    setChecked(run, "MatchesOff1", true);

    // The memory the longest list adds: the window's page against the
    // core's page for the same search. Measured first, before any other
    // list has left freed memory behind for it to reuse.
    if (part("memory")) {
        setChecked(run, "SalesOnly1", false);
        run.showPage(tMainPage::SummaryList);
        run.view().ClearSummary();
        QCoreApplication::processEvents();
        const double before = residentMegabytes();
        int entries = 0, coreEntries = 0, coreLines = 0;
        windowRun(run, entries);
        const double window = residentMegabytes() - before;
        double core = 0;
        coreRun(run, coreEntries, coreLines, &core);
        std::printf("memory of the list, %d entries                window %6.1f MB  core %6.1f MB  ratio %5.2f  "
                    "peak %5.0f MB\n",
                    entries, window, core, ratio(window, core), peakMegabytes());
        std::fflush(stdout);
    }

    for (bool salesOnly : {true, false}) {
        if (!part("lists"))
            break;
        setChecked(run, "SalesOnly1", salesOnly);
        std::vector<double> window, core, windowCpu, coreCpu;
        int entries = 0, coreEntries = 0, coreLines = 0;
        for (int r = 0; r < reps; ++r) {
            double wc = 0, cc = 0;
            window.push_back(windowRun(run, entries, &wc));
            const double peak = peakMegabytes();
            core.push_back(coreRun(run, coreEntries, coreLines, nullptr, &cc));
            windowCpu.push_back(wc);
            coreCpu.push_back(cc);
            if (r == reps - 1)
                std::printf("  (peak after the window run %.0f MB)\n", peak);
        }
        const double w = median(window), c = median(core);
        const double wc = median(windowCpu), cc = median(coreCpu);
        std::printf("Basic, nothing ticked, Show Sales Plants Only %-3s  window %8.1f ms  core %7.1f ms  "
                    "ratio %5.1f  entries %d (core %d, %d lines)  peak %5.0f MB\n",
                    salesOnly ? "on" : "off", w, c, c > 0 ? w / c : 0.0, entries, coreEntries, coreLines,
                    peakMegabytes());
        std::printf("  CPU time                                        window %8.1f ms  core %7.1f ms  ratio %5.1f\n",
                    wc, cc, ratio(wc, cc));
        std::fflush(stdout);
    }

    if (part("numbers"))
        plantNumbers(run, reps);
    if (part("step"))
        stepping(run);
    if (part("plant"))
        selectedPlant(run, reps);
    if (part("fulldata"))
        fullData(run);
    if (part("log"))
        logPage(run);
    std::fflush(stdout);
    if (!part("restart"))
        return 0;

    // Start-up again, now with the QuickLoad copy the first start wrote,
    // beside the core's load of the same folder.
    // Closed as a person closes it, so its preferences are saved and the
    // next start is not taken for the first start of a new version.
    run.form->close();
    QCoreApplication::processEvents();
    run.form.reset();
    QCoreApplication::processEvents();
    const bool copyBefore = QFile::exists(run.appDir + "/Data/VGqryQL.dat");
    tMainWindowRun again;
    again.appDir = run.appDir;
    again.home = run.home;
    startTimer.restart();
    if (!again.start()) {
        std::fprintf(stderr, "the window did not start again\n");
        return 1;
    }
    const double secondStart = double(startTimer.nsecsElapsed()) / 1e6;
    const double withCopy = coreLoad(run.appDir + "/Data", run.appDir + "/Data");
    std::printf("start-up to Ready (QuickLoad copy %s, %s)  %9.1f ms   core load %7.1f ms  ratio %5.1f\n",
                copyBefore ? "present" : "missing",
                again.form->Database().LastLoadUsedQuickLoad() ? "used" : "not used", secondStart, withCopy,
                ratio(secondStart, withCopy));
    const double withoutCopy = coreLoad(run.appDir + "/Data");
    std::printf("  core load without the copy %9.1f ms; first window start ratio %5.1f\n", withoutCopy,
                ratio(firstStart, withoutCopy));
    return 0;
}
