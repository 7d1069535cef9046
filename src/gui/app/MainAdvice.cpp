// MainAdvice: what the criteria index can advise, bound to the main window.
// The "Best next" panels under the Normal Search pages and on the Quick
// Searches page (for the Basic page) follow the live counts; "Compare
// Plants" takes its plants from the Summary List's selection, the Plant
// NoteBook or typed numbers; "Plants Like This" answers for the plant of the
// Selected Plant page with the plant filters of the menus.
#include "gui/app/MainUnit.h"

#include "core/db/PlantDatabase.h"
#include "core/index/BoxRanking.h"
#include "core/index/PlantSimilarity.h"
#include "core/info/PlantCompare.h"
#include "core/notebook/NoteBookTOC.h"
#include "core/search/SummaryList.h"
#include "gui/advice/BestNextPanel.h"
#include "gui/advice/CompareDialog.h"
#include "gui/advice/SimilarPlantsDialog.h"
#include "gui/info/InfoUnit.h"
#include "gui/notebook/NoteBookForm.h"
#include "paint/PrintOutUnit.h"
#include "gui/search/CriteriaPages.h"
#include "gui/search/LiveCountsView.h"
#include "gui/search/SearchRunView.h"
#include "gui/search/SummaryPage.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QSaveFile>
#include <QStandardPaths>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>

namespace {

// The plants of the Summary List's selection (whole entries; the entry at
// the caret when nothing is selected); the selection is left as it was.
QList<int> selectedSummaryPlants(TSummaryList &summary)
{
    // FindSelection may move the selection, so its bounds are kept here and restored before
    // returning.
    RichPage &page = summary.Page();
    const int start = page.SelectionStart();
    const int end = page.SelectionEnd();
    QList<int> plants;
    int first = 0, last = 0;
    if (summary.FindSelection(first, last))
        for (int line = first; line <= last && line < page.LineCount(); ++line) {
            // Only numbers above zero count, and each plant is kept once, in order of first
            // appearance, so an entry spanning several lines is listed once.
            const int n = LeaderNumber(page.LineText(line));
            if (n > 0 && !plants.contains(n))
                plants << n;
        }
    page.SetSelection(start, end);
    return plants;
}

// Example: {2, 11, 90} gives "2 11 90", the spaced form the Compare Plants prompt offers for
// editing.
QString numbersText(const QList<int> &plants)
{
    QStringList parts;
    for (int p : plants)
        parts << QString::number(p);
    return parts.join(QLatin1Char(' '));
}

} // namespace

void TQRYMainForm::InitAdvice()
{
    // Without a search view or live counts, none of the advice panels, menu entries or dialogs are
    // set up.
    if (!m_search || !m_liveCounts)
        return;

    // --- Best next -----------------------------------------------------------
    auto *normalPanel = new TBestNextPanel(QStringLiteral("BestNextPanel"));
    auto *basicPanel = new TBestNextPanel(QStringLiteral("BestNextBasicPanel"));
    // Each panel goes at the end of its page's layout; a page without a layout does not get the
    // panel.
    if (QWidget *page = ModePage(tMainPage::NormalSearch); page && page->layout())
        page->layout()->addWidget(normalPanel);
    if (QWidget *page = ModePage(tMainPage::QuickSearches); page && page->layout())
        page->layout()->addWidget(basicPanel);
    // Both panels stay hidden until the live counts first report.
    normalPanel->hide();
    basicPanel->hide();
    auto follow = [this, normalPanel, basicPanel](bool shown) {
        // The panels show only while the counts are on display, live counts are enabled and the
        // Normal counts are valid. Otherwise both panels hide and nothing is ranked.
        const bool on = shown && m_liveCounts->IsEnabled() && m_liveCounts->NormalCounts().valid;
        normalPanel->setVisible(on);
        // The Basic page's panel only while that page is in front.
        basicPanel->setVisible(on && quickPageShowing(0));
        if (!on)
            return;
        normalPanel->Show(RankBoxes(m_liveCounts->NormalCounts(), m_search->Boxes()));
        // The Basic panel ranks the Basic counts with skBasic, so it can differ from the Normal
        // panel.
        basicPanel->Show(RankBoxes(m_liveCounts->BasicCounts(), m_search->Boxes(), skBasic));
    };
    connect(m_liveCounts, &TLiveCountsView::countsShown, this, follow);
    // Changing the Quick Searches tab only re-decides the Basic panel's visibility; its ranking
    // stays as of the last countsShown.
    connect(m_quickPages, &QTabWidget::currentChanged, this,
            [this, basicPanel] { basicPanel->setVisible(m_liveCounts->IsEnabled() && quickPageShowing(0) &&
                                                        m_liveCounts->BasicCounts().valid); });

    // A click brings the box's page to the front and the box into view.
    auto bringForward = [this](std::uint8_t code, bool basic) {
        TCriteriaBoxView *view = m_search->BoxView(code, basic);
        if (!view)
            return;
        m_modePages->setCurrentWidget(ModePage(basic ? tMainPage::QuickSearches : tMainPage::NormalSearch));
        // Normal boxes sit inside a criteria tab page, so the view's parents are walked until one
        // is a tab of m_criteriaPages, and that tab is brought forward.
        if (!basic)
            for (QWidget *w = view; w; w = w->parentWidget())
                if (const int i = m_criteriaPages->indexOf(w); i >= 0) {
                    m_criteriaPages->setCurrentIndex(i);
                    break;
                }
        // The view's parent is scrolled into view rather than the view alone, so the box is seen
        // with its group.
        QWidget *group = view->parentWidget() ? view->parentWidget() : view;
        auto reveal = [view, group] {
            // The nearest enclosing scroll area does the scrolling; if there is none, the box only
            // gets focus.
            for (QWidget *w = group->parentWidget(); w; w = w->parentWidget())
                if (auto *scroll = qobject_cast<QScrollArea *>(w)) {
                    scroll->ensureWidgetVisible(group);
                    break;
                }
            view->setFocus(Qt::OtherFocusReason);
        };
        reveal();
        // Once the page is laid out in front, its place is known for sure.
        QTimer::singleShot(0, view, reveal);
    };
    connect(normalPanel, &TBestNextPanel::boxChosen, this, [bringForward](std::uint8_t c) { bringForward(c, false); });
    connect(basicPanel, &TBestNextPanel::boxChosen, this, [bringForward](std::uint8_t c) { bringForward(c, true); });

    // --- Compare Plants ------------------------------------------------------
    auto *compare = new TCompareDialog(this);
    TCompareDialog::tHooks hooks;
    hooks.Print = [this](const tCompareTable &table, bool only, int target) {
        if (!m_printOut)
            return;
        // The table is written to a page held in memory and printed from there with the text page
        // print preferences; target selects the print target.
        MemoryPage page;
        WriteCompareTablePage(table, only, page);
        TPrintProcessor &p = m_printOut->Processor();
        ApplyPrintPreferences(p, m_settings, m_appVersion);
        SendPrintOptions();
        PrepareTextPagePrint(p, m_settings, tTextPagePrint{}, false);
        p.SetPrintTitle(QStringLiteral("Plantora Compare Plants"));
        runPrint(tPrintTarget(target), QStringLiteral("Compare Plants"),
                 [&] { return m_printOut->PrintRichEdit(prAllPages, page, {}); });
    };
    hooks.SaveCsv = [this](const tCompareTable &table, bool only) {
        // SaveFileName edits name in place and returns false when the user cancels.
        QString name = QStringLiteral("Compare Plants.csv");
        if (!m_prompts->SaveFileName(QStringLiteral("Export Compare Plants as CSV"),
                                     ExportFolder(), QStringLiteral("CSV File (*.csv)"), name))
            return;
        // Example: "roses" becomes "roses.csv"; a name that already has any suffix keeps it.
        if (QFileInfo(name).suffix().isEmpty())
            name += QStringLiteral(".csv");
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // save leaves any existing file as it was.
        QSaveFile file(name);
        const QByteArray bytes = CompareTableCsv(table, only).toUtf8();
        // A failed open, a short write or a failed commit is each reported with the file's error
        // text, and no success message follows.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
            m_prompts->Error(QStringLiteral("Compare Plants could not be saved to\r%1\r%2").arg(name, file.errorString()));
            return;
        }
        ShowProcessMessage(mkInformation, clMsgGreen, QStringLiteral("Compare Plants Saved as CSV\r") + name);
    };
    // position: where the plant stands in the list it was chosen from ("3 of 20").
    auto showPlant = [this](int plant, const QString &position) {
        TInfoForm *info = m_search->Info();
        // Nothing is shown while a search runs or when there is no Selected Plant page.
        if (!info || m_search->RunActive())
            return;
        // The page's own road for a plant named on another page: its number
        // on a leader line, as the notebook and the cards hand it over.
        MemoryPage page;
        page.AppendLine(QStringLiteral("#%1").arg(plant), lsLeader);
        page.SetCaret(0);
        // A one-line page holding "#n" as a leader line, with the caret at its start, is passed to
        // CheckPlantRequest.
        info->CheckPlantRequest(page);
        m_modePages->setCurrentWidget(ModePage(tMainPage::SelectedPlant));
        // The position goes to status panel 3 only if the page now shows the requested plant, so a
        // refused request leaves the status bar alone.
        if (info->InfoPlant().PlantNumber == plant)
            StatusPanel(3)->setText(position);
    };
    // Whatever road brought the plant, the status bar says what it says for
    // a plant shown from the Summary List; the figures of an earlier search
    // and the plant shown before no longer belong to it.
    if (TInfoForm *info = m_search->Info()) {
        tInfoHooks infoHooks = info->Hooks();
        infoHooks.ShownDirectly = [this](const tPlantInfo &shown) {
            // Plant numbers of zero or less leave the status bar untouched.
            if (shown.PlantNumber <= 0)
                return;
            for (int i = 0; i < 6; ++i)
                StatusPanel(i)->clear();
            StatusPanel(1)->setText(QStringLiteral("Plant: %1").arg(shown.PlantNumber));
            // Example: Description 0 shows "Not Described"; 57 shows "(Descr: 57)".
            StatusPanel(2)->setText(shown.Description > 0 ? QStringLiteral("(Descr: %1)").arg(shown.Description)
                                                          : QStringLiteral("Not Described"));
            StatusPanel(5)->setText(shown.PlantName);
        };
        info->SetHooks(infoHooks);
    }
    hooks.ShowPlant = [this, compare, showPlant](int plant) {
        const QList<int> &plants = compare->Table().plants;
        // Example: plant 11 in a table of 2, 11 and 90 gives "2 of 3".
        showPlant(plant, QStringLiteral("%1 of %2").arg(plants.indexOf(plant) + 1).arg(plants.size()));
    };
    compare->SetHooks(hooks);

    auto openCompare = [this, compare](const QList<int> &chosen) {
        if (m_search->RunActive() || m_runState == rsNotReady)
            return;
        // Duplicates are dropped with the first order kept: 2 11 2 90 becomes 2 11 90.
        QList<int> plants;
        for (int p : chosen)
            if (!plants.contains(p))
                plants << p;
        // More than the table holds: the first ones are compared, and the
        // user is told which.
        if (plants.size() > kCompareMaxPlants) {
            // The count in the message is taken after duplicates are dropped, so it is the number
            // of distinct plants chosen.
            const int chosenCount = static_cast<int>(plants.size());
            plants = plants.mid(0, kCompareMaxPlants);
            QStringList numbers;
            for (int p : plants)
                numbers << QStringLiteral("#%1").arg(p);
            m_prompts->Information(QStringLiteral("%1 plants were chosen, but at most %2 can be compared side by side.\r"
                                                  "The first %2 are compared: %3.")
                                       .arg(chosenCount)
                                       .arg(kCompareMaxPlants)
                                       .arg(numbers.join(QStringLiteral(", "))));
        }
        // The run options are read again first, so bestRelated and salesMode are those set in the
        // menus now.
        m_search->ReadRunOptions();
        tCompareOptions o;
        o.bestRelated = m_search->Run().Options().bestRelated;
        o.salesMode = m_search->Run().Options().salesMode;
        tCompareTable table;
        int bad = 0;
        // Any result but Ok is reported through CompareResultText, along with the count
        // BuildCompareTable leaves in bad, and no table is shown.
        const tCompareResult r = BuildCompareTable(*m_database, plants, o, table, &bad);
        if (r != tCompareResult::Ok) {
            m_prompts->Information(CompareResultText(r, bad));
            return;
        }
        compare->SetTable(table);
        // Showing, raising and activating brings an already open dialog to the front with its new
        // table.
        compare->show();
        compare->raise();
        compare->activateWindow();
    };
    auto noteBookPlants = [this] {
        QList<int> plants;
        if (m_noteBook)
            for (int row = 1; row <= m_noteBook->TOC().PageCount(); ++row)
                if (const int p = m_noteBook->TOC().Page(row).plant; p > 0 && !plants.contains(p))
                    plants << p;
        return plants;
    };
    auto askCompare = [this, openCompare, noteBookPlants] {
        if (m_search->RunActive() || m_runState == rsNotReady)
            return;
        // Offered first: the plants of the page in front.
        QList<int> offered;
        // Only the Summary List and the NoteBook offer plants; on any other page the prompt opens
        // empty.
        if (currentMainPage() == tMainPage::SummaryList)
            offered = selectedSummaryPlants(m_search->Summary());
        else if (currentMainPage() == tMainPage::NoteBook)
            offered = noteBookPlants();
        QString text = numbersText(offered);
        // InputQuery edits text in place; when it returns false the user has cancelled and nothing
        // happens.
        if (!m_prompts->InputQuery(QStringLiteral("Compare Plants"),
                                   QStringLiteral("Plant numbers to compare (%1 to %2):")
                                       .arg(kCompareMinPlants)
                                       .arg(kCompareMaxPlants),
                                   text))
            return;
        bool ok = false;
        const QList<int> plants = ParsePlantNumbers(text, &ok);
        if (!ok) {
            m_prompts->Information(QStringLiteral("Type plant numbers, such as: 2 11 90"));
            return;
        }
        // openCompare does the rest: it drops duplicates and cuts the list to kCompareMaxPlants.
        openCompare(plants);
    };
    if (QMenu *search = Menu(QStringLiteral("SearchMenu"))) {
        search->addSeparator();
        connect(addAction(search, QStringLiteral("Compare Plants..."), QStringLiteral("ComparePlants1")),
                &QAction::triggered, this, askCompare);
        connect(addAction(search, QStringLiteral("Compare NoteBook Plants"), QStringLiteral("CompareNoteBook1")),
                &QAction::triggered, this, [this, openCompare, noteBookPlants] {
                    const QList<int> plants = noteBookPlants();
                    // An empty NoteBook and one with too few plants each get their own message.
                    if (plants.size() < kCompareMinPlants) {
                        m_prompts->Information(
                            plants.isEmpty()
                                ? QStringLiteral("The Plant NoteBook has no plants to compare.\r"
                                                 "Add plants to it first: Append to Plant NoteBook on the Selected "
                                                 "Plant page, or Edit > Selected Plants Information to NoteBook "
                                                 "for the plants selected on the Summary List.")
                                : QStringLiteral("The Plant NoteBook holds only one plant; at least %1 are needed "
                                                 "to compare.")
                                      .arg(kCompareMinPlants));
                        return;
                    }
                    openCompare(plants);
                });
    }
    // The callback adds the entry to the popup it is given. It is enabled only when no search is
    // running at the time the callback runs.
    m_search->SummaryView()->AddExtraEntries([this, openCompare](QMenu *menu) {
        QAction *a = menu->addAction(QStringLiteral("Compare Plants"));
        a->setObjectName(QStringLiteral("ComparePlantsPopup"));
        a->setEnabled(!m_search->RunActive());
        connect(a, &QAction::triggered, this,
                [this, openCompare] { openCompare(selectedSummaryPlants(m_search->Summary())); });
    });

    // --- Plants Like This ----------------------------------------------------
    auto *similar = new TSimilarPlantsDialog(this);
    connect(similar, &TSimilarPlantsDialog::showPlant, this, [similar, showPlant](int plant) {
        // The position comes from the dialog's kept answer: the index of the first entry with this
        // plant number.
        const std::vector<tSimilarPlant> &plants = similar->Answer().plants;
        std::size_t at = 0;
        while (at < plants.size() && plants[at].plant != plant)
            ++at;
        showPlant(plant, QStringLiteral("%1 of %2").arg(at + 1).arg(plants.size()));
    });
    connect(similar, &TSimilarPlantsDialog::copyToSummary, this, [this, similar] {
        if (m_search->RunActive())
            return;
        // ListSimilarPlants writes the answer into the Summary List; the count it returns goes to
        // the "Found" panel.
        const int listed = ListSimilarPlants(m_search->Summary(), *m_database, similar->Answer(),
                                             m_search->Run().Options().bestRelated);
        m_modePages->setCurrentWidget(ModePage(tMainPage::SummaryList));
        // As after a search that listed them: how many, and what the list is.
        for (int i = 0; i < 6; ++i)
            StatusPanel(i)->clear();
        StatusPanel(3)->setText(QStringLiteral("Found: %1").arg(listed));
        const int plant = similar->Answer().plant;
        StatusPanel(5)->setText(
            QStringLiteral("Plants Like #%1 %2").arg(plant).arg(m_database->Plants().GetPlantName(plant)));
    });
    auto likeThis = [this, similar] {
        TInfoForm *info = m_search->Info();
        // A missing Selected Plant page counts as plant 0, which is ignored like no plant shown.
        const int plant = info ? info->InfoPlant().PlantNumber : 0;
        if (plant <= 0 || m_search->RunActive() || m_runState == rsNotReady)
            return;
        m_search->ReadRunOptions();
        TSearchRun &run = m_search->Run();
        const tSimilarAnswer a = SimilarPlants(m_liveCounts->Index(), run, plant, 20);
        switch (a.result) {
        case tSimilarResult::Ok:
            break;
        // NoPlant ends without a message; the other failures tell the user why.
        case tSimilarResult::NoPlant:
            return;
        case tSimilarResult::NoDescription:
            m_prompts->Information(QStringLiteral("Plant #%1 has no description to compare with.").arg(plant));
            return;
        case tSimilarResult::NoIndex:
            m_prompts->Information(QStringLiteral("The plants cannot be compared until the database is loaded again."));
            return;
        }
        const tSearchOptions &o = run.Options();
        // Example: with old names hidden and photographs required, the heading ends "(no old
        // names, with photographs)".
        QStringList filters;
        // "For sale only" is named only in sales mode, the only mode in which it filters.
        if (o.salesMode && o.showSalesOnly)
            filters << QStringLiteral("plants for sale only");
        if (!o.showOld)
            filters << QStringLiteral("no old names");
        if (o.pubFilter)
            filters << QStringLiteral("publication filter");
        if (o.digitalMustExist)
            filters << QStringLiteral("with photographs");
        const TPlantTable &t = m_database->Plants();
        similar->SetAnswer(a, QStringLiteral("Plants like #%1 %2").arg(plant).arg(t.GetPlantName(plant)),
                           filters.join(QStringLiteral(", ")), m_search->Boxes(),
                           [&t](int p) { return t.GetPlantName(p); });
        similar->show();
        similar->raise();
        similar->activateWindow();
    };
    // The entry goes in the Selected Plant page's own Edit menu, and only if that page and menu
    // exist.
    if (TInfoForm *info = m_search->Info())
        if (QMenu *edit = info->Menu(QStringLiteral("EditMenu"))) {
            QAction *a = edit->addAction(QStringLiteral("Plants Like This..."));
            a->setObjectName(QStringLiteral("PlantsLikeThis1"));
            a->setToolTip(QStringLiteral("The plants most like this one, with the plant filters of the menus"));
            connect(a, &QAction::triggered, this, likeThis);
        }
}
