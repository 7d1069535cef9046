// The search operations of the main window: Run / Pause / Stop, the search
// kind from the page that shows, the status-bar panels, the run timer and
// the Summary List stepping, find and editing commands. The search itself
// is TSearchRunView's; this file binds it to the window's menus and buttons.
#include "gui/app/MainUnit.h"

#include "core/tiles/TileScreen.h"
#include "gui/app/MainDemo.h"
#include "gui/app/MainSales.h"
#include "gui/app/MainStatusHost.h"

#include "core/db/DescrCodes.h"
#include "core/db/PlantDatabase.h"
#include "gui/info/InfoUnit.h"
#include "gui/labels/CardSet.h"
#include "gui/notebook/NoteBookForm.h"
#include "core/info/DescrPhrases.h"
#include "core/info/LineStyles.h"
#include "gui/info/TextEditPage.h"
#include "core/search/NamesCriteria.h"
#include "gui/search/NamesPage.h"
#include "gui/search/NamesSearchView.h"
#include "core/search/NumberListSearch.h"
#include "gui/search/SoundsLikePage.h"
#include "gui/search/CheckListDelegate.h"
#include "gui/search/SearchRunView.h"
#include "core/search/SizeRangeBox.h"
#include "gui/search/SizeRangeDialog.h"
#include "core/search/SummaryList.h"
#include "gui/shell/GuiPrompts.h"
#include "gui/shell/LogPage.h"
#include "gui/shell/MsgPanel.h"
#include "gui/search/SummaryPage.h"
#include "gui/support/FontNameDialog.h"
#include "gui/support/SliderUnit.h"

#include <QAction>
#include <QAbstractButton>
#include <QFileInfo>
#include <QPushButton>
#include <QToolButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>

#include <cmath>

namespace {

// The window as the search sees it: what every long operation shows comes
// from TMainStatusHost.
class TMainSearchWindow : public TMainStatusHost<TSearchWindow> {
public:
    // The form reference used by every override below comes from the TMainStatusHost base. This
    // adapter keeps no state of its own and forwards each search, info and window callback to the
    // form.
    explicit TMainSearchWindow(TQRYMainForm &form) : TMainStatusHost(form) {}

    // --- TSearchHost --------------------------------------------------------------
    void ShowSummaryPage() override { showPage(tMainPage::SummaryList); }
    void SummaryTabContents(bool hasContent) override { m_form.TabContents(m_form.ModePage(tMainPage::SummaryList), hasContent); }
    void SetAppTitle(const QString &title) override
    {
        // "Plantora - Searching" stands in the caption during a run; after it
        // the usual caption with the database date comes back.
        if (title == QLatin1String("Plantora"))
            m_form.UpdateMainCaption();
        else
            m_form.setWindowTitle(title);
    }
    // This and the two methods below do nothing while the form has no search view.
    void RunTimer(bool on) override
    {
        if (TSearchRunView *view = m_form.SearchView())
            view->SetRunTimer(on);
    }
    void ClearSelectedPlant() override
    {
        if (TSearchRunView *view = m_form.SearchView())
            view->Info()->ClearPlantInfo();
    }
    void ShowSelectedPlant(const tPlantInfo & /*plant*/) override
    {
        // The Summary List has the plant selected; the page shows the selection.
        if (TSearchRunView *view = m_form.SearchView())
            view->Info()->ShowPlantInfo(0);
    }

    // --- TInfoHost ------------------------------------------------------------------
    bool Emphasize() const override { return Checked(QStringLiteral("Emphasize1")); }
    tEmphasisSettings Emphasis() const override { return tEmphasisSettings::FromMain(m_form.Settings()); }
    bool StatusLine() const override { return Checked(QStringLiteral("StatusLine1")); }
    bool DoubleClick() const override { return Checked(QStringLiteral("DoubleClick1")); }
    // A paused run counts as active, so the info side treats it like a running one.
    bool RunActive() const override
    {
        const tRunState s = m_form.RunState();
        return s == rsRunning || s == rsPaused;
    }
    void ShowInfoTab() override { showPage(tMainPage::SelectedPlant); }
    void InfoTabContents(bool hasContent) override { m_form.TabContents(m_form.ModePage(tMainPage::SelectedPlant), hasContent); }
    // Returns an empty string when there is no view or the rainfall range is not enabled.
    // Otherwise the text is built from the min and max index and text of the rainfall size pair.
    QString RainfallText() const override
    {
        TSearchRunView *view = m_form.SearchView();
        if (!view || !view->Sizes().rainfallEnabled)
            return {};
        const TSizePair &r = view->Sizes().rainfall;
        return RainfallRangeText(r.MinIndex(), r.MinText(), r.MaxIndex(), r.MaxText());
    }
    void MainStatusPanel(int panel, const QString &text) override { StatusPanel(panel, text); }

    // --- TSearchWindow ----------------------------------------------------------------
    bool Checked(const QString &name) const override
    {
        // A name with no action reads as unchecked, so a missing menu item never switches a filter
        // on.
        QAction *a = m_form.Action(name);
        return a && a->isChecked();
    }
    int MatchLimit() const override { return m_form.MatchLimit(); }
    bool MatchesOff() const override { return m_form.MatchesOff(); }
    int SummaryTextLimit() const override { return m_form.SummaryTextLimit(); }
    bool MainDetailLog() const override { return m_form.Settings().LocalLog; }
    // The state is stored first. UpdateSearchActions re-applies the stored state through
    // SetRunState, so the run actions follow the state just set.
    void RunStateChanged(tRunState state) override
    {
        m_form.SetRunState(state);
        m_form.UpdateSearchActions();
    }
    TLogPage *LogEditor() const override { return m_form.LogPage(); }
    void MarkLogTab() override { m_form.TabContents(m_form.ModePage(tMainPage::LogErrors), true); }
    void ShowLogPageNow() override { m_form.ShowLogPage1Click(); }
    QWidget *DialogParent() const override { return &m_form; }
    void CriteriaChanged() override { m_form.LiveCountsChanged(); }

private:
    // A tag with no page in the mode tab widget is ignored and the current page stays.
    void showPage(tMainPage tag)
    {
        if (QWidget *page = m_form.ModePage(tag))
            m_form.ModePages()->setCurrentWidget(page);
    }
};

} // namespace

// The database-loaded step and the names-page wiring below run only when startupFinished is
// emitted, so this must be called before that signal or those connections never fire.
void TQRYMainForm::InitSearch()
{
    tSearchSheets sheets;
    sheets.summary = ModePage(tMainPage::SummaryList);
    sheets.selectedPlant = ModePage(tMainPage::SelectedPlant);
    sheets.basic = QuickPage(0);
    // Criteria page tags in design order.
    const char *const boxPages[] = {"Form", "Names", "Sizes", "Flower", "Foliage", "Position",
                                    "Rainfall", "Uses", "Habitat", "Origin"};
    // Each tag indexes boxPages and CriteriaPage alike, so "Sizes" is tag 2 and "Rainfall" tag 6,
    // the same pages given to sheets.sizes and sheets.rainfall.
    for (int tag = 0; tag < 10; ++tag)
        sheets.boxPages.insert(QLatin1String(boxPages[tag]), CriteriaPage(tag));
    sheets.sizes = CriteriaPage(2);
    sheets.rainfall = CriteriaPage(6);
    sheets.names.names = CriteriaPage(1);
    // Quick page tags: 0 basic, 1 Genus+Species, 2 keyword, 3 common name, 4 plant number, 5
    // sounds-like, 6 growers. quickPageShowing, showQuickPage and focusFirstInput use the same
    // numbers.
    sheets.names.genusSpecies = QuickPage(1);
    sheets.names.keyword = QuickPage(2);
    sheets.names.commonName = QuickPage(3);
    sheets.names.plantNumber = QuickPage(4);
    sheets.names.soundsLike = QuickPage(5);
    sheets.names.growers = QuickPage(6);

    // The window adapter goes to the view as a unique_ptr, and the view is a child of this form.
    m_search = new TSearchRunView(*m_database, *this, *m_prompts, std::make_unique<TMainSearchWindow>(*this), sheets,
                                  this);
    m_searchOwner.object = m_search;
    // A full reset, from any command, turns the sales filter back on in
    // sales mode unless the program was started with sales off.
    m_search->Run().AddResetListener([this](bool full) {
        QAction *salesMode = Action(QStringLiteral("SalesMode1"));
        // Only a full reset acts. For example, with sales mode checked and no sales-off start
        // switch, a full reset checks "SalesOnly1" again, while a selection reset (full false)
        // leaves it as the user set it.
        if (full && salesMode && salesMode->isChecked() && !m_switches.SalesOff)
            Action(QStringLiteral("SalesOnly1"))->setChecked(true);
    });
    m_sizeRangeDlg = new TSizeRangeDialog(this);
    // The start handler and the view's startRequested both go through Start1Click, so every start
    // passes the same health gate.
    SetStartSearchHandler([this] { Start1Click(); });
    connect(m_search, &TSearchRunView::startRequested, this, &TQRYMainForm::Start1Click);
    connect(this, &TQRYMainForm::startupFinished, this, [this] {
        m_search->DatabaseLoaded();
        UpdateSearchActions();
        // Names sent by other programs (plantora --send-name) go to the
        // Common Name page; where they land depends on whether it is in front.
        if (TNamesSearchView *names = m_search->NamesView()) {
            // Tag 3 is the Common Name page; the callback says whether it is in front when a name
            // arrives.
            names->ListenForSentNames([this] { return quickPageShowing(3); }, m_options.sentNameServer);
            names->SoundsLike()->SetLevelRange(Settings().SoundexMin, Settings().SoundexMax);
            // The found-species list is built at idle time, only while no run
            // is active and the Genus+Species page is in front.
            names->GenusSpecies()->SetSpeciesListBuilder(
                [this](const QString &genus, QStringList &species, QString &label) {
                    // The filters as the menus have them now, not as the last run had them.
                    m_search->ReadRunOptions();
                    // Reads the filters just refreshed by ReadRunOptions, so the species shown for
                    // a genus follow the current menu checks.
                    const tFoundSpecies found = BuildFoundSpecies(m_search->Run(), genus);
                    species = found.Species;
                    label = found.Label;
                },
                [this] { return !m_search->RunActive() && quickPageShowing(1); });
            connect(names, &TNamesSearchView::genusSpeciesRequested, this, [this] { showQuickPage(1); });
            connect(names, &TNamesSearchView::soundsLikeRequested, this, [this] { showQuickPage(5); });
            // The Genus+Species page sits inside the quick tab widget, which sits inside the mode
            // pages. A change on either widget can bring it to the front, so both signals queue
            // the list, but only when quickPageShowing(1) is true.
            auto queueSpecies = [this, names] {
                if (quickPageShowing(1))
                    names->GenusSpecies()->QueueSpeciesList();
            };
            connect(m_quickPages, &QTabWidget::currentChanged, names, queueSpecies);
            connect(m_modePages, &QTabWidget::currentChanged, names, queueSpecies);
            // The plant filters decide which species are listed.
            for (const char *name : {"ShowOld1", "QuickDescr1", "SalesMode1", "SalesOnly1", "BestRelated1"})
                if (QAction *a = Action(QLatin1String(name)))
                    connect(a, &QAction::toggled, names, [names] { names->GenusSpecies()->QueueSpeciesList(); });
        }
    });
    // The run actions and the reset button's caption both depend on the page in front, so both are
    // refreshed on each page change.
    connect(m_modePages, &QTabWidget::currentChanged, this, [this] {
        UpdateSearchActions();
        UpdateResetButton();
    });
    connect(m_search, &TSearchRunView::summaryFormatChanged, this, &TQRYMainForm::updateSummaryFormatMenu);
    connect(m_quickPages, &QTabWidget::currentChanged, this, [this] { focusFirstInput(m_quickPages); });
    connect(m_criteriaPages, &QTabWidget::currentChanged, this, [this] { focusFirstInput(m_criteriaPages); });
    // TSalesControl takes the form as its QObject parent, so it is deleted with the form; the
    // pointer is not kept.
    new TSalesControl(*this);
    new TDemoMode(*this);
    // While a run is in progress the main pages stay where the run put them.
    m_modePages->tabBar()->installEventFilter(this);
    m_modePages->installEventFilter(this);

    // Connects only when the action exists. fn may take the triggered bool, as the "SummarySizes1"
    // handler does.
    auto on = [this](const char *name, auto fn) {
        if (QAction *a = Action(QLatin1String(name)))
            connect(a, &QAction::triggered, this, fn);
    };
    // Pause does nothing without an active run. With one, Start1Click skips the health gate and
    // passes the click on to the view.
    on("Pause1", [this] {
        if (m_search->RunActive())
            Start1Click();
    });
    on("Stop1", [this] { Stop1Click(); });
    on("DescNumSearch1", [this] {
        // The description-number search runs only when no run is active and the health gate lets
        // it through.
        if (!m_search->RunActive() && HealthGate())
            ProcessDescriptionNumbers(m_search->Run(), *m_prompts, m_descriptionNumbers);
    });
    on("StopButton", [this] { Stop1Click(); });
    // Shift with a click on Prev or Next goes to the first or last plant.
    on("PrevPlantButton", [this] {
        // Step codes for NoteBookStep are 0 first, 1 previous, 2 next and 3 last, as the menu
        // handlers below use. When it returns true the notebook took the step and the Summary List
        // is not moved.
        if (NoteBookStep(QApplication::keyboardModifiers() & Qt::ShiftModifier ? 0 : 1))
            return;
        if (QApplication::keyboardModifiers() & Qt::ShiftModifier)
            m_search->FirstPlant();
        else
            m_search->PrevPlant();
    });
    on("NextPlantButton", [this] {
        if (NoteBookStep(QApplication::keyboardModifiers() & Qt::ShiftModifier ? 3 : 2))
            return;
        if (QApplication::keyboardModifiers() & Qt::ShiftModifier)
            m_search->LastPlant();
        else
            m_search->NextPlant();
    });
    on("FirstPlant1", [this] {
        if (!NoteBookStep(0))
            m_search->FirstPlant();
    });
    on("PreviousPlant1", [this] {
        if (!NoteBookStep(1))
            m_search->PrevPlant();
    });
    on("NextPlant1", [this] {
        if (!NoteBookStep(2))
            m_search->NextPlant();
    });
    on("LastPlant1", [this] {
        if (!NoteBookStep(3))
            m_search->LastPlant();
    });
    // Ignored during a run, so a click cannot replace the page the run is filling.
    on("PlantInfoData1", [this] {
        if (!m_search->RunActive())
            m_search->ShowSelectedPlant();
    });
    on("FindButton", [this] { findString(); });
    on("FindString1", [this] { findString(); });
    // The tool button searches backwards when Shift is held; the menu items each have a fixed
    // direction.
    on("FindNextButton", [this] { findNext(!(QApplication::keyboardModifiers() & Qt::ShiftModifier)); });
    on("FindNext1", [this] { findNext(true); });
    on("FindPrevious1", [this] { findNext(false); });
    on("DeleteSummary1", [this] { m_search->DeleteSelected(); });
    on("SelnReset1", [this] { m_search->SelectionReset(); });
    on("FullResetMenu1", [this] { m_search->FullReset(); });
    // This only refreshes the reset button's caption, hint and picture from m_settings.FullReset;
    // the setting is not changed here.
    on("FullReset1", [this] { UpdateResetButton(); });
    // Does nothing during a run. Otherwise it clears what the page in front shows. The notebook is
    // cleared only when DataChangedCheck returns true, and on the two search pages
    // m_settings.FullReset chooses between a full and a selection reset.
    on("ResetInfoButton", [this] {
        if (m_search->RunActive())
            return;
        const tMainPage tag = currentModeTag();
        if (tag == tMainPage::SummaryList)
            m_search->ClearSummary();
        else if (tag == tMainPage::SelectedPlant)
            m_search->Info()->ClearPlantInfo();
        else if (tag == tMainPage::LogErrors)
            ClearLogPage1Click();
        else if (tag == tMainPage::NoteBook && m_noteBook && m_noteBook->DataChangedCheck())
            m_noteBook->ClearEntireNoteBook();
        else if (tag == tMainPage::Notes)
            NotesClear();
        else if (tag == tMainPage::NormalSearch || tag == tMainPage::QuickSearches) {
            if (m_settings.FullReset)
                m_search->FullReset();
            else
                m_search->SelectionReset();
        }
    });
    // "subsp." and "ssp." apply at once, or when a run in progress ends: the
    // run reads the names it walks.
    auto applySubspecies = [this] {
        // Both "Subsp1" and "Ssp1" run this, but only "Subsp1"'s check is read. It stops when the
        // database already has that format, or during a run. A change refused during a run is
        // applied by the runFinished connection below once the run ends.
        QAction *subsp = Action(QStringLiteral("Subsp1"));
        if (!subsp || m_search->RunActive() || m_database->SubspeciesFormat() == subsp->isChecked())
            return;
        m_settings.SubspMode = subsp->isChecked();
        m_database->SetSubspeciesFormat(m_settings.SubspMode);
        if (TNamesSearchView *names = m_search->NamesView())
            names->SubspeciesChanged(m_settings.SubspMode);
    };
    for (const char *name : {"Subsp1", "Ssp1"})
        if (QAction *a = Action(QLatin1String(name)))
            connect(a, &QAction::toggled, this, applySubspecies);
    connect(m_search, &TSearchRunView::runFinished, this, applySubspecies);
    // After sorting, the log page is brought to the front.
    on("SortNames1", [this] {
        m_database->SortNamesList();
        ShowLogPage1Click();
    });
    on("SaveDescrTables1", [this] {
        // The tables are saved only on an explicit Yes.
        if (m_prompts->Confirm(SaveDescrTablesQuestion(m_folders.dbPath), kYesNo) == mbYes)
            m_database->SaveDescrTables();
    });
    // Qt calls slots in connection order, so for "Emphasize1" ReadSummaryOptions runs before the
    // emphasis handler below.
    for (const char *name : {"SummaryGrowers1", "Emphasize1", "DoubleClick1", "AutoInfo1", "AllowEdit1",
                             "BestRelated1"})
        on(name, [this] { m_search->ReadSummaryOptions(); });
    // "Include Plant Sizes" leaves the lines as they are and says how to renew them.
    on("SummarySizes1", [this](bool checked) { m_search->Summary().SetIncludeSizes(checked); });
    // "Emphasize Plant Names" re-styles the Selected Plant page as well.
    on("Emphasize1", [this] {
        m_search->Info()->EmphasisChanged();
        applySummaryFont();
    });
    on("Flat1", [this] { applyFlatButtons(); });
    on("EnableWeb1", [this] { applyWebAccess(); });

    // The Selected Plant page keeps its own preferences section.
    struct TInfoPrefs : TPrefsClient {
        // Forwards the three preference calls to the Selected Plant form through a plain pointer
        // to m_search's info form. It is registered under pcInfo just below.
        explicit TInfoPrefs(TInfoForm *form) : form(form) {}
        void GetPreferences(const TPrefsStore &store) override { form->GetPreferences(store); }
        void SavePreferences(TPrefsStore &store) override { form->SavePreferences(store); }
        void RestoreDefaults() override { form->RestoreDefaults(); }
        TInfoForm *form;
    };
    m_infoPrefs = std::make_unique<TInfoPrefs>(m_search->Info());
    SetPrefsClient(pcInfo, m_infoPrefs.get());
    // The shortcuts are set in code after the actions exist, and only when the actions are found.
    if (QAction *del = Action(QStringLiteral("DeleteSummary1")))
        del->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    if (QAction *prev = Action(QStringLiteral("FindPrevious1")))
        prev->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3));
}

tMainPage TQRYMainForm::currentModeTag() const
{
    // -1 means no current page. A page without a "pageTag" property reads as tag 0, because an
    // invalid QVariant converts to 0.
    QWidget *current = m_modePages->currentWidget();
    return tMainPage(current ? current->property("pageTag").toInt() : -1);
}

void TQRYMainForm::Start1Click()
{
    if (!m_search)
        return;
    // The Run/Pause tool button is unchecked on every call, whatever the view then does.
    if (QAction *run = Action(QStringLiteral("RunPauseButton")))
        run->setChecked(false);
    // The window's own gate says why, in the words of its health report.
    if (!m_search->RunActive() && !HealthGate())
        return;
    const tMainPage tag = currentModeTag();
    // Stays -1 when the quick tab widget has no current page.
    int quickTag = -1;
    if (QWidget *quick = m_quickPages->currentWidget())
        quickTag = quick->property("pageTag").toInt();
    // The two flags say whether a normal or a quick search page is in front, and quickTag picks
    // the quick search.
    m_search->StartClick(tag == tMainPage::NormalSearch, tag == tMainPage::QuickSearches, quickTag);
    UpdateSearchActions();
}

void TQRYMainForm::Stop1Click()
{
    if (m_search)
        m_search->StopClick();
}

// The page a string search works on: the Summary List or the Log/Errors
// page; nullptr on the others.
RichPage *TQRYMainForm::findPage(bool &summary)
{
    // keyPage chooses which page counts, and only the Summary List and Log/Errors pages give a
    // result.
    const tMainPage tag = keyPage();
    summary = tag == tMainPage::SummaryList;
    if (summary)
        return &m_search->Summary().Page();
    if (tag == tMainPage::LogErrors)
        return &m_logPage->Page();
    return nullptr;
}

void TQRYMainForm::findString()
{
    bool summary = false;
    RichPage *page = findPage(summary);
    if (!page)
        return;
    // For the Summary List, nullptr is passed and the view searches its own summary; only the log
    // page is handed over explicitly.
    m_search->FindString(summary ? nullptr : page);
    const QString text = m_search->SearchString();
    // An empty search string leaves the tool tips and actions as they were.
    if (text.isEmpty())
        return;
    if (QAction *find = Action(QStringLiteral("FindButton")))
        find->setToolTip(QStringLiteral("Find \"%1\" in Current Page\n(Ctrl+F)").arg(text));
    if (QAction *next = Action(QStringLiteral("FindNextButton")))
        next->setToolTip(QStringLiteral("Find Next \"%1\" (F3)\nFind Previous (Shift+F3)").arg(text));
    UpdateSearchActions();
}

void TQRYMainForm::findNext(bool forward)
{
    bool summary = false;
    if (RichPage *page = findPage(summary))
        m_search->FindNext(forward, summary ? nullptr : page);
}

// A change of quick or criteria page made from its tabs: the first input of
// the page takes the keyboard focus.
void TQRYMainForm::focusFirstInput(QTabWidget *pages)
{
    // Acts only when the tab bar has the focus, so page changes made from code or from elsewhere
    // in the window do not move the focus.
    if (!pages || !pages->tabBar()->hasFocus())
        return;
    QWidget *page = pages->currentWidget();
    if (!page)
        return;
    const int tag = page->property("pageTag").toInt();
    QString name;
    if (pages == m_criteriaPages) {
        if (tag == 1)
            name = QStringLiteral("GenusBox");
    } else {
        // Indexed by quick tag; tag 1 is empty here because the branch below handles it. For
        // example, tag 2 gives "KeyWordBox" and tag 6 "GrowerNumberBox".
        static const char *const first[] = {"C2_1BoxB", "", "KeyWordBox", "CommonBox", "PlantNumberBox",
                                            "NameLikeBox", "GrowerNumberBox"};
        if (tag == 1) {
            const auto *ignore = page->findChild<QCheckBox *>(QStringLiteral("IgnoreQuickGenusBox"));
            // When the genus is ignored, the species box takes the focus instead.
            name = ignore && ignore->isChecked() ? QStringLiteral("QuickSpeciesBox") : QStringLiteral("QuickGenusBox");
        } else if (tag >= 0 && tag < 7) {
            name = QLatin1String(first[tag]);
        }
    }
    if (name.isEmpty())
        return;
    // A disabled input keeps its focus state.
    if (QWidget *input = page->findChild<QWidget *>(name); input && input->isEnabled())
        input->setFocus(Qt::TabFocusReason);
}

// Re-applies the stored run state, which refreshes the run and find actions.
void TQRYMainForm::UpdateSearchActions() { SetRunState(m_runState); }

bool TQRYMainForm::quickPageShowing(int quickTag) const
{
    // Both conditions must hold. With the quick searches in front on tag 3, quickPageShowing(3) is
    // true and quickPageShowing(1) is false.
    return currentModeTag() == tMainPage::QuickSearches && m_quickPages->currentWidget() == QuickPage(quickTag);
}

void TQRYMainForm::showQuickPage(int quickTag)
{
    // The quick page is chosen before the mode page, so the quick searches come to the front
    // already showing it.
    m_quickPages->setCurrentWidget(QuickPage(quickTag));
    m_modePages->setCurrentWidget(ModePage(tMainPage::QuickSearches));
}

tMainPage TQRYMainForm::currentMainPage() const
{
    // The tags are the core's pages; without a known page the list is assumed.
    const tMainPage tag = currentModeTag();
    // An unknown tag, such as -1 with no current page, falls back to the Summary List.
    return ModePage(tag) ? tag : tMainPage::SummaryList;
}

// --- the reset button -------------------------------------------------------------

void TQRYMainForm::UpdateResetButton()
{
    QAction *button = Action(QStringLiteral("ResetInfoButton"));
    if (!button)
        return;
    // ResetButtonFor gives the caption, the hint and a picture index for this page and reset mode.
    const tResetButton r = ResetButtonFor(currentMainPage(), m_settings.FullReset);
    button->setText(r.caption);
    button->setToolTip(r.hint);
    if (r.picture < 2) // a search page's reset may bring up the tile screen
        button->setToolTip(r.hint + u' ' + TiledInterfaceHintSuffix(m_settings.TiledIface));
    const QStyle::StandardPixmap pictures[] = {QStyle::SP_DialogResetButton, QStyle::SP_BrowserReload,
                                               QStyle::SP_DialogDiscardButton};
    // A standard icon is drawn anew at every request, and every page brought
    // to the front comes here: the button keeps its picture until it changes.
    const int picture = std::clamp(r.picture, 0, 2);
    const QString key = QStringLiteral("%1/%2").arg(picture).arg(quintptr(style()));
    if (button->property("resetPicture").toString() != key) {
        button->setIcon(style()->standardIcon(pictures[picture]));
        button->setProperty("resetPicture", key);
    }
}

// --- criteria font ----------------------------------------------------------------

tCriteriaFont TQRYMainForm::CriteriaFont() const
{
    tCriteriaFont f;
    // A blank or whitespace-only stored face leaves the face of tCriteriaFont as it is.
    if (!m_settings.CFname.trimmed().isEmpty())
        f.face = m_settings.CFname;
    // Stored values are clamped, for example a size of 100 becomes 72 and a delta of -3 becomes 0.
    f.size = std::clamp(m_settings.CFsize, 4, 72);
    f.delta = std::clamp(m_settings.CFdelta, 0, 24);
    f.large = m_settings.CFlarge;
    return f;
}

void TQRYMainForm::SetCriteriaFonts()
{
    const tCriteriaFont cf = CriteriaFont();
    LogMessage(cf.LogLine());
    tFontSpec fontSpec;
    fontSpec.name = cf.face;
    fontSpec.size = cf.PointSize();
    const QFont font = FontFromSpec(fontSpec);
    // The item height comes from the pixel size of the resolved font, not from the stored point
    // size.
    const int itemHeight = cf.ItemHeight(QFontInfo(font).pixelSize());
    const int pictureTop = CheckPictureTop(cf.PointSize());
    // Only item views marked with the "checkListBox" property get the check-list font; every combo
    // box on the quick and criteria pages is set.
    for (QTabWidget *pages : {m_quickPages, m_criteriaPages}) {
        for (QAbstractItemView *view : pages->findChildren<QAbstractItemView *>())
            if (view->property("checkListBox").toBool())
                SetCheckListFont(view, font, itemHeight, pictureTop);
        for (QComboBox *combo : pages->findChildren<QComboBox *>())
            SetComboBoxFont(combo, font, itemHeight);
    }
    if (QAction *large = Action(QStringLiteral("CriteriaFontLarge1"))) {
        large->setText(cf.OptionCaption());
        // setChecked would emit toggled; the blocker keeps the handlers of that signal from
        // reacting to this sync.
        const QSignalBlocker block(large);
        large->setChecked(cf.large);
    }
}

void TQRYMainForm::CriteriaFont1Click()
{
    // Only the face is chosen here; the size stays the stored one. Apply
    // tries a face on the boxes; Cancel puts the face of before back.
    const QString before = m_settings.CFname;
    TFontNameDialog &dialog = *m_fontNameDialog;
    dialog.SetTitle(QStringLiteral("Criteria Boxes Font Selection"));
    // A blank face typed in the dialog is ignored by Apply.
    dialog.SetApplyCallback([this, &dialog] {
        if (dialog.FontName().trimmed().isEmpty())
            return;
        m_settings.CFname = dialog.FontName();
        SetCriteriaFonts();
    });
    const bool ok = dialog.Execute(CriteriaFont().face, false, 10, 8, tFontTypes::Both);
    // The callback captures this dialog, which is used again later, so it is removed as soon as
    // Execute returns.
    dialog.ClearApplyCallback();
    const QString chosen = ok ? dialog.FontName().trimmed() : QString();
    // On Cancel or a blank choice, the face from before is put back, but only when Apply changed
    // it.
    if (chosen.isEmpty()) {
        if (m_settings.CFname != before) {
            m_settings.CFname = before;
            SetCriteriaFonts();
        }
        return;
    }
    m_settings.CFname = chosen;
    SetCriteriaFonts();
}

void TQRYMainForm::CriteriaFontLarge1Click()
{
    if (QAction *large = Action(QStringLiteral("CriteriaFontLarge1")))
        m_settings.CFlarge = large->isChecked();
    SetCriteriaFonts();
}

// --- summary format ----------------------------------------------------------------

void TQRYMainForm::SummaryFormatClick(int format)
{
    // The view may refuse the change, so the menu is set from the format the view reports
    // afterwards.
    if (m_search)
        m_search->SetSummaryFormat(format);
    // Refused while a run is active: the menu shows the format in force.
    updateSummaryFormatMenu(m_search ? m_search->SummaryFormat() : m_settings.SummInfoMode);
}

void TQRYMainForm::updateSummaryFormatMenu(int format)
{
    // A format outside sfNormal..sfSingleLine becomes sfNormal before it is stored and used as an
    // index into the three action names.
    if (format < sfNormal || format > sfSingleLine)
        format = sfNormal;
    m_settings.SummInfoMode = format;
    if (QMenu *menu = Menu(QStringLiteral("SummaryFormatMenu1")))
        menu->setTitle(TSummaryList::FormatCaption(tSummaryFormat(format)));
    const char *names[] = {"SummaryNormal1", "SummaryReduced1", "SummarySingle1"};
    if (QAction *a = Action(QLatin1String(names[format])))
        a->setChecked(true);
}

// --- active page marker ------------------------------------------------------------

void TQRYMainForm::SetActiveMarker(const QString &marker)
{
    // An invalid marker gives a warning, and the menu is re-synced to the stored marker.
    if (!IsValidActiveMarker(marker)) {
        ShowProcessMessage(mkWarning, clMsgGreen, InvalidActiveMarkerText(marker));
        updateActiveMarkerMenu();
        return;
    }
    // An empty stored marker is treated as "*".
    const QString old = m_settings.ActiveMarker.isEmpty() ? QStringLiteral("*") : m_settings.ActiveMarker;
    m_settings.ActiveMarker = marker;
    if (old != marker) {
        // Each tab outside the two search pages whose caption ends in the old marker gets the new
        // one. For example, "Summary List*" with old "*" and new "^" becomes "Summary List^";
        // captions without the old marker are left alone.
        for (int i = 0; i < m_modePages->count(); ++i) {
            const auto tag = tMainPage(m_modePages->widget(i)->property("pageTag").toInt());
            if (tag == tMainPage::NormalSearch || tag == tMainPage::QuickSearches)
                continue;
            const QString caption = m_modePages->tabText(i);
            if (caption.endsWith(old))
                m_modePages->setTabText(i, caption.left(caption.size() - old.size()) + marker);
        }
    }
    updateActiveMarkerMenu();
}

void TQRYMainForm::ActiveMarkerOtherClick()
{
    const QString current = m_settings.ActiveMarker;
    // When the current marker is one of the fixed choices, "^" is proposed.
    QString value = (current == QLatin1String("*") || current == QLatin1String(" ") || current.isEmpty())
                        ? QStringLiteral("^")
                        : current;
    if (!m_prompts->InputQuery(QStringLiteral("Active Page Marker"), QStringLiteral("Enter a single character"), value)) {
        updateActiveMarkerMenu();
        return;
    }
    // Empty input means "*", and longer input keeps only its first character, so "ab" becomes "a".
    SetActiveMarker(value.isEmpty() ? QStringLiteral("*") : value.left(1));
}

void TQRYMainForm::updateActiveMarkerMenu()
{
    const QString marker = m_settings.ActiveMarker.isEmpty() ? QStringLiteral("*") : m_settings.ActiveMarker;
    if (QMenu *menu = Menu(QStringLiteral("ActiveMarkerMenu")))
        menu->setTitle(ActiveMarkerCaption(marker));
    QAction *other = Action(QStringLiteral("MarkerOther1"));
    // "Other" is the checked item for any marker other than "*" and " ".
    const bool isOther = marker != QLatin1String("*") && marker != QLatin1String(" ");
    if (other)
        other->setText(QStringLiteral("Other (%1)").arg(isOther ? marker : QStringLiteral("^")));
    QAction *checked = marker == QLatin1String("*")   ? Action(QStringLiteral("MarkerAsterisk1"))
                       : marker == QLatin1String(" ") ? Action(QStringLiteral("MarkerNone1"))
                                                      : other;
    if (checked)
        checked->setChecked(true);
}

// --- size range ------------------------------------------------------------------

void TQRYMainForm::applySizeRangeFactors()
{
    tSizeRangeFactors f;
    // Percentages become factors, so 80 and 120 give 0.8 and 1.2. A negative minimum, a maximum of
    // 0 or less, or a minimum above the maximum falls back to default factors.
    f.minFactor = m_settings.MinSizeRange / 100.0;
    f.maxFactor = m_settings.MaxSizeRange / 100.0;
    if (f.minFactor < 0 || f.maxFactor <= 0 || f.minFactor > f.maxFactor)
        f = tSizeRangeFactors{};
    if (m_search)
        m_search->Sizes().factors = f;
    if (QAction *a = Action(QStringLiteral("SizeRanges1")))
        a->setText(SizeRangeMenuCaption(f));
}

void TQRYMainForm::SizeRanges1Click()
{
    if (!m_search || !m_sizeRangeDlg)
        return;
    m_sizeRangeDlg->SetValues(m_search->Sizes().factors, m_settings.MinUserRange, m_settings.MaxUserRange);
    // Cancel leaves the factors and user ranges unchanged.
    if (m_sizeRangeDlg->exec() != QDialog::Accepted)
        return;
    const tSizeRangeFactors f = m_sizeRangeDlg->Factors();
    m_settings.MinUserRange = m_sizeRangeDlg->UserMin();
    m_settings.MaxUserRange = m_sizeRangeDlg->UserMax();
    // Factors are stored back as rounded percentages, so 1.25 becomes 125.
    m_settings.MinSizeRange = int(std::lround(f.minFactor * 100));
    m_settings.MaxSizeRange = int(std::lround(f.maxFactor * 100));
    m_search->Sizes().factors = f;
    if (QAction *a = Action(QStringLiteral("SizeRanges1")))
        a->setText(SizeRangeMenuCaption(f));
}

QWidget *TQRYMainForm::summaryEdit() const
{
    // nullptr when there is no search view or no summary view.
    return m_search && m_search->SummaryView() ? m_search->SummaryView()->Edit() : nullptr;
}

void TQRYMainForm::applySummaryFont()
{
    if (!m_search || !m_search->SummaryView())
        return;
    TLinePage &page = m_search->SummaryView()->Page();
    // Reads the current m_settings, so it also picks up a change of "Emphasize1".
    page.SetFonts(m_settings.BF, tEmphasisSettings::FromMain(m_settings));
    page.RefreshStyles();
}

void TQRYMainForm::applyFlatButtons()
{
    const bool flat = m_settings.Flat;
    // The main tool bar follows "Flat ToolButtons"; the Selected Plant page
    // sets its own buttons below; tab scrollers are not buttons of the page.
    TInfoForm *info = m_search ? m_search->Info() : nullptr;
    for (QAbstractButton *b : m_modePages->findChildren<QAbstractButton *>()) {
        // The Selected Plant page's buttons and the tab bars' scroll buttons are skipped; the info
        // form sets its own buttons below.
        if ((info && info->isAncestorOf(b)) || qobject_cast<QTabBar *>(b->parentWidget()))
            continue;
        if (auto *push = qobject_cast<QPushButton *>(b))
            push->setFlat(flat);
        else if (auto *tool = qobject_cast<QToolButton *>(b))
            tool->setAutoRaise(flat);
    }
    if (info)
        info->SetFlatMode(flat);
    if (m_cards)
        m_cards->SetFlatMode(flat);
    if (m_slideForm)
        m_slideForm->SetFlatMode(flat);
}

void TQRYMainForm::applyWebAccess()
{
    // Reads the setting even when there is no search view, but then returns without changing
    // anything.
    const bool web = m_settings.WebOK;
    if (!m_search)
        return;
    TInfoForm *info = m_search->Info();
    info->EnableWebAccess(web);
    // The plant on the page gains or loses its web lines at once.
    if (info->InfoPlant().PlantNumber > 0)
        info->ShowPlantInfo(0);
}

// The window's own set-up of the search pages from the preferences.
void TQRYMainForm::applySearchPreferences()
{
    // Each step reads m_settings. A stored marker that is not valid is replaced by "*" before the
    // marker menu is shown.
    SetCriteriaFonts();
    applySummaryFont();
    applyFlatButtons();
    applyWebAccess();
    applySizeRangeFactors();
    if (m_search)
        m_search->ApplySummaryFormat(m_settings.SummInfoMode);
    updateSummaryFormatMenu(m_settings.SummInfoMode);
    if (!IsValidActiveMarker(m_settings.ActiveMarker))
        m_settings.ActiveMarker = QStringLiteral("*");
    updateActiveMarkerMenu();
    UpdateResetButton();
}
