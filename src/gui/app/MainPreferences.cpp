// GetPreferences, SavePreferences, ReloadPreferences, RestoreDefaults, the
// skin style and the toolbar-text option of the main window.
#include "gui/app/MainUnit.h"

#include "gui/info/InfoUnit.h"
#include "gui/search/SearchRunView.h"
#include "gui/shell/GuiPrompts.h"
#include "gui/shell/LogPage.h"
#include "gui/shell/MsgPanel.h"
#include "core/shell/SkinStyles.h"
#include "core/startup/PersonalPhotos.h"
#include "gui/shell/StyleManager.h"

#include <QAction>
#include <QActionGroup>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTabWidget>

// Stores a client in one of the pcCount slots, and a slot outside 0 to pcCount-1 is ignored.
// GetPreferences, SavePreferences and RestoreDefaults visit the slots in order and skip null ones,
// so passing null empties a slot.
void TQRYMainForm::SetPrefsClient(int slot, TPrefsClient *client)
{
    if (slot >= 0 && slot < pcCount)
        m_prefsClients[slot] = client;
}

// Reads the preferences file into m_settings and applies it to the window, its pages, the folders
// and every registered client. ReloadPreferences calls it again. A damaged file does not stop the
// reading: the rest of the method still runs against the opened store.
void TQRYMainForm::GetPreferences()
{
    LogMessage(QStringLiteral("* GetPreferences"));
    TPrefsStore store(m_options.prefsFile);
    const tPrefsResult rc = store.Open();
    // Cleared first, so a good read drops the text left by an earlier damaged one.
    m_prefsDamage.clear();
    // Only Corrupt and Unreadable take this branch. Any other result from Open goes straight on to
    // reading.
    if (rc == tPrefsResult::Corrupt || rc == tPrefsResult::Unreadable) {
        // Never fatal: the defaults stand and the file is kept. The copy is
        // made now, so the user can be told where the old file is.
        if (rc == tPrefsResult::Corrupt)
            store.KeepDamagedCopy();
        // Kept in m_prefsDamage so the warning can be shown later, once the window is ready. The
        // last argument tells the text whether the file was unreadable rather than corrupt.
        m_prefsDamage = DamagedPrefsText(store.FileName(), store.BackupFileName(), rc == tPrefsResult::Unreadable);
        QString line = QStringLiteral("* GetPreferences; %1 preferences file, defaults used: %2")
                           .arg(TPrefsStore::ResultText(rc), store.FileName());
        // The "kept as" part is added only when the store reports a backup name.
        if (!store.BackupFileName().isEmpty())
            line += QStringLiteral("; kept as ") + store.BackupFileName();
        // Before the initial load the log page may still be cleared: the line waits.
        if (m_idleDone)
            LogMessageForced(line);
        else
            m_startupNotes << line;
        ShowProcessMessage(mkWarning, clMsgPink,
                           QStringLiteral("Preferences could not be read.\rDefaults are used."));
        // At start-up the box waits until the window is ready.
        if (m_idleDone)
            m_prompts->Warning(m_prefsDamage);
    }

    // Taken before the settings are read, so the version check can compare the stored database
    // path with the default one.
    const tMainSettings defaults = DefaultSettings();
    ReadMainSettings(store, m_settings);
    // Captured now, because applyVersionChange may overwrite m_settings.DBpath.
    const QString storedDb = m_settings.DBpath;

    syncOptionChecks();
    UpdateTipsEntry();
    Action(QStringLiteral("ToolBarText1"))->setChecked(m_settings.TBtext);
    applyToolBarLayout();
    applyLogFont();
    applyWindowPlacement();

    // The version analysis drives both the page-order reset below and applyVersionChange. The
    // stored version and the stored database path are its inputs.
    const tVersionChange change = AnalyseVersionChange(m_settings.Version, m_appVersion, storedDb, defaults.DBpath);
    // The reset has to happen before the mode page order is applied on the next line.
    if (change.changed && change.resetModeOrder)
        m_settings.ModePagesOrder = DefaultResetPageOrder();
    applyPageOrder(m_modePages, m_settings.ModePagesOrder);
    applyPageOrder(m_quickPages, m_settings.QuickPagesOrder);
    applyPageOrder(m_criteriaPages, m_settings.CriteriaPagesOrder);

    // Each dictionary entry is enabled only if its page exists. DictPath is joined by plain
    // concatenation, so it must already end with a separator.
    const bool offline = QFileInfo::exists(m_settings.DictPath + QStringLiteral("VGSdictionaries.html"));
    const bool online = QFileInfo::exists(m_settings.DictPath + QStringLiteral("WEBdictionaries.html"));
    Action(QStringLiteral("OfflineDictionaries1"))->setEnabled(offline);
    // A local page: it opens with web access off too.
    Action(QStringLiteral("OnlineDictionaries1"))->setEnabled(online);
    m_folders.dictPath = m_settings.DictPath;

    // Done before the photo and user folders are copied, because a "No" answer in it replaces
    // PhotoPath and UserPath with their defaults.
    applyVersionChange(change, storedDb);
    m_folders.photoPath = m_settings.PhotoPath;
    // Earlier installed copies stored the read-only shipped folder here.
    if (m_folders.installed)
        m_settings.UserPath = PersonalPhotoFolder(m_options.layout, m_settings.UserPath);
    m_folders.userPath = m_settings.UserPath;

    // The log page shows after its menu entry.
    LogPage1Click(m_settings.ShowLog);

    // The message form and then each client read from the same open store, in slot order.
    m_msgForm->GetPreferences(store);
    for (int slot = 0; slot < pcCount; ++slot)
        if (m_prefsClients[slot])
            m_prefsClients[slot]->GetPreferences(store);
    m_logSettings.Read(store);
    ShowLogSettings();
    getFloatPreferences(store);
    m_saveState.NoteNamesRead(store);
    UpdateMainCaption();
    applySearchPreferences();
}

// Chooses the database folder after a version change. With no change, the stored path is used.
// With a change and a question, "Yes" keeps the stored path and any other answer resets the
// database, photo and user paths to their defaults. With a change and no question, only the
// database path is reset. m_settings.DBpath is then synced so that the next save writes the chosen
// folder.
void TQRYMainForm::applyVersionChange(const tVersionChange &change, const QString &storedDb)
{
    const tMainSettings defaults = DefaultSettings();
    if (!change.changed) {
        m_folders.dbPath = storedDb;
        return;
    }
    LogMessage(QStringLiteral("* GetPreferences; Version changed"));
    if (change.askPaths) {
        if (m_prompts->Confirm(change.question, kYesNoHelp) == mbYes) {
            m_folders.dbPath = storedDb;
        } else {
            m_folders.dbPath = defaults.DBpath;
            m_settings.PhotoPath = defaults.PhotoPath;
            m_settings.UserPath = defaults.UserPath;
        }
    } else {
        m_folders.dbPath = defaults.DBpath;
    }
    m_settings.DBpath = m_folders.dbPath;
    // The caches of another version are rebuilt.
    deleteCaches();
    if (change.reorganisedNote)
        m_prompts->Information(RegistryReorganisedNote());
}

void TQRYMainForm::applyLogFont()
{
    // The stored colour is held in BGR order, which ColourFromBGR turns into a window colour.
    m_logPage->SetLogFont(FontFromSpec(m_settings.EF), ColourFromBGR(m_settings.EF.colour));
}

void TQRYMainForm::applyWindowPlacement()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // A fixed 1280x900 area stands in when there is no primary screen.
    const QRect desk = screen ? screen->availableVirtualGeometry() : QRect(0, 0, 1280, 900);
    int x = ClampWindowCoord(m_settings.MainX, desk.left(), desk.width());
    int y = ClampWindowCoord(m_settings.MainY, desk.top(), desk.height());
    // A stored size larger than the desktop, or a window running off its
    // right or bottom edge, is brought back onto it.
    const int w = qBound(320, m_settings.MainW, qMax(320, desk.width()));
    const int h = qBound(240, m_settings.MainH, qMax(240, desk.height()));
    // Example: left 0, right 1919, x 1800, w 400. Since 2200 is greater than 1920, x becomes 1520.
    // The qMax keeps the left edge on the desktop.
    if (x + w > desk.right() + 1)
        x = qMax(desk.left(), desk.right() + 1 - w);
    if (y + h > desk.bottom() + 1)
        y = qMax(desk.top(), desk.bottom() + 1 - h);
    // The client area is placed where it was saved from, so a window
    // manager's frame does not move the window by its title bar's height at
    // every start.
    setGeometry(x, y, w, h);
    // Only a State of 0 minimises the window. Any other value clears just the minimised flag, so
    // maximised or other flags stay as they are.
    if (m_settings.State == 0)
        setWindowState(windowState() | Qt::WindowMinimized);
    else
        setWindowState(windowState() & ~Qt::WindowMinimized);
}

// Writes the main settings, the log settings, the float windows, the message form, every client
// and the save state to one store. The result of Open is not checked. It returns false, and keeps
// the failure text in m_prefsFailure, only when Close reports anything but Ok.
bool TQRYMainForm::SavePreferences()
{
    LogMessage(QStringLiteral("* SavePreferences"));
    TPrefsStore store(m_options.prefsFile);
    store.Open();
    m_saveState.BeginSave(store);

    const bool minimised = isMinimized();
    const bool normal = !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    // A maximised or minimised window is saved at the place and size it goes
    // back to, as it was in this run.
    const QRect placed = normal ? geometry() : normalGeometry();
    // An empty rectangle, for example when no normal geometry is known, leaves the stored place
    // unchanged. WriteMainSettings is told so through placementKnown.
    const bool placementKnown = !placed.isEmpty();
    if (placementKnown) {
        m_settings.MainX = placed.x();
        m_settings.MainY = placed.y();
        m_settings.MainW = placed.width();
        m_settings.MainH = placed.height();
    }
    m_settings.ModePagesOrder = PageOrderText(tagsOf(m_modePages));
    m_settings.QuickPagesOrder = PageOrderText(tagsOf(m_quickPages));
    m_settings.CriteriaPagesOrder = PageOrderText(tagsOf(m_criteriaPages));
    m_settings.DBpath = m_folders.dbPath;
    // m_keepStyle is set by ApplyNewSkinStyle, so a style chosen this run is saved even while the
    // old style is still active.
    m_settings.SkinStyle = m_keepStyle ? m_styleToKeep : m_styles->ActiveName();
    WriteMainSettings(store, m_settings, m_appVersion, minimised, placementKnown, m_folders.appDir);
    m_logSettings.Write(store);
    saveFloatPreferences(store);
    m_msgForm->SavePreferences(store);
    for (int slot = 0; slot < pcCount; ++slot)
        if (m_prefsClients[slot])
            m_prefsClients[slot]->SavePreferences(store);
    m_saveState.EndSave(store);

    // Success depends only on Close, which is where the file is actually written.
    const tPrefsResult rc = store.Close();
    if (rc != tPrefsResult::Ok) {
        m_prefsFailure = store.FailureText();
        LogMessageForced(QStringLiteral("* SavePreferences; %1 (%2): %3")
                             .arg(TPrefsStore::ResultText(rc), WriteCauseName(store.LastCause()), store.FileName()));
        ShowProcessMessage(mkWarning, clMsgPink, m_prefsFailure);
        return false;
    }
    m_prefsFailure.clear();
    return true;
}

// Rereads the preferences and then refreshes the search page's summary options, its editing and
// its emphasis, which GetPreferences does not touch.
void TQRYMainForm::ReloadPreferences()
{
    GetPreferences();
    applyToolBarLayout();
    // The flat buttons came with the search preferences; editing and the
    // emphasis of both result pages follow their options again.
    if (m_search) {
        m_search->ReadSummaryOptions();
        m_search->Info()->InfoAllowEditing(m_settings.AllowEdit);
        m_search->Info()->EmphasisChanged();
    }
}

// Resets a fixed set of settings: fonts and the printer font come from DefaultSettings, the rest
// are literal values. Fields not named here, such as the folder paths, MainW and MainH, TBtext and
// ShowLog, keep their values. The result is written to the file only if the user answers Yes at
// the end.
void TQRYMainForm::RestoreDefaults()
{
    LogMessage(QStringLiteral("* RestoreDefaults"));
    const tMainSettings d = DefaultSettings();
    m_settings.AutoInfo = true;
    m_settings.AutoReset = true;
    m_settings.Flat = false;
    m_settings.AllowEdit = false;
    m_settings.FullReset = false;
    m_settings.CloseWarn = true;
    m_settings.ShowOld = false;
    m_settings.QuickDescr = true;
    m_settings.AutoSave = true;
    m_settings.TBlocation = 0;
    m_settings.CFname = d.CFname;
    m_settings.CFsize = d.CFsize;
    m_settings.CFdelta = d.CFdelta;
    m_settings.CFlarge = false;
    m_settings.BF.colour = clBlack;
    m_settings.EF.colour = clRed;
    m_settings.PrintRUN = false;
    m_settings.PrintCriteria = false;
    m_settings.SummInfoMode = 0;
    m_settings.NoPrinting = false;
    m_settings.PrinterFont = d.PrinterFont;
    m_settings.PrintFontSize = 10;
    m_settings.MaxMatches = 100;
    m_settings.SmallTips = false;
    // These match the move(200, 100) below.
    m_settings.MainX = 200;
    m_settings.MainY = 100;
    m_settings.State = 1;
    for (QString *order : {&m_settings.ModePagesOrder, &m_settings.QuickPagesOrder, &m_settings.CriteriaPagesOrder})
        *order = DefaultResetPageOrder();
    Action(QStringLiteral("BestRelated1"))->setChecked(true);
    Action(QStringLiteral("DigitalPhotos1"))->setChecked(false);
    Action(QStringLiteral("SalesOnly1"))->setChecked(false);

    syncOptionChecks();
    UpdateTipsEntry();
    applyToolBarLayout();
    applyLogFont();
    // The log background and the summary palette are reset straight to the widgets' defaults, not
    // through m_settings.
    m_logPage->SetBackground(palette().color(QPalette::Base));
    if (QWidget *summary = summaryEdit())
        summary->setPalette(QPalette());
    // The window is un-minimised before it is moved.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    move(200, 100);
    applyPageOrder(m_modePages, m_settings.ModePagesOrder);
    applyPageOrder(m_quickPages, m_settings.QuickPagesOrder);
    applyPageOrder(m_criteriaPages, m_settings.CriteriaPagesOrder);
    restoreFloatDefaults();
    for (int slot = 0; slot < pcCount; ++slot)
        if (m_prefsClients[slot])
            m_prefsClients[slot]->RestoreDefaults();
    applySearchPreferences();
    if (m_prompts->Confirm(QStringLiteral("Save these preferences NOW?"), kYesNo) == mbYes)
        SavePreferences();
}

// --- skin styles -----------------------------------------------------------------

void TQRYMainForm::applyStoredStyle()
{
    // Reads SkinStyle straight from the file rather than from m_settings. An empty name leaves the
    // current style as it is.
    TPrefsStore store(m_options.prefsFile);
    store.Open();
    const QString name = store.ReadString(QStringLiteral("Settings"), QStringLiteral("SkinStyle"), QString());
    if (name.isEmpty())
        return;
    // On success, the menu title and the checked entry follow the active style. Entries are
    // matched by their data, ignoring case.
    if (m_styles->Activate(name)) {
        Menu(QStringLiteral("SkinStyleMenu"))->setTitle(SkinStyleCaption(m_styles->ActiveName()));
        for (QAction *a : m_styleGroup->actions())
            if (a->data().toString().compare(name, Qt::CaseInsensitive) == 0)
                a->setChecked(true);
        return;
    }
    // On failure, the error is shown and an empty name activates the built-in default look.
    m_prompts->Error(QStringLiteral("Could NOT Find \"") + name + QStringLiteral("\" Style.\rReverting to the Default Style."));
    m_styles->Activate(QString());
}

void TQRYMainForm::SelectSkinStyle(const QString &name)
{
    // Choosing the style already active, in any letter case, does nothing.
    if (name.compare(m_styles->ActiveName(), Qt::CaseInsensitive) == 0)
        return;
    m_modePages->setCurrentWidget(ModePage(tMainPage::SelectedPlant));
    // The old style is still active here, so unless a style is already being kept, a save made now
    // stores the old style's name.
    if (m_prompts->Confirm(QStringLiteral("New Style Selected is \"") + name
                               + QStringLiteral("\"\rSave Preferences before applying New Style?"),
                           kYesNoHelp)
        == mbYes)
        SavePreferences();
    // A failed activation leaves the menu, the kept style and the restart prompt untouched.
    if (!m_styles->Activate(name)) {
        m_prompts->Error(QStringLiteral("Failed to Apply new Style: ") + name);
        LogMessage(QStringLiteral("* New Style Failed: ") + name);
        return;
    }
    LogMessage(QStringLiteral("* New Style Applied: ") + name);
    ApplyNewSkinStyle(name);
}

// Updates the menu and marks the chosen name as the one to keep, so every later SavePreferences
// writes it. Then it offers a restart.
void TQRYMainForm::ApplyNewSkinStyle(const QString &name)
{
    Menu(QStringLiteral("SkinStyleMenu"))->setTitle(SkinStyleCaption(name));
    for (QAction *a : m_styleGroup->actions())
        if (a->data().toString().compare(name, Qt::CaseInsensitive) == 0)
            a->setChecked(true);
    m_styleChangedThisRun = true;
    // Saving the preferences keeps this style, whether or not it is active
    // before the restart.
    m_styleToKeep = name;
    m_keepStyle = true;
    // An empty name is the built-in default look: the question names it.
    const QString shown = name.isEmpty() ? TStyleManager::DefaultLookName() : name;
    const QString question = QStringLiteral("Skin Style has been changed to \"") + shown
        + QStringLiteral("\"\rRestart Plantora Required to Finalise this Setting. \r"
                         "(Selected Plant Float is Inhibited until you Do!)\r\rClose and Restart Plantora?");
    // Declining, or close checks that refuse, leaves the style only in memory until the next save.
    if (m_prompts->Confirm(question, kYesNoHelp) != mbYes || !CloseChecks())
        return;
    // Only the SkinStyle key is written, the same key applyStoredStyle reads, rather than running
    // a full SavePreferences.
    TPrefsStore store(m_options.prefsFile);
    store.Open();
    store.WriteString(QStringLiteral("Settings"), QStringLiteral("SkinStyle"), name);
    store.Close();
    restartNow();
}

// There are three outcomes. Cancel, or Yes that the close checks refuse, puts the check mark back.
// No flips the setting in memory only, for the next save and restart. Yes flips it, writes just
// TBtext and restarts.
void TQRYMainForm::ToolBarText1Click()
{
    QAction *entry = Action(QStringLiteral("ToolBarText1"));
    const bool on = m_settings.TBtext; // the state before the click
    const int answer = m_prompts->Confirm(
        QStringLiteral("Do You Want to Restart Plantora NOW to Change\r\"ToolBar Buttons with Text\" to ")
            + (on ? QStringLiteral("OFF") : QStringLiteral("ON"))
            + QStringLiteral("?\r\r(Applies to ALL ToolBars, and only after next Restart)"),
        kYesNoCancel);
    // A restart the close checks hold back changes nothing, as Cancel.
    if (answer == mbCancel || (answer == mbYes && !CloseChecks())) {
        // The click may already have toggled the action, so its check mark is set back to the
        // unchanged setting.
        entry->setChecked(on);
        return;
    }
    m_settings.TBtext = !on;
    entry->setChecked(!on);
    if (answer != mbYes)
        return;
    TPrefsStore store(m_options.prefsFile);
    store.Open();
    store.WriteBool(QStringLiteral("Settings"), QStringLiteral("TBtext"), m_settings.TBtext);
    store.Close();
    restartNow();
}
