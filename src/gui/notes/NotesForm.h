// NotesUnit: the notes page TNotesForm ("Plant Notes"), docked into the
// main window's "Notes" tab. It shows the note of the plant the Selected
// Plant page shows and lets the user edit, template, convert and save it.
//
// The rules (which plant, changes, saving, text and tab rules, templates,
// options) are the core's (core/notes); the page shows their state and hands
// the user's actions to them. The box is never refilled over a note the
// table refused: the text stays, still marked as changed.
#pragma once

#include "core/notes/NotesSettings.h"
#include "core/notes/PlantNotes.h"

#include <QHash>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QTextEdit;
class QTimer;
class QToolButton;
class QVBoxLayout;
class TPlantDatabase;
class TPrefsStore;
class TPrompts;

// The small LED of the advisory panel: a lit colour, black when unlit, and
// blinking at an interval.
class TNotesLed : public QWidget {
    Q_OBJECT
public:
    explicit TNotesLed(QWidget *parent = nullptr);
    void SetLitColour(const QColor &colour, int intervalMs);
    void SetOn(bool on);
    void SetBlinking(bool blinking);
    QColor LitColour() const { return m_colour; }
    bool IsOn() const { return m_on; }
    bool IsBlinking() const { return m_blinking; }
    int Interval() const { return m_interval; }
    QSize sizeHint() const override { return {14, 14}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_colour;
    bool m_on = true;
    bool m_blinking = false;
    bool m_phase = true;
    int m_interval = 1000;
    QTimer *m_timer = nullptr;
};

// What the main window gives the page.
struct tNotesHost {
    // The "Notes" tab's content marker.
    std::function<void(bool hasContent)> TabContents;
    // The main window's "ToolBar Buttons with Text".
    std::function<bool()> ButtonsWithText;
    // Appends the box's lines to the Selected Plant page.
    std::function<void()> AppendToSelectedPlant;
    // Where the template dialogs start: the program's folder.
    std::function<QString()> ProgramFolder;
    // "Float Notes Page"; the floating window kept on top or not; whether
    // the page floats now; the window placed after the main window
    // (MoveNotesForm).
    std::function<void()> FloatPage;
    std::function<void(bool on)> FloatStayOnTop;
    std::function<bool()> Floating;
    std::function<void()> MoveNotesForm;
};

class TNotesForm : public QWidget {
    Q_OBJECT
public:
    TNotesForm(TPlantDatabase &db, TPrompts &prompts, QWidget *parent = nullptr);
    ~TNotesForm() override;

    tNotesHost &Host() { return m_host; }
    TPlantNotes &Notes() { return m_notes; }

    // Docks the page into the "Notes" sheet, filling it.
    void InitialiseNotes(QWidget *notesSheet);
    // Shows a plant's note after settling the previous plant's changes; a
    // note the table refused keeps the box (and its plant) as it is.
    void SetDisplay(int plantNo, bool showIt);
    void FindNotes(int plant);
    // "Update", "Update Notes Record": saves without asking.
    tNoteSave CheckForUpdate(tNoteAsk ask);
    // Before the program, the database or a reset lets go of the note: saves
    // or asks as CheckForUpdate does. Returns false where the caller must
    // stay: Cancel, or a refused save the user chose to keep. A caller that
    // cannot stay (cancellable false) is never offered Cancel.
    bool SettleNote(bool cancellable);
    // The main window's clear command and the full reset: the note settled,
    // then the box emptied with no current plant. A note the table refused
    // stays.
    void ClearNotes();
    // "Append to Selected Plant".
    void AppendInfo1Click();
    void ShiftForm(int x, int y);
    void SetTabsInfo(bool isOn, int hasSize);
    void GetTabsInfo(bool &isOn, int &hasSize) const;
    void DefineFont(const QString &fontName, int fontSize);
    // "Notes Font...": the font dialog, fixed-pitch fonts only while that option is on.
    void NotesFontClick();
    void SetNotesLogMode(bool on) { m_settings.LocalLog = on; }
    bool GetNotesLogMode() const { return m_settings.LocalLog; }
    void SetFlatMode(bool flat);
    void GetPreferences(const TPrefsStore &store);
    void SavePreferences(TPrefsStore &store);
    void RestoreDefaults();
    // The box's lines while a plant is shown (what "Attach Notes" appends).
    QStringList NotesLines() const;
    // The detail log of the page ("s NotesForm; ..." lines); the host writes
    // them while the page's log flag (GetNotesLogMode) is on.
    std::function<void(const QString &line)> LocalLog;

    // The parts a person sees, for tests.
    QPlainTextEdit *NotesEdit() const { return m_edit; }
    QTextEdit *Ruler() const { return m_ruler; }
    TNotesLed *Led() const { return m_led; }
    QLabel *StatusPanel(int index) const;
    QString ToolBarCaption() const;
    QString AdvisoryText() const;
    QAction *Action(const QString &objectName) const { return m_actions.value(objectName); }
    QToolButton *UpdateButton() const { return m_updateButton; }
    QToolButton *ReadOnlyButton() const { return m_readOnlyButton; }
    QMenu *Menu(const QString &objectName) const { return m_menus.value(objectName); }
    const tNotesSettings &Settings() const { return m_settings; }
    bool ToolBarAtBottom() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    void buildMenus();
    QAction *addAction(QMenu *menu, const QString &caption, const QString &name, const QKeySequence &key = {});
    QAction *addCheck(QMenu *menu, const QString &caption, const QString &name, bool checked);
    void log(const QString &line) const;
    void setBoxText(const QString &text, bool modified);
    // The user's own change of the whole text (templates, conversions,
    // "Clear All"): one undoable edit, the box then changed; the caret at
    // caret.
    void replaceBoxText(const QString &text, int caret);
    void textChanged();
    void setNotesModified(bool modified);
    void applyEditMode();
    void applySettings();
    void applyTabStops();
    void setColumnRuler();
    void renewTemplateCaptions();
    void renewButtonCaptions();
    void placeToolBar(bool bottom);
    bool boxWritable() const;
    // The template chooser for a verb ("Load", "Insert", "Append", "Define");
    // false when cancelled or the name was refused.
    bool chooseTemplate(const QString &verb);
    bool readTemplate(QStringList &lines);
    void loadTemplate();
    void insertTemplate();
    void appendTemplate();
    void saveTemplate();
    void tabsToSpaces();
    void spacesToTabs();
    void tabSpacing();
    void clearAll();
    void guardLength();

    TPlantDatabase &m_db;
    TPrompts &m_prompts;
    TPlantNotes m_notes;
    tNotesSettings m_settings;
    tNotesHost m_host;
    bool m_fixedPitch = true;
    bool m_filling = false;

    QVBoxLayout *m_layout = nullptr;
    QWidget *m_toolPanel = nullptr;
    QLabel *m_caption = nullptr;
    QToolButton *m_updateButton = nullptr;
    QToolButton *m_readOnlyButton = nullptr;
    QWidget *m_menuPanel = nullptr;
    QList<QToolButton *> m_menuButtons;
    QTextEdit *m_ruler = nullptr;
    QPlainTextEdit *m_edit = nullptr;
    QLabel *m_advisory = nullptr;
    TNotesLed *m_led = nullptr;
    QLabel *m_panels[4] = {};
    QHash<QString, QAction *> m_actions;
    QHash<QString, QMenu *> m_menus;
    QMenu *m_boxMenu = nullptr;
    QMenu *m_toolMenu = nullptr;
};
