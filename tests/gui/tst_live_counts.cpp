// The live counts of the criteria pages in the real main window over a copy
// of the sample database: items ticked with the mouse show beside every item
// the counts plantora-query counts gives for the same criteria, the status
// field says what Run then lists, a 0 is drawn dimmed, a filter of the menus
// changes the counts at once, and the option turns them off.
#include "MainWindowHarness.h"
#include "core/db/PlantDatabase.h"
#include "core/db/PlantNames.h"
#include "core/search/CriteriaBoxes.h"
#include "core/search/NamesSearchPages.h"
#include "core/search/SearchRun.h"
#include "gui/app/MainUnit.h"
#include "gui/search/CheckListDelegate.h"
#include "gui/search/CriteriaPages.h"
#include "gui/search/LiveCountsView.h"
#include "gui/search/SearchRunView.h"

#include <QAction>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using tWindow = tMainWindowRun;

void clickItem(TCriteriaBoxView *view, int row)
{
    view->scrollToItem(view->item(row));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(view->item(row)).center());
}

// Brings a criteria page of the Normal Search to the front, as its tab does.
void showCriteriaPage(tWindow &w, int tag)
{
    w.showPage(tMainPage::NormalSearch);
    QWidget *page = w.form->CriteriaPage(tag);
    for (QWidget *p = page; p; p = p->parentWidget())
        if (auto *tabs = qobject_cast<QTabWidget *>(p)) {
            tabs->setCurrentWidget(page);
            break;
        }
}

int rowOf(TCriteriaBoxView *view, const QString &text)
{
    const QList<QListWidgetItem *> found = view->findItems(text, Qt::MatchExactly);
    return found.size() == 1 ? view->row(found.first()) : -1;
}

// The darkest grey level of an item's count, drawn at its right end.
int darkestInCount(TCriteriaBoxView *view, int row)
{
    view->scrollToItem(view->item(row));
    const QRect item = view->visualItemRect(view->item(row));
    // The count alone: its digits at the right end of the item.
    const int countWidth = view->fontMetrics().horizontalAdvance(QString::number(view->CountAt(row))) + 3;
    const QImage shot = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int darkest = 255;
    for (int y = item.top(); y <= item.bottom(); ++y)
        for (int x = std::max(item.left(), item.right() - countWidth); x <= item.right() - 1; ++x)
            darkest = std::min(darkest, qGray(shot.pixel(x, y)));
    return darkest;
}

} // namespace

class TstLiveCounts : public QObject {
    Q_OBJECT

    TSampleCopies m_copies;
    QTemporaryDir m_cache;

    // plantora-query counts over the window's copy of the database.
    QJsonObject queryCounts(tWindow &w, const QStringList &criteria)
    {
        return PlantoraQueryJson(w, m_cache.path(), QStringList{"counts"} + criteria);
    }

    // Every count of every Normal box of the window against the document's.
    void compareWithQuery(tWindow &w, const QJsonObject &doc)
    {
        TSearchRunView &view = w.view();
        const QJsonArray boxes = doc.value("boxes").toArray();
        QCOMPARE(boxes.size(), 37);
        for (const QJsonValue &b : boxes) {
            const QJsonObject box = b.toObject();
            const auto code = std::uint8_t(box.value("code").toString().toInt(nullptr, 16));
            TCriteriaBoxView *v = view.BoxView(code, false);
            QVERIFY(v);
            const QJsonArray items = box.value("items").toArray();
            QCOMPARE(items.size(), v->count());
            for (int n = 0; n < items.size(); ++n)
                QCOMPARE(v->CountAt(n), items.at(n).toObject().value("count").toInt());
            const auto *group = qobject_cast<QGroupBox *>(v->parentWidget());
            QVERIFY(group);
            const int without = box.value("withoutData").toInt();
            QCOMPARE(group->title().endsWith(QStringLiteral(" (%1 without data)").arg(without)), without > 0);
        }
        auto *panel = w.form->findChild<QLabel *>("LiveCountPanel");
        QCOMPARE(panel->text(), TLiveCountsView::PanelText(doc.value("matches").toInt()));
    }

private Q_SLOTS:
    void initTestCase()
    {
        START_OVER_SAMPLE_COPIES(m_copies);
        QVERIFY(m_cache.isValid());
    }

    void tickedItemsShowTheCountsOfTheQueryCommand()
    {
        tWindow w;
        QVERIFY(m_copies.Start(w));
        TSearchRunView &view = w.view();
        auto *panel = w.form->findChild<QLabel *>("LiveCountPanel");
        QVERIFY(panel);
        QTRY_VERIFY(!panel->isHidden());
        QVERIFY(w.action("LiveCounts1")->isChecked());

        // Nothing ticked: every item shows a count, and they agree with the
        // command line's.
        showCriteriaPage(w, 0); // "Form"
        TCriteriaBoxView *form = view.BoxView(C2_1, false);
        QVERIFY(form);
        QTRY_VERIFY(form->CountAt(1) >= 0);
        compareWithQuery(w, queryCounts(w, {}));

        // Tick "Tree" and "Shrub" on the Form page with the mouse, then an
        // item of the Soil pH box.
        const int tree = rowOf(form, "Tree");
        const int shrub = rowOf(form, "Shrub");
        QVERIFY(tree > 0 && shrub > 0);
        const int treeCount = form->CountAt(tree);
        QVERIFY(treeCount > 0);
        clickItem(form, tree);
        // In an ANY box the item's own count does not change when it is ticked,
        // and the status field now says what Run would list.
        QTRY_COMPARE(panel->text(), TLiveCountsView::PanelText(treeCount));
        QCOMPARE(form->CountAt(tree), treeCount);
        clickItem(form, shrub);
        TCriteriaBoxView *ph = view.BoxView(0x46, false);
        showCriteriaPage(w, 5); // "Position"
        clickItem(ph, 1);
        const QString letters = QStringLiteral("21:%1,%2").arg(QChar(64 + tree)).arg(QChar(64 + shrub));
        const QJsonObject doc = queryCounts(w, {letters, "46:A"});
        QTRY_COMPARE(panel->text(), TLiveCountsView::PanelText(doc.value("matches").toInt()));
        compareWithQuery(w, doc);

        // Run lists exactly the plants the field said.
        w.action("MatchesOff1")->trigger();
        const int expected = doc.value("matches").toInt();
        w.action("Start1")->trigger();
        QCOMPARE(w.form->RunState(), rsIdle);
        QCOMPARE(view.MatchCount(), expected);
        QVERIFY(view.Run().LastRunAnswered()); // the run took its verdicts from the index

        // A filter of the menus: the counts follow without another tick.
        showCriteriaPage(w, 5);
        w.action("SalesOnly1")->setChecked(false);
        const QJsonObject all = queryCounts(w, {letters, "46:A", "--all-plants"});
        QTRY_COMPARE(panel->text(), TLiveCountsView::PanelText(all.value("matches").toInt()));
        compareWithQuery(w, all);
    }

    // The first start of a database builds the plant table from VGDESCR and
    // gathers the index in that pass; the next start reads both from their
    // caches and reads no record for them.
    void firstStartGathersTheIndexInTheTablesPass()
    {
        QString appDir, home;
        {
            tWindow w;
            QVERIFY(m_copies.Start(w));
            appDir = w.appDir;
            home = w.home;
            auto *live = w.form->findChild<TLiveCountsView *>();
            QVERIFY(live);
            QVERIFY(live->Index().LastFromPass());
            QVERIFY(live->Index().IsBuilt());
        }
        tWindow w;
        w.appDir = appDir;
        w.home = home;
        QVERIFY(w.start());
        auto *live = w.form->findChild<TLiveCountsView *>();
        QVERIFY(live->Index().LastFromCache());
        QVERIFY(w.view().Run().CriteriaAnswer() == &live->Index());
    }

    // Counting while the user types in the Species box must leave what they
    // type alone (either subspecies spelling); a Run still shows the
    // fragment in the database's spelling, as it always has.
    void typingInTheSpeciesBoxIsLeftAlone()
    {
        tWindow w;
        QVERIFY(m_copies.Start(w));
        auto *panel = w.form->findChild<QLabel *>("LiveCountPanel");
        QTRY_VERIFY(!panel->isHidden());
        showCriteriaPage(w, 1); // "Names"
        auto *box = w.form->CriteriaPage(1)->findChild<QComboBox *>("SpeciesBox");
        QVERIFY(box && box->lineEdit());
        QLineEdit *edit = box->lineEdit();
        const QStringList spellings{QStringLiteral("a ssp. b"), QStringLiteral("a subsp. b")};
        for (const QString &typed : spellings) {
            edit->clear();
            QTest::mouseClick(edit, Qt::LeftButton);
            QTest::keyClicks(edit, typed);
            QTest::qWait(30); // the counts follow at the next turns of the event loop
            QCOMPARE(edit->text(), typed);
            QCOMPARE(edit->cursorPosition(), int(typed.size()));
            // The box's text behind the field, which the run and the
            // preferences read, is what was typed too.
            QCOMPARE(w.view().NamesModel().Names.Species.Text(), typed);
        }
        // A run shows the fragment it searched for, in the database's spelling.
        w.action("Start1")->trigger();
        QTRY_COMPARE(w.form->RunState(), rsIdle);
        QCOMPARE(edit->text(), SubspeciesFragment(spellings.last(), w.form->Database().SubspeciesFormat()));
    }

    // After a run the log page names the boxes that dropped plants for lack
    // of data, with the numbers their captions show; a box that asks for
    // nothing drops none and is not named.
    void runNamesTheBoxesThatDropPlantsWithoutData()
    {
        tWindow w;
        QVERIFY(m_copies.Start(w));
        TSearchRunView &view = w.view();
        auto *panel = w.form->findChild<QLabel *>("LiveCountPanel");
        QTRY_VERIFY(!panel->isHidden());
        showCriteriaPage(w, 5); // "Position"
        TCriteriaBoxView *box = view.BoxView(0x48, false);
        QVERIFY(box && box->isVisible());
        clickItem(box, 1);
        const auto *group = qobject_cast<QGroupBox *>(box->parentWidget());
        QVERIFY(group);
        static const QRegularExpression without(QStringLiteral("\\((\\d+) without data\\)$"));
        QRegularExpressionMatch m;
        QTRY_VERIFY((m = without.match(group->title())).hasMatch());
        const int plants = m.captured(1).toInt();
        QVERIFY(plants > 0);

        w.action("Start1")->trigger();
        QCOMPARE(w.form->RunState(), rsIdle);
        const QString line = QStringLiteral("Not listed for lack of data: %1 %2 plants").arg(box->Box().Name()).arg(plants);
        QVERIFY2(w.logText().contains(line), qPrintable(line));

        // Item 0 set again: the box takes every plant, and the next run names none.
        clickItem(box, 0);
        const int before = int(w.logText().count(QStringLiteral("Not listed for lack of data")));
        w.action("Start1")->trigger();
        QCOMPARE(w.form->RunState(), rsIdle);
        QCOMPARE(int(w.logText().count(QStringLiteral("Not listed for lack of data"))), before);
    }

    void zeroIsDimmedAndTheOptionTurnsCountsOff()
    {
        tWindow w;
        QVERIFY(m_copies.Start(w));
        TSearchRunView &view = w.view();
        auto *panel = w.form->findChild<QLabel *>("LiveCountPanel");
        QTRY_VERIFY(!panel->isHidden());
        showCriteriaPage(w, 0);
        TCriteriaBoxView *form = view.BoxView(C2_1, false);
        QTRY_VERIFY(form->CountAt(1) >= 0);
        // An ALL box with two forms at once: few plants are both, and the
        // items no listed plant has show 0.
        form->Box().SetAllMode();
        const int tree = rowOf(form, "Tree"), shrub = rowOf(form, "Shrub");
        clickItem(form, tree);
        clickItem(form, shrub);
        QTest::qWait(20); // the counts follow at the next turn of the event loop
        // Both ticked items of an ALL box count the plants that are both,
        // which is what Run would list.
        QCOMPARE(form->CountAt(tree), form->CountAt(shrub));
        QCOMPARE(panel->text(), TLiveCountsView::PanelText(form->CountAt(tree)));
        int zero = -1, some = -1;
        for (int r = 1; r < form->count(); ++r) {
            if (form->CountAt(r) == 0 && zero < 0)
                zero = r;
            if (form->CountAt(r) > 0 && some < 0)
                some = r;
        }
        if (some < 0) {
            // No plant is both: untick one, and the other shows its plants.
            clickItem(form, shrub);
            QTRY_VERIFY(form->CountAt(tree) > 0);
            some = tree;
            zero = -1;
            for (int r = 1; r < form->count() && zero < 0; ++r)
                if (form->CountAt(r) == 0)
                    zero = r;
        }
        QVERIFY(zero > 0 && some > 0);
        form->clearSelection(); // the highlight of the last click is not a count
        QVERIFY2(
            darkestInCount(form, zero) > darkestInCount(form, some) + 40,
            qPrintable(QStringLiteral("%1 vs %2").arg(darkestInCount(form, zero)).arg(darkestInCount(form, some))));
        form->grab().save(QDir::tempPath() + "/plantora-live-counts.png");

        // The option off: no counts, no field; on again: back.
        w.action("LiveCounts1")->trigger();
        QVERIFY(!w.action("LiveCounts1")->isChecked());
        QCOMPARE(form->CountAt(1), -1);
        QVERIFY(panel->isHidden());
        w.action("LiveCounts1")->trigger();
        QTRY_VERIFY(form->CountAt(1) >= 0);
        QVERIFY(!panel->isHidden());
    }
};

QTEST_MAIN(TstLiveCounts)
#include "tst_live_counts.moc"
