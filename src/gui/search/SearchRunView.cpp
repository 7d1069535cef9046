/*
 * Owns the main window's search machinery and the pages that drive it: run control, criteria
 * boxes, size criteria, names model, Summary List, search run, Selected Plant page and growers
 * view. The constructor builds them in dependency order. The window supplies empty sheets and a
 * TSearchWindow, through which menu checks, status panels and tab markers are read and written.
 * Runs go through StartClick, which copies the menu options into the run before each start.
 * Criteria edits flow from models to views through change listeners, resets refresh every view
 * afterwards, and Summary commands are refused while a run is active.
 */
#include "gui/search/SearchRunView.h"

#include "core/db/PlantDatabase.h"
#include "gui/info/TextEditPage.h"
#include "core/search/CriteriaBoxes.h"
#include "gui/search/CriteriaPages.h"
#include "gui/search/GrowersView.h"
#include "core/search/NamesSearchPages.h"
#include "core/base/RunControl.h"
#include "core/search/SearchRun.h"
#include "core/search/SizeRangeBox.h"
#include "core/search/SummaryList.h"
#include "gui/search/SummaryPage.h"
#include "core/base/Prompts.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Returns the sheet's vertical layout when it has one; otherwise it makes one with margins of 4.
// The sheet must not be null, since it is dereferenced at once.
QVBoxLayout *sheetLayout(QWidget *sheet)
{
    if (auto *l = qobject_cast<QVBoxLayout *>(sheet->layout()))
        return l;
    auto *l = new QVBoxLayout(sheet);
    l->setContentsMargins(4, 4, 4, 4);
    return l;
}

// Reparents inner into a new captioned group box, so the group owns it and the parent passed in
// owns the group.
QGroupBox *group(const QString &caption, QWidget *inner, QWidget *parent)
{
    auto *g = new QGroupBox(caption, parent);
    auto *l = new QVBoxLayout(g);
    l->setContentsMargins(4, 4, 4, 4);
    inner->setParent(g);
    l->addWidget(inner);
    return g;
}

// The process-message kinds and colours of the list's warnings.
constexpr int kFindNotFoundHelp = 0;

} // namespace

TSearchRunView::TSearchRunView(TPlantDatabase &db, TAppServices &services, TPrompts &prompts,
                               std::unique_ptr<TSearchWindow> window, const tSearchSheets &sheets, QObject *parent)
    : QObject(parent), m_db(db), m_services(services), m_prompts(prompts), m_window(std::move(window))
{
    // The four models come first because the summary, run and views below are built from
    // references to them.
    m_control = std::make_unique<TRunControl>();
    m_boxes = std::make_unique<TCriteriaBoxes>();
    m_sizes = std::make_unique<TSizeCriteria>();
    m_names = std::make_unique<TNamesSearchPages>();

    // The Summary List page on its sheet.
    m_summaryView = new TSummaryPageView(sheets.summary);
    // With no summary sheet the view is still built and the list still uses its page; nothing
    // shows it.
    if (sheets.summary)
        sheetLayout(sheets.summary)->addWidget(m_summaryView);
    m_summary = std::make_unique<TSummaryList>(m_summaryView->Page(), db, services, m_window.get());
    m_summaryView->SetSummary(m_summary.get());
    // Passed as a function so the view asks the run control at the moment of use rather than once.
    m_summaryView->SetRunActive([this] { return RunActive(); });

    m_run = std::make_unique<TSearchRun>(db, services, *m_control, *m_summary, *m_boxes, *m_sizes, m_window.get());
    m_names->Attach(*m_run, &prompts);
    // Runs on every reset. m_namesView is checked because this listener is registered before the
    // names view is created further down.
    m_run->AddResetListener([this](bool full) {
        m_names->Reset(full);
        if (m_namesView)
            m_namesView->RefreshAll();
        RefreshCriteria();
    });

    // One thread: the loops let the window work between items; paused, they
    // sleep in the event loop until the next event.
    m_control->SetPump([](bool wait) {
        // With wait true, the call blocks until at least one event arrives; with false, it handles
        // what is pending and returns at once.
        QCoreApplication::processEvents(wait ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
    });
    m_control->SetStateListener([this](tRunState state) { m_window->RunStateChanged(state); });

    m_runTick = new QTimer(this);
    // While SetRunTimer has it on, every 250 ms runTick writes the search time text to status
    // panel 4.
    m_runTick->setInterval(250);
    connect(m_runTick, &QTimer::timeout, this, &TSearchRunView::runTick);

    // The Selected Plant page.
    m_info = new TInfoForm(db, services, prompts, *m_summary, *m_control);
    m_info->SetHost(m_window.get());
    // The plant page shares the warnings criteria box with the criteria pages.
    m_info->SetWarningsBox(m_boxes->Box(kWarningsBoxCode));
    m_info->InitialisePlantInfo(sheets.selectedPlant);

    // The name-based pages on their sheets.
    m_namesView = new TNamesSearchView(*m_names, db, services, prompts, sheets.names, this);
    connect(m_namesView, &TNamesSearchView::startSearch, this, &TSearchRunView::startRequested);
    connect(m_namesView, &TNamesSearchView::keyPressed, this, [this] { m_window->CriteriaChanged(); });

    // The growers view reaches the window only through these functions, each asking the window at
    // call time.
    tGrowersWindow growersWindow;
    growersWindow.LogEdit = [this] { return m_window->LogEditor(); };
    growersWindow.MarkLogTab = [this] { m_window->MarkLogTab(); };
    growersWindow.ShowLog = [this] { m_window->ShowLogPageNow(); };
    growersWindow.BestRelated = [this] { return m_window->Checked(QStringLiteral("BestRelated1")); };
    growersWindow.DialogParent = [this] { return m_window->DialogParent(); };
    m_growers = new TGrowersView(db, *m_window, *m_summary, *m_names, m_namesView->Growers(), m_info,
                                 std::move(growersWindow), this);

    // A basic-page twin carries the same code as its box, so every view of that code is refreshed,
    // on the basic page and on its criteria page alike.
    m_boxes->SetChangedListener([this](TCriteriaBox &box) {
        for (TCriteriaBoxView *v : m_boxViews)
            if (v->Box().Code() == box.Code())
                v->Refresh();
        m_window->CriteriaChanged();
    });
    // Order matters: buildBasicPage adds its two size views to m_sizeViews before buildSizePages
    // connects every size view's change signal, so the basic pairs are kept in step too.
    buildBoxPages(sheets);
    buildBasicPage(sheets.basic);
    buildSizePages(sheets);

    // The menu entry shows the plant whatever "Show with DoubleClick" says;
    // the double click only while it is on.
    connect(m_summaryView, &TSummaryPageView::showRequested, this, &TSearchRunView::ShowSelectedPlant);
    connect(m_summaryView, &TSummaryPageView::doubleClicked, this, [this] {
        if (m_window->Checked(QStringLiteral("DoubleClick1")))
            ShowSelectedPlant();
    });
    connect(m_summaryView, &TSummaryPageView::deleteRequested, this, &TSearchRunView::DeleteSelected);
    connect(m_summaryView, &TSummaryPageView::cleanupRequested, this, &TSearchRunView::CleanupSummary);
    connect(m_summaryView, &TSummaryPageView::clearRequested, this, &TSearchRunView::ClearSummary);
    connect(m_summaryView, &TSummaryPageView::formatRequested, this, &TSearchRunView::SetSummaryFormat);
}

TSearchRunView::~TSearchRunView()
{
    // A run still going when the window closes ends at its next check.
    if (m_control->IsActive())
        m_control->Stop();
    // The tick is stopped so no timeout reaches runTick while members are being destroyed.
    m_runTick->stop();
    // The page refers to the list and the host that go with this object.
    if (m_info) {
        m_info->SetHost(nullptr);
        delete m_info;
    }
}

TCriteriaBoxView *TSearchRunView::addBoxView(TCriteriaBox &box, QWidget *parent)
{
    auto *view = new TCriteriaBoxView(box, parent);
    // Every box view is recorded so RefreshCriteria, BoxView and the change listener can find it.
    // It is owned by the group box it is placed in later.
    m_boxViews.push_back(view);
    return view;
}

void TSearchRunView::buildBoxPages(const tSearchSheets &sheets)
{
    // Boxes in DescrBoxCodes order, placed on their page in rows of four.
    QHash<QString, QGridLayout *> grids;
    QHash<QString, int> counts;
    for (int i = 0; i < kCriteriaBoxCount; ++i) {
        TCriteriaBox &box = m_boxes->At(i);
        // Boxes without page info, or whose page has no sheet, are skipped without taking a grid
        // cell.
        const tCriteriaBoxInfo *info = CriteriaBoxInfo(box.Code());
        if (!info)
            continue;
        const QString page = QLatin1String(info->page);
        QWidget *sheet = sheets.boxPages.value(page);
        if (!sheet)
            continue;
        QGridLayout *grid = grids.value(page);
        // The first box of a page creates that page's scrolling grid; later boxes on the same page
        // reuse it from grids.
        if (!grid) {
            auto *holder = new QWidget;
            grid = new QGridLayout(holder);
            grid->setContentsMargins(0, 0, 0, 0);
            auto *scroll = new QScrollArea(sheet);
            scroll->setWidgetResizable(true);
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setWidget(holder);
            sheetLayout(sheet)->addWidget(scroll);
            grids.insert(page, grid);
        }
        const int n = counts.value(page);
        counts.insert(page, n + 1);
        auto *view = addBoxView(box, nullptr);
        view->setMinimumHeight(110);
        // The cell comes from the page's own count: the sixth box on a page has n = 5 and lands in
        // row 1, column 1.
        grid->addWidget(group(QString::fromLatin1(info->group), view, grid->parentWidget()),
                        n / 4, n % 4);
    }
    // Equal stretch spreads the four columns evenly across the page width.
    for (QGridLayout *grid : grids)
        for (int c = 0; c < 4; ++c)
            grid->setColumnStretch(c, 1);
}

void TSearchRunView::buildBasicPage(QWidget *sheet)
{
    if (!sheet)
        return;
    auto *holder = new QWidget;
    auto *grid = new QGridLayout(holder);
    grid->setContentsMargins(0, 0, 0, 0);
    int n = 0;
    // Twins are laid in rows of three in kBasicTwinCodes order; a code without a twin is skipped
    // and leaves no gap.
    for (std::uint8_t code : kBasicTwinCodes) {
        TCriteriaBox *twin = m_boxes->Twin(code);
        if (!twin)
            continue;
        auto *view = addBoxView(*twin, nullptr);
        view->setMinimumHeight(110);
        grid->addWidget(group(BasicBoxCaption(code), view, holder), n / 3, n % 3);
        ++n;
    }
    // Height and width: the same pairs as the Sizes page.
    auto *sizes = new QWidget;
    auto *sl = new QVBoxLayout(sizes);
    sl->setContentsMargins(0, 0, 0, 0);
    // These views show the same height and width pairs as the Sizes page, so both pages edit one
    // model.
    auto *h = new TSizePairView(m_sizes->height, QStringLiteral("Height (m)"), sizes);
    auto *w = new TSizePairView(m_sizes->width, QStringLiteral("Width (m)"), sizes);
    h->setObjectName(QStringLiteral("BasicHeightPair"));
    w->setObjectName(QStringLiteral("BasicWidthPair"));
    sl->addWidget(h);
    sl->addWidget(w);
    m_sizeViews.push_back(h);
    m_sizeViews.push_back(w);
    // One "Reset" for both pairs, here and on the Sizes page.
    auto *reset = new QPushButton(QStringLiteral("Reset"), sizes);
    reset->setObjectName(QStringLiteral("SizeResetButtonB"));
    reset->setToolTip(QStringLiteral("Reset to N/A"));
    connect(reset, &QPushButton::clicked, this, [this] {
        // RefreshCriteria then redraws every size view, so the Sizes page shows the reset as well.
        m_sizes->height.Reset();
        m_sizes->width.Reset();
        RefreshCriteria();
        m_window->CriteriaChanged();
    });
    sl->addWidget(reset, 0, Qt::AlignLeft);
    // The size group takes the cell after the last twin: with five twins n = 5, so it goes in row
    // 1, column 2.
    grid->addWidget(group(QStringLiteral("Plant Size"), sizes, holder), n / 3, n % 3);
    for (int c = 0; c < 3; ++c)
        grid->setColumnStretch(c, 1);
    auto *scroll = new QScrollArea(sheet);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(holder);
    sheetLayout(sheet)->addWidget(scroll);
}

void TSearchRunView::buildSizePages(const tSearchSheets &sheets)
{
    // Each view made here joins m_sizeViews to be refreshed and connected with the rest; for
    // example, "DiamPair" gets the button "DiamResetButton".
    auto pairView = [this](TSizePair &pair, const QString &caption, const QString &name, QWidget *parent) {
        auto *v = new TSizePairView(pair, caption, parent);
        v->setObjectName(name);
        // HeightPair gets HeightResetButton, and so on.
        v->AddResetButton(QString(name).replace(QLatin1String("Pair"), QLatin1String("ResetButton")),
                          QStringLiteral("Reset to N/A"));
        m_sizeViews.push_back(v);
        return v;
    };
    if (QWidget *sheet = sheets.sizes) {
        QVBoxLayout *l = sheetLayout(sheet);
        auto *plant = new QWidget;
        auto *pl = new QVBoxLayout(plant);
        pl->addWidget(pairView(m_sizes->height, QStringLiteral("Height (m)"), QStringLiteral("HeightPair"), plant));
        pl->addWidget(pairView(m_sizes->width, QStringLiteral("Width (m)"), QStringLiteral("WidthPair"), plant));
        l->addWidget(group(QStringLiteral("Plant Size"), plant, sheet));
        auto *flower = new QWidget;
        auto *fl = new QVBoxLayout(flower);
        fl->addWidget(pairView(m_sizes->length, QStringLiteral("Length (cm)"), QStringLiteral("LengthPair"), flower));
        fl->addWidget(pairView(m_sizes->diameter, QStringLiteral("Diameter (cm)"), QStringLiteral("DiamPair"), flower));
        l->addWidget(group(QStringLiteral("Flower Size"), flower, sheet));
        // SizesMessage: the rule explained on a click.
        auto *note = new QLabel(QStringLiteral("<a href=\"#\">Values at least 2:1 ratio are best</a>"), sheet);
        note->setObjectName(QStringLiteral("SizesMessage"));
        note->setToolTip(QStringLiteral("#Choosing values at least 2:1 ratio is best#"));
        connect(note, &QLabel::linkActivated, this, &TSearchRunView::SizesMessage);
        l->addWidget(note);
        l->addStretch(1);
    }
    if (QWidget *sheet = sheets.rainfall) {
        QVBoxLayout *l = sheetLayout(sheet);
        // The water rule's estimate for plants without a water code.
        m_estimatedWater = new QCheckBox(QStringLiteral("Also Estimated Level"), sheet);
        m_estimatedWater->setObjectName(QStringLiteral("EstWateringBox"));
        // The box starts from the run's current setting and writes straight back into it on every
        // toggle.
        m_estimatedWater->setChecked(m_run->Options().criteria.estimatedWater);
        connect(m_estimatedWater, &QCheckBox::toggled, this,
                [this](bool on) { m_run->Options().criteria.estimatedWater = on; });
        l->addWidget(m_estimatedWater);
        auto *rain = new QWidget;
        auto *rl = new QVBoxLayout(rain);
        m_rainfallView =
            pairView(m_sizes->rainfall, QStringLiteral("Rainfall (mm)"), QStringLiteral("RainfallPair"), rain);
        // Rainfall is shown on the Selected Plant page; no plant is tested on it.
        m_rainfallView->setToolTip(QStringLiteral("Shown with the plant's information; not used to select plants"));
        m_rainfallEnable = new QCheckBox(QStringLiteral("Enable"), rain);
        m_rainfallEnable->setObjectName(QStringLiteral("RainfallEnableBox"));
        m_rainfallEnable->setChecked(m_sizes->rainfallEnabled);
        connect(m_rainfallEnable, &QCheckBox::toggled, this, [this](bool on) {
            m_sizes->rainfallEnabled = on;
            m_rainfallView->setEnabled(on);
            m_window->CriteriaChanged();
        });
        rl->addWidget(m_rainfallEnable);
        rl->addWidget(m_rainfallView);
        auto *note = new QLabel(QStringLiteral("NOTE: Rainfall Details not yet Implemented"), rain);
        note->setObjectName(QStringLiteral("RainfallNote"));
        rl->addWidget(note);
        l->addWidget(group(QStringLiteral("Rainfall Details"), rain, sheet));
        l->addStretch(1);
    }
    // The Form check box goes onto the Form box page below its scrolling grid, because
    // buildBoxPages has already laid out that page.
    if (QWidget *sheet = sheets.boxPages.value(QStringLiteral("Form"))) {
        m_assumeShrub = new QCheckBox(QStringLiteral("Assume \"Shrub\" if no Form in DBF"), sheet);
        m_assumeShrub->setObjectName(QStringLiteral("DBFchecks1"));
        m_assumeShrub->setChecked(m_run->Options().criteria.assumeShrub);
        connect(m_assumeShrub, &QCheckBox::toggled, this,
                [this](bool on) { m_run->Options().criteria.assumeShrub = on; });
        sheetLayout(sheet)->addWidget(m_assumeShrub);
    }
    for (TSizePairView *v : m_sizeViews)
        connect(v, &TSizePairView::pairChanged, this, [this] {
            for (TSizePairView *other : m_sizeViews)
                other->Refresh();
            m_window->CriteriaChanged();
        });
}

TCriteriaBoxView *TSearchRunView::BoxView(std::uint8_t code, bool basic) const
{
    // basic picks a code's twin view rather than its criteria page view; nullptr means no view
    // matches.
    for (TCriteriaBoxView *v : m_boxViews)
        if (v->Box().Code() == code && v->Box().IsBasicTwin() == basic)
            return v;
    return nullptr;
}

void TSearchRunView::SizesMessage() { m_prompts.Information(SizesMessageText(), kOKHelp, 1031); }

void TSearchRunView::RefreshCriteria()
{
    for (TCriteriaBoxView *v : m_boxViews)
        v->Refresh();
    for (TSizePairView *v : m_sizeViews)
        v->Refresh();
    // The check boxes are set from the models, so settings changed by a reset show up here.
    const TCriteriaTest::tSettings &c = m_run->Options().criteria;
    if (m_assumeShrub)
        m_assumeShrub->setChecked(c.assumeShrub);
    if (m_estimatedWater)
        m_estimatedWater->setChecked(c.estimatedWater);
    if (m_rainfallEnable) {
        m_rainfallEnable->setChecked(m_sizes->rainfallEnabled);
        m_rainfallView->setEnabled(m_sizes->rainfallEnabled);
    }
}

void TSearchRunView::DatabaseLoaded(bool otherDatabase)
{
    // Boxes are refilled from the new database before any view refreshes; the names and growers
    // views then load their own data.
    m_boxes->Fill(m_db.DescrCodes(), m_services);
    RefreshCriteria();
    m_namesView->DatabaseLoaded();
    m_growers->DatabaseLoaded();
    ReadSummaryOptions();
    // Reloading the same database keeps the Summary List and the shown plant; only another
    // database clears them.
    if (otherDatabase) {
        ClearSummary();
        m_info->ClearPlantInfo();
    }
    // The state moves from not ready to idle on a load; a running, paused or idle state is left
    // alone.
    if (m_control->State() == rsNotReady)
        m_control->SetRunState(rsIdle);
}

// --- Run / Pause / Stop -----------------------------------------------------------

void TSearchRunView::readOptions()
{
    tSearchOptions &o = m_run->Options();
    // Each option is read by the name of its menu check before every run, so menu changes since
    // the last run take effect.
    auto on = [this](const char *name) { return m_window->Checked(QLatin1String(name)); };
    o.autoClear = on("AutoClear1");
    o.clearLogEachRun = on("ClearLogEachRun1");
    o.mainDetailLog = m_window->MainDetailLog();
    o.autoShow = on("AutoShowAfterSearch1");
    o.sortByNumber = on("SortByNumber1");
    o.showOld = on("ShowOld1");
    o.quickDescr = on("QuickDescr1");
    o.digitalMustExist = on("DigitalPhotos1");
    o.salesMode = on("SalesMode1");
    o.showSalesOnly = on("SalesOnly1");
    o.pubFilter = on("PubFilter1");
    o.pubPublic = on("PubPublic1");
    o.pubVGSOnly = on("PubVGS1");
    o.pubSalesOnly = on("PubSales1");
    o.pubOther = on("PubOther1");
    o.bestRelated = on("BestRelated1");
    o.matchLimit = m_window->MatchLimit();
    o.matchesOff = m_window->MatchesOff();
    o.summaryTextLimit = m_window->SummaryTextLimit();
    ReadSummaryOptions();
}

void TSearchRunView::ReadSummaryOptions()
{
    tSummaryOptions &s = m_summary->Options();
    s.includeSizes = m_window->Checked(QStringLiteral("SummarySizes1"));
    s.includeGrowers = m_window->Checked(QStringLiteral("SummaryGrowers1"));
    s.emphasize = m_window->Checked(QStringLiteral("Emphasize1"));
    s.showWithDoubleClick = m_window->Checked(QStringLiteral("DoubleClick1"));
    s.autoShowOnStep = m_window->Checked(QStringLiteral("AutoInfo1"));
    s.bestRelated = m_window->Checked(QStringLiteral("BestRelated1"));
    // What the start-up switches ask of the leader lines.
    s.photoMarks = m_services.Switches().SalesMarkers;
    s.descrNumbers = m_services.Switches().DescSearch;
    // Editing of the Summary List follows the AllowEdit1 check each time the options are read.
    m_summaryView->SetEditable(m_window->Checked(QStringLiteral("AllowEdit1")));
}

void TSearchRunView::StartClick(bool normalPage, bool quickPage, int quickTag)
{
    // While active, the options are not read again, so the running search keeps those it started
    // with.
    if (m_control->IsActive()) {
        // Run while running pauses, while paused resumes.
        m_run->RunOrPause(m_run->CurrentKind());
        return;
    }
    readOptions();
    // The normal page wins over the quick page; when neither flag is set, the Summary List page is
    // used, and SearchKindForPage also gets the last kind run.
    const tMainPage page = normalPage ? tMainPage::NormalSearch : quickPage ? tMainPage::QuickSearches : tMainPage::SummaryList;
    // A tag outside 0 to Growers falls back to Basic; for example, -1 gives Basic.
    const tQuickPage quick = quickTag >= 0 && quickTag <= int(tQuickPage::Growers) ? tQuickPage(quickTag) : tQuickPage::Basic;
    const tSearchKind kind = SearchKindForPage(page, quick, m_run->LastKind());
    m_run->RunOrPause(kind);
    // The lines after RunOrPause treat the run as ended: the timer stops, the name pages redraw
    // from the model and runFinished is emitted.
    m_runTick->stop();
    m_namesView->RefreshAll();
    Q_EMIT runFinished();
}

void TSearchRunView::StopClick() { m_run->Stop(); }

bool TSearchRunView::RunActive() const { return m_control->IsActive(); }

tRunState TSearchRunView::State() const { return m_control->State(); }

QString TSearchRunView::SearchTimeText() const { return m_run->SearchTimeText(); }

int TSearchRunView::MatchCount() const { return m_run->MatchCount(); }

bool TSearchRunView::SetUpdateRate(int rate) { return m_run->SetUpdateRate(rate); }

void TSearchRunView::SetRunTimer(bool on)
{
    if (on)
        m_runTick->start();
    else
        m_runTick->stop();
}

void TSearchRunView::runTick() { m_window->StatusPanel(4, m_run->SearchTimeText()); }

// --- Summary List ---------------------------------------------------------------------

int TSearchRunView::PrevPlant()
{
    // Each move first re-reads the summary options, so menu changes such as AutoInfo1 apply to
    // this step. The result is whatever the list's method returns.
    ReadSummaryOptions();
    return m_summary->UpSummaryPlant();
}

int TSearchRunView::NextPlant()
{
    ReadSummaryOptions();
    return m_summary->DownSummaryPlant();
}

int TSearchRunView::FirstPlant()
{
    ReadSummaryOptions();
    return m_summary->FirstSummaryPlant();
}

int TSearchRunView::LastPlant()
{
    ReadSummaryOptions();
    return m_summary->LastSummaryPlant();
}

int TSearchRunView::ShowSelectedPlant()
{
    ReadSummaryOptions();
    return m_summary->ShowSelectedPlantInfo();
}


void TSearchRunView::DeleteSelected()
{
    // Summary changes are refused while a run is active, here and in CleanupSummary, ClearSummary
    // and SetSummaryFormat.
    if (RunActive())
        return;
    m_summary->DeleteSelected();
    // The tab is marked as having contents only while more than one line remains.
    m_window->SummaryTabContents(m_summary->Page().LineCount() > 1);
}

void TSearchRunView::CleanupSummary()
{
    if (RunActive())
        return;
    ReadSummaryOptions();
    m_summary->Cleanup();
}

void TSearchRunView::ClearSummary()
{
    if (RunActive())
        return;
    m_summary->Clear();
    m_window->SummaryTabContents(false);
}

void TSearchRunView::SetSummaryFormat(int format)
{
    if (RunActive() || format < sfNormal || format > sfSingleLine)
        return;
    const auto to = tSummaryFormat(format);
    tSummaryOptions &s = m_summary->Options();
    // When the change needs a reset, the FullReset1 check picks a full or a selection reset, and
    // that reset runs before the new format is stored.
    if (TSummaryList::FormatChangeNeedsReset(s.format, to)) {
        if (m_window->Checked(QStringLiteral("FullReset1")))
            FullReset();
        else
            SelectionReset();
    }
    s.format = to;
    m_summary->Reformat();
    Q_EMIT summaryFormatChanged(int(to));
}

void TSearchRunView::ApplySummaryFormat(int format)
{
    // Unlike SetSummaryFormat, this never resets and also works during a run; an out-of-range
    // value becomes sfNormal instead of being ignored.
    if (format < sfNormal || format > sfSingleLine)
        format = sfNormal;
    m_summary->Options().format = tSummaryFormat(format);
    m_summary->Reformat();
    Q_EMIT summaryFormatChanged(format);
}

int TSearchRunView::SummaryFormat() const { return int(m_summary->Options().format); }

void TSearchRunView::FindString(RichPage *page)
{
    // A null page means the Summary List page.
    RichPage &target = page ? *page : m_summary->Page();
    QString text = m_findText;
    // The box opens with the last search text; cancelling or clearing it returns with m_findText
    // unchanged.
    if (!m_prompts.InputQuery(QStringLiteral("String Search"), QStringLiteral("Enter String to Find (eg. Plant Name)"),
                              text)
        || text.isEmpty())
        return;
    m_findText = text;
    m_window->StatusPanel(5, QStringLiteral("Search String \"%1\"").arg(text));
    if (FindInPage(target, text, 0, true))
        target.ScrollToCaret();
    else
        m_prompts.Warning(NotFoundText(text), Btn(mbOK), kFindNotFoundHelp);
}

void TSearchRunView::FindNext(bool forward, RichPage *target)
{
    if (m_findText.isEmpty())
        return;
    RichPage &page = target ? *target : m_summary->Page();
    const int start = forward ? page.CaretLine() + 1 : page.CaretLine() - 1;
    if (FindInPage(page, m_findText, start, forward)) {
        page.ScrollToCaret();
        return;
    }
    if (m_prompts.Confirm(RestartQuestion(m_findText, forward)) != mbYes)
        return;
    // A search over the whole page that fails would fail again on every
    // restart: it is reported once instead of asking for ever.
    if (FindInPage(page, m_findText, forward ? 0 : page.LineCount() - 1, forward))
        page.ScrollToCaret();
    else
        m_prompts.Warning(NotFoundText(m_findText), Btn(mbOK), kFindNotFoundHelp);
}

// --- Resets ---------------------------------------------------------------------------

void TSearchRunView::SelectionReset()
{
    // A selection reset leaves the Selected Plant page as it is, unlike FullReset.
    m_run->SelectionReset();
    m_window->SummaryTabContents(false);
    RefreshCriteria();
    Q_EMIT resetFinished(false);
}

void TSearchRunView::FullReset()
{
    // fullResetStarted is emitted before the run resets, so listeners see the state from before
    // the reset.
    Q_EMIT fullResetStarted();
    m_run->FullReset();
    m_window->SummaryTabContents(false);
    if (m_info)
        m_info->ClearPlantInfo();
    RefreshCriteria();
    Q_EMIT resetFinished(true);
}
