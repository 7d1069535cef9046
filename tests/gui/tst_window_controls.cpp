// The controls of the main window driven as a person drives them: menu
// actions, keys and mouse gestures through the window, on a copy of the
// sample database, with the window's own preferences file.
#include "MainWindowHarness.h"
#include "core/search/CommonNameSearch.h"
#include "core/search/CriteriaBoxes.h"
#include "core/dbf/DBFEngine.h"
#include "core/search/SummaryList.h"
#include "core/db/PlantDatabase.h"
#include "core/shell/PrefsStore.h"
#include "core/shell/MainPrefs.h"
#include "gui/search/SummaryPage.h"
#include "gui/shell/MsgPanel.h"
#include "gui/info/TextEditPage.h"
#include "gui/info/InfoUnit.h"
#include "gui/shell/GuiPrompts.h"
#include <QTextEdit>
#include <QToolBar>
#include "gui/search/CommonNameServer.h"
#include "gui/search/CriteriaPages.h"
#include "gui/help/HelpForm.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QDesktopServices>
#include <QDialog>
#include <QTimer>
#include <QUrl>
#include <QWidgetAction>
#include <QComboBox>
#include <QLocalSocket>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTabWidget>
#include <QtTest>

#include <thread>

namespace {

// A real double click on an item: through the window system, so the box
// sees press, release, press, double click and release as it does from a
// mouse.
void doubleClickItem(TCriteriaBoxView *view, int row)
{
    // Maps the item's centre from viewport coordinates to the top-level window and sends the
    // double click to that window's QWindow, so it is delivered by the window system rather than
    // posted straight to the list widget.
    QWidget *top = view->window();
    const QPoint at = view->viewport()->mapTo(top, view->visualItemRect(view->item(row)).center());
    QTest::mouseDClick(top->windowHandle(), Qt::LeftButton, {}, at);
}


// Returns the Selected Plant page as plain text; the tests search it for lines such as "Rainfall:"
// or "ACRA_id:".
QString infoText(tMainWindowRun &w) { return w.view().Info()->Page().PlainText(); }

// Blanks a field of some records of a table in place, as another program
// might have written them.
bool blankField(const QString &file, const QList<int> &records, const QByteArray &name)
{
    // Edits the table file in place, opened for both reading and writing. It returns false if the
    // file cannot be opened or no field has that name.
    QFile f(file);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    // Reads the 32-byte dBase table header. Bytes 8–9 hold the header length and bytes 10–11 hold
    // the record length, both little-endian.
    const QByteArray head = f.read(32);
    const int headerBytes = uchar(head[8]) | uchar(head[9]) << 8;
    const int recSize = uchar(head[10]) | uchar(head[11]) << 8;
    // Each record starts with one deletion-flag byte, so the first field begins at byte 1 of the
    // record. For each field that is not the one wanted, its length is added to this offset.
    int offset = 1;
    // Field descriptors are 32 bytes each and follow the header. A descriptor beginning with '\r'
    // ends the list, so the loop stops there or at the header length, whichever comes first.
    for (int at = 32; at + 32 <= headerBytes; at += 32) {
        f.seek(at);
        const QByteArray d = f.read(32);
        if (d.at(0) == '\r')
            break;
        // Byte 16 of a descriptor is the field's length. The first 11 bytes are its name, padded
        // with NULs, which the split removes before the comparison.
        const int len = uchar(d[16]);
        if (d.left(11).split('\0').first() == name) {
            for (int r : records) {
                // Records are numbered from 1. For example, with a 97-byte header, 50-byte records
                // and an offset of 11, record 3's field starts at 97 + 2×50 + 11 = 208. That many
                // spaces are written there, leaving the field blank.
                f.seek(headerBytes + qint64(r - 1) * recSize + offset);
                f.write(QByteArray(len, ' '));
            }
            return true;
        }
        offset += len;
    }
    return false;
}

// The plants a Normal Search for shrubs lists, read from the tables by hand.
int shrubsByHand(TPlantDatabase &db, bool assumeShrub)
{
    // Counts plants the same way the search should, to give an independent number for the search's
    // count to be compared with.
    int n = 0;
    for (int p = 1; p <= db.MaxPlantNo(); ++p) {
        // Skips plant numbers that are not valid and plants that have a new entry pending. Each
        // remaining plant is judged by its best description only.
        if (!db.IsValidPlantNo(p) || db.HasNewPlant(p))
            continue;
        int descr = 0;
        char flag = 'X';
        db.GetBestDescrNumber(p, true, descr, flag);
        if (descr <= 0)
            continue;
        QByteArray c2;
        // A nonzero result from GetField means the description's C2 field could not be read, so
        // the plant is not counted.
        if (db.GetField(2, descr, c2, "C2") != 0)
            continue;
        c2 = c2.trimmed().toUpper();
        // With assumeShrub set, a C2 containing no '1' at all is treated as if it held "1D". A
        // blanked field then counts as a shrub, as the "Assume Shrub" option promises.
        if (assumeShrub && !c2.contains('1'))
            c2.prepend("1D");
        n += c2.contains("1D");
    }
    return n;
}

// --- the action walk ----------------------------------------------------------

// What a main-window action may be instead of enabled and doing something.
enum tActionRule { arWaits, arNotTriggered };
// One exception for the action walk, matched by actionKey. An arWaits entry must be disabled at
// walk time. An arNotTriggered entry is never triggered, because doing so would end or leave the
// test.
struct tActionEntry {
    const char *action; // object name, or the caption of an unnamed entry
    tActionRule rule;
    const char *why;    // the feature it waits for, or why it is not triggered
};

// Every main-menu and tool-bar action not listed here must be enabled on the
// Summary List page of a finished search and must do something observable.
const tActionEntry kActionTable[] = {
    {"Exit1", arNotTriggered, "ends the program"},
    {"Stop1", arWaits, "a search in progress (enabled only while one runs)"},
    {"StopButton", arWaits, "a search in progress (enabled only while one runs)"},
    {"Demo1", arNotTriggered, "plays until a key or a click ends it (tst_growers drives it)"},
    {"ThumbnailProcessor1", arNotTriggered, "starts plantora-thumbs beside the program (cli_test_thumbs tests it)"},
};

// Web pages, help and dictionaries opened by the program, recorded instead.
class TUrlRecorder : public QObject {
    Q_OBJECT
public:
    // Every URL handed to QDesktopServices while the handlers are installed, in order. windowState
    // counts them, so opening a page counts as a visible change.
    QList<QUrl> opened;
public Q_SLOTS:
    // Called by QDesktopServices through the slot name "open" registered with setUrlHandler. It
    // records the URL instead of opening it.
    void open(const QUrl &url) { opened << url; }
};

// Keys an action by its object name. It falls back to the caption for unnamed entries, which is
// how kActionTable names them too.
QString actionKey(const QAction *a) { return a->objectName().isEmpty() ? a->text() : a->objectName(); }

// Flattens a menu into its leaf actions. Separators are skipped, and submenus are entered only
// while their menu action is visible. The submenu's own action is never added, since triggering it
// would only open the submenu.
void collectActions(QMenu *menu, QList<QAction *> &out)
{
    for (QAction *a : menu->actions()) {
        if (a->isSeparator())
            continue;
        if (a->menu()) {
            if (a->isVisible())
                collectActions(a->menu(), out);
            continue;
        }
        out << a;
    }
}

// Everything a person could see change, in one text.
QString windowState(tMainWindowRun &w, const TUrlRecorder &urls, const QStringList &modals)
{
    // Builds one long text from everything a user could notice: title, position, tabs, actions,
    // menus, open windows, panels, page texts, settings, box states, fonts, colours, carets and
    // counts of outside effects. Any action that changes any of these makes the before and after
    // texts differ.
    TQRYMainForm &f = *w.form;
    QStringList s;
    s << f.windowTitle() << QString::number(f.pos().x()) << QString::number(f.pos().y());
    // For each of the three tab widgets, records the current index and every tab caption, so page
    // switches and the "*" mark on a tab both register.
    for (QTabWidget *t : {f.ModePages(), f.QuickPages(), f.CriteriaPages()}) {
        s << QString::number(t->currentIndex());
        for (int i = 0; i < t->count(); ++i)
            s << t->tabText(i);
    }
    // Records each action's key, caption, tool tip and its checked, enabled and visible flags.
    // Toggles and state changes show up even when nothing else moves.
    for (const QAction *a : f.findChildren<QAction *>())
        s << actionKey(a) + a->text() + a->toolTip() + QString::number(a->isChecked()) + QString::number(a->isEnabled())
                 + QString::number(a->isVisible());
    for (const QMenu *m : f.findChildren<QMenu *>())
        s << m->title();
    // Windows of the program that are shown (a dialog that is not modal).
    for (const QWidget *top : QApplication::topLevelWidgets())
        if (top->isVisible() && !qobject_cast<const QMenu *>(top))
            s << QStringLiteral("window ") + top->objectName() + top->windowTitle();
    // Adds the texts of the six status panels.
    for (int i = 0; i < 6; ++i)
        s << w.panel(i);
    s << w.logText() << w.view().Summary().Page().PlainText() << w.view().Info()->Page().PlainText()
      << f.MsgForm()->MessageText();
    // The settings as they would be saved, and the file as it is.
    TPrefsStore store(w.home + "/never-written.ini");
    tMainSettings settings = f.Settings();
    WriteMainSettings(store, settings, "walk", false, true, w.appDir);
    w.view().Info()->SavePreferences(store);
    f.LogSettings().Write(store);
    s << QString::fromUtf8(store.SaveToText());
    // Adds the preferences file as it is on disk, so an action whose only effect is writing or
    // rewriting it still counts.
    QFile file(f.PrefsFileName());
    if (file.open(QIODevice::ReadOnly))
        s << QString::fromUtf8(file.readAll());
    TCriteriaBoxes &boxes = w.view().Boxes();
    // Adds one line per criteria box: every item's state digit, then whether the box is in All
    // mode and in Advanced mode.
    for (int b = 0; b < kCriteriaBoxCount; ++b) {
        QString states;
        for (int i = 0; i < boxes.At(b).Count(); ++i)
            states += QString::number(boxes.At(b).State(i));
        s << states + QString::number(boxes.At(b).IsAllMode()) + QString::number(boxes.At(b).IsAdvanced());
    }
    // Adds each size pair's selected range as "min-max" indices.
    for (const TSizePairView *v : w.view().SizeViews())
        s << QString::number(v->Pair().MinIndex()) + u'-' + QString::number(v->Pair().MaxIndex());
    // Adds fonts, background colours, the tool bar's dock area and its button style, which the
    // appearance entries change without touching any text.
    s << w.view().BoxView(C2_1)->font().toString() << f.LogEdit()->font().toString()
      << f.LogEdit()->palette().color(QPalette::Base).name()
      << w.view().SummaryView()->Edit()->palette().color(QPalette::Base).name()
      << w.view().SummaryView()->Page().PageFont().name << QString::number(int(f.toolBarArea(f.MainToolBar())))
      << QString::number(int(f.MainToolBar()->toolButtonStyle()));
    // Adds the anchor and caret of the Summary List and the Log page, so navigation and selection
    // entries register as changes.
    const TLinePage &list = w.view().SummaryView()->Page();
    s << QString::number(list.Anchor()) + u'-' + QString::number(list.Position());
    s << QString::number(f.LogEdit()->Page().Anchor()) + u'-' + QString::number(f.LogEdit()->Page().Position());
    s << QString::number(w.view().Info()->InfoPlant().PlantNumber);
    // The help window and the page it shows.
    if (f.HelpForm())
        s << f.HelpForm()->CurrentPage() + QString::number(f.HelpForm()->isVisible());
    // Counts outside effects: opened URLs, modal dialogs closed by the timer, prompts asked,
    // launches and terminations. Each is seen as a change in a count.
    s << QString::number(urls.opened.size()) << QString::number(modals.size())
      << QString::number(w.prompts.asked.size()) << QString::number(w.launches) << QString::number(w.terminations);
    return s.join(u'\n');
}

} // namespace

// GUI tests that drive the main window as a user would. Each test opens its own window on the
// sample copies, and the copies are reset once in initTestCase.
class TstWindowControls : public QObject {
    Q_OBJECT

    TSampleCopies m_copies;

private Q_SLOTS:
    void initTestCase()
    {
        // Starts the sample copies over before any test runs, so every test begins from the same
        // data.
        START_OVER_SAMPLE_COPIES(m_copies);
        // The version check's downloads go to a port nobody listens on.
        qputenv("PLANTORA_UPDATE_URL", "http://127.0.0.1:1/");
    }

    // One version, the build's, wherever the program names itself, in the
    // form year.month.update.database that the report reads back.
    void versionFromTheBuild()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        // The build's version has four parts. For example, "2024.3.1.07" gives the title "
        // V2024.3.1.07 ", the log line "Plantora Release: March 2024" and "DataBase Version: 7",
        // because toInt drops the leading zero.
        const QString version = QStringLiteral(PLANTORA_PROJECT_VERSION);
        const QStringList parts = version.split('.');
        QCOMPARE(parts.size(), 4);
        QVERIFY2(parts[0].toInt() >= 2000 && parts[1].toInt() >= 1 && parts[1].toInt() <= 12, qPrintable(version));
        QVERIFY2(w.form->windowTitle().contains(" V" + version + " "), qPrintable(w.form->windowTitle()));
        w.action("AppFileInfo1")->trigger();
        const QString month = QLocale(QLocale::English).monthName(parts[1].toInt());
        QVERIFY2(w.logText().contains("Plantora Release: " + month + " " + parts[0]), qPrintable(w.logText()));
        QVERIFY2(w.logText().contains("DataBase Version: " + QString::number(parts[3].toInt()) + "\n"),
                 qPrintable(w.logText()));
        QCOMPARE(w.action("VersionCheck1")->text(), "Version Check (V" + version + ")");
        // Saving the preferences must write the same version string into every section that has a
        // Version key, and at least one section must have it.
        w.action("SavePrefs1")->trigger();
        TPrefsStore stored(w.form->PrefsFileName());
        QCOMPARE(stored.Open(), tPrefsResult::Ok);
        bool found = false;
        for (const QString &section : stored.Sections())
            if (stored.ValueExists(section, "Version")) {
                QCOMPARE(stored.ReadString(section, "Version", {}), version);
                found = true;
            }
        QVERIFY(found);
    }

    // A double click is one gesture: one change in an ordinary box, the
    // greyed state in Advanced mode.
    void doubleClickInACriteriaBox()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        // Makes the window large enough for several rows of the Form box to be visible, so the
        // clicks land on real items.
        w.form->resize(1000, 700);
        w.showPage(tMainPage::NormalSearch);
        w.form->CriteriaPages()->setCurrentWidget(w.form->CriteriaPage(0));
        TCriteriaBoxView *view = w.view().BoxView(C2_1, false);
        QVERIFY(view && view->isVisible() && view->count() > 3);
        TCriteriaBox &box = view->Box();
        // A double click on item 2 must count as a single toggle, not two. After the first, item 2
        // is checked and item 0 is cleared. After the second, item 2 is clear and item 0 is
        // checked again.
        doubleClickItem(view, 2);
        QCOMPARE(box.State(2), isChecked);
        QCOMPARE(box.State(0), isUnchecked);
        doubleClickItem(view, 2);
        QCOMPARE(box.State(2), isUnchecked);
        QCOMPARE(box.State(0), isChecked);
        // A single click still toggles.
        const QPoint at = view->visualItemRect(view->item(3)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(box.State(3), isChecked);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(box.State(3), isUnchecked);

        // In Advanced mode each double click moves the item one step through a cycle: greyed, then
        // checked, then unchecked. The view is refreshed first so it shows the new mode.
        box.SetAdvanced(true);
        view->Refresh();
        doubleClickItem(view, 2);
        QCOMPARE(box.State(2), isGreyed);
        doubleClickItem(view, 2);
        QCOMPARE(box.State(2), isChecked);
        doubleClickItem(view, 2);
        QCOMPARE(box.State(2), isUnchecked);
        // The Basic twin follows the gesture.
        doubleClickItem(view, 2);
        // A fourth double click greys item 2 again, and the Basic page's view of the same box must
        // show that state as well.
        QCOMPARE(w.view().BoxView(C2_1, true)->Box().State(2), isGreyed);
    }

    // A name sent in two pieces reaches the Common Name page whole.
    void sentNameInTwoReads()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        // Shows Quick Search page 3, the page with the CommonBox combo, so the name has a visible
        // place to arrive.
        w.form->QuickPages()->setCurrentWidget(w.form->QuickPage(3));
        w.showPage(tMainPage::QuickSearches);
        QLocalSocket socket;
        socket.connectToServer(w.sentNameServer);
        QVERIFY(socket.waitForConnected(2000));
        const QByteArray message = SentNameMessage(1, "Red Gum") + '\n';
        // Sends only the first five bytes. After 100 ms there must be no answer, which shows the
        // server waits for the rest of the newline-terminated message.
        socket.write(message.left(5));
        socket.flush();
        QTest::qWait(100);
        QVERIFY(socket.bytesAvailable() == 0);
        socket.write(message.mid(5));
        socket.flush();
        // Once the rest has been sent, an answer must arrive. It must be SentNameAnswer, and the
        // combo must show the whole name.
        QTRY_VERIFY(socket.bytesAvailable() > 0);
        QCOMPARE(socket.readAll().trimmed(), QByteArray::number(SentNameAnswer));
        auto *common = w.form->QuickPage(3)->findChild<QComboBox *>("CommonBox");
        QVERIFY(common);
        QCOMPARE(common->currentText(), QString("Red Gum"));
    }

    // A second copy started on purpose leaves the first one its socket.
    void secondCopyKeepsTheFirstCopysSocket()
    {
        tMainWindowRun first;
        QVERIFY(m_copies.Start(first));
        tMainWindowRun second;
        // The second window shares the first one's folders and server name, so it sees a copy
        // already running.
        second.appDir = first.appDir;
        second.home = first.home;
        second.sentNameServer = first.sentNameServer;
        // Queues "Yes" for the prompt the second start shows. That prompt must mention Plantora.
        second.prompts.answers = {mbYes};
        QVERIFY(second.start());
        QVERIFY(second.prompts.messageTexts().first().contains("Plantora"));
        first.form->QuickPages()->setCurrentWidget(first.form->QuickPage(3));
        first.showPage(tMainPage::QuickSearches);
        bool answered = false;
        // SendName is run on another thread because the first window, on this thread, must process
        // events to answer it.
        std::thread sender([&] { answered = TCommonNameServer::SendName(1, QString("Snow Gum"), first.sentNameServer); });
        auto *common = first.form->QuickPage(3)->findChild<QComboBox *>("CommonBox");
        // The sender is joined before any check can return from the test.
        const bool arrived = QTest::qWaitFor([&] { return common->currentText() == "Snow Gum"; }, 5000);
        // Joins before any QVERIFY. A failed check returns from the function, and destroying a
        // joinable std::thread would call std::terminate.
        sender.join();
        QVERIFY(answered);
        QVERIFY(arrived);
        QCOMPARE(common->currentText(), QString("Snow Gum"));
    }

    // The start-up switches that add marks to the leader lines.
    void startupSwitchesMarkTheLeaderLines_data()
    {
        // Each row gives the start-up switches and whether leader lines should carry photo marks
        // and description numbers.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("photoMarks");
        QTest::addColumn<bool>("descrNumbers");
        QTest::newRow("none") << QStringList{} << false << false;
        // Each sales or VGS switch alone turns on photo marks. " /ALL " has spaces around it, so
        // surrounding spaces must not stop the switch from being recognised.
        for (const char *name : {"/Sales", "/SalesON", "/VGS", "/vgsonly", " /ALL "})
            QTest::newRow(name) << QStringList{QString::fromLatin1(name)} << true << false;
        QTest::newRow("DescSearch") << QStringList{"/DescSearch"} << false << true;
        QTest::newRow("DescrSearch+Sales") << QStringList{"/DescrSearch", "/Sales"} << true << true;
    }
    void startupSwitchesMarkTheLeaderLines()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, photoMarks);
        QFETCH(bool, descrNumbers);
        tMainWindowRun w;
        w.arguments = arguments;
        QVERIFY(m_copies.Start(w));
        // Switches off the sales filter so the quick search lists every plant, including plants
        // with photos.
        w.action("SalesOnly1")->setChecked(false);
        w.showPage(tMainPage::QuickSearches);
        w.form->QuickPages()->setCurrentWidget(w.form->QuickPage(0));
        w.action("Start1")->trigger();
        QTRY_COMPARE(w.form->RunState(), rsIdle);
        const TPlantTable &plants = w.form->Database().Plants();
        int withPhoto = 0;
        int leaders = 0;
        // Splits on any run of CR or LF characters. LeaderNumber gives a plant number for leader
        // lines and zero or less for all other lines.
        for (const QString &line : w.view().Summary().Page().PlainText().split(QRegularExpression("[\r\n]+"))) {
            const int plant = LeaderNumber(line);
            if (plant <= 0)
                continue;
            ++leaders;
            const bool photo = plants.At(plant).PhotoFlag;
            withPhoto += photo;
            // A "[P]" or "[P+D]" mark after three spaces at the end of a line is expected only
            // when the switches ask for marks and the plant's PhotoFlag is set.
            QCOMPARE(line.contains(QRegularExpression("   \\[P(\\+D)?\\]$")), photoMarks && photo);
            QCOMPARE(line.contains("       Descr #"), descrNumbers);
        }
        // Requires more than 20 leader lines and at least one plant with a photo, so both kinds of
        // line have actually been checked.
        QVERIFY(leaders > 20);
        QVERIFY(withPhoto > 0);
    }

    // The description-number search that cannot read the descriptions says
    // so on the Log/Errors page, brought to the front and marked as the
    // other numbered errors do.
    void descriptionNumberErrorShowsTheLogPage()
    {
        tMainWindowRun w;
        w.arguments = {"/DescSearch"};
        QVERIFY(m_copies.Start(w));
        // Deletes the descriptions table after the window has started, so the description-number
        // search fails when it reads it.
        QVERIFY(QFile::remove(w.appDir + "/Data/" + DBFFileName(VGDESCR)));
        // The page is shown ("Show Log/Error Page"), another one in front.
        if (!w.action("ShowLogPage1")->isChecked())
            w.action("ShowLogPage1")->trigger();
        w.showPage(tMainPage::QuickSearches);
        // Queues "1-5" as the answer to the range prompt the search asks for.
        w.prompts.texts = {QString("1-5")};
        QVERIFY(w.action("DescNumSearch1")->isVisible());
        w.action("DescNumSearch1")->trigger();
        QTRY_COMPARE(w.form->RunState(), rsIdle);
        // The failed search must bring the Log/Errors page to the front, put a "*" on its tab and
        // log error 1031 naming VGDESCR.
        QCOMPARE(w.form->ModePages()->currentWidget(), w.form->ModePage(tMainPage::LogErrors));
        const int index = w.form->ModePages()->indexOf(w.form->ModePage(tMainPage::LogErrors));
        QVERIFY(w.form->ModePages()->tabText(index).endsWith("*"));
        QVERIFY2(w.logText().contains(QRegularExpression("1031: \\w+.* Error reading VGDESCR")), qPrintable(w.logText()));
    }

    // The reset entries can act whenever no run is active; the full reset
    // turns the sales filter back on unless sales were started off.
    void resetEntriesAndTheSalesFilter_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("salesOnlyAfter");
        QTest::newRow("full reset") << QStringList{} << "FullResetMenu1" << true;
        QTest::newRow("selection reset") << QStringList{} << "SelnReset1" << false;
        QTest::newRow("full reset, sales off") << QStringList{"/SalesOFF"} << "FullResetMenu1" << false;
    }
    void resetEntriesAndTheSalesFilter()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, command);
        QFETCH(bool, salesOnlyAfter);
        tMainWindowRun w;
        w.arguments = arguments;
        QVERIFY(m_copies.Start(w));
        // Both reset entries must be enabled on a freshly started, idle window.
        QVERIFY(w.action("SelnReset1")->isEnabled());
        QVERIFY(w.action("FullResetMenu1")->isEnabled());
        // Turns the sales filter off first. This way a full reset that turns it back on shows up,
        // and the tool-bar button must follow the menu entry.
        if (w.action("SalesOnly1")->isChecked())
            w.action("SalesOnly1")->trigger();
        QVERIFY(!w.action("SalesOnlyButton")->isChecked());
        // Ticks item 1 of the first box. Both resets must clear it, but only the full reset
        // without /SalesOFF turns the sales filter back on.
        w.view().Boxes().At(0).ToggleItem(1);
        w.form->Action(command)->trigger();
        QCOMPARE(w.view().Boxes().At(0).State(1), isUnchecked);
        QCOMPARE(w.action("SalesOnly1")->isChecked(), salesOnlyAfter);
        QCOMPARE(w.action("SalesOnlyButton")->isChecked(), salesOnlyAfter);
    }

    // The options and Reset buttons of the criteria pages.
    void criteriaPageOptions()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        w.form->resize(1000, 700);
        if (w.action("SalesOnly1")->isChecked())
            w.action("SalesOnly1")->trigger();
        w.action("MatchesOff1")->trigger();
        TPlantDatabase &db = w.form->Database();
        // Two trees whose description lost its form codes.
        QList<int> formless;
        // Looks for the first two descriptions whose C2 holds "1B" but not "1D"; exactly two must
        // be found.
        for (int p = 1; p <= db.MaxPlantNo() && formless.size() < 2; ++p) {
            QByteArray c2;
            const int descr = db.GetGoodDescrNo(p);
            if (descr > 0 && db.GetField(VGDESCR, descr, c2, "C2") == 0 && c2.contains("1B") && !c2.contains("1D"))
                formless << descr;
        }
        QCOMPARE(formless.size(), 2);
        // Blanks C2 in those two records, so they carry no form code at all.
        QVERIFY(blankField(w.appDir + "/Data/" + DBFFileName(VGDESCR), formless, "C2"));

        // "Assume "Shrub" if no Form in DBF" decides what a shrub search finds.
        w.showPage(tMainPage::NormalSearch);
        w.form->CriteriaPages()->setCurrentWidget(w.form->CriteriaPage(0));
        auto *shrub = w.form->CriteriaPage(0)->findChild<QCheckBox *>("DBFchecks1");
        QVERIFY(shrub && shrub->isVisible() && shrub->isChecked());
        QCOMPARE(shrub->text(), QString("Assume \"Shrub\" if no Form in DBF"));
        TCriteriaBoxView *form = w.view().BoxView(C2_1, false);
        int row = -1;
        // Finds the Form box row whose code is "1D". Row 0 is skipped, and the test requires a row
        // to be found.
        for (int i = 1; i < form->Box().Count(); ++i)
            if (form->Box().ItemCode(i) == "1D")
                row = i;
        QVERIFY(row > 0);
        form->scrollToItem(form->item(row));
        QTest::mouseClick(form->viewport(), Qt::LeftButton, {}, form->visualItemRect(form->item(row)).center());
        QCOMPARE(form->Box().State(row), isChecked);
        // Counts by hand with and without the assumption. The two blanked records must make the
        // difference at least two.
        const int assumed = shrubsByHand(db, true);
        const int recorded = shrubsByHand(db, false);
        QVERIFY(assumed >= recorded + 2);
        w.action("Start1")->trigger();
        // With the option ticked, the search count must match the hand count that assumes a shrub.
        // With it unticked, it must match the count of recorded codes.
        QCOMPARE(w.view().Summary().SummaryCount(), assumed);
        w.showPage(tMainPage::NormalSearch);
        // Clicks 6 pixels from the left edge to hit the check box's indicator rather than its
        // text.
        QTest::mouseClick(shrub, Qt::LeftButton, {}, QPoint(6, shrub->height() / 2));
        QVERIFY(!shrub->isChecked());
        w.action("Start1")->trigger();
        QCOMPARE(w.view().Summary().SummaryCount(), recorded);

        // The Rainfall page: the water estimate, and the rainfall details
        // that reach the Selected Plant page while enabled.
        w.showPage(tMainPage::NormalSearch);
        // Criteria page 6 holds the rainfall controls, the water estimate and the Rainfall Details
        // group.
        w.form->CriteriaPages()->setCurrentWidget(w.form->CriteriaPage(6));
        QWidget *rainPage = w.form->CriteriaPage(6);
        auto *estimate = rainPage->findChild<QCheckBox *>("EstWateringBox");
        QVERIFY(estimate && estimate->isVisible() && estimate->isChecked());
        QCOMPARE(estimate->text(), QString("Also Estimated Level"));
        QTest::mouseClick(estimate, Qt::LeftButton, {}, QPoint(6, estimate->height() / 2));
        // Unticking "Also Estimated Level" must clear estimatedWater in the run options.
        QVERIFY(!w.view().Run().Options().criteria.estimatedWater);
        QStringList captions;
        for (QGroupBox *g : rainPage->findChildren<QGroupBox *>())
            captions << g->title();
        QVERIFY2(captions.contains("Rainfall Details"), qPrintable(captions.join(',')));
        bool noted = false;
        for (QLabel *l : rainPage->findChildren<QLabel *>())
            noted = noted || (l->text() == "NOTE: Rainfall Details not yet Implemented" && l->isVisible());
        QVERIFY(noted);
        auto *enable = rainPage->findChild<QCheckBox *>("RainfallEnableBox");
        QVERIFY(enable && enable->isVisible() && enable->isChecked());
        auto *rain = rainPage->findChild<TSizePairView *>("RainfallPair");
        // Sets the rainfall range by index. The expected text is built from the combos' own
        // captions followed by "mm", so the test does not depend on the values they hold.
        rain->MinBox()->setCurrentIndex(3);
        rain->MaxBox()->setCurrentIndex(10);
        const QString range = rain->MinBox()->currentText() + '-' + rain->MaxBox()->currentText() + "mm";
        int described = 0;
        // Uses the first valid plant with a good description, whose page shows a Rainfall line.
        for (int p = 1; p <= db.MaxPlantNo() && !described; ++p)
            if (db.IsValidPlantNo(p) && db.GetGoodDescrNo(p) > 0)
                described = p;
        w.showPlant(described);
        QVERIFY2(infoText(w).contains(QRegularExpression("^Rainfall:\\s*" + QRegularExpression::escape(range) + "$",
                                                         QRegularExpression::MultilineOption)),
                 qPrintable(infoText(w)));
        w.showPage(tMainPage::NormalSearch);
        // Unticking the enable box must disable the range combos and remove the Rainfall line from
        // the plant page.
        QTest::mouseClick(enable, Qt::LeftButton, {}, QPoint(6, enable->height() / 2));
        QVERIFY(!enable->isChecked());
        QVERIFY(!rain->MinBox()->isEnabled());
        w.showPlant(described);
        QVERIFY(!infoText(w).contains("Rainfall:"));
        // The full reset turns it on again.
        w.action("FullResetMenu1")->trigger();
        QVERIFY(enable->isChecked());
        QCOMPARE(rain->MinBox()->currentIndex(), 0);
    }

    // Each size pair and the rainfall pair back to the full range with its
    // Reset button; the Basic page's Reset serves height and width of both pages.
    void sizeResetButtons_data()
    {
        // Each row names a criteria page (-1 means the Basic quick page), the pair, its Reset
        // button and the other pairs the same button resets.
        QTest::addColumn<int>("criteriaPage"); // -1: the Basic page
        QTest::addColumn<QString>("pair");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("alsoReset");
        QTest::newRow("height") << 2 << "HeightPair" << "HeightResetButton" << QStringList{"BasicHeightPair"};
        QTest::newRow("width") << 2 << "WidthPair" << "WidthResetButton" << QStringList{"BasicWidthPair"};
        QTest::newRow("length") << 2 << "LengthPair" << "LengthResetButton" << QStringList{};
        QTest::newRow("diameter") << 2 << "DiamPair" << "DiamResetButton" << QStringList{};
        QTest::newRow("rainfall") << 6 << "RainfallPair" << "RainfallResetButton" << QStringList{};
        QTest::newRow("basic") << -1 << "BasicHeightPair" << "SizeResetButtonB"
                               << QStringList{"BasicWidthPair", "HeightPair", "WidthPair"};
    }
    void sizeResetButtons()
    {
        QFETCH(int, criteriaPage);
        QFETCH(QString, pair);
        QFETCH(QString, button);
        QFETCH(QStringList, alsoReset);
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        w.form->resize(1000, 700);
        QWidget *page = nullptr;
        // The Basic page is quick page 0. The others are criteria pages shown through the Normal
        // Search page.
        if (criteriaPage < 0) {
            w.form->showQuickPage(0);
            page = w.form->QuickPage(0);
        } else {
            w.showPage(tMainPage::NormalSearch);
            w.form->CriteriaPages()->setCurrentWidget(w.form->CriteriaPage(criteriaPage));
            page = w.form->CriteriaPage(criteriaPage);
        }
        QList<TSizePairView *> pairs;
        // Moves every affected pair to 2–4 so that a reset back to the full range can be seen.
        for (const QString &name : QStringList{pair} + alsoReset) {
            auto *v = w.form->findChild<TSizePairView *>(name);
            QVERIFY2(v, qPrintable(name));
            v->MinBox()->setCurrentIndex(2);
            v->MaxBox()->setCurrentIndex(4);
            pairs << v;
        }
        auto *reset = page->findChild<QPushButton *>(button);
        QVERIFY(reset && reset->isVisible());
        QCOMPARE(reset->text(), QString("Reset"));
        QCOMPARE(reset->toolTip(), QString("Reset to N/A"));
        QTest::mouseClick(reset, Qt::LeftButton);
        for (TSizePairView *v : pairs) {
            // After a reset, each pair must have minimum index 0 and maximum at the last index,
            // and the model's MinIndex must agree.
            QCOMPARE(v->MinBox()->currentIndex(), 0);
            QCOMPARE(v->MaxBox()->currentIndex(), v->MaxBox()->count() - 1);
            QCOMPARE(v->Pair().MinIndex(), 0);
        }
    }

    // "Enable Web URLs" (on by default) gives the Selected Plant page its
    // web lines.
    void webAccessAndTheAcraLine()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        if (w.action("SalesOnly1")->isChecked())
            w.action("SalesOnly1")->trigger();
        QVERIFY(w.action("EnableWeb1")->isChecked());
        TPlantDatabase &db = w.form->Database();
        int plant = 0;
        // Finds the first valid plant with a good description and an ACRA taxon, so its page shows
        // an ACRA_id line.
        for (int p = 1; p <= db.MaxPlantNo() && !plant; ++p)
            if (db.IsValidPlantNo(p) && db.GetGoodDescrNo(p) > 0 && db.GetACRAtaxon(p) > 0)
                plant = p;
        QVERIFY(plant > 0);
        w.showPlant(plant);
        // The ID is printed zero-padded to three digits. For example, taxon 7 must appear as
        // "ACRA_id: 007" on a line of its own.
        const QRegularExpression line(QString::asprintf("^ACRA_id:\\s*%03d$", db.GetACRAtaxon(plant)),
                                      QRegularExpression::MultilineOption);
        QVERIFY2(infoText(w).contains(line), qPrintable(infoText(w)));
        w.action("EnableWeb1")->trigger();
        QVERIFY(!infoText(w).contains("ACRA_id:"));
        // With web access off, the ACRA line disappears and the online dictionaries entry is
        // disabled.
        QVERIFY(!w.action("OnlineDictionaries1")->isEnabled());
        w.action("EnableWeb1")->trigger();
        QVERIFY(infoText(w).contains(line));
        // With web access back on, the dictionaries entry is enabled only if the dictionaries page
        // exists in the program folder.
        QVERIFY(w.action("OnlineDictionaries1")->isEnabled() == QFile::exists(w.appDir + "/Dictionaries/WEBdictionaries.html"));
    }

    // Fonts, colours and flat buttons of the preferences applied, from the
    // menus and again from the preferences file.
    void preferencesApplied()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        TLinePage &summary = w.view().SummaryView()->Page();
        QCOMPARE(summary.PageFont().name, QString("Courier New"));
        // Print-out logging is on unless the preferences say otherwise.
        QVERIFY(w.form->Settings().PrintLocalLog);
        QVERIFY(w.action("LocalLog8")->isChecked());

        // A queued answer for the font dialog that SummaryFont1 opens. The Summary List must take
        // its name and size.
        tFontSpec chosen{"DejaVu Serif", 12, false, true, clBlue};
        w.prompts.fonts << chosen;
        w.action("SummaryFont1")->trigger();
        QCOMPARE(summary.PageFont().name, chosen.name);
        QCOMPARE(summary.PageFont().size, 12);
        QCOMPARE(w.view().SummaryView()->Edit()->font().pointSize(), 12);

        // A queued answer for the colour dialog. The edit's base colour must equal ColourFromBGR
        // of the same value.
        w.prompts.colours << std::uint32_t(0x00E0F0FF);
        w.action("SummaryBackground1")->trigger();
        QCOMPARE(w.view().SummaryView()->Edit()->palette().color(QPalette::Base), ColourFromBGR(0x00E0F0FF));

        auto *reset = w.form->findChild<QPushButton *>("HeightResetButton");
        QVERIFY(reset && !reset->isFlat());
        // "Flat" must flatten the push buttons and also tick the Selected Plant page's own
        // flat-buttons entry.
        w.action("Flat1")->trigger();
        QVERIFY(reset->isFlat());
        QVERIFY(w.view().Info()->Action("FlatToolButtons1")->isChecked());

        // Saved, changed in the file, reloaded: editing, emphasis, the font.
        w.action("SavePrefs1")->trigger();
        {
            TPrefsStore store(w.form->PrefsFileName());
            QCOMPARE(store.Open(), tPrefsResult::Ok);
            QVERIFY(store.ReadBool("Settings", "PrintLocalLog", false));
            store.WriteBool("Settings", "AllowEdit", true);
            store.WriteBool("Settings", "Emphasize", false);
            store.WriteBool("Settings", "Flat", false);
            store.WriteString("Settings", "BFName", "DejaVu Sans Mono");
            QCOMPARE(store.Close(), tPrefsResult::Ok);
        }
        // The edit must still be read-only here. This shows the changes made in the file take
        // effect only through ReloadPrefs1.
        QVERIFY(w.view().SummaryView()->Edit()->isReadOnly());
        w.action("ReloadPrefs1")->trigger();
        QVERIFY(!w.view().SummaryView()->Edit()->isReadOnly());
        QVERIFY(!summary.Emphasis().Emphasize);
        QCOMPARE(summary.PageFont().name, QString("DejaVu Sans Mono"));
        QVERIFY(!reset->isFlat());
        QVERIFY(!w.view().Info()->Action("FlatToolButtons1")->isChecked());
    }

    // Entries of the Selected Plant page that wait for their features, and
    // the photo strip of a plant with photos.
    void selectedPlantPageEntries()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        if (w.action("SalesOnly1")->isChecked())
            w.action("SalesOnly1")->trigger();
        TInfoForm *info = w.view().Info();
        // These entries must be enabled even before any plant is shown.
        QVERIFY(info->Action("ShowLabel1")->isEnabled());
        // The photo viewer is bound to the page: its entries are live.
        QVERIFY(info->Action("AlwaysShowPhoto1")->isEnabled());
        QVERIFY(info->Menu("ThumbnailSizeMenu")->menuAction()->isEnabled());
        TPlantDatabase &db = w.form->Database();
        int withPhotos = 0, withoutPhotos = 0;
        // Finds the first described plant with photos, either PhotoFlag or DigitalFlag, and the
        // first without.
        for (int p = 1; p <= db.MaxPlantNo(); ++p) {
            if (!db.IsValidPlantNo(p) || db.GetGoodDescrNo(p) <= 0)
                continue;
            const bool photos = db.Plants().At(p).PhotoFlag || db.Plants().At(p).DigitalFlag;
            if (photos && !withPhotos)
                withPhotos = p;
            if (!photos && !withoutPhotos)
                withoutPhotos = p;
        }
        QVERIFY(withPhotos && withoutPhotos);
        QLabel *noPhotos = nullptr;
        for (QLabel *l : info->findChildren<QLabel *>())
            if (l->text() == "No Photos")
                noPhotos = l;
        QVERIFY(noPhotos);
        w.showPlant(withPhotos);
        // Visibility is checked relative to the label's parent, so it does not depend on whether
        // the page itself is on screen.
        QVERIFY(!noPhotos->isVisibleTo(noPhotos->parentWidget()));
        w.showPlant(withoutPhotos);
        QVERIFY(noPhotos->isVisibleTo(noPhotos->parentWidget()));
    }

    // Every entry of the main menus and the main tool bar, as a person finds
    // it on the Summary List page after a search: enabled and doing
    // something, or listed with what it waits for.
    void everyMainWindowActionDoesSomething()
    {
        tMainWindowRun w;
        // Every entry shown: the switches of the hidden ones.
        w.arguments = {"/Log", "/DescSearch", "/Plist"};
        QVERIFY(m_copies.Start(w, {}, {"Dictionaries", "PlantoraTips.txt", "plantora.qhc", "plantora.qch"}));
        w.form->resize(1000, 700);
        TUrlRecorder urls;
        // Sends every URL the program opens to the recorder instead of to a browser or mail
        // program.
        for (const char *scheme : {"file", "http", "https", "mailto"})
            QDesktopServices::setUrlHandler(scheme, &urls, "open");
        // Dialogs of the window's own (exec) are closed as they come.
        QStringList modals;
        // Every 20 ms, closes the active modal dialog, recording its title, and any open pop-up.
        // Actions that open them then return, and each dialog counts as a change.
        QTimer closer;
        closer.setInterval(20);
        QObject::connect(&closer, &QTimer::timeout, [&modals] {
            if (QWidget *m = QApplication::activeModalWidget()) {
                modals << m->windowTitle();
                if (auto *d = qobject_cast<QDialog *>(m))
                    d->reject();
                else
                    m->close();
            }
            if (QWidget *p = QApplication::activePopupWidget())
                p->close();
        });
        closer.start();

        // Collects the leaf actions of every visible top menu, then the tool-bar actions that are
        // neither separators nor embedded widgets.
        QList<QAction *> actions;
        for (QAction *top : w.form->menuBar()->actions())
            if (top->menu() && top->isVisible())
                collectActions(top->menu(), actions);
        for (QAction *a : w.form->MainToolBar()->actions())
            if (!a->isSeparator() && !qobject_cast<QWidgetAction *>(a))
                actions << a;

        QHash<QString, tActionEntry> table;
        for (const tActionEntry &e : kActionTable)
            table.insert(QString::fromLatin1(e.action), e);
        QStringList problems;
        QSet<QString> seen;
        // Every action is marked as seen before the visibility check, so hidden entries still
        // satisfy the table check at the end.
        for (QAction *a : actions) {
            const QString key = actionKey(a);
            seen.insert(key);
            if (!a->isVisible())
                continue;
            // The situation: a finished search on the Summary List page.
            QTRY_COMPARE(w.form->RunState(), rsIdle);
            // Runs the first quick search again whenever the Summary List has at most one line, so
            // each action starts after a finished search.
            if (w.view().Summary().Page().LineCount() <= 1) {
                w.form->showQuickPage(0);
                w.action("Start1")->trigger();
                QTRY_COMPARE(w.form->RunState(), rsIdle);
            }
            w.showPage(tMainPage::SummaryList);
            // Posts a known message before each action, so a message the action posts shows up as
            // a change.
            w.form->MsgForm()->UserMessage(mkPlantora, clMsgGreen, -1, "walk");
            prepare(w, key);

            const auto entry = table.constFind(key);
            if (entry != table.cend() && entry->rule == arNotTriggered)
                continue;
            // An entry listed as waiting must be disabled now. An unlisted entry must be enabled
            // and must change windowState.
            if (entry != table.cend()) {
                if (a->isEnabled())
                    problems << key + ": enabled, but listed as waiting for " + entry->why;
                continue;
            }
            if (!a->isEnabled()) {
                problems << key + ": disabled and not in the table";
                continue;
            }
            // A choice already made is made again from another one first.
            if (a->isChecked() && a->actionGroup() && a->actionGroup()->isExclusive())
                for (QAction *other : a->actionGroup()->actions())
                    if (other != a && other->isEnabled() && a->isChecked())
                        other->trigger();
            // Takes a snapshot, triggers the action, waits 30 ms and then until the run is idle,
            // and compares snapshots.
            const QString before = windowState(w, urls, modals);
            a->trigger();
            QTest::qWait(30);
            QTRY_COMPARE(w.form->RunState(), rsIdle);
            if (windowState(w, urls, modals) == before)
                problems << key + ": nothing observable happened";
        }
        // Every table entry must name an action that exists in the window, so the table cannot
        // keep stale names.
        for (const tActionEntry &e : kActionTable)
            if (!seen.contains(QString::fromLatin1(e.action)))
                problems << QString::fromLatin1(e.action) + ": in the table but not in the window";
        closer.stop();
        // Removes the URL handlers before the final check, so they do not outlive the test.
        for (const char *scheme : {"file", "http", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(scheme);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    }

private:
    // What an action needs to have something to do.
    static void prepare(tMainWindowRun &w, const QString &key)
    {
        TSearchRunView &v = w.view();
        // Help opens on a page of its own each time.
        if (QWidget *help = w.form->HelpForm())
            help->hide();
        // Sets up each action so it has something to do. Start gets an empty summary. Find gets a
        // queued "Acacia". Backward moves start from the last plant and forward moves from the
        // first. Reload gets a change to undo. Clear and Hide get something to act on. Close All
        // Floats gets a floating page. Next and Previous start from the Normal Search. Photo
        // sources get a queued folder. The dictionaries entry gets web access back.
        if (key == "Start1" || key == "RunPauseButton")
            v.ClearSummary();
        else if (key == "FindString1" || key == "FindButton")
            w.prompts.texts << QString("Acacia");
        else if (key == "FirstPlant1" || key == "PreviousPlant1" || key == "PrevPlantButton")
            v.LastPlant();
        else if (key == "NextPlant1" || key == "LastPlant1" || key == "NextPlantButton")
            v.FirstPlant();
        else if (key == "ReloadPrefs1")
            w.action("AutoClear1")->trigger(); // a change that reload undoes
        else if (key == "ClearLogPage1")
            w.form->LogPageLine("walk");
        else if (key == "HideLogPage1")
            w.form->LogPage1Click(true);
        else if (key == "CloseAllFloats1")
            w.action("FloatLogPage1")->trigger(); // something floating to close
        else if (key == "Next1" || key == "Previous1")
            w.showPage(tMainPage::NormalSearch);
        else if (key == "MainPhotoSource1" || key == "UserPhotoSource1")
            w.prompts.texts << w.appDir + "/Photos elsewhere/" + key + "/";
        else if (key == "OnlineDictionaries1" && !w.action("EnableWeb1")->isChecked())
            w.action("EnableWeb1")->trigger(); // the walk turned web access off
    }
};

// Creates the QApplication that the window tests need and runs every slot of TstWindowControls in
// declaration order.
QTEST_MAIN(TstWindowControls)
#include "tst_window_controls.moc"
