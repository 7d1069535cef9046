/*
 * Shows and edits one plant's note in a plain text box, with a small LED widget that marks the
 * note's state. The constructor builds the widgets, then the menus, then applies the settings; the
 * menus fetch the buttons and menus made by buildWindow, and applySettings looks actions up by
 * name through Action(). Text the code puts in the box is wrapped in m_filling so textChanged
 * skips it; typed or pasted text runs through guardLength, the status panels and setNotesModified.
 * Before another plant is shown or the note is cleared, m_notes.CheckForUpdate settles unsaved
 * edits. Each m_host hook is optional and is checked before it is called.
 */
#include "gui/notes/NotesForm.h"

#include "core/base/Prompts.h"
#include "core/db/PlantDatabase.h"
#include "core/notes/NotesTemplate.h"
#include "core/notes/NotesText.h"
#include "core/shell/PrefsStore.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// --- the LED ----------------------------------------------------------------------

TNotesLed::TNotesLed(QWidget *parent) : QWidget(parent), m_colour(Qt::green), m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("NotesLed"));
    setFixedSize(14, 14);
    // Each timeout flips the phase. paintEvent shows the lit colour only in the true phase while
    // blinking, so the LED flashes once every two intervals.
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_phase = !m_phase;
        update();
    });
}

void TNotesLed::SetLitColour(const QColor &colour, int intervalMs)
{
    // The interval is kept in m_interval because SetBlinking restarts the timer with it.
    m_colour = colour;
    m_interval = intervalMs;
    m_timer->setInterval(intervalMs);
    update();
}

void TNotesLed::SetOn(bool on)
{
    m_on = on;
    update();
}

void TNotesLed::SetBlinking(bool blinking)
{
    // The phase is reset to true, so blinking starts lit and a stopped LED stays steadily lit.
    m_blinking = blinking;
    m_phase = true;
    if (blinking)
        m_timer->start(m_interval);
    else
        m_timer->stop();
    update();
}

void TNotesLed::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // For example, on and blinking with the phase false gives black; on and not blinking is always
    // lit.
    const bool lit = m_on && (!m_blinking || m_phase);
    p.setPen(QPen(Qt::darkGray, 1));
    p.setBrush(lit ? m_colour : QColor(Qt::black));
    // The 1.5-pixel inset keeps the 1-pixel pen inside the 14×14 widget, so the circle is drawn 11
    // pixels across.
    p.drawEllipse(QRectF(1.5, 1.5, width() - 3, height() - 3));
}

// --- the page ---------------------------------------------------------------------

namespace {

// This is the shared filter for the template open and save dialogs; the first entry is the one
// selected.
const QString kTemplateFilter = QStringLiteral("Notes Template Files (*.ntf);;Text Files (*.txt);;All Files (*)");

QString editingAdvisory()
{
    // The "&&" is kept here as written; applyEditMode turns it into one "&" before the label shows
    // it.
    return QStringLiteral("EDITING: Enter your Notes in the Box above: Maximum is ") + QString::number(kNoteMaxLength) +
           QStringLiteral(" characters (including CR && LF pairs)");
}

} // namespace

TNotesForm::TNotesForm(TPlantDatabase &db, TPrompts &prompts, QWidget *parent)
    : QWidget(parent), m_db(db), m_prompts(prompts), m_notes(db, prompts)
{
    setObjectName(QStringLiteral("NotesForm"));
    setWindowTitle(QStringLiteral("Plant Notes"));
    // Log is wired before the build, so any log line from m_notes during setup reaches the host.
    m_notes.Log = [this](const QString &line) { log(line); };
    // The order matters: buildMenus uses the buttons and menus from buildWindow, and applySettings
    // uses the actions from buildMenus.
    buildWindow();
    buildMenus();
    applySettings();
    // The page starts unmodified, so Update is disabled and the LED is green.
    setNotesModified(false);
}

TNotesForm::~TNotesForm() = default;

void TNotesForm::log(const QString &line) const
{
    // Log lines go nowhere unless the host has set LocalLog.
    if (LocalLog)
        LocalLog(line);
}

void TNotesForm::buildWindow()
{
    // The stack runs tool panel, ruler, box, advisory, status bar; only the box stretches.
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(2);

    // Tool bar panel: the menu buttons, the plant title, "Update" and "Read-Only".
    m_toolPanel = new QWidget;
    m_toolPanel->setObjectName(QStringLiteral("NotesToolPanel"));
    m_toolPanel->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *tools = new QHBoxLayout(m_toolPanel);
    tools->setContentsMargins(2, 2, 2, 2);
    m_menuPanel = new QWidget;
    m_menuPanel->setObjectName(QStringLiteral("NotesMenuPanel"));
    auto *menus = new QHBoxLayout(m_menuPanel);
    menus->setContentsMargins(0, 0, 0, 0);
    // Each button gets its own menu named "<Name>Menu", stored in m_menus, where buildMenus finds
    // it by that name.
    for (const char *name : {"File", "Edit", "Tabs", "Options"}) {
        auto *button = new QToolButton;
        button->setText(QLatin1String(name));
        button->setObjectName(QLatin1String(name) + QLatin1String("MenuButton"));
        button->setPopupMode(QToolButton::InstantPopup);
        auto *menu = new QMenu(button);
        menu->setObjectName(QLatin1String(name) + QLatin1String("Menu"));
        button->setMenu(menu);
        m_menus.insert(menu->objectName(), menu);
        m_menuButtons << button;
        menus->addWidget(button);
    }
    tools->addWidget(m_menuPanel);
    m_caption = new QLabel;
    m_caption->setObjectName(QStringLiteral("NotesCaption"));
    m_caption->setAlignment(Qt::AlignCenter);
    QFont bold = m_caption->font();
    bold.setBold(true);
    m_caption->setFont(bold);
    tools->addWidget(m_caption, 1);
    m_updateButton = new QToolButton;
    m_updateButton->setObjectName(QStringLiteral("UpdateButton"));
    m_updateButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_updateButton->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    tools->addWidget(m_updateButton);
    m_readOnlyButton = new QToolButton;
    m_readOnlyButton->setObjectName(QStringLiteral("ReadOnlyButton"));
    m_readOnlyButton->setCheckable(true);
    m_readOnlyButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_readOnlyButton->setAutoFillBackground(true);
    QPalette olive = m_readOnlyButton->palette();
    olive.setColor(QPalette::Button, QColor(128, 128, 0));
    m_readOnlyButton->setPalette(olive);
    tools->addWidget(m_readOnlyButton);
    // Both the button and the "Enable Editing" action (through toggle()) reach this handler; it
    // stores the mode and re-applies it.
    connect(m_readOnlyButton, &QToolButton::toggled, this, [this](bool down) {
        m_settings.EditMode = down;
        applyEditMode();
    });

    // The column ruler: two lines in the box's font, hidden until asked for.
    m_ruler = new QTextEdit;
    m_ruler->setObjectName(QStringLiteral("NotesRuler"));
    m_ruler->setReadOnly(true);
    m_ruler->setLineWrapMode(QTextEdit::NoWrap);
    m_ruler->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_ruler->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_ruler->setFocusPolicy(Qt::NoFocus);
    m_ruler->hide();

    m_edit = new QPlainTextEdit;
    m_edit->setObjectName(QStringLiteral("NotesEdit"));
    m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_edit->setContextMenuPolicy(Qt::CustomContextMenu);
    // The viewport is watched for mouse presses (the ruler toggle) and the box itself for keys;
    // see eventFilter.
    m_edit->viewport()->installEventFilter(this);
    m_edit->installEventFilter(this);
    connect(m_edit, &QPlainTextEdit::textChanged, this, &TNotesForm::textChanged);
    // The ruler follows the box sideways.
    connect(m_edit->horizontalScrollBar(), &QScrollBar::valueChanged, m_ruler->horizontalScrollBar(),
            &QScrollBar::setValue);

    auto *advisory = new QWidget;
    advisory->setObjectName(QStringLiteral("NotesAdvisoryPanel"));
    auto *adv = new QHBoxLayout(advisory);
    adv->setContentsMargins(4, 1, 4, 1);
    m_advisory = new QLabel;
    m_advisory->setObjectName(QStringLiteral("NotesAdvisory"));
    adv->addWidget(m_advisory, 1);
    m_led = new TNotesLed;
    adv->addWidget(m_led);

    auto *status = new QStatusBar;
    status->setObjectName(QStringLiteral("NotesStatusBar"));
    status->setSizeGripEnabled(false);
    // Panels hold the plant number, the character count, the line count and the name; a width of 0
    // sets no minimum, and the last panel takes the spare room.
    const int widths[] = {90, 80, 70, 0};
    for (int i = 0; i < 4; ++i) {
        m_panels[i] = new QLabel;
        m_panels[i]->setObjectName(QStringLiteral("NotesPanel%1").arg(i));
        if (widths[i] > 0)
            m_panels[i]->setMinimumWidth(widths[i]);
        status->addWidget(m_panels[i], i == 3 ? 1 : 0);
    }

    m_layout->addWidget(m_toolPanel);
    m_layout->addWidget(m_ruler);
    m_layout->addWidget(m_edit, 1);
    m_layout->addWidget(advisory);
    m_layout->addWidget(status);
}

QAction *TNotesForm::addAction(QMenu *menu, const QString &caption, const QString &name, const QKeySequence &key)
{
    // With a key, the action is also added to the form with a widget-with-children context, so its
    // shortcut fires only while focus is inside the form. Without one it lives only in the menu,
    // if any. A second action with the same name replaces the first in m_actions.
    auto *a = new QAction(caption, this);
    a->setObjectName(name);
    if (!key.isEmpty()) {
        a->setShortcut(key);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        QWidget::addAction(a);
    }
    if (menu)
        menu->addAction(a);
    m_actions.insert(name, a);
    return a;
}

QAction *TNotesForm::addCheck(QMenu *menu, const QString &caption, const QString &name, bool checked)
{
    QAction *a = addAction(menu, caption, name);
    a->setCheckable(true);
    a->setChecked(checked);
    return a;
}

void TNotesForm::buildMenus()
{
    QMenu *file = m_menus.value(QStringLiteral("FileMenu"));
    // Only the actions given a key here (Ctrl+S, Ctrl+L, Ctrl+U) join the form's actions() list,
    // which eventFilter keeps away from the box.
    connect(addAction(file, QStringLiteral("Save Notes Template File..."), QStringLiteral("SaveTemplate1"),
                      QKeySequence(QStringLiteral("Ctrl+S"))),
            &QAction::triggered, this, &TNotesForm::saveTemplate);
    connect(addAction(file, QStringLiteral("Load Notes Template File..."), QStringLiteral("LoadTemplate1"),
                      QKeySequence(QStringLiteral("Ctrl+L"))),
            &QAction::triggered, this, &TNotesForm::loadTemplate);
    connect(addAction(file, QStringLiteral("Insert Notes Template File..."), QStringLiteral("InsertTemplate1")),
            &QAction::triggered, this, &TNotesForm::insertTemplate);
    connect(addAction(file, QStringLiteral("Append Notes Template File..."), QStringLiteral("AppendTemplate1")),
            &QAction::triggered, this, &TNotesForm::appendTemplate);
    file->addSeparator();
    // The menu item and the Update button both pass tNoteAsk::Never to CheckForUpdate.
    connect(addAction(file, QStringLiteral("Update Notes Record"), QStringLiteral("UpdateNotes1"),
                      QKeySequence(QStringLiteral("Ctrl+U"))),
            &QAction::triggered, this, [this] { CheckForUpdate(tNoteAsk::Never); });
    connect(addAction(file, QStringLiteral("Append to Selected Plant"), QStringLiteral("AppendInfo1")),
            &QAction::triggered, this, &TNotesForm::AppendInfo1Click);
    connect(m_updateButton, &QToolButton::clicked, this, [this] { CheckForUpdate(tNoteAsk::Never); });

    // The edit commands act on the box; the box's own keys do the same.
    QMenu *edit = m_menus.value(QStringLiteral("EditMenu"));
    m_boxMenu = new QMenu(this);
    m_boxMenu->setObjectName(QStringLiteral("NotesBoxMenu"));
    m_menus.insert(m_boxMenu->objectName(), m_boxMenu);
    // The box's context menu holds Float, the edit commands, Clear All and the font; floating
    // needs the host's FloatPage.
    connect(addAction(m_boxMenu, QStringLiteral("Float Notes Page"), QStringLiteral("FloatNotes1")),
            &QAction::triggered, this, [this] {
                if (m_host.FloatPage)
                    m_host.FloatPage();
            });
    m_boxMenu->addSeparator();
    struct tEditCommand {
        const char *caption, *name, *key;
        std::function<void()> run;
    };
    // Paste, Cut and Delete check boxWritable, so from the menu they do nothing on a read-only
    // box; Copy and Select All always work.
    const tEditCommand commands[] = {
        {"Copy", "Copy1", "Ctrl+C", [this] { m_edit->copy(); }},
        {"Select All", "SelectAll1", "Ctrl+A", [this] { m_edit->selectAll(); }},
        {"Paste", "Paste1", "Ctrl+V",
         [this] {
             if (boxWritable())
                 m_edit->paste();
         }},
        {"Cut", "Cut1", "Ctrl+X",
         [this] {
             if (boxWritable())
                 m_edit->cut();
         }},
        {"Delete", "Delete1", "Shift+Del",
         [this] {
             if (boxWritable())
                 m_edit->textCursor().removeSelectedText();
         }},
    };
    for (const tEditCommand &c : commands) {
        QAction *a = addAction(edit, QLatin1String(c.caption), QLatin1String(c.name));
        // Shown in the menu; the box answers the keys itself (Shift+Del cuts there).
        a->setShortcut(QKeySequence(QLatin1String(c.key)));
        a->setShortcutVisibleInContextMenu(true);
        connect(a, &QAction::triggered, this, c.run);
        m_boxMenu->addAction(a);
    }
    // Clear All is shared by the Edit menu and the box menu; a QAction may sit in several menus.
    QAction *clear = addAction(edit, QStringLiteral("Clear All"), QStringLiteral("ClearAll1"));
    connect(clear, &QAction::triggered, this, &TNotesForm::clearAll);
    m_boxMenu->addSeparator();
    m_boxMenu->addAction(clear);
    m_boxMenu->addSeparator();
    connect(addAction(m_boxMenu, QStringLiteral("Notes Font..."), QStringLiteral("NotesFont1")), &QAction::triggered,
            this, &TNotesForm::NotesFontClick);
    connect(m_edit, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { m_boxMenu->popup(m_edit->mapToGlobal(at)); });

    QMenu *tabs = m_menus.value(QStringLiteral("TabsMenu"));
    connect(addAction(tabs, QStringLiteral("Convert: Spaces to TABs"), QStringLiteral("SpacesToTabs1")),
            &QAction::triggered, this, &TNotesForm::spacesToTabs);
    connect(addAction(tabs, QStringLiteral("Convert: TABs to Spaces"), QStringLiteral("TabsToSpaces1")),
            &QAction::triggered, this, &TNotesForm::tabsToSpaces);
    connect(addAction(tabs, QStringLiteral("Tab Spacing (10)..."), QStringLiteral("TabSpacing1")), &QAction::triggered,
            this, &TNotesForm::tabSpacing);

    QMenu *options = m_menus.value(QStringLiteral("OptionsMenu"));
    // The checked values given here are only start values; applySettings sets every one from
    // m_settings.
    connect(addCheck(options, QStringLiteral("Stay On Top"), QStringLiteral("StayOnTop1"), true), &QAction::toggled,
            this, [this](bool on) {
                m_settings.OnTop = on;
                // Only a floating page is a window of its own to keep on top.
                if (m_host.FloatStayOnTop && m_host.Floating && m_host.Floating())
                    m_host.FloatStayOnTop(on);
            });
    connect(addCheck(options, QStringLiteral("Allow TABS"), QStringLiteral("AllowTabs1"), true), &QAction::toggled,
            this, [this](bool on) {
                m_settings.TabsOn = on;
                // With tabs off, Tab moves focus out of the box instead of inserting a tab
                // character.
                m_edit->setTabChangesFocus(!on);
                setColumnRuler();
            });
    // This connects to triggered, not toggled, so setChecked from applyEditMode does not toggle
    // the button again and start a loop.
    connect(addCheck(options, QStringLiteral("Enable Editing"), QStringLiteral("EnableEditing1"), false),
            &QAction::triggered, this, [this] { m_readOnlyButton->toggle(); });
    connect(addCheck(options, QStringLiteral("Fixed Pitch Fonts Only"), QStringLiteral("FixedPitch1"), true),
            &QAction::toggled, this, [this](bool on) { m_settings.FixedPitch = on; });
    connect(addCheck(options, QStringLiteral("Auto Update"), QStringLiteral("AutoUpdate1"), true), &QAction::toggled,
            this, [this](bool on) {
                m_settings.AutoUpdate = on;
                m_notes.SetAutoUpdate(on);
            });
    connect(addCheck(options, QStringLiteral("AutoMove Notes Page"), QStringLiteral("AutoMove1"), false),
            &QAction::toggled, this, [this](bool on) {
                m_settings.AutoMove = on;
                // Checked while the page floats, the window moves at once.
                if (on && m_host.MoveNotesForm && m_host.Floating && m_host.Floating())
                    m_host.MoveNotesForm();
            });
    options->addSeparator();
    // The "?\?\?" is replaced by the template's file name in renewTemplateCaptions, which
    // applySettings calls.
    connect(addAction(options, QStringLiteral("Note Template File (?\?\?)..."), QStringLiteral("TemplateFile1")),
            &QAction::triggered, this, [this] { chooseTemplate(QStringLiteral("Define")); });

    // The tool bar's pop-up: its place and its look.
    m_toolMenu = new QMenu(this);
    m_toolMenu->setObjectName(QStringLiteral("NotesToolMenu"));
    m_menus.insert(m_toolMenu->objectName(), m_toolMenu);
    QMenu *location = m_toolMenu->addMenu(QStringLiteral("Location"));
    location->setObjectName(QStringLiteral("NotesLocationMenu"));
    // The group makes Top and Bottom exclusive; placeToolBar also checks the matching one when
    // settings place the bar.
    auto *group = new QActionGroup(this);
    QAction *top = addCheck(location, QStringLiteral("Top"), QStringLiteral("ToolBarTop1"), true);
    QAction *bottom = addCheck(location, QStringLiteral("Bottom"), QStringLiteral("ToolBarBottom1"), false);
    group->addAction(top);
    group->addAction(bottom);
    connect(top, &QAction::triggered, this, [this] { placeToolBar(false); });
    connect(bottom, &QAction::triggered, this, [this] { placeToolBar(true); });
    connect(addCheck(m_toolMenu, QStringLiteral("Flat ToolButtons"), QStringLiteral("FlatToolButtons1"), false),
            &QAction::toggled, this, [this](bool on) {
                m_settings.TBFlat = on;
                // Only the Update and Read-Only buttons follow this option; the menu buttons
                // follow SetFlatMode.
                for (QToolButton *b : {m_updateButton, m_readOnlyButton})
                    b->setAutoRaise(on);
            });
    connect(m_toolPanel, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { m_toolMenu->popup(m_toolPanel->mapToGlobal(at)); });
}

// Only indices 0 to 3 exist; any other index gives nullptr.
QLabel *TNotesForm::StatusPanel(int index) const { return index >= 0 && index < 4 ? m_panels[index] : nullptr; }

QString TNotesForm::ToolBarCaption() const { return m_caption->text(); }

QString TNotesForm::AdvisoryText() const { return m_advisory->text(); }

// The answer is read from the layout order: at the top the panel is at index 0, before the box; at
// the bottom it comes after it.
bool TNotesForm::ToolBarAtBottom() const { return m_layout->indexOf(m_toolPanel) > m_layout->indexOf(m_edit); }

bool TNotesForm::boxWritable() const { return !m_edit->isReadOnly(); }

// --- showing a plant ----------------------------------------------------------------

void TNotesForm::InitialiseNotes(QWidget *sheet)
{
    // The form is placed in the sheet through a new layout, then shown with no plant, which puts
    // it in the "Plant not Specified!" state.
    auto *layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(this);
    SetDisplay(0, true);
}

void TNotesForm::setBoxText(const QString &text, bool modified)
{
    // The same text again is no change (an empty note keeps "<No Notes>").
    if (text == m_edit->toPlainText()) {
        // Only setting the same text again can OR in the modified flag, never clear it: an already
        // modified box stays modified even when modified is false.
        m_edit->document()->setModified(modified || m_edit->document()->isModified());
        setNotesModified(m_edit->document()->isModified());
        return;
    }
    // m_filling keeps textChanged quiet during setPlainText; it is called once by hand afterwards,
    // with the modified flag already set, to guard the length and refresh the panels.
    m_filling = true;
    m_edit->setPlainText(text);
    m_filling = false;
    m_edit->document()->setModified(modified);
    textChanged();
}

void TNotesForm::SetDisplay(int plantNo, bool showIt)
{
    log(QStringLiteral("s NotesForm; SetDisplay: Plant #%1 Show: %2").arg(plantNo).arg(showIt ? "YES" : "NO "));
    // The current plant's pending note is settled first, with a Yes/No question, before the box is
    // emptied.
    const tNoteSave settled = CheckForUpdate(tNoteAsk::YesNo);
    // A note the table refused is not given up for another plant's.
    if (settled == tNoteSave::Failed) {
        // This can show the form but never hides it, and the box still holds the unsaved note.
        setVisible(showIt || isVisible());
        return;
    }
    // The box is cleared under m_filling, so panel 1 keeps "<No Notes>" until real text arrives;
    // an empty note then matches the empty box in setBoxText and leaves that text in place.
    m_filling = true;
    m_edit->clear();
    m_filling = false;
    if (m_host.TabContents)
        m_host.TabContents(false);
    m_panels[0]->clear();
    m_panels[1]->setText(QStringLiteral("<No Notes>"));
    m_panels[2]->clear();
    m_panels[3]->clear();
    if (m_db.Plants().IsValidPlantNo(plantNo)) {
        const QString name = m_db.Plants().GetPlantName(plantNo);
        m_panels[0]->setText(QStringLiteral("Plant: %1").arg(plantNo));
        m_panels[3]->setText(name);
        FindNotes(plantNo);
        // The current plant is set before applyEditMode, which makes the box writable only when a
        // plant is current.
        m_notes.SetCurrentPlant(plantNo);
        m_caption->setText(QStringLiteral("Plant #%1: %2").arg(plantNo).arg(name));
    } else {
        m_panels[0]->setText(QStringLiteral("N/A"));
        m_panels[3]->setText(QStringLiteral("No Valid Plant Data"));
        m_notes.SetCurrentPlant(0);
        m_caption->setText(QStringLiteral("Plant not Specified!"));
    }
    applyEditMode();
    // A freshly loaded note counts as unchanged, whatever loading it set.
    m_edit->document()->setModified(false);
    setNotesModified(false);
    setVisible(showIt);
    m_edit->setTabChangesFocus(!m_settings.TabsOn);
    setColumnRuler();
    applyTabStops();
    log(QStringLiteral("s NotesForm; SetDisplay: Finished."));
    if (m_host.TabContents)
        m_host.TabContents(!m_edit->document()->isEmpty());
}

void TNotesForm::replaceBoxText(const QString &text, int caret)
{
    // One edit of the document, so that Undo takes the whole change back.
    QTextCursor c(m_edit->document());
    c.beginEditBlock();
    c.select(QTextCursor::Document);
    c.insertText(text);
    c.endEditBlock();
    // characterCount includes the final paragraph separator, so the caret is clamped to the text
    // length: for "abc" the count is 4 and any caret above 3 becomes 3.
    c.setPosition(std::clamp(caret, 0, int(m_edit->document()->characterCount()) - 1));
    m_edit->setTextCursor(c);
}

void TNotesForm::FindNotes(int plant)
{
    // The loaded note enters the box as unmodified.
    const QString text = m_notes.FindNotes(plant);
    setBoxText(text, false);
}

tNoteSave TNotesForm::CheckForUpdate(tNoteAsk ask)
{
    // The text is passed by reference; m_notes may return it altered, and the box is then brought
    // in line with it.
    QString text = m_edit->toPlainText();
    const tNoteSave result = m_notes.CheckForUpdate(ask, text);
    // A note found equal to what the table holds is as clean as a saved one.
    if (result == tNoteSave::Saved || (result == tNoteSave::NotRequired && !m_notes.Modified())) {
        // The box shows what was stored (characters the table cannot keep replaced).
        if (text != m_edit->toPlainText()) {
            const int caret = m_edit->textCursor().position();
            setBoxText(text, false);
            QTextCursor c = m_edit->textCursor();
            // The old caret is kept but clamped to the new length: a caret at 50 in text now 40
            // long lands at 40.
            c.setPosition(std::min(caret, int(text.size())));
            m_edit->setTextCursor(c);
        }
        m_edit->document()->setModified(false);
        setNotesModified(false);
    } else if (text != m_edit->toPlainText()) {
        // Both copies' notes kept but not yet saved: the box holds them, changed.
        setBoxText(text, true);
    }
    return result;
}

bool TNotesForm::SettleNote(bool cancellable)
{
    // A true return lets the caller drop the note; false means it must keep it. Only the
    // cancellable form can return false.
    const tNoteSave result = CheckForUpdate(cancellable ? tNoteAsk::YesNoCancel : tNoteAsk::YesNo);
    if (result == tNoteSave::Cancelled)
        return false;
    // A failed save that is not cancellable is passed over without a question.
    if (result == tNoteSave::Failed && cancellable) {
        // The error was shown; the user decides whether the note may go.
        const QString question = QStringLiteral("The Notes for Plant #%1 could not be saved!\r"
                                                "Do you wish to go on and lose these changes?")
                                     .arg(m_notes.CurrentPlant());
        if (m_prompts.Confirm(question, kYesNo) != mbYes)
            return false;
    }
    // A note the user skipped or agreed to lose is marked unmodified, so later checks do not ask
    // about it again.
    if (result == tNoteSave::Skipped || result == tNoteSave::Failed) {
        m_edit->document()->setModified(false);
        setNotesModified(false);
    }
    return true;
}

void TNotesForm::ClearNotes()
{
    // A note the table refused stays on screen.
    if (CheckForUpdate(tNoteAsk::YesNo) == tNoteSave::Failed)
        return;
    // The flag is cleared here so the second check inside SetDisplay sees nothing left to save.
    m_edit->document()->setModified(false);
    setNotesModified(false);
    SetDisplay(0, isVisible());
}

QStringList TNotesForm::NotesLines() const
{
    // No plant or an empty box gives no lines.
    if (m_notes.CurrentPlant() <= 0 || m_edit->document()->isEmpty())
        return {};
    // Lines are split on '\n', so "a\nb" gives two lines and a trailing newline adds an empty last
    // one.
    return m_edit->toPlainText().split(QLatin1Char('\n'));
}

void TNotesForm::AppendInfo1Click()
{
    // This runs only with a plant, text in the box and the host hook all present.
    if (m_notes.CurrentPlant() > 0 && !m_edit->document()->isEmpty() && m_host.AppendToSelectedPlant)
        m_host.AppendToSelectedPlant();
}

void TNotesForm::ShiftForm(int x, int y)
{
    log(QStringLiteral("s NotesForm; ShiftForm: TopLeft=%1:%2").arg(x).arg(y));
    // The top-level window moves only when AutoMove is on and the page floats; a docked page stays
    // put.
    if (m_settings.AutoMove) {
        log(QStringLiteral("s NotesForm; ShiftForm: Moving"));
        if (m_host.Floating && m_host.Floating())
            window()->move(x, y);
    }
}

// --- changes, modes -------------------------------------------------------------------

void TNotesForm::guardLength()
{
    const QString text = m_edit->toPlainText();
    // The length is measured with StoredNoteLength, the same measure as the limit, not with
    // QString::size.
    if (StoredNoteLength(text) <= kNoteMaxLength)
        return;
    // What was just typed or pasted ends at the caret: the excess is cut
    // there, so the text after the caret stays.
    QTextCursor c = m_edit->textCursor();
    const QString tail = text.mid(c.position());
    // Room is what the text before the caret may use. For example, if the tail leaves room for 10,
    // the head is cut to fit 10 and the caret goes to its end. If the tail alone is over the
    // limit, room is negative and the whole text is cut from its start, with the caret at 0.
    const int room = kNoteMaxLength - StoredNoteLength(tail);
    const QString head = room >= 0 ? GuardNoteLength(text.left(c.position()), room) : QString();
    const QString result = room >= 0 ? head + tail : GuardNoteLength(text);
    // m_filling stops the replacement from re-entering textChanged and this guard.
    m_filling = true;
    // The cut is one edit block, so a single Undo removes it.
    c.beginEditBlock();
    c.select(QTextCursor::Document);
    c.insertText(result);
    c.endEditBlock();
    c.setPosition(std::min(int(head.size()), int(result.size())));
    m_edit->setTextCursor(c);
    m_filling = false;
    QApplication::beep();
}

void TNotesForm::textChanged()
{
    if (m_filling)
        return;
    // The length is guarded first, so the counts below describe the text as kept.
    guardLength();
    const QString text = m_edit->toPlainText();
    m_panels[1]->setText(QStringLiteral("%1 chars").arg(StoredNoteLength(text)));
    // An empty box still has one block, so it is reported as 0 lines rather than 1.
    m_panels[2]->setText(QStringLiteral("%1 lines").arg(text.isEmpty() ? 0 : m_edit->blockCount()));
    setNotesModified(m_edit->document()->isModified());
    if (m_host.TabContents)
        m_host.TabContents(!m_edit->document()->isEmpty());
}

void TNotesForm::setNotesModified(bool modified)
{
    // The modified state is pushed to m_notes, the Update button, its menu action and the LED
    // together, so they cannot disagree.
    m_notes.SetModified(modified);
    m_updateButton->setEnabled(modified);
    if (QAction *a = Action(QStringLiteral("UpdateNotes1")))
        a->setEnabled(modified);
    // A modified note turns the LED red with a 500 ms interval; a clean one turns it green with
    // 1000 ms.
    m_led->SetLitColour(modified ? QColor(Qt::red) : QColor(0, 255, 0), modified ? 500 : 1000);
    if (m_led->IsBlinking())
        m_led->SetBlinking(true);
}

void TNotesForm::applyEditMode()
{
    const bool editing = m_readOnlyButton->isChecked();
    // Without a plant nothing typed could be kept: the box takes no text
    // until a plant is shown, whatever the mode.
    const bool hasPlant = m_notes.CurrentPlant() > 0;
    m_edit->setReadOnly(!editing || !hasPlant);
    // The LED is always on; it blinks only in editing mode.
    m_led->SetOn(true);
    m_led->SetBlinking(editing);
    Action(QStringLiteral("EnableEditing1"))->setChecked(editing);
    Action(QStringLiteral("AllowTabs1"))->setEnabled(editing);
    // Load and Append replace or extend the box, so they need both editing mode and a plant;
    // Insert is enabled by a plant alone.
    for (const char *name : {"LoadTemplate1", "AppendTemplate1"})
        Action(QLatin1String(name))->setEnabled(editing && hasPlant);
    Action(QStringLiteral("InsertTemplate1"))->setEnabled(hasPlant);
    // Changes come only from a writable box: the box's edit commands follow it.
    for (const char *name : {"Cut1", "Delete1", "Paste1", "ClearAll1"})
        Action(QLatin1String(name))->setEnabled(editing && hasPlant);
    // Every plant shown comes here, and a standard icon is read and drawn
    // anew at each request: the button keeps its picture until it changes.
    const QString picture = QStringLiteral("%1/%2").arg(editing).arg(quintptr(style()));
    if (m_readOnlyButton->property("modePicture").toString() != picture) {
        m_readOnlyButton->setIcon(
            style()->standardIcon(editing ? QStyle::SP_FileDialogDetailedView : QStyle::SP_FileDialogListView));
        m_readOnlyButton->setProperty("modePicture", picture);
    }
    // "&&" is the caption's escape of one "&": the label shows it as the user reads it.
    m_advisory->setText(!hasPlant ? QStringLiteral("NO PLANT: Show a plant to read or enter its Notes.")
                        : editing ? editingAdvisory().replace(QLatin1String("&&"), QLatin1String("&"))
                                  : QStringLiteral("READ-ONLY: This information may not be changed."));
    renewButtonCaptions();
}

void TNotesForm::renewButtonCaptions()
{
    // The mode stays as chosen; without a plant the box takes nothing, and
    // the button says so.
    const bool editing = m_readOnlyButton->isChecked() && m_notes.CurrentPlant() > 0;
    // A missing ButtonsWithText hook means text is shown beside the icons.
    const bool withText = !m_host.ButtonsWithText || m_host.ButtonsWithText();
    m_readOnlyButton->setText(editing ? QStringLiteral("Editing") : QStringLiteral("Read-Only"));
    m_readOnlyButton->setToolTip(editing ? QStringLiteral("Editing has been Enabled: R/W")
                                         : QStringLiteral("Editing is Disabled: R/O"));
    m_updateButton->setText(QStringLiteral("Update"));
    m_updateButton->setToolTip(QStringLiteral("Update Notes Record for This Plant"));
    for (QToolButton *b : {m_updateButton, m_readOnlyButton})
        b->setToolButtonStyle(withText ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    m_led->setToolTip(m_readOnlyButton->toolTip());
}

void TNotesForm::placeToolBar(bool bottom)
{
    m_settings.ToolBarBottom = bottom;
    // The panel is removed first, so the box's index is counted without it. At the bottom it goes
    // in just after the box (ruler 0, box 1, panel at 2), above the advisory.
    m_layout->removeWidget(m_toolPanel);
    m_layout->insertWidget(bottom ? m_layout->indexOf(m_edit) + 1 : 0, m_toolPanel);
    Action(bottom ? QStringLiteral("ToolBarBottom1") : QStringLiteral("ToolBarTop1"))->setChecked(true);
    renewButtonCaptions();
}

void TNotesForm::SetFlatMode(bool flat)
{
    // Only the four menu buttons follow this; the tool buttons follow the "Flat ToolButtons"
    // option.
    for (QToolButton *b : m_menuButtons)
        b->setAutoRaise(flat);
}

void TNotesForm::applySettings()
{
    // Each setChecked that changes a state emits toggled, and those handlers write the same value
    // back into m_settings and apply it (tab focus, auto update, flat buttons, and moving a
    // floating page).
    Action(QStringLiteral("StayOnTop1"))->setChecked(m_settings.OnTop);
    Action(QStringLiteral("AllowTabs1"))->setChecked(m_settings.TabsOn);
    Action(QStringLiteral("FixedPitch1"))->setChecked(m_settings.FixedPitch);
    Action(QStringLiteral("AutoUpdate1"))->setChecked(m_settings.AutoUpdate);
    Action(QStringLiteral("AutoMove1"))->setChecked(m_settings.AutoMove);
    Action(QStringLiteral("FlatToolButtons1"))->setChecked(m_settings.TBFlat);
    m_notes.SetAutoUpdate(m_settings.AutoUpdate);
    m_edit->setTabChangesFocus(!m_settings.TabsOn);
    {
        // The blocker stops the button's toggled handler, so applyEditMode runs once, below, after
        // the mode is set.
        const QSignalBlocker block(m_readOnlyButton);
        m_readOnlyButton->setChecked(m_settings.EditMode);
    }
    applyEditMode();
    placeToolBar(m_settings.ToolBarBottom);
    renewTemplateCaptions();
    Action(QStringLiteral("TabSpacing1"))->setText(QStringLiteral("Tab Spacing (%1)...").arg(m_settings.TabSize));
    // The font is applied last, since it also rebuilds the ruler and the tab stops for the tab
    // settings set above.
    DefineFont(m_settings.NotesFName, m_settings.NotesFSize);
}

// --- preferences --------------------------------------------------------------------

void TNotesForm::GetPreferences(const TPrefsStore &store)
{
    // The current geometry is put in before Read, then the whole settings object is re-applied.
    m_settings.NotesX = x();
    m_settings.NotesY = y();
    m_settings.NotesW = width();
    m_settings.NotesH = height();
    m_settings.Read(store);
    applySettings();
}

void TNotesForm::SavePreferences(TPrefsStore &store)
{
    // The window's place is kept while the page floats in one.
    if (m_host.Floating && m_host.Floating()) {
        const QWidget *w = window();
        m_settings.NotesX = w->x();
        m_settings.NotesY = w->y();
        m_settings.NotesW = w->width();
        m_settings.NotesH = w->height();
    }
    const QFont f = m_edit->font();
    m_settings.NotesFName = f.family();
    // pointSize is -1 for a font set in pixels; the stored size is kept then.
    m_settings.NotesFSize = f.pointSize() > 0 ? f.pointSize() : m_settings.NotesFSize;
    m_settings.Write(store);
}

void TNotesForm::RestoreDefaults()
{
    m_settings.RestoreDefaults();
    applySettings();
}

// --- tabs, ruler, font ----------------------------------------------------------------

void TNotesForm::applyTabStops()
{
    const QFontMetricsF metrics(m_edit->font());
    // The tab distance is TabSize spaces of the box font: size 10 with a 7-pixel space gives 70
    // pixels.
    m_edit->setTabStopDistance(m_settings.TabSize * metrics.horizontalAdvance(QLatin1Char(' ')));
    m_edit->viewport()->update();
}

void TNotesForm::setColumnRuler()
{
    log(QStringLiteral("s SetColumnRuler"));
    const tNoteRuler r = NoteRulerLines(m_settings.TabSize, m_settings.TabsOn, m_settings.TABmarker);
    // The ruler uses the box's font and document margin, so its marks line up with the box's
    // columns.
    m_ruler->setFont(m_edit->font());
    // Every plant shown comes here; the same text set again is laid out again.
    const QString text = r.tens + QLatin1Char('\n') + r.units;
    // The text is compared first, so an unchanged ruler is not laid out again.
    if (m_ruler->toPlainText() != text)
        m_ruler->setPlainText(text);
    m_ruler->document()->setDocumentMargin(m_edit->document()->documentMargin());
    // Three line heights leave room for the two ruler lines plus the margins.
    m_ruler->setFixedHeight(3 * QFontMetrics(m_edit->font()).height());
    m_ruler->horizontalScrollBar()->setValue(m_edit->horizontalScrollBar()->value());
}

void TNotesForm::SetTabsInfo(bool isOn, int hasSize)
{
    m_settings.TabsOn = isOn;
    // The size passes through ValidNoteTabSize before it is stored or used.
    m_settings.TabSize = ValidNoteTabSize(hasSize);
    // Setting the check can emit toggled, which also sets the box's tab focus and rebuilds the
    // ruler.
    Action(QStringLiteral("AllowTabs1"))->setChecked(isOn);
    Action(QStringLiteral("TabSpacing1"))->setText(QStringLiteral("Tab Spacing (%1)...").arg(m_settings.TabSize));
    applyTabStops();
    setColumnRuler();
}

void TNotesForm::GetTabsInfo(bool &isOn, int &hasSize) const
{
    isOn = m_settings.TabsOn;
    hasSize = m_settings.TabSize;
}

void TNotesForm::tabSpacing()
{
    tSliderRequest r;
    r.caption = QStringLiteral("TAB Spacing");
    r.prompt = QStringLiteral("Enter New TAB Spacing (%1..%2)").arg(4).arg(20);
    // The dialog offers 4 to 20 with presets; the answer is clamped to that range again before
    // use.
    r.minimum = 4;
    r.maximum = 20;
    r.step = 1;
    r.presets = {4, 5, 8, 10, 16, 20};
    int value = m_settings.TabSize;
    if (!m_prompts.SliderQuery(r, value))
        return;
    SetTabsInfo(m_settings.TabsOn, std::clamp(value, 4, 20));
}

void TNotesForm::tabsToSpaces()
{
    log(QStringLiteral("s NotesForm; TABsToSpaces"));
    const QString text = m_edit->toPlainText();
    // Text without tabs is left alone, so no Undo step is added.
    if (!text.contains(QLatin1Char('\t')))
        return;
    // Spaces can make the note longer, so the result is guarded to the limit; the caret keeps its
    // offset, clamped if the text got shorter.
    replaceBoxText(GuardNoteLength(NoteTabsToSpaces(text, m_settings.TabSize)), m_edit->textCursor().position());
}

void TNotesForm::spacesToTabs()
{
    log(QStringLiteral("s NotesForm; SpacesToTABs"));
    const QString text = m_edit->toPlainText();
    const QString converted = NoteSpacesToTabs(text, m_settings.TabSize);
    // An unchanged result does nothing, so no empty Undo step is added.
    if (converted == text)
        return;
    replaceBoxText(GuardNoteLength(converted), m_edit->textCursor().position());
}

void TNotesForm::DefineFont(const QString &fontName, int fontSize)
{
    QFont f(fontName);
    // A size of zero or less falls back to 8 points; bold and italic are always cleared.
    f.setPointSize(fontSize > 0 ? fontSize : 8);
    f.setBold(false);
    f.setItalic(false);
    m_edit->setFont(f);
    m_settings.NotesFName = fontName;
    m_settings.NotesFSize = f.pointSize();
    // m_fixedPitch records the option as it was when the font was set; eventFilter shows the ruler
    // only when it is true.
    m_fixedPitch = m_settings.FixedPitch;
    setColumnRuler();
    if (!m_fixedPitch)
        m_ruler->hide();
    applyTabStops();
}

void TNotesForm::NotesFontClick()
{
    tFontSpec font{m_edit->font().family(), m_edit->font().pointSize(), false, false, 0};
    const QString storedName = m_settings.NotesFName;
    const int storedSize = m_settings.NotesFSize;
    // Each tried font is applied at once, with its size clamped to 8..20; DefineFont also writes
    // the name and size into m_settings.
    const tFontApply show = [this](const tFontSpec &tried) { DefineFont(tried.name, std::clamp(tried.size, 8, 20)); };
    if (m_prompts.ChooseFont(QStringLiteral("Select Font Required for Notes Page"), font, m_settings.FixedPitch,
                             show)) {
        show(font);
        return;
    }
    // A font tried and given up leaves the stored values as they were.
    m_settings.NotesFName = storedName;
    m_settings.NotesFSize = storedSize;
}

bool TNotesForm::eventFilter(QObject *watched, QEvent *event)
{
    // The page's keys (Ctrl+S, Ctrl+L, Ctrl+U) are its commands, also where
    // the platform binds them to editing keys of the box (Ctrl+U deletes a
    // line there): the box neither claims nor acts on them.
    if (watched == m_edit && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        const QKeySequence pressed(static_cast<QKeyEvent *>(event)->keyCombination());
        // Only the form's own actions are checked, which are those given a key in addAction.
        for (const QAction *a : actions())
            if (!a->shortcut().isEmpty() && a->shortcut() == pressed) {
                event->ignore();
                return true;
            }
    }
    // Alt with a right click shows or hides the ruler.
    if (watched == m_edit->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Alt with a right click always hides a shown ruler, but shows it only with a fixed-pitch
        // font; the press is consumed either way.
        if (mouse->button() == Qt::RightButton && (mouse->modifiers() & Qt::AltModifier)) {
            if (m_ruler->isVisible())
                m_ruler->hide();
            else if (m_fixedPitch)
                m_ruler->show();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- templates ------------------------------------------------------------------------

void TNotesForm::renewTemplateCaptions()
{
    // Only the file name is shown in the caption; an empty template gives "Note Template File
    // ()...".
    const QString name = QFileInfo(m_settings.Template).fileName();
    Action(QStringLiteral("TemplateFile1"))
        ->setText(QStringLiteral("Note Template File (") + name + QStringLiteral(")..."));
}

bool TNotesForm::chooseTemplate(const QString &verb)
{
    // fileName goes into the dialog and comes back with the choice. The dialog opens in the
    // template's own folder when its path is absolute, otherwise in the program folder or, without
    // that hook, the current one.
    QString fileName = m_settings.Template;
    const QString folder = QFileInfo(fileName).isAbsolute()
                               ? QFileInfo(fileName).absolutePath()
                               : (m_host.ProgramFolder ? m_host.ProgramFolder() : QDir::currentPath());
    if (!m_prompts.OpenFileName(verb + QStringLiteral(" Notes Template File"), folder, kTemplateFilter, fileName))
        return false;
    if (!TemplateNameAccepted(fileName)) {
        m_prompts.Information(TemplateResultText(tTemplateResult::BadName, fileName));
        return false;
    }
    // The whole path is kept: a template picked elsewhere is read from there.
    m_settings.Template = QFileInfo(fileName).isAbsolute() || !m_host.ProgramFolder
                              ? fileName
                              : QDir(m_host.ProgramFolder()).filePath(fileName);
    // ".ntf" is added only when the name has no suffix and no such file exists: a missing "notes"
    // becomes "notes.ntf", while an existing "notes" is kept.
    if (QFileInfo(m_settings.Template).suffix().isEmpty() && !QFileInfo::exists(m_settings.Template))
        m_settings.Template += QStringLiteral(".ntf");
    renewTemplateCaptions();
    return true;
}

bool TNotesForm::readTemplate(QStringList &lines)
{
    const tTemplateResult r = ReadNotesTemplate(m_settings.Template, lines);
    if (r == tTemplateResult::Ok)
        return true;
    // Any result other than Ok is shown as a warning, and the lines must not be used.
    m_prompts.Warning(TemplateResultText(r, m_settings.Template));
    return false;
}

void TNotesForm::loadTemplate()
{
    if (!boxWritable())
        return;
    // A box with text is replaced only after a Yes; No or Cancel stops here.
    if (!m_edit->document()->isEmpty() &&
        m_prompts.Information(QStringLiteral("This Box contains Information.\r\rDo you want to Override it?"),
                              kYesNoCancel) != mbYes)
        return;
    QStringList lines;
    if (!chooseTemplate(QStringLiteral("Load")) || !readTemplate(lines))
        return;
    // The caret goes to the start of the loaded text.
    replaceBoxText(GuardNoteLength(lines.join(QLatin1Char('\n'))), 0);
}

void TNotesForm::insertTemplate()
{
    QStringList lines;
    if (!chooseTemplate(QStringLiteral("Insert")) || !readTemplate(lines))
        return;
    const QString text = m_edit->toPlainText();
    const int at = m_edit->textCursor().position();
    QString insert;
    // Each template line ends with '\n'. Two lines "a" and "b" inserted at offset 5 add 4
    // characters and put the caret at 9, or less if guarding shortened the text.
    for (const QString &line : std::as_const(lines))
        insert += line + QLatin1Char('\n');
    replaceBoxText(GuardNoteLength(text.left(at) + insert + text.mid(at)), at + int(insert.size()));
}

void TNotesForm::appendTemplate()
{
    if (!boxWritable())
        return;
    QStringList lines;
    if (!chooseTemplate(QStringLiteral("Append")) || !readTemplate(lines))
        return;
    QString text = m_edit->toPlainText();
    for (const QString &line : std::as_const(lines))
        text += line + QLatin1Char('\n');
    const QString guarded = GuardNoteLength(text);
    // The caret goes to the end of the guarded text.
    replaceBoxText(guarded, int(guarded.size()));
}

void TNotesForm::saveTemplate()
{
    QString path = m_settings.Template;
    // A relative template is resolved against the program folder, and the dialog opens where it
    // lives.
    if (!QFileInfo(path).isAbsolute() && m_host.ProgramFolder)
        path = QDir(m_host.ProgramFolder()).filePath(path);
    QString fileName = QFileInfo(path).fileName();
    if (!m_prompts.SaveFileName(QStringLiteral("Save Notes Template File"), QFileInfo(path).absolutePath(),
                                kTemplateFilter, fileName))
        return;
    if (!TemplateNameAccepted(fileName)) {
        m_prompts.Information(TemplateResultText(tTemplateResult::BadName, fileName));
        return;
    }
    // A relative answer is placed in that same folder, and a name without a suffix always gets
    // ".ntf".
    if (!QFileInfo(fileName).isAbsolute())
        fileName = QDir(QFileInfo(path).absolutePath()).filePath(fileName);
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".ntf");
    // The chosen path becomes the current template before the write, whatever the write then
    // reports.
    m_settings.Template = fileName;
    renewTemplateCaptions();
    const QTextCursor c = m_edit->textCursor();
    // A selection is saved alone; without one, the whole box is saved.
    const QString text = c.hasSelection() ? c.selection().toPlainText() : m_edit->toPlainText();
    const tTemplateResult r = WriteNotesTemplate(fileName, text);
    if (r != tTemplateResult::Ok)
        m_prompts.Warning(TemplateResultText(r, fileName));
}

void TNotesForm::clearAll()
{
    if (!boxWritable())
        return;
    // Replacing rather than clearing keeps the change undoable; an empty box is left alone.
    if (!m_edit->document()->isEmpty())
        replaceBoxText(QString(), 0);
}
