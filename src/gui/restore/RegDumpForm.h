// RegDumpForm: the restore point manager TRegDumpForm, a modal dialog over
// the main window that saves the preferences to restore point files in the
// "Reg" folder, lists and shows them, deletes them and writes one back.
//
// Its rules (the file format, the parse with its line errors, the atomic
// restore with its automatic restore point) live in core/restore; the dialog
// asks the questions, shows the texts and hands the program's own actions
// (saving the preferences, the style and the restart) to its host.
#pragma once

#include "core/restore/RestorePoints.h"

#include <QDateTime>
#include <QDialog>

#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTableWidget;
class QToolButton;
class TNotesLed;
class TPrompts;

// What the main window gives the dialog.
struct tRegDumpHost {
    QString appDir;    // the program folder; the "Reg" folder lies in it
    QString prefsFile; // the preferences file
    std::function<void()> savePreferences;
    std::function<void(const QString &)> log;       // detail lines
    std::function<void(const QString &)> logForced; // lines that are always written
    // The style stored after a restore handed on; true when the program is
    // restarting, so the dialog closes.
    std::function<bool(const QString &style)> applySkinStyle;
    std::function<QString()> currentStyle;
    std::function<void(int context)> help;
    std::function<QDateTime()> now; // default: the local time
};

class TRegDumpForm : public QDialog {
    Q_OBJECT
public:
    TRegDumpForm(TPrompts &prompts, tRegDumpHost host, QWidget *parent = nullptr);

    // Loads the current preferences, fills the list, turns editing off and
    // shows the dialog modally; true when it was left with "&Close".
    bool Execute(int theMode = 0);

    QString Folder() const; // with a trailing "/"

    // The buttons' actions.
    void CreateClick();
    void RestoreClick();
    void ShowCurrentPreferences(); // "Reg."
    // A double click on a list row: the file shown and its name in the box.
    void ExamineRow(int row);
    void DeleteRow(int row);
    void SortNow();
    void SetAllowEdit(bool on); // asks before turning it on
    void RefreshFileList();

    bool AllowEdit() const { return m_allowEdit; }
    tRestoreSort SortColumn() const { return m_sortBy; }
    QTableWidget *FileList() const { return m_list; }
    QPlainTextEdit *Text() const { return m_text; }
    QLineEdit *NameBox() const { return m_nameBox; }
    QLabel *InfoLabel() const { return m_infoLabel; }
    QLabel *ListLabel() const { return m_listLabel; }
    QStatusBar *Status() const { return m_status; }
    TNotesLed *Led() const { return m_led; }
    QString StatusText() const;
    QAction *Entry(const QString &objectName) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void highlightNamedFile();
    bool ensureFolder();
    QString normalisedName();
    void showLines(const QStringList &lines, const QString &title);
    void setEditing(bool on);
    void setStatus(const QString &text);
    void fileListMenu(const QPoint &pos);
    void textMenu(const QPoint &pos);
    QDateTime now() const;

    TPrompts &m_prompts;
    tRegDumpHost m_host;
    QTableWidget *m_list = nullptr;
    QPlainTextEdit *m_text = nullptr;
    QLineEdit *m_nameBox = nullptr;
    QLabel *m_infoLabel = nullptr;
    QLabel *m_listLabel = nullptr;
    QStatusBar *m_status = nullptr;
    TNotesLed *m_led = nullptr;
    QPushButton *m_restoreButton = nullptr;
    QMenu *m_listMenu = nullptr;
    QMenu *m_textMenu = nullptr;
    QAction *m_deleteEntry = nullptr;
    QAction *m_allowEditEntry = nullptr;
    QAction *m_sortByName = nullptr;
    QAction *m_sortByDate = nullptr;
    QList<tRestoreFileEntry> m_files;
    tRestoreSort m_sortBy = tRestoreSort::ByName;
    bool m_nextDescending = true; // the first sort of a run is descending
    bool m_allowEdit = false;
    bool m_closedWithClose = false;
    int m_popupRow = -1;
};
