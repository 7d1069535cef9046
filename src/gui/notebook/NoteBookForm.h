// NoteBookUnit: the plant notebook TNoteBookForm, "Plant NoteBook Manager",
// docked in the "Plant NoteBook" tab of the main window. Three tabs: "TOC",
// the table of contents (TNoteBookTOC, one row per plant); "Contents", the
// description block of the selected page with a thumbnail; "Image", the
// plant's photographs with a strip, shown only when there are any. The rules
// live in core/notebook; the form draws them and forwards what the user does.
#pragma once

#include "core/db/PlantTable.h"
#include "core/info/LineStyles.h"
#include "core/notebook/NoteBookSettings.h"
#include "core/notebook/NoteBookTOC.h"
#include "core/photos/PhotoSources.h"
#include "core/print/PrintOut.h"

#include <QHash>
#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QSlider;
class QStatusBar;
class QTabWidget;
class QTableWidget;
class QTextEdit;
class QTimer;
class QToolBar;
class QToolButton;
class RichPage;
class TAppServices;
class TDescriptionWriter;
class TFontMeasure;
class TPlantDatabase;
class TPrefsStore;
class TPrompts;
class TSummaryList;
class TTextEditPage;

// What a page print carries besides the page.
struct tNoteBookPagePrint {
    int plant = 0;
    QString name;
    bool related = false;    // the photo belongs to another plant ("*")
    QString courtesy;        // the photo's courtesy text
    QString photoFile;       // empty: no photo on the print
    QString contentsFace;    // the contents font
    double imageScale = 0.8; // "PrintedImageSize" / 100
};

// What the notebook needs of the main window and the other windows. Each is
// optional; a command whose hook is missing does nothing.
struct tNoteBookHooks {
    std::function<tPlantPhotos(int plant)> FindPhotos;
    std::function<QImage(const QString &file, const QSize &box)> LoadImage;
    std::function<QString(const QString &file)> Courtesy;
    // A page of description lines handed to the Selected Plant page's
    // double-click action, and that page brought to the front.
    std::function<void(RichPage &page)> ShowInSelectedPlant;
    // "TOC -> List": the numbers run as a plant-number search.
    std::function<void(const QString &numbers)> RunNumberList;
    std::function<void(int panel, const QString &text)> MainStatusPanel;
    std::function<void(bool hasContent)> TabContents;
    std::function<void(const QString &line)> LocalLog;
    std::function<bool()> RunActive;
    std::function<bool()> Emphasize;
    std::function<tEmphasisSettings()> Emphasis;
    // Prints: true when printed.
    std::function<bool(const tPrintGrid &grid, const QString &title)> PrintTOC;
    std::function<bool(RichPage &page, const tNoteBookPagePrint &print)> PrintPage;
    std::function<bool(const tNoteBookPagePrint &print)> PrintImage;
    std::function<void(RichPage &page)> SavePage;
    // "Float NoteBook", and its floating window kept on top or not.
    std::function<void()> FloatPage;
    std::function<void(bool on)> FloatStayOnTop;
};

class TNoteBookForm : public QWidget {
    Q_OBJECT
public:
    TNoteBookForm(TPlantDatabase &db, TAppServices &services, TPrompts &prompts, const TSummaryList &summary,
                  QWidget *parent = nullptr);
    ~TNoteBookForm() override;

    void SetHooks(const tNoteBookHooks &hooks) { m_hooks = hooks; }
    const tNoteBookHooks &Hooks() const { return m_hooks; }
    // Where TOC files are looked for and saved by default ("Data" beside the program).
    void SetTOCFolder(const QString &folder) { m_tocFolder = folder; }

    // --- offered to the main window -------------------------------------------
    // Docks the form into the "Plant NoteBook" tab and clears the notebook.
    void InitialiseNoteBook(QWidget *sheet);
    TNoteBookTOC &TOC() { return m_toc; }
    const tNoteBookSettings &Settings() const { return m_settings; }
    int GetMaxPages() const { return m_toc.GetMaxPages(); }
    // See TNoteBookTOC::AddTOCPage; the new page is selected and the TOC shown.
    int AddTOCPage(int plantNum);
    void RemoveTOCPage(int row);
    // "Clear ENTIRE NoteBook" without a question.
    void ClearEntireNoteBook();
    void ClearContentsPage();
    // Selects a row and shows its page.
    void SelectionCommon(int row);
    // The selected row's plant, page and name in the main window's status bar.
    void ShowSelectionInMainStatus();
    // "Refresh": the contents page re-styled, the table and the image drawn again.
    void NoteBookRefresh();
    void RefreshImage();
    // While the notebook is changed: "Plant NoteBook has Unsaved Data" asked,
    // Yes saves. False when the user cancelled or the save did not happen:
    // the caller then keeps what it was going to drop.
    bool DataChangedCheck();
    bool SaveTOC();
    void LoadTOC();
    void AppendTOC();
    void TOCToList();
    void Navigate(TNoteBookTOC::tStep step);
    void MultiPurposeClick();
    void PrintClick();
    void PrintEntireNoteBookClick();
    void AllowEditing(bool allow);

    void GetPreferences(const TPrefsStore &store);
    void SavePreferences(TPrefsStore &store) const;
    void RestoreDefaults();
    void SetNoteBookLogMode(bool on) { m_settings.LocalLog = on; }
    bool GetNoteBookLogMode() const { return m_settings.LocalLog; }
    void SetFlatMode(bool flat);
    // "TOC Font..." then "Contents Page Base Font..." (the main window's entry).
    void ChooseFonts();

    // --- parts for the main window and tests ------------------------------------
    QTableWidget *Grid() const { return m_grid; }
    QTabWidget *Tabs() const { return m_tabs; }
    QTextEdit *ContentsEdit() const { return m_edit; }
    TTextEditPage &Page() const { return *m_page; }
    QLabel *Panel(int i) const { return i >= 0 && i < 6 ? m_panels[i] : nullptr; }
    QLabel *TOCBannerLabel() const { return m_tocBanner; }
    QSlider *TrackBar() const { return m_trackBar; }
    QPushButton *PrintAllButton() const { return m_printAll; }
    QAction *Action(const QString &name) const { return m_actions.value(name); }
    QMenu *PopupMenu() const { return m_menu; }
    int PhotoCount() const { return m_photos.Count(); }
    int PhotoIndex() const { return m_photoIndex; }
    const tPlantInfo &NoteBookPlant() const { return m_plant; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    enum tTab : int { tabTOC = 0, tabContents = 1, tabImage = 2 };
    void buildLayout();
    void buildToolBar();
    void buildMenu();
    QAction *addAction(QMenu *menu, const QString &caption, const QString &name, const QString &shortcut = {});
    QAction *addOption(QMenu *menu, const QString &caption, const QString &name, bool tNoteBookSettings::*field);
    void log(const QString &text) const;
    void refreshGrid();
    void paintGridSelection();
    // The name column takes the width the others leave.
    void sizeColumns();
    void applyTOCFont();
    void applyContentsFont();
    void updateBanners();
    void updateButtons();
    void updateStatus();
    // The track bar's maximum, position and hint follow the pages and the selected row.
    void updateTrackBar();
    void updateTabContents();
    void setTOCgridSelection(int row);
    void newSelection(int row);
    void findPhotos();
    void insertPhotoImage(int index);
    void insertFrameImages();
    void hidePhotos();
    void showImageTab(bool shown);
    // "Image %d of %d+%d Photos" or "No Photos" of the page shown.
    void showPhotoStatus(const QString &text);
    void placeThumb();
    void sizeImage();
    void contentsDoubleClick();
    void showInSelectedPlant(int plant);
    void loadFile(bool append);
    void printTOC();
    bool printPage();
    void printImage();
    tNoteBookPagePrint pagePrint(bool withPhoto) const;
    void askSize(const QString &caption, const QString &prompt, int low, int high, int step, int &value);
    // Apply shows the font tried through `show`.
    void chooseFont(const QString &title, tFontSpec &font, void (TNoteBookForm::*show)());
    void applyToolBarLocation();
    void syncOptions();

    TPlantDatabase &m_db;
    TAppServices &m_services;
    TPrompts &m_prompts;
    const TSummaryList &m_summary;
    tNoteBookHooks m_hooks;
    tNoteBookSettings m_settings;
    TNoteBookTOC m_toc;
    QString m_tocFolder;
    QString m_tocFile;

    tPlantInfo m_plant; // NoteBookPlant
    tPlantPhotos m_photos;
    int m_photoIndex = -1;
    QString m_photoFile;
    QString m_photoStatus;
    bool m_related = false;
    int m_photoState = 1; // 1 Idle, 2 Processing, 3 No Photos, 4 Has Photos
    QImage m_image;
    bool m_filling = false; // the grid is being refilled: its signals are not the user's

    QToolBar *m_toolBar = nullptr;
    QTabWidget *m_tabs = nullptr;
    QWidget *m_imageTab = nullptr;
    QLabel *m_tocBanner = nullptr;
    QLabel *m_contentsBanner = nullptr;
    QTableWidget *m_grid = nullptr;
    QWidget *m_contentsTab = nullptr;
    QTextEdit *m_edit = nullptr;
    QSlider *m_trackBar = nullptr;
    QPushButton *m_printAll = nullptr; // "Print All"
    QLabel *m_thumb = nullptr;
    QWidget *m_imagePanel = nullptr;
    QLabel *m_imageLabel = nullptr;
    QListWidget *m_strip = nullptr;
    QLabel *m_noPhotos = nullptr;
    QStatusBar *m_statusBar = nullptr;
    QLabel *m_panels[6] = {};
    QMenu *m_menu = nullptr;
    QTimer *m_photoTimer = nullptr;
    QHash<QString, QAction *> m_actions;
    QList<QPair<QAction *, bool tNoteBookSettings::*>> m_options;
    std::unique_ptr<TTextEditPage> m_page;
    std::unique_ptr<TFontMeasure> m_measure;
    std::unique_ptr<TDescriptionWriter> m_writer;
};
