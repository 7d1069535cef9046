// InfoUnit: the Selected Plant page TInfoForm, docked in the "Selected Plant"
// tab of the main window (or floating). It shows the description block of one
// plant with its badges, status bar, tool bar and menus. Its rules live in
// the core (info/SelectedPlant, info/InfoPage, info/InfoUnit); the form shows
// their results and forwards the user's actions. The implementation is split:
//   InfoUnit.cpp      layout, tool bar, menus, preferences, clipboard
//   InfoShow.cpp      ShowPlantInfo, ShowPlantHeader, double click, clearing
//   InfoBadges.cpp    the drips and warnings badge images
#pragma once

#include "core/db/PlantTable.h"
#include "core/info/InfoPage.h"
#include "core/info/SelectedPlant.h"
#include "gui/info/TextEditPage.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QScrollArea;
class QStatusBar;
class QTextEdit;
class QToolBar;
class QToolButton;
class TImageFrame;
class QVBoxLayout;
class TAppServices;
class TCriteriaBox;
class TDescriptionWriter;
class TPlantDatabase;
class TPrefsStore;
class TPrompts;
class TRunControl;
class TSummaryList;

// What the page needs of the main window. The defaults stand for a window
// with every option at its default and nothing to show.
class TInfoHost {
public:
    virtual ~TInfoHost() = default;
    // Options of the main window's menus.
    virtual bool Emphasize() const { return true; }     // "Emphasize Plant Names"
    virtual tEmphasisSettings Emphasis() const { return {}; }
    virtual bool StatusLine() const { return false; }   // "Show Status Line"
    virtual bool DoubleClick() const { return true; }   // "Show with DoubleClick"
    virtual bool RunActive() const { return false; }    // a run is running or paused
    virtual QString RainfallText() const { return {}; } // the rainfall range of the criteria
    // The "Selected Plant" tab to the front; its active page marker.
    virtual void ShowInfoTab() {}
    virtual void InfoTabContents(bool /*hasContent*/) {}
    virtual void SetAppTitle(const QString & /*title*/) {}
    // Panel of the main status bar ("%d of %d" goes to panel 3).
    virtual void MainStatusPanel(int /*panel*/, const QString & /*text*/) {}
    // A detail line of this page ("i " lines), written when its flag is on.
    virtual void LocalLog(const QString & /*text*/) {}
};

// A photo of the plant for the strip: its file, the courtesy text shown as
// hint, and whether it is one of the user's own photos.
struct tInfoPhoto {
    QString file;
    QString hint;
    bool user = false;
};

// The windows of other parts that the page drives. Each is optional; a
// command whose window is missing is disabled.
struct tInfoHooks {
    // Photo viewer: load the plant's photos (the list in viewer order),
    // show or hide the viewer, make photo `index` current, thumbnails.
    std::function<QList<tInfoPhoto>(const tPlantInfo &plant, bool alwaysShow)> LoadPhotos;
    std::function<void(bool show)> ShowPhoto;
    std::function<void(int index)> SelectPhoto;
    std::function<QImage(const QString &file, int pixels)> Thumbnail;
    // The viewer's frame colours, which mark the current photo's thumbnail.
    std::function<void(QColor &high, QColor &low)> PhotoFrameColours;
    // Notebook: add the plant as a page; false when the notebook is full.
    std::function<bool(const tPlantInfo &plant)> AddToNoteBook;
    std::function<void()> NoteBookFull;
    // Printing and saving of the page; PrintPage is true when it printed.
    std::function<bool(RichPage &page, bool withPhoto)> PrintPage;
    std::function<void(RichPage &page, bool withPhoto)> PreviewPage;
    std::function<void(RichPage &page, bool withPhoto)> ExportPdfPage;
    std::function<void(RichPage &page)> SavePage;
    // Cards and the label window.
    std::function<void(const tPlantInfo &plant)> CreatePlantCard;
    std::function<void()> PlantCardManagement;
    std::function<void(const tPlantInfo &plant, bool show)> ShowLabel;
    // A plant shown by a road other than the Summary List (a NOW or WAS
    // line, the notebook, a card, Compare Plants): the window's status bar
    // follows it.
    std::function<void(const tPlantInfo &plant)> ShownDirectly;
    // Notes window: the plant it shows, its lines, "Always Attach Notes".
    std::function<void(const tPlantInfo &plant)> SetNotesDisplay;
    std::function<QStringList()> NotesLines;
    std::function<bool()> AlwaysAttachNotes;
    // Growers and suppliers.
    std::function<void(const tPlantInfo &plant)> ShowSuppliers;
    std::function<QStringList(const tPlantInfo &plant)> SupplierLines;
    // Web lookups by entry caption ("ACRA ACCnnnn Lookup", "APNI Generic
    // Lookup", ..., "Family", "Define Web URLs..."), with the plant and a text
    // (id, family, name).
    std::function<void(const QString &entry, const tPlantInfo &plant, const QString &text)> WebLookup;
    // Floating the page, and its floating window kept on top or not.
    std::function<void()> FloatPage;
    std::function<void(bool on)> FloatStayOnTop;
};

class TInfoForm : public QWidget {
    Q_OBJECT
public:
    TInfoForm(TPlantDatabase &db, TAppServices &services, TPrompts &prompts, TSummaryList &summary,
              TRunControl &run, QWidget *parent = nullptr);
    ~TInfoForm() override;

    void SetHost(TInfoHost *host);
    void SetHooks(const tInfoHooks &hooks);
    const tInfoHooks &Hooks() const { return m_hooks; }
    void SetWarningsBox(const TCriteriaBox *box);

    // --- offered to the main window -------------------------------------------
    // Docks the form into the "Selected Plant" tab, filling it; the page
    // starts empty (the caller reads the preferences first).
    void InitialisePlantInfo(QWidget *selectedPlantSheet);
    // The plant at the Summary List selection; a negative InRange only
    // clears the page and brings it to the front.
    void ShowPlantInfo(int inRange = 0);
    // Stepping with "Auto Show on Step": the plant when it is in the list.
    bool ShowSummaryPlant(int plant);
    // The double click on the line under the caret of any page that shows
    // description blocks (this one, the notebook contents, a card).
    void CheckPlantRequest(RichPage &edit);
    void PlantInfoRefresh();
    void ClearPlantInfo();
    void SetInfoUpDown(bool autoShow) { m_autoShow = autoShow; }
    void EnableWebAccess(bool enabled);
    void InfoAllowEditing(bool allow);
    void SetDemoMode(bool isDemo) { m_demo = isDemo; }
    void SetFlatMode(bool flat);
    void SetInfoLogMode(bool on) { m_settings.LocalLog = on; }
    bool GetInfoLogMode() const { return m_settings.LocalLog; }
    void NewPhotoLoaded(const QString &currentFile);
    void PhotoFormClosing();
    // Loads the shown plant's photo list again (after the folder or type
    // filters changed) and refills the count, the strip and the viewer.
    void RefreshPhotos();
    // Emphasis switched in the main window: the page re-styled, plain-text
    // mode following the option.
    void EmphasisChanged();
    // A new page font: the plant is shown again. ChoosePageFont asks for it
    // ("Selected Plant Font..." of the main window).
    void SetPageFont(const tFontSpec &font);
    bool ChoosePageFont();

    // Preferences (section "InfoSettings").
    void GetPreferences(const TPrefsStore &store);
    void SavePreferences(TPrefsStore &store) const;
    void RestoreDefaults();

    // --- state ------------------------------------------------------------------
    const tPlantInfo &InfoPlant() const { return m_selected->InfoPlant(); }
    TTextEditPage &Page() { return *m_page; }
    QTextEdit *InfoEdit() const { return m_edit; }
    const tInfoSettings &Settings() const { return m_settings; }
    tInfoSettings &Settings() { return m_settings; }
    const tInfoHeader &Header() const { return m_header; }
    QLabel *DripsBadge() const { return m_drips; }
    QLabel *WarningsBadge() const { return m_warnings; }
    QLabel *PhotoCountLabel() const { return m_photoCount; }
    // Whether a badge (or the photo count) is shown on the tool bar.
    bool BadgeShown(QLabel *badge) const;
    QStatusBar *InfoStatusBar() const { return m_statusBar; }
    QAction *Action(const QString &objectName) const;
    QMenu *Menu(const QString &objectName) const;
    int ThumbnailCount() const { return m_thumbCount; }
    bool CriticalWarning() const { return m_critical; }

    // --- commands -------------------------------------------------------------
    void AppendToNoteBook();
    void PrintInfo();
    void ToggleShowPhotos();
    void CopySelection();
    void CopyAll();
    void SelectAll();
    void SavePage();
    void ClearClick();
    void AttachNotes();
    void AttachSuppliers();
    void ChooseThumbSize(int size);
    void SetToolBarLocation(int location);

    // The badge images: drips 0..12, warnings 0..3.
    static QPixmap DripsImage(int level);
    static QPixmap WarningsImage(int level);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // InfoUnit.cpp
    void buildLayout();
    void buildToolBar();
    void buildMenus();
    QAction *addAction(QMenu *menu, const QString &caption, const QString &name, const QString &shortcut = {});
    QAction *addOption(QMenu *menu, const QString &caption, const QString &name, bool tInfoSettings::*field);
    void applySettings();
    void applyStripLayout();
    void updatePrintCaption();
    void updatePhotoButton();
    void applyFonts();
    void log(const QString &text);
    void setBadgeVisible(QLabel *badge, bool visible);

    // InfoShow.cpp
    void ShowPlantHeader();
    void UpdateWebMenu();
    void LoadPhotoStrip();
    void ClearThumbnails();
    void ShowPhotoCount();
    void HighlightThumbnail(int index);
    void afterDirectShow();
    void showNotes();
    void doubleClicked(RichPage &page, bool thisPage);

    TPlantDatabase &m_db;
    TAppServices &m_services;
    TPrompts &m_prompts;
    TSummaryList &m_summary;
    TRunControl &m_run;
    TInfoHost m_nullHost;
    TInfoHost *m_host = &m_nullHost;
    tInfoHooks m_hooks;

    tInfoSettings m_settings;
    std::unique_ptr<TTextEditPage> m_page;
    std::unique_ptr<TFontMeasure> m_measure;
    std::unique_ptr<TDescriptionWriter> m_writer;
    std::unique_ptr<TSelectedPlant> m_selected;
    tInfoHeader m_header;

    bool m_autoShow = true;
    bool m_demo = false;
    bool m_webAccess = false;
    bool m_critical = false;
    bool m_familyConfirmed = false; // for the program run
    bool m_suppliersAttached = false;
    int m_maxThumbs = 30;           // read once when the page is made
    int m_thumbCount = 0;
    int m_dripsShown = -1;   // the badge levels their pictures show
    int m_warningsShown = -1;
    int m_mainPhotos = 0;
    int m_userPhotos = 0;
    QList<tInfoPhoto> m_photos;

    QVBoxLayout *m_outer = nullptr;
    QToolBar *m_toolBar = nullptr;
    QWidget *m_body = nullptr;
    QTextEdit *m_edit = nullptr;
    QScrollArea *m_strip = nullptr;
    QWidget *m_stripInner = nullptr;
    QLabel *m_noPhotos = nullptr;
    QList<TImageFrame *> m_frames;
    QLabel *m_drips = nullptr;
    QLabel *m_warnings = nullptr;
    QLabel *m_photoCount = nullptr;
    QStatusBar *m_statusBar = nullptr;
    QLabel *m_panels[2] = {};
    QHash<QString, QAction *> m_actions;
    QHash<QString, QMenu *> m_menus;
    QList<QToolButton *> m_menuButtons;
    QHash<QLabel *, QAction *> m_badgeActions;
};
