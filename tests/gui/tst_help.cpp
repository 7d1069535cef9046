// Help, tips, the file information report and the font name dialog, driven
// through the real main window on a copy of the sample database: F1 on
// several windows opens the page of what shows, every context the program
// uses names a page of the shipped help and every page's links resolve, the
// tips window steps, picks and searches, the report lands on the log page,
// and the criteria and page fonts are chosen in the font name dialog.
#include "MainWindowHarness.h"

#include "core/db/PlantDatabase.h"
#include "core/help/FileReport.h"
#include "core/help/HelpContexts.h"
#include "core/shell/PrefsStore.h"
#include "gui/help/HelpForm.h"
#include "gui/help/TipsForm.h"
#include "gui/info/InfoUnit.h"
#include "gui/labels/CardForm.h"
#include "gui/labels/CardSet.h"
#include "gui/notebook/NoteBookForm.h"
#include "gui/notes/NotesForm.h"
#include "gui/photos/PhotoForm.h"
#include "gui/photos/PhotoInfo.h"
#include "gui/search/LinePageView.h"
#include "gui/search/CriteriaPages.h"
#include "gui/search/SummaryPage.h"
#include "gui/shell/GuiPrompts.h"
#include "gui/support/FontNameDialog.h"
#include "gui/web/WebUnit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QHelpContentModel>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>

#include <pwd.h>
#include <unistd.h>

namespace {

const QStringList kShipped = {"Dictionaries", "PlantoraTips.txt", "plantora.qhc", "plantora.qch"};

bool helpBuilt() { return QFile::exists(QStringLiteral(PLANTORA_APP_DIR "/plantora.qhc")); }

// Runs body on the next modal dialog (whose caption begins with `titled`)
// as soon as it shows; a dialog body leaves open (a check in it failed) is
// cancelled, so the test goes on.
void onModal(const std::function<void(QWidget *)> &body, const QString &titled = {})
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, body, titled] {
        if (QWidget *m = QApplication::activeModalWidget(); m && m->windowTitle().startsWith(titled)) {
            timer->stop();
            timer->deleteLater();
            body(m);
            if (auto *d = qobject_cast<QDialog *>(m); d && d->isVisible())
                d->reject();
        }
    });
    timer->start();
}

// A real double click on a list entry: through the window system, so the
// list sees press, release, press, double click and release.
void doubleClick(QListWidget *list, QListWidgetItem *item)
{
    QWidget *top = list->window();
    const QPoint at = list->viewport()->mapTo(top, list->visualItemRect(item).center());
    QTest::mouseDClick(top->windowHandle(), Qt::LeftButton, {}, at);
}

// Clicks `face` in the font name dialog's list and types `size` into its
// size field.
void pickFont(TFontNameDialog *d, const QString &face, int size)
{
    QListWidget *list = d->List();
    const QList<QListWidgetItem *> found = list->findItems(face, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(face));
    list->scrollToItem(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
    QCOMPARE(list->currentItem()->text(), face);
    QSpinBox *sizeBox = d->FontSizeBox();
    QVERIFY(sizeBox->isVisible());
    sizeBox->setFocus();
    sizeBox->selectAll();
    QTest::keyClicks(sizeBox, QString::number(size));
    QCOMPARE(sizeBox->value(), size);
    // The large sample shows the face at that size.
    QCOMPARE(d->SizeBox()->text(), QString("%1pt").arg(size));
}

// The tips of the shipped file, as a person reads them in the list.
QStringList shippedTipTitles() { return TTipsFile(QStringLiteral(PLANTORA_APP_DIR "/PlantoraTips.txt")).ListLines(); }

// The program's prompts hand font questions to the window's own font name
// dialog, as they do outside the tests.
void askTheFontNameDialog(tMainWindowRun &w)
{
    TQRYMainForm &f = *w.form;
    w.prompts.fontDialog = [&f](const QString &title, tFontSpec &font, bool fixedPitchOnly, const tFontApply &apply) {
        return f.FontNameDialog()->ChooseFont(title, font, fixedPitchOnly, apply);
    };
}

} // namespace

class TstHelp : public QObject {
    Q_OBJECT

    TSampleCopies m_copies;
    QStringList m_openedOutside;

    static void pressF1(QWidget *on)
    {
        on->activateWindow();
        QTest::keyClick(on, Qt::Key_F1);
    }

public Q_SLOTS:
    // Stands in for the desktop's browser.
    void openedOutside(const QUrl &url) { m_openedOutside << url.toString(); }

private Q_SLOTS:
    void initTestCase()
    {
        START_OVER_SAMPLE_COPIES(m_copies);
        if (!helpBuilt())
            QSKIP("the help collection was not built (no qhelpgenerator)");
        qputenv("PLANTORA_UPDATE_URL", "http://127.0.0.1:1/");
    }

    // With the shipped help, tips and dictionaries the health is Good; the
    // help collection alone missing makes it Fair and says why.
    void healthOfAFreshBuild()
    {
        tMainWindowRun good;
        QVERIFY(m_copies.Start(good, {}, kShipped));
        QCOMPARE(good.form->HealthStateText(), QString("Good"));
        QCOMPARE(good.form->Health().Problems(), 0u);

        tMainWindowRun noHelp;
        QVERIFY(m_copies.Start(noHelp, {}, {"Dictionaries", "PlantoraTips.txt"}));
        QCOMPARE(noHelp.form->HealthStateText(), QString("Fair"));
        QVERIFY(noHelp.form->Health().HasProblem(hpNoHelp));
        // Without it the context entries are off and the launch says why.
        noHelp.action("LaunchHelpFile1")->trigger();
        QCOMPARE(noHelp.prompts.messageTexts().last(), QString("Cannot find the Plantora HelpFile"));
        for (QAction *a : noHelp.form->findChildren<QAction *>())
            if (a->property("helpContext").isValid())
                QVERIFY2(!a->isEnabled(), qPrintable(a->text()));

        // The collection without its pages is no help either.
        tMainWindowRun noPages;
        QVERIFY(m_copies.Start(noPages, {}, {"Dictionaries", "PlantoraTips.txt", "plantora.qhc"}));
        QCOMPARE(noPages.form->HealthStateText(), QString("Fair"));
        QVERIFY(noPages.form->Health().HasProblem(hpNoHelp));
        noPages.action("LaunchHelpFile1")->trigger();
        QCOMPARE(noPages.prompts.messageTexts().last(), QString("Cannot find the Plantora HelpFile"));
    }

    // F1 on the main window's pages, the tips window, the status bar and the
    // font name dialog opens the page of what has the focus.
    void f1OpensThePageOfWhatShows()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w, {}, kShipped));
        TQRYMainForm &f = *w.form;
        auto helpPage = [&f] {
            return f.HelpForm() && f.HelpForm()->isVisible() ? f.HelpForm()->CurrentPage() : QString();
        };

        // Quick Searches: Keyword.
        w.action("KeywordSearch1")->trigger();
        QWidget *keyword = f.QuickPage(2)->findChild<QWidget *>("KeyWordBox");
        QVERIFY(keyword);
        pressF1(keyword);
        QTRY_COMPARE(helpPage(), QString("vgsqKeywordSearch.htm"));

        // Normal Search: the Flower page.
        w.showPage(tMainPage::NormalSearch);
        f.CriteriaPages()->setCurrentWidget(f.CriteriaPage(3));
        pressF1(f.CriteriaPage(3));
        QTRY_COMPARE(helpPage(), QString("vgsqCriteriaFlower.htm"));

        // The status bar names its own page.
        pressF1(f.statusBar());
        QTRY_COMPARE(helpPage(), QString("vgsqStatusBar.htm"));

        // The notebook on its page names its own.
        if (QWidget *notebook = f.NoteBookForm()) {
            w.showPage(tMainPage::NoteBook);
            pressF1(notebook);
            QTRY_COMPARE(helpPage(), QString("vgsqNoteBook.htm"));
        }

        // The photo information dialog names its own page, not the viewer's.
        QVERIFY(f.PhotoForm() && f.PhotoForm()->Info());
        pressF1(f.PhotoForm()->Info());
        QTRY_COMPARE(helpPage(), QString("vgsqPhotoInformation.htm"));

        // "Web URL Definitions" names the page of the web sites.
        QString webPage;
        onModal([&webPage, &f](QWidget *dialog) {
            pressF1(dialog);
            webPage = f.HelpForm()->CurrentPage();
            static_cast<QDialog *>(dialog)->reject();
        });
        f.WebForm()->WebURLs(&f);
        QCOMPARE(webPage, QString("vgsqWebCopyright.htm"));

        // The tips window.
        w.action("Tips1")->trigger();
        TTipsForm *tips = f.TipsForm();
        QTRY_VERIFY(tips->isVisible());
        pressF1(tips->NextButton());
        QTRY_COMPARE(helpPage(), QString("vgsqTips.htm"));
        tips->HideTipsForm();

        // The font name dialog, opened from its menu entry.
        QString seen;
        onModal([&seen, &f](QWidget *dialog) {
            pressF1(dialog->findChild<QListWidget *>("FontList"));
            seen = f.HelpForm()->CurrentPage();
            static_cast<QDialog *>(dialog)->reject();
        });
        w.action("CriteriaFont1")->trigger();
        QCOMPARE(seen, QString("vgsqFontNames.htm"));

        // Back in the help window goes to the page before.
        QAction *back = f.HelpForm()->findChild<QAction *>("HelpBack");
        QVERIFY(back && back->isEnabled());
        back->trigger();
        QCOMPARE(f.HelpForm()->CurrentPage(), QString("vgsqTips.htm"));
    }

    // Each entry of the Help menu opens the page of its context, and the
    // detail log names the page.
    void helpMenuEntriesOpenTheirPages()
    {
        tMainWindowRun w;
        w.arguments = {"/Log"};
        QVERIFY(m_copies.Start(w, {}, kShipped));
        TQRYMainForm &f = *w.form;
        int entries = 0;
        for (QAction *a : f.findChildren<QAction *>()) {
            if (!a->property("helpContext").isValid())
                continue;
            ++entries;
            const int context = a->property("helpContext").toInt();
            QVERIFY2(a->isEnabled(), qPrintable(a->text()));
            a->trigger();
            QVERIFY(f.HelpForm() && f.HelpForm()->isVisible());
            QCOMPARE(f.HelpForm()->CurrentPage(), HelpContextPage(context));
            QVERIFY2(w.logText().contains(
                         QString("  - HelpButton: Tag=%1 HelpFile=%2").arg(context).arg(HelpContextPage(context))),
                     qPrintable(a->text()));
        }
        QCOMPARE(entries, 17);
        w.action("LaunchHelpFile1")->trigger();
        QCOMPARE(f.HelpForm()->CurrentPage(), QString("vgsqContents.htm"));
    }

    // A link in a page opens its page in the help window, clicked or taken
    // with Tab and Return; nothing is handed to the desktop's browser.
    void linksInAPageOpenTheirPage()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w, {}, kShipped));
        QDesktopServices::setUrlHandler("qthelp", this, "openedOutside");
        const auto unset = qScopeGuard([] { QDesktopServices::unsetUrlHandler("qthelp"); });
        m_openedOutside.clear();
        w.action("LaunchHelpFile1")->trigger();
        THelpForm *help = w.form->HelpForm();
        QVERIFY(help);
        QCOMPARE(help->CurrentPage(), QString("vgsqContents.htm"));
        auto *browser = help->findChild<QTextBrowser *>("HelpBrowser");
        QVERIFY(browser);

        // Where the page shows its link to the Quick Start.
        int at = -1;
        for (QTextBlock b = browser->document()->begin(); b.isValid() && at < 0; b = b.next())
            for (auto it = b.begin(); !it.atEnd() && at < 0; ++it)
                if (const QTextFragment f = it.fragment();
                    f.charFormat().isAnchor() && f.charFormat().anchorHref().startsWith("vgsqQuickStart.htm"))
                    at = f.position() + f.length() / 2;
        QVERIFY(at >= 0);
        QTextCursor c(browser->document());
        c.setPosition(at);
        browser->setTextCursor(c);
        browser->ensureCursorVisible();
        QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, browser->cursorRect(c).center());
        QTRY_COMPARE(help->CurrentPage(), QString("vgsqQuickStart.htm"));

        // Back, then the first link of the contents from the keyboard.
        help->findChild<QAction *>("HelpBack")->trigger();
        QTRY_COMPARE(help->CurrentPage(), QString("vgsqContents.htm"));
        browser->setFocus();
        QTest::keyClick(browser, Qt::Key_Tab);
        const QString first = browser->textCursor().charFormat().anchorHref();
        QVERIFY2(!first.isEmpty() && !first.startsWith("http"), qPrintable(first));
        QTest::keyClick(browser, Qt::Key_Return);
        QTRY_COMPARE(help->CurrentPage(), first.section('#', 0, 0));
        QVERIFY2(m_openedOutside.isEmpty(), qPrintable(m_openedOutside.join(' ')));
    }

    // Every context the program uses (menu entries, windows, message boxes)
    // names a page of the shipped help, every page of the context table is
    // there, and every link of every page leads to a page (and anchor) that
    // is there.
    void everyContextAndLinkResolves()
    {
        THelpForm help(QStringLiteral(PLANTORA_APP_DIR "/plantora.qhc"));
        QVERIFY(help.IsValid());
        QList<int> used = ListedHelpContexts();
        // The windows' and message boxes' own contexts.
        used << 1000 << 1004 << 1008 << 1009 << 1014 << 1016 << 1018 << 1021 << 1022 << 1023 << 1039 << 1041 << 1042
             << 1043 << 1045 << 1047 << 1048 << 1049 << 1050 << 1051 << 1052 << 1054 << 1056 << 1057;
        for (int context : used) {
            const QString page = HelpContextPage(context);
            QVERIFY2(help.HasPage(page), qPrintable(QString::number(context)));
            // A context that names a section lands on it.
            if (const qsizetype hash = page.indexOf('#'); hash >= 0)
                QVERIFY2(QString::fromUtf8(help.PageData(page)).contains("id=\"" + page.mid(hash + 1) + "\""),
                         qPrintable(page));
        }

        const QRegularExpression href(QStringLiteral("href=\"([^\"]+)\""));
        QStringList problems;
        for (const QString &page : AllHelpPages()) {
            const QString text = QString::fromUtf8(help.PageData(page));
            if (text.isEmpty()) {
                problems << page + ": missing";
                continue;
            }
            if (!text.contains("<h1>"))
                problems << page + ": no heading";
            // Every picture of a page is in the collection.
            static const QRegularExpression img(QStringLiteral("<img src=\"([^\"]+)\""));
            for (auto it = img.globalMatch(text); it.hasNext();)
                if (const QString picture = it.next().captured(1); help.PageData(picture).isEmpty())
                    problems << page + ": " + picture + " (no picture)";
            for (auto it = href.globalMatch(text); it.hasNext();) {
                const QString link = it.next().captured(1);
                if (link.startsWith("http:") || link.startsWith("https:") || link.startsWith("mailto:"))
                    continue;
                const qsizetype hash = link.indexOf('#');
                const QString target = hash < 0 ? link : hash == 0 ? page : link.left(hash);
                if (!help.HasPage(target)) {
                    problems << page + ": " + link;
                    continue;
                }
                if (hash >= 0) {
                    const QString anchor = link.mid(hash + 1);
                    if (!QString::fromUtf8(help.PageData(target)).contains("id=\"" + anchor + "\""))
                        problems << page + ": " + link + " (no anchor)";
                }
            }
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));

        // The contents and index of the collection are filled.
        QVERIFY(help.Engine()->contentModel());
        QTRY_VERIFY(help.Engine()->contentModel()->rowCount() > 0);
    }

    // Under a look from a style file help opens at once, as under any other
    // look: no question stands between the user and the page.
    void helpUnderASkinStyle()
    {
        tMainWindowRun w;
        // A look from a style file, stored as the style menu stores it before
        // the restart that applies it.
        const auto storeStyle = [](const QString &dataDir) {
            QDir app(dataDir);
            app.cdUp();
            const QString home = app.absolutePath().replace(QRegularExpression("/app(\\d+)$"), "/home\\1");
            QDir().mkpath(home + "/config/Korvane");
            TPrefsStore store(home + "/config/Korvane/Plantora.ini");
            store.Open();
            store.WriteString("Settings", "SkinStyle", "Eucalypt");
            store.Close();
        };
        QVERIFY(m_copies.Start(w, storeStyle, kShipped + QStringList{"Styles"}));
        TQRYMainForm &f = *w.form;
        QCOMPARE(f.Menu("SkinStyleMenu")->title(), QString("Skin Style (Eucalypt)"));
        const int asked = int(w.prompts.asked.size());
        w.action("LaunchHelpFile1")->trigger();
        QVERIFY(f.HelpForm() && f.HelpForm()->isVisible());
        QCOMPARE(f.HelpForm()->CurrentPage(), QString("vgsqContents.htm"));
        QCOMPARE(int(w.prompts.asked.size()), asked);
    }

    // A question's Help button brings help up beside the question: Escape
    // and the Close button close help, and the question can be answered
    // (through the window system, as a person clicks) while help stays open.
    void helpFromAQuestionLeavesTheQuestionAnswerable()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w, {}, kShipped));
        TQRYMainForm &f = *w.form;
        TGuiPrompts real(&f);
        real.SetHelpHandler([&f](int context) { f.HelpButtonClick(context); });
        bool shown = false, escapeCloses = false, buttonCloses = false, openWhileAnswering = false;
        onModal([&](QWidget *m) {
            auto *box = qobject_cast<QMessageBox *>(m);
            QVERIFY(box);
            QAbstractButton *helpButton = box->button(QMessageBox::Help);
            QVERIFY(helpButton);
            QTest::mouseClick(helpButton, Qt::LeftButton);
            THelpForm *help = f.HelpForm();
            QVERIFY(help);
            shown = help->isVisible();
            help->activateWindow();
            QTest::keyClick(help->windowHandle(), Qt::Key_Escape);
            escapeCloses = !help->isVisible();

            QTest::mouseClick(helpButton, Qt::LeftButton);
            QVERIFY(help->isVisible());
            QToolButton *close = nullptr;
            for (QToolButton *b : help->findChildren<QToolButton *>())
                if (b->defaultAction() && b->defaultAction()->objectName() == "HelpClose")
                    close = b;
            QVERIFY(close);
            QCOMPARE(close->text(), QString("Close"));
            QTest::mouseClick(help->windowHandle(), Qt::LeftButton, {}, close->mapTo(help, close->rect().center()));
            buttonCloses = !help->isVisible();

            QTest::mouseClick(helpButton, Qt::LeftButton);
            openWhileAnswering = help->isVisible();
            QAbstractButton *yes = box->button(QMessageBox::Yes);
            QTest::mouseClick(box->windowHandle(), Qt::LeftButton, {}, yes->mapTo(box, yes->rect().center()));
        });
        const int answer = real.Message(pkConfirmation, "Plantora", "Go on?", Btn(mbYes) | Btn(mbNo) | Btn(mbHelp),
                                        HelpContext::Contents);
        QVERIFY(shown);
        QVERIFY(escapeCloses);
        QVERIFY(buttonCloses);
        QVERIFY(openWhileAnswering);
        QCOMPARE(answer, int(mbYes));
        // Help outlives the question, an ordinary window of the program.
        QVERIFY(f.HelpForm() && f.HelpForm()->isVisible());
        QCOMPARE(f.HelpForm()->windowModality(), Qt::NonModal);
        QCOMPARE(f.HelpForm()->parentWidget(), static_cast<QWidget *>(&f));
    }

    // Help asked from a dialog that waits for its answer can be used while
    // the dialog stays open: a double click in the help window's contents (through
    // the window system, as a person clicks) opens that page. Asked from the
    // main window afterwards it is an ordinary window again.
    void helpUsableAboveAnOpenDialog()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w, {}, kShipped));
        TQRYMainForm &f = *w.form;
        QString first, clicked, typed;
        bool dialogOpen = false;
        onModal([&](QWidget *dialog) {
            pressF1(dialog);
            THelpForm *help = f.HelpForm();
            QVERIFY(help && help->isVisible());
            first = help->CurrentPage();
            auto *contents = help->findChild<QHelpContentWidget *>("HelpContents");
            QVERIFY(contents);
            QTRY_VERIFY(contents->indexOf(THelpForm::PageUrl("vgsqTips.htm")).isValid());
            const QModelIndex tips = contents->indexOf(THelpForm::PageUrl("vgsqTips.htm"));
            contents->scrollTo(tips);
            const QPoint at = contents->viewport()->mapTo(help, contents->visualRect(tips).center());
            QTest::mouseDClick(help->windowHandle(), Qt::LeftButton, {}, at);
            clicked = help->CurrentPage();
            // The index's filter takes typed keys.
            help->Sidebar()->setCurrentIndex(1);
            auto *filter = help->findChild<QLineEdit *>("HelpIndexFilter");
            filter->setFocus();
            QTest::keyClick(help->windowHandle(), Qt::Key_T);
            typed = filter->text();
            dialogOpen = dialog->isVisible();
            static_cast<QDialog *>(dialog)->reject();
        });
        f.WebForm()->WebURLs(&f);
        QCOMPARE(first, QString("vgsqWebCopyright.htm"));
        QCOMPARE(clicked, QString("vgsqTips.htm"));
        QCOMPARE(typed, QString("t"));
        QVERIFY(dialogOpen);

        w.action("LaunchHelpFile1")->trigger();
        QVERIFY(f.HelpForm()->isVisible());
        QCOMPARE(f.HelpForm()->windowModality(), Qt::NonModal);
    }

    // The Help button of a question, and F1 where no page of its own exists,
    // open the section about it: the copyright question, the message that
    // web access is off, a plant card, the Rainfall page.
    void helpOpensTheSectionOfWhatAsks()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w, {}, kShipped));
        TQRYMainForm &f = *w.form;
        f.WebForm()->SetUrlOpener([](const QString &) { return true; });
        // The page shown, with its section.
        auto shown = [&f] {
            const QUrl url = f.HelpForm()->Browser()->source();
            return url.fileName() + (url.hasFragment() ? "#" + url.fragment() : QString());
        };
        // The Help button of the question asked last, as a person presses it.
        auto helpButton = [&w, &shown] {
            w.form->HelpButtonClick(w.prompts.asked.last().helpContext);
            return shown();
        };
        TPlantDatabase &db = f.Database();
        int plant = 1;
        while (plant < db.MaxPlantNo() && !(db.IsValidPlantNo(plant) && db.Plants().At(plant).DescrNo > 0))
            ++plant;
        w.showPlant(plant);
        TInfoForm *info = w.view().Info();

        w.prompts.answers = {mbNo};
        info->Action("APIILookup1")->trigger();
        QVERIFY(w.prompts.messageTexts().last().contains("COPYRIGHT CONDITIONS"));
        QCOMPARE(helpButton(), QString("vgsqContents.htm#copyright"));

        w.action("EnableWeb1")->trigger();
        info->Action("GoogleLookup1")->trigger();
        QVERIFY(w.prompts.messageTexts().last().contains("Web Browser Access from Plantora is Disabled!"));
        QCOMPARE(helpButton(), QString("vgsqContents.htm#internet"));
        w.action("EnableWeb1")->trigger();

        info->Action("CardButton")->trigger();
        TCardForm *card = f.Cards()->Card(1);
        QVERIFY(card->isVisible());
        pressF1(card->CardRichEdit());
        QTRY_COMPARE(shown(), QString("vgsqPlantCards.htm"));

        w.showPage(tMainPage::NormalSearch);
        f.CriteriaPages()->setCurrentWidget(f.CriteriaPage(6));
        QCOMPARE(f.CriteriaPages()->tabText(f.CriteriaPages()->currentIndex()), QString("Rainfall"));
        pressF1(f.CriteriaPage(6));
        QTRY_COMPARE(shown(), QString("vgsqContents.htm#rainfall"));
        // Each section is there to land on.
        const QString contents = QString::fromUtf8(f.HelpForm()->PageData("vgsqContents.htm"));
        for (const char *id : {"copyright", "internet", "rainfall"})
            QVERIFY2(contents.contains(QString("<h2 id=\"%1\">").arg(id)), id);
    }

    // The help pages read as the program shows its menus: no "&&" or "E&xit"
    // mnemonics; the File menu page names every entry of the File menu; the
    // tip about base plant photos names the menu that holds those entries.
    void helpTextMatchesTheProgram()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w, {}, kShipped));
        TQRYMainForm &f = *w.form;
        w.action("LaunchHelpFile1")->trigger();
        THelpForm *help = f.HelpForm();
        QStringList mnemonics;
        const QRegularExpression mnemonic(QStringLiteral("&amp;&amp;|&amp;[A-Za-z]"));
        for (const QString &page : AllHelpPages())
            for (auto it = mnemonic.globalMatch(QString::fromUtf8(help->PageData(page))); it.hasNext();)
                mnemonics << page + ": " + it.next().captured(0);
        QVERIFY2(mnemonics.isEmpty(), qPrintable(mnemonics.join('\n')));

        const QString fileMenu = QString::fromUtf8(help->PageData("vgsqFileMenu.htm"));
        for (QAction *a : f.Menu("FileMenu")->actions()) {
            if (a->isSeparator() || !a->isVisible())
                continue;
            const QString caption = a->text().remove('&');
            QVERIFY2(fileMenu.contains("<td>" + caption + "</td>"), qPrintable(caption));
        }

        QAction *base = f.findChild<QAction *>("BasePhotos1");
        QVERIFY(base);
        QMenu *holder = nullptr;
        for (QMenu *m : f.findChildren<QMenu *>())
            if (m->actions().contains(base))
                holder = m;
        QVERIFY(holder);
        const QStringList tips = TTipsFile(w.appDir + "/PlantoraTips.txt").ListLines();
        int tip = 0;
        for (int i = 0; i < tips.size() && !tip; ++i)
            if (tips.at(i).contains("base species"))
                tip = i + 1;
        QVERIFY(tip > 0);
        f.TipsForm()->SetCurrentTip(tip - 1);
        f.TipsForm()->ShowNextTip();
        const QString text = f.TipsForm()->findChild<QTextEdit *>("TipText")->toPlainText();
        QVERIFY2(text.contains("Base Plant Photos") && text.contains(holder->title().remove('&')), qPrintable(text));
    }

    // The full-text search builds its index in the user's cache folder, never
    // beside the program, and finds the pages.
    void helpSearchIndexInTheCacheFolder()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w, {}, kShipped));
        TQRYMainForm &f = *w.form;
        const QStringList appBefore = QDir(w.appDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        w.action("LaunchHelpFile1")->trigger();
        THelpForm *help = f.HelpForm();
        help->Sidebar()->setCurrentIndex(2);
        QHelpSearchEngine *search = help->Engine()->searchEngine();
        QSignalSpy finished(search, &QHelpSearchEngine::searchingFinished);
        auto *query = help->findChild<QHelpSearchQueryWidget *>("HelpSearchQuery");
        QVERIFY(query);
        query->setSearchInput("notebook");
        QMetaObject::invokeMethod(query, "search");
        QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 20000);
        QVERIFY(search->searchResultCount() > 0);
        QCOMPARE(QDir(w.appDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), appBefore);
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + "/help";
        QVERIFY2(!QDir(cache).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty(),
                 qPrintable(cache));
    }

    // The tips window through its menu entry: stepping with wrap-around, the
    // caption, the start-up check mirrored in the menu, the pick list and its
    // search, and the tip and flags kept in the preferences.
    void tipsWindowStepsPicksAndRemembers()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w, {}, kShipped));
        TQRYMainForm &f = *w.form;
        TTipsForm *tips = f.TipsForm();
        const QStringList titles = shippedTipTitles();
        const int count = int(titles.size());
        QVERIFY(count >= 3);
        QCOMPARE(tips->GetTipCount(), count);

        // Shown at start-up: "Show on Startup" is on by default.
        QTRY_VERIFY(tips->isVisible());
        QCOMPARE(tips->windowTitle(), QString("Plantora Tips: #1 of %1").arg(count));
        QCOMPARE(tips->TitleView()->toPlainText(), titles[0].mid(6));
        QAction *entry = w.action("Tips1");
        QVERIFY(entry->isChecked());
        QCOMPARE(entry->text(), QString("Plantora Tips*"));

        // Prev from the first wraps to the last; Next from there to the first.
        QTest::mouseClick(tips->findChild<QPushButton *>("PrevTip"), Qt::LeftButton);
        QCOMPARE(tips->windowTitle(), QString("Plantora Tips: #%1 of %1").arg(count));
        QTest::mouseClick(tips->NextButton(), Qt::LeftButton);
        QCOMPARE(tips->GetCurrentTip(), 1);
        // The menu entry shows the next tip and keeps its check.
        entry->trigger();
        QCOMPARE(tips->GetCurrentTip(), 2);
        QVERIFY(entry->isChecked());

        // "Show on Startup" unticked: the menu follows.
        QTest::mouseClick(tips->findChild<QCheckBox *>("ShowOnStartup"), Qt::LeftButton);
        QVERIFY(!entry->isChecked());
        QCOMPARE(entry->text(), QString("Plantora Tips"));

        // Pick: the list of titles, searched twice and picked with YES.
        QTest::mouseClick(tips->findChild<QPushButton *>("PickTip"), Qt::LeftButton);
        QVERIFY(tips->ListMode());
        QVERIFY(tips->SearchPanel()->isVisible() && !tips->ButtonPanel()->isVisible());
        QCOMPARE(tips->windowTitle(), QString("Plantora Tips Contents (%1 tips)").arg(count));
        QCOMPARE(tips->TextView()->document()->blockCount(), count);
        QStringList hits;
        for (int i = 0; i < count; ++i)
            if (titles[i].contains("search", Qt::CaseInsensitive))
                hits << QString::number(i + 1);
        QVERIFY(hits.size() >= 2);
        QTest::keyClicks(tips->SearchBox(), "SEARCH");
        QVERIFY(!tips->YesButton()->isEnabled());
        QTest::keyClick(tips->SearchBox(), Qt::Key_Return);
        QVERIFY(tips->YesButton()->isEnabled());
        QTest::mouseClick(tips->findChild<QPushButton *>("TipFindNext"), Qt::LeftButton);
        QVERIFY(tips->TextView()->textCursor().hasSelection());
        QTest::mouseClick(tips->YesButton(), Qt::LeftButton);
        QVERIFY(!tips->ListMode());
        QCOMPARE(tips->GetCurrentTip(), hits[1].toInt());
        QCOMPARE(tips->windowTitle(), QString("Plantora Tips: #%1 of %2").arg(hits[1]).arg(count));

        // Close fades the window out, then it is gone.
        QTest::mouseClick(tips->findChild<QPushButton *>("CloseTips"), Qt::LeftButton);
        QCOMPARE(tips->FadeState(), 2);
        QTRY_VERIFY(!tips->isVisible());

        // The preferences keep the tip and the start-up choice.
        f.SavePreferences();
        QFile file(f.PrefsFileName());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY2(text.contains(QString("CurrentTip=%1").arg(hits[1]), Qt::CaseInsensitive), qPrintable(text));
        QVERIFY(QRegularExpression("ShowTips=(0|false|False|FALSE)", QRegularExpression::CaseInsensitiveOption)
                    .match(text)
                    .hasMatch());
    }

    // Closing the program hides the tips and help windows, which would
    // otherwise keep it running.
    void closingHidesTipsAndHelp()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w, {}, kShipped));
        TQRYMainForm &f = *w.form;
        QTRY_VERIFY(f.TipsForm()->isVisible());
        w.action("LaunchHelpFile1")->trigger();
        QVERIFY(f.HelpForm()->isVisible());
        f.close();
        QVERIFY(!f.isVisible());
        QVERIFY(!f.TipsForm()->isVisible());
        QVERIFY(!f.HelpForm()->isVisible());
    }

    // Without a tips file the entry is off and nothing shows.
    void noTipsFileNoTips()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w, {}, {"Dictionaries", "plantora.qhc", "plantora.qch"}));
        QVERIFY(!w.action("Tips1")->isEnabled());
        QVERIFY(!w.form->TipsForm()->isVisible());
        QVERIFY(w.form->Health().HasProblem(hpNoTips));
    }

    // "Application && File Information" writes the report onto the log
    // page: the sample database's counts and files, the table headers, the
    // pages in front; a second report follows after one separator.
    void fileInformationReportOnTheLogPage()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w, {}, kShipped));
        TQRYMainForm &f = *w.form;
        w.form->LogPage()->Clear();
        QAction *entry = w.action("AppFileInfo1");
        QVERIFY(entry->isEnabled());
        entry->trigger();
        QCOMPARE(f.ModePages()->currentWidget(), f.ModePage(tMainPage::LogErrors));
        // Each line of the page ends with a line break.
        const QStringList lines = w.logText().chopped(1).split('\n');
        QVERIFY(lines.first().startsWith("Plantora Application & File Information: "));
        QCOMPARE(lines.last(), ReportSeparator());
        const int max = f.Database().MaxPlantNo();
        for (const QString &want : {QString("Plantora Health Status \"Good\""), QString("No Command Switches: "),
                                    QString::asprintf("Max Plant Number:   %6d ", max).trimmed(),
                                    QString("#### Application Files: ") + w.appDir + "/",
                                    QString("#### DBpath Files: ") + w.appDir + "/Data/",
                                    QString("#### HEADER INFORMATION for: ") + w.appDir + "/Data/VGplname.dbf ####",
                                    QString("Code page: Windows-1252 (language driver 0x57)"),
                                    QString("---- Mode Page:  Quick Searches"), QString("---- Quick Page: Basic (F4)"),
                                    QString("---- Crit. Page: Form"),
                                    QString("---- Not there, not needed: Plantora.ver, VOZadirav.exe")})
            QVERIFY2(lines.contains(want), qPrintable(want + "\n---\n" + w.logText()));
        // Every table the DBpath list names has its header and code page, the
        // notes table (the one written) above all.
        const int dbList = int(lines.indexOf(QString("#### DBpath Files: ") + w.appDir + "/Data/"));
        QVERIFY(dbList >= 0);
        QStringList tables;
        for (int i = dbList + 1; i < lines.size() && !lines.at(i).isEmpty(); ++i)
            if (lines.at(i).startsWith("++++ ") && lines.at(i).section(' ', 1, 1).endsWith(".dbf"))
                tables << lines.at(i).section(' ', 1, 1);
        QVERIFY2(tables.contains("VGnotes.dbf") && tables.contains("VGlabel.dbf"), qPrintable(tables.join(',')));
        for (const QString &table : std::as_const(tables)) {
            const int at = int(lines.indexOf("#### HEADER INFORMATION for: " + w.appDir + "/Data/" + table + " ####"));
            QVERIFY2(at >= 0 && at + 3 < lines.size(), qPrintable(table));
            QVERIFY2(lines.at(at + 3).startsWith("Code page: Windows-1252 (language driver 0x"),
                     qPrintable(table + ": " + lines.at(at + 3)));
        }
        for (const char *file : {"VGplname.dbf", "VGdescr.dbf", "GenusFam.txt", "plantora.qhc"}) {
            const QRegularExpression line(
                QString("^\\+\\+\\+\\+ %1 +\\d\\d/\\w\\w\\w/\\d{4} @ \\d\\d:\\d\\d:\\d\\d +\\d+ K?bytes \\+\\+\\+\\+$")
                    .arg(QRegularExpression::escape(file)),
                QRegularExpression::MultilineOption);
            QVERIFY2(line.match(w.logText()).hasMatch(), file);
        }
        QVERIFY(lines.contains(QString::asprintf("---- %5d", int(shippedTipTitles().size())) +
                               " Tips in File Located in:  " + w.appDir + "/"));
        QVERIFY(w.logText().contains(
            QRegularExpression("^Monitor\\(s\\): Left   Top   Width  Height  PPI  Scale\\n  #0 \\[\\*\\]",
                               QRegularExpression::MultilineOption)));

        entry->trigger();
        const QStringList twice = w.logText().chopped(1).split('\n');
        QCOMPARE(twice.count(ReportSeparator()), 2);
        QVERIFY(twice[lines.size()].startsWith("Plantora Application & File Information: "));
    }

    // The report reads in plain text colour with only what is wrong in red: a
    // table the program reads that is missing is named once, and the health
    // is not Good; tables the program never reads are not called missing.
    // The user's name comes from the system, even with none in the
    // environment.
    void reportShowsOnlyWhatIsWrongAsWrong()
    {
        const QByteArray user = qgetenv("USER"), logname = qgetenv("LOGNAME");
        qunsetenv("USER");
        qunsetenv("LOGNAME");
        tMainWindowRun w;
        const bool started =
            m_copies.Start(w, [](const QString &data) { QVERIFY(QFile::remove(data + "VGlabel.dbf")); }, kShipped);
        w.form->LogPage()->Clear();
        if (started)
            w.action("AppFileInfo1")->trigger();
        qputenv("USER", user);
        qputenv("LOGNAME", logname);
        QVERIFY(started);
        const QStringList lines = w.logText().chopped(1).split('\n');
        QVERIFY(lines.first().startsWith("Plantora Application & File Information: "));
        // Every way the report can mislead is collected, so one run names them all.
        QStringList wrong;
        const auto expect = [&wrong](bool ok, const QString &what) {
            if (!ok)
                wrong << what;
        };
        const passwd *account = getpwuid(getuid());
        QVERIFY(account);
        expect(lines.contains(QString("O/S UserName: ") + QString::fromLocal8Bit(account->pw_name)),
               "user name: " + lines.filter("UserName").join('|'));
        expect(lines.contains("Plantora Health Status \"Fair\""), "health: " + lines.filter("Health").join('|'));
        expect(lines.filter("VGlabel.dbf") == QStringList{"XXXX Could not find VGlabel.dbf XXXX"},
               "VGlabel.dbf named: " + lines.filter("VGlabel.dbf").join('|'));
        expect(lines.filter("Could not find VGgrower.dbf").isEmpty(), "VGgrower.dbf called missing");
        expect(lines.filter("Could not find VGlog.dbf").isEmpty(), "VGlog.dbf called missing");
        expect(lines.filter("Could not access").isEmpty(), "a missing table named twice");

        // The colour each line is drawn in.
        TLinePage &page = w.form->LogPage()->LogEdit()->Page();
        const QColor pageColour = w.form->LogPage()->TextColour();
        const auto red = [&](int i) {
            const int look = page.LineLook(i);
            const QColor c = look > lsPlain ? page.Looks()[std::size_t(look - lsPlain - 1)].colour : pageColour;
            return c.red() > 150 && c.green() < 90 && c.blue() < 90;
        };
        QCOMPARE(page.LineCount(), lines.size());
        int reds = 0;
        for (int i = 0; i < lines.size(); ++i) {
            const QString &l = lines[i];
            reds += red(i);
            if (l == "XXXX Could not find VGlabel.dbf XXXX" || l.startsWith("Plantora Health Status"))
                expect(red(i), "not red: " + l);
            if (l.startsWith("Plantora Version: ") || l.startsWith("#### DBpath Files: ") ||
                l.startsWith("O/S UserName: ") || l.startsWith("++++ VGplname.dbf") || l.isEmpty())
                expect(!red(i), "red: " + l);
            else if (red(i))
                expect(l.startsWith("XXXX") || l.startsWith("xxxx") || l.startsWith("Plantora Health Status"),
                       "red: " + l);
        }
        expect(reds <= 4, QString("%1 red lines").arg(reds));
        wrong.removeDuplicates();
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.mid(0, 12).join('\n')));
    }

    // The report finds every file whatever the letter case of its name (the
    // grower titles are "VGtitles.dat"), lists the thumbnail maker and both
    // help files, and marks the photo folder photographs come from.
    void reportFindsTheFilesAndMarksTheActiveFolders()
    {
        QStringList copy = kShipped + QStringList{"Photos"};
        const bool thumbs = QFile::exists(QStringLiteral(PLANTORA_APP_DIR "/plantora-thumbs"));
        if (thumbs)
            copy << "plantora-thumbs";
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w, {}, copy));
        QVERIFY(QFile::exists(w.appDir + "/Data/VGtitles.dat"));
        QVERIFY(QFileInfo(w.appDir + "/Photos").isDir());
        QVERIFY(!QFileInfo::exists(w.appDir + "/My Photos"));
        w.form->LogPage()->Clear();
        w.action("AppFileInfo1")->trigger();
        const QString text = w.logText();
        QStringList files{"VGtitles.dat", "plantora.qhc", "plantora.qch"};
        if (thumbs)
            files << "plantora-thumbs";
        for (const QString &file : files) {
            const QRegularExpression line(
                QString("^\\+\\+\\+\\+ %1 +\\d\\d/\\w\\w\\w/\\d{4} @ \\d\\d:\\d\\d:\\d\\d +\\d+ K?bytes \\+\\+\\+\\+$")
                    .arg(QRegularExpression::escape(file)),
                QRegularExpression::MultilineOption);
            QVERIFY2(line.match(text).hasMatch(), qPrintable(file + "\n---\n" + text));
        }
        QVERIFY(!text.contains("Could not find VGTitles.dat"));
        // "---*": the active photograph folders; the missing personal one is not.
        const QStringList lines = text.split('\n');
        int main = 0, user = 0;
        for (const QString &l : lines) {
            main += l.startsWith("---* ") && l.contains(" Main ");
            user += l.startsWith("---- ") && l.contains(" User ");
        }
        QCOMPARE(main, 2);
        QCOMPARE(user, 2);
    }

    // The font name dialog lists a family the font system names once per
    // foundry only once; cancelling "Enter Sample Text..." leaves the sample
    // and its option as they were, a text entered becomes the sample.
    void fontNameDialogFoundriesAndOwnSample()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w, {}, kShipped));
        TQRYMainForm &f = *w.form;
        f.FontNameDialog()->SetFamilySource([] {
            return QList<tFontFamily>{{"Noto Sans [GOOG]", true, false},
                                      {"Noto Sans [monotype]", true, false},
                                      {"DejaVu Sans", true, false},
                                      {"DejaVu Sans Mono", true, true},
                                      {"DejaVu Sans [bitstream]", true, false}};
        });
        QStringList listed;
        bool ownAfterCancel = true, alphabetAfterCancel = false, ownAfterText = false;
        QString sampleAfterCancel, sampleAfterText;
        onModal([&](QWidget *m) {
            auto *d = qobject_cast<TFontNameDialog *>(m);
            QVERIFY(d);
            for (int i = 0; i < d->List()->count(); ++i)
                listed << d->List()->item(i)->text();
            d->MenuAction("SampleAlphabet")->trigger();
            w.prompts.texts << std::nullopt;
            d->MenuAction("SampleOwn")->trigger();
            ownAfterCancel = d->MenuAction("SampleOwn")->isChecked();
            alphabetAfterCancel = d->MenuAction("SampleAlphabet")->isChecked();
            sampleAfterCancel = d->SampleBox()->text();
            w.prompts.texts << QString("Gum trees");
            d->MenuAction("SampleOwn")->trigger();
            ownAfterText = d->MenuAction("SampleOwn")->isChecked();
            sampleAfterText = d->SampleBox()->text();
            d->reject();
        });
        w.action("CriteriaFont1")->trigger();
        QCOMPARE(listed, (QStringList{"Noto Sans", "DejaVu Sans", "DejaVu Sans Mono"}));
        QVERIFY(!ownAfterCancel);
        QVERIFY(alphabetAfterCancel);
        QCOMPARE(sampleAfterCancel, QString("Abcdefghijklmnopqrstuvwxyz+0123456789"));
        QVERIFY(ownAfterText);
        QCOMPARE(sampleAfterText, QString("Gum trees"));
    }

    // The criteria font through the font name dialog: its filters refill the
    // list and its caption, Apply tries a face on the boxes at once, Cancel
    // puts the face back, OK keeps the chosen one.
    void criteriaFontInTheFontNameDialog()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w, {}, kShipped));
        TQRYMainForm &f = *w.form;
        TCriteriaBoxView *box = w.view().BoxView(C2_1, false);
        const QString before = f.Settings().CFname;
        QStringList fixedShown, allShown;
        QString captionAll, captionFixed, applied;
        onModal([&](QWidget *m) {
            auto *d = qobject_cast<TFontNameDialog *>(m);
            QVERIFY(d);
            QListWidget *list = d->List();
            captionAll = d->windowTitle();
            for (int i = 0; i < list->count(); ++i)
                allShown << list->item(i)->text();
            d->MenuAction("FixedPitchOnly")->trigger();
            captionFixed = d->windowTitle();
            for (int i = 0; i < list->count(); ++i)
                fixedShown << list->item(i)->text();
            d->MenuAction("BothTypes")->trigger();
            const QList<QListWidgetItem *> serif = list->findItems("DejaVu Serif", Qt::MatchExactly);
            QVERIFY(!serif.isEmpty());
            list->setCurrentItem(serif.first());
            QVERIFY(d->ApplyButton()->isVisible());
            QTest::mouseClick(d->ApplyButton(), Qt::LeftButton);
            applied = box->font().family();
            d->reject();
        });
        w.action("CriteriaFont1")->trigger();
        QVERIFY(!allShown.isEmpty());
        QCOMPARE(captionAll, QString("Criteria Boxes Font Selection (%1 fonts found)").arg(allShown.size()));
        QCOMPARE(captionFixed, QString("Criteria Boxes Font Selection (%1 fonts found)").arg(fixedShown.size()));
        QVERIFY(fixedShown.size() < allShown.size());
        for (const QString &name : fixedShown)
            QVERIFY2(QFontDatabase::isFixedPitch(name), qPrintable(name));
        QVERIFY(fixedShown.contains("DejaVu Sans Mono"));
        QCOMPARE(applied, QString("DejaVu Serif"));
        // Cancelled: the face of before is back.
        QCOMPARE(f.Settings().CFname, before);
        QCOMPARE(box->font().family(), QFont(before).family());

        // OK with a double click on a name keeps it.
        onModal([](QWidget *m) {
            auto *d = qobject_cast<TFontNameDialog *>(m);
            QListWidget *list = d->List();
            const QList<QListWidgetItem *> mono = list->findItems("DejaVu Sans Mono", Qt::MatchExactly);
            QVERIFY(!mono.isEmpty());
            list->scrollToItem(mono.first());
            doubleClick(list, mono.first());
        });
        w.action("CriteriaFont1")->trigger();
        QCOMPARE(f.Settings().CFname, QString("DejaVu Sans Mono"));
        QCOMPARE(box->font().family(), QString("DejaVu Sans Mono"));
    }

    // A page font and the notes font are chosen by name in the font name
    // dialog, which then has a size field: the Selected Plant page takes
    // face and size, the notes page lists fixed-pitch faces only; both are in
    // the preferences file afterwards. Cancel changes nothing.
    void pageFontsInTheFontNameDialog()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w, {}, kShipped));
        TQRYMainForm &f = *w.form;
        askTheFontNameDialog(w);
        // Picks `face` and types `size` into the size field, then OK.
        auto choose = [](TFontNameDialog *d, const QString &face, int size) {
            pickFont(d, face, size);
            QTest::mouseClick(d->findChild<QPushButton *>("FontOK"), Qt::LeftButton);
        };

        QString caption;
        bool sizeShown = false;
        onModal([&](QWidget *m) {
            auto *d = qobject_cast<TFontNameDialog *>(m);
            QVERIFY(d);
            caption = d->windowTitle();
            sizeShown = d->FontSizeBox()->isVisible();
            choose(d, "DejaVu Serif", 13);
        });
        w.action("InfoFont1")->trigger();
        QVERIFY2(caption.startsWith("Select Font Required for Selected Plant ("), qPrintable(caption));
        QVERIFY(sizeShown);
        QCOMPARE(w.view().Info()->Settings().Font.name, QString("DejaVu Serif"));
        QCOMPARE(w.view().Info()->Settings().Font.size, 13);

        // Cancelled: the font stays.
        onModal([](QWidget *m) { qobject_cast<QDialog *>(m)->reject(); });
        w.action("InfoFont1")->trigger();
        QCOMPARE(w.view().Info()->Settings().Font.name, QString("DejaVu Serif"));

        // The notes font: fixed-pitch faces only while "Fixed Pitch Fonts Only" is on.
        QStringList listed;
        onModal([&](QWidget *m) {
            auto *d = qobject_cast<TFontNameDialog *>(m);
            QVERIFY(d);
            caption = d->windowTitle();
            for (int i = 0; i < d->List()->count(); ++i)
                listed << d->List()->item(i)->text();
            choose(d, "DejaVu Sans Mono", 12);
        });
        w.action("NotesFont1")->trigger();
        QVERIFY2(caption.startsWith("Select Font Required for Notes Page ("), qPrintable(caption));
        QVERIFY(listed.contains("DejaVu Sans Mono"));
        QVERIFY(!listed.contains("DejaVu Serif"));
        for (const QString &name : listed)
            QVERIFY2(QFontDatabase::isFixedPitch(name), qPrintable(name));
        // Only the face and the size came from the dialog.
        QVERIFY(!f.FontNameDialog()->FontSizeBox()->isVisible());

        w.action("SavePrefs1")->trigger();
        TPrefsStore stored(f.PrefsFileName());
        QCOMPARE(stored.Open(), tPrefsResult::Ok);
        QCOMPARE(stored.ReadString("NotesSettings", "NotesFName", {}), QString("DejaVu Sans Mono"));
        QCOMPARE(stored.ReadInteger("NotesSettings", "NotesFSize", 0), 12);
        QCOMPARE(stored.ReadString("InfoSettings", "InfoFName", {}), QString("DejaVu Serif"));
        QCOMPARE(stored.ReadInteger("InfoSettings", "InfoFSize", 0), 13);
    }

    // "Apply" shows a page font on its page while the dialog stays open and
    // writes nothing; OK keeps it, and it reaches the preferences file when
    // the preferences are saved; Cancel after Apply puts the font of before
    // back on the page and in the file, as the criteria font does.
    void pageFontApplyShowsAtOnce_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("face");
        QTest::addColumn<bool>("ok");
        const struct {
            const char *name, *entry, *face;
        } pages[] = {{"Selected Plant", "InfoFont1", "DejaVu Serif"},
                     {"Summary List", "SummaryFont1", "DejaVu Serif"},
                     {"Log/Errors", "LogFont1", "DejaVu Sans Mono"},
                     {"NoteBook TOC", "NoteBookFont1", "DejaVu Serif"},
                     {"Notes", "NotesFont1", "DejaVu Sans Mono"}};
        for (const auto &p : pages) {
            QTest::addRow("%s, OK", p.name) << QString(p.entry) << QString(p.face) << true;
            QTest::addRow("%s, Cancel", p.name) << QString(p.entry) << QString(p.face) << false;
        }
    }

    void pageFontApplyShowsAtOnce()
    {
        QFETCH(QString, entry);
        QFETCH(QString, face);
        QFETCH(bool, ok);
        const int size = 15;
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w, {}, kShipped));
        TQRYMainForm &f = *w.form;
        askTheFontNameDialog(w);
        TInfoForm *info = w.view().Info();
        if (entry == "InfoFont1") {
            // A plant on the page, so there is text to see the font in.
            f.MatchSetLimitClick(3);
            w.showPage(tMainPage::NormalSearch);
            w.action("Start1")->trigger();
            QTRY_COMPARE(f.RunState(), rsIdle);
            w.showPage(tMainPage::SelectedPlant);
            QTRY_VERIFY(info->Page().LineCount() > 2);
        }
        // The font the page shows, and where the preferences keep it.
        auto shown = [&]() -> QFont {
            if (entry == "InfoFont1")
                return info->InfoEdit()
                    ->document()
                    ->findBlockByNumber(info->Page().LineCount() - 2)
                    .begin()
                    .fragment()
                    .charFormat()
                    .font();
            if (entry == "SummaryFont1")
                return w.view().SummaryView()->Edit()->font();
            if (entry == "LogFont1")
                return f.LogEdit()->font();
            if (entry == "NoteBookFont1")
                return f.NoteBookForm()->Grid()->font();
            return f.NotesForm()->NotesEdit()->font();
        };
        const QHash<QString, QStringList> keys = {{"InfoFont1", {"InfoSettings", "InfoFName", "InfoFSize"}},
                                                  {"SummaryFont1", {"Settings", "BFName", "BFSize"}},
                                                  {"LogFont1", {"Settings", "EFName", "EFSize"}},
                                                  {"NoteBookFont1", {"NoteBookSettings", "NIFName", "NIFSize"}},
                                                  {"NotesFont1", {"NotesSettings", "NotesFName", "NotesFSize"}}};
        const QStringList key = keys.value(entry);
        auto stored = [&] {
            TPrefsStore file(f.PrefsFileName());
            if (file.Open() != tPrefsResult::Ok)
                return QString("unreadable");
            return QString("%1 %2").arg(file.ReadString(key[0], key[1], {})).arg(file.ReadInteger(key[0], key[2], 0));
        };
        w.action("SavePrefs1")->trigger();
        const QString storedBefore = stored();
        const QFont before = shown();
        QVERIFY(before.family() != face || before.pointSize() != size);

        QFont applied;
        bool openAfterApply = false;
        QString storedWhileOpen;
        onModal([&](QWidget *m) {
            auto *d = qobject_cast<TFontNameDialog *>(m);
            QVERIFY(d);
            pickFont(d, face, size);
            QVERIFY(d->ApplyButton()->isVisible());
            QTest::mouseClick(d->ApplyButton(), Qt::LeftButton);
            applied = shown();
            openAfterApply = d->isVisible();
            storedWhileOpen = stored();
            QTest::mouseClick(d->findChild<QPushButton *>(ok ? "FontOK" : "FontCancel"), Qt::LeftButton);
        });
        // The notebook asks for its contents font next: left as it is.
        if (entry == "NoteBookFont1")
            onModal([](QWidget *m) { qobject_cast<QDialog *>(m)->reject(); }, "Select Font Required for Contents");
        w.action(qPrintable(entry))->trigger();

        QVERIFY(openAfterApply);
        QCOMPARE(applied.family(), face);
        QCOMPARE(applied.pointSize(), size);
        QCOMPARE(storedWhileOpen, storedBefore);
        const QFont after = shown();
        w.action("SavePrefs1")->trigger();
        if (ok) {
            QCOMPARE(after.family(), face);
            QCOMPARE(after.pointSize(), size);
            QCOMPARE(stored(), QString("%1 %2").arg(face).arg(size));
        } else {
            QCOMPARE(after.family(), before.family());
            QCOMPARE(after.pointSize(), before.pointSize());
            QCOMPARE(stored(), storedBefore);
        }
    }
};

QTEST_MAIN(TstHelp)
#include "tst_help.moc"
