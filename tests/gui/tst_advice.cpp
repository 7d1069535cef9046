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
#include "gui/advice/CompareDialog.h"
#include "gui/advice/SimilarPlantsDialog.h"
#include "gui/app/MainUnit.h"
#include "gui/info/InfoUnit.h"
#include "gui/search/CriteriaPages.h"
#include "gui/search/LinePageView.h"
#include "gui/search/SearchRunView.h"
#include "gui/search/SummaryPage.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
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

    // plantora-query over the window's copy of the database.
    QJsonObject query(tWindow &w, const QStringList &args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CACHE_HOME"), m_cache.path());
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(PLANTORA_APP_DIR "/plantora-query"),
                QStringList{"--no-prefs", "--db", w.appDir + "/Data/", "--json"} + args);
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            qWarning() << p.readAllStandardError();
            return {};
        }
        return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    }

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
            if (r > 0)
                QCOMPARE(differs, !same);
            marked += differs ? 1 : 0;
        }
        QVERIFY(marked > 0);
        QVERIFY(marked < grid->rowCount() - 1);

        // "Only Differences": the name row and the marked rows.
        auto *only = dialog->findChild<QCheckBox *>("OnlyDifferencesBox");
        QTest::mouseClick(only, Qt::LeftButton, {}, QPoint(4, only->height() / 2));
        QVERIFY(only->isChecked());
        QCOMPARE(grid->rowCount(), marked + 1);
        for (int r = 1; r < grid->rowCount(); ++r)
            QVERIFY(TCompareDialog::RowMarked(grid, r));

        // Copy: the table as tab-separated lines, the marked rows with "*".
        QApplication::clipboard()->clear();
        QTest::mouseClick(dialog->findChild<QPushButton *>("CompareCopyButton"), Qt::LeftButton);
        const QStringList copied = QApplication::clipboard()->text().split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(copied.size(), marked + 2);
        QVERIFY(copied.at(0).contains(dialog->Table().headers.at(0)));
        for (int i = 2; i < copied.size(); ++i)
            QVERIFY2(copied.at(i).startsWith(QStringLiteral("* ")), qPrintable(copied.at(i)));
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

        // "Copy to Summary List" lists them, best first.
        QTest::mouseClick(dialog->findChild<QPushButton *>("SimilarCopyButton"), Qt::LeftButton);
        QCOMPARE(w.form->ModePages()->currentWidget(), w.form->ModePage(tMainPage::SummaryList));
        const std::vector<int> listed = w.view().Summary().SummaryPlants();
        QCOMPARE(QList<int>(listed.begin(), listed.end()), shown);
        dialog->close();
    }
};

QTEST_MAIN(TstAdvice)
#include "tst_advice.moc"
