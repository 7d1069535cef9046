/*
 * Manages restore points of the preferences: a modal dialog lists the restore files in a folder
 * under the host's program folder and shows either the current preferences or one file's text.
 * Create saves the shown text as a file, Restore reads the named file and writes it back after
 * saving an undo point, and the pop-up menus delete files, sort the list and copy text. The name
 * box drives the rest: it enables Restore, and the list highlight always follows it. Execute
 * resets the state before each showing, and most host callbacks in m_host are checked before they
 * are called.
 */
#include "gui/restore/RegDumpForm.h"

#include "core/base/Prompts.h"
#include "core/help/HelpContexts.h"
#include "gui/notes/NotesForm.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kCurrentTitle = QStringLiteral("Plantora Registry Information: Current");
// A restore point's name is appended to this title when its text is shown or when a save succeeds.
const QString kFileTitle = QStringLiteral("Plantora Registry Information: ");

// Puts the name in double quotes for the messages below.
QString quoted(const QString &name) { return u'"' + name + u'"'; }

// A file far larger than any restore point is refused unread, and said so.
QString readFailure(tRestoreRead read)
{
    // Only TooLarge gets its own text; every other non-Ok result reports "File not Found". The
    // trailing \r puts the path the callers append on its own line.
    return read == tRestoreRead::TooLarge ? QStringLiteral("Not a Restore file (too large)!\r")
                                          : QStringLiteral("File not Found!\r");
}

} // namespace

// Builds and wires every widget once; Execute does the per-showing reset.
TRegDumpForm::TRegDumpForm(TPrompts &prompts, tRegDumpHost host, QWidget *parent)
    : QDialog(parent), m_prompts(prompts), m_host(std::move(host))
{
    setObjectName(QStringLiteral("RegDumpForm"));
    setWindowTitle(QStringLiteral("Plantora Registry Manager"));
    setModal(true);
    setProperty("helpContext", int(HelpContext::Restore)); // F1
    resize(860, 540);

    m_listLabel = new QLabel(QStringLiteral("Restore Files List"));
    m_listLabel->setObjectName(QStringLiteral("FileListLabel"));
    m_listLabel->setToolTip(QStringLiteral("Double click to sort the list"));
    // The event filter turns a double click on this label into SortNow.
    m_listLabel->installEventFilter(this);

    m_list = new QTableWidget(0, 2);
    m_list->setObjectName(QStringLiteral("FileList"));
    m_list->setHorizontalHeaderLabels({QStringLiteral("File Name"), QStringLiteral("File Date")});
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->verticalHeader()->hide();
    // Row height is the font height plus 6 pixels.
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 6);
    m_list->setWordWrap(false);
    m_list->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QTableWidget::customContextMenuRequested, this, &TRegDumpForm::fileListMenu);
    connect(m_list, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { ExamineRow(row); });
    // The row the user picks is the file Restore will use.
    connect(m_list, &QTableWidget::currentCellChanged, this, [this](int row, int) {
        // Skips row -1 (the current cell cleared) and names that are not restore points. Setting
        // the name box fires textChanged and so highlightNamedFile, which blocks the list's
        // signals, so this does not loop.
        if (row >= 0 && row < m_list->rowCount() && m_list->item(row, 0)
            && IsRestorePointName(m_list->item(row, 0)->text()))
            m_nameBox->setText(m_list->item(row, 0)->text());
    });

    auto *nameLabel = new QLabel(QStringLiteral("Create/Restore Filename"));
    m_nameBox = new QLineEdit(QStringLiteral("Filename.Reg"));
    m_nameBox->setObjectName(QStringLiteral("FileNameBox"));
    nameLabel->setBuddy(m_nameBox);
    auto *clearName = new QToolButton;
    clearName->setObjectName(QStringLiteral("ClearNameButton"));
    clearName->setText(QStringLiteral("X"));
    clearName->setToolTip(QStringLiteral("Clear the Filename"));
    connect(clearName, &QToolButton::clicked, m_nameBox, &QLineEdit::clear);

    auto makeButton = [this](const QString &caption, const QString &name, const QString &hint) {
        auto *b = new QPushButton(caption);
        b->setObjectName(name);
        b->setToolTip(hint);
        // Inside a dialog an auto-default button becomes the default when it has focus; with this
        // off, Enter in the name box does not press whichever button was used last.
        b->setAutoDefault(false);
        return b;
    };
    QPushButton *create = makeButton(QStringLiteral("Create"), QStringLiteral("CreateButton"),
                                     QStringLiteral("Save the current Preferences as a Restore Point"));
    m_restoreButton = makeButton(QStringLiteral("Restore"), QStringLiteral("RestoreButton"),
                                 QStringLiteral("Restore the Preferences from the named Restore Point"));
    QPushButton *reg = makeButton(QStringLiteral("Reg."), QStringLiteral("RegButton"),
                                  QStringLiteral("Show the current Preferences"));
    QPushButton *close = makeButton(QStringLiteral("&Close"), QStringLiteral("CloseButton"), QString());
    QPushButton *help = makeButton(QStringLiteral("&Help"), QStringLiteral("HelpButton"), QString());
    connect(create, &QPushButton::clicked, this, &TRegDumpForm::CreateClick);
    connect(m_restoreButton, &QPushButton::clicked, this, &TRegDumpForm::RestoreClick);
    connect(reg, &QPushButton::clicked, this, &TRegDumpForm::ShowCurrentPreferences);
    connect(close, &QPushButton::clicked, this, [this] {
        // Execute returns this flag, so only this button reports true; Esc or the window's close
        // button leave it false.
        m_closedWithClose = true;
        accept();
    });
    auto showHelp = [this] {
        if (m_host.help)
            m_host.help(HelpContext::Restore);
    };
    connect(help, &QPushButton::clicked, this, showHelp);
    connect(m_nameBox, &QLineEdit::textChanged, this,
            [this](const QString &text) {
                // A blank or all-space name disables Restore, and the highlight moves to the row
                // with the typed name, or to no row.
                m_restoreButton->setEnabled(!text.trimmed().isEmpty());
                highlightNamedFile();
            });

    m_infoLabel = new QLabel(kCurrentTitle);
    m_infoLabel->setObjectName(QStringLiteral("InfoLabel"));
    m_led = new TNotesLed;
    m_led->setObjectName(QStringLiteral("EditLed"));
    // Green means the text is read-only; setEditing switches it to blinking red.
    m_led->SetLitColour(Qt::green, 500);
    m_led->setToolTip(QStringLiteral("Read-Only"));

    m_text = new QPlainTextEdit;
    m_text->setObjectName(QStringLiteral("RegText"));
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    // A fixed-width font keeps the dumped columns aligned.
    m_text->setFont(QFont(QStringLiteral("Courier New"), 9));
    m_text->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_text, &QPlainTextEdit::customContextMenuRequested, this, &TRegDumpForm::textMenu);

    // The pop-ups: their entries carry object names so the program's own
    // keys and tests reach them as a person does through the menu.
    m_listMenu = new QMenu(this);
    m_listMenu->setObjectName(QStringLiteral("FileListMenu"));
    auto *sortGroup = new QActionGroup(this);
    m_sortByName = m_listMenu->addAction(QStringLiteral("Sort by Name"));
    m_sortByName->setObjectName(QStringLiteral("SortByName1"));
    m_sortByDate = m_listMenu->addAction(QStringLiteral("Sort by Date"));
    m_sortByDate->setObjectName(QStringLiteral("SortByDate1"));
    // The action group lets only one of the two sort keys be checked at a time.
    for (QAction *a : {m_sortByName, m_sortByDate}) {
        a->setCheckable(true);
        sortGroup->addAction(a);
    }
    m_sortByName->setChecked(true);
    // Choosing a key only records it; sorting happens on Sort Now or a double click on the list
    // label.
    connect(m_sortByName, &QAction::triggered, this, [this] { m_sortBy = tRestoreSort::ByName; });
    connect(m_sortByDate, &QAction::triggered, this, [this] { m_sortBy = tRestoreSort::ByDate; });
    QAction *sortNow = m_listMenu->addAction(QStringLiteral("Sort Now"));
    sortNow->setObjectName(QStringLiteral("SortNow1"));
    connect(sortNow, &QAction::triggered, this, &TRegDumpForm::SortNow);
    m_listMenu->addSeparator();
    m_deleteEntry = m_listMenu->addAction(QStringLiteral("Delete File"));
    m_deleteEntry->setObjectName(QStringLiteral("DeleteFile1"));
    connect(m_deleteEntry, &QAction::triggered, this, [this] {
        // m_popupRow holds the clicked row only while the menu is open. When the action is
        // triggered some other way, for example through Entry(), the current row is used instead.
        DeleteRow(m_popupRow >= 0 ? m_popupRow : m_list->currentRow());
    });

    m_textMenu = new QMenu(this);
    m_textMenu->setObjectName(QStringLiteral("RegTextMenu"));
    QAction *copySel = m_textMenu->addAction(QStringLiteral("Copy Selection"));
    copySel->setObjectName(QStringLiteral("CopySelection1"));
    connect(copySel, &QAction::triggered, m_text, &QPlainTextEdit::copy);
    QAction *copyAll = m_textMenu->addAction(QStringLiteral("Copy All"));
    copyAll->setObjectName(QStringLiteral("CopyAll1"));
    connect(copyAll, &QAction::triggered, this,
            [this] { QApplication::clipboard()->setText(m_text->toPlainText()); });
    m_textMenu->addSeparator();
    m_allowEditEntry = m_textMenu->addAction(QStringLiteral("Allow Edit"));
    m_allowEditEntry->setObjectName(QStringLiteral("AllowEdit1"));
    m_allowEditEntry->setCheckable(true);
    // SetAllowEdit may turn down the request and uncheck the entry again.
    connect(m_allowEditEntry, &QAction::triggered, this, [this](bool on) { SetAllowEdit(on); });

    m_status = new QStatusBar;
    m_status->setObjectName(QStringLiteral("StatusBar"));
    m_status->setSizeGripEnabled(false);

    // Layout: the list and its controls on the left, the text on the right.
    auto *left = new QVBoxLayout;
    left->addWidget(m_listLabel);
    left->addWidget(m_list, 1);
    left->addWidget(nameLabel);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(m_nameBox, 1);
    nameRow->addWidget(clearName);
    left->addLayout(nameRow);
    auto *buttons1 = new QHBoxLayout;
    buttons1->addWidget(create);
    buttons1->addWidget(m_restoreButton);
    buttons1->addWidget(reg);
    left->addLayout(buttons1);
    auto *buttons2 = new QHBoxLayout;
    buttons2->addWidget(help);
    buttons2->addStretch(1);
    buttons2->addWidget(close);
    left->addLayout(buttons2);

    auto *right = new QVBoxLayout;
    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(m_infoLabel, 1);
    titleRow->addWidget(m_led);
    right->addLayout(titleRow);
    right->addWidget(m_text, 1);

    auto *top = new QHBoxLayout;
    top->addLayout(left, 0);
    top->addLayout(right, 1);
    auto *all = new QVBoxLayout(this);
    all->addLayout(top, 1);
    all->addWidget(m_status);
    m_list->setMinimumWidth(300);
}

// Every timestamp used here (normalised names, saved files, undo points) comes through this: the
// host's clock when one is given, otherwise the system clock.
QDateTime TRegDumpForm::now() const { return m_host.now ? m_host.now() : QDateTime::currentDateTime(); }

// For example, appDir "C:/App" gives "C:/App/" + RestorePointFolderName() + "/". An appDir with no
// trailing slash gets one added, so an empty appDir yields a path that starts at "/".
QString TRegDumpForm::Folder() const
{
    QString app = m_host.appDir;
    if (!app.endsWith(u'/'))
        app += u'/';
    return app + RestorePointFolderName() + u'/';
}

// Searches the file-list menu first and then the text menu, and returns the first action whose
// object name matches, or nullptr.
QAction *TRegDumpForm::Entry(const QString &objectName) const
{
    for (QMenu *menu : {m_listMenu, m_textMenu})
        for (QAction *a : menu->actions())
            if (a->objectName() == objectName)
                return a;
    return nullptr;
}

QString TRegDumpForm::StatusText() const { return m_status->currentMessage(); }

void TRegDumpForm::setStatus(const QString &text) { m_status->showMessage(text); }

// The argument is ignored. The order matters: the text shows the current preferences, then the
// list reloads and highlights the named file, then editing is forced off. Returns true only when
// the dialog was left with the Close button.
bool TRegDumpForm::Execute(int)
{
    setWindowTitle(QStringLiteral("Plantora Restore Point Manager"));
    m_closedWithClose = false;
    setStatus(QString());
    ShowCurrentPreferences();
    RefreshFileList();
    setEditing(false);
    m_restoreButton->setEnabled(!m_nameBox->text().trimmed().isEmpty());
    exec();
    return m_closedWithClose;
}

bool TRegDumpForm::ensureFolder()
{
    const QString folder = Folder();
    // mkpath also returns true when the folder already exists.
    if (QDir().mkpath(folder))
        return true;
    m_prompts.Error(QStringLiteral("Error: Could not create Registry Folder for Plantora!\r") + folder);
    return false;
}

QString TRegDumpForm::normalisedName()
{
    const QString name = NormaliseRestoreFileName(m_nameBox->text(), now());
    // Writing the normalised name back fires textChanged, which updates the Restore button and the
    // highlight.
    m_nameBox->setText(name);
    return name;
}

void TRegDumpForm::showLines(const QStringList &lines, const QString &title)
{
    m_text->setPlainText(lines.join(u'\n'));
    m_infoLabel->setText(title);
}

void TRegDumpForm::ShowCurrentPreferences()
{
    TPrefsStore store(m_host.prefsFile);
    const tPrefsResult rc = store.Open();
    // The dump runs even when Open failed, and the host log receives each exported section's name.
    const QStringList lines = DumpPreferences(store, [this](const QString &section) {
        if (m_host.log)
            m_host.log(QStringLiteral("x RegDump; ExportProcessSelection: ") + section);
    });
    showLines(lines, kCurrentTitle);
    // Only the Unreadable and Corrupt results warn; other results just show whatever the dump
    // produced.
    if (rc == tPrefsResult::Unreadable || rc == tPrefsResult::Corrupt)
        m_prompts.Information(QStringLiteral("\"HKCU\\Software\\Korvane\\Plantora\\Settings\"\r\rKey Not Found"));
}

void TRegDumpForm::RefreshFileList()
{
    m_files = ListRestorePoints(Folder());
    // Each reload puts the list back in name order with the descending flag off, whatever m_sortBy
    // holds. Later Sort Now calls reorder m_files and rewrite the rows in place.
    SortRestorePoints(m_files, tRestoreSort::ByName, false);
    // setRowCount drops surplus rows, and setItem replaces the items of the rows that remain.
    m_list->setRowCount(int(m_files.size()));
    for (int r = 0; r < m_files.size(); ++r) {
        m_list->setItem(r, 0, new QTableWidgetItem(m_files[r].name));
        m_list->setItem(r, 1, new QTableWidgetItem(m_files[r].dateText));
    }
    highlightNamedFile();
}

// Restore acts on the named file, so the highlight stays on that file
// whatever rows come or go above it, and on none when no row holds it.
void TRegDumpForm::highlightNamedFile()
{
    // The blocker keeps setCurrentCell from firing currentCellChanged, which would write the name
    // box again. The match ignores case, and the first matching row wins.
    const QSignalBlocker quiet(m_list);
    const QString name = m_nameBox->text().trimmed();
    for (int r = 0; r < m_list->rowCount(); ++r)
        if (m_list->item(r, 0) && m_list->item(r, 0)->text().compare(name, Qt::CaseInsensitive) == 0) {
            m_list->setCurrentCell(r, 0);
            m_list->scrollToItem(m_list->item(r, 0));
            return;
        }
    m_list->clearSelection();
    m_list->setCurrentCell(-1, -1);
}

void TRegDumpForm::SortNow()
{
    SortRestorePoints(m_files, m_sortBy, m_nextDescending);
    // Each call flips the direction for the next call, so repeated Sort Now calls alternate
    // between the two directions.
    m_nextDescending = !m_nextDescending;
    // Rewrites the existing items in place, which relies on the row count equalling
    // m_files.size(), as RefreshFileList leaves it.
    for (int r = 0; r < m_files.size(); ++r) {
        m_list->item(r, 0)->setText(m_files[r].name);
        m_list->item(r, 1)->setText(m_files[r].dateText);
    }
    highlightNamedFile();
}

void TRegDumpForm::setEditing(bool on)
{
    // Keeps the flag, the menu tick, the read-only state and the LED in step.
    m_allowEdit = on;
    m_allowEditEntry->setChecked(on);
    m_text->setReadOnly(!on);
    if (on) {
        m_led->SetLitColour(Qt::red, 500);
        m_led->SetBlinking(true);
        m_led->setToolTip(QStringLiteral("WARNING: Edit Allowed!"));
    } else {
        m_led->SetLitColour(Qt::green, 500);
        m_led->SetBlinking(false);
        m_led->setToolTip(QStringLiteral("Read-Only"));
    }
}

void TRegDumpForm::SetAllowEdit(bool on)
{
    // Only turning editing on asks for confirmation; any answer but Yes leaves the text read-only.
    // Turning it off needs no answer.
    if (on
        && m_prompts.Confirm(QStringLiteral("1. Editing and Updating Registry items is ALWAYS a risk.\r"
                                            "2. Only proceed if you are familiar with Registry Editing.\r"
                                            "3. You take FULL RESPONSIBILITY for your actions.\r\r"
                                            "Do you wish to Proceed?"),
                             kYesNo)
               != mbYes)
        on = false;
    setEditing(on);
}

void TRegDumpForm::CreateClick()
{
    if (!ensureFolder())
        return;
    const QString name = normalisedName();
    // When not editing, the host saves first and the text is redumped, so the file holds the live
    // preferences. When editing, the edited text is saved as it stands.
    if (!m_allowEdit) {
        // The file holds the state of this moment, not of the last save.
        if (m_host.savePreferences)
            m_host.savePreferences();
        ShowCurrentPreferences();
    }
    const QString path = Folder() + name;
    QString error;
    // The file's content is the text box split at each \n.
    if (SaveRestorePoint(path, m_text->toPlainText().split(u'\n'), now(), &error)) {
        setStatus(QStringLiteral("Restore Point Save Success!"));
        m_infoLabel->setText(kFileTitle + name);
    } else {
        if (m_host.logForced)
            m_host.logForced(QStringLiteral("x RegDump; Create: ") + path + QStringLiteral(": ") + error);
        m_prompts.Error(QStringLiteral("Save Failed!\r") + path);
        setStatus(QStringLiteral("Restore Point SAVE FAILED!"));
    }
    // On both success and failure, editing ends and the list reloads, so a new file appears and is
    // highlighted.
    setEditing(false);
    RefreshFileList();
}

void TRegDumpForm::ExamineRow(int row)
{
    // Guards against rows out of range and rows with no item.
    if (row < 0 || row >= m_list->rowCount() || !m_list->item(row, 0))
        return;
    const QString name = m_list->item(row, 0)->text();
    // Rows that do not hold a restore-point name are ignored.
    if (!IsRestorePointName(name))
        return;
    // The name is set before the read, so it stays in the box even when the read fails.
    m_nameBox->setText(name);
    const QString path = Folder() + name;
    QStringList lines;
    const tRestoreRead read = ReadRestorePointFile(path, lines);
    if (read != tRestoreRead::Ok) {
        m_prompts.Error(readFailure(read) + path);
        return;
    }
    showLines(lines, kFileTitle + name);
}

void TRegDumpForm::DeleteRow(int row)
{
    if (row < 0 || row >= m_list->rowCount() || !m_list->item(row, 0))
        return;
    const QString name = m_list->item(row, 0)->text();
    // Any answer but Yes cancels. After a delete attempt the list reloads, whether the file went
    // or not.
    if (m_prompts.Confirm(QStringLiteral("Do you want to DELETE \"") + name + QStringLiteral("\"?"), kYesNo) != mbYes)
        return;
    if (!QFile::remove(Folder() + name))
        m_prompts.Error(QStringLiteral("Could not DELETE ") + quoted(name));
    RefreshFileList();
}

void TRegDumpForm::RestoreClick()
{
    if (!ensureFolder())
        return;
    const QString name = normalisedName();
    const QString path = Folder() + name;
    // The first two exits below leave the list and the edit state untouched; every later exit
    // calls this.
    auto finish = [this] {
        RefreshFileList();
        setEditing(false);
    };
    // isFile is false both for a missing path and for a folder of that name.
    if (!QFileInfo(path).isFile()) {
        m_prompts.Error(QStringLiteral("Cannot Find the Restore file ") + quoted(name)
                        + QStringLiteral("\rRESTORE Process Aborted!"));
        return;
    }
    if (m_prompts.Confirm(QStringLiteral("Ready to PRELOAD the Restore file ") + quoted(name)
                              + QStringLiteral("\r\rDo you want to Proceed?"),
                          kYesNo)
        != mbYes)
        return;
    QStringList lines;
    const tRestoreRead read = ReadRestorePointFile(path, lines);
    if (read != tRestoreRead::Ok) {
        m_prompts.Error(readFailure(read) + path);
        finish();
        return;
    }
    // The file's text is shown before the later questions, so the user can see what would be
    // restored.
    showLines(lines, kFileTitle + name);

    // The whole file is read before anything is written: what cannot be
    // read is shown by line number and left out, never guessed at.
    const tRestoreParse parse = ParseRestorePoint(lines);
    // Each unreadable line is logged with its number, the file's line count and the reason.
    for (const tRestoreLineError &e : parse.errors)
        if (m_host.logForced)
            m_host.logForced(QStringLiteral("x RegDump; ProcessRestore: Line#%1/%2 cannot be read (%3)")
                                 .arg(e.line)
                                 .arg(parse.lineCount)
                                 .arg(e.reason));
    const QString errorList = RestoreErrorLines(parse).join(u'\r');
    // A file with no readable value aborts here, even when it has many lines.
    if (parse.ValueCount() == 0) {
        m_prompts.Error(QStringLiteral("The Restore file ") + quoted(name)
                        + QStringLiteral(" holds no Preferences that can be read.")
                        + (errorList.isEmpty() ? QString() : u'\r' + errorList)
                        + QStringLiteral("\rRESTORE Process Aborted!"));
        setStatus(QStringLiteral("Restore Point LOAD FAILED!"));
        finish();
        return;
    }
    // Asked only when some lines failed. For example, 3 bad lines and 40 readable values ask about
    // 3 lines and promise 40 Preferences.
    if (!parse.errors.isEmpty()
        && m_prompts.Confirm(QStringLiteral("The Restore file ") + quoted(name)
                                 + QStringLiteral(" has %1 line(s) that cannot be read:\r").arg(parse.errors.size())
                                 + errorList
                                 + QStringLiteral("\r\rOnly the %1 Preferences that can be read will be restored.\r"
                                                  "Do you want to Proceed?")
                                       .arg(parse.ValueCount()),
                             kYesNo)
               != mbYes) {
        finish();
        return;
    }
    if (m_prompts.Confirm(QStringLiteral("Ready to REVERT to the Selected Restore Point ") + quoted(name)
                              + QStringLiteral("\rThis will also include a Restart of Plantora.\r\r"
                                               "Do you want to Proceed?"),
                          kYesNo)
        != mbYes) {
        finish();
        return;
    }

    // The automatic restore point holds what the program holds now.
    if (m_host.savePreferences)
        m_host.savePreferences();
    const tRestoreOutcome out = RestoreWithUndoPoint(m_host.prefsFile, Folder(), parse, now(), m_host.log);
    // A failure both logs the result codes and shows a message chosen by the kind of failure.
    if (out.result != tRestoreResult::Ok) {
        setStatus(QStringLiteral("Restore Point LOAD FAILED!"));
        if (m_host.logForced)
            m_host.logForced(QStringLiteral("x RegDump; ProcessRestore: ") + RestoreResultText(out.result) + u' '
                             + TPrefsStore::ResultText(out.prefs) + u' ' + out.error);
        QString why;
        switch (out.result) {
        // For these two results the message states that the preferences were not changed.
        case tRestoreResult::NoUndoPoint:
            why = QStringLiteral("The automatic Restore Point of the current Preferences could not be saved:\r")
                + Folder() + (out.error.isEmpty() ? QString() : u'\r' + out.error)
                + QStringLiteral("\rThe Preferences have not been changed.");
            break;
        // The message names the undo point so the user can return to the earlier preferences with
        // it.
        case tRestoreResult::NotReadBack:
            why = QStringLiteral("Some Preferences did not read back from the Preferences file:\r") + m_host.prefsFile
                + QStringLiteral("\rThe Restore Point ") + quoted(out.undoPoint)
                + QStringLiteral(" holds the Preferences as they were.");
            break;
        default:
            why = QStringLiteral("The Preferences file could not be written (") + TPrefsStore::ResultText(out.prefs)
                + QStringLiteral("):\r") + m_host.prefsFile + QStringLiteral("\rThe Preferences have not been changed.");
            break;
        }
        m_prompts.Error(why + QStringLiteral("\rRESTORE Process Aborted!"));
        finish();
        return;
    }
    if (m_host.logForced)
        m_host.logForced(QStringLiteral("x RegDump; ProcessRestore: %1 Preferences restored from %2; undo with %3")
                             .arg(out.written)
                             .arg(name, out.undoPoint));
    // The status names the undo point made by this restore.
    setStatus(QStringLiteral("Restore Point LOAD Success! Undo with ") + out.undoPoint);
    finish();

    // Re-reads the written file for Settings/SkinStyle, falling back to the host's current style
    // (or an empty string when there is none).
    TPrefsStore store(m_host.prefsFile);
    store.Open();
    const QString current = m_host.currentStyle ? m_host.currentStyle() : QString();
    const QString style = store.ReadString(QStringLiteral("Settings"), QStringLiteral("SkinStyle"), current);
    // When the host applies the style and returns true, the dialog rejects, so Execute returns
    // false.
    if (m_host.applySkinStyle && m_host.applySkinStyle(style))
        reject(); // the program is restarting
}

void TRegDumpForm::fileListMenu(const QPoint &pos)
{
    const QModelIndex index = m_list->indexAt(pos);
    // A click on empty space gives -1, which hides Delete; otherwise that row is selected so the
    // user sees which file the entry acts on.
    m_popupRow = index.isValid() ? index.row() : -1;
    if (m_popupRow >= 0)
        m_list->selectRow(m_popupRow);
    m_deleteEntry->setVisible(m_popupRow >= 0);
    m_listMenu->exec(m_list->viewport()->mapToGlobal(pos));
    // Cleared after the menu closes, so a later trigger of Delete falls back to the current row.
    m_popupRow = -1;
}

void TRegDumpForm::textMenu(const QPoint &pos)
{
    // Action 0 is Copy Selection, the first entry added; it is enabled only while text is
    // selected.
    m_textMenu->actions().value(0)->setEnabled(m_text->textCursor().hasSelection());
    m_textMenu->exec(m_text->viewport()->mapToGlobal(pos));
}

bool TRegDumpForm::eventFilter(QObject *watched, QEvent *event)
{
    // A double click on the list label is consumed after sorting; every other event goes on to
    // QDialog.
    if (watched == m_listLabel && event->type() == QEvent::MouseButtonDblClick) {
        SortNow();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
