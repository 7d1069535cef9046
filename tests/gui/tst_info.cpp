// The Selected Plant page over the bundled sample database: showing the
// plant at the Summary List selection, its badges and header, the double
// click on the name history, clearing, emphasis, the clipboard, preferences.
#include "gui/info/InfoUnit.h"
#include "gui/photos/ImageFrame.h"

#include "support/RecordingServices.h"
#include "core/db/DescrBoxCodes.h"
#include "core/db/PlantDatabase.h"
#include "core/info/DescrWriter.h"
#include "core/search/CriteriaBoxes.h"
#include "core/base/RunControl.h"
#include "core/search/SearchHost.h"
#include "core/search/SummaryList.h"
#include "core/shell/PrefsStore.h"
#include "support/ScriptedPrompts.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QtTest>

namespace {

// Fake main-window host: it only records what the info form asks for, so the tests can read the
// title, the tab calls and the status text after each call.
class THost : public TInfoHost {
public:
    bool Emphasize() const override { return emphasize; }
    bool RunActive() const override { return runActive; }
    void ShowInfoTab() override { ++tabShown; }
    void InfoTabContents(bool has) override { tabContents = has; }
    void SetAppTitle(const QString &t) override { title = t; }
    // Only panel 3 is kept, which is where the position of a stepped plant ("1 of 2") lands; text
    // sent to any other panel is dropped.
    void MainStatusPanel(int panel, const QString &text) override
    {
        if (panel == 3)
            position = text;
    }
    // Starts true so header lines are styled; emphasisOffMakesEveryLinePlain flips it and sets it
    // back.
    bool emphasize = true;
    bool runActive = false;
    // A counter rather than a flag, so a test can compare it before and after one call.
    int tabShown = 0;
    bool tabContents = false;
    QString title;
    QString position;
};

} // namespace

class TestInfoForm : public QObject {
    Q_OBJECT

private:
    // Holds the database's cache folder for the whole run, so no cache lands beside the sample
    // data.
    QTemporaryDir cache;
    TRecordingServices services;
    TScriptedPrompts prompts;
    std::unique_ptr<TPlantDatabase> db;
    // Backing text of the Summary List; the caret placed on it picks the plant that
    // ShowPlantInfo(0) shows.
    MemoryPage summaryPage;
    std::unique_ptr<TSummaryList> summary;
    TRunControl run;
    TCriteriaBoxes boxes;
    THost host;
    // Built last in initTestCase, after the database is loaded, the boxes are filled and the
    // summary exists. Every test slot shares it, so hooks, options and host flags a test changes
    // are set back before it ends.
    std::unique_ptr<TInfoForm> form;

    // Plants of the sample database with the properties a test needs.
    int plantWhere(const std::function<bool(int)> &test)
    {
        // Scans plant numbers 1..MaxPlantNo, skipping invalid ones, and returns the first that
        // passes the test; 0 means none did, which callers either skip on or reject with QVERIFY.
        for (int p = 1; p <= db->MaxPlantNo(); ++p)
            if (db->IsValidPlantNo(p) && test(p))
                return p;
        return 0;
    }
    void listPlants(const QList<int> &plants)
    {
        // The list is emptied, then entries go in the order given, each with its best description
        // number and flag, so list position follows the argument order.
        summary->Clear();
        summary->ResetSummaryPlants();
        for (int p : plants) {
            int d = 0;
            char flag = 'X';
            db->GetBestDescrNumber(p, true, d, flag);
            summary->InsertSummListEntry(p, d, flag);
        }
    }
    // Puts the caret one character into the line after the one whose leader number matches the
    // plant.
    void caretOnEntry(int plant)
    {
        for (int i = 0; i < summaryPage.LineCount(); ++i)
            if (LeaderNumber(summaryPage.LineText(i)) == plant) {
                summaryPage.SetCaret(summaryPage.LineStart(i + 1) + 1);
                return;
            }
        QFAIL("plant not listed");
    }
    // Renders the same record with a fresh writer, a separate page and a fixed-pitch measure, so
    // comparing it with the form's page checks the text and not the layout.
    QString expectedText(int plant)
    {
        MemoryPage page;
        TFixedPitchMeasure measure;
        TDescriptionWriter writer(*db, *summary, measure);
        // The leader line is built with the flag from flagOf, the same flag listPlants stored for
        // the entry.
        writer.DisplayVGDESCR_Record(page, summary->ExtractLeaderData(summary->LeaderLine(plant, flagOf(plant))));
        return page.PlainText();
    }
    char flagOf(int plant)
    {
        int d = 0;
        char flag = 'X';
        db->GetBestDescrNumber(plant, true, d, flag);
        return flag;
    }

private Q_SLOTS:
    // Skips every test when the sample database file is missing; each QCOMPARE against 0 expects
    // the success code from setup and load.
    void initTestCase()
    {
        const QString data = QStringLiteral(PLANTORA_APP_DIR "/Data/");
        if (!QFile::exists(data + "VGplname.dbf"))
            QSKIP("no sample database");
        db = std::make_unique<TPlantDatabase>(services);
        tPlantDatabaseOptions o;
        o.DatabaseFolder = data;
        o.CacheFolder = cache.path() + "/";
        db->SetOptions(o);
        QCOMPARE(db->SetDatabaseFolder(data), 0);
        QCOMPARE(db->Load(), 0);
        QCOMPARE(boxes.Fill(db->DescrCodes(), services), int(TCriteriaBoxes::bfOK));
        summary = std::make_unique<TSummaryList>(summaryPage, *db, services);
        run.SetRunState(rsIdle);
        form = std::make_unique<TInfoForm>(*db, services, prompts, *summary, run);
        form->SetHost(&host);
        // The same CB_1 box is what criticalWarnings passes to HasWarnings when it looks for a
        // plant with alerts.
        form->SetWarningsBox(boxes.Box(CB_1));
        form->InitialisePlantInfo(nullptr);
        form->resize(900, 600);
    }

    void showsThePlantAtTheSelection()
    {
        // A plant whose best description has flag ' ', and one other plant with a good
        // description.
        const int described = plantWhere([&](int p) { return db->GetGoodDescrNo(p) > 0 && flagOf(p) == ' '; });
        const int other = plantWhere([&](int p) { return p != described && db->GetGoodDescrNo(p) > 0; });
        QVERIFY(described > 0 && other > 0);
        // The other plant is listed first, so it becomes entry 1 of 2 and the stepping check below
        // expects "1 of 2".
        listPlants({other, described});
        caretOnEntry(described);
        const int tabsBefore = host.tabShown;
        form->ShowPlantInfo(0);

        QCOMPARE(form->InfoPlant().PlantNumber, described);
        QCOMPARE(form->Page().PlainText(), expectedText(described));
        QCOMPARE(host.title, QStringLiteral("Plantora - #%1 %2").arg(described).arg(db->GetPlantName(described)));
        QVERIFY(host.tabContents);
        QVERIFY(host.tabShown > tabsBefore);
        QCOMPARE(form->windowTitle(), "Information: " + db->GetPlantName(described));
        QCOMPARE(form->findChild<QLabel *>("InfoPanel0")->text(), QStringLiteral("Plant: %1").arg(described));
        // After a show the selection sits at the start of the page.
        QCOMPARE(form->Page().SelectionStart(), 0);
        QVERIFY(form->BadgeShown(form->DripsBadge()));
        QCOMPARE(form->DripsBadge()->toolTip(), DripsHint(WateringLevel(form->Page())));

        // The header lines carry their styles and the page its tab stops.
        const QTextDocument *doc = form->InfoEdit()->document();
        // Block 1 is the plant-name line: bold, italic and dark green. Block 0, the first header
        // line, uses Arial.
        const QTextCharFormat name = doc->findBlockByNumber(1).begin().fragment().charFormat();
        QVERIFY(name.font().bold() && name.font().italic());
        QCOMPARE(name.foreground().color(), QColor(0, 0x80, 0));
        QCOMPARE(doc->findBlockByNumber(0).begin().fragment().charFormat().fontFamilies().toStringList().value(0),
                 QStringLiteral("Arial"));
        QCOMPARE(doc->defaultTextOption().tabs().size(), 4);
        QVERIFY(doc->defaultTextOption().tabs().first().position > 0);

        // Stepping: a listed plant is shown with its position, another is not.
        QVERIFY(form->ShowSummaryPlant(other));
        QCOMPARE(host.position, QStringLiteral("1 of 2"));
        const int unlisted = plantWhere([&](int p) { return p != other && p != described; });
        // A plant that is not in the Summary List is refused, and the call returns false.
        QVERIFY(!form->ShowSummaryPlant(unlisted));
    }

    void plantWithoutDescription()
    {
        // flagOf leaves 'X' for a plant here, and the test treats that as a plant with no
        // description.
        const int bare = plantWhere([&](int p) { return flagOf(p) == 'X'; });
        if (bare == 0)
            QSKIP("every sample plant is described");
        listPlants({bare});
        summaryPage.SetCaret(0);
        form->ShowPlantInfo(0);
        QCOMPARE(form->InfoPlant().PlantNumber, bare);
        // Without a description there is no watering level, no warnings badge, no Height line and
        // no photo count badge.
        QCOMPARE(form->DripsBadge()->toolTip(), QStringLiteral("Unknown Water Requirements"));
        QVERIFY(!form->BadgeShown(form->WarningsBadge()));
        QVERIFY(!form->CriticalWarning());
        QVERIFY(!form->Page().PlainText().contains("Height:"));
        QVERIFY(!form->BadgeShown(form->PhotoCountLabel()));
    }

    void photoStripHoldsAtMostMaxThumbs()
    {
        tInfoHooks hooks;
        int shown = -1;
        // Forty photos named by the zero-padded plant number plus a letter that cycles A..Z; plant
        // 42 gives Photos/00042A.jpg, then 00042B.jpg and so on. Entries 35..39 carry true, which
        // the tooltip counts as the 5 user photos next to 35 main ones.
        hooks.LoadPhotos = [](const tPlantInfo &plant, bool) {
            QList<tInfoPhoto> photos;
            for (int i = 0; i < 40; ++i)
                photos << tInfoPhoto{QStringLiteral("Photos/%1%2.jpg").arg(plant.PlantNumber, 5, 10, QLatin1Char('0'))
                                         .arg(QChar('A' + i % 26)),
                                     QStringLiteral("Courtesy %1").arg(i), i >= 35};
            // Photo 1 gets a different plant number in its name, and its thumbnail is expected to
            // report IsBase.
            photos[1].file = QStringLiteral("Photos/99999A.jpg"); // a related plant's photo
            return photos;
        };
        // shown starts at -1, so a hook that was never called can be told apart from one called
        // with false.
        hooks.ShowPhoto = [&](bool show) { shown = show; };
        form->SetHooks(hooks);
        const int plant = plantWhere([&](int p) { return db->GetGoodDescrNo(p) > 0; });
        listPlants({plant});
        summaryPage.SetCaret(0);
        form->ShowPlantInfo(0);
        QCOMPARE(form->PhotoCountLabel()->text(), QStringLiteral("[40]"));
        QCOMPARE(form->PhotoCountLabel()->toolTip(), QStringLiteral("35 Main, 5 User Photo(s)"));
        QVERIFY(form->BadgeShown(form->PhotoCountLabel()));
        // Polled while events run, because the strip may fill after ShowPlantInfo returns; 40
        // photos give 30 thumbnails.
        QTRY_COMPARE(form->ThumbnailCount(), 30);
        QCOMPARE(form->findChild<QWidget *>("Thumb0")->toolTip(), QStringLiteral("Courtesy 0"));
        QVERIFY(form->findChild<TImageFrame *>("Thumb1")->IsBase()); // the related marker
        QVERIFY(!form->findChild<TImageFrame *>("Thumb0")->IsBase());
        QCOMPARE(shown, 1); // "Show Photographs" is on
        // Empty hooks again, so later tests load no photos and make no web calls.
        form->SetHooks(tInfoHooks{});
    }

    void criticalWarnings()
    {
        // Picks the first plant whose warnings, judged against the CB_1 box, reach level 2 or
        // higher.
        const int warned = plantWhere([&](int p) {
            tPlantInfo info;
            info.PlantNumber = p;
            db->GetPlantInfo(info, true);
            return HasWarnings(*db, *boxes.Box(CB_1), info).level >= 2;
        });
        if (warned == 0)
            QSKIP("no sample plant with alerts");
        listPlants({warned});
        summaryPage.SetCaret(0);
        // Cleared first, so the message check below only sees what this show sent.
        services.processMessages.clear();
        form->ShowPlantInfo(0);
        QVERIFY(form->CriticalWarning());
        QVERIFY(form->BadgeShown(form->WarningsBadge()));
        QVERIFY(form->WarningsBadge()->toolTip().contains("ALERT"));
        QVERIFY(services.processMessages.contains("Critical Plant Data Warning(s)!"));
    }

    void doubleClickFollowsTheNameHistory()
    {
        // A plant that lists earlier plant numbers in its name history; its first earlier number
        // is the one followed.
        const int current = plantWhere([&](int p) { return !db->Plants().WasPlantNumbers(p).empty(); });
        if (current == 0)
            QSKIP("no renamed plant in the sample");
        const int old = db->Plants().WasPlantNumbers(current).front();
        listPlants({current});
        summaryPage.SetCaret(0);
        form->ShowPlantInfo(0);
        TTextEditPage &page = form->Page();
        int wasLine = -1;
        for (int i = 0; i < page.LineCount(); ++i)
            if (page.LineText(i).startsWith(QStringLiteral("WAS: #%1 ").arg(old)))
                wasLine = i;
        QVERIFY(wasLine > 0);
        const int summaryCaret = summaryPage.SelectionStart();
        // The caret sits three characters into the WAS line, and CheckPlantRequest follows that
        // reference.
        page.SetCaret(page.LineStart(wasLine) + 3);
        form->CheckPlantRequest(page);
        QCOMPARE(form->InfoPlant().PlantNumber, old);
        QCOMPARE(page.LineText(1), db->GetPlantName(old));
        QVERIFY(page.PlainText().contains(QStringLiteral("NOW: #%1 ").arg(current)));
        // Following the name history changes the page only; the Summary List caret stays where it
        // was.
        QCOMPARE(summaryPage.SelectionStart(), summaryCaret);

        // Through the mouse: a double click on the NOW line.
        int nowLine = -1;
        for (int i = 0; i < page.LineCount(); ++i)
            if (page.LineText(i).startsWith("NOW: "))
                nowLine = i;
        QVERIFY(nowLine > 0);
        // The form must be visible so the viewport has a geometry the mouse click can hit.
        form->show();
        QTextEdit *edit = form->InfoEdit();
        QTextCursor c(edit->document()->findBlockByNumber(nowLine));
        // Four pixels right of the caret rectangle at the start of the NOW line, so the click
        // lands on the line's text.
        const QPoint at = edit->cursorRect(c).center() + QPoint(4, 0);
        QTest::mouseDClick(edit->viewport(), Qt::LeftButton, {}, at);
        QTRY_COMPARE(form->InfoPlant().PlantNumber, current);
    }

    void steppingFollowsOnThePage()
    {
        // The main window's search host shows the plant stepped to.
        struct TStepHost : TSearchHost {
            TInfoForm *form = nullptr;
            void ShowSelectedPlant(const tPlantInfo &) override { form->ShowPlantInfo(0); }
        } stepHost;
        stepHost.form = form.get();
        summary->SetHost(&stepHost);
        QList<int> plants;
        // The first three plants with good descriptions, listed in number order.
        for (int p = 1; p <= db->MaxPlantNo() && plants.size() < 3; ++p)
            if (db->IsValidPlantNo(p) && db->GetGoodDescrNo(p) > 0)
                plants << p;
        listPlants(plants);
        summary->FirstSummaryPlant();
        QCOMPARE(form->InfoPlant().PlantNumber, plants[0]);
        summary->DownSummaryPlant();
        QCOMPARE(form->InfoPlant().PlantNumber, plants[1]);
        QCOMPARE(form->Page().LineText(1), db->GetPlantName(plants[1]));

        // With "Auto Show on Step" off the list moves and the page stays.
        summary->Options().autoShowOnStep = false;
        summary->DownSummaryPlant();
        QCOMPARE(summary->Current().PlantNumber, plants[2]);
        QCOMPARE(form->InfoPlant().PlantNumber, plants[1]);
        summary->Options().autoShowOnStep = true;
        // Detached before stepHost, a local, goes out of scope at the end of the test.
        summary->SetHost(nullptr);
    }

    void pageFontFromTheDialog()
    {
        const int plant = plantWhere([&](int p) { return db->GetGoodDescrNo(p) > 0; });
        listPlants({plant});
        summaryPage.SetCaret(0);
        form->ShowPlantInfo(0);
        // The scripted font dialog answers with a 12-point font; the body line checked is the next
        // to last line of the page.
        prompts.fonts = {tFontSpec{QStringLiteral("DejaVu Sans Mono"), 12, false, false, 0}};
        QVERIFY(form->ChoosePageFont());
        QCOMPARE(prompts.asked.last().caption, QStringLiteral("Select Font Required for Selected Plant"));
        QCOMPARE(form->Settings().Font.size, 12);
        const QTextCharFormat body =
            form->InfoEdit()->document()->findBlockByNumber(form->Page().LineCount() - 2).begin().fragment().charFormat();
        QCOMPARE(int(body.fontPointSize()), 12);
        QCOMPARE(form->InfoPlant().PlantNumber, plant);
        // Puts the font back to its default for the later tests.
        form->RestoreDefaults();
    }

    void familyLookupAsksOnce()
    {
        QStringList lookups;
        tInfoHooks hooks;
        // Records each lookup as "entry:text" so the count and the entry name can be checked.
        hooks.WebLookup = [&](const QString &entry, const tPlantInfo &, const QString &text) {
            lookups << entry + ":" + text;
        };
        form->SetHooks(hooks);
        form->EnableWebAccess(true);
        const int plant = plantWhere([&](int p) { return db->GetGoodDescrNo(p) > 0; });
        listPlants({plant});
        summaryPage.SetCaret(0);
        form->ShowPlantInfo(0);
        TTextEditPage &page = form->Page();
        int famLine = -1;
        for (int i = 0; i < page.LineCount(); ++i)
            if (page.LineText(i).startsWith("FAM: "))
                famLine = i;
        QVERIFY(famLine > 0);
        // One scripted OK answer. Two requests on the FAM line ask once but run the lookup twice.
        prompts.answers = {mbOK};
        const int asked = prompts.asked.size();
        page.SetCaret(page.LineStart(famLine));
        form->CheckPlantRequest(page);
        form->CheckPlantRequest(page);
        QCOMPARE(prompts.asked.size(), asked + 1);
        QVERIFY(prompts.asked.last().text.startsWith("Looking up Family \""));
        QCOMPARE(lookups.size(), 2);
        QVERIFY(lookups.first().startsWith("Family:"));
        // With web access on, the lookup action is visible; turning it off hides the web menu
        // holder.
        QVERIFY(form->Action("APIILookup1")->isVisible());
        form->EnableWebAccess(false);
        QVERIFY(!form->Action("WebMenuButtonHolder")->isVisible());
        form->SetHooks(tInfoHooks{});
    }

    void emphasisOffMakesEveryLinePlain()
    {
        const int plant = plantWhere([&](int p) { return db->GetGoodDescrNo(p) > 0; });
        listPlants({plant});
        summaryPage.SetCaret(0);
        form->ShowPlantInfo(0);
        // The name line is styled before the change, every line is plain after it, and the style
        // comes back when emphasis is turned on again.
        QCOMPARE(form->Page().LineStyle(1), int(lsPlantName));
        host.emphasize = false;
        form->EmphasisChanged();
        for (int i = 0; i < form->Page().LineCount(); ++i)
            QCOMPARE(form->Page().LineStyle(i), int(lsPlain));
        const QTextCharFormat name =
            form->InfoEdit()->document()->findBlockByNumber(1).begin().fragment().charFormat();
        QVERIFY(!name.font().italic());
        host.emphasize = true;
        form->EmphasisChanged();
        QCOMPARE(form->Page().LineStyle(1), int(lsPlantName));
    }

    void copyAllAndClear()
    {
        const int plant = plantWhere([&](int p) { return db->GetGoodDescrNo(p) > 0; });
        listPlants({plant});
        summaryPage.SetCaret(0);
        form->ShowPlantInfo(0);
        // The clipboard gets the page's plain text.
        form->CopyAll();
        QCOMPARE(QApplication::clipboard()->text(), form->Page().PlainText());

        // While a run is active ClearClick leaves the page alone; once idle it empties the page,
        // sets the plant to 0, resets the title and hides the badge.
        host.runActive = true;
        form->ClearClick();
        QVERIFY2(!form->Page().IsEmpty(), "not during a run");
        host.runActive = false;
        form->ClearClick();
        QVERIFY(form->Page().IsEmpty());
        QCOMPARE(form->InfoPlant().PlantNumber, 0);
        QCOMPARE(host.title, QStringLiteral("Plantora"));
        QVERIFY(!host.tabContents);
        QVERIFY(!form->BadgeShown(form->DripsBadge()));

        // A negative range only clears and brings the page forward.
        form->ShowPlantInfo(0);
        const int shown = host.tabShown;
        form->ShowPlantInfo(-1);
        QVERIFY(form->Page().IsEmpty());
        QCOMPARE(host.tabShown, shown + 1);
    }

    void preferencesRoundTrip()
    {
        // Saved settings are read back from an ini file in a temporary folder. The opposite values
        // are set before reading, so only a real restore passes, and the ShowDrips1 action must
        // follow InfoDrips.
        QTemporaryDir dir;
        TPrefsStore store(dir.path() + "/p.ini");
        form->Settings().InfoDrips = false;
        form->Settings().StripLeft = true;
        form->SavePreferences(store);
        form->RestoreDefaults();
        form->Settings().InfoDrips = true;
        form->Settings().StripLeft = false;
        form->GetPreferences(store);
        QVERIFY(!form->Settings().InfoDrips);
        QVERIFY(form->Settings().StripLeft);
        QVERIFY(!form->Action("ShowDrips1")->isChecked());
        // Settings go back to the values the other tests expect.
        form->Settings().InfoDrips = true;
        form->Settings().StripLeft = false;
    }

    void badgeImages()
    {
        // Every drips level from 1 to 12 has an image, and separate levels give separate pictures;
        // warnings levels 1 and 3 differ too.
        for (int level = 1; level <= 12; ++level)
            QVERIFY(!TInfoForm::DripsImage(level).toImage().isNull());
        QVERIFY(TInfoForm::DripsImage(1).toImage() != TInfoForm::DripsImage(7).toImage());
        QVERIFY(TInfoForm::WarningsImage(1).toImage() != TInfoForm::WarningsImage(3).toImage());
    }
};

// Runs the private slots in the order they are declared against the one shared form, summary and
// host.
QTEST_MAIN(TestInfoForm)
#include "tst_info.moc"
