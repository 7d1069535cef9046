// TSearchRunView: the search of the main window put together. It owns the
// run (TSearchRun with its TRunControl), the criteria box models and their
// views on the Normal Search and Basic pages, the size choices, the Summary
// List page and the Selected Plant page, and the name-based pages attached
// to the run. The window hands over its empty sheets and a TSearchWindow
// that answers for its menus, status bar and tabs.
#pragma once

#include "core/base/RunState.h"
#include "gui/info/InfoUnit.h"
#include "gui/search/NamesSearchView.h"
#include "core/search/SearchHost.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QCheckBox;
class QTextEdit;
class TLogPage;
class QTimer;
class TGrowersView;
class RichPage;
class TAppServices;
class TCriteriaBox;
class TCriteriaBoxView;
class TCriteriaBoxes;
class TNamesSearchPages;
class TPlantDatabase;
class TPrompts;
class TRunControl;
class TSearchRun;
class TSizePairView;
class TSummaryList;
class TSummaryPageView;
struct TSizeCriteria;

// What the search needs of the main window beyond the display hooks.
class TSearchWindow : public TSearchHost, public TInfoHost {
public:
    // The check mark of a menu option by its object name ("AutoClear1").
    virtual bool Checked(const QString &actionName) const = 0;
    virtual int MatchLimit() const = 0;
    virtual bool MatchesOff() const = 0;
    virtual int SummaryTextLimit() const = 0;
    // The main window's own detail-log flag ("Main Settings").
    virtual bool MainDetailLog() const = 0;
    // The run state changed: the window brings its controls into line.
    virtual void RunStateChanged(tRunState state) = 0;
    // A criteria box or size choice was changed by the user.
    virtual void CriteriaChanged() {}
    // The Log/Errors page's text, its tab marked as holding news, and the
    // parent of the search's dialogs.
    virtual TLogPage *LogEditor() const { return nullptr; }
    virtual void MarkLogTab() {}
    // The Log/Errors page made visible, if hidden, and brought to the front.
    virtual void ShowLogPageNow() {}
    virtual QWidget *DialogParent() const { return nullptr; }
};

// The window's empty sheets.
struct tSearchSheets {
    QWidget *summary = nullptr;       // "Summary List"
    QWidget *selectedPlant = nullptr; // "Selected Plant"
    QWidget *basic = nullptr;         // "Basic (F4)"
    QWidget *sizes = nullptr;         // "Sizes"
    QWidget *rainfall = nullptr;      // "Rainfall"
    // The box pages by caption: "Form", "Flower", "Foliage", "Position",
    // "Uses", "Habitat", "Origin".
    QHash<QString, QWidget *> boxPages;
    tNamesSearchSheets names;
};

class TSearchRunView : public QObject {
    Q_OBJECT
public:
    TSearchRunView(TPlantDatabase &db, TAppServices &services, TPrompts &prompts,
                   std::unique_ptr<TSearchWindow> window, const tSearchSheets &sheets, QObject *parent = nullptr);
    ~TSearchRunView() override;

    // After the initial load and after every reload: the boxes filled from
    // the description codes, the name pages told, the run ready. After a
    // change to another database the Summary List and the Selected Plant
    // page, whose plant numbers were the old database's, are emptied.
    void DatabaseLoaded(bool otherDatabase = false);

    // --- Run / Pause / Stop ----------------------------------------------------
    // Start1Click with the page that shows: the Normal Search page, the Quick
    // Searches page (with its quick page tag) or any other page (the last
    // kind again). While a run is active it toggles pause.
    void StartClick(bool normalPage, bool quickPage, int quickTag);
    void StopClick();
    bool RunActive() const;
    tRunState State() const;
    // "Finished with %d Matches" etc. come from the run; the time so far.
    QString SearchTimeText() const;
    int MatchCount() const;
    // How often a run refreshes its progress: 1, 10, 100 or 1000 plants.
    bool SetUpdateRate(int rate);
    // The 250 ms run timer that writes the search time to status panel 4.
    void SetRunTimer(bool on);

    // --- Summary List ------------------------------------------------------------
    int PrevPlant();
    int NextPlant();
    int FirstPlant();
    int LastPlant();
    int ShowSelectedPlant();
    void DeleteSelected();
    void CleanupSummary();
    void ClearSummary();
    // A format chosen by the user: between Single Line and the other two the
    // reset that "Full &Reset" selects comes first; the list is re-styled.
    void SetSummaryFormat(int format);
    // The stored format at start-up: no reset.
    void ApplySummaryFormat(int format);
    int SummaryFormat() const;
    // "Find &String": asks for the string; Find Next / Find Previous go on.
    // Both work on the Summary List unless another page is given (the
    // Log/Errors page); the string is shared by every page.
    void FindString(RichPage *page = nullptr);
    void FindNext(bool forward, RichPage *page = nullptr);
    QString SearchString() const { return m_findText; }
    // The options of the menus that the list reads (sizes, emphasis, ...).
    void ReadSummaryOptions();
    // The options of the menus that a run reads (filters, limits, ...), as
    // they stand now; a run reads them when it starts.
    void ReadRunOptions() { readOptions(); }

    // --- Resets ----------------------------------------------------------------------
    void SelectionReset();
    void FullReset();

    // --- Parts, for the window and the tests ----------------------------------------
    TSearchRun &Run() { return *m_run; }
    TRunControl &Control() { return *m_control; }
    TSummaryList &Summary() { return *m_summary; }
    TSummaryPageView *SummaryView() const { return m_summaryView; }
    TCriteriaBoxes &Boxes() { return *m_boxes; }
    TSizeCriteria &Sizes() { return *m_sizes; }
    TInfoForm *Info() const { return m_info; }
    TNamesSearchView *NamesView() const { return m_namesView; }
    TNamesSearchPages &NamesModel() { return *m_names; }
    TGrowersView *Growers() const { return m_growers; }
    // The view of a box (the Basic twin with basic set); nullptr when none.
    TCriteriaBoxView *BoxView(std::uint8_t code, bool basic = false) const;
    const std::vector<TSizePairView *> &SizeViews() const { return m_sizeViews; }
    // The explanation of the size rule (an information box with help).
    void SizesMessage();
    // Every box and size view drawn again from the models.
    void RefreshCriteria();

Q_SIGNALS:
    void runFinished();
    // The summary format changed (from any menu).
    void summaryFormatChanged(int format);
    // Enter in a box of a name-based page.
    void startRequested();
    // A full reset begins (the notes page settles and empties its note).
    void fullResetStarted();
    // At the end of a reset (full or selection only): the tile screen may follow.
    void resetFinished(bool full);

private:
    void readOptions();
    void buildBoxPages(const tSearchSheets &sheets);
    void buildBasicPage(QWidget *sheet);
    void buildSizePages(const tSearchSheets &sheets);
    TCriteriaBoxView *addBoxView(TCriteriaBox &box, QWidget *parent);
    void runTick();

    TPlantDatabase &m_db;
    TAppServices &m_services;
    TPrompts &m_prompts;
    std::unique_ptr<TSearchWindow> m_window;
    std::unique_ptr<TRunControl> m_control;
    std::unique_ptr<TCriteriaBoxes> m_boxes;
    std::unique_ptr<TSizeCriteria> m_sizes;
    std::unique_ptr<TSummaryList> m_summary;
    std::unique_ptr<TSearchRun> m_run;
    std::unique_ptr<TNamesSearchPages> m_names;
    TSummaryPageView *m_summaryView = nullptr;
    TInfoForm *m_info = nullptr;
    TNamesSearchView *m_namesView = nullptr;
    TGrowersView *m_growers = nullptr;
    std::vector<TCriteriaBoxView *> m_boxViews;
    std::vector<TSizePairView *> m_sizeViews;
    // The options of the Form and Rainfall pages.
    QCheckBox *m_assumeShrub = nullptr;
    QCheckBox *m_estimatedWater = nullptr;
    QCheckBox *m_rainfallEnable = nullptr;
    TSizePairView *m_rainfallView = nullptr;
    QTimer *m_runTick = nullptr;
    QString m_findText;
};
