// What the index advises, in the real main window over a copy of the sample
// database: the "Best next" panel under the criteria pages follows every tick
// with the ranking plantora-query best gives for the same criteria, a click on
// a line brings that box's page forward and the box into view, and "Show Live
// Counts" off hides it; three plants selected in the Summary List open in
// Compare Plants with the rows where they differ marked; "Plants Like This"
// on the Selected Plant page lists the closest plants, a double click shows
// one, and "Copy to Summary List" lists them.
#include "MainWindowHarness.h"

#include "core/db/PlantDatabase.h"
#include "core/search/SummaryList.h"
#include "gui/advice/BestNextPanel.h"
#include "gui/advice/CompareDialog.h"
#include "gui/advice/SimilarPlantsDialog.h"
#include "gui/app/MainUnit.h"
#include "gui/help/HelpForm.h"
#include "gui/info/InfoUnit.h"
#include "gui/search/CriteriaPages.h"
#include "gui/search/LinePageView.h"
#include "gui/search/SearchRunView.h"
#include "gui/search/SummaryPage.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QToolButton>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

namespace {

using tWindow = tMainWindowRun;

void clickItem(QListWidget *view, int row)
{
    view->scrollToItem(view->item(row));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(view->item(row)).center());
}

QStringList lines(QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

QPoint linePoint(TLinePageView *edit, int line)
{
    const int pos = edit->Page().LineStart(line);
    edit->EnsureVisible(pos);
    return edit->PositionRect(pos).center() + QPoint(1, 0);
}

// A double click as the window system delivers it.
void doubleClick(QWidget *widget, const QPoint &at)
{
    QWidget *top = widget->window();
    QTest::mouseDClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, at));
}

} // namespace

class TstAdvice : public QObject {
    Q_OBJECT

    TSampleCopies m_copies;
    QTemporaryDir m_cache;

    QJsonObject query(tWindow &w, const QStringList &args) { return PlantoraQueryJson(w, m_cache.path(), args); }

    // The first five lines plantora-query best gives.
    QStringList bestLines(tWindow &w, const QStringList &criteria)
    {
        QStringList out;
        const QJsonArray boxes = query(w, QStringList{"best"} + criteria).value("boxes").toArray();
        for (int i = 0; i < boxes.size() && i < 5; ++i)
            out << boxes.at(i).toObject().value("line").toString();
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        START_OVER_SAMPLE_COPIES(m_copies);
        QVERIFY(m_cache.isValid());
    }

    void bestNextFollowsTicksAndBringsTheBoxForward()
    {
        tWindow w;
        QVERIFY(m_copies.Start(w));
        w.showPage(tMainPage::NormalSearch);
        auto *panel = w.form->findChild<QWidget *>("BestNextPanel");
        auto *list = w.form->findChild<QListWidget *>("BestNextPanelList");
        QVERIFY(panel && list);
        QTRY_VERIFY(panel->isVisible());
        // The window runs with the preferences' sales filter, as the query does without --all-plants.
        const bool salesOnly = w.action("SalesMode1")->isChecked() && w.action("SalesOnly1")->isChecked();
        const QStringList filter = salesOnly ? QStringList() : QStringList{"--all-plants"};
        const QStringList before = bestLines(w, filter);
        QCOMPARE(before.size(), 5);
        QTRY_COMPARE(lines(list), before);

        // A tick on the Form page with the mouse: the panel follows, and the
        // form box, now used, is no longer offered.
        TCriteriaBoxView *form = w.view().BoxView(0x21, false);
        QVERIFY(form);
        w.form->ModePages()->setCurrentWidget(w.form->ModePage(tMainPage::NormalSearch));
        const QList<QListWidgetItem *> shrub = form->findItems(QStringLiteral("Shrub"), Qt::MatchStartsWith);
        QVERIFY(!shrub.isEmpty());
        clickItem(form, form->row(shrub.first()));
        QVERIFY(w.view().Boxes().Box(0x21)->IsSet(form->row(shrub.first())));
        const QStringList after = bestLines(w, QStringList{"21:D"} + filter);
        QTRY_COMPARE(lines(list), after);
        QVERIFY(after != before);
        for (const QString &line : lines(list))
            QVERIFY2(!line.startsWith(QStringLiteral("Form \u2014")), qPrintable(line));

        // A click on a line whose box stands on another page brings that page
        // to the front and the box into view.
        auto *pages = w.form->findChild<QTabWidget *>("CriteriaPages");
        QVERIFY(pages);
        const QJsonArray ranked = query(w, QStringList{"best", "21:D"} + filter).value("boxes").toArray();
        int row = -1;
        TCriteriaBoxView *target = nullptr;
        for (int i = 0; i < 5 && row < 0; ++i) {
            const auto code = std::uint8_t(ranked.at(i).toObject().value("code").toString().toInt(nullptr, 16));
            TCriteriaBoxView *v = w.view().BoxView(code, false);
            if (v && !pages->currentWidget()->isAncestorOf(v)) {
                row = i;
                target = v;
            }
        }
        QVERIFY(target);
        clickItem(list, row);
        QTRY_VERIFY(pages->currentWidget()->isAncestorOf(target));
        QTRY_VERIFY(target->isVisible() && !target->visibleRegion().isEmpty());
        QTRY_COMPARE(w.form->focusWidget(), static_cast<QWidget *>(target));

        // "Show Live Counts" off hides the panel, on brings it back.
        w.action("LiveCounts1")->trigger();
        QTRY_VERIFY(!panel->isVisible());
        w.action("LiveCounts1")->trigger();
        QTRY_VERIFY(panel->isVisible());
        QTRY_COMPARE(lines(list), after);
    }

    void compareThreePlantsChosenInTheSummaryList()
    {
        tWindow w;
        QVERIFY(m_copies.Start(w));
        w.form->MatchSetLimitClick(10);
        w.showPage(tMainPage::NormalSearch);
        w.action("Start1")->trigger();
        QTRY_COMPARE(w.form->RunState(), rsIdle);
        w.showPage(tMainPage::SummaryList);
        RichPage &page = w.view().Summary().Page();
        const auto leaders = PageLeaders(page);
        QVERIFY(leaders.size() >= 4);
        // A drag from the first entry's leader into the third entry.
        TLinePageView *edit = w.view().SummaryView()->Edit();
        edit->verticalScrollBar()->setValue(0);
        const QPoint from = linePoint(edit, leaders[0].first), to = linePoint(edit, leaders[2].first + 1);
        QTest::mousePress(edit->viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(edit->viewport(), to);
        QTest::mouseRelease(edit->viewport(), Qt::LeftButton, {}, to);
        QMenu *popup = w.view().SummaryView()->BuildPopup();
        QAction *compare = popup->findChild<QAction *>("ComparePlantsPopup");
        QVERIFY(compare && compare->isEnabled());
        compare->trigger();

        auto *dialog = w.form->findChild<TCompareDialog *>("CompareDialog");
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        const QList<int> plants{leaders[0].second, leaders[1].second, leaders[2].second};
        QCOMPARE(dialog->Table().plants, plants);
        QTableWidget *grid = dialog->Grid();
        QCOMPARE(grid->columnCount(), 3);

        // Each row is marked exactly when its three cells differ, as the
        // query's table says row by row.
        QStringList args{"compare"};
        for (int p : plants)
            args << QString::number(p);
        const QJsonArray rows = query(w, args).value("rows").toArray();
        QCOMPARE(grid->rowCount(), rows.size());
        int marked = 0;
        for (int r = 0; r < grid->rowCount(); ++r) {
            const QJsonObject row = rows.at(r).toObject();
            const bool differs = row.value("differs").toBool();
            QCOMPARE(TCompareDialog::RowMarked(grid, r), differs);
            QCOMPARE(grid->verticalHeaderItem(r)->text(),
                     (differs ? QStringLiteral("* ") : QString()) + row.value("label").toString());
            bool same = true;
            for (int c = 1; c < 3; ++c)
                same = same && grid->item(r, c)->text() == grid->item(r, 0)->text();
            QCOMPARE(differs, !same);
            marked += differs ? 1 : 0;
        }
        // Three plants have three names: the name row is marked too.
        QCOMPARE(grid->verticalHeaderItem(0)->text(), QStringLiteral("* Name"));
        QVERIFY(TCompareDialog::RowMarked(grid, 0));
        QVERIFY(marked > 1);
        QVERIFY(marked < grid->rowCount());

        // "Only Differences": the marked rows (the name row among them).
        auto *only = dialog->findChild<QCheckBox *>("OnlyDifferencesBox");
        QTest::mouseClick(only, Qt::LeftButton, {}, QPoint(4, only->height() / 2));
        QVERIFY(only->isChecked());
        QCOMPARE(grid->rowCount(), marked);
        for (int r = 0; r < grid->rowCount(); ++r)
            QVERIFY(TCompareDialog::RowMarked(grid, r));

        // Copy: the table as tab-separated lines, the marked rows with "*".
        QApplication::clipboard()->clear();
        QTest::mouseClick(dialog->findChild<QPushButton *>("CompareCopyButton"), Qt::LeftButton);
        const QStringList copied = QApplication::clipboard()->text().split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(copied.size(), marked + 1);
        QVERIFY(copied.at(0).contains(dialog->Table().headers.at(0)));
        for (int i = 1; i < copied.size(); ++i)
            QVERIFY2(copied.at(i).startsWith(QStringLiteral("* ")), qPrintable(copied.at(i)));
        // A heading too narrow for its plant's name tells it whole on its tip.
        for (int c = 0; c < grid->columnCount(); ++c)
            QCOMPARE(grid->horizontalHeaderItem(c)->toolTip(), dialog->Table().headers.at(c));

        // Left scrolled down and closed, the window opened again for other
        // plants shows their table from its start.
        QTest::mouseClick(only, Qt::LeftButton, {}, QPoint(4, only->height() / 2));
        QVERIFY(!only->isChecked());
        dialog->resize(dialog->width(), 260);
        QTRY_VERIFY(grid->verticalScrollBar()->maximum() > 0);
        grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
        dialog->close();
        QTest::mousePress(edit->viewport(), Qt::LeftButton, {}, linePoint(edit, leaders[1].first));
        QTest::mouseMove(edit->viewport(), linePoint(edit, leaders[3].first + 1));
        QTest::mouseRelease(edit->viewport(), Qt::LeftButton, {}, linePoint(edit, leaders[3].first + 1));
        popup = w.view().SummaryView()->BuildPopup();
        popup->findChild<QAction *>("ComparePlantsPopup")->trigger();
        QTRY_VERIFY(dialog->isVisible());
        QCOMPARE(dialog->Table().plants, (QList<int>{leaders[1].second, leaders[2].second, leaders[3].second}));
        QCOMPARE(grid->verticalScrollBar()->value(), 0);
        dialog->close();
    }

    void plantsLikeThisAndDoubleClickOne()
    {
        tWindow w;
        QVERIFY(m_copies.Start(w));
        w.showPlant(2);
        w.showPage(tMainPage::SelectedPlant);
        QMenu *edit = w.view().Info()->Menu(QStringLiteral("EditMenu"));
        QVERIFY(edit);
        QAction *like = edit->findChild<QAction *>("PlantsLikeThis1");
        QVERIFY(like);
        like->trigger();
        auto *dialog = w.form->findChild<TSimilarPlantsDialog *>("SimilarPlantsDialog");
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        QTreeWidget *list = dialog->List();
        QCOMPARE(list->topLevelItemCount(), 20);

        // The plants and their order are those of the query with the same filter.
        const bool salesOnly = w.action("SalesMode1")->isChecked() && w.action("SalesOnly1")->isChecked();
        QStringList args{"similar", "2", "--limit", "20"};
        if (!salesOnly)
            args << "--all-plants";
        const QJsonArray expected = query(w, args).value("plants").toArray();
        QCOMPARE(expected.size(), 20);
        QList<int> shown;
        for (int i = 0; i < 20; ++i) {
            const int plant = list->topLevelItem(i)->data(1, Qt::UserRole).toInt();
            QCOMPARE(plant, expected.at(i).toObject().value("number").toInt());
            if (salesOnly)
                QVERIFY(w.form->Database().Plants().At(plant).SaleCount > 0);
            shown << plant;
        }

        // A double click shows that plant on the Selected Plant page.
        QTreeWidgetItem *third = list->topLevelItem(2);
        list->scrollToItem(third);
        doubleClick(list->viewport(), list->visualItemRect(third).center());
        QTRY_COMPARE(w.view().Info()->InfoPlant().PlantNumber, shown.at(2));
        QCOMPARE(w.form->ModePages()->currentWidget(), w.form->ModePage(tMainPage::SelectedPlant));
        // The status bar names the plant as for one shown from the Summary
        // List, with its place in the list it was chosen from; nothing is
        // left of the search that showed plant 2.
        const tPlantInfo &shownInfo = w.view().Info()->InfoPlant();
        QCOMPARE(w.panel(1), QStringLiteral("Plant: %1").arg(shown.at(2)));
        QCOMPARE(w.panel(2), QStringLiteral("(Descr: %1)").arg(shownInfo.Description));
        QCOMPARE(w.panel(3), QStringLiteral("3 of 20"));
        QCOMPARE(w.panel(5), w.form->Database().Plants().GetPlantName(shown.at(2)));
        QVERIFY2(w.panel(0).isEmpty() && w.panel(4).isEmpty(), qPrintable(w.panel(0) + " | " + w.panel(4)));

        // "Copy to Summary List" lists them, best first, and the status bar
        // says so as after a search.
        QTest::mouseClick(dialog->findChild<QPushButton *>("SimilarCopyButton"), Qt::LeftButton);
        QCOMPARE(w.form->ModePages()->currentWidget(), w.form->ModePage(tMainPage::SummaryList));
        const std::vector<int> listed = w.view().Summary().SummaryPlants();
        QCOMPARE(QList<int>(listed.begin(), listed.end()), shown);
        QCOMPARE(w.panel(3), QStringLiteral("Found: 20"));
        QCOMPARE(w.panel(5), QStringLiteral("Plants Like #2 ") + w.form->Database().Plants().GetPlantName(2));
        QCOMPARE(w.panel(1), QString());
        dialog->close();
    }

    // The Best next panel with the keyboard alone: Tab reaches it, the arrow
    // keys pick a line, Return (and the keypad's Enter) bring that box's page
    // forward and give the box the focus, as a click does.
    void bestNextFromTheKeyboard()
    {
        tWindow w;
        QVERIFY(m_copies.Start(w));
        w.showPage(tMainPage::NormalSearch);
        w.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        auto *panel = w.form->findChild<TBestNextPanel *>("BestNextPanel");
        QVERIFY(panel);
        QListWidget *list = panel->List();
        QTRY_COMPARE(list->count(), 5);
        auto *pages = w.form->findChild<QTabWidget *>("CriteriaPages");
        QVERIFY(pages);

        auto tabToPanel = [&] {
            for (int presses = 0; presses < 400 && QApplication::focusWidget() != list; ++presses)
                QTest::keyClick(w.form->windowHandle(), Qt::Key_Tab);
            return QApplication::focusWidget() == list;
        };
        // The line of a box that stands on a page other than the one in front.
        auto lineElsewhere = [&](int after) {
            for (int i = after; i < 5; ++i) {
                TCriteriaBoxView *v = w.view().BoxView(panel->Codes()[std::size_t(i)], false);
                if (v && !pages->currentWidget()->isAncestorOf(v))
                    return i;
            }
            return -1;
        };

        const std::pair<Qt::Key, Qt::KeyboardModifiers> presses[] = {{Qt::Key_Return, Qt::NoModifier},
                                                                      {Qt::Key_Enter, Qt::KeypadModifier}};
        for (const auto &[key, modifiers] : presses) {
            QVERIFY2(tabToPanel(), "Tab never reached the Best next panel");
            const int row = lineElsewhere(0);
            QVERIFY(row >= 0);
            TCriteriaBoxView *target = w.view().BoxView(panel->Codes()[std::size_t(row)], false);
            QTest::keyClick(w.form->windowHandle(), Qt::Key_Home);
            for (int i = 0; i < row; ++i)
                QTest::keyClick(w.form->windowHandle(), Qt::Key_Down);
            QCOMPARE(list->currentRow(), row);
            QVERIFY(list->currentItem()->isSelected());
            QTest::keyClick(w.form->windowHandle(), key, modifiers);
            QTRY_VERIFY(pages->currentWidget()->isAncestorOf(target));
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(target));
            QTRY_VERIFY(!target->visibleRegion().isEmpty());
        }
    }

    // A new ranking keeps the highlight on the box the user was on, wherever
    // it now stands, and on none once that box has left the list: Return
    // never takes the user to a box they did not pick.
    void bestNextHighlightFollowsItsBox()
    {
        TBestNextPanel panel(QStringLiteral("TestPanel"));
        const auto rank = [](std::initializer_list<std::uint8_t> codes) {
            std::vector<tBoxRank> out;
            for (std::uint8_t c : codes) {
                tBoxRank r;
                r.code = c;
                r.name = QStringLiteral("Box %1").arg(c);
                r.page = QStringLiteral("Form");
                out.push_back(r);
            }
            return out;
        };
        QSignalSpy chosen(&panel, &TBestNextPanel::boxChosen);
        panel.Show(rank({11, 12, 13, 14, 15}));
        panel.List()->setCurrentRow(3);
        panel.Show(rank({14, 11, 12, 13, 15}));
        QCOMPARE(panel.List()->currentRow(), 0);
        QTest::keyClick(panel.List(), Qt::Key_Return);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.at(0).at(0).value<std::uint8_t>(), std::uint8_t(14));
        panel.Show(rank({11, 12, 13, 15, 16}));
        QCOMPARE(panel.List()->currentRow(), -1);
        QTest::keyClick(panel.List(), Qt::Key_Return);
        QCOMPARE(chosen.count(), 1);
    }

    // On the Basic page the panel names each box by the caption it has there.
    void bestNextOnTheBasicPageUsesItsCaptions()
    {
        tWindow w;
        QVERIFY(m_copies.Start(w));
        w.clickPage(tMainPage::QuickSearches);
        QTabWidget *quick = w.form->QuickPages();
        QTest::mouseClick(quick->tabBar(), Qt::LeftButton, {}, quick->tabBar()->tabRect(0).center());
        auto *panel = w.form->findChild<TBestNextPanel *>("BestNextBasicPanel");
        QVERIFY(panel);
        QTRY_VERIFY(panel->isVisible());
        QTRY_VERIFY(panel->List()->count() > 0 && !panel->Codes().empty());

        // Boxes used on the Basic page leave the panel, so each tick brings
        // the next ones up, until every box has been named.
        QSet<std::uint8_t> named;
        QStringList seen;
        for (int round = 0; round < 9 && !panel->Codes().empty(); ++round) {
            const std::vector<std::uint8_t> codes = panel->Codes();
            for (std::size_t i = 0; i < codes.size(); ++i) {
                TCriteriaBoxView *view = w.view().BoxView(codes[i], true);
                QVERIFY(view);
                auto *group = qobject_cast<QGroupBox *>(view->parentWidget());
                QVERIFY(group);
                // The caption without the live counts' "(83 without data)".
                const QString caption = group->title().remove(QRegularExpression(" \\(\\d+ without data\\)$"));
                const QString line = panel->List()->item(int(i))->text();
                QVERIFY2(line.startsWith(caption + QStringLiteral(" \u2014")) ||
                             line.startsWith(caption + QStringLiteral(" (")),
                         qPrintable(line + " / " + group->title()));
                named << codes[i];
                seen << line;
            }
            // A tick on the top box's first item with the mouse.
            TCriteriaBoxView *top = w.view().BoxView(codes.front(), true);
            QVERIFY(w.view().Boxes().Box(codes.front())->IsSet(0));
            clickItem(top, 1);
            QTRY_VERIFY(panel->Codes().empty() || panel->Codes().front() != codes.front());
        }
        // The box the Basic page calls Growth Rate was among them.
        QVERIFY2(named.contains(0x63), qPrintable(seen.join('\n')));
    }

    // The three help pages name only menu entries that are where they say.
    void helpNamesTheMenusAsTheyAre()
    {
        tWindow w;
        QVERIFY(m_copies.Start(w, {}, {"plantora.qhc", "plantora.qch"}));
        w.action("LaunchHelpFile1")->trigger();
        THelpForm *help = w.form->HelpForm();
        QVERIFY(help);
        // The entries of a main window menu by its title.
        auto entries = [&](const QString &title) {
            QStringList out;
            for (QAction *m : w.form->menuBar()->actions())
                if (m->menu() && m->text().remove('&') == title)
                    for (QAction *a : m->menu()->actions())
                        out << a->text().remove('&').trimmed();
            return out;
        };
        const QRegularExpression path(QStringLiteral("<b>([^<>]+?)\\s+&gt;\\s+([^<>]+?)</b>"));
        int paths = 0;
        for (const char *name : {"vgsqBestNext.htm", "vgsqComparePlants.htm", "vgsqPlantsLikeThis.htm"}) {
            const QString page = QString::fromUtf8(help->PageData(QLatin1String(name))).simplified();
            QVERIFY2(!page.isEmpty(), name);
            for (auto it = path.globalMatch(page); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                QVERIFY2(entries(m.captured(1)).contains(m.captured(2)),
                         qPrintable(QStringLiteral("%1: %2 > %3").arg(name, m.captured(1), m.captured(2))));
                ++paths;
            }
            // Pictures no wider than the help window shows at its usual size.
            help->show();
            auto *browser = help->findChild<QTextBrowser *>("HelpBrowser");
            QVERIFY(browser);
            const QRegularExpression img(QStringLiteral("<img src=\"([^\"]+)\"([^>]*)>"));
            for (auto it = img.globalMatch(page); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                const QRegularExpressionMatch width = QRegularExpression("width=\"(\\d+)\"").match(m.captured(2));
                const int shown = width.hasMatch()
                                      ? width.captured(1).toInt()
                                      : QImage::fromData(help->PageData(m.captured(1))).width();
                QVERIFY2(shown > 0 && shown <= browser->viewport()->width() - 20,
                         qPrintable(QStringLiteral("%1: %2 is %3 wide in %4").arg(name, m.captured(1)).arg(shown).arg(
                             browser->viewport()->width())));
            }
        }
        QVERIFY(paths >= 4);

        // Plants Like This is on the Selected Plant page's own Edit button,
        // not in the main window's Edit menu, and the page says so.
        QVERIFY(!entries("Edit").contains("Plants Like This..."));
        auto *button = w.view().Info()->findChild<QToolButton *>("EditMenuButton");
        QVERIFY(button && button->menu());
        QVERIFY(button->menu()->findChild<QAction *>("PlantsLikeThis1"));
        const QString like = QString::fromUtf8(help->PageData("vgsqPlantsLikeThis.htm")).simplified();
        QVERIFY2(like.contains(QStringLiteral("the <b>%1</b> button on that page's own tool bar").arg(button->text())) &&
                     like.contains(QStringLiteral("<b>Plants Like This...</b>")) &&
                     !like.contains(QStringLiteral("<b>Edit &gt; Plants Like This")),
                 qPrintable(like.left(600)));
    }

    // Search > Compare Plants... with typed numbers: the Flowers row holds
    // the flowers, not their sizes again, the rows stay a few lines tall, and
    // Export as PDF and CSV write what the window shows into the documents
    // folder, the PDF titled in words.
    void compareTypedNumbersExportsAndRows()
    {
        tWindow w;
        QVERIFY(m_copies.Start(w));
        w.prompts.texts << QStringLiteral("2 11 90");
        w.action("ComparePlants1")->trigger();
        auto *dialog = w.form->findChild<TCompareDialog *>("CompareDialog");
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        QCOMPARE(dialog->Table().plants, (QList<int>{2, 11, 90}));
        QTableWidget *grid = dialog->Grid();

        auto rowOf = [&](const QString &label) {
            for (int r = 0; r < grid->rowCount(); ++r)
                if (grid->verticalHeaderItem(r)->text().remove(QStringLiteral("* ")) == label)
                    return r;
            return -1;
        };
        const int length = rowOf("Flower Length"), flowers = rowOf("Flowers");
        QVERIFY(length >= 0 && flowers >= 0);
        // #90 has a measured flower length; its Flowers cell names the flower only.
        QCOMPARE(grid->item(length, 2)->text(), QStringLiteral("8cm"));
        for (int c = 0; c < 3; ++c) {
            const QString cell = grid->item(flowers, c)->text();
            QVERIFY2(!cell.contains('*') && !cell.contains(QStringLiteral(" long")), qPrintable(cell));
        }
        QVERIFY(grid->item(flowers, 2)->text().startsWith(QStringLiteral("Red Spider")));

        // No row taller than six lines of its text, yet every row shows its
        // first line; a row of short cells is one line tall at the columns'
        // widths the window shows.
        dialog->resize(900, 600);
        QTRY_VERIFY(grid->columnWidth(0) > 200);
        const int line = grid->fontMetrics().lineSpacing();
        for (int r = 0; r < grid->rowCount(); ++r) {
            QVERIFY2(grid->rowHeight(r) <= 6 * line + 8,
                     qPrintable(QStringLiteral("%1: %2").arg(grid->verticalHeaderItem(r)->text()).arg(grid->rowHeight(r))));
            QVERIFY(grid->rowHeight(r) >= line);
        }
        for (const char *label : {"Common Names", "Height", "Position"}) {
            const int r = rowOf(QLatin1String(label));
            QVERIFY(r >= 0);
            QTRY_VERIFY2(grid->rowHeight(r) < 2 * line + 8, qPrintable(QStringLiteral("%1: %2 for lines of %3")
                                                                      .arg(QLatin1String(label))
                                                                      .arg(grid->rowHeight(r))
                                                                      .arg(line)));
        }

        // Exports are offered in the Documents folder where the user has one.
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        const bool made = !QFileInfo(documents).isDir() && QDir().mkpath(documents);
        const auto unmake = qScopeGuard([&] {
            if (made)
                QDir().rmdir(documents);
        });
        QTemporaryDir out;
        // CSV: the Name row differs for three names.
        w.prompts.texts << out.filePath("compare.csv");
        QTest::mouseClick(dialog->findChild<QPushButton *>("CompareCsvButton"), Qt::LeftButton);
        QCOMPARE(w.prompts.asked.last().what, QStringLiteral("save"));
        QCOMPARE(w.prompts.asked.last().text, documents);
        QFile csv(out.filePath("compare.csv"));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QStringList csvLines = QString::fromUtf8(csv.readAll()).split(QRegularExpression("\r?\n"), Qt::SkipEmptyParts);
        QCOMPARE(csvLines.size(), grid->rowCount() + 1);
        QVERIFY2(csvLines.at(1).startsWith(QStringLiteral("Name,")) && csvLines.at(1).endsWith(QStringLiteral(",yes")),
                 qPrintable(csvLines.at(1)));

        // PDF: through the print processor, titled with blanks.
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("poppler-utils missing");
        w.prompts.texts << out.filePath("compare.pdf");
        QTest::mouseClick(dialog->findChild<QPushButton *>("ComparePdfButton"), Qt::LeftButton);
        QCOMPARE(w.prompts.asked.last().text, documents);
        QTRY_VERIFY(QFile::exists(out.filePath("compare.pdf")));
        auto tool = [](const QString &program, const QStringList &args) {
            QProcess p;
            p.start(program, args);
            p.waitForFinished(30000);
            return QString::fromUtf8(p.readAllStandardOutput());
        };
        const QString info = tool("pdfinfo", {out.filePath("compare.pdf")});
        QVERIFY2(QRegularExpression("Title:\\s+Plantora Compare Plants\\n").match(info).hasMatch(), qPrintable(info));
        const QString text = tool("pdftotext", {"-layout", out.filePath("compare.pdf"), "-"}).simplified();
        QVERIFY2(text.contains(QStringLiteral("Compare Plants: #2 Acacia baileyana, #11 ")), qPrintable(text.left(300)));
        for (const char *label : {"* Name", "* Flowers", "* Family", "Watering", "#90 Red Spider"})
            QVERIFY2(text.contains(QLatin1String(label)), label);
        dialog->close();
    }

    // Compare with too few or too many plants says plainly what happens.
    void compareSaysWhatItDoesWithTooFewOrTooMany()
    {
        tWindow w;
        QVERIFY(m_copies.Start(w));
        // An empty notebook.
        w.action("CompareNoteBook1")->trigger();
        QVERIFY(!w.prompts.messageTexts().isEmpty());
        QVERIFY2(w.prompts.messageTexts().last().contains(QStringLiteral("Plant NoteBook has no plants to compare")),
                 qPrintable(w.prompts.messageTexts().last()));
        auto *dialog = w.form->findChild<TCompareDialog *>("CompareDialog");
        QVERIFY(dialog && !dialog->isVisible());

        // Ten numbers typed: the first eight are compared, and the user is told so.
        w.form->MatchSetLimitClick(100);
        w.showPage(tMainPage::NormalSearch);
        w.action("Start1")->trigger();
        QTRY_COMPARE(w.form->RunState(), rsIdle);
        const auto leaders = PageLeaders(w.view().Summary().Page());
        QVERIFY(leaders.size() >= 10);
        QStringList typed;
        QList<int> first8;
        for (int i = 0; i < 10; ++i) {
            typed << QString::number(leaders[std::size_t(i)].second);
            if (i < 8)
                first8 << leaders[std::size_t(i)].second;
        }
        w.prompts.texts << typed.join(' ');
        w.action("ComparePlants1")->trigger();
        QTRY_VERIFY(dialog->isVisible());
        QCOMPARE(dialog->Table().plants, first8);
        const QString said = w.prompts.messageTexts().last();
        QVERIFY2(said.contains(QStringLiteral("10 plants were chosen")) && said.contains(QStringLiteral("first 8")) &&
                     said.contains(QStringLiteral("#%1").arg(first8.last())),
                 qPrintable(said));
        dialog->close();
    }
};

QTEST_MAIN(TstAdvice)
#include "tst_advice.moc"
