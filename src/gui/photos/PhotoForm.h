// The photo viewer: one photo at a time of the selected plant's photos (the
// main ones, then the user's), sized to the photo, framed, stepped through by
// hand or on a timer, copied, printed and explained.
#pragma once

#include "core/photos/PhotoSizing.h"
#include "core/photos/PhotoSources.h"

#include <QDialog>
#include <QFrame>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <functional>

class QAction;
class QCheckBox;
class QFrame;
class QSlider;
class QListWidget;
class QMenu;
class QMenuBar;
class QStatusBar;
class QToolBar;
class QToolButton;
class TAppServices;
class TPhotoInfo;
class TPhotoLoader;
class TPrefsStore;
class TPrompts;
struct tPhotoImage;

// The photo types dialog: the 26 letters, checked as in the input.
class TPhotoDialog : public QDialog {
    Q_OBJECT
public:
    explicit TPhotoDialog(QWidget *parent = nullptr);
    // The checked letters in alphabetical order on Accept, `input` on Cancel.
    QString Execute(const QString &input);
    void SetChecked(const QString &letters);
    QString Checked() const;
    void SelectValidOnly();
    QListWidget *List() const { return m_list; }

private:
    QListWidget *m_list;
};

// The frame colour dialog: a highlight and a shadow colour on a sample
// bevel; "Auto Shadow Colour" derives the shadow from the highlight by a
// luminance percentage set in steps of 5.
class TPhotoFrameDlg : public QDialog {
    Q_OBJECT
public:
    TPhotoFrameDlg(TPrompts &prompts, QWidget *parent = nullptr);
    // Starts from high and low ($BBGGRR); true on OK, with the colours chosen.
    bool Execute(std::uint32_t &high, std::uint32_t &low);
    void SetColours(std::uint32_t high, std::uint32_t low);
    std::uint32_t High() const { return m_high; }
    std::uint32_t Low() const { return m_low; }
    QCheckBox *AutoShadow() const { return m_auto; }
    QSlider *ShadowPercent() const { return m_percent; }

private:
    void chooseHigh();
    void chooseLow();
    void applyAuto();
    void updateSample();

    TPrompts &m_prompts;
    std::uint32_t m_high = 0xF0F0F0, m_low = 0xB0B0B0;
    QCheckBox *m_auto;
    QSlider *m_percent;
    QLabel *m_percentText;
    QFrame *m_outer;
    QFrame *m_inner;
};

// What the viewer hands to the print processor for "Print Photograph".
struct tPhotoPrint {
    QString file;
    int plantNo = 0;
    QString name;
    QString related; // "*" for a related or base plant's photo
    QString courtesy;
    double scale = 0.5; // of the page's smaller side
    int position = 5;   // TPicLoc, "Middle Centre"
    bool withLabel = false;
    bool pdf = false; // "Export as PDF...": into a PDF file, no print dialog
};

class TPhotoForm : public QWidget {
    Q_OBJECT
public:
    TPhotoForm(TPrompts &prompts, QWidget *parent = nullptr);
    ~TPhotoForm() override;

    TPhotoSources &Sources() { return m_sources; }
    TPhotoLoader *Loader() const { return m_loader; }
    TPhotoInfo *Info() const { return m_info; }

    // The plant table the photos are looked up in (names, related plants).
    std::function<const TPlantTable &()> Plants;
    // The display name of a plant.
    std::function<QString(int plantNo)> PlantName;
    // Told after each photo was shown: its index and file.
    std::function<void(int index, const QString &file)> NewPhotoLoaded;
    // The print hand-over to the print processor.
    std::function<void(const tPhotoPrint &print)> PrintPhoto;
    // Told when the folder or type filters changed the shown plant's list.
    std::function<void()> PhotoListChanged;
    // Whether a window other than the viewer counts as focused for "Auto
    // Cycle Only when Focused" (the Selected Plant text).
    std::function<bool()> OtherFocus;
    // "p ..." lines, written when "LocalLog" is on.
    std::function<void(const QString &)> Log;
    // Messages of the message panel.
    std::function<void(const QString &)> Advisory;
    // Opening a file with the system's program.
    std::function<void(const QString &file)> OpenExternally;
    // Where the viewer first opens when no place of it is kept: the top
    // left corner for a window of that frame size.
    std::function<QPoint(const QSize &frame)> FirstPlace;

    void ShowPlantPhotos(int plantNo, bool showNow);
    void ShowCurrentPhoto();
    void SetCurrentPhoto(int which);
    void ShowNextPhoto();
    void ShowPreviousPhoto();
    QString GetPhotoFileName(int which) const { return m_list.At(which); }
    void GetPhotoCounts(int plantNo, int &main, int &total, int &user) const;
    QString GetCurrentFile() const { return m_currentFile; }
    // The plant whose photos the viewer holds (0: none).
    int PlantNumber() const { return m_plantNo; }
    int CurrentIndex() const { return m_index; }
    int PhotoCount() const { return m_list.Count(); }
    const tPlantPhotos &Photos() const { return m_list; }
    QString CourtesyHint(const QString &file) const;
    void ShowPhotoForm();
    void HidePhotoForm();
    bool IsVisible() const { return isVisible(); }
    // True while a decode asked for is still out.
    bool Loading() const { return m_waiting != 0; }
    QImage ShownImage() const { return m_image; }
    QSize PictureSize() const { return m_picture; }

    void SetFixedSize(int pixels);
    void SetAutoSize(bool on);
    void SetAutoRatio(int percent);
    void SetMaxAutoSize(int pixels);
    const tPhotoSizeSettings &SizeSettings() const { return m_size; }
    void SizeStep(double factor);
    void SetAutoCycleRate(int seconds);
    int GetAutoCycleRate() const { return m_cycleRate; }
    void SetAutoCycleStatus(bool on);
    bool GetAutoCycleStatus() const { return m_autoCycle; }
    void SetRandomOrder(bool on) { m_random = on; }
    void SetStayOnTopStatus(bool on);
    bool GetStayOnTopStatus() const { return m_onTop; }
    void SetBorderFillStatus(bool on);
    bool GetBorderFillStatus() const { return m_size.borderFill; }
    void SetAlwaysShowStatus(bool on) { m_alwaysShow = on; }
    void SetPhotoFrameScheme(int tag);
    int GetPhotoFrameScheme() const { return m_scheme; }
    // The two bevel colours ($BBGGRR), 606060 and black for "None".
    void GetPhotoFramecolours(std::uint32_t &high, std::uint32_t &low) const;
    void SetPhotoLogMode(bool on) { m_localLog = on; }
    bool GetPhotoLogMode() const { return m_localLog; }

    // The information text of the photo on show; empty when none is shown.
    QString PhotoInfoText() const;
    void PhotoInformation();
    void CopyImageToClipboard();
    void CopyFileNameToClipboard();
    void SelectPhotoTypes();
    // "Print Photograph", or with pdf "Export as PDF...".
    void PrintPhotograph(bool pdf = false);
    void AutoCycleTick();

    void GetPreferences(const TPrefsStore &store);
    void SavePreferences(TPrefsStore &store) const;
    void RestoreDefaults();

    // "Image Only": the photo alone, without border, menu, tool bar, name
    // panel or status bar (Shift+Escape).
    void SetImageOnly(bool on);
    bool ImageOnly() const { return m_imageOnly; }
    // The folder view: contributor folders to switch on and off.
    void ShowPhotoFolders();
    void FoldersFinished();
    bool FolderViewOpen() const { return m_folderOpen; }
    QListWidget *FolderList() const { return m_folderList; }
    void ReloadFolderList();
    // The tool bar in a small window of its own, and back.
    void FloatToolBar();
    void DockToolBar();
    bool ToolBarFloating() const { return m_toolFloat && m_toolFloat->isVisible(); }
    QWidget *ToolBarWindow() const { return m_toolFloat; }
    QToolBar *ToolBar() const { return m_toolBar; }
    void SetToolBarBottom(bool bottom);
    void SetFlatMode(bool flat);
    // The corner kept in place while resizing and following the main window.
    void SetAnchor(tPhotoAnchor anchor);
    tPhotoAnchor Anchor() const { return m_anchor; }
    void SetAutoMove(bool on);
    bool AutoMove() const { return m_autoMove; }
    // The main window moved by (dx, dy) and grew by (dw, dh): with
    // "AutoMove Photograph Page" on the viewer goes along. True when it moved.
    bool MovePhotoForm(int dx, int dy, int dw, int dh);
    // Printing: scale 20..100 percent, one of nine positions (1..9).
    void SetPrintScale(int percent);
    int PrintScale() const { return m_printScale; }
    void SetPrintPosition(int position);
    int PrintPosition() const { return m_printPosition; }
    bool PhotoWithLabel() const { return m_withLabel; }
    // The available height for the photo (a multiple of 100, at most 1000).
    int Hmax() const;
    void ChoosePreset(int value);
    void ManualImageSize();
    void AutoMaxImageSize();
    void AutoImageRatio();
    void UserFrameColours();
    TPhotoFrameDlg *FrameDialog() const { return m_frameDlg; }
    QMenu *SizesMenu() const { return m_sizesMenu; }
    QMenu *PopupMenu() const { return m_popup; }
    // Opens the picture's pop-up menu as a right click does.
    void PopupMenuAboutToShow();

    QAction *Action(const QString &objectName) const { return m_actions.value(objectName); }
    QLabel *StatusPanel(int i) const { return m_panels.value(i); }
    QLabel *NamePanel() const { return m_name; }
    QLabel *PhotoPanel() const { return m_photo; }
    TPhotoDialog *TypesDialog() const { return m_typesDialog; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QAction *addAction(QMenu *menu, const QString &caption, const QString &name, const QString &shortcut = {});
    void buildMenus();
    void loaded(quint64 ticket, const QString &file, const tPhotoImage &image);
    void applySizeCaptions();
    void updateStepping();
    void rebuildPresets();
    void fitToPhoto();
    void placeToolBar();
    void applyChrome();
    void leaveFolderView();
    void fillFolderList();
    void tooltipTick();
    QToolButton *toolButton(const QString &actionName) const;
    void log(const QString &line) const
    {
        if (m_localLog && Log)
            Log(line);
    }

    TPrompts &m_prompts;
    TPhotoSources m_sources;
    TPhotoLoader *m_loader;
    TPhotoInfo *m_info;
    TPhotoDialog *m_typesDialog;
    QMenuBar *m_menuBar;
    QToolBar *m_toolBar;
    QLabel *m_name;
    QLabel *m_photo;
    QLabel *m_pause;
    QLabel *m_marker;
    QStatusBar *m_status;
    QWidget *m_folderView;
    QListWidget *m_folderList;
    QWidget *m_toolFloat = nullptr;
    TPhotoFrameDlg *m_frameDlg;
    QMenu *m_sizesMenu = nullptr;
    QMenu *m_popup = nullptr;
    QAction *m_presetsEnd = nullptr; // the separator after the presets of the Sizes menu
    QAction *m_popupPresetsEnd = nullptr;
    QList<QAction *> m_presets;
    QTimer m_tooltips;
    QList<QLabel *> m_panels;
    QHash<QString, QAction *> m_actions;
    QTimer m_cycle;

    tPlantPhotos m_list;
    int m_plantNo = 0;
    QString m_plantName;
    int m_index = 0;
    QString m_currentFile;
    QString m_related;
    QStringList m_courtesy;
    QImage m_image;    // as displayed
    QSize m_picture;   // as stored
    quint64 m_waiting = 0;
    int m_waitingIndex = -1;

    tPhotoSizeSettings m_size;
    bool m_autoCycle = false;
    bool m_cycleFocused = true;
    int m_cycleRate = 3;
    bool m_random = false;
    bool m_onTop = true;
    bool m_alwaysShow = true;
    bool m_localLog = true;
    int m_scheme = 4;
    std::uint32_t m_userHigh = 0, m_userLow = 0;
    int m_frameLoPC = 50;
    bool m_imageOnly = false;
    bool m_folderOpen = false;
    QSize m_beforeFolders;
    tPhotoAnchor m_anchor = tPhotoAnchor::TopLeft;
    bool m_autoMove = false;
    bool m_withLabel = false;
    bool m_tbBottom = false;
    bool m_tbFlat = false;
    QPoint m_tbarPos;
    bool m_tbarPosSet = false;
    bool m_placed = false; // a place kept in the preferences, or the first show done
    int m_printScale = 50;
    int m_printPosition = 5;
    QPoint m_dragFrom;
    bool m_dragging = false;
};
