// "Why not listed?" in the main window over the sample database: a Normal
// Search run with a Form item ticked, then the question asked from the
// Search menu, the Summary List's pop-up and the Selected Plant page, a
// plant typed into the dialog, and the reasons read from it.
#include "MainWindowHarness.h"

#include "core/db/PlantDatabase.h"
#include "core/search/CriteriaBoxes.h"
#include "core/search/SummaryList.h"
#include "gui/app/MainUnit.h"
#include "gui/info/InfoUnit.h"
#include "gui/search/CriteriaPages.h"
#include "gui/search/SearchRunView.h"
#include "gui/search/SummaryPage.h"
#include "gui/search/WhyNotDialog.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

#include <algorithm>

namespace {

void clickItem(TCriteriaBoxView *view, int row)
{
    view->scrollToItem(view->item(row));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(view->item(row)).center());
}

} // namespace

class TstWhyNot : public QObject {
    Q_OBJECT

    TSampleCopies m_copies;

private Q_SLOTS:
    void initTestCase()
    {
        START_OVER_SAMPLE_COPIES(m_copies);
    }

    void searchThenAskWhyAPlantIsNotListed()
    {
        tMainWindowRun run;
        QVERIFY(m_copies.Start(run));
        TSearchRunView &view = run.view();
        // All plants, not only those on sale, so the Form box alone decides.
        QAction *salesOnly = run.action("SalesOnly1");
        QVERIFY(salesOnly);
        if (salesOnly->isChecked())
            salesOnly->trigger();
        QVERIFY(!salesOnly->isChecked());

        // Form: Tree, ticked with the mouse on the Normal Search's Form page.
        run.showPage(tMainPage::NormalSearch);
        TCriteriaBoxView *form = view.BoxView(C2_1, false);
        QVERIFY(form);
        QTabWidget *pages = run.form->CriteriaPages();
        for (int i = 0; i < pages->count(); ++i)
            if (pages->widget(i)->isAncestorOf(form))
                pages->setCurrentIndex(i);
        QVERIFY(form->isVisible());
        const int tree = 1;
        QCOMPARE(form->item(tree)->text().trimmed(), QString("Tree"));
        clickItem(form, tree);
        QCOMPARE(view.Boxes().Box(C2_1)->State(tree), isChecked);
        run.action("Start1")->trigger();
        QTRY_COMPARE(run.form->RunState(), rsIdle);
        const std::vector<int> listed = view.Summary().SummaryPlants();
        QVERIFY(!listed.empty());
        QVERIFY(std::find(listed.begin(), listed.end(), 343) == listed.end());

        // The Search menu on the Summary List: the plant at the caret, listed.
        run.showPage(tMainPage::SummaryList);
        view.Summary().SummaryEditHead();
        QAction *menuEntry = run.action("WhyNotListed1");
        QVERIFY(menuEntry);
        QVERIFY(run.form->Menu("SearchMenu")->actions().contains(menuEntry));
        menuEntry->trigger();
        TWhyNotDialog *dialog = run.form->WhyNotDialog();
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), QString("Why not listed?"));
        QCOMPARE(dialog->PlantEdit()->text(), QString::number(listed.front()));
        QVERIFY2(dialog->Text().contains("is listed by the Normal Search."), qPrintable(dialog->Text()));

        // A groundcover typed in: the Form box keeps it out, in words.
        dialog->PlantEdit()->clear();
        QTest::keyClicks(dialog->PlantEdit(), "343");
        QTest::keyClick(dialog->PlantEdit(), Qt::Key_Return);
        QString text = dialog->Text();
        const QString name = run.form->Database().Plants().GetPlantName(343);
        QVERIFY2(text.startsWith("#343 " + name + " is not listed by the Normal Search:"), qPrintable(text));
        QVERIFY2(text.contains("Form: needs Tree; this plant is a Groundcover"), qPrintable(text));

        // By name, with the button.
        dialog->PlantEdit()->clear();
        QTest::keyClicks(dialog->PlantEdit(), "acacia pycnantha");
        QTest::mouseClick(dialog->ExplainButton(), Qt::LeftButton);
        text = dialog->Text();
        QVERIFY2(text.startsWith("#1 Acacia pycnantha is not listed by the Normal Search:"), qPrintable(text));
        QVERIFY2(text.contains("Form: needs Tree; this plant is a Small Tree"), qPrintable(text));
        dialog->hide();

        // The Summary List's pop-up asks about the entry at the caret.
        QMenu *popup = view.SummaryView()->BuildPopup();
        QAction *popupEntry = popup->findChild<QAction *>("WhyNotListedPopup");
        QVERIFY(popupEntry && popupEntry->isEnabled());
        QCOMPARE(popupEntry->text(), QString("Why not listed?"));
        popupEntry->trigger();
        delete popup;
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->PlantEdit()->text(), QString::number(listed.front()));
        dialog->hide();

        // The Selected Plant page's Edit menu asks about the plant it shows.
        run.action("PlantInfoData1")->trigger();
        const int shown = view.Info()->InfoPlant().PlantNumber;
        QVERIFY(shown > 0);
        QMenu *edit = view.Info()->Menu("EditMenu");
        QVERIFY(edit);
        QAction *infoEntry = edit->findChild<QAction *>("WhyNotListedInfo1");
        QVERIFY(infoEntry && edit->actions().contains(infoEntry));
        infoEntry->trigger();
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->PlantEdit()->text(), QString::number(shown));
        QVERIFY2(dialog->Text().contains("is listed by the Normal Search."), qPrintable(dialog->Text()));

        // With "Show Sales Plants Only" on again the filter is named too.
        salesOnly->trigger();
        dialog->PlantEdit()->setText("343");
        QTest::mouseClick(dialog->ExplainButton(), Qt::LeftButton);
        text = dialog->Text();
        if (!run.form->Database().Plants().At(343).SaleCount)
            QVERIFY2(text.contains("Show Sales Plants Only: not on sale"), qPrintable(text));
        dialog->grab().save(QDir::tempPath() + "/plantora-whynot.png");
    }
};

QTEST_MAIN(TstWhyNot)
#include "tst_whynot.moc"
