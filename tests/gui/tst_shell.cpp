// The main window started as the program starts it, on small databases made
// in a temporary application folder, with scripted answers to every question.
#include "MainWindowHarness.h"
#include "gui/app/MainUnit.h"
#include "gui/search/LiveCountsView.h"
#include "core/dbf/DBFWriter.h"
#include "core/dbf/DBFEngine.h"
#include "core/db/PlantDatabase.h"
#include "gui/shell/LogPage.h"
#include "gui/shell/MsgPanel.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <csignal>

#include <sys/resource.h>

namespace {

// Writes one table: the file is created with the given fields and a fixed header date, then
// reopened through the engine by kind, and each row is appended as the next record. It stops at
// the first failing step and returns false. An empty row list still closes the table with a count
// of zero, so the file exists but holds no records.
bool writeTable(TDBFEngine &engine, const QString &folder, int kind, const QList<DBFFieldDef> &fields,
                const QList<QList<QByteArray>> &rows)
{
    // The path comes from DBFFileName(kind), so the engine's InitAll and OpenReadWrite below find
    // the same file by kind. A nonzero result means the create failed.
    if (DBFCreateTable(folder + "/" + DBFFileName(kind), fields, 2024, 5, 17) != 0)
        return false;
    // writeDatabase reuses one engine for every table, so InitAll runs again after each new file
    // is created in the folder.
    engine.InitAll(folder);
    if (engine.OpenReadWrite(kind) != 0)
        return false;
    int n = 0;
    for (const auto &row : rows) {
        // Fields are numbered from 1, hence i + 1. A row shorter than the field list leaves its
        // remaining fields as BlankRecord set them.
        engine.BlankRecord(kind);
        for (int i = 0; i < row.size(); ++i)
            engine.PutField(kind, i + 1, row.at(i));
        // The pre-increment makes the first record number 1, and n ends as the number of records
        // written.
        if (engine.WriteRecord(kind, ++n) != 0)
            return false;
    }
    // The record count reaches Close: 2 for the two plants and code rows, 0 for the empty notes
    // and labels tables.
    return engine.Close(kind, n) == 0;
}

// A database of two plants with the fields the program reads.
bool writeDatabase(const QString &folder, const QList<int> &omit)
{
    QDir().mkpath(folder);
    TDBFEngine engine;
    // The date source is fixed to the same date passed to DBFCreateTable, so any date the engine
    // takes from it does not depend on the day the test runs.
    engine.SetDateSource([](int &y, int &m, int &d) { y = 2024, m = 5, d = 17; });
    const QList<DBFFieldDef> plname = {
        {"PLANT_NO", 'N', 5, 0},  {"XREF", 'N', 5, 0},      {"BASE_NO", 'N', 5, 0},    {"TAXON_ID", 'N', 8, 0},
        {"ACRA_ID", 'N', 6, 0},   {"PHOTO", 'C', 1, 0},     {"DESCR", 'C', 1, 0},      {"NAME_STS", 'C', 1, 0},
        {"NAME_TYPE", 'C', 1, 0}, {"NAME_VAR", 'C', 1, 0},  {"NAME_PUB", 'C', 1, 0},   {"GENUS", 'C', 20, 0},
        {"PUNCT_1", 'C', 3, 0},   {"SPECIES", 'C', 25, 0},  {"PUNCT_2", 'C', 3, 0},    {"ADD_NAME_1", 'C', 30, 0},
        {"PUNCT_3", 'C', 3, 0},   {"ADD_NAME_2", 'C', 30, 0}, {"PUNCT_4", 'C', 3, 0},  {"STATUS", 'C', 1, 0},
        {"UPD", 'D', 8, 0},
    };
    const QList<DBFFieldDef> descr = {{"PLANT_NO", 'N', 5, 0}, {"COMMON", 'C', 60, 0}, {"SYN", 'C', 60, 0},
                                      {"PL_HT", 'C', 10, 0},   {"PL_WI", 'C', 10, 0},  {"C2", 'C', 20, 0}};
    const QList<DBFFieldDef> codes = {{"C_CODE", 'C', 5, 0}, {"DESCRIPT", 'C', 40, 0}};
    const QList<DBFFieldDef> notes = {{"PLANT_NO", 'N', 5, 0}, {"VALID", 'C', 1, 0}, {"UPD", 'D', 8, 0},
                                      {"VERSION", 'N', 3, 0},  {"TEXT_1", 'C', 250, 0}};
    const QList<DBFFieldDef> labels = {{"PLANT_NO", 'N', 5, 0}, {"VALID", 'C', 1, 0}, {"NAME", 'C', 40, 0}};
    // Builds the 21 values of one plant in the field order of plname. TAXON_ID is ten times the
    // plant number, so plant 2 gets 20. The last value fills the UPD date field.
    auto plant = [](int no, const QByteArray &genus, const QByteArray &species) {
        return QList<QByteArray>{QByteArray::number(no), "", "", QByteArray::number(no * 10), "", "N", "Y", "1", "0", "0",
                                 "1", genus, "", species, "", "", "", "", "", "A", "20240517"};
    };
    bool ok = true;
    if (!omit.contains(VGPLNAME))
        ok &= writeTable(engine, folder, VGPLNAME, plname, {plant(1, "Acacia", "pycnantha"), plant(2, "Banksia", "serrata")});
    if (!omit.contains(VGDESCR))
        ok &= writeTable(engine, folder, VGDESCR, descr, {{"1", "Golden Wattle", "", "4-8", "3-6", "1A"}, {"2", "", "", "", "", "1B"}});
    if (!omit.contains(DES_CODE))
        ok &= writeTable(engine, folder, DES_CODE, codes, {{"C2_1A", "Tree"}, {"C2_1B", "Shrub"}});
    // Notes and labels are written with no rows. This keeps an empty table apart from an omitted
    // one, which changes the health.
    if (!omit.contains(VGNOTES))
        ok &= writeTable(engine, folder, VGNOTES, notes, {});
    if (!omit.contains(VGLABEL))
        ok &= writeTable(engine, folder, VGLABEL, labels, {});
    QFile families(folder + "/GenusFam.txt");
    // Success needs both a successful open and a write of more than zero bytes.
    ok &= families.open(QIODevice::WriteOnly) && families.write("Acacia\tMimosaceae\nBanksia\tProteaceae\n") > 0;
    return ok;
}

// Creates the parent folders first, so a path such as ini + "/kept.txt" turns ini into a folder.
// Returns true only if the whole text was written.
bool touch(const QString &file, const QByteArray &text = "x\n")
{
    QDir().mkpath(QFileInfo(file).path());
    QFile f(file);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray readAll(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One start of the program: an application folder, a preferences file and
// the recorded requests to restart or end.
struct tRun {
    // The folder the program treats as its install folder. makeApp fills it with Data, help, tips
    // and dictionary files.
    QString appDir;
    QString home; // preferences, lock, logs
    QStringList arguments;
    bool programLock = false; // the lock the program picks for itself, not one of the test's
    // Holds the scripted answers, which each question consumes in order, and records in asked
    // every question put to the user.
    TScriptedPrompts prompts;
    // Each launch request is recorded as the program and its arguments joined by spaces. No
    // process is started.
    QStringList launched;
    // Exit codes passed to terminate, recorded so the test process keeps running.
    QList<int> terminated;
    std::unique_ptr<TQRYMainForm> form;

    // Options are rebuilt from the fields on each call, so arguments and programLock set before
    // start take effect. The launcher and terminate lambdas hold this pointer, so the tRun must
    // outlive any form built from these options.
    tShellOptions options()
    {
        tShellOptions o;
        o.appDir = appDir;
        o.executable = appDir + "/plantora";
        o.arguments = arguments;
        o.prefsFile = home + "/config/Korvane/Plantora.ini";
        // An empty lock file name leaves the choice of lock to the program, as
        // anotherProfileIsNoOtherInstance needs. Otherwise the lock sits in home, so runs that
        // share home meet each other.
        o.lockFile = programLock ? QString() : home + "/Plantora.lock";
        o.logFolder = home + "/logs";
        // Zero, so the start never waits for another instance.
        o.instanceWaitMs = 0;
        o.launcher = [this](const QString &program, const QStringList &args) {
            launched << program + " " + args.join(' ');
            return true;
        };
        o.terminate = [this](int code) { terminated << code; };
        o.versionCheck = false;
        return o;
    }

    // FormCreate, the first show and the idle handler.
    bool start()
    {
        QDir().mkpath(home + "/logs");
        form = std::make_unique<TQRYMainForm>(options(), &prompts);
        if (!form->FormCreate())
            return false;
        form->show();
        return QTest::qWaitFor([this] { return form->IdleHandlerDone(); }, 5000);
    }

    QString logText() const { return form->LogPage()->PlainText(); }
};

} // namespace

// Every test builds its own application folder and home under one temporary root. A start with a
// new home sees no lock and no preferences left by an earlier test.
class TstShell : public QObject {
    Q_OBJECT

private:
    // QTemporaryDir removes the whole tree when the test object is destroyed.
    QTemporaryDir m_root;
    // Shared by makeApp and makeHome, so names never repeat: the first makeApp gives app1 and the
    // makeHome after it gives home2.
    int m_serial = 0;

    // A fresh application folder with the help, tips and dictionary files.
    QString makeApp(const QList<int> &omitTables, bool withData = true)
    {
        const QString app = m_root.path() + QStringLiteral("/app%1").arg(++m_serial);
        QDir().mkpath(app);
        if (withData)
            writeDatabase(app + "/Data", omitTables);
        touch(app + "/plantora.qhc", "help collection\n");
        touch(app + "/plantora.qch", "help pages\n");
        touch(app + "/PlantoraTips.txt", "*A tip.\n");
        touch(app + "/Dictionaries/VGSdictionaries.html", "<html></html>\n");
        return app;
    }
    // Only names the folder. start creates it, when mkpath makes the logs folder inside.
    QString makeHome() { return m_root.path() + QStringLiteral("/home%1").arg(++m_serial); }

private Q_SLOTS:
    void initTestCase()
    {
        QuietPlatformMessages();
        // Checked before any test, since every path below is built under the root.
        QVERIFY(m_root.isValid());
        // Never the user's own preferences.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_root.path() + "/xdg"));
    }

    // With all five tables present, the start must ask nothing and report good health, and the
    // database holds plant numbers up to 2.
    void completeDatabaseStartsGood()
    {
        tRun run;
        run.appDir = makeApp({});
        run.home = makeHome();
        QVERIFY(run.start());
        TQRYMainForm &f = *run.form;

        QCOMPARE(f.Health().State(), hsGood);
        QCOMPARE(f.Health().Problems(), 0u);
        QVERIFY(f.Health().SearchAllowed());
        QCOMPARE(f.RunState(), rsIdle);
        // On failure, the message lists the texts of any questions that were asked.
        QVERIFY2(run.prompts.asked.isEmpty(), qPrintable(run.prompts.messageTexts().join(" | ")));
        QCOMPARE(f.Database().MaxPlantNo(), 2);

        // Seven mode pages in design order; the quick and criteria pages by name.
        QStringList captions;
        for (int i = 0; i < f.ModePages()->count(); ++i)
            captions << f.ModePages()->tabText(i).remove('*'); // the mark of a page with content
        QCOMPARE(captions, (QStringList{"Quick Searches", "Normal Search", "Summary List", "Selected Plant",
                                        "Plant NoteBook", "Log/Errors", "Notes"}));
        QCOMPARE(f.QuickPages()->count(), 7);
        QCOMPARE(f.CriteriaPages()->count(), 10);
        for (const char *name : {"BasicPage", "GrowersPage", "FormPage", "OriginPage", "SummaryPage", "InfoPage"})
            QVERIFY2(f.findChild<QWidget *>(name), name);
        QCOMPARE(f.ModePages()->currentWidget(), f.ModePage(tMainPage::QuickSearches));
        QCOMPARE(f.QuickPages()->currentWidget(), f.findChild<QWidget *>("BasicPage"));
        // The log page is hidden until "Show Log/Error Page" is checked.
        QVERIFY(!f.ModePages()->isTabVisible(f.ModePages()->indexOf(f.ModePage(tMainPage::LogErrors))));

        QVERIFY(f.windowTitle().startsWith("Plantora — Australian Native Plants Query V"));
        // The window system appends an application display name the program
        // sets to every title that does not already end with it.
        QString shown = f.windowTitle();
        const QString display = QGuiApplication::applicationDisplayName();
        if (display != QCoreApplication::applicationName() && !shown.endsWith(display))
            shown += " — " + display;
        QCOMPARE(shown.count("Plantora"), 1);
        // The date shown is the header date writeTable gave VGPLNAME.
        QVERIFY(f.windowTitle().contains("(VGPLNAME=2024/05/17)"));
        QCOMPARE(f.StatusPanel(5)->text(), CreditLine());
        QCOMPARE(f.StatusPanel(0)->toolTip(), QString("Max Plant #"));
        QCOMPARE(f.StatusHint(9), QString("Current Plant Name"));

        // The log page tells what the start-up found.
        const QRegularExpression line("^\\d\\d:\\d\\d:\\d\\d\\.\\d #\\d{4} \\* Plantora V.* ready; Data: .*Health: Good; All OK$",
                                      QRegularExpression::MultilineOption);
        QVERIFY2(line.match(run.logText()).hasMatch(), qPrintable(run.logText()));
        QCOMPARE(f.MsgForm()->MessageText(), QString("Ready!"));
        QCOMPARE(f.MsgForm()->Colour(), clMsgGreen);
    }

    // Each row leaves out one table. A missing code or description table is critical, with
    // hpNoDbfFiles. A missing notes or labels table only makes the health fair.
    void healthOfIncompleteDatabases_data()
    {
        QTest::addColumn<int>("omitted");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("problem");
        QTest::newRow("no Des_Code.dbf") << int(DES_CODE) << int(hsCritical) << int(hpNoDbfFiles);
        QTest::newRow("no VGdescr.dbf") << int(VGDESCR) << int(hsCritical) << int(hpNoDbfFiles);
        QTest::newRow("no VGnotes.dbf") << int(VGNOTES) << int(hsFair) << int(hpNoNotes);
        QTest::newRow("no VGlabel.dbf") << int(VGLABEL) << int(hsFair) << int(hpNoLabels);
    }

    void healthOfIncompleteDatabases()
    {
        QFETCH(int, omitted);
        QFETCH(int, state);
        QFETCH(int, problem);
        tRun run;
        run.appDir = makeApp({omitted});
        run.home = makeHome();
        QVERIFY(run.start());
        TQRYMainForm &f = *run.form;
        QCOMPARE(int(f.Health().State()), state);
        QVERIFY(f.Health().HasProblem(problem));
        // A missing main table is named where the user looks for the cause.
        if (problem == hpNoDbfFiles) {
            // Turns the table's file name into the form the log uses: the part before the first
            // '.' in upper case, so Des_Code.dbf gives DES_CODE.
            const QString name = DBFFileName(omitted).section('.', 0, 0).toUpper();
            QVERIFY2(run.logText().contains("1195: NoFile Error: " + name + " not found in " + run.appDir + "/Data/"),
                     qPrintable(run.logText()));
        }

        // Run is refused only while the state forbids a search.
        f.Action("Start1")->trigger();
        if (state == hsCritical) {
            QCOMPARE(run.prompts.asked.size(), 1);
            QVERIFY(run.prompts.asked[0].text.startsWith("Plantora has detected Critical Problem(s).\rHealth Status Report: Critical; Code $0040:"));
            QVERIFY(run.prompts.asked[0].text.contains("  * No DBF Files"));
            QVERIFY(run.logText().contains("* RUN Inhibited: Health Status Report: Critical; Code $0040:"));
        } else {
            QVERIFY(run.prompts.asked.isEmpty());
        }
    }

    // The application folder has no Data, and the database lies elsewhere. The script answers OK
    // to message 1001, gives the folder to the folder request that follows, and answers No to the
    // question whether the registry should be updated.
    void missingDatabaseAsksForTheFolder()
    {
        tRun run;
        run.appDir = makeApp({}, false);
        run.home = makeHome();
        const QString data = m_root.path() + "/elsewhere";
        QVERIFY(writeDatabase(data, {}));
        run.prompts.texts = {data};
        run.prompts.answers = {mbOK, mbNo}; // 1001, then "update the registry?" No
        QVERIFY(run.start());
        TQRYMainForm &f = *run.form;
        // Lines in message texts are separated by '\r', which is why the path follows two of them.
        QCOMPARE(run.prompts.asked[0].text, "1001: Database not found at\r\r\"" + run.appDir + "/Data/\"");
        QCOMPARE(run.prompts.asked[0].helpContext, 1016);
        QCOMPARE(run.prompts.asked[1].what, QString("folder"));
        QCOMPARE(run.prompts.asked[1].caption, QString("Select Path to VGplname.dbf"));
        QVERIFY(run.prompts.asked[2].text.startsWith("1002: The Path to the Database Files has changed."));
        QCOMPARE(f.Folders().dbPath, data + "/");
        QCOMPARE(f.Health().State(), hsGood);
        // Answering No to the update leaves the preferences file unwritten, even though the new
        // path is in use.
        QVERIFY(!QFile::exists(f.PrefsFileName())); // No: nothing saved
    }

    // The first folder has no database, so the not-found message is answered Retry and the folder
    // is asked for again. The second folder's database lacks notes, and Yes saves its path.
    // asked[2], the second folder request, is not checked.
    void dataSourceChangesTheDatabase()
    {
        tRun run;
        run.appDir = makeApp({});
        run.home = makeHome();
        QVERIFY(run.start());
        TQRYMainForm &f = *run.form;
        const QString empty = m_root.path() + "/empty-data";
        QDir().mkpath(empty);
        const QString other = m_root.path() + "/other-data";
        QVERIFY(writeDatabase(other, {VGNOTES}));
        run.prompts.texts = {empty, other};
        run.prompts.answers = {mbRetry, mbYes}; // not found: Retry; changed: update the registry
        f.DataSource1Click();
        QCOMPARE(run.prompts.asked[0].caption, QString("Select Path to Database Files"));
        QCOMPARE(run.prompts.asked[1].text, "DataBase not Found at " + empty + "/");
        QCOMPARE(run.prompts.asked[3].text,
                 QString("The Path to the Database Files has changed.\rDo you want to update the registry?"));
        QCOMPARE(f.Folders().dbPath, other + "/");
        QCOMPARE(f.Health().State(), hsFair); // the other database has no notes table
        QVERIFY(f.Health().HasProblem(hpNoNotes));
        // The saved path ends with '/', the same form Folders().dbPath holds.
        QVERIFY(readAll(f.PrefsFileName()).contains(("DBpath=" + other + "/").toUtf8()));
        // The searches' criteria index is the other database's, gathered in its load.
        auto *live = f.findChild<TLiveCountsView *>();
        QVERIFY(live);
        QVERIFY(live->Index().IsCurrent(f.Database()));
        QVERIFY(live->Index().LastFromPass());
        // Cancel leaves everything as it is.
        run.prompts.texts = {std::nullopt};
        f.DataSource1Click();
        QCOMPARE(f.Folders().dbPath, other + "/");
    }

    // With no database and a cancelled folder request, the program tells the user, turns AutoSave
    // off and hides the window. QTRY_VERIFY waits because the hiding happens in later events. No
    // preferences file may appear.
    void cancelledFolderClosesWithoutSaving()
    {
        tRun run;
        run.appDir = makeApp({}, false);
        run.home = makeHome();
        run.prompts.texts = {std::nullopt};
        QVERIFY(run.start());
        QVERIFY(run.prompts.messageTexts().contains(DatabaseCancelledText()));
        QVERIFY(!run.form->Settings().AutoSave);
        QTRY_VERIFY(!run.form->isVisible());
        QVERIFY(!QFile::exists(run.form->PrefsFileName()));
    }

    // The first run ends inside the inner block, so its form is gone before the second start.
    // Otherwise the second would meet the first as another instance, as secondCopyAsksItsQuestion
    // shows.
    void preferencesSurviveACloseAndRestart()
    {
        const QString app = makeApp({});
        const QString home = makeHome();
        {
            tRun run;
            run.appDir = app;
            run.home = home;
            QVERIFY(run.start());
            TQRYMainForm &f = *run.form;
            // The answer for the next slider request. It must lie within the 1..1000 range the
            // prompt names.
            run.prompts.sliderValues = {250};
            f.Action("MatchLimitOther")->trigger();
            QCOMPARE(run.prompts.sliderRequests.size(), 1);
            const tSliderRequest &r = run.prompts.sliderRequests[0];
            QCOMPARE(r.caption, QString("Maximum Matches Allowed per Search"));
            QCOMPARE(r.prompt, QString("Enter Match Limit (1..1000)"));
            QCOMPARE(r.presets, (QList<int>{2, 5, 20, 50, 200, 500}));
            QCOMPARE(f.MatchLimit(), 250);
            QCOMPARE(f.Menu("MatchLimitMenu")->title(), QString("Match Limit (250)..."));
            // Moves "Basic (F4)" from the first position to the fourth, which the second run must
            // restore from the preferences.
            f.QuickPages()->tabBar()->moveTab(0, 3); // the user drags "Basic (F4)"
            f.Action("ShowOld1")->trigger();
            f.Action("ShowLogPage1")->trigger();

            run.prompts.answers = {mbYes}; // "Do you really want to CLOSE Plantora Now?"
            QVERIFY(f.close());
            QCOMPARE(run.prompts.asked.last().text, CloseQuestion(true));
        }
        tRun again;
        again.appDir = app;
        again.home = home;
        QVERIFY(again.start());
        TQRYMainForm &f = *again.form;
        QVERIFY2(again.prompts.asked.isEmpty(), qPrintable(again.prompts.messageTexts().join(" | ")));
        QCOMPARE(f.MatchLimit(), 250);
        QCOMPARE(f.Action("MatchLimitOther")->text(), QString("Other (250)"));
        QVERIFY(f.Action("MatchLimitOther")->isChecked());
        QVERIFY(f.Settings().ShowOld);
        QVERIFY(f.Action("ShowOld1")->isChecked());
        QCOMPARE(f.QuickPages()->tabText(3).remove('*'), QString("Basic (F4)"));
        QVERIFY(f.ModePages()->isTabVisible(f.ModePages()->indexOf(f.ModePage(tMainPage::LogErrors))));
        // Two sessions: one for each start with this home.
        QCOMPARE(f.Settings().Sessions, 2);
    }

    // A header byte damaged so that a table claims 10^9 records: the start
    // reads only what the files hold and the log names each table.
    void damagedHeaderCountsAreClampedAndNamed()
    {
        tRun run;
        run.appDir = makeApp({});
        run.home = makeHome();
        for (const char *name : {"VGplname.dbf", "Des_Code.dbf"}) {
            QFile f(run.appDir + "/Data/" + name);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.seek(4));
            const quint32 claimed = 1000000000;
            // Lowest byte first: the low eight bits, then each next eight.
            const char bytes[4] = {char(claimed & 0xFF), char(claimed >> 8 & 0xFF), char(claimed >> 16 & 0xFF),
                                   char(claimed >> 24)};
            QCOMPARE(f.write(bytes, 4), qint64(4));
        }
        QVERIFY(run.start());
        TQRYMainForm &f = *run.form;
        const QString log = run.logText();
        QVERIFY2(log.contains("1197: Damaged header: VGPLNAME claims 1000000000 records, the file holds 2; 2 are read"),
                 qPrintable(log));
        QVERIFY(log.contains("1197: Damaged header: DES_CODE claims 1000000000 records, the file holds 2; 2 are read"));
        // VGdescr is left untouched, so no damaged-header line may name it.
        QVERIFY(!log.contains("1197: Damaged header: VGDESCR"));
        // Both plants were read.
        QCOMPARE(f.Health().State(), hsGood);
        QVERIFY(f.Database().IsValidPlantNo(1));
        QVERIFY(f.Database().IsValidPlantNo(2));
    }

    // A preferences save that fails is never reported as saved: the folder
    // that stands in the file's place, then a file the system will not let
    // grow. At exit the user is asked before the changes are lost.
    void aFailedPreferencesSaveIsReported()
    {
        tRun run;
        run.appDir = makeApp({});
        run.home = makeHome();
        QVERIFY(run.start());
        TQRYMainForm &f = *run.form;
        const QString ini = f.PrefsFileName();
        // Removing the file and then creating a folder under the same path puts a folder where the
        // save must write.
        QFile::remove(ini);
        QVERIFY(QDir().mkpath(ini));
        // Clearing the record means the counts below count only the questions asked from here on.
        run.prompts.asked.clear();
        f.Action("SavePrefs1")->trigger();
        QCOMPARE(run.prompts.asked.size(), 1);
        QCOMPARE(run.prompts.asked[0].kind, int(pkWarning));
        QCOMPARE(run.prompts.asked[0].text,
                 "Preferences could not be saved to " + ini + ": a folder or other entry is in the file's place.");
        QVERIFY(f.MsgForm()->MessageText() != "Preferences Saved");
        QVERIFY(run.logText().contains("* SavePreferences; Write Refused (Not a File): " + ini));

        QVERIFY(QDir(ini).removeRecursively());
        f.Action("SavePrefs1")->trigger();
        // A successful save asks nothing, so the count stays 1 and the panel reports the save.
        QCOMPARE(run.prompts.asked.size(), 1);
        QCOMPARE(f.MsgForm()->MessageText(), QString("Preferences Saved"));
        const QByteArray saved = readAll(ini);
        QVERIFY(saved.contains("Sessions="));

        // The file may not grow past 100 bytes.
        struct tSizeLimit {
            rlimit old{};
            bool set(rlim_t bytes)
            {
                std::signal(SIGXFSZ, SIG_IGN);
                rlimit small{};
                if (getrlimit(RLIMIT_FSIZE, &old) != 0)
                    return false;
                small = old;
                // Only the soft limit is lowered and the hard limit is kept, which is what lets
                // the destructor raise it again.
                small.rlim_cur = bytes;
                return setrlimit(RLIMIT_FSIZE, &small) == 0;
            }
            ~tSizeLimit()
            {
                setrlimit(RLIMIT_FSIZE, &old);
                std::signal(SIGXFSZ, SIG_DFL);
            }
        };
        const QString tooLarge = "Preferences could not be saved to " + ini +
                                 ": the file would be larger than the system allows.";
        {
            tSizeLimit limit;
            QVERIFY(limit.set(100));
            f.Action("SavePrefs1")->trigger();
            QCOMPARE(run.prompts.asked.size(), 2);
            QCOMPARE(run.prompts.asked[1].text, tooLarge);
            // The failed save leaves the earlier file byte for byte as it was.
            QCOMPARE(readAll(ini), saved);

            // Closing: the close question, then the failed save asks.
            run.prompts.answers = {mbYes, mbNo};
            QVERIFY(!f.close());
            QCOMPARE(run.prompts.asked.size(), 4);
            QCOMPARE(run.prompts.asked[3].text, tooLarge + "\r\rClose Plantora anyway and lose the changed Preferences?");
            QVERIFY(f.isVisible());
            QCOMPARE(readAll(ini), saved);
        }
        // Room again: the close saves them.
        run.prompts.answers = {mbYes};
        QVERIFY(f.close());
        QCOMPARE(run.prompts.asked.size(), 5);
        QVERIFY(readAll(ini) != saved);
    }

    // A criteria font size no list can be drawn in is not used and not saved back.
    void outOfRangeCriteriaFontSizeIsNotKept()
    {
        tRun run;
        run.appDir = makeApp({});
        run.home = makeHome();
        // CFsize lies far outside any usable size, and CFdelta is negative. At load they become 8
        // and 2, and a save writes the corrected values back.
        QVERIFY(touch(run.home + "/config/Korvane/Plantora.ini",
                      "[Software/Korvane/Plantora/Settings]\nCFsize=100000\nCFdelta=-3\nCFlarge=1\n"));
        QVERIFY(run.start());
        TQRYMainForm &f = *run.form;
        QCOMPARE(f.Settings().CFsize, 8);
        QCOMPARE(f.Settings().CFdelta, 2);
        f.Action("SavePrefs1")->trigger();
        const QByteArray saved = readAll(f.PrefsFileName());
        QVERIFY(saved.contains("CFsize=8\n"));
        QVERIFY(saved.contains("CFdelta=2\n"));
    }

    void corruptPreferencesGiveDefaultsAndAreKept()
    {
        tRun run;
        run.appDir = makeApp({});
        run.home = makeHome();
        // The length is given, so the bytes after the embedded zero bytes are kept in the file.
        const QByteArray garbage("\x89PNG\r\n\x1a\n\0\0\0 not preferences", 28);
        QVERIFY(touch(run.home + "/config/Korvane/Plantora.ini", garbage));
        QVERIFY(run.start());
        TQRYMainForm &f = *run.form;
        const QString ini = f.PrefsFileName();
        QCOMPARE(f.MatchLimit(), 100);
        // The user is told: the file, where it is kept, that defaults are used;
        // the health is not good and names the cause.
        QCOMPARE(readAll(ini), garbage);
        QCOMPARE(readAll(ini + ".bad"), garbage);
        QCOMPARE(run.prompts.asked.size(), 1);
        QCOMPARE(run.prompts.asked[0].kind, int(pkWarning));
        QCOMPARE(run.prompts.asked[0].text, DamagedPrefsText(ini, ini + ".bad", false));
        QVERIFY(run.prompts.asked[0].text.contains(ini + "\ris damaged"));
        // The words say what happens: the damaged file stays until a save.
        QVERIFY2(run.prompts.asked[0].text.endsWith("They take its place when the Preferences are next saved."),
                 qPrintable(run.prompts.asked[0].text));
        QCOMPARE(f.Health().State(), hsFair);
        QVERIFY(f.Health().HasProblem(hpBadPrefs));
        QVERIFY(f.Health().ProblemList().contains("Damaged Preferences File"));
        QVERIFY(run.logText().contains("Corrupt preferences file, defaults used: " + ini + "; kept as " + ini + ".bad"));
        QVERIFY(run.logText().contains("Health: Fair; Damaged Preferences File"));
        // Saving writes the defaults over the damaged file. The .bad copy stays, and no second
        // copy is made of the same file.
        f.SavePreferences();
        QCOMPARE(readAll(ini + ".bad"), garbage);
        QVERIFY(!QFile::exists(ini + ".bad1")); // one copy of the one damaged file
        QVERIFY(readAll(ini).contains("MaxMatches=100"));

        // Damaged again: the first copy stays, the second goes beside it.
        const QByteArray other("[Software/Korvane/Plantora/Settings]\nno equals sign here\n");
        QVERIFY(touch(ini, other));
        tRun again;
        again.appDir = run.appDir;
        again.home = run.home;
        // The first form is destroyed before the next start, so that start does not meet it as
        // another instance.
        run.form.reset();
        QVERIFY(again.start());
        QCOMPARE(readAll(ini + ".bad"), garbage);
        QCOMPARE(readAll(ini + ".bad1"), other);
        // value(0) gives an empty string if nothing was asked, so the check fails instead of
        // reading past the end.
        QVERIFY(again.prompts.messageTexts().value(0).contains(ini + ".bad1"));
    }

    // A damaged file larger than any preferences file is kept once, however
    // often the program starts and saves over it.
    void aHugeDamagedFileIsKeptOnce()
    {
        tRun run;
        run.appDir = makeApp({});
        run.home = makeHome();
        // 17 << 20 is 17,825,792 digit characters in one value. Loading gives the default limit of
        // 100, and the .bad copy must hold every byte.
        const QByteArray huge = "[Software/Korvane/Plantora/Settings]\nMaxMatches=" + QByteArray(17 << 20, '7') + '\n';
        QVERIFY(touch(run.home + "/config/Korvane/Plantora.ini", huge));
        QVERIFY(run.start());
        const QString ini = run.form->PrefsFileName();
        QCOMPARE(run.form->MatchLimit(), 100);
        QCOMPARE(QFileInfo(ini + ".bad").size(), qint64(huge.size()));
        run.form->SavePreferences();
        QVERIFY(!QFile::exists(ini + ".bad1"));
        QCOMPARE(readAll(ini + ".bad"), huge);
        QVERIFY(readAll(ini).contains("MaxMatches=100"));
    }

    // A preferences file that cannot be read at all is left as it is, and
    // the user hears so.
    void unreadablePreferencesAreLeftAndTold()
    {
        tRun run;
        run.appDir = makeApp({});
        run.home = makeHome();
        const QString ini = run.home + "/config/Korvane/Plantora.ini";
        // Creating a file inside the path turns the preferences path into a folder holding
        // something of the user's. It cannot be read as preferences, and a save must not touch
        // what is in it.
        QVERIFY(touch(ini + "/kept.txt", "something of the user's\n"));
        QVERIFY(run.start());
        QCOMPARE(run.prompts.asked.size(), 1);
        QCOMPARE(run.prompts.asked[0].text, DamagedPrefsText(ini, QString(), true));
        QCOMPARE(run.form->Health().State(), hsFair);
        // The save fails while the folder stands in the file's place, and the user's file inside
        // is unchanged.
        QVERIFY(!run.form->SavePreferences());
        QCOMPARE(readAll(ini + "/kept.txt"), QByteArray("something of the user's\n"));
    }

    // Runs with the same home meet each other. Answered No, the second start fails and its window
    // stays hidden. Answered Yes, the third starts normally while the first is still running.
    void secondCopyAsksItsQuestion()
    {
        tRun first;
        first.appDir = makeApp({});
        first.home = makeHome();
        QVERIFY(first.start());

        tRun second;
        second.appDir = first.appDir;
        second.home = first.home;
        second.prompts.answers = {mbNo};
        QVERIFY(!second.start());
        QCOMPARE(second.prompts.messageTexts(), QStringList{SecondInstanceQuestion("Plantora")});
        QVERIFY(!second.form->isVisible());

        tRun third;
        third.appDir = first.appDir;
        third.home = first.home;
        third.prompts.answers = {mbYes};
        QVERIFY(third.start());
        QCOMPARE(third.form->Health().State(), hsGood);
    }

    // Only copies that share the preferences are other instances: a copy
    // run under another profile (another XDG_CONFIG_HOME or HOME, as on
    // another display) starts without the question.
    void anotherProfileIsNoOtherInstance()
    {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        QVERIFY(QDir().mkpath(m_root.path() + "/runtime"));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_root.path() + "/runtime"));
        tRun first;
        first.appDir = makeApp({});
        first.home = makeHome();
        first.programLock = true;
        QVERIFY(first.start());

        tRun other;
        other.appDir = first.appDir;
        other.home = makeHome();
        other.programLock = true;
        other.prompts.answers = {mbNo};
        // other has a new home, so it must start without asking even though first is still
        // running.
        const bool otherStarted = other.start();
        const QStringList otherAsked = other.prompts.messageTexts();

        tRun same;
        same.appDir = first.appDir;
        same.home = first.home;
        same.programLock = true;
        same.prompts.answers = {mbNo};
        const bool sameStarted = same.start();
        qputenv("XDG_RUNTIME_DIR", runtime);

        QVERIFY2(otherStarted, qPrintable(otherAsked.join('|')));
        QCOMPARE(otherAsked, QStringList{});
        QVERIFY(!sameStarted);
        QCOMPARE(same.prompts.messageTexts(), QStringList{SecondInstanceQuestion("Plantora")});
        // One profile however its folder is written.
        QCOMPARE(TSingleInstance::DefaultLockFileName(first.home + "/config/Korvane/Plantora.ini"),
                 TSingleInstance::DefaultLockFileName(first.home + "/config/../config/Korvane/./Plantora.ini"));
    }

    // A long message (a failed save names its file) stays within the window
    // and the screen, broken into lines, with none of its text lost.
    void longMessagesStayWithinTheWindow()
    {
        tRun run;
        run.appDir = makeApp({});
        // A long home path makes the failed save's message long enough that it has to be broken
        // into lines.
        run.home = makeHome() + "/a-rather-long-folder-name-for-the-preferences-of-this-user";
        QVERIFY(run.start());
        TQRYMainForm &f = *run.form;
        f.resize(700, 520);
        const QString ini = f.PrefsFileName();
        QFile::remove(ini);
        QVERIFY(QDir().mkpath(ini));
        f.Action("SavePrefs1")->trigger();
        TMsgForm *panel = f.MsgForm();
        QVERIFY(panel->MessageText().startsWith("Preferences could not be saved to " + ini));
        QVERIFY(panel->isVisible());
        QVERIFY2(panel->width() <= f.frameGeometry().width(),
                 qPrintable(QString("%1 > %2").arg(panel->width()).arg(f.frameGeometry().width())));
        QVERIFY(panel->width() <= f.screen()->availableGeometry().width());
        QVERIFY(f.frameGeometry().contains(panel->geometry()));
        // More shown lines than message lines shows that the panel broke lines itself.
        QVERIFY(panel->ShownLines().size() > panel->Lines().size());
        const QFontMetrics fm(panel->font());
        for (const QString &line : panel->ShownLines())
            QVERIFY2(fm.horizontalAdvance(line) < panel->width() - TMsgForm::kIconSize, qPrintable(line));
        // With spaces and the '\r' separators removed, the shown lines joined together must equal
        // the message, so breaking lost no text. Spaces are removed because a break may stand
        // where a space was.
        QCOMPARE(panel->ShownLines().join("").remove(' '), panel->MessageText().remove(' ').remove('\r'));
    }

    // The credit line in the status bar fits however narrow the window: cut
    // with "..." where it must be, and whole in the panel's hint.
    void creditLineFitsTheStatusBar()
    {
        tRun run;
        run.appDir = makeApp({});
        run.home = makeHome();
        QVERIFY(run.start());
        TQRYMainForm &f = *run.form;
        QLabel *credit = f.StatusPanel(5);
        QCOMPARE(credit->text(), CreditLine());
        // Down to the narrowest the window may be made.
        for (const int width : {1280, 1024, 0}) {
            f.resize(qMax(width, f.minimumSizeHint().width()), 600);
            QTest::qWait(20);
            QCoreApplication::processEvents();
            QStatusBar *bar = f.statusBar();
            QVERIFY(credit->isVisible());
            QVERIFY2(credit->geometry().right() < bar->width(), qPrintable(QString::number(width)));
            // What the panel draws fits in it.
            const QRect room = credit->contentsRect();
            // The shownText property holds the cut text when the label sets one. Otherwise the
            // label draws its full text.
            const QString drawn = credit->property("shownText").isValid() ? credit->property("shownText").toString()
                                                                            : credit->text();
            QVERIFY2(credit->fontMetrics().horizontalAdvance(drawn) <= room.width(),
                     qPrintable(QString("%1: \"%2\" in %3 px").arg(width).arg(drawn).arg(room.width())));
            // The drawn text is either the whole line or a leading part of it followed by the '…'
            // character, U+2026.
            QVERIFY(drawn == CreditLine() || (drawn.endsWith(QChar(0x2026)) &&
                                              CreditLine().startsWith(drawn.chopped(1))));
            // The whole line in the hint where it is cut.
            if (drawn != CreditLine())
                QVERIFY(f.StatusHintAt(credit->geometry().center()).contains(CreditLine()));
        }
    }

    void logLinesAndNumberedMessages()
    {
        tRun run;
        run.appDir = makeApp({});
        run.home = makeHome();
        // The "/log" argument turns the detail log on, so the start-up steps write lines of their
        // own.
        run.arguments = {"/log"};
        QVERIFY(run.start());
        TQRYMainForm &f = *run.form;
        // The "Log" switch turns the detail log on and shows its menu.
        QVERIFY(f.Menu("LocalLogMenu")->menuAction()->isVisible());
        QVERIFY(run.logText().contains("* MainIdleHandler; Activated"));
        QVERIFY(run.logText().contains("* SetHealthProbs; Cleared"));
        QVERIFY(run.logText().contains("* FinaliseHealthStatus; Probs=0x0000 HealthFlag=Good"));

        run.prompts.answers = {mbAbort};
        // The numbered error returns the button chosen in answer, so Abort comes back as the
        // result. The box offers OK, Abort and Help with help context 1016, and the number, a
        // space and the text go into the log after a '#' tag.
        QCOMPARE(f.ShowNumberedError(1041, "Expected A, found B", true), int(mbAbort));
        const tPromptRecord &box = run.prompts.asked.last();
        QCOMPARE(box.text, QString("1041: Expected A, found B"));
        QCOMPARE(box.kind, int(pkError));
        QCOMPARE(box.buttons, Btn(mbOK) | Btn(mbAbort) | Btn(mbHelp));
        QCOMPARE(box.helpContext, 1016);
        QVERIFY(run.logText().contains(QRegularExpression("#\\d{4} 1041: Expected A, found B")));
        f.ShowNumberedWarning(3014, "Alert");
        QCOMPARE(run.prompts.asked.last().kind, int(pkWarning));

        // The tab mark is added once and removed again.
        QWidget *log = f.ModePage(tMainPage::LogErrors);
        const int index = f.ModePages()->indexOf(log);
        // Marking the page twice must still give a single '*'.
        f.TabContents(log, true);
        f.TabContents(log, true);
        QCOMPARE(f.ModePages()->tabText(index), QString("Log/Errors*"));
        // Clearing the log empties the page and also removes the mark.
        f.ClearLogPage1Click();
        QCOMPARE(f.ModePages()->tabText(index), QString("Log/Errors"));
        QVERIFY(run.logText().isEmpty());

        // Detail lines of other windows need their flag and the switch.
        f.LocalLog(ltNotes, "s NotesForm; written");
        f.LogSettings().Set(ltNotes, true);
        f.LogSettings().Set(ltNoteBook, false); // the notebook's own flag is on by default
        f.LocalLog(ltNotes, "s NotesForm; shown");
        f.LocalLog(ltNoteBook, "n NoteBook; hidden");
        QVERIFY(!run.logText().contains("written"));
        QVERIFY(run.logText().contains("shown"));
        QVERIFY(!run.logText().contains("hidden"));
        // Selecting all turns every flag on. ltWebURL stands for the ones not set above.
        f.Action("SelectAllLog1")->trigger();
        QVERIFY(f.LogSettings().Get(ltWebURL));
        QVERIFY(f.MsgForm()->MessageText().startsWith("ALL Log Settings Selected"));
    }

    void restartAndExceptionEndTheProgram()
    {
        tRun run;
        run.appDir = makeApp({});
        run.home = makeHome();
        // The arguments must come through unchanged, in order, in the launch line of the restart.
        run.arguments = {"/Sales", "--x"};
        QVERIFY(run.start());
        TQRYMainForm &f = *run.form;
        // The restart launches the executable with the start arguments, ends with code 0 and marks
        // the close as forced.
        f.AppRestart();
        QCOMPARE(run.launched, QStringList{run.appDir + "/plantora /Sales --x"});
        QCOMPARE(run.terminated, QList<int>{0});
        QVERIFY(f.ForcedClose());

        // An exception shows its text, ends with code 1 and saves the log to exactly one file
        // ending in Exc.Log in the logs folder.
        f.AppException("Access violation");
        QCOMPARE(run.prompts.messageTexts().last(), QString("Access violation"));
        QCOMPARE(run.terminated.last(), 1);
        const QStringList logs = QDir(run.home + "/logs").entryList({"*Exc.Log"});
        QCOMPARE(logs.size(), 1);
        QVERIFY(readAll(run.home + "/logs/" + logs[0]).contains("* AppException - Save Log"));
    }

    void unwritableLogFolderIsReported()
    {
        tRun run;
        run.appDir = makeApp({});
        run.home = makeHome();
        QVERIFY(run.start());
        tShellOptions o = run.options();
        // The first form is destroyed before the new one is built with the same home, so the two
        // never meet as instances. Only FormCreate runs, with no show.
        run.form.reset();
        // No folder can be made under /proc, so saving the log must fail.
        o.logFolder = "/proc/no-such-folder";
        run.form = std::make_unique<TQRYMainForm>(o, &run.prompts);
        QVERIFY(run.form->FormCreate());
        // A failed save returns an empty file name and writes the folder it tried into the log
        // page.
        QVERIFY(run.form->SaveLogPage(".Log").isEmpty());
        QVERIFY(run.logText().contains("* Log could not be saved: /proc/no-such-folder/"));
    }

    void toolBarTextOptionRestarts()
    {
        tRun run;
        run.appDir = makeApp({});
        run.home = makeHome();
        QVERIFY(run.start());
        TQRYMainForm &f = *run.form;
        run.prompts.answers = {mbCancel};
        // The first trigger's restart question is answered Cancel, so the setting stays on and the
        // action checked. The second trigger's Yes turns it off, requests one launch and saves
        // TBtext=0 beforehand.
        f.Action("ToolBarText1")->trigger();
        QVERIFY(f.Settings().TBtext);
        QVERIFY(f.Action("ToolBarText1")->isChecked());
        QCOMPARE(run.prompts.asked.last().text,
                 QString("Do You Want to Restart Plantora NOW to Change\r\"ToolBar Buttons with Text\" to OFF?\r\r"
                         "(Applies to ALL ToolBars, and only after next Restart)"));
        run.prompts.answers = {mbYes};
        f.Action("ToolBarText1")->trigger();
        QVERIFY(!f.Settings().TBtext);
        QCOMPARE(run.launched.size(), 1);
        QVERIFY(readAll(f.PrefsFileName()).contains("TBtext=0"));
    }
};

// Creates the application object and runs the private slots in the order they are declared, with
// initTestCase first.
QTEST_MAIN(TstShell)
#include "tst_shell.moc"
