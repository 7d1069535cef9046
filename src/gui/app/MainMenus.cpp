// The menu bar of the main window and the handlers of its option entries.
#include "gui/app/MainUnit.h"
#include "gui/app/CodePageMenu.h"

#include "gui/info/InfoUnit.h"
#include "gui/search/LiveCountsView.h"
#include "gui/search/SearchRunView.h"
#include "gui/shell/GuiPrompts.h"
#include "gui/search/LinePageView.h"
#include "gui/shell/LogPage.h"
#include "gui/shell/MsgPanel.h"
#include "core/db/PlantDatabase.h"
#include "core/search/SearchRun.h"
#include "core/shell/SkinStyles.h"
#include "gui/shell/StyleManager.h"

#include <QAction>
#include <QActionGroup>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QUrl>

// Creates the entry with its caption and records it in m_actions under the object name it is
// given. Other code, including the named lookups in syncOptionChecks and updateMatchLimitMenu,
// finds the entry again by that name.
QAction *TQRYMainForm::addAction(QMenu *menu, const QString &caption, const QString &name, const QString &shortcut)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(name);
    // An empty shortcut string leaves the entry with no key binding. Most entries in this file are
    // created without one.
    if (!shortcut.isEmpty())
        a->setShortcut(QKeySequence(shortcut));
    m_actions.insert(name, a);
    return a;
}

// Builds on addAction, so a check entry is also registered by name. The starting check state is
// only set here; nothing links it to a setting.
QAction *TQRYMainForm::addCheck(QMenu *menu, const QString &caption, const QString &name, bool checked)
{
    QAction *a = addAction(menu, caption, name);
    a->setCheckable(true);
    a->setChecked(checked);
    return a;
}

// The pointer-to-member ties the check to one bool in m_settings. The entry starts from that
// field's current value, and the pair is stored in m_optionActions so syncOptionChecks can later
// push the settings back into the checks.
QAction *TQRYMainForm::addOption(QMenu *menu, const QString &caption, const QString &name, bool tMainSettings::*field)
{
    QAction *a = addCheck(menu, caption, name, m_settings.*field);
    m_optionActions.append({a, field});
    // toggled fires for user clicks, for setChecked calls and for QActionGroup exclusivity. So the
    // field follows the check state in every case, e.g. checking "ssp." in its exclusive group
    // unchecks "subsp." and writes SubspMode = false.
    connect(a, &QAction::toggled, this, [this, field](bool on) { m_settings.*field = on; });
    return a;
}

// Registers the submenu in m_menus by name, so Menu(name) can reach it later, as buildStyleMenu
// and updateMatchLimitMenu do.
QMenu *TQRYMainForm::addMenu(QMenu *parent, const QString &caption, const QString &name)
{
    // A null parent makes a top-level menu on the window's menu bar; otherwise the menu is nested
    // under parent.
    QMenu *m = parent ? parent->addMenu(caption) : menuBar()->addMenu(caption);
    m->setObjectName(name);
    m_menus.insert(name, m);
    return m;
}

// Pushes m_settings into the check marks after the settings change outside the menus. It covers
// the option entries, then the entries whose state is derived from a setting rather than bound to
// it.
void TQRYMainForm::syncOptionChecks()
{
    for (const auto &[action, field] : m_optionActions) {
        // The blocker keeps the write-back lambda and any other toggled connection from running
        // while the check is set from the settings. It is released at the end of each loop pass.
        const QSignalBlocker block(action);
        action->setChecked(m_settings.*field);
    }
    // "ssp." has no field of its own; it is the opposite of SubspMode. Checking it in the
    // exclusive group unchecks "subsp.", which writes SubspMode = false, the value it already had.
    if (QAction *ssp = Action(QStringLiteral("Ssp1")))
        ssp->setChecked(!m_settings.SubspMode);
    // The header entry is a plain check whose mark shows whether any extra header text is stored.
    if (QAction *header = Action(QStringLiteral("AddHeader1")))
        header->setChecked(!m_settings.AddHeader.isEmpty());
    // The order must match the four ToolBar Location entries in buildMenus, where the index is
    // stored as TBlocation: Top 0, Left 1, Right 2, Bottom 3.
    const char *locations[] = {"TBTop1", "TBLeft1", "TBRight1", "TBBottom1"};
    // An out-of-range TBlocation, e.g. 7 or -1, marks Top without changing the stored value.
    const int loc = (m_settings.TBlocation >= 0 && m_settings.TBlocation <= 3) ? m_settings.TBlocation : 0;
    // setChecked does not emit triggered, so this only moves the radio mark; TBlocation and
    // applyToolBarLayout are left alone.
    if (QAction *a = Action(QLatin1String(locations[loc])))
        a->setChecked(true);
    // The order must match the tiledModes table in buildMenus, whose index is stored as
    // TiledIfaceMode. Out-of-range values fall back to "Never" the same way as the toolbar
    // location.
    const char *tiled[] = {"TiledNever1", "TiledStartup1", "TiledFullReset1", "TiledAnyReset1"};
    const int mode = (m_settings.TiledIfaceMode >= 0 && m_settings.TiledIfaceMode <= 3) ? m_settings.TiledIfaceMode : 0;
    if (QAction *a = Action(QLatin1String(tiled[mode])))
        a->setChecked(true);
    if (QAction *a = Action(QStringLiteral("ShowLogPage1")))
        a->setChecked(m_settings.ShowLog);
    // The match-limit radio group, its Other caption and the Off check are derived from MaxMatches
    // and MatchesOff there.
    updateMatchLimitMenu();
}

// Builds every top-level menu in bar order: File, Edit, Search, Criteria, Print, Options,
// Settings, Preferences, Local Log and Help. The toolbar actions RunPauseButton, PhotosButton and
// SalesOnlyButton are looked up by name and used directly, so they must already be registered
// before this runs.
void TQRYMainForm::buildMenus()
{
    menuBar()->setObjectName(QStringLiteral("MainMenu"));

    // File
    QMenu *file = addMenu(nullptr, QStringLiteral("&File"), QStringLiteral("FileMenu"));
    // Save is created disabled; nothing in this file enables it.
    addAction(file, QStringLiteral("&Save..."), QStringLiteral("Save1"))->setEnabled(false);
    file->addSeparator();
    connect(addAction(file, QStringLiteral("Define &Data Source..."), QStringLiteral("DataSource1")),
            &QAction::triggered, this, &TQRYMainForm::DataSource1Click);
    // The host hands the code page menu four callbacks, so that menu can read and change the
    // form's state without reaching into it. The callbacks read the chosen page, read the tables'
    // language driver, create check entries and apply a choice.
    tCodePageMenuHost codePages;
    codePages.Chosen = [this] { return m_settings.CodePage; };
    // With no database open, the driver reported to the menu is 0.
    codePages.TablesDriver = [this] { return m_database ? int(m_database->Engine().LanguageDriver(VGPLNAME)) : 0; };
    codePages.AddCheck = [this](QMenu *menu, const QString &caption, const QString &name) {
        return addCheck(menu, caption, name, false);
    };
    // Returning false refuses the choice. The || short-circuits, so NotesSettle(true) is asked
    // only when no search is running or paused.
    codePages.Choose = [this](const QString &codePage) {
        // A reload under a running search would pull the plant table from under it.
        if (m_runState == rsRunning || m_runState == rsPaused || !NotesSettle(true))
            return false;
        // An empty code page means the tables' own language driver decides, which is what the log
        // line reports.
        LogMessage(QStringLiteral("* Text Code Page: %1")
                       .arg(codePage.isEmpty() ? QStringLiteral("as the tables say") : codePage));
        // The new page is stored and written to the preferences before the reload, so the reload
        // happens after the saved setting has changed.
        m_settings.CodePage = codePage;
        SavePreferences();
        ReloadDatabase(false);
        return true;
    };
    // The code page submenu is created under File and handed to TCodePageMenu together with the
    // callbacks.
    new TCodePageMenu(addMenu(file, QStringLiteral("Text &Code Page"), QStringLiteral("CodePageMenu")), codePages);
    connect(addAction(file, QStringLiteral("Resynchronise Tables"), QStringLiteral("Resync1")), &QAction::triggered,
            this, &TQRYMainForm::ResynchroniseTablesClick);
    addAction(file, QStringLiteral("Save Descr Tables"), QStringLiteral("SaveDescrTables1"));
    addAction(file, QStringLiteral("Sort Names List"), QStringLiteral("SortNames1"));
    file->addSeparator();
    connect(addAction(file, QStringLiteral("E&xit"), QStringLiteral("Exit1")), &QAction::triggered, this,
            &QWidget::close);

    // Edit
    QMenu *edit = addMenu(nullptr, QStringLiteral("&Edit"), QStringLiteral("EditMenu"));
    addAction(edit, QStringLiteral("Find &String"), QStringLiteral("FindString1"), QStringLiteral("Ctrl+F"))->setEnabled(false);
    addAction(edit, QStringLiteral("Find Ne&xt"), QStringLiteral("FindNext1"), QStringLiteral("F3"))->setEnabled(false);
    addAction(edit, QStringLiteral("Find Previous"), QStringLiteral("FindPrevious1"))->setEnabled(false);
    edit->addSeparator();
    addAction(edit, QStringLiteral("Delete Selected Summary Plant(s)"), QStringLiteral("DeleteSummary1"))->setEnabled(false);

    // Search
    QMenu *search = addMenu(nullptr, QStringLiteral("&Search"), QStringLiteral("SearchMenu"));
    // Ctrl+F3 starts a search. Pause is built but hidden here, so this menu shows only Start and
    // Stop.
    QAction *start = addAction(search, QStringLiteral("&Start Search"), QStringLiteral("Start1"), QStringLiteral("Ctrl+F3"));
    QAction *pause = addAction(search, QStringLiteral("&Pause Search"), QStringLiteral("Pause1"), QStringLiteral("Ctrl+S"));
    pause->setVisible(false);
    addAction(search, QStringLiteral("S&top Search"), QStringLiteral("Stop1"), QStringLiteral("Ctrl+Q"));
    search->addSeparator();
    addAction(search, QStringLiteral("First Plant"), QStringLiteral("FirstPlant1"), QStringLiteral("Shift+F9"))->setEnabled(false);
    addAction(search, QStringLiteral("Previous Plant"), QStringLiteral("PreviousPlant1"), QStringLiteral("F9"))->setEnabled(false);
    addAction(search, QStringLiteral("Next Plant"), QStringLiteral("NextPlant1"), QStringLiteral("F10"))->setEnabled(false);
    addAction(search, QStringLiteral("Last Plant"), QStringLiteral("LastPlant1"), QStringLiteral("Shift+F10"))->setEnabled(false);
    addAction(search, QStringLiteral("Show Selected Plant's Information"), QStringLiteral("PlantInfoData1"),
              QStringLiteral("F12"));
    search->addSeparator();
    addAction(search, QStringLiteral("Description Numbers Search"), QStringLiteral("DescNumSearch1"),
              QStringLiteral("Ctrl+Shift+F3"))->setVisible(false);
    QAction *plantList = addAction(search, QStringLiteral("Plant List Generation"), QStringLiteral("PlantList1"));
    plantList->setVisible(false);
    addCheck(search, QStringLiteral("Demonstration Mode"), QStringLiteral("Demo1"), false);
    // With no start callback installed, a start request goes to HealthGate instead. The menu entry
    // and the toolbar button share this path.
    auto startSearch = [this] {
        if (m_startSearch)
            m_startSearch();
        else
            HealthGate();
    };
    connect(start, &QAction::triggered, this, startSearch);
    // The toolbar button is checkable. When no search can actually start, its check is cleared
    // first so the button does not stay pressed, then the same start path runs.
    connect(Action(QStringLiteral("RunPauseButton")), &QAction::triggered, this, [this, startSearch] {
        if (!m_startSearch)
            Action(QStringLiteral("RunPauseButton"))->setChecked(false);
        startSearch();
    });

    // Criteria
    QMenu *criteria = addMenu(nullptr, QStringLiteral("&Criteria"), QStringLiteral("CriteriaMenu"));
    // Each tag is 10 plus the quick search page index; e.g. "Keyword Search", tag 12, selects
    // QuickPage(2). Captions, names and keys are Latin-1 literals turned into QStrings when the
    // entries are added.
    struct tPageEntry {
        const char *caption;
        const char *name;
        const char *key;
        int tag;
    } pages[] = {
        {"&Basic Search", "BasicSearch1", "F4", 10},          {"Genus+Sp&ecies Search", "GenusSpecies1", "F5", 11},
        {"&Keyword Search", "KeywordSearch1", "F6", 12},      {"&Common Name Search", "CommonNameSearch1", "F7", 13},
        {"Plant Number Search", "PlantNumberSearch1", "F8", 14}, {"Sounds Like Search", "SoundsLike1", "Shift+F5", 15},
    };
    for (const tPageEntry &p : pages) {
        QAction *a = addAction(criteria, QLatin1String(p.caption), QLatin1String(p.name), QLatin1String(p.key));
        // Copied into a local so the lambda captures the number rather than a reference to the
        // loop variable.
        const int tag = p.tag;
        connect(a, &QAction::triggered, this, [this, tag] {
            // The quick searches mode page is shown first, so its tab change is visible. If
            // QuickPage returns null for the index, only the mode page changes.
            m_modePages->setCurrentWidget(ModePage(tMainPage::QuickSearches));
            if (QWidget *page = QuickPage(tag - 10))
                m_quickPages->setCurrentWidget(page);
        });
    }
    criteria->addSeparator();
    // Treats all criteria tabs followed by all quick search tabs as one ring and steps along it,
    // switching the mode page when the ring crosses between the two tab widgets. It does nothing
    // unless the current mode page is one of those two.
    auto cycle = [this](int direction) {
        const tMainPage tag = currentModeTag();
        if (tag != tMainPage::NormalSearch && tag != tMainPage::QuickSearches)
            return;
        QList<QPair<QTabWidget *, int>> order;
        for (int i = 0; i < m_criteriaPages->count(); ++i)
            order.append({m_criteriaPages, i});
        for (int i = 0; i < m_quickPages->count(); ++i)
            order.append({m_quickPages, i});
        QTabWidget *tabs = tag == tMainPage::NormalSearch ? m_criteriaPages : m_quickPages;
        // The current position is the pair of the visible tab widget and its current tab. For the
        // normal search page that is a criteria tab; for the quick search page it is a quick tab.
        int pos = int(order.indexOf(QPair<QTabWidget *, int>(tabs, tabs->currentIndex())));
        // Adding order.size() keeps the sum non-negative when stepping back. E.g. with 3 criteria
        // and 6 quick tabs, Previous from position 0 gives (0 - 1 + 9) % 9 = 8, the last quick
        // tab; Next from 8 gives 0, the first criteria tab.
        pos = int((pos + direction + order.size()) % order.size());
        const auto &next = order[pos];
        // The mode page must follow the tab widget that owns the new position before that tab is
        // selected.
        m_modePages->setCurrentWidget(ModePage(next.first == m_criteriaPages ? tMainPage::NormalSearch : tMainPage::QuickSearches));
        next.first->setCurrentIndex(next.second);
    };
    connect(addAction(criteria, QStringLiteral("Ne&xt Page"), QStringLiteral("Next1"), QStringLiteral("Ctrl+N")),
            &QAction::triggered, this, [cycle] { cycle(1); });
    connect(addAction(criteria, QStringLiteral("Pre&vious Page"), QStringLiteral("Previous1"), QStringLiteral("Ctrl+P")),
            &QAction::triggered, this, [cycle] { cycle(-1); });
    criteria->addSeparator();
    // Neither reset entry is connected in this file; they are only created and registered by name.
    addAction(criteria, QStringLiteral("Clear Criteria Selections Only"), QStringLiteral("SelnReset1"));
    addAction(criteria, QStringLiteral("Full Reset"), QStringLiteral("FullResetMenu1"));

    // Print
    QMenu *print = addMenu(nullptr, QStringLiteral("&Print"), QStringLiteral("PrintMenu"));
    // Print Summary List is created disabled.
    addAction(print, QStringLiteral("Print Summary List"), QStringLiteral("PrintSummary1"))->setEnabled(false);
    QMenu *quickPrint = addMenu(print, QStringLiteral("Quick Print Mode (All)"), QStringLiteral("QuickPrintMenu"));
    // An exclusive group, so exactly one quick print mode carries a mark. "Print All" starts
    // checked.
    auto *quickGroup = new QActionGroup(this);
    for (const char *mode : {"Print All", "Print Selection", "Print One"}) {
        // The object name is the caption without spaces plus "1", e.g. "Print Selection" becomes
        // "PrintSelection1".
        QAction *a = addCheck(quickPrint, QLatin1String(mode), QString::fromLatin1(mode).remove(u' ') + u'1',
                              QLatin1String(mode) == QLatin1String("Print All"));
        quickGroup->addAction(a);
        connect(a, &QAction::triggered, this, [quickPrint, mode] {
            // mid(6) drops the leading "Print ", so choosing "Print Selection" retitles the
            // submenu "Quick Print Mode (Selection)". Capturing mode is valid because it points at
            // a string literal.
            quickPrint->setTitle(QStringLiteral("Quick Print Mode (%1)").arg(QString::fromLatin1(mode).mid(6)));
        });
    }
    print->addSeparator();
    addOption(print, QStringLiteral("Print RUN Number "), QStringLiteral("PrintRUN1"), &tMainSettings::PrintRUN);
    addOption(print, QStringLiteral("Print Major Criteria"), QStringLiteral("PrintCriteria1"), &tMainSettings::PrintCriteria);
    addOption(print, QStringLiteral("Print Summary Names Only"), QStringLiteral("SummaryNames1"), &tMainSettings::SummaryNames);
    addOption(print, QStringLiteral("Include Plant Sizes"), QStringLiteral("SummarySizes1"), &tMainSettings::SummarySizes);
    addOption(print, QStringLiteral("Include Grower No's"), QStringLiteral("SummaryGrowers1"), &tMainSettings::SummaryGrowers);
    // A plain check, not an option. Its mark only shows whether header text exists, and clicking
    // it opens the text prompt.
    QAction *header = addCheck(print, QStringLiteral("Additional Print Header..."), QStringLiteral("AddHeader1"), false);
    // Triggering a checkable entry flips its mark before this runs. The final setChecked overrides
    // that flip, so cancelling on a checked entry leaves it checked, and clearing the text removes
    // the mark.
    connect(header, &QAction::triggered, this, [this, header] {
        QString text = m_settings.AddHeader;
        // Text is stored trimmed and only when the prompt returns true. A text of spaces only
        // therefore clears the header.
        if (m_prompts->InputQuery(QStringLiteral("Additional Header Line"), QStringLiteral("Enter String to add to Header"), text))
            m_settings.AddHeader = text.trimmed();
        header->setChecked(!m_settings.AddHeader.isEmpty());
    });
    addOption(print, QStringLiteral("Prevent Printing"), QStringLiteral("NoPrinting1"), &tMainSettings::NoPrinting);

    // Options
    QMenu *options = addMenu(nullptr, QStringLiteral("&Options"), QStringLiteral("OptionsMenu"));
    addOption(options, QStringLiteral("Auto &Clear"), QStringLiteral("AutoClear1"), &tMainSettings::AutoReset);
    // A plain check with no setting or handler in this file. The same holds for the other addCheck
    // entries below that are not connected here.
    addCheck(options, QStringLiteral("Clear Log Page each Run"), QStringLiteral("ClearLogEachRun1"), false);
    addOption(options, QStringLiteral("Full &Reset"), QStringLiteral("FullReset1"), &tMainSettings::FullReset);
    QMenu *modes = addMenu(options, QStringLiteral("Selected Plant Modes"), QStringLiteral("SelectedPlantModesMenu"));
    addOption(modes, QStringLiteral("Auto Show on Step"), QStringLiteral("AutoInfo1"), &tMainSettings::AutoInfo);
    addCheck(modes, QStringLiteral("Auto Show after Search"), QStringLiteral("AutoShowAfterSearch1"), true);
    addOption(modes, QStringLiteral("Show with DoubleClick"), QStringLiteral("DoubleClick1"), &tMainSettings::DoubleClick);
    options->addSeparator();
    addCheck(options, QStringLiteral("Sort by Plant Number"), QStringLiteral("SortByNumber1"), false);
    addOption(options, QStringLiteral("Show OLD Plants"), QStringLiteral("ShowOld1"), &tMainSettings::ShowOld);
    addOption(options, QStringLiteral("Quick Searches Require Description"), QStringLiteral("QuickDescr1"),
              &tMainSettings::QuickDescr);
    QAction *photos = addCheck(options, QStringLiteral("Digital Photo(s) Must Exist"), QStringLiteral("DigitalPhotos1"), false);
    // Two-way link between the menu check and the Photos toolbar button. The loop stops because
    // setChecked with an unchanged state emits no toggled.
    connect(photos, &QAction::toggled, Action(QStringLiteral("PhotosButton")), &QAction::setChecked);
    connect(Action(QStringLiteral("PhotosButton")), &QAction::toggled, photos, &QAction::setChecked);
    addCheck(options, QStringLiteral("Best Related Description"), QStringLiteral("BestRelated1"), true);
    addOption(options, QStringLiteral("Show &Live Counts"), QStringLiteral("LiveCounts1"), &tMainSettings::LiveCounts);

    // The submenu title shows the current limit or the Off state. updateMatchLimitMenu rewrites it
    // on every change.
    QMenu *match = addMenu(options, MatchLimitCaption(m_settings.MaxMatches, m_settings.MatchesOff), QStringLiteral("MatchLimitMenu"));
    m_matchGroup = new QActionGroup(this);
    // Fixed limits of 1, 10, 100 and 1000, with 100 checked at first. The names MatchLimit<n> are
    // how updateMatchLimitMenu finds the entry for a limit.
    for (int limit : {1, 10, 100, 1000}) {
        QAction *a = addCheck(match, QString::number(limit), QStringLiteral("MatchLimit%1").arg(limit), limit == 100);
        a->setData(limit);
        m_matchGroup->addAction(a);
        connect(a, &QAction::triggered, this, [this, limit] { MatchSetLimitClick(limit); });
    }
    // "Other" joins the same exclusive group, so a custom limit and a fixed limit never both show
    // a mark.
    QAction *other = addCheck(match, QStringLiteral("Other"), QStringLiteral("MatchLimitOther"), false);
    m_matchGroup->addAction(other);
    connect(other, &QAction::triggered, this, &TQRYMainForm::MatchOtherLimitClick);
    match->addSeparator();
    // Off is outside the group, so it can be checked together with any limit. Its mark flips on
    // the click and is then set again from MatchesOff by MatchesOffClick.
    QAction *off = addCheck(match, QStringLiteral("Off (No Limit)"), QStringLiteral("MatchesOff1"), false);
    connect(off, &QAction::triggered, this, &TQRYMainForm::MatchesOffClick);

    options->addSeparator();
    addCheck(options, QStringLiteral("Enable Sales Mode"), QStringLiteral("SalesMode1"), true);
    QAction *salesOnly = addCheck(options, QStringLiteral("Show Sales Plants Only"), QStringLiteral("SalesOnly1"), true);
    // Same two-way link as the photos check, with the Sales Only toolbar button.
    connect(salesOnly, &QAction::toggled, Action(QStringLiteral("SalesOnlyButton")), &QAction::setChecked);
    connect(Action(QStringLiteral("SalesOnlyButton")), &QAction::toggled, salesOnly, &QAction::setChecked);
    // Runs for a change from either the menu or the button, because the button's toggle reaches
    // this check through the link above.
    connect(salesOnly, &QAction::toggled, this, [this] {
        UpdateMainCaption();
        SetRunState(m_runState); // the Run picture shows the sales filter
    });
    options->addSeparator();
    addOption(options, QStringLiteral("Show Status Line"), QStringLiteral("StatusLine1"), &tMainSettings::STSline);
    addOption(options, QStringLiteral("Emphasize Plant Names"), QStringLiteral("Emphasize1"), &tMainSettings::Emphasize);
    // "subsp." is bound to SubspMode while "ssp." is not; exclusivity makes "ssp." the inverse of
    // the setting. If SubspMode starts false, neither is marked until syncOptionChecks checks
    // "ssp.".
    auto *subspGroup = new QActionGroup(this);
    QAction *subsp = addOption(options, QStringLiteral("subsp."), QStringLiteral("Subsp1"), &tMainSettings::SubspMode);
    QAction *ssp = addCheck(options, QStringLiteral("ssp."), QStringLiteral("Ssp1"), false);
    subspGroup->addAction(subsp);
    subspGroup->addAction(ssp);
    addOption(options, QStringLiteral("Allow &Editing"), QStringLiteral("AllowEdit1"), &tMainSettings::AllowEdit);
    options->addSeparator();
    QMenu *format = addMenu(options, QStringLiteral("Summary List Format..."), QStringLiteral("SummaryFormatMenu1"));
    auto *formatGroup = new QActionGroup(this);
    // The row index, 0 Normal, 1 Reduced, 2 Single Line, is what SummaryFormatClick receives.
    // Normal starts checked.
    const char *formats[][2] = {{"Normal", "SummaryNormal1"}, {"Reduced", "SummaryReduced1"},
                                {"Single Line", "SummarySingle1"}};
    for (int f = 0; f < 3; ++f) {
        QAction *a = addCheck(format, QLatin1String(formats[f][0]), QLatin1String(formats[f][1]), f == 0);
        formatGroup->addAction(a);
        connect(a, &QAction::triggered, this, [this, f] { SummaryFormatClick(f); });
    }

    // Settings
    QMenu *settings = addMenu(nullptr, QStringLiteral("Se&ttings"), QStringLiteral("SettingsMenu"));
    // Fonts & Colours becomes the first submenu under Settings.
    fontsAndColoursMenu(settings);
    QMenu *pub = addMenu(settings, QStringLiteral("Publication Filter"), QStringLiteral("PublicationFilterMenu"));
    addCheck(pub, QStringLiteral("Pub. Filter Enabled"), QStringLiteral("PubFilter1"), false);
    pub->addSeparator();
    addCheck(pub, QStringLiteral("Public"), QStringLiteral("PubPublic1"), true);
    addCheck(pub, QStringLiteral("VGS Only"), QStringLiteral("PubVGS1"), false);
    addCheck(pub, QStringLiteral("Sales Only"), QStringLiteral("PubSales1"), false);
    addCheck(pub, QStringLiteral("Other Pub"), QStringLiteral("PubOther1"), false);
    connect(addAction(settings, QStringLiteral("Size Range Selection (60%-120%)..."), QStringLiteral("SizeRanges1")),
            &QAction::triggered, this, &TQRYMainForm::SizeRanges1Click);
    // Left empty here; buildStyleMenu fills it, finding it through this name.
    addMenu(settings, QStringLiteral("Skin Style"), QStringLiteral("SkinStyleMenu"));
    // The marker entries pass "*" for the asterisk and a single space for none. The Other entry
    // delegates to ActiveMarkerOtherClick.
    QMenu *marker = addMenu(settings, ActiveMarkerCaption(QStringLiteral("*")), QStringLiteral("ActiveMarkerMenu"));
    auto *markerGroup = new QActionGroup(this);
    QAction *asterisk = addCheck(marker, QStringLiteral("Asterisk (*)"), QStringLiteral("MarkerAsterisk1"), true);
    QAction *otherMarker = addCheck(marker, QStringLiteral("Other (^)"), QStringLiteral("MarkerOther1"), false);
    QAction *noMarker = addCheck(marker, QStringLiteral("None"), QStringLiteral("MarkerNone1"), false);
    for (QAction *a : {asterisk, otherMarker, noMarker})
        markerGroup->addAction(a);
    connect(asterisk, &QAction::triggered, this, [this] { SetActiveMarker(QStringLiteral("*")); });
    connect(otherMarker, &QAction::triggered, this, &TQRYMainForm::ActiveMarkerOtherClick);
    connect(noMarker, &QAction::triggered, this, [this] { SetActiveMarker(QStringLiteral(" ")); });
    settings->addSeparator();
    QAction *tbText = addCheck(settings, QStringLiteral("ToolBar Buttons with Text"), QStringLiteral("ToolBarText1"), true);
    connect(tbText, &QAction::triggered, this, &TQRYMainForm::ToolBarText1Click);
    QMenu *tbLocation = addMenu(settings, QStringLiteral("ToolBar Location"), QStringLiteral("ToolBarLocationMenu"));
    auto *locGroup = new QActionGroup(this);
    // The index i stored in TBlocation must keep the same order as the locations array in
    // syncOptionChecks.
    const char *locations[][2] = {{"Top", "TBTop1"}, {"Left", "TBLeft1"}, {"Right", "TBRight1"}, {"Bottom", "TBBottom1"}};
    for (int i = 0; i < 4; ++i) {
        QAction *a = addCheck(tbLocation, QLatin1String(locations[i][0]), QLatin1String(locations[i][1]), i == 0);
        locGroup->addAction(a);
        connect(a, &QAction::triggered, this, [this, i] {
            m_settings.TBlocation = i;
            applyToolBarLayout();
        });
    }
    tbLocation->addSeparator();
    // On a click QAction emits toggled before triggered. So the option's lambda has already
    // written TBflat when applyToolBarLayout runs.
    connect(addOption(tbLocation, QStringLiteral("Flat ToolButtons"), QStringLiteral("TBflat1"), &tMainSettings::TBflat),
            &QAction::triggered, this, [this] { applyToolBarLayout(); });
    addOption(settings, QStringLiteral("&Flat Buttons"), QStringLiteral("Flat1"), &tMainSettings::Flat);
    settings->addSeparator();
    addOption(settings, QStringLiteral("Close &Warning"), QStringLiteral("CloseWarning1"), &tMainSettings::CloseWarn);
    addOption(settings, QStringLiteral("Automatic Restart on Request"), QStringLiteral("AutoRestart1"),
              &tMainSettings::AutoRestart);
    addOption(settings, QStringLiteral("Save Preferences on Exit"), QStringLiteral("SavePrefsOnExit1"),
              &tMainSettings::AutoSave);
    settings->addSeparator();
    // ShowLogPage1 is also set from ShowLog in syncOptionChecks.
    QAction *showLog = addCheck(settings, QStringLiteral("Show Log/Error Page"), QStringLiteral("ShowLogPage1"), false);
    connect(showLog, &QAction::triggered, this, &TQRYMainForm::LogPage1Click);
    connect(addAction(settings, QStringLiteral("Hide Log/Error Page"), QStringLiteral("HideLogPage1")),
            &QAction::triggered, this, &TQRYMainForm::HideLogPage1Click);
    connect(addAction(settings, QStringLiteral("Clear Log/Error Page"), QStringLiteral("ClearLogPage1")),
            &QAction::triggered, this, &TQRYMainForm::ClearLogPage1Click);
    settings->addSeparator();
    addOption(settings, QStringLiteral("Enable Emails"), QStringLiteral("EnableEmails1"), &tMainSettings::EmailsOK);
    addOption(settings, QStringLiteral("Enable Auto Version Check"), QStringLiteral("EnableVerCheck1"),
              &tMainSettings::VerCheckOK);
    addOption(settings, QStringLiteral("Enable Web URLs"), QStringLiteral("EnableWeb1"), &tMainSettings::WebOK);
    QMenu *tiled = addMenu(settings, QStringLiteral("Tiled Interface Mode..."), QStringLiteral("TiledInterfaceMenu"));
    addOption(tiled, QStringLiteral("Enable Tiled Interface"), QStringLiteral("TiledIface1"), &tMainSettings::TiledIface);
    tiled->addSeparator();
    auto *tiledGroup = new QActionGroup(this);
    // Index i is stored as TiledIfaceMode and must match the tiled array in syncOptionChecks.
    // "Startup + Any Reset" (3) starts checked.
    const char *tiledModes[][2] = {{"Never", "TiledNever1"}, {"On Startup Only", "TiledStartup1"},
                                   {"Startup + Full Reset", "TiledFullReset1"}, {"Startup + Any Reset", "TiledAnyReset1"}};
    for (int i = 0; i < 4; ++i) {
        QAction *a = addCheck(tiled, QLatin1String(tiledModes[i][0]), QLatin1String(tiledModes[i][1]), i == 3);
        tiledGroup->addAction(a);
        connect(a, &QAction::triggered, this, [this, i] { m_settings.TiledIfaceMode = i; });
    }
    tiled->addSeparator();
    addAction(tiled, QStringLiteral("Tiled Home (override)"), QStringLiteral("TiledHome1"))->setEnabled(false);

    // Preferences
    QMenu *prefs = addMenu(nullptr, QStringLiteral("P&references"), QStringLiteral("PreferencesMenu"));
    connect(addAction(prefs, QStringLiteral("&Save Preferences"), QStringLiteral("SavePrefs1")), &QAction::triggered,
            this, [this] {
                // SavePreferences reports success as a bool. On failure, the text in
                // m_prefsFailure is shown as a warning.
                if (SavePreferences())
                    ShowProcessMessage(mkPlantora, clMsgGreen, QStringLiteral("Preferences Saved"));
                else
                    m_prompts->Warning(m_prefsFailure);
            });
    connect(addAction(prefs, QStringLiteral("Reload Preferences"), QStringLiteral("ReloadPrefs1")), &QAction::triggered,
            this, &TQRYMainForm::ReloadPreferences);
    connect(addAction(prefs, QStringLiteral("Restore &Defaults"), QStringLiteral("RestoreDefaults1")),
            &QAction::triggered, this, &TQRYMainForm::RestoreDefaults);
    prefs->addSeparator();
    addAction(prefs, QStringLiteral("Restore Point Manager"), QStringLiteral("RestorePoints1"))->setEnabled(false);

    // The Local Log menu is built here so it falls between Preferences and Help on the bar; it is
    // created hidden.
    buildLocalLogMenu();

    // Help
    QMenu *help = addMenu(nullptr, QStringLiteral("&Help"), QStringLiteral("HelpMenu"));
    QMenu *helpPages = addMenu(help, QStringLiteral("Help Pages"), QStringLiteral("HelpPagesMenu"));
    connect(addAction(helpPages, QStringLiteral("Launch Help File"), QStringLiteral("LaunchHelpFile1")),
            &QAction::triggered, this, &TQRYMainForm::LaunchHelpFile1Click);
    // Each context number is passed to showHelpContext. It is also stored as both the
    // "helpContext" property and the action data.
    struct tHelpEntry {
        const char *caption;
        int context;
    } helpEntries[] = {
        {"Help &Contents...", 1000},         {"&Quick Start Help", 1011},       {"&Really Quick Start Help", 1012},
        {"Names Selection Help", 1013},      {"Criteria Option Selection Help", 1006},
        {"&Marking Information Help", 1015}, {"Plant Information Help", 1020},  {"Photograph Page Help", 1014},
        {"Plant Cards Help", 1039},          {"Plant NoteBook Help", 1050},     {"Plant Notes Help", 1052},
        {"Photographic Images Help", 1038},  {"Error Messages Help", 1016},     {"No Results - Help!", 1003},
        {"Short Cuts", 1017},
    };
    // The context pages open only with the help file: without it an entry
    // would do nothing (see UpdateHelpEntries).
    for (const tHelpEntry &e : helpEntries) {
        // These entries bypass addAction, so they have no object name and are not in m_actions.
        // UpdateHelpEntries finds them by their "helpContext" property instead.
        QAction *a = helpPages->addAction(QLatin1String(e.caption));
        a->setProperty("helpContext", e.context);
        a->setData(e.context);
        const int context = e.context;
        connect(a, &QAction::triggered, this, [this, context] { showHelpContext(context); });
    }
    // Two more help pages placed directly in Help rather than under Help Pages. They carry the
    // same property, so UpdateHelpEntries covers them too.
    for (const tHelpEntry &e : {tHelpEntry{"File Locations", 1019}, tHelpEntry{"New Features in Plantora!", 1046}}) {
        QAction *a = help->addAction(QLatin1String(e.caption));
        a->setProperty("helpContext", e.context);
        a->setData(e.context);
        const int context = e.context;
        connect(a, &QAction::triggered, this, [this, context] { showHelpContext(context); });
    }
    help->addSeparator();
    // Its check mark: a tip at start-up.
    addOption(help, QStringLiteral("Plantora Tips"), QStringLiteral("Tips1"), &tMainSettings::ShowTips);
    // The dictionary pages open through the web form (MainWeb.cpp).
    addAction(help, QStringLiteral("Offline Dictionaries"), QStringLiteral("OfflineDictionaries1"));
    addAction(help, QStringLiteral("Online Dictionaries"), QStringLiteral("OnlineDictionaries1"));
    // The report and the tips entry are bound in MainHelp.cpp.
    addAction(help, QStringLiteral("Application && File Information"), QStringLiteral("AppFileInfo1"))->setEnabled(false);
    help->addSeparator();
    addAction(help, QStringLiteral("Version Check"), QStringLiteral("VersionCheck1"))->setEnabled(false);
    addAction(help, QStringLiteral("Download PlantoraSetup"), QStringLiteral("DownloadSetup1"))->setEnabled(false);
    addAction(help, QStringLiteral("Contact Us..."), QStringLiteral("ContactUs1"))->setEnabled(false);
    addAction(help, QStringLiteral("Thumbnail Processor"), QStringLiteral("ThumbnailProcessor1"))->setEnabled(false);
    help->addSeparator();
    connect(addAction(help, QStringLiteral("About Plantora..."), QStringLiteral("About1")), &QAction::triggered, this,
            [this] {
                // The message includes the version text held in m_appVersion, with the "\r\r" pair
                // breaking the lines.
                m_prompts->Information(QStringLiteral("Plantora V") + m_appVersion
                                       + QStringLiteral("\r\rChoosing Australian native plants from the society's "
                                                        "plant database."));
            });
}

// Builds the Fonts and Colours submenus under the given Settings menu. Each entry hands a target
// key to chooseFont or chooseColour, or calls its own handler.
void TQRYMainForm::fontsAndColoursMenu(QMenu *settings)
{
    QMenu *fc = addMenu(settings, QStringLiteral("Fonts && Colours"), QStringLiteral("FontsColoursMenu"));
    QMenu *fonts = addMenu(fc, QStringLiteral("Fonts"), QStringLiteral("FontsMenu"));
    connect(addAction(fonts, QStringLiteral("Criteria Font..."), QStringLiteral("CriteriaFont1")), &QAction::triggered,
            this, &TQRYMainForm::CriteriaFont1Click);
    // The caption comes from CriteriaFont().OptionCaption(). Since toggled precedes triggered,
    // CriteriaFontLarge1Click already sees the new CFlarge.
    connect(addOption(fonts, CriteriaFont().OptionCaption(), QStringLiteral("CriteriaFontLarge1"), &tMainSettings::CFlarge),
            &QAction::triggered, this, &TQRYMainForm::CriteriaFontLarge1Click);
    fonts->addSeparator();
    connect(addAction(fonts, QStringLiteral("Summary List Font..."), QStringLiteral("SummaryFont1")),
            &QAction::triggered, this, [this] { chooseFont(QStringLiteral("Summary")); });
    connect(addAction(fonts, QStringLiteral("Log/Error Font..."), QStringLiteral("LogFont1")), &QAction::triggered,
            this, [this] { chooseFont(QStringLiteral("Log")); });
    connect(addAction(fonts, QStringLiteral("Emphasis Font..."), QStringLiteral("EmphasisFont1")), &QAction::triggered,
            this, [this] { chooseFont(QStringLiteral("Emphasis")); });
    connect(addAction(fonts, QStringLiteral("Selected Plant Font..."), QStringLiteral("InfoFont1")), &QAction::triggered,
            this, [this] {
                // Without a search view there is nothing to change, and the entry does nothing.
                if (m_search)
                    m_search->Info()->ChoosePageFont();
            });
    // The NoteBook and Notes font entries are created disabled.
    addAction(fonts, QStringLiteral("NoteBook Fonts..."), QStringLiteral("NoteBookFont1"))->setEnabled(false);
    addAction(fonts, QStringLiteral("Notes Page Font..."), QStringLiteral("NotesFont1"))->setEnabled(false);
    connect(addAction(fonts, QStringLiteral("Printer Font Size..."), QStringLiteral("PrinterFontSize1")),
            &QAction::triggered, this, &TQRYMainForm::printerFontSize);
    QMenu *colours = addMenu(fc, QStringLiteral("Colours"), QStringLiteral("ColoursMenu"));
    // The third column is the key chooseColour matches against its own table, so the two lists
    // must use the same keys.
    const char *colourEntries[][3] = {{"Plant Name...", "PlantNameColour1", "Plant"},
                                      {"Synonym Name...", "SynonymColour1", "Syn"},
                                      {"Common Name...", "CommonNameColour1", "Comm"},
                                      {"Summary Background...", "SummaryBackground1", "SummaryBack"},
                                      {"Error/Log Background...", "LogBackground1", "LogBack"}};
    for (const auto &e : colourEntries) {
        const QString target = QLatin1String(e[2]);
        connect(addAction(colours, QLatin1String(e[0]), QLatin1String(e[1])), &QAction::triggered, this,
                [this, target] { chooseColour(target); });
    }
}

// Takes one of "Summary", "Log" or "Emphasis"; any other target does nothing. A true result from
// ChooseFont commits the final font through the same show callback that Apply used.
void TQRYMainForm::chooseFont(const QString &target)
{
    // Apply shows a font as OK would; the dialog gives the font of before
    // back when Cancel follows.
    if (target == QLatin1String("Summary")) {
        // Works on a copy of BF, so the setting changes only through show.
        tFontSpec f = m_settings.BF;
        const tFontApply show = [this](const tFontSpec &s) {
            m_settings.BF = s;
            applySummaryFont();
        };
        if (m_prompts->ChooseFont(QStringLiteral("Select Font Required for Summary List"), f, false, show))
            show(f);
    } else if (target == QLatin1String("Log")) {
        tFontSpec f = m_settings.EF;
        const tFontApply show = [this](const tFontSpec &s) {
            m_settings.EF = s;
            applyLogFont();
        };
        // Unlike the other two targets, this call passes true as ChooseFont's boolean argument.
        if (m_prompts->ChooseFont(QStringLiteral("Select Font Required for Log/Errors Page"), f, true, show))
            show(f);
    } else if (target == QLatin1String("Emphasis")) {
        // The dialog starts from the stored face with fixed 14, true, true and black values. show
        // keeps only the face name, so any other change made in the dialog is dropped.
        tFontSpec f{m_settings.EmphasisFace, 14, true, true, clBlack};
        const tFontApply show = [this](const tFontSpec &s) {
            m_settings.EmphasisFace = s.name;
            applySummaryFont();
        };
        if (m_prompts->ChooseFont(QStringLiteral("Select Font Required for Emphasis Lines"), f, false, show))
            show(f);
    }
}

// Looks up the dialog title for the target key, then edits a colour held as a BGR integer. The
// three name colours live in m_settings; the two backgrounds are read from and written to the
// widgets. An unknown key matches no row and nothing happens.
void TQRYMainForm::chooseColour(const QString &target)
{
    struct tTarget {
        const char *key;
        const char *title;
    } targets[] = {{"Plant", "Emphasized Plant Name Colour"},
                   {"Syn", "Emphasized Synonym Name Colour"},
                   {"Comm", "Emphasized Common Name Colour"},
                   {"SummaryBack", "Summary Background"},
                   {"LogBack", "Error/Log Background Colour"}};
    for (const tTarget &t : targets) {
        if (target != QLatin1String(t.key))
            continue;
        // value points either at the settings field being edited or at scratch, which holds a
        // background colour in the same BGR form.
        std::uint32_t *value = nullptr;
        QWidget *summary = summaryEdit();
        // For SummaryBack with a summary editor, the starting colour is that editor's Base colour;
        // otherwise it is the log editor's.
        std::uint32_t scratch = ColourToBGR(
            (target == QLatin1String("SummaryBack") && summary ? summary : LogEdit())->palette().color(QPalette::Base));
        if (target == QLatin1String("Plant"))
            value = &m_settings.ColorPlant;
        else if (target == QLatin1String("Syn"))
            value = &m_settings.ColorSyn;
        else if (target == QLatin1String("Comm"))
            value = &m_settings.ColorComm;
        else
            value = &scratch;
        // The dialog starts from the current value; a false result means cancel and leaves
        // everything unchanged.
        std::uint32_t chosen = *value;
        if (!m_prompts->ChooseColour(QLatin1String(t.title), chosen))
            return;
        *value = chosen;
        // The log background goes to the log page. The summary background is applied by replacing
        // the Base role in the editor's palette.
        if (target == QLatin1String("LogBack"))
            m_logPage->SetBackground(ColourFromBGR(chosen));
        else if (target == QLatin1String("SummaryBack") && summary) {
            QPalette p = summary->palette();
            p.setColor(QPalette::Base, ColourFromBGR(chosen));
            summary->setPalette(p);
        } else
            applySummaryFont(); // an emphasis colour
        return;
    }
}

// Asks for the printer base font size with a slider from 8 to 14 pt in steps of 1 and presets 9 to
// 13. A cancelled prompt leaves PrintFontSize unchanged.
void TQRYMainForm::printerFontSize()
{
    tSliderRequest r;
    r.caption = QStringLiteral("Printer Base Font Size");
    r.prompt = QStringLiteral("Enter Base Font Size (8..14pt)");
    r.minimum = 8;
    r.maximum = 14;
    r.step = 1;
    r.unit = QStringLiteral("pt");
    r.presets = {9, 10, 11, 12, 13};
    int size = m_settings.PrintFontSize;
    if (m_prompts->SliderQuery(r, size))
        m_settings.PrintFontSize = size;
}

// --- match limit ---------------------------------------------------------------

void TQRYMainForm::updateMatchLimitMenu()
{
    // Refreshes the match limit submenu from MaxMatches and MatchesOff: its title, the Other
    // caption and data, the radio mark and the Off check.
    if (QMenu *m = Menu(QStringLiteral("MatchLimitMenu")))
        m->setTitle(MatchLimitCaption(m_settings.MaxMatches, m_settings.MatchesOff));
    const int limit = m_settings.MaxMatches;
    const bool fixed = IsFixedMatchLimit(limit);
    // A limit in 1..1000 that IsFixedMatchLimit rejects is remembered as the Other value. E.g.
    // MaxMatches 250 gives "Other (250)" with that entry checked. A value outside 1..1000 is shown
    // in the caption but does not replace the remembered one.
    if (!fixed && limit >= 1 && limit <= 1000)
        m_otherMatchTag = limit;
    if (QAction *other = Action(QStringLiteral("MatchLimitOther"))) {
        other->setText(fixed ? QStringLiteral("Other") : QStringLiteral("Other (%1)").arg(limit));
        other->setData(m_otherMatchTag);
    }
    // A fixed limit marks the entry named MatchLimit<limit>, e.g. MatchLimit100; anything else
    // marks Other. Exclusivity clears the previous mark.
    if (QAction *a = fixed ? Action(QStringLiteral("MatchLimit%1").arg(limit)) : Action(QStringLiteral("MatchLimitOther")))
        a->setChecked(true);
    if (QAction *off = Action(QStringLiteral("MatchesOff1")))
        off->setChecked(m_settings.MatchesOff);
}

// Called with the limit from a fixed entry. It only stores the limit and leaves MatchesOff
// unchanged.
void TQRYMainForm::MatchSetLimitClick(int limit)
{
    m_settings.MaxMatches = limit;
    updateMatchLimitMenu();
}

// Opens a slider for a limit from 1 to 1000, starting from the last custom value. If the value is
// OK'd, it becomes MaxMatches.
void TQRYMainForm::MatchOtherLimitClick()
{
    // An Other value not yet set, or out of range, starts the slider at 200.
    if (m_otherMatchTag < 1 || m_otherMatchTag > 1000)
        m_otherMatchTag = 200;
    tSliderRequest r;
    r.caption = QStringLiteral("Maximum Matches Allowed per Search");
    r.prompt = QStringLiteral("Enter Match Limit (1..1000)");
    r.minimum = 1;
    r.maximum = 1000;
    r.step = 100;
    r.unit = QStringLiteral("Matches");
    r.presets = {2, 5, 20, 50, 200, 500};
    int value = m_otherMatchTag;
    if (m_prompts->SliderQuery(r, value)) {
        m_settings.MaxMatches = value;
        // Only a custom value is remembered and turns the Off state off. If the slider lands on a
        // fixed limit such as 10, MatchesOff stays as it was, and the update marks that fixed
        // entry instead of Other.
        if (!IsFixedMatchLimit(value)) {
            m_otherMatchTag = value;
            m_settings.MatchesOff = false;
        }
    }
    // Cancel changes nothing; the radio group still follows the limit.
    updateMatchLimitMenu();
}

// The click has already flipped the mark. Flipping the setting keeps them equal, and the update
// then sets the mark from the setting anyway.
void TQRYMainForm::MatchesOffClick()
{
    m_settings.MatchesOff = !m_settings.MatchesOff;
    updateMatchLimitMenu();
}

// --- skin styles -----------------------------------------------------------------

void TQRYMainForm::buildStyleMenu()
{
    // Each path reported by LoadStyleFolder for the Styles folder under appDir is shown as an
    // error before the menu is rebuilt. The Skin Style submenu created by buildMenus must already
    // be registered under its name.
    for (const QString &bad : m_styles->LoadStyleFolder(m_folders.appDir + QStringLiteral("Styles")))
        m_prompts->Error(QStringLiteral("Invalid Style found in\r") + bad);
    QMenu *menu = Menu(QStringLiteral("SkinStyleMenu"));
    // clear() deletes the entries the menu created earlier. The old group is then deleted, so
    // repeated rebuilds do not pile up entries or groups; deleting a null group at the first build
    // does nothing.
    menu->clear();
    delete m_styleGroup;
    m_styleGroup = new QActionGroup(this);
    for (const QString &name : m_styles->RegisteredNames()) {
        // The "Windows" entry is framed by separators above and below, wherever it falls in the
        // registered order.
        const bool windows = name == QLatin1String("Windows");
        if (windows)
            menu->addSeparator();
        QAction *a = menu->addAction(StyleEntryCaption(name));
        a->setCheckable(true);
        a->setData(name);
        // Style entries are named "Style_<name>" but do not go through addAction, so they are not
        // in m_actions. The style name is also kept as the action data.
        a->setObjectName(QStringLiteral("Style_") + name);
        m_styleGroup->addAction(a);
        connect(a, &QAction::triggered, this, [this, name] { SelectSkinStyle(name); });
        if (windows)
            menu->addSeparator();
    }
}

// --- local log settings --------------------------------------------------------

void TQRYMainForm::buildLocalLogMenu()
{
    // Builds one check per tag in TLogSettings::MenuOrder, named LocalLog<tag>, with the tag also
    // stored as data. The new check state is passed to SetLocalSettingsClick.
    QMenu *menu = addMenu(nullptr, QStringLiteral("&Local Log Settings"), QStringLiteral("LocalLogMenu"));
    for (int tag : TLogSettings::MenuOrder()) {
        QAction *a = addCheck(menu, TLogSettings::Caption(tag), QStringLiteral("LocalLog%1").arg(tag), false);
        a->setData(tag);
        connect(a, &QAction::triggered, this, [this, tag](bool on) { SetLocalSettingsClick(tag, on); });
    }
    menu->addSeparator();
    addOption(menu, QStringLiteral("Save Log on Close"), QStringLiteral("SaveLogOnClose1"), &tMainSettings::SaveOnClose);
    menu->addSeparator();
    connect(addAction(menu, QStringLiteral("Select ALL Settings"), QStringLiteral("SelectAllLog1")),
            &QAction::triggered, this, &TQRYMainForm::SelectALLSettingsClick);
    connect(addAction(menu, QStringLiteral("Clear ALL Settings"), QStringLiteral("ClearAllLog1")), &QAction::triggered,
            this, &TQRYMainForm::ClearALLSettingsClick);
    // The whole menu is hidden by hiding its menu bar action; its entries still exist and are
    // registered by name.
    menu->menuAction()->setVisible(false);
}

// Enables the help context entries only when HelpFileExists reports the help file. It must run
// after buildMenus and again whenever that result may change.
void TQRYMainForm::UpdateHelpEntries()
{
    const bool help = HelpFileExists();
    // findChildren searches recursively, so it reaches the entries owned by the Help menus. Only
    // entries carrying the "helpContext" property are affected, while Tips, the dictionaries and
    // other Help entries keep their own state.
    for (QAction *a : findChildren<QAction *>())
        if (a->property("helpContext").isValid())
            a->setEnabled(help);
}
