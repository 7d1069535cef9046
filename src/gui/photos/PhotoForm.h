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
class QListWidget;
class QMenu;
class QMenuBar;
class QStatusBar;
class QToolBar;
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

// A square tile showing one image (the Selected Plant page's strip).
class TImageFrame : public QFrame {
    Q_OBJECT
public:
    explicit TImageFrame(TPhotoLoader *loader, int side, QWidget *parent = nullptr);
    // A trailing "*" marks a base-plant image; with findThumb the thumbnail
    // is shown when it exists. Hidden when the file does not exist.
    void InsertImage(bool findThumb, const QString &imageName, int number);
    void InsertImageHint(const QString &text);
    void ClearImage();
    QString ImageName() const { return m_name; }
    bool IsBase() const { return m_base; }

private:
    TPhotoLoader *m_loader;
    QLabel *m_image;
    QLabel *m_marker;
    int m_side;
    int m_number = 0;
    QString m_name;
    bool m_base = false;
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
    // The print hand-over: the photo's file, plant number and name, the
    // related marker and the courtesy text.
    std::function<void(const QString &file, int plantNo, const QString &name, const QString &related,
                       const QString &courtesy)>
        PrintPhoto;
    // "p ..." lines, written when "LocalLog" is on.
    std::function<void(const QString &)> Log;
    // Messages of the message panel.
    std::function<void(const QString &)> Advisory;
    // Opening a file with the system's program.
    std::function<void(const QString &file)> OpenExternally;

    void ShowPlantPhotos(int plantNo, bool showNow);
    void ShowCurrentPhoto();
    void SetCurrentPhoto(int which);
    void ShowNextPhoto();
    void ShowPreviousPhoto();
    QString GetPhotoFileName(int which) const { return m_list.At(which); }
    void GetPhotoCounts(int plantNo, int &main, int &total, int &user) const;
    QString GetCurrentFile() const { return m_currentFile; }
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
    void PrintPhotograph();
    void AutoCycleTick();

    void GetPreferences(const TPrefsStore &store);
    void SavePreferences(TPrefsStore &store) const;
    void RestoreDefaults();

    QAction *Action(const QString &objectName) const { return m_actions.value(objectName); }
    QLabel *StatusPanel(int i) const { return m_panels.value(i); }
    QLabel *NamePanel() const { return m_name; }
    QLabel *PhotoPanel() const { return m_photo; }
    TPhotoDialog *TypesDialog() const { return m_typesDialog; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QAction *addAction(QMenu *menu, const QString &caption, const QString &name, const QString &shortcut = {});
    void buildMenus();
    void loaded(quint64 ticket, const QString &file, const tPhotoImage &image);
    void applySizeCaptions();
    void updateStepping();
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
};
