// The floating pages through the main window over the sample database: each
// page and the tool bar floated from its own entry and docked again, their
// widgets moved into the window and back and still at work there; the
// Selected Plant page asked for while it floats; "Close All Floating Forms";
// the refusal after a style change; the notes window following; a restart
// with stored positions and sizes, sound ones and damaged ones; the main
// window's keys pressed in a floating window, and the page's own keys there.
#include "MainWindowHarness.h"
#include "core/help/HelpContexts.h"
#include "core/shell/FloatSettings.h"
#include "core/shell/PrefsStore.h"
#include "gui/floats/FloatingForm.h"
#include "gui/info/InfoUnit.h"
#include "gui/notebook/NoteBookForm.h"
#include "gui/notes/NotesForm.h"
#include "gui/photos/PhotoForm.h"
#include "gui/search/LinePageView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <functional>

namespace {

bool tabShown(tMainWindowRun &w, tMainPage page)
{
    QTabWidget *tabs = w.form->ModePages();
    return tabs->isTabVisible(tabs->indexOf(w.form->ModePage(page)));
}

QWidget *current(tMainWindowRun &w) { return w.form->ModePages()->currentWidget(); }

// The widget that floats with each page, and its page.
QWidget *pageWidget(tMainWindowRun &w, int which)
{
    switch (which) {
    case ffInfo:
        return w.view().Info();
    case ffNB:
        return w.form->NoteBookForm();
    case ffNotes:
        return w.form->NotesForm();
    default:
        return w.form->LogPage();
    }
}

tMainPage pageTag(int which)
{
    const tMainPage pages[] = {tMainPage::SelectedPlant, tMainPage::NoteBook, tMainPage::Notes, tMainPage::LogErrors};
    return pages[which];
}

// The page's own "Float" entry, as a person finds it.
QAction *floatEntry(tMainWindowRun &w, int which)
{
    switch (which) {
    case ffInfo:
        return w.view().Info()->Action("FloatInfo1");
    case ffNB:
        return w.form->NoteBookForm()->Action("FloatNoteBook1");
    case ffNotes:
        return w.form->NotesForm()->Action("FloatNotes1");
    case ffLog:
        return w.action("FloatLogPage1");
    default:
        return w.action("FloatToolBar1");
    }
}

QAction *onTopEntry(tMainWindowRun &w, int which)
{
    switch (which) {
    case ffInfo:
        return w.view().Info()->Action("StayOnTop1");
    case ffNB:
        return w.form->NoteBookForm()->Action("StayOnTop1");
    case ffNotes:
        return w.form->NotesForm()->Action("StayOnTop1");
    default:
        return w.action("LogStayOnTop1");
    }
}

// Ten plants found, the first one shown on the Selected Plant page.
void searchAndShow(tMainWindowRun &w)
{
    w.form->MatchSetLimitClick(10);
    w.showPage(tMainPage::NormalSearch);
    w.action("Start1")->trigger();
    QTRY_COMPARE(w.form->RunState(), rsIdle);
    w.showPage(tMainPage::SummaryList);
    w.action("PlantInfoData1")->trigger();
    QVERIFY(w.view().Info()->InfoPlant().PlantNumber > 0);
}

// Some part of the frame on a screen, its top edge on one.
bool reachable(const QWidget *window)
{
    const QRect frame = window->frameGeometry();
    for (const QScreen *s : QGuiApplication::screens()) {
        const QRect area = s->availableGeometry();
        if (area.intersects(frame) && frame.top() >= area.top() && frame.top() < area.bottom())
            return true;
    }
    return false;
}

QString storedText(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Floats the item from its entry and makes its window the active one, as a
// click into it does; gives the widget a key goes to there: the page's text
// control, or the window itself for the tool bar.
QWidget *floatAndActivate(tMainWindowRun &w, int which)
{
    floatEntry(w, which)->trigger();
    TFloatingForm *f = w.form->FloatingForm(which);
    if (!f || !f->isVisible())
        return nullptr;
    f->activateWindow();
    if (!QTest::qWaitForWindowActive(f))
        return nullptr;
    QWidget *target = f;
    switch (which) {
    case ffInfo:
        target = w.view().Info()->InfoEdit();
        break;
    case ffNB:
        target = w.form->NoteBookForm()->Grid();
        break;
    case ffNotes:
        target = w.form->NotesForm()->NotesEdit();
        break;
    case ffLog:
        target = w.form->LogEdit();
        break;
    default:
        break;
    }
    target->setFocus(Qt::MouseFocusReason);
    return QApplication::activeWindow() == f ? target : nullptr;
}

} // namespace

class TstFloats : public QObject {
    Q_OBJECT

    TSampleCopies m_copies;

private Q_SLOTS:
    void initTestCase()
    {
        START_OVER_SAMPLE_COPIES(m_copies);
    }

    // Each page floats from its own entry: its widget goes into a window of
    // its own and works there, the tab goes, the main window shows another
    // page; closing the window brings the widget back onto its page.
    void eachPageFloatsAndDocks_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("Selected Plant") << int(ffInfo);
        QTest::newRow("NoteBook") << int(ffNB);
        QTest::newRow("Notes") << int(ffNotes);
        QTest::newRow("Log/Errors") << int(ffLog);
    }
    void eachPageFloatsAndDocks()
    {
        QFETCH(int, which);
        tMainWindowRun w;
        w.arguments = {"/Log"};
        QVERIFY(m_copies.Start(w));
        w.form->LogSettings().Set(ltFloat, true);
        w.action("ShowLogPage1")->trigger();
        searchAndShow(w);
        QWidget *widget = pageWidget(w, which);
        QWidget *sheet = w.form->ModePage(pageTag(which));
        QVERIFY(sheet->isAncestorOf(widget));
        QVERIFY(!w.form->AnyFloating());
        const QSize pageArea = current(w)->size();

        floatEntry(w, which)->trigger();
        TFloatingForm *f = w.form->FloatingForm(which);
        QVERIFY(f);
        QTRY_VERIFY(f->isVisible());
        QCOMPARE(widget->window(), static_cast<QWidget *>(f));
        QVERIFY(widget->isVisible());
        QCOMPARE(f->windowTitle(), FloatTitle(which, true));
        QVERIFY(w.form->IsFloating(which));
        QVERIFY(!tabShown(w, pageTag(which)));
        QCOMPARE(current(w), w.form->ModePage(which == ffInfo ? tMainPage::SummaryList : tMainPage::SelectedPlant));
        QVERIFY(!floatEntry(w, which)->isVisible());
        QVERIFY(onTopEntry(w, which)->isVisible());
        QVERIFY(!w.form->Menu("SkinStyleMenu")->isEnabled());
        // The first float without stored sizes: the size of the page it left,
        // within the screen.
        QCOMPARE(f->GetFloatClientSize(), pageArea.boundedTo(f->screen()->availableGeometry().size()));
        if (which == ffLog) {
            QVERIFY(!w.action("HideLogPage1")->isVisible());
            QVERIFY(!w.action("ShowLogPage1")->isVisible());
        }
        if (which != ffLog) {
            QTRY_VERIFY(w.logText().contains("*** Floating Data"));
            QVERIFY(w.logText().contains(" Docked Posn   "));
            QVERIFY(w.logText().contains(" Floating Posn "));
        }

        // Still at work in its window.
        const int plant = w.view().Info()->InfoPlant().PlantNumber;
        switch (which) {
        case ffInfo:
            w.action("NextPlant1")->trigger();
            QVERIFY(w.view().Info()->InfoPlant().PlantNumber != plant);
            QVERIFY(w.view().Info()->Page().PlainText().contains(w.view().Info()->InfoPlant().PlantName));
            QCOMPARE(current(w), w.form->ModePage(tMainPage::SummaryList));
            break;
        case ffNB:
            w.action("ThisPlantToNoteBook1")->trigger();
            QCOMPARE(w.form->NoteBookForm()->TOC().PageCount(), 1);
            QCOMPARE(w.form->NoteBookForm()->TOC().Page(1).plant, plant);
            QVERIFY(w.form->NoteBookForm()->Grid()->isVisible());
            break;
        case ffNotes: {
            TNotesForm *n = w.form->NotesForm();
            if (!n->ReadOnlyButton()->isChecked())
                QTest::mouseClick(n->ReadOnlyButton(), Qt::LeftButton);
            QPlainTextEdit *edit = n->NotesEdit();
            QVERIFY(edit->isVisible());
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClicks(edit, "floating note");
            QVERIFY(edit->toPlainText().contains("floating note"));
            break;
        }
        default:
            w.form->LogPageLine("a line while floating");
            QVERIFY(w.form->LogEdit()->isVisible());
            QVERIFY(w.logText().contains("a line while floating"));
            break;
        }

        // Kept on top from its entry.
        onTopEntry(w, which)->trigger();
        QVERIFY(f->IsFloatOnTop());
        QVERIFY(f->isVisible());

        // The window closed as a person closes it: docked.
        const QPoint floatedAt = f->pos();
        f->close();
        QVERIFY(!f->isVisible());
        QVERIFY(!w.form->IsFloating(which));
        QVERIFY(sheet->isAncestorOf(widget));
        QVERIFY(tabShown(w, pageTag(which)));
        QCOMPARE(current(w), sheet);
        QVERIFY(widget->isVisible());
        QVERIFY(floatEntry(w, which)->isVisible());
        QVERIFY(!onTopEntry(w, which)->isVisible() || which == ffNotes);
        QVERIFY(w.form->Menu("SkinStyleMenu")->isEnabled());
        QCOMPARE(w.form->GetFloatingPosition(which), floatedAt);
        if (which == ffNotes)
            QVERIFY(w.form->NotesForm()->NotesEdit()->toPlainText().contains("floating note"));
        if (which == ffInfo)
            QTRY_VERIFY(w.logText().contains("Docking Data ***"));

        // The second float of the run comes back where the first one was.
        floatEntry(w, which)->trigger();
        QCOMPARE(widget->window(), static_cast<QWidget *>(f));
        QCOMPARE(f->pos(), floatedAt);
        w.action("CloseAllFloats1")->trigger();
        QVERIFY(!w.form->AnyFloating());
        QVERIFY(sheet->isAncestorOf(widget));
    }

    // The Selected Plant page asked for while it floats: the Summary List
    // shows, the page's window comes up.
    void selectedPlantRequestedWhileFloating()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        searchAndShow(w);
        w.view().Info()->Action("FloatInfo1")->trigger();
        w.showPage(tMainPage::NormalSearch);
        w.showPage(tMainPage::SelectedPlant);
        QCOMPARE(current(w), w.form->ModePage(tMainPage::SummaryList));
        w.action("PlantInfoData1")->trigger();
        QCOMPARE(current(w), w.form->ModePage(tMainPage::SummaryList));
        QVERIFY(w.view().Info()->isVisible());
        // Another page floating with it goes to the Summary List too.
        w.form->NoteBookForm()->Action("FloatNoteBook1")->trigger();
        QCOMPARE(current(w), w.form->ModePage(tMainPage::SummaryList));
    }

    // The tool bar floats in a tool window on top, its buttons still work;
    // docked it is back on its side of the main window.
    void toolBarFloatsAndDocks()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        QToolBar *bar = w.form->MainToolBar();
        QCOMPARE(w.form->toolBarArea(bar), Qt::TopToolBarArea);
        w.action("FloatToolBar1")->trigger();
        TFloatingForm *f = w.form->FloatingForm(ffTBar);
        QVERIFY(f);
        QCOMPARE(bar->window(), static_cast<QWidget *>(f));
        QVERIFY(bar->isVisible());
        QVERIFY(f->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(f->GetFormBorderStyle(), TFloatingForm::fbToolWindow);
        QCOMPARE(f->windowTitle(), "Plantora Main ToolBar");
        QVERIFY(!w.action("FloatToolBar1")->isVisible());
        // As long as its buttons and 30 pixels more.
        auto *home = qobject_cast<QToolButton *>(bar->widgetForAction(w.action("TiledHomeButton")));
        QVERIFY(home && home->isVisible());
        QVERIFY(f->width() > home->sizeHint().width() * 5);
        QVERIFY(f->height() <= bar->height() + 2);

        // Its Run button runs a search.
        w.showPage(tMainPage::NormalSearch);
        auto *run = qobject_cast<QToolButton *>(bar->widgetForAction(w.action("RunPauseButton")));
        QVERIFY(run && run->isEnabled());
        QTest::mouseClick(run, Qt::LeftButton);
        QTRY_COMPARE(w.form->RunState(), rsIdle);
        QVERIFY(w.view().MatchCount() > 0);

        // A new side while it floats: it lies along it, still floating.
        w.action("TBLeft1")->trigger();
        QCOMPARE(bar->window(), static_cast<QWidget *>(f));
        QCOMPARE(bar->orientation(), Qt::Vertical);

        f->close();
        QVERIFY(!w.form->IsFloating(ffTBar));
        QCOMPARE(bar->window(), static_cast<QWidget *>(w.form.get()));
        QCOMPARE(w.form->toolBarArea(bar), Qt::LeftToolBarArea);
        QVERIFY(bar->isVisible());
        QVERIFY(w.action("FloatToolBar1")->isVisible());
    }

    // "Close All Floating Forms" docks every item; so does closing the
    // program, before it saves.
    void closeAllFloatingForms()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        searchAndShow(w);
        w.view().Info()->Action("FloatInfo1")->trigger();
        w.form->NoteBookForm()->Action("FloatNoteBook1")->trigger();
        w.form->NotesForm()->Action("FloatNotes1")->trigger();
        w.action("FloatLogPage1")->trigger();
        w.action("FloatToolBar1")->trigger();
        for (int which = 0; which < kFloatFormCount; ++which)
            QVERIFY(w.form->IsFloating(which));
        w.action("CloseAllFloats1")->trigger();
        for (int which = 0; which < kFloatFormCount; ++which) {
            QVERIFY(!w.form->IsFloating(which));
            QVERIFY(!w.form->FloatingForm(which)->isVisible());
        }
        QCOMPARE(w.form->MainToolBar()->window(), static_cast<QWidget *>(w.form.get()));
        QVERIFY(w.form->Menu("SkinStyleMenu")->isEnabled());

        // "Restore Defaults" docks the pages too, their windows moved to the corner.
        w.form->NoteBookForm()->Action("FloatNoteBook1")->trigger();
        w.form->FloatingForm(ffNB)->move(200, 150);
        w.prompts.answers = {mbNo}; // not saved now
        w.action("RestoreDefaults1")->trigger();
        QVERIFY(!w.form->IsFloating(ffNB));
        QCOMPARE(w.form->GetFloatingPosition(ffNB), w.form->screen()->availableGeometry().topLeft());
        QVERIFY(w.form->ModePage(tMainPage::NoteBook)->isAncestorOf(w.form->NoteBookForm()));

        w.action("FloatLogPage1")->trigger();
        w.form->SetForcedClose(true);
        QVERIFY(w.form->close());
        QVERIFY(!w.form->IsFloating(ffLog));
        QVERIFY(!w.form->FloatingForm(ffLog)->isVisible());
        QVERIFY(w.form->ModePage(tMainPage::LogErrors)->isAncestorOf(w.form->LogPage()));
        // Saved docked, with the place the window had.
        QVERIFY(storedText(w.form->PrefsFileName()).contains("LogFloating=0"));
    }

    // After a new style in this run the three pages refuse to float with
    // their message; the log page and the tool bar still float.
    void styleChangeInhibitsThePages()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        QAction *style = nullptr;
        for (QAction *a : w.form->Menu("SkinStyleMenu")->actions())
            if (!a->isSeparator() && !a->isChecked() && !style)
                style = a;
        QVERIFY(style);
        w.prompts.answers = {mbNo, mbNo}; // no save first, no restart
        style->trigger();
        QVERIFY(w.prompts.messageTexts().join('\n').contains("Skin Style has been changed to"));
        w.prompts.asked.clear();
        const struct {
            QAction *entry;
            int which;
        } refused[] = {{w.view().Info()->Action("FloatInfo1"), ffInfo},
                       {w.form->NoteBookForm()->Action("FloatNoteBook1"), ffNB},
                       {w.form->NotesForm()->Action("FloatNotes1"), ffNotes}};
        for (const auto &r : refused) {
            r.entry->trigger();
            QVERIFY(!w.form->IsFloating(r.which));
            QCOMPARE(w.prompts.asked.last().text, FloatRefusal(r.which));
            QCOMPARE(w.prompts.asked.last().helpContext, kFloatRefusalHelp);
            QCOMPARE(w.prompts.asked.last().buttons, kOKHelp);
        }
        QCOMPARE(w.prompts.asked.size(), 3);
        w.action("FloatLogPage1")->trigger();
        w.action("FloatToolBar1")->trigger();
        QVERIFY(w.form->IsFloating(ffLog));
        QVERIFY(w.form->IsFloating(ffTBar));
        QCOMPARE(w.prompts.asked.size(), 3);
    }

    // With "AutoMove Photograph Page" on, the viewer follows the floating
    // Selected Plant window, no longer the main window.
    void photoViewerFollowsTheFloatingPage()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        searchAndShow(w);
        TPhotoForm *v = w.form->PhotoForm();
        v->Action("Anchor0")->trigger();
        if (!v->Action("AutoMove1")->isChecked())
            v->Action("AutoMove1")->trigger();
        v->show();
        v->move(300, 200);
        QTRY_COMPARE(v->pos(), QPoint(300, 200));
        w.view().Info()->Action("FloatInfo1")->trigger();
        TFloatingForm *f = w.form->FloatingForm(ffInfo);
        QTRY_VERIFY(f->isVisible());
        // The plant has no photos here: the page's refresh hid the viewer.
        v->show();
        QTest::qWait(50);
        const QPoint floated = v->pos();

        w.form->move(w.form->x() + 50, w.form->y() + 10);
        QTest::qWait(50);
        QCOMPARE(v->pos(), floated);

        f->move(f->x() + 30, f->y() + 20);
        QTRY_COMPARE(v->pos(), floated + QPoint(30, 20));

        // Docked again, the main window leads once more.
        f->close();
        v->show();
        QTest::qWait(50);
        const QPoint docked = v->pos();
        w.form->move(w.form->x() - 50, w.form->y() - 10);
        QTRY_COMPARE(v->pos(), docked - QPoint(50, 10));
    }

    // With "AutoMove Notes Page" on, the floating notes window goes below
    // the main window at its client width, or below the floating Selected
    // Plant window at that one's width; always where it can be reached.
    void notesWindowFollows()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        searchAndShow(w);
        w.form->move(0, 0);
        TNotesForm *n = w.form->NotesForm();
        n->Action("FloatNotes1")->trigger();
        TFloatingForm *notes = w.form->FloatingForm(ffNotes);
        n->Action("AutoMove1")->setChecked(true);
        QTRY_COMPARE(notes->width(), w.form->width());
        QVERIFY(reachable(notes));
        QCOMPARE(notes->x(), w.form->x());
        // At the end of a move of the main window it follows.
        w.form->move(30, 0);
        QTRY_COMPARE(notes->x(), 30);
        QVERIFY(reachable(notes));

        w.view().Info()->Action("FloatInfo1")->trigger();
        TFloatingForm *info = w.form->FloatingForm(ffInfo);
        info->SetFloatClientSize(600, 200);
        info->SetFloatPos(40, 60);
        w.form->MoveNotesForm();
        QCOMPARE(notes->width(), 600);
        QCOMPARE(notes->x(), info->x());
        QVERIFY(reachable(notes));

        // Off: the window stays where it is.
        n->Action("AutoMove1")->setChecked(false);
        notes->move(100, 100);
        w.form->MoveNotesForm();
        QCOMPARE(notes->pos(), QPoint(100, 100));
    }

    // Positions and sizes saved with the preferences come back on the first
    // float after a restart; a stored "Floating" floats nothing at start.
    void restartWithStoredPositions()
    {
        QString appDir, home;
        QRect area;
        QSize size;
        {
            tMainWindowRun w;
            QVERIFY(m_copies.Start(w));
            appDir = w.appDir;
            home = w.home;
            area = w.form->screen()->availableGeometry();
            w.form->NoteBookForm()->Action("FloatNoteBook1")->trigger();
            TFloatingForm *nb = w.form->FloatingForm(ffNB);
            nb->SetFloatClientSize(520, 380);
            nb->SetFloatPos(area.left() + 30, area.top() + 40);
            // As large as the notebook allows.
            size = nb->GetFloatClientSize();
            QVERIFY(size != w.form->ModePage(tMainPage::NoteBook)->size());
            w.form->NoteBookForm()->Action("StayOnTop1")->trigger();
            w.action("SavePrefs1")->trigger();
            const QString stored = storedText(w.form->PrefsFileName());
            QVERIFY(stored.contains(QString("NBX=%1").arg(area.left() + 30)));
            QVERIFY(stored.contains(QString("NBW=%1").arg(size.width())));
            QVERIFY(stored.contains(QString("NBH=%1").arg(size.height())));
            QVERIFY(stored.contains("NBOnTop=1"));
            QVERIFY(stored.contains("NBFloating=1"));
        }
        tMainWindowRun w;
        w.appDir = appDir;
        w.home = home;
        QVERIFY(w.start());
        QVERIFY(!w.form->AnyFloating());
        QVERIFY(!w.form->FloatingForm(ffNB));
        QVERIFY(w.form->ModePage(tMainPage::NoteBook)->isAncestorOf(w.form->NoteBookForm()));
        QCOMPARE(w.form->FloatRecord(ffNB).w, size.width());
        w.form->NoteBookForm()->Action("FloatNoteBook1")->trigger();
        TFloatingForm *nb = w.form->FloatingForm(ffNB);
        QCOMPARE(nb->pos(), QPoint(area.left() + 30, area.top() + 40));
        QCOMPARE(nb->GetFloatClientSize(), size);
        QVERIFY(nb->IsFloatOnTop());
        QVERIFY(w.form->NoteBookForm()->Action("StayOnTop1")->isChecked());
    }

    // Damaged or stale values (a monitor gone, garbage) still give windows
    // the user can reach, no larger than the screen; one stored mostly off
    // every screen comes whole onto the screen, not as a strip at its edge.
    void restartWithDamagedPositions_data()
    {
        QTest::addColumn<QString>("values");
        QTest::addColumn<bool>("whole");
        QTest::newRow("monitor gone") << "InfoX=5000\nInfoY=3000\nInfoW=400\nInfoH=300\n" << true;
        QTest::newRow("above the screen") << "InfoX=10\nInfoY=-900\nInfoW=400\nInfoH=300\n" << true;
        QTest::newRow("mostly left of it") << "InfoX=-360\nInfoY=40\nInfoW=400\nInfoH=300\n" << true;
        // As large as the screen: its top left corner on it.
        QTest::newRow("largest numbers") << "InfoX=2147483647\nInfoY=-2147483648\nInfoW=2147483647\nInfoH=99999\n"
                                         << false;
        QTest::newRow("garbage") << "InfoX=left\nInfoY=\xff\xfe\nInfoW=-40\nInfoH=abc\nInfoOnTop=yes\n" << false;
    }
    void restartWithDamagedPositions()
    {
        QFETCH(QString, values);
        QFETCH(bool, whole);
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w, [&w, &values](const QString &) {
            QDir().mkpath(w.home + "/config/Korvane");
            QFile f(w.home + "/config/Korvane/Plantora.ini");
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[Software/Korvane/Plantora/FloatSettings]\n" + values.toLatin1() + "InfoFloating=1\n");
        }));
        QVERIFY(!w.form->AnyFloating());
        w.view().Info()->Action("FloatInfo1")->trigger();
        TFloatingForm *info = w.form->FloatingForm(ffInfo);
        QVERIFY(info->isVisible());
        QVERIFY2(reachable(info), qPrintable(QString("%1,%2").arg(info->x()).arg(info->y())));
        const QRect area = info->screen()->availableGeometry();
        QVERIFY(info->width() <= area.width());
        QVERIFY(info->height() <= area.height());
        QVERIFY(info->width() >= 50);
        if (!whole)
            QVERIFY(area.contains(info->frameGeometry().topLeft()));
        else
            QVERIFY2(area.contains(info->frameGeometry()),
                     qPrintable(QString("%1,%2 %3x%4").arg(info->x()).arg(info->y()).arg(info->width()).arg(info->height())));
    }
    // The Run key pressed in any floating window runs the search, as it does
    // in the main window: the Summary List fills.
    void runKeyFromEveryFloatingWindow_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("Selected Plant") << int(ffInfo);
        QTest::newRow("NoteBook") << int(ffNB);
        QTest::newRow("Notes") << int(ffNotes);
        QTest::newRow("Log/Errors") << int(ffLog);
        QTest::newRow("tool bar") << int(ffTBar);
    }
    void runKeyFromEveryFloatingWindow()
    {
        QFETCH(int, which);
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        w.form->MatchSetLimitClick(10);
        w.showPage(tMainPage::NormalSearch);
        QWidget *target = floatAndActivate(w, which);
        QVERIFY(target);
        QVERIFY(!w.form->isActiveWindow());
        TSummaryList &list = w.view().Summary();
        QCOMPARE(list.SummaryCount(), 0);

        QTest::keyClick(target, Qt::Key_F3, Qt::ControlModifier);
        QTRY_VERIFY(list.SummaryCount() > 0);
        QTRY_COMPARE(w.form->RunState(), rsIdle);
        QCOMPARE(list.SummaryCount(), w.view().MatchCount());

        // Docked again the key is the main window's as before.
        w.action("CloseAllFloats1")->trigger();
        const int found = list.SummaryCount();
        w.view().ClearSummary();
        w.showPage(tMainPage::NormalSearch);
        w.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        QTest::keyClick(w.form.get(), Qt::Key_F3, Qt::ControlModifier);
        QTRY_COMPARE(list.SummaryCount(), found);
    }

    // Other keys of the main window's menus, and F1, pressed in the floating
    // Selected Plant window (or the floating tool bar) do what they do in
    // the main window.
    void menuKeysFromTheFloatingPage()
    {
        tMainWindowRun w;
        w.arguments = {"/Log"};
        QVERIFY(m_copies.Start(w));
        searchAndShow(w);
        QWidget *text = floatAndActivate(w, ffInfo);
        QVERIFY(text);
        TInfoForm *info = w.view().Info();
        const int first = info->InfoPlant().PlantNumber;
        struct tKeyCase {
            const char *name;
            int which;
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            std::function<bool()> done;
        };
        int shown = first;
        const tKeyCase cases[] = {
            {"Next Plant", ffInfo, Qt::Key_F10, Qt::NoModifier,
             [&] { return info->InfoPlant().PlantNumber != shown && info->InfoPlant().PlantNumber > 0; }},
            {"Last Plant", ffInfo, Qt::Key_F10, Qt::ShiftModifier,
             [&] { return info->InfoPlant().PlantNumber != shown && info->InfoPlant().PlantNumber > 0; }},
            {"First Plant", ffInfo, Qt::Key_F9, Qt::ShiftModifier,
             [&] { return info->InfoPlant().PlantNumber == first; }},
            {"Keyword Search page", ffInfo, Qt::Key_F6, Qt::NoModifier,
             [&] {
                 return current(w) == w.form->ModePage(tMainPage::QuickSearches) &&
                        w.form->QuickPages()->currentWidget() == w.form->QuickPage(2);
             }},
            {"help of the page", ffInfo, Qt::Key_F1, Qt::NoModifier,
             [&] {
                 return w.logText().contains(
                     QString("HelpButton: Tag=%1 ").arg(MainWindowHelpContext(tMainPage::SelectedPlant, -1, -1)));
             }},
            {"help of the main window's page", ffTBar, Qt::Key_F1, Qt::NoModifier,
             [&] { return w.logText().contains(QString("HelpButton: Tag=%1 ").arg(w.form->CurrentHelpContext())); }},
        };
        for (const tKeyCase &c : cases) {
            QWidget *target = c.which == ffInfo ? text : floatAndActivate(w, c.which);
            QVERIFY2(target, c.name);
            target->window()->activateWindow();
            QVERIFY2(QTest::qWaitForWindowActive(target->window()), c.name);
            shown = info->InfoPlant().PlantNumber;
            QTest::keyClick(target, c.key, c.modifiers);
            QTRY_VERIFY2(c.done(), c.name);
            QVERIFY2(!w.form->isActiveWindow() || c.key == Qt::Key_F1, c.name);
        }
    }

    // A key the floating page answers itself stays the page's: its boxes
    // copy, select, cut and paste their own text there, as docked.
    void pageKeysStayWithThePage_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("Selected Plant: Ctrl+C copies the selection") << int(ffInfo);
        QTest::newRow("Notes: Ctrl+A, Ctrl+X, Ctrl+V in the box") << int(ffNotes);
        QTest::newRow("Log/Errors: Ctrl+A, Ctrl+C") << int(ffLog);
    }
    void pageKeysStayWithThePage()
    {
        QFETCH(int, which);
        tMainWindowRun w;
        w.arguments = {"/Log"};
        QVERIFY(m_copies.Start(w));
        searchAndShow(w);
        QClipboard *clip = QApplication::clipboard();
        clip->setText("before");
        if (which == ffNotes && !w.form->NotesForm()->ReadOnlyButton()->isChecked())
            QTest::mouseClick(w.form->NotesForm()->ReadOnlyButton(), Qt::LeftButton);
        QWidget *target = floatAndActivate(w, which);
        QVERIFY(target);
        switch (which) {
        case ffInfo: {
            QTextEdit *edit = w.view().Info()->InfoEdit();
            QTextCursor c = edit->textCursor();
            c.movePosition(QTextCursor::Start);
            c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            edit->setTextCursor(c);
            const QString selected = c.selectedText();
            QVERIFY(!selected.isEmpty());
            QTest::keyClick(target, Qt::Key_C, Qt::ControlModifier);
            QCOMPARE(clip->text(), selected);
            break;
        }
        case ffNotes: {
            QPlainTextEdit *edit = w.form->NotesForm()->NotesEdit();
            QTest::keyClicks(edit, "a floating note");
            const QString all = edit->toPlainText();
            QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
            QCOMPARE(edit->textCursor().selectedText(), all);
            QTest::keyClick(target, Qt::Key_X, Qt::ControlModifier);
            QCOMPARE(edit->toPlainText(), QString());
            QCOMPARE(clip->text(), all);
            QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(edit->toPlainText(), all);
            break;
        }
        default:
            w.form->LogPageLine("a line to copy");
            QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(target, Qt::Key_C, Qt::ControlModifier);
            QVERIFY(clip->text().contains("a line to copy"));
            break;
        }
        // The main window saw none of them: no run, no page change.
        QCOMPARE(w.form->RunState(), rsIdle);
        QVERIFY(QApplication::activeWindow() == w.form->FloatingForm(which));
    }
    // The commands bound to a page follow the window the key is pressed in,
    // as they follow the page in front while it is docked: Find in the
    // floating log window finds in the log; the floating notebook steps
    // through its own pages; Shift+Del in the floating Selected Plant window
    // deletes nothing from the Summary List behind it.
    void pageCommandsFollowTheActiveWindow_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("Log/Errors: Find") << int(ffLog);
        QTest::newRow("NoteBook: First Plant") << int(ffNB);
        QTest::newRow("Selected Plant: Delete Selected Summary Plant(s)") << int(ffInfo);
    }
    void pageCommandsFollowTheActiveWindow()
    {
        QFETCH(int, which);
        tMainWindowRun w;
        w.arguments = {"/Log"};
        QVERIFY(m_copies.Start(w));
        searchAndShow(w);
        TSummaryList &list = w.view().Summary();
        const int entries = list.SummaryCount();
        const int lines = list.Page().LineCount();
        const int shown = list.Current().PlantNumber;
        if (which == ffNB)
            w.action("AllPlantsToNoteBook1")->trigger();
        if (which == ffLog)
            w.form->LogPageLine("a needle in the log");
        QWidget *target = floatAndActivate(w, which);
        QVERIFY(target);
        switch (which) {
        case ffLog:
            QVERIFY(w.action("FindString1")->isEnabled());
            w.prompts.texts << std::optional<QString>("needle");
            QTest::keyClick(target, Qt::Key_F, Qt::ControlModifier);
            QVERIFY(w.prompts.texts.isEmpty());
            QCOMPARE(w.form->LogPage()->Page().SelectedText(), QString("needle"));
            break;
        case ffNB: {
            QTableWidget *grid = w.form->NoteBookForm()->Grid();
            QCOMPARE(w.form->NoteBookForm()->TOC().PageCount(), entries);
            QVERIFY(grid->currentRow() > 0);
            QTest::keyClick(target, Qt::Key_F9, Qt::ShiftModifier);
            QCOMPARE(grid->currentRow(), 0);
            QCOMPARE(list.Current().PlantNumber, shown);
            break;
        }
        default:
            QCOMPARE(current(w), w.form->ModePage(tMainPage::SummaryList));
            QVERIFY(!w.action("DeleteSummary1")->isEnabled());
            QTest::keyClick(target, Qt::Key_Delete, Qt::ShiftModifier);
            QCOMPARE(list.Page().LineCount(), lines);
            // In the main window, on the Summary List, the key deletes.
            w.form->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
            QTRY_VERIFY(w.action("DeleteSummary1")->isEnabled());
            QTest::keyClick(w.form.get(), Qt::Key_Delete, Qt::ShiftModifier);
            QVERIFY(list.Page().LineCount() < lines);
            break;
        }
    }
};

QTEST_MAIN(TstFloats)
#include "tst_floats.moc"
