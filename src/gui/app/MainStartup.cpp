// Start-up in its three moments, the initial load, the database folder, the
// health status, shutdown, restart and the exception handler.
#include "gui/app/MainUnit.h"

#include "core/help/FileReport.h"

#include "core/db/PlantDatabase.h"
#include "core/tiles/TileScreen.h"
#include "core/dbf/DBFEngine.h"
#include "gui/notebook/NoteBookForm.h"
#include "gui/search/LiveCountsView.h"
#include "gui/search/SearchRunView.h"
#include "gui/shell/LogPage.h"
#include "gui/shell/MsgPanel.h"
#include "core/shell/SkinStyles.h"
#include "gui/shell/StyleManager.h"
#include "core/shell/Switches.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>

bool TQRYMainForm::IsSwitch(const QString &name) const { return ::IsSwitch(m_options.arguments, name); }

bool TQRYMainForm::FormCreate()
{
    // Single instance: a restart starts the new copy while the old one is
    // still ending, so the check waits a little for the lock.
    m_instance = std::make_unique<TSingleInstance>(m_options.lockFile);
    if (!m_instance->Acquire(m_options.instanceWaitMs)) {
        hide();
        if (m_prompts->Confirm(SecondInstanceQuestion(QStringLiteral("Plantora")), kYesNo) != mbYes)
            return false;
    }

    m_log.ResetCounter();
    m_switches = ParseSwitches(m_options.arguments);
    Action(QStringLiteral("DescNumSearch1"))->setVisible(m_switches.DescSearch);
    Action(QStringLiteral("PlantList1"))->setVisible(m_switches.Plist);
    Menu(QStringLiteral("LocalLogMenu"))->menuAction()->setVisible(m_switches.Log);
    if (m_switches.Log)
        m_settings.LocalLog = true;
    if (m_switches.SalesOff)
        Action(QStringLiteral("SalesOnly1"))->setChecked(false);

    // Every supported system counts as a workstation: the large result page.
    m_summaryTextLimit = 1073741823;

    Action(QStringLiteral("VersionCheck1"))->setText(QStringLiteral("Version Check (V%1)").arg(m_appVersion));
    Action(QStringLiteral("OfflineDictionaries1"))
        ->setEnabled(QFileInfo::exists(m_folders.dictPath + QStringLiteral("VGSdictionaries.html")));
    m_logPage->Clear();
    TabContents(m_logPage, false);
    Action(QStringLiteral("FindNext1"))->setEnabled(false);
    Action(QStringLiteral("FindNextButton"))->setEnabled(false);

    if (m_switches.Desc)
        m_switches.AllDescriptions = m_prompts->Confirm(AllDescriptionsQuestion(), kYesNo) == mbYes;

    UpdateMainCaption();
    m_startTime = QTime::currentTime();
    m_runTimeLabel->setText(QStringLiteral("Started %1").arg(m_startTime.toString(QStringLiteral("HH:mm"))));

    buildStyleMenu();
    applyStoredStyle();
    return true;
}

void TQRYMainForm::FormShow()
{
    // The set-up runs on the first show; later shows (after a refused close)
    // keep what the user has changed since.
    if (!m_firstShow)
        return;
    SetHealthOK();
    m_msgForm->SetParentForm(this);
    GetPreferences();

    // No application display name: the window system would append it to
    // every title, and the main title begins with the program's name already.
    UpdateTipsEntry();
    UpdateHelpEntries();
    m_firstShow = false;
    if (!m_idleHooked) {
        m_idleHooked = true;
        QTimer::singleShot(0, this, &TQRYMainForm::MainIdleHandler);
    }
}

void TQRYMainForm::MainIdleHandler()
{
    if (m_idleDone)
        return;
    m_idleDone = true;
    LogMessage(QStringLiteral("* MainIdleHandler; Activated"));
    InitialLoad();
    if (m_settings.LogClear && !m_logSettings.Get(ltMain)) {
        m_logPage->Clear();
        TabContents(m_logPage, false);
        // A missing table or a damaged header stays in sight after the clear.
        if (DatabaseFilesPresent())
            m_database->CheckTableHeaders();
        else
            m_database->ReportMissingTables(m_folders.dbPath);
    }
    FinaliseHealthStatus();
    for (const QString &note : std::as_const(m_startupNotes))
        LogMessageForced(note);
    m_startupNotes.clear();
    // What the start-up found stays on the log page whatever the detail settings.
    LogMessageForced(QStringLiteral("* Plantora V%1 ready; Data: %2 (VGPLNAME=%3); Health: %4; %5")
                         .arg(m_appVersion, m_folders.dbPath, m_dbDateText, THealthStatus::StateName(m_health.State()),
                              m_health.ProblemList()));
    if (!m_closing) {
        if (m_prefsDamage.isEmpty()) {
            ShowProcessMessage(mkPlantora, clMsgGreen, QStringLiteral("Ready!"));
        } else {
            // Said once the window is there, where it cannot be missed.
            ShowProcessMessage(mkWarning, clMsgPink, QStringLiteral("Ready, with default Preferences"));
            m_prompts->Warning(m_prefsDamage);
        }
    }
    LogMessage(QStringLiteral("* MainIdleHandler; Released"));
    Q_EMIT startupFinished();
}

void TQRYMainForm::InitialLoad()
{
    // An installed program's shipped database cannot take the user's notes:
    // on the first start the user gets a copy of it in the data folder.
    if (m_folders.installed && m_folders.dbPath.compare(m_folders.homeDbPath, Qt::CaseInsensitive) == 0
        && !TableFileExists(m_folders.dbPath, VGPLNAME)) {
        QString error;
        if (CopySampleDatabase(m_folders.appDir + QStringLiteral("Data/"), m_folders.dbPath, &error))
            LogMessageForced(QStringLiteral("* InitialLoad; Sample database copied to ") + m_folders.dbPath);
        else
            LogMessageForced(QStringLiteral("!! InitialLoad; ") + error);
    }
    if (!LocateDatabase(VGPLNAME)) {
        m_prompts->Information(DatabaseCancelledText(), kOKHelp);
        m_settings.AutoSave = false;
        syncOptionChecks();
        // Still before the first search: the window closes without a question.
        close();
    }
    LogMessage(QStringLiteral("* InitialLoad; Started"));
    PrepareForm(false);
    QCoreApplication::processEvents();
    LogMessage(QStringLiteral("* InitialLoad; Finished"));
}

bool TQRYMainForm::LocateDatabase(int kind)
{
    QString folder = WithDelimiter(m_folders.dbPath);
    const QString old = folder;
    while (!TableFileExists(folder, kind)) {
        ShowNumberedError(1001, DatabaseNotFoundText(folder));
        QString chosen;
        const QString start = QFileInfo(folder).isDir() ? folder : m_folders.appDir;
        if (!m_prompts->SelectFolder(QStringLiteral("Select Path to ") + DBFFileName(kind), start, chosen))
            return false;
        folder = WithDelimiter(chosen);
    }
    m_folders.dbPath = folder;
    m_settings.DBpath = folder;
    if (folder.compare(old, Qt::CaseInsensitive) != 0
        && m_prompts->Confirm(DatabasePathChangedQuestion(true), kYesNoHelp) == mbYes)
        SavePreferences();
    InitDatabaseFiles();
    return true;
}

bool TQRYMainForm::DatabaseFilesPresent() const { return ::DatabaseFilesPresent(m_folders.dbPath); }

bool TQRYMainForm::HelpFileExists() const { return HelpFilesPresent(m_folders.helpFile); }

void TQRYMainForm::InitDatabaseFiles()
{
    const int rc = DBFInitAll(m_folders.dbPath);
    if (rc != DBFResult::Ok) {
        ShowNumberedError(1011, DBFErrorText(rc) + QStringLiteral(" Error: Could not Initialize Database Files"));
        m_dbDateText = QStringLiteral("???");
    } else if (DBFOpenReadOnly(VGPLNAME) != DBFResult::Ok) {
        m_dbDateText = QStringLiteral("???");
    } else {
        m_dbDateText = DBFFileDate(VGPLNAME);
        DBFClose(VGPLNAME);
    }
    UpdateMainCaption();
}

void TQRYMainForm::ReloadDatabase(bool folderChanged)
{
    InitDatabaseFiles();
    PrepareForm(true);
    FinaliseHealthStatus();
    // Boxes, genera, families, species and counts come from this database now.
    if (m_search)
        m_search->DatabaseLoaded(folderChanged);
    // The criteria index of this database: gathered in its load's pass.
    if (m_liveCounts)
        m_liveCounts->DatabaseLoaded();
    NotesDatabaseChanged();
    UpdateSearchActions();
}

void TQRYMainForm::DataSource1Click()
{
    // A reload under a running search would pull the plant table from under it.
    if (m_runState == rsRunning || m_runState == rsPaused)
        return;
    for (;;) {
        QString folder;
        const QString start = QFileInfo(DBFPath(VGPLNAME)).absolutePath();
        if (!m_prompts->SelectFolder(QStringLiteral("Select Path to Database Files"), start, folder))
            return;
        folder = WithDelimiter(folder);
        if (!::DatabaseFilesPresent(folder)) {
            if (m_prompts->Error(QStringLiteral("DataBase not Found at ") + folder,
                                 Btn(mbCancel) | Btn(mbRetry) | Btn(mbHelp))
                == mbRetry)
                continue;
            return;
        }
        if (!NotesSettle(true))
            return;
        const bool changed = folder.compare(m_folders.dbPath, Qt::CaseInsensitive) != 0;
        m_folders.dbPath = folder;
        m_settings.DBpath = folder;
        if (changed && m_prompts->Confirm(DatabasePathChangedQuestion(false), kYesNoHelp) == mbYes)
            SavePreferences();
        ReloadDatabase(changed);
        return;
    }
}

void TQRYMainForm::ResynchroniseTablesClick()
{
    if (m_runState == rsRunning || m_runState == rsPaused)
        return;
    if (m_prompts->Confirm(ResynchroniseTablesQuestion(), Btn(mbOK) | Btn(mbCancel) | Btn(mbHelp),
                           ResynchroniseTablesHelpContext)
        != mbOK)
        return;
    // The caches go only once nothing the user keeps holds the restart back.
    if (!CloseChecks())
        return;
    SavePreferences();
    deleteCaches(true);
    restartNow();
}

void TQRYMainForm::PrepareForm(bool reload)
{
    LogMessage(QStringLiteral("* PrepareForm; Commence"));
    SetHealthOK();
    SetHealthProbs(0);
    m_statusPanels[5]->setText(CreditLine());
    m_criteriaPages->setCurrentWidget(CriteriaPage(0));
    m_quickPages->setCurrentWidget(QuickPage(0));
    m_modePages->setCurrentWidget(ModePage(tMainPage::SummaryList));

    if (DatabaseFilesPresent()) {
        LoadDatabaseTables(reload);
    } else {
        m_database->ReportMissingTables(m_folders.dbPath);
        SetHealthProbs(hpNoDbfFiles);
        SetHealthMajor();
    }

    // The builders use the status bar for their progress; the credit line stays.
    if (m_statusPanels[5]->text().isEmpty())
        m_statusPanels[5]->setText(CreditLine());
    SetRunState(rsIdle);
    m_quickPages->setCurrentWidget(QuickPage(0));
    m_criteriaPages->setCurrentWidget(CriteriaPage(0));
    m_modePages->setCurrentWidget(ModePage(tMainPage::QuickSearches));
    LogMessage(QStringLiteral("* PrepareForm; Complete"));
}

void TQRYMainForm::SetHealthProbs(int index) { ::SetHealthProbs(m_health, index, *this); }

QString TQRYMainForm::HealthStateText() { return ::HealthStateText(m_health); }

QString TQRYMainForm::HealthProblemText() const { return ::HealthProblemText(m_health); }

void TQRYMainForm::FinaliseHealthStatus()
{
    tHealthExtras extras = HealthExtrasFor(m_folders.dbPath, Action(QStringLiteral("OfflineDictionaries1"))->isEnabled(),
                                           Action(QStringLiteral("Tips1"))->isEnabled(), HelpFileExists());
    extras.prefsReadable = m_prefsDamage.isEmpty();
    ::FinaliseHealthStatus(m_health, extras, *this);
}

bool TQRYMainForm::HealthGate()
{
    if (m_health.SearchAllowed())
        return true;
    const QString report = QString::asprintf(" Report: %s; Code $%04x:", qPrintable(THealthStatus::StateName(m_health.State())),
                                             m_health.Problems())
        + HealthProblemText();
    LogMessageForced(QStringLiteral("* RUN Inhibited: Health Status") + report);
    m_prompts->Error(QStringLiteral("Plantora has detected Critical Problem(s).\rHealth Status") + report
                     + QStringLiteral("\r\rHealth Status Warning: Errors Prevent Operation.\r"
                                      "TIP: (bug?) Restart of Plantora may clear the Error.\r"
                                      "Perform \"Help|Application && File Information\""));
    return false;
}

void TQRYMainForm::UpdateMainCaption()
{
    QAction *salesMode = Action(QStringLiteral("SalesMode1"));
    QAction *salesOnly = Action(QStringLiteral("SalesOnly1"));
    setWindowTitle(MainCaptionText(m_appVersion, m_dbDateText, salesMode && salesMode->isChecked(),
                                   salesOnly && salesOnly->isChecked()));
}

bool TQRYMainForm::FormCloseQuery()
{
    CloseAllFloatingForms();
    LogMessageForced(QStringLiteral("* FormCloseQuery; Forced=") + (m_forcedClose ? QStringLiteral("YES") : QStringLiteral("NO ")));
    bool canClose = false;
    // Kept open to go on with unsaved work (a note, the notebook, the
    // preferences): the window stays on the page the user was on.
    bool keptForWork = false;
    if (m_runState == rsNotReady || m_forcedClose) {
        canClose = true;
    } else if (m_runState == rsRunning || m_runState == rsPaused) {
        canClose = false;
    } else {
        hide();
        canClose = !m_settings.CloseWarn
            || m_prompts->Confirm(CloseQuestion(m_settings.AutoSave), kYesNoHelp) == mbYes;
        if (canClose && !CloseChecks()) {
            canClose = false;
            keptForWork = true;
        }
        if (!canClose)
            show();
    }
    // Preferences that cannot be written are not lost without a word: the
    // user hears why and may stay to fix it.
    m_prefsSavedForClose = false;
    if (canClose && m_settings.AutoSave && m_runState != rsNotReady && !m_forcedClose) {
        m_prefsSavedForClose = true;
        if (!SavePreferences()
            && m_prompts->Confirm(m_prefsFailure + QStringLiteral("\r\rClose Plantora anyway and lose the changed "
                                                                 "Preferences?"),
                                  kYesNo) != mbYes) {
            m_prefsSavedForClose = false;
            canClose = false;
            keptForWork = true;
            show();
        }
    }
    if (!canClose && !keptForWork)
        ShowTileform(tTileRequest::Close);
    LogMessageForced(QStringLiteral("* FormCloseQuery; CanClose=") + (canClose ? QStringLiteral("YES") : QStringLiteral("NO ")));
    return canClose;
}

void TQRYMainForm::FormClose()
{
    hide();
    HideHelpWindows();
    if (m_settings.AutoSave && !m_prefsSavedForClose)
        SavePreferences();
    HideCardWindows();
    m_msgForm->UserMessage(mkPlantora, clMsgRed, 1000, QStringLiteral("Closing Plantora"));
    if (m_settings.SaveOnClose) {
        SaveLogPage(QStringLiteral(".Log"));
        TabContents(m_logPage, true);
    }
    // The panel fades by itself; a bound keeps a stuck timer from holding the close.
    QDeadlineTimer deadline(5000);
    while (m_msgForm->isVisible() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    m_msgForm->StopUserMessage();
    LogMessageForced(QStringLiteral("* FormClose: Closed"));
}

void TQRYMainForm::FormDestroy()
{
    if (m_instance)
        m_instance->Release();
}

bool TQRYMainForm::CloseChecks()
{
    // The notebook first: its No keeps the notebook as it is, while a note's
    // No gives the note up, which must not happen when the notebook then
    // holds the program back.
    if (m_noteBook && m_runState != rsNotReady && !m_noteBook->DataChangedCheck())
        return false;
    return NotesSettle(true);
}

bool TQRYMainForm::AppRestart()
{
    if (!CloseChecks()) {
        LogMessageForced(QStringLiteral("* AppRestart; Cancelled"));
        return false;
    }
    restartNow();
    return true;
}

void TQRYMainForm::restartNow()
{
    if (m_settings.AutoRestart) {
        LogMessage(QStringLiteral("* Terminate/Restart Initiated"));
        const QString params = m_options.arguments.join(u' ');
        if (m_settings.SaveOnClose) {
            LogMessageForced(QStringLiteral("* AppRestart %1 %2").arg(m_options.executable, params));
            SaveLogPage(QStringLiteral(".Log"));
        }
        // The new copy must find the single-instance lock free.
        if (m_instance)
            m_instance->Release();
        if (!m_options.launcher(m_options.executable, m_options.arguments))
            LogMessageForced(QStringLiteral("* AppRestart failed: ") + m_options.executable);
    }
    m_forcedClose = true;
    m_options.terminate(0);
}

void TQRYMainForm::AppException(const QString &message)
{
    m_prompts->Error(message);
    LogMessageForced(QStringLiteral("* AppException - Save Log"));
    SaveLogPage(QStringLiteral("Exc.Log"));
    m_forcedClose = true;
    m_options.terminate(1);
}
