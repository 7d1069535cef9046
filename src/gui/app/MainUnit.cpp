/*
 * Builds and runs the main window. The constructor fills in any options left empty, chooses the
 * prompts and the folders, and builds the tab pages, the tool bar, the status bar and the menus.
 * After that, each Init call wires its own part. Pages are found by a "pageTag" property rather
 * than by tab position, so stored tab orders survive moves, while actions and menus are looked up
 * by object name. SetRunState re-applies every enabled state whenever the run state or the front
 * page changes. The event filter blocks page changes during a run and serves the status bar's
 * hints and its update-rate menu.
 */
#include "gui/app/MainUnit.h"
#include "gui/app/MainDatabaseHost.h"

#include "core/db/PlantDatabase.h"
#include "core/notes/PlantNotes.h"
#include "core/search/SearchRun.h"
#include "core/shell/FloatSettings.h"
#include "core/startup/PersonalPhotos.h"

#include "gui/shell/ElidedLabel.h"
#include "gui/shell/GuiPrompts.h"
#include "gui/shell/LogPage.h"
#include "gui/shell/MsgPanel.h"
#include "gui/notes/NotesForm.h"
#include "gui/search/SearchRunView.h"
#include "gui/shell/StyleManager.h"
#include "gui/support/SliderUnit.h"

#include <QAction>
#include <QApplication>
#include <QActionGroup>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QHelpEvent>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// One hint for each of the six status panels, indexed by panel number; StatusHint uses any index
// above 5 as 5.
const char *const kPanelHints[6] = {"Max Plant #",   "Current Plant #",     "Description Ident",
                                    "Matches Found", "Elapsed Search Time", "Current Plant Name"};

struct tPageDef {
    const char *caption;
    const char *objectName;
};
// Each page's tag is its place in this table (0 to 6), and the tag stays with the page when its
// tab is moved.
const tPageDef kQuickPages[] = {
    {"Basic (F4)", "BasicPage"},         {"Genus+Species (F5)", "GenusSpeciesPage"},
    {"Keyword (F6)", "KeywordPage"},     {"Common Name (F7)", "CommonNamePage"},
    {"Plant Number (F8)", "PlantNumberPage"}, {"Sounds Like (Shift+F5)", "SoundsLikePage"},
    {"Growers (Shift+F6)", "GrowersPage"},
};
// Tags run from 0 to 9 in this order; CriteriaPage(0) is the Form page that a tile's normal search
// opens.
const tPageDef kCriteriaPages[] = {
    {"Form", "FormPage"},         {"Names", "NamesPage"}, {"Sizes", "SizesPage"},   {"Flower", "FlowerPage"},
    {"Foliage", "FoliagePage"},   {"Position", "PositionPage"}, {"Rainfall", "RainfallPage"},
    {"Uses", "UsesPage"},         {"Habitat", "HabitatPage"}, {"Origin", "OriginPage"},
};

// The pictures of the run image list: 0 ready (on an olive ground),
// 1 ready with the sales filter on, 2 running (pause).
QIcon runGlyph(int index)
{
    // Each picture is drawn once and then kept. Returning the same QIcon keeps its cacheKey
    // stable, which SetRunState relies on to skip setting a picture again. An index out of range
    // falls back to 0.
    static QIcon glyphs[3];
    if (index < 0 || index > 2)
        index = 0;
    if (!glyphs[index].isNull())
        return glyphs[index];
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ground = index == 0 ? QColor(0x80, 0x80, 0x00) : index == 1 ? QColor(0x20, 0x90, 0x40)
                                                                             : QColor(0xC0, 0x80, 0x00);
    p.setPen(ground.darker(130));
    p.setBrush(ground);
    p.drawRoundedRect(QRectF(0.5, 0.5, 19, 19), 4, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    if (index == 2) {
        p.drawRect(QRectF(5.5, 4.5, 3, 11));
        p.drawRect(QRectF(11.5, 4.5, 3, 11));
    } else {
        // A white play triangle for the two ready states; the running state gets the two pause
        // bars above.
        const QPointF play[] = {{6.5, 4.5}, {15.5, 10}, {6.5, 15.5}};
        p.drawPolygon(play, 3);
    }
    if (index == 1) {
        // A coin in the corner: only plants on sale are searched.
        p.setBrush(QColor(0xFF, 0xD7, 0x00));
        p.setPen(QColor(0x80, 0x60, 0x00));
        p.drawEllipse(QRectF(12, 12, 7, 7));
    }
    p.end();
    glyphs[index] = QIcon(pm);
    return glyphs[index];
}

} // namespace

// The arguments leave out the program's own path (mid(1)).
tShellOptions tShellOptions::FromApplication()
{
    tShellOptions o = ForProgram(QCoreApplication::applicationFilePath());
    o.arguments = QCoreApplication::arguments().mid(1);
    return o;
}

tShellOptions tShellOptions::ForProgram(const QString &executable)
{
    tShellOptions o;
    o.layout = tProgramLayout::ForProgramFolder(QFileInfo(executable).absolutePath());
    o.appDir = o.layout.appDir;
    o.executable = executable;
    o.prefsFile = TPrefsStore::DefaultFileName();
    // The lock file's name is derived from the preferences file, so two instances sharing
    // preferences share one lock.
    o.lockFile = TSingleInstance::DefaultLockFileName(o.prefsFile);
    // Started from the desktop menu the current folder may be anywhere,
    // the root folder included: an installed program keeps its logs.
    o.logFolder = o.layout.installed ? o.layout.dataDir + QStringLiteral("Logs") : QDir::currentPath();
    return o;
}

// Reads m_folders, so the folders must already be set; the constructor does that first.
tMainSettings TQRYMainForm::DefaultSettings() const
{
    tMainSettings s = tMainSettings::Defaults(m_folders.appDir);
    s.DBpath = m_folders.homeDbPath;
    s.UserPath = m_folders.userPath;
    return s;
}

QString TQRYMainForm::HelpFileName(const QString &appDir)
{
    // The help pages ship compiled into one help collection beside the
    // program, named after it.
    return WithDelimiter(appDir) + QStringLiteral("plantora.qhc");
}

// The order matters. Options and folders come first, the start look is set before any widget
// exists, the widgets are built before the Init calls look up their actions and pages by name, and
// InitTiles comes after InitSearch.
TQRYMainForm::TQRYMainForm(const tShellOptions &options, TPrompts *prompts, QWidget *parent)
    : QMainWindow(parent), m_options(options)
{
    setObjectName(QStringLiteral("QRYMainForm"));
    setWindowTitle(QStringLiteral("Plantora"));

    // Any option left empty is taken from the running program. The launcher defaults to a detached
    // start, and terminate defaults to leaving the event loop with the given code.
    if (m_options.appDir.isEmpty())
        m_options.appDir = QCoreApplication::applicationDirPath();
    if (m_options.executable.isEmpty())
        m_options.executable = QCoreApplication::applicationFilePath();
    if (m_options.prefsFile.isEmpty())
        m_options.prefsFile = TPrefsStore::DefaultFileName();
    if (m_options.lockFile.isEmpty())
        m_options.lockFile = TSingleInstance::DefaultLockFileName(m_options.prefsFile);
    if (!m_options.launcher)
        m_options.launcher = [](const QString &program, const QStringList &args) {
            return QProcess::startDetached(program, args);
        };
    if (!m_options.terminate)
        m_options.terminate = [](int code) { QCoreApplication::exit(code); };

    // Prompts passed in are not owned. Otherwise the window makes its own GUI prompts, keeps them
    // in m_ownPrompts and sends their help requests to showHelpContext.
    if (prompts) {
        m_prompts = prompts;
    } else {
        auto gui = std::make_unique<TGuiPrompts>(this);
        gui->SetHelpHandler([this](int context) { showHelpContext(context); });
        m_prompts = gui.get();
        m_ownPrompts = std::move(gui);
    }

    m_appVersion = PlantoraVersion();
    m_folders = m_options.layout.installed ? tAppFolders::ForLayout(m_options.layout, m_options.executable)
                                           : tAppFolders::Defaults(m_options.appDir, m_options.executable);
    // For an installed program this path is replaced below by a writable copy of the collection
    // under the cache folder.
    m_folders.helpFile = HelpFileName(m_folders.appDir);
    if (m_folders.installed) {
        // The user's folders exist before anything is saved, downloaded or
        // logged into them.
        for (const QString &folder : {m_folders.dataDir, m_folders.cacheDir, m_options.logFolder})
            QDir().mkpath(folder);
        m_folders.helpFile = WritableHelpCollection(m_folders.helpFile, m_folders.cacheDir + QStringLiteral("Help"));
        QString error;
        // A photo folder that cannot be made does not stop start-up; the error becomes a start-up
        // note marked "!! ".
        if (!MakePersonalPhotoFolder(m_folders.appDir + QStringLiteral("My Photos/"), m_folders.userPath, &error))
            m_startupNotes << QStringLiteral("!! ") + error;
    }
    m_settings = DefaultSettings();
    m_styles = std::make_unique<TStyleManager>();
    // Before any widget is made: a look set over built widgets polishes
    // them again, and a palette or frame a widget set for itself is lost.
    m_styles->KeepStartLook();
    // Log lines go to the log page and mark its tab. The check covers lines that arrive while no
    // page is set; buildPages makes the page below.
    m_log.SetSink([this](const QString &line) {
        if (m_logPage) {
            m_logPage->LineAdd(line);
            TabContents(m_logPage, true);
        }
    });
    // Each log flag is registered as a getter and a setter pair on the main settings, keyed by log
    // type.
    m_logSettings.Register(ltMain, {[this] { return m_settings.LocalLog; },
                                    [this](bool on) { m_settings.LocalLog = on; }});
    m_logSettings.Register(ltPrint, {[this] { return m_settings.PrintLocalLog; },
                                     [this](bool on) { m_settings.PrintLocalLog = on; }});

    buildPages();
    buildToolBar();
    buildStatusBar();
    buildMenus();

    // The other windows of the program live as long as the main window.
    m_msgForm = new TMsgForm(this);
    m_msgForm->SetStartupLog([this](const QString &text) { StartupLog(text); });
    m_logSettings.Register(ltMsgPanel, {[this] { return m_msgForm->GetMsgPanelLogMode(); },
                                        [this](bool on) { m_msgForm->SetMsgPanelLogMode(on); }});
    m_slideForm = new TSlideQueryForm(this);
    connect(m_slideForm, &TSlideQueryForm::helpRequested, this, &TQRYMainForm::showHelpContext);
    // Only the window's own kind of prompts is given the slider form.
    if (auto *gui = dynamic_cast<TGuiPrompts *>(m_prompts))
        gui->SetSliderForm(m_slideForm);

    createDatabase();
    InitSearch();
    InitLiveCounts();
    InitPrinting();
    InitPhotos();
    InitWeb();
    InitNoteBook();
    InitNotes();
    InitExport();
    InitHelp();
    InitCards();
    InitFloats();
    InitRestore();
    InitTiles();
    InitWhy();
    InitAdvice();
    // The size comes from m_settings as they stand once every Init call has run.
    resize(m_settings.MainW, m_settings.MainH);
}



// The tag stored as "pageTag" is how ModePage, QuickPage, CriteriaPage and the stored page orders
// find a page wherever its tab has been moved.
QWidget *TQRYMainForm::makePage(const QString &objectName, int tag)
{
    auto *w = new QWidget;
    w->setObjectName(objectName);
    w->setProperty("pageTag", tag);
    return w;
}

void TQRYMainForm::buildPages()
{
    m_modePages = new QTabWidget(this);
    m_modePages->setObjectName(QStringLiteral("ModePages"));
    m_modePages->setMovable(true);
    m_modePages->setDocumentMode(false);

    m_quickPages = new QTabWidget;
    m_quickPages->setObjectName(QStringLiteral("QuickPages"));
    m_quickPages->setMovable(true);
    int tag = 0;
    for (const tPageDef &p : kQuickPages) {
        QWidget *page = makePage(QLatin1String(p.objectName), tag++);
        m_quickPages->addTab(page, QLatin1String(p.caption));
    }

    m_criteriaPages = new QTabWidget;
    m_criteriaPages->setObjectName(QStringLiteral("CriteriaPages"));
    m_criteriaPages->setMovable(true);
    tag = 0;
    for (const tPageDef &p : kCriteriaPages)
        m_criteriaPages->addTab(makePage(QLatin1String(p.objectName), tag++), QLatin1String(p.caption));

    // Puts an inner tab widget or view into a tagged page with 2-pixel margins, so the inner
    // widget can sit among the main pages.
    auto wrap = [this](QWidget *inner, const QString &name, tMainPage pageTag) {
        QWidget *page = makePage(name, int(pageTag));
        auto *layout = new QVBoxLayout(page);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->addWidget(inner);
        return page;
    };
    m_logPage = new TLogPage;
    m_logPage->setObjectName(QStringLiteral("LogPageView"));

    // Design order; the tags are the page numbers the stored orders use.
    m_modePages->addTab(wrap(m_quickPages, QStringLiteral("QuickSearchesPage"), tMainPage::QuickSearches),
                        QStringLiteral("Quick Searches"));
    m_modePages->addTab(wrap(m_criteriaPages, QStringLiteral("NormalSearchPage"), tMainPage::NormalSearch),
                        QStringLiteral("Normal Search"));
    m_modePages->addTab(makePage(QStringLiteral("SummaryPage"), int(tMainPage::SummaryList)), QStringLiteral("Summary List"));
    m_modePages->addTab(makePage(QStringLiteral("InfoPage"), int(tMainPage::SelectedPlant)), QStringLiteral("Selected Plant"));
    m_modePages->addTab(makePage(QStringLiteral("NoteBookPage"), int(tMainPage::NoteBook)), QStringLiteral("Plant NoteBook"));
    m_modePages->addTab(wrap(m_logPage, QStringLiteral("LogPage"), tMainPage::LogErrors), QStringLiteral("Log/Errors"));
    m_modePages->addTab(makePage(QStringLiteral("NotesPage"), int(tMainPage::Notes)), QStringLiteral("Notes"));
    // Index 5 is the Log/Errors tab in design order; this runs before any stored order moves the
    // tabs.
    m_modePages->setTabToolTip(5, QStringLiteral("Information and Error Log"));

    connect(m_logPage, &TLogPage::saveRequested, this, [this] {
        const QString name = SaveLogPage(QStringLiteral(".Log"));
        // An empty name means nothing was saved, so no message is shown.
        if (!name.isEmpty())
            ShowProcessMessage(mkInformation, clMsgGreen, QStringLiteral("Log Saved to\r") + name);
    });
    connect(m_logPage, &TLogPage::fontRequested, this, [this] { chooseFont(QStringLiteral("Log")); });
    connect(m_logPage, &TLogPage::clearRequested, this, &TQRYMainForm::ClearLogPage1Click);
    connect(m_logPage, &TLogPage::hideRequested, this, &TQRYMainForm::HideLogPage1Click);
    // The enabled states depend on which page is in front (keyPage), so every page change
    // re-applies the run state.
    connect(m_modePages, &QTabWidget::currentChanged, this, [this] { SetRunState(m_runState); });
    // A page change turns updates off and on across every widget of every
    // page; pages behind the one in front keep theirs off, so that only the
    // pages that come and go are walked.
    const auto updatePagesInFront = [this] {
        for (int i = 0; i < m_modePages->count(); ++i)
            m_modePages->widget(i)->setUpdatesEnabled(i == m_modePages->currentIndex());
    };
    connect(m_modePages, &QTabWidget::currentChanged, this, updatePagesInFront);
    // Applied once now for the page that starts in front.
    updatePagesInFront();

    setCentralWidget(m_modePages);
}

// A linear search by tag; it returns null when no page carries that tag.
QWidget *TQRYMainForm::ModePage(tMainPage tag) const
{
    for (int i = 0; i < m_modePages->count(); ++i)
        if (m_modePages->widget(i)->property("pageTag").toInt() == int(tag))
            return m_modePages->widget(i);
    return nullptr;
}

QWidget *TQRYMainForm::QuickPage(int tag) const
{
    for (int i = 0; i < m_quickPages->count(); ++i)
        if (m_quickPages->widget(i)->property("pageTag").toInt() == tag)
            return m_quickPages->widget(i);
    return nullptr;
}

QWidget *TQRYMainForm::CriteriaPage(int tag) const
{
    for (int i = 0; i < m_criteriaPages->count(); ++i)
        if (m_criteriaPages->widget(i)->property("pageTag").toInt() == tag)
            return m_criteriaPages->widget(i);
    return nullptr;
}

TLinePageView *TQRYMainForm::LogEdit() const { return m_logPage->LogEdit(); }

QTabWidget *TQRYMainForm::tabsOf(QWidget *sheet, int *index) const
{
    for (QTabWidget *tabs : {m_modePages, m_quickPages, m_criteriaPages}) {
        int i = tabs->indexOf(sheet);
        // The log view itself sits inside its wrapper page, so the wrapper's tab is looked up
        // instead.
        if (i < 0 && sheet == m_logPage)
            i = tabs->indexOf(ModePage(tMainPage::LogErrors));
        if (i >= 0) {
            if (index)
                *index = i;
            return tabs;
        }
    }
    // Returns null when no tab widget holds the sheet, and leaves *index untouched in that case.
    return nullptr;
}

QList<int> TQRYMainForm::tagsOf(QTabWidget *tabs)
{
    QList<int> tags;
    for (int i = 0; i < tabs->count(); ++i)
        tags << tabs->widget(i)->property("pageTag").toInt();
    return tags;
}

void TQRYMainForm::applyPageOrder(QTabWidget *tabs, const QString &order)
{
    // PageOrderMoves turns the current tags and the stored order into (from, to) moves, which are
    // applied one after another.
    for (const auto &move : PageOrderMoves(tagsOf(tabs), order))
        tabs->tabBar()->moveTab(move.first, move.second);
}

void TQRYMainForm::buildToolBar()
{
    m_toolBar = new QToolBar(QStringLiteral("Plantora Main ToolBar"), this);
    m_toolBar->setObjectName(QStringLiteral("MainToolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setIconSize(QSize(20, 20));
    addToolBar(Qt::TopToolBarArea, m_toolBar);

    struct tButton {
        const char *caption;
        const char *name;
        QStyle::StandardPixmap icon;
        const char *hint;
        bool gapBefore;
    };
    // Each button's gapBefore puts a separator ahead of it.
    const tButton buttons[] = {
        {"Run", "RunPauseButton", QStyle::SP_MediaPlay, "Start / Pause Search (Ctrl+F3)", false},
        {"Stop", "StopButton", QStyle::SP_MediaStop, "Stop Search (Ctrl+Q)", false},
        {"Reset", "ResetInfoButton", QStyle::SP_BrowserReload, "Full Reset", true},
        {"Prev", "PrevPlantButton", QStyle::SP_ArrowUp, "Prev Plant (F9)", true},
        {"Next", "NextPlantButton", QStyle::SP_ArrowDown, "Next Plant (F10)", false},
        {"Print", "QuickPrintButton", QStyle::SP_DialogSaveButton, "Quick Print", true},
        {"Find", "FindButton", QStyle::SP_FileDialogContentsView, "Find String (Ctrl+F)", false},
        {"Find Next", "FindNextButton", QStyle::SP_FileDialogDetailedView, "Find Next (F3)", false},
        {"Photos!", "PhotosButton", QStyle::SP_DirIcon, "Digital Photo(s) Must Exist", true},
        {"Sales Only", "SalesOnlyButton", QStyle::SP_DialogApplyButton, "Show Sales Plants Only", false},
    };
    for (const tButton &b : buttons) {
        if (b.gapBefore)
            m_toolBar->addSeparator();
        QAction *a = m_toolBar->addAction(style()->standardIcon(b.icon), QLatin1String(b.caption));
        a->setObjectName(QLatin1String(b.name));
        a->setToolTip(QLatin1String(b.hint));
        m_actions.insert(a->objectName(), a);
    }
    m_actions[QStringLiteral("PhotosButton")]->setCheckable(true);
    m_actions[QStringLiteral("SalesOnlyButton")]->setCheckable(true);
    // "Sales Only" starts switched on.
    m_actions[QStringLiteral("SalesOnlyButton")]->setChecked(true);
    m_actions[QStringLiteral("RunPauseButton")]->setCheckable(true);

    // "Tiled Home" stays at the far end of the bar.
    auto *spacer = new QWidget(m_toolBar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_toolBar->addWidget(spacer);
    QAction *home = m_toolBar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), QStringLiteral("Tiled Home"));
    home->setObjectName(QStringLiteral("TiledHomeButton"));
    home->setToolTip(QStringLiteral("Tiled Home Screen"));
    home->setEnabled(false); // until the tile home screen exists
    m_actions.insert(home->objectName(), home);

    // These stay disabled until SetRunState enables them.
    for (const char *name : {"RunPauseButton", "StopButton", "ResetInfoButton", "PrevPlantButton", "NextPlantButton",
                             "QuickPrintButton", "FindButton", "FindNextButton"})
        m_actions[QLatin1String(name)]->setEnabled(false);
    applyToolBarLayout();
}

void TQRYMainForm::applyToolBarLayout()
{
    // A top or bottom bar is 39 pixels high (29 without captions), a side bar 74 wide (54).
    const bool text = m_settings.TBtext;
    Qt::ToolBarArea area = Qt::TopToolBarArea;
    // 1 is left, 2 is right and 3 is bottom; 0 and any other value mean top. For example, 2 with
    // captions gives a vertical bar on the right, with text under the icons and a fixed width of
    // 74.
    switch (m_settings.TBlocation) {
    case 1: area = Qt::LeftToolBarArea; break;
    case 2: area = Qt::RightToolBarArea; break;
    case 3: area = Qt::BottomToolBarArea; break;
    default: break;
    }
    const bool horizontal = area == Qt::TopToolBarArea || area == Qt::BottomToolBarArea;
    // A floating bar stays in its window; it lies along its new side.
    if (IsFloating(ffTBar))
        m_toolBar->setOrientation(horizontal ? Qt::Horizontal : Qt::Vertical);
    else if (toolBarArea(m_toolBar) != area)
        addToolBar(area, m_toolBar);
    m_toolBar->setToolButtonStyle(text ? (horizontal ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonTextUnderIcon)
                                       : Qt::ToolButtonIconOnly);
    // A fixed size from the other orientation still pins one dimension, so the old limits are
    // reset before the new fixed size is set.
    if (horizontal) {
        m_toolBar->setMinimumWidth(0);
        m_toolBar->setMaximumWidth(QWIDGETSIZE_MAX);
        m_toolBar->setFixedHeight(text ? 39 : 29);
    } else {
        m_toolBar->setMinimumHeight(0);
        m_toolBar->setMaximumHeight(QWIDGETSIZE_MAX);
        m_toolBar->setFixedWidth(text ? 74 : 54);
    }
    // Flat buttons are tool buttons with auto-raise on.
    for (QAction *a : m_toolBar->actions())
        if (auto *button = qobject_cast<QToolButton *>(m_toolBar->widgetForAction(a)))
            button->setAutoRaise(m_settings.TBflat);
}

void TQRYMainForm::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    // The last width of 0 gives that panel a stretch of 1, so it takes the space that is left.
    const int widths[6] = {90, 90, 110, 90, 90, 0};
    for (int i = 0; i < 6; ++i) {
        // The last panel takes what room is left; its text (the credit line,
        // a plant's name) is cut to it, whole in its hint.
        QLabel *label = i == 5 ? new TElidedLabel(bar) : new QLabel(bar);
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        // The panel's own hint; shown with the bar's hint (eventFilter).
        label->setToolTip(QLatin1String(kPanelHints[i]));
        // The main window filters each panel's events to serve the combined hint and the
        // update-rate menu.
        label->installEventFilter(this);
        label->setContentsMargins(4, 0, 4, 0);
        if (widths[i] > 0)
            label->setMinimumWidth(widths[i]);
        bar->addWidget(label, widths[i] > 0 ? 0 : 1);
        m_statusPanels[i] = label;
    }
    m_runTimeLabel = new QLabel(bar);
    m_runTimeLabel->setObjectName(QStringLiteral("RunTimeLabel"));
    m_runTimeLabel->setToolTip(QStringLiteral("Run Time since Start or last Restart"));
    bar->addPermanentWidget(m_runTimeLabel);
    bar->installEventFilter(this);
    bar->setToolTip(StatusBarHint());

    // The bar's pop-up menu: how often a run refreshes its progress.
    m_updateRateMenu = new QMenu(this);
    m_updateRateMenu->setObjectName(QStringLiteral("UpdateRatePopup"));
    auto *group = new QActionGroup(m_updateRateMenu);
    // The entry for the current rate starts checked; the action group keeps only one entry
    // checked.
    for (int rate : {1, 10, 100, 1000}) {
        QAction *a = m_updateRateMenu->addAction(QStringLiteral("Update Rate %1").arg(rate));
        a->setObjectName(QStringLiteral("UpdateRate%1").arg(rate));
        a->setCheckable(true);
        a->setChecked(rate == m_updateRate);
        group->addAction(a);
        m_actions.insert(a->objectName(), a);
        connect(a, &QAction::triggered, this, [this, rate] { UpdateRateClick(rate); });
    }
}

QString TQRYMainForm::StatusBarHint() const { return QStringLiteral("Update Rate=%1").arg(m_updateRate); }

// Finds the visible panel under the point, adds the full text when the last panel is cut, and then
// appends the bar's hint. For example, over panel 2 with rate 10 the result is "Description
// Ident\nUpdate Rate=10". Off every panel, only the bar's hint is returned.
QString TQRYMainForm::StatusHintAt(const QPoint &barPos) const
{
    QStatusBar *bar = statusBar();
    int panel = -1;
    for (int i = 0; i < 6 && panel < 0; ++i) {
        QLabel *label = m_statusPanels[i];
        if (label && label->isVisible() && label->geometry().contains(barPos))
            panel = i;
    }
    // Beyond the last panel the last panel's hint shows.
    if (panel < 0 && m_statusPanels[5] && barPos.x() >= m_statusPanels[5]->geometry().left())
        panel = 5;
    if (panel < 0)
        return bar->toolTip();
    QString hint = StatusHint(panel);
    if (const auto *cut = qobject_cast<const TElidedLabel *>(m_statusPanels[panel]); cut && cut->Elided())
        hint += QLatin1String(": ") + cut->text();
    return hint + QLatin1Char('\n') + bar->toolTip();
}

void TQRYMainForm::UpdateRateClick(int rate)
{
    // Only the four menu rates are accepted. If the search refuses the rate, nothing changes, not
    // even the checked entry.
    if (rate != 1 && rate != 10 && rate != 100 && rate != 1000)
        return;
    if (m_search && !m_search->SetUpdateRate(rate))
        return;
    m_updateRate = rate;
    if (m_database)
        m_database->SetUpdateRate(rate);
    statusBar()->setToolTip(StatusBarHint());
    if (QAction *a = Action(QStringLiteral("UpdateRate%1").arg(rate)))
        a->setChecked(true);
}

bool TQRYMainForm::eventFilter(QObject *watched, QEvent *e)
{
    // ModePagesChanging: no other main page while a run is in progress
    // (paused, the pages may be changed).
    if (m_runState == rsRunning && m_modePages && (watched == m_modePages->tabBar() || watched == m_modePages)) {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            if (watched == m_modePages->tabBar())
                return true;
            break;
        case QEvent::KeyPress:
            return true;
        default:
            break;
        }
    }
    QStatusBar *bar = statusBar();
    auto *widget = qobject_cast<QWidget *>(watched);
    // The bar itself and its direct children count, except the run time label, which keeps its own
    // plain hint.
    const bool onBar = widget && (widget == bar || widget->parentWidget() == bar) && widget != m_runTimeLabel;
    if (onBar && e->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(e);
        // Positions are mapped to bar coordinates, because StatusHintAt compares them with the
        // panels' geometry.
        const QPoint barPos = widget == bar ? help->pos() : widget->mapTo(bar, help->pos());
        QToolTip::showText(help->globalPos(), StatusHintAt(barPos), widget);
        return true;
    }
    if (onBar && e->type() == QEvent::ContextMenu) {
        m_updateRateMenu->popup(static_cast<QContextMenuEvent *>(e)->globalPos());
        return true;
    }
    return QMainWindow::eventFilter(watched, e);
}

QLabel *TQRYMainForm::StatusPanel(int index) const
{
    // Returns null for any index outside 0 to 5.
    return (index >= 0 && index < 6) ? m_statusPanels[index] : nullptr;
}

QString TQRYMainForm::StatusHint(int index) const
{
    // Returns an empty hint for a negative index; any index above 5 gets the last panel's hint.
    if (index < 0)
        return QString();
    return QLatin1String(kPanelHints[qMin(index, 5)]);
}

QAction *TQRYMainForm::Action(const QString &objectName) const { return m_actions.value(objectName); }

QMenu *TQRYMainForm::Menu(const QString &objectName) const { return m_menus.value(objectName); }

void TQRYMainForm::SetRunState(tRunState state)
{
    m_runState = state;
    // What each control shows is the run control's rule; the window only
    // binds its actions and menus to it.
    const QAction *salesMode = Action(QStringLiteral("SalesMode1"));
    const QAction *salesOnly = Action(QStringLiteral("SalesOnly1"));
    // The sales filter counts as on only when both entries exist and both are checked.
    const bool salesFilterOn = salesMode && salesMode->isChecked() && salesOnly && salesOnly->isChecked();
    const bool hasString = m_search && !m_search->SearchString().isEmpty();
    const tMainPage page = keyPage();
    // The Notes page can be cleared on its own; the plant it shows is its own.
    const bool plantShown = page == tMainPage::Notes ? m_notesForm && m_notesForm->Notes().CurrentPlant() > 0
                                                     : m_search && m_search->Info() &&
                                                           m_search->Info()->InfoPlant().PlantNumber > 0;
    // RunControlStatesFor turns the state, the page in front, the filter, the search string and
    // the shown plant into the enabled states and captions below.
    const tRunControlStates c = RunControlStatesFor(state, page, salesFilterOn, hasString, plantShown);

    if (QAction *run = Action(QStringLiteral("RunPauseButton"))) {
        run->setText(c.runCaption);
        run->setEnabled(c.runEnabled);
        // The run button is only ever unchecked here, never checked.
        if (!c.runButtonDown)
            run->setChecked(false);
    }
    // A picture set again, even the same one, repaints the button and lays
    // out its tool bar anew; every page change comes here.
    const QIcon glyph = runGlyph(c.runGlyph);
    for (const char *name : {"RunPauseButton", "Start1"})
        if (QAction *a = Action(QLatin1String(name)); a && a->icon().cacheKey() != glyph.cacheKey())
            a->setIcon(glyph);
    if (QAction *start = Action(QStringLiteral("Start1"))) {
        // The menu item keeps its own words while no run is active.
        start->setText(c.runButtonDown ? QLatin1Char('&') + c.runCaption : QStringLiteral("&Start Search"));
        start->setEnabled(c.runEnabled);
    }
    for (const char *name : {"Pause1", "Stop1", "StopButton"})
        if (QAction *a = Action(QLatin1String(name)))
            a->setEnabled(c.pauseStopEnabled);
    for (const char *name : {"ResetInfoButton", "SelnReset1", "FullResetMenu1"})
        if (QAction *reset = Action(QLatin1String(name)))
            reset->setEnabled(c.menusEnabled);
    for (const char *name : {"FileMenu", "EditMenu", "CriteriaMenu", "PrintMenu", "OptionsMenu", "SettingsMenu",
                             "FontsColoursMenu"})
        if (QMenu *m = Menu(QLatin1String(name)))
            m->setEnabled(c.menusEnabled);
    if (QMenu *m = Menu(QStringLiteral("SearchMenu")))
        m->setEnabled(c.searchMenuEnabled);

    for (const char *name : {"FindString1", "FindButton"})
        if (QAction *a = Action(QLatin1String(name)))
            a->setEnabled(c.findEnabled);
    for (const char *name : {"FindNext1", "FindPrevious1", "FindNextButton"})
        if (QAction *a = Action(QLatin1String(name)))
            a->setEnabled(c.findNextEnabled);
    if (QAction *print = Action(QStringLiteral("QuickPrintButton")))
        print->setEnabled(c.quickPrintEnabled);
    for (const char *name : {"PrevPlantButton", "NextPlantButton", "FirstPlant1", "PreviousPlant1", "NextPlant1",
                             "LastPlant1"})
        if (QAction *a = Action(QLatin1String(name)))
            a->setEnabled(c.stepEnabled);
    // Deleting from the list is a command of the Summary List page alone.
    if (QAction *a = Action(QStringLiteral("DeleteSummary1")))
        a->setEnabled(c.menusEnabled && page == tMainPage::SummaryList);
    // The thumbnail maker walks the photo trees a search is reading.
    if (QAction *a = Action(QStringLiteral("ThumbnailProcessor1")))
        a->setEnabled(state != rsRunning && state != rsPaused);
}

bool TQRYMainForm::event(QEvent *e)
{
    // Status tips of menu entries would blank the six panels of the status
    // bar; the panels keep what the search and the builders put there.
    if (e->type() == QEvent::StatusTip)
        return true;
    return QMainWindow::event(e);
}

void TQRYMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Spontaneous show events come from the window system, such as a restore from minimized. Only
    // shows the program itself makes run FormShow.
    if (!event->spontaneous())
        FormShow();
}

void TQRYMainForm::closeEvent(QCloseEvent *event)
{
    // Once a close has been allowed, a later close is accepted without asking again.
    if (m_closing) {
        event->accept();
        return;
    }
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    // The flag is set before FormClose, so a close raised during it is not queried again, and
    // start-up no longer shows the tile screen.
    m_closing = true;
    FormClose();
    event->accept();
}
