// The Summary List in the window against the core. The real main window is
// started offscreen on a copy of the scale database (its caches and
// preferences in a temporary folder); the Basic search with nothing ticked
// is run from the window, with "Show Sales Plants Only" on and then off and
// the match limit off. Each window run is timed from Run until the list is
// on screen with its first entry selected; the same search is then run by
// the core alone into a page in memory, in the same process, so the ratio
// holds whatever the load of the machine.
//
//   PLANTORA_SCALE_DB=DIR bench_window [repetitions]
//
// Prints one line per measurement: milliseconds, entries, ratio, and the
// process's peak resident memory after it.
#include "BenchSupport.h"
#include "MainWindowHarness.h"

#include "core/base/RunControl.h"
#include "core/db/PlantDatabase.h"
#include "core/search/SearchRun.h"
#include "core/search/SummaryList.h"
#include "gui/search/SummaryPage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextEdit>

#include <algorithm>
#include <cstdio>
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

// The window's run: from Run until the list shows with its first entry
// selected and every event it caused handled.
double windowRun(tMainWindowRun &run, int &entries)
{
    run.showPage(tMainPage::QuickSearches);
    run.form->QuickPages()->setCurrentWidget(run.form->QuickPage(0));
    QElapsedTimer timer;
    timer.start();
    run.action("Start1")->trigger();
    QCoreApplication::processEvents();
    run.showPage(tMainPage::SummaryList);
    run.action("FirstPlant1")->trigger();
    QCoreApplication::processEvents();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    entries = run.view().Summary().SummaryCount();
    return ms;
}

// The same search by the core alone: the window's options, boxes and sizes,
// the list written into a page in memory.
double coreRun(tMainWindowRun &run, int &entries, int &lines)
{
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
    core.RunOrPause(skBasic);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    entries = summary.SummaryCount();
    lines = page.LineCount();
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    QuietPlatformMessages();
    const int reps = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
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
    std::printf("start-up to Ready (no QuickLoad copy yet)      %9.1f ms   peak %5.0f MB\n",
                double(startTimer.nsecsElapsed()) / 1e6, peakMegabytes());
    setChecked(run, "MatchesOff1", true);

    for (bool salesOnly : {true, false}) {
        setChecked(run, "SalesOnly1", salesOnly);
        std::vector<double> window, core;
        int entries = 0, coreEntries = 0, coreLines = 0;
        for (int r = 0; r < reps; ++r) {
            window.push_back(windowRun(run, entries));
            const double peak = peakMegabytes();
            core.push_back(coreRun(run, coreEntries, coreLines));
            if (r == reps - 1)
                std::printf("  (peak after the window run %.0f MB)\n", peak);
        }
        const double w = median(window), c = median(core);
        std::printf("Basic, nothing ticked, Show Sales Plants Only %-3s  window %8.1f ms  core %7.1f ms  "
                    "ratio %5.1f  entries %d (core %d, %d lines)  peak %5.0f MB\n",
                    salesOnly ? "on" : "off", w, c, c > 0 ? w / c : 0.0, entries, coreEntries, coreLines,
                    peakMegabytes());
        std::fflush(stdout);
    }
    return 0;
}
