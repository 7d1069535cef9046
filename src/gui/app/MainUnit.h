// MainUnit: the main window TQRYMainForm, the shell of the program.
//
// Its named operations stay on it; their rules live in the core (start-up
// texts and checks in app/Startup, preferences in shell/MainPrefs, log lines
// and files in shell/LogWriter). The implementation is split by concern:
//   MainUnit.cpp        layout: pages, tool bar, status bar
//   MainMenus.cpp       the menu bar and the option handlers
//   MainStartup.cpp     start-up, initial load, health, shutdown, restart
//   MainLog.cpp         logging, log page, numbered messages, message panel
//   MainPreferences.cpp GetPreferences, SavePreferences, styles, fonts
//   MainDatabase.cpp    the database load and what it shows while it runs
//   MainSearch.cpp      Run / Pause / Stop and the Summary List commands
//   MainPrint.cpp       the print processor, the print and save commands
//   MainWeb.cpp         web lookups, dictionaries, mail, version check
//   MainNoteBook.cpp    the plant notebook and the transfers into it
//   MainNotes.cpp       the notes page and the saving of its changes
//   MainHelp.cpp        help window and F1, tips, the file information report,
//                       the font name dialog
//   MainCards.cpp       the label window and the plant cards
//   MainFloats.cpp      the floating pages and tool bar, the windows that
//                       follow the main window
//   MainRestore.cpp     the restore point manager
//   MainTiles.cpp       the tile home screen and when it shows
//   MainWhy.cpp         "Why not listed?"
#pragma once

#include "core/base/AppServices.h"
#include "core/base/RunState.h"
#include "core/startup/Startup.h"
#include "core/search/CriteriaBoxes.h"
#include "core/search/MainPages.h"
#include "core/shell/LogWriter.h"
#include "core/shell/MainPrefs.h"
#include "core/base/Prompts.h"
#include "core/print/PrintOut.h"

#include <QDateTime>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QTime>

#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QTabWidget;
class QTextEdit;
class TLinePageView;
class QToolBar;
class TLogPage;
class TMsgForm;
class TPlantDatabase;
class TSearchRunView;
class TLiveCountsView;
class TPhotoForm;
struct tPhotoPrint;
class TSizeRangeDialog;
class TTextEditPage;
class RichPage;
class TMainDatabaseHost;
class TPrintOutForm;
class QPrinter;
class TSlideQueryForm;
class TStyleManager;
class TWebForm;
class TNoteBookForm;
class TNotesForm;
class THelpForm;
class TTipsForm;
class TFontNameDialog;
class TLabelForm;
class TCardSet;
class TRegDumpForm;
class TTileForm;
enum class tTileRequest : int;
class TDescriptionWriter;
class TFontMeasure;
class TFloatingForm;
class TPrefsStore;
struct tFloatRecord;
struct TMainFloats;
struct TMainFloatsDeleter {
    void operator()(TMainFloats *floats) const;
};
class TWhyNotDialog;

// How the program was started; tests replace the folders, the files and the
// actions that leave the process.
struct tShellOptions {
    QString appDir;          // application folder; default: the executable's folder
    // Set for the program as it runs: a build folder keeps every file beside
    // the executables, an installed program writes only into the user's
    // folders. Empty (tests): everything in appDir.
    tProgramLayout layout;
    QString executable;      // default: the running executable
    QStringList arguments;   // program arguments without the program name
    QString prefsFile;       // default: TPrefsStore::DefaultFileName()
    QString lockFile;        // default: TSingleInstance::DefaultLockFileName(prefsFile)
    QString logFolder;       // where log files go; default: the current folder
    QString sentNameServer;  // the socket names are sent to; default: the user's
    // How long the single-instance check waits for a copy that is ending
    // (a restart starts the new copy before the old one has gone).
    int instanceWaitMs = 1100;
    // Starts the program again; default: a detached process.
    std::function<bool(const QString &program, const QStringList &arguments)> launcher;
    // Ends the application's event loop; default: QCoreApplication::exit.
    std::function<void(int code)> terminate;
    // The automatic version check after start-up (window tests turn it off).
    bool versionCheck = true;
    // The tile home screen (window tests that are not about it turn it off).
    bool tileScreen = true;

    static tShellOptions FromApplication();
    // The folders, files and layout of the program `executable` (a build
    // folder's or an installed one's), as that program starts with them.
    static tShellOptions ForProgram(const QString &executable);
};

// A window that keeps preferences of its own takes part in the whole-store
// operations through this interface (Selected Plant page, notes, notebook,
// photo, tile, web, message panel, in that order).
class TPrefsClient {
public:
    virtual ~TPrefsClient() = default;
    virtual void GetPreferences(const TPrefsStore &store) = 0;
    virtual void SavePreferences(TPrefsStore &store) = 0;
    virtual void RestoreDefaults() {}
};
enum tPrefsClientSlot : int { pcInfo = 0, pcNotes, pcNoteBook, pcPhoto, pcTile, pcWeb, pcMsgPanel, pcCount };

class TQRYMainForm : public QMainWindow, public TAppServices {
    Q_OBJECT
public:
    explicit TQRYMainForm(const tShellOptions &options = tShellOptions::FromApplication(),
                          TPrompts *prompts = nullptr, QWidget *parent = nullptr);
    ~TQRYMainForm() override;

    // --- start-up, health, shutdown (MainStartup.cpp) ----------------------
    // Process-level set-up; false when the program must end (a second copy refused).
    bool FormCreate();
    void FormShow();
    void MainIdleHandler();
    void InitialLoad();
    void PrepareForm(bool reload);
    bool LocateDatabase(int kind);
    bool DatabaseFilesPresent() const;
    void InitDatabaseFiles();
    // Loads the database of the current folder again and brings every
    // page that holds its boxes, counts or notes up to date.
    void ReloadDatabase(bool folderChanged);
    void DataSource1Click();
    // "Resynchronise Tables": after its question, the preferences saved, the
    // database's caches deleted and the program started again.
    void ResynchroniseTablesClick();
    QString GetDATpath() const { return m_folders.datPath; }
    bool HelpFileExists() const;
    // The context help entries follow whether the help file is there.
    void UpdateHelpEntries();
    void SetHealthProbs(int index);
    void SetHealthOK() { m_health.SetHealthOK(); }
    void SetHealthMinor() { m_health.SetHealthMinor(); }
    void SetHealthMajor() { m_health.SetHealthMajor(); }
    QString HealthStateText();
    QString HealthProblemText() const;
    void FinaliseHealthStatus();
    void UpdateMainCaption();
    bool FormCloseQuery();
    void FormClose();
    void FormDestroy();
    // What every way out asks before the program lets go of the user's work:
    // a changed notebook ("Plant NoteBook has Unsaved Data"), then a changed
    // note. False when the user chose to stay; then nothing was dropped.
    bool CloseChecks();
    // A restart request: CloseChecks, then the restart. False when the user
    // chose to stay: the program goes on exactly as it was.
    bool AppRestart();
    void AppException(const QString &message);
    bool IsSwitch(const QString &name) const;
    // The health gate of a search run: true when the state allows a search,
    // otherwise the refusal is logged and shown.
    bool HealthGate();
    // What "&Start Search", Ctrl+F3 and the Run button do; until the run
    // controller sets it, only the health gate answers.
    void SetStartSearchHandler(std::function<void()> handler) { m_startSearch = std::move(handler); }
    void SetForcedClose(bool on) { m_forcedClose = on; }
    bool ForcedClose() const { return m_forcedClose; }

    // --- preferences (MainPreferences.cpp) ----------------------------------
    void GetPreferences();
    // False when the file could not be written: the log and the message
    // panel then say which file and why (the store's FailureText).
    bool SavePreferences();
    void ReloadPreferences();
    void RestoreDefaults();
    void ApplyNewSkinStyle(const QString &name);
    void SelectSkinStyle(const QString &name); // a click on a style entry
    void ToolBarText1Click();
    void SetPrefsClient(int slot, TPrefsClient *client);
    QString PrefsFileName() const { return m_options.prefsFile; }

    // --- logging (MainLog.cpp); the TAppServices of the core --------------
    void LogMessage(const QString &text) override;
    void LogMessageForced(const QString &text) override;
    void LogPageLine(const QString &text) override;
    int ShowNumberedError(int code, const QString &text, bool withAbort = false) override;
    int ShowNumberedWarning(int code, const QString &text) override;
    void ShowProcessMessage(int kind, std::uint32_t colour, const QString &text) override;
    THealthStatus &Health() override { return m_health; }
    const tStartupSwitches &Switches() const override { return m_switches; }

    void FloatLogMessage(const QString &text);
    // A window's detail line: written when its flag is on and the program
    // was started with "Log" or "FullLog".
    void LocalLog(int tag, const QString &text);
    void StartupLog(const QString &text);
    void ShowAdvisoryMessage(const QString &text);
    void TabContents(QWidget *sheet, bool isActive);
    void SetLocalSettingsClick(int tag, bool checked);
    void SelectALLSettingsClick();
    void ClearALLSettingsClick();
    void ApplyLogSettings();
    void ShowLogSettings();
    void LogPage1Click(bool checked);
    // A page's tab shown or hidden; a hidden tab is also passed over by
    // Ctrl+Tab and the wheel, which step over disabled tabs only.
    void showPageTab(int index, bool shown);
    void HideLogPage1Click();
    void ClearLogPage1Click();
    void ShowLogPage1Click();
    // Saves the log page to a new dated file; returns its name, or empty on failure.
    QString SaveLogPage(const QString &suffix);
    QString LogFolder() const { return m_options.logFolder; }
    TLogSettings &LogSettings() { return m_logSettings; }

    // --- match limit (MainMenus.cpp) -----------------------------------------
    void MatchSetLimitClick(int limit);
    void MatchOtherLimitClick();
    void MatchesOffClick();
    int MatchLimit() const { return m_settings.MaxMatches; }
    bool MatchesOff() const { return m_settings.MatchesOff; }

    // --- the window's parts ---------------------------------------------------
    QTabWidget *ModePages() const { return m_modePages; }
    QTabWidget *QuickPages() const { return m_quickPages; }
    QTabWidget *CriteriaPages() const { return m_criteriaPages; }
    QWidget *ModePage(tMainPage tag) const;
    QWidget *QuickPage(int tag) const;
    QWidget *CriteriaPage(int tag) const;
    TLinePageView *LogEdit() const;
    TLogPage *LogPage() const { return m_logPage; }
    TMsgForm *MsgForm() const { return m_msgForm; }
    TSlideQueryForm *SlideQueryForm() const { return m_slideForm; }
    QToolBar *MainToolBar() const { return m_toolBar; }
    QLabel *StatusPanel(int index) const;
    QString StatusHint(int index) const;
    QAction *Action(const QString &objectName) const;
    QMenu *Menu(const QString &objectName) const;
    TPrompts &Prompts() { return *m_prompts; }

    // The database: plant table, description codes, genera, side tables.
    TPlantDatabase &Database() { return *m_database; }

    tMainSettings &Settings() { return m_settings; }
    const tAppFolders &Folders() const { return m_folders; }
    QString DatabaseDateText() const { return m_dbDateText; }
    tRunState RunState() const { return m_runState; }
    void SetRunState(tRunState state);
    bool IdleHandlerDone() const { return m_idleDone; }
    int SummaryTextLimit() const { return m_summaryTextLimit; }
    QTime StartTime() const { return m_startTime; }

    static QString HelpFileName(const QString &appDir);
    // The preference values the program starts with in its folders.
    tMainSettings DefaultSettings() const;

    // --- search (MainSearch.cpp) ----------------------------------------------
    // The search pages, the Summary List and the Selected Plant page set up
    // on their sheets; the run bound to the menus and buttons.
    void InitSearch();
    TSearchRunView *SearchView() const { return m_search; }
    // Run / Pause with the kind of the page that shows; Stop.
    void Start1Click();
    void Stop1Click();
    // The controls brought into line again with the state unchanged (after a
    // find string was entered, a page or option changed).
    void UpdateSearchActions();
    bool quickPageShowing(int quickTag) const;
    void showQuickPage(int quickTag);

    // --- live counts (MainCounts.cpp) -------------------------------------------
    // The counts beside the criteria items and the status-bar field, kept in
    // step with every tick, size, filter and option.
    void InitLiveCounts();
    TLiveCountsView *LiveCounts() const { return m_liveCounts; }
    // A criteria box, size or name changed: the counts follow.
    void LiveCountsChanged();

    // --- photographs (MainPhotos.cpp) -------------------------------------------
    // The photo viewer bound to the Selected Plant page, its menu entries and
    // its preferences section.
    void InitPhotos();
    TPhotoForm *PhotoForm() const { return m_photoForm; }
    // Recomputes which plants have a digital photo when due (see PhotoDate);
    // true when the count ran.
    bool SetDigitalPhotoCounts(bool requested);
    void PhotoCountsTest();
    void ThumbnailProcessorClick();
    // Gives the print processor the photo on show in the viewer; false when
    // none is shown.
    bool HandPhotoToPrint();
    // "Print Photograph": the print dialog, then the photo alone on a page.
    void PrintPhotograph(const tPhotoPrint &photo);

    // --- status bar (MainUnit.cpp) ----------------------------------------------
    // UpdateRateClick: the status bar's pop-up menu; 1, 10, 100 or 1000.
    void UpdateRateClick(int rate);
    int UpdateRate() const { return m_updateRate; }
    // The bar's own hint, "Update Rate=%d".
    QString StatusBarHint() const;
    // What the bar shows for the mouse at a point of the bar: the hint of the
    // panel under it (the last panel's beyond the last) and the bar's hint.
    QString StatusHintAt(const QPoint &barPos) const;
    QMenu *UpdateRateMenu() const { return m_updateRateMenu; }

    // --- criteria font, summary format, page marker (MainSearch.cpp) ----------
    // Applies the criteria font to every check-list box and combo box of the
    // search pages and writes "* SetCriteriaFonts ..." to the detail log.
    void SetCriteriaFonts();
    tCriteriaFont CriteriaFont() const;
    void CriteriaFont1Click();       // "Criteria Font..."
    void CriteriaFontLarge1Click();  // "Criteria Font Size +%dpt"
    // A format item of "Summary List Format...".
    void SummaryFormatClick(int format);
    // "Active Page Marker": "*", "Other (^)" (asks) and "None".
    void SetActiveMarker(const QString &marker);
    void ActiveMarkerOtherClick();
    // The reset button's caption, hint and picture for the page in front.
    void UpdateResetButton();
    // "Size Range Selection (%d%%-%d%%)...": the size range dialog.
    void SizeRanges1Click();
    TSizeRangeDialog *SizeRangeDlg() const { return m_sizeRangeDlg; }

    // --- printing and saving (MainPrint.cpp) -----------------------------------
    // The print processor, created at start-up.
    TPrintOutForm *PrintOutForm() const { return m_printOut; }
    // The options of the menus to the processor (before each print).
    void SendPrintOptions();
    // Where a print goes: the current printer, the print preview, a PDF file.
    enum tPrintTarget : int { ptPrinter = 0, ptPreview = 1, ptPdf = 2 };
    // A text page of this window (or of the notebook, which passes its
    // contents page) printed as its own print command prints it; the outcome
    // is reported to the user. Nothing for an empty page.
    tPrintOutcome PrintTextPage(tPrintRange whatToPrint, RichPage &which, const tTextPagePrint &page,
                                tPrintTarget target = ptPrinter);
    // The Selected Plant page's description (or a notebook page) with the
    // current image when withPhoto.
    tPrintOutcome PrintInfoPage(RichPage &which, bool withPhoto, tPrintTarget target = ptPrinter);
    void PrintSummary1Click();
    void QuickPrintClick();
    // The notes of the plant on the Notes page, under a heading naming the plant.
    tPrintOutcome PrintNotesPage(tPrintTarget target);
    void SetQuickPrintMode(int mode); // 0 All, 1 Selection, 2 One
    int QuickPrintMode() const { return m_quickPrintMode; }
    void PrintLogPageClick(tPrintTarget target = ptPrinter);
    void PrinterSetup1Click();
    // "&Save...": the page in front saved as text or RTF.
    void Save1Click();
    // Saves one page with the save dialog; slot 0 Summary List, 1 Selected
    // Plant, 2 NoteBook, 3 Log/Errors (the last names are kept per slot).
    bool SavePageAs(RichPage &page, int slot, bool plainText, const std::function<tLineFont(int)> &styleFont);
    // The name a page was last saved under (empty at start, not stored).
    QString LastSavedName(int slot) const { return slot >= 0 && slot < 4 ? m_lastSaved[slot] : QString(); }
    // --- web and mail (MainWeb.cpp) -------------------------------------------
    TWebForm *WebForm() const { return m_web; }
    // The program's own file name without folder and extension.
    QString ProgramName() const;
    void GenericEmail(const QString &address, const QString &subject, const QString &body);
    void EmailLogPageClick();
    void DefineDictionariesSourceClick();

    // --- the plant notebook (MainNoteBook.cpp) -----------------------------------
    TNoteBookForm *NoteBookForm() const { return m_noteBook; }
    // "This Plant" (0), "Selected Plants" (1) or "All Plants" (2) "Information to NoteBook".
    void SendToNoteBook(int scope);
    void NoteBookFullMessage();
    // First (0), previous, next, last (3) while the notebook's page is in
    // front; false when it is not.
    bool NoteBookStep(int step);
    // --- plant notes (MainNotes.cpp) --------------------------------------------
    void InitNotes();
    TNotesForm *NotesForm() const { return m_notesForm; }
    // A changed note saved or given up before the program, the database or a
    // restart lets go of it; false when the user chose to stay.
    bool NotesSettle(bool cancellable);
    // After a database (re)load: no plant's note is held.
    void NotesDatabaseChanged();
    // "Clear Notes": the note settled, then the page emptied.
    void NotesClear();
    // --- help, tips, file information (MainHelp.cpp) ---------------------------
    // The help window, F1, the tips window and the font name dialog set up.
    void InitHelp();
    // Help for a context: the log lines, then the help window on the
    // context's page (a failure is logged), usable above an open question.
    void HelpButtonClick(int context);
    // The page of a context, after the "* SaveContext" log line.
    QString ContextHelpFile(int context);
    // "Launch Help File": the help window on its contents page.
    void LaunchHelpFile1Click();
    // The context of what the main window shows in front.
    int CurrentHelpContext() const;
    // The help window (made on first use); null before.
    THelpForm *HelpForm() const { return m_helpForm; }
    TTipsForm *TipsForm() const;
    // "Plantora Tips": the next tip; its check mark stays as it was.
    void Tips1Click();
    // The tips entry's enabled state, check and caption from the settings.
    void UpdateTipsEntry();
    // "Application && File Information": the report on the log page.
    void FileInformationClick();
    // The close sequence hides the tips and help windows, which would
    // otherwise keep the program running.
    void HideHelpWindows();
    // The font name dialog, shared by every window that chooses a face.
    TFontNameDialog *FontNameDialog() const { return m_fontNameDialog; }

    // --- "Why not listed?" (MainWhy.cpp) ------------------------------------------
    // The dialog shown with a plant filled in (empty: the one typed last).
    void WhyNotListedClick(const QString &plant);
    // Why the plants a typed text names are not listed by the current search.
    QStringList WhyNotLines(const QString &typed);
    TWhyNotDialog *WhyNotDialog() const { return m_whyDialog; }

    // --- the label window and the plant cards (MainCards.cpp) -------------------
    TLabelForm *LabelForm() const { return m_labelForm; }
    TCardSet *Cards() const { return m_cards; }
    // The close sequence closes the cards and hides the label window, which
    // would otherwise keep the program running.
    void HideCardWindows();

    // --- floating pages and tool bar (MainFloats.cpp); items are tFloatForms --
    // "Float Selected Plant Page", "Float NoteBook", "Float Notes Page",
    // "Float Log/Error Page", "Float ToolBar": refused after a style change
    // for the first three; nothing while the item floats.
    void FloatPage(int which);
    // An item's "Stay On Top" entry.
    void FloatStayOnTopClick(int which, bool on);
    // Docks every floating item; also the first step of closing.
    void CloseAllFloatingForms();
    bool AnyFloating() const;
    bool IsFloating(int which) const;
    // The item's window position, or both coordinates kFloatUnset when it
    // has no window.
    QPoint GetFloatingPosition(int which) const;
    // The item's window, made on its first float; null before.
    TFloatingForm *FloatingForm(int which) const;
    const tFloatRecord &FloatRecord(int which) const;
    // After the main window (or the floating Selected Plant window) was
    // moved or sized: the notes window follows.
    void MoveForms();
    void MoveNotesForm();
    // --- the restore point manager (MainRestore.cpp) ----------------------------
    TRegDumpForm *RegDumpForm() const { return m_regDump; }
    // "Restore Point Manager": the dialog, modal.
    void RestorePointManagerClick();
    // --- the tile home screen (MainTiles.cpp) ------------------------------------
    TTileForm *TileForm() const { return m_tileForm; }
    // Shows the screen when the request and "Tiled Interface Mode..." call for it.
    void ShowTileform(tTileRequest request);

Q_SIGNALS:
    // After the initial load has finished and "Ready!" is shown.
    void startupFinished();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // MainUnit.cpp
    void buildPages();
    void buildToolBar();
    void buildStatusBar();
    QWidget *makePage(const QString &objectName, int tag);
    QTabWidget *tabsOf(QWidget *sheet, int *index) const;
    void applyToolBarLayout();
    static QList<int> tagsOf(QTabWidget *tabs);
    void applyPageOrder(QTabWidget *tabs, const QString &order);

    // MainMenus.cpp
    void buildMenus();
    QAction *addAction(QMenu *menu, const QString &caption, const QString &name, const QString &shortcut = {});
    QAction *addOption(QMenu *menu, const QString &caption, const QString &name, bool tMainSettings::*field);
    QAction *addCheck(QMenu *menu, const QString &caption, const QString &name, bool checked);
    QMenu *addMenu(QMenu *parent, const QString &caption, const QString &name);
    void syncOptionChecks();
    void updateMatchLimitMenu();
    void buildStyleMenu();
    void buildLocalLogMenu();
    void fontsAndColoursMenu(QMenu *menu);
    void chooseFont(const QString &target);
    void chooseColour(const QString &target);
    void printerFontSize();
    void showHelpContext(int context);

    // MainPreferences.cpp
    void applyLogFont();
    void applyWindowPlacement();
    void applyVersionChange(const tVersionChange &change, const QString &storedDbPath);
    void applyStoredStyle();

    // MainLog.cpp
    void writeLogLine(const QString &text);

    // MainSearch.cpp
    tMainPage currentModeTag() const;
    // The page that shows, as the search's rules name it.
    tMainPage currentMainPage() const;
    void applySearchPreferences();
    void updateSummaryFormatMenu(int format);
    void updateActiveMarkerMenu();
    void applySizeRangeFactors();
    // The Summary List in its font ("BF...") with the emphasis settings.
    void applySummaryFont();
    QWidget *summaryEdit() const;
    // "&Flat Buttons" pushed to the buttons of the pages and to the forms.
    void applyFlatButtons();
    // "Enable Web URLs" given to the Selected Plant page and the entries that go on line.
    void applyWebAccess();
    void findString();
    void findNext(bool forward);
    RichPage *findPage(bool &summary);
    void focusFirstInput(QTabWidget *pages);

    // MainPrint.cpp
    void InitPrinting();
    QString askPdfName(const QString &what);
    // Where exports are offered: the Documents folder, or home without one.
    static QString ExportFolder();
    tPrintOutcome runPrint(tPrintTarget target, const QString &what, const std::function<tPrintOutcome()> &print);
    void reportPrint(tPrintOutcome outcome, const QString &what);
    tTextPagePrint summaryPagePrint() const;
    // MainWeb.cpp
    void InitWeb();
    // MainNoteBook.cpp
    void InitNoteBook();
    // MainExport.cpp: "Export Summary List..." (File menu and the list's pop-up).
    void InitExport();
    void ExportSummaryListClick();
    // MainHelp.cpp
    void showStartupTip();
    void ownTips();
    // MainCards.cpp
    void InitCards();
    // MainFloats.cpp
    void InitFloats();
    void getFloatPreferences(const TPrefsStore &store);
    void saveFloatPreferences(TPrefsStore &store);
    void restoreFloatDefaults();
    void floatEvent(int which, int event);
    // The page a key or command acts on: a floating page while its window is
    // the active one, else the page that shows.
    tMainPage keyPage() const;
    // MainPhotos.cpp: the photo viewer follows a window's moves while active says so.
    void followWithPhotoForm(QWidget *window, std::function<bool()> active);
    // MainRestore.cpp
    void InitRestore();
    // MainTiles.cpp
    void InitTiles();
    void applyTiledInterface();
    void tiledHome(bool forced);
    void tileChosen(int result);
    // MainWhy.cpp
    void InitWhy();
    // MainAdvice.cpp: the "Best next" panels, Compare Plants, Plants Like This
    void InitAdvice();

    // MainDatabase.cpp: the database loaders of PrepareForm (description
    // codes, genera and families, plant table, side tables, sizes).
    void createDatabase();
    void LoadDatabaseTables(bool reload);
    void deleteCaches(bool resynchronise = false);
    // The restart itself, once CloseChecks let it go on.
    void restartNow();
    friend class TMainDatabaseHost;

    tShellOptions m_options;
    std::unique_ptr<TPrompts> m_ownPrompts;
    TPrompts *m_prompts = nullptr;
    tStartupSwitches m_switches;
    tAppFolders m_folders;
    tMainSettings m_settings;
    TPrefsSaveState m_saveState;
    TLogWriter m_log;
    TLogSettings m_logSettings;
    THealthStatus m_health;
    std::unique_ptr<TSingleInstance> m_instance;
    std::unique_ptr<TStyleManager> m_styles;
    std::unique_ptr<TPlantDatabase> m_database;
    std::unique_ptr<TMainDatabaseHost> m_databaseHost;
    TSearchRunView *m_search = nullptr;
    std::unique_ptr<TPrefsClient> m_infoPrefs; // the Selected Plant page's section
    TPhotoForm *m_photoForm = nullptr;
    std::unique_ptr<TPrefsClient> m_photoPrefs;
    QString m_descriptionNumbers; // the last list of "Description Numbers Search"
    // Deletes the search before the database it works on goes.
    struct tOwnedObject {
        QPointer<QObject> object;
        ~tOwnedObject() { delete object.data(); }
    } m_searchOwner;
    TPrefsClient *m_prefsClients[pcCount] = {};
    TWebForm *m_web = nullptr;
    std::unique_ptr<TPrefsClient> m_webPrefs;
    TNoteBookForm *m_noteBook = nullptr;
    std::unique_ptr<TPrefsClient> m_noteBookPrefs;
    // The status bar as the page before the notebook's left it, and what
    // the notebook wrote over it while its page was in front.
    struct tNoteBookStatus {
        bool inFront = false;
        QString before[6];
        QString written[6];
        bool wrote[6] = {};
    } m_noteBookStatus;
    TNotesForm *m_notesForm = nullptr;
    std::unique_ptr<TPrefsClient> m_notesPrefs;
    TLabelForm *m_labelForm = nullptr;
    TCardSet *m_cards = nullptr;
    std::shared_ptr<TFontMeasure> m_cardMeasure;
    std::shared_ptr<TDescriptionWriter> m_cardWriter;
    std::unique_ptr<TPrefsClient> m_cardPrefs;
    TRegDumpForm *m_regDump = nullptr;
    TWhyNotDialog *m_whyDialog = nullptr;

    tRunState m_runState = rsNotReady;
    bool m_firstShow = true;
    bool m_idleHooked = false;
    bool m_idleDone = false;
    bool m_forcedClose = false;
    bool m_closing = false;
    bool m_prefsSavedForClose = false; // saved (or given up) in FormCloseQuery
    QString m_prefsFailure;            // FailureText of the last failed save
    QString m_prefsDamage;             // DamagedPrefsText of a preferences file that could not be read
    bool m_styleChangedThisRun = false;
    // The style the preferences are to keep when a restart that applies it
    // was declined (a restored style is not the active one until then).
    QString m_styleToKeep;
    bool m_keepStyle = false;
    int m_summaryTextLimit = 1073741823;
    QTime m_startTime;
    QString m_dbDateText = QStringLiteral("???");
    QString m_appVersion;
    std::function<void()> m_startSearch;
    QStringList m_startupNotes; // lines for the log page once the start-up has cleared it

    QTabWidget *m_modePages = nullptr;
    QTabWidget *m_quickPages = nullptr;
    TLiveCountsView *m_liveCounts = nullptr;
    QTabWidget *m_criteriaPages = nullptr;
    TLogPage *m_logPage = nullptr;
    QToolBar *m_toolBar = nullptr;
    QLabel *m_statusPanels[6] = {};
    QLabel *m_runTimeLabel = nullptr;
    QMenu *m_updateRateMenu = nullptr;
    TSizeRangeDialog *m_sizeRangeDlg = nullptr;
    int m_updateRate = 100;
    TMsgForm *m_msgForm = nullptr;
    TSlideQueryForm *m_slideForm = nullptr;
    QHash<QString, QAction *> m_actions;
    QHash<QString, QMenu *> m_menus;
    QList<QPair<QAction *, bool tMainSettings::*>> m_optionActions;
    QActionGroup *m_matchGroup = nullptr;
    QActionGroup *m_styleGroup = nullptr;
    int m_otherMatchTag = 200;
    TPrintOutForm *m_printOut = nullptr;
    int m_quickPrintMode = 0;
    QString m_lastSaved[4];
    QMenu *m_quickPrintPopup = nullptr;
    THelpForm *m_helpForm = nullptr;
    QPointer<TTipsForm> m_tipsForm; // owned by the tile screen while that shows
    TFontNameDialog *m_fontNameDialog = nullptr;
    // Last: its windows give the pages back before anything else goes.
    std::unique_ptr<TMainFloats, TMainFloatsDeleter> m_floats;
    TTileForm *m_tileForm = nullptr;
    std::unique_ptr<TPrefsClient> m_tilePrefs;
    bool m_tileResetQuiet = false;
};
