// The floating pages of the main window: the Selected Plant, Plant NoteBook,
// Notes and Log/Errors pages and the main tool bar, each floated in a
// TFloatingForm of its own and docked again; their records in
// "FloatSettings"; the photo viewer and the notes window following the
// windows they belong to.
#include "gui/app/MainUnit.h"

#include "core/help/HelpContexts.h"
#include "core/shell/FloatSettings.h"
#include "core/support/ScreenPlacement.h"
#include "gui/floats/FloatingForm.h"
#include "gui/info/InfoUnit.h"
#include "gui/notebook/NoteBookForm.h"
#include "gui/notes/NotesForm.h"
#include "gui/photos/PhotoForm.h"
#include "gui/search/SearchRunView.h"
#include "gui/shell/LogPage.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include <algorithm>

namespace {

enum tFloatEvent : int { feBeforeFloat = 0, feAfterFloat, feBeforeDock, feAfterDock };

QRect screenRect(const QWidget *w) { return w ? QRect(w->mapToGlobal(QPoint(0, 0)), w->size()) : QRect(); }

// The end of a move or a resize: the window system tells only of each step,
// so the last step is the one that no other follows for a moment.
class TMoveEndFilter : public QObject {
public:
    TMoveEndFilter(QObject *parent, QTimer *timer) : QObject(parent), m_timer(timer) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
            m_timer->start();
        return false;
    }

private:
    QTimer *m_timer;
};

// The main window's keys: the actions of its menus (and their submenus), its
// tool bar and the window itself that answer a key anywhere in the window.
// Keys of a part of the window (a page's own) are that part's and stay out.
void collectKeys(const QList<QAction *> &actions, QList<QAction *> &keys)
{
    for (QAction *a : actions) {
        if (QMenu *m = a->menu())
            collectKeys(m->actions(), keys);
        if (!a->shortcuts().isEmpty() && a->shortcutContext() == Qt::WindowShortcut && !keys.contains(a))
            keys << a;
    }
}

QList<QAction *> mainWindowKeys(TQRYMainForm &form)
{
    QList<QAction *> keys;
    collectKeys(form.menuBar()->actions(), keys);
    collectKeys(form.MainToolBar()->actions(), keys);
    collectKeys(form.actions(), keys);
    return keys;
}

} // namespace

struct TMainFloats {
    tFloatRecord records[kFloatFormCount];
    TFloatingForm *forms[kFloatFormCount] = {};
    QRect dockedText[kFloatFormCount];   // the text control on the page, before a float
    QRect floatingText[kFloatFormCount]; // the same in its window, before a dock
    QSize pageSize[kFloatFormCount];
    bool infoFollows = false; // the viewer follows the floating Selected Plant window
    QTimer moveEnd;
    TMoveEndFilter *moveFilter = nullptr;

    ~TMainFloats()
    {
        // Each window gives its widgets back to their pages as it goes.
        for (TFloatingForm *&f : forms) {
            delete f;
            f = nullptr;
        }
    }
};

void TMainFloatsDeleter::operator()(TMainFloats *floats) const { delete floats; }

namespace {

tMainPage pageOf(int which)
{
    switch (which) {
    case ffInfo:
        return tMainPage::SelectedPlant;
    case ffNB:
        return tMainPage::NoteBook;
    case ffNotes:
        return tMainPage::Notes;
    default:
        return tMainPage::LogErrors;
    }
}

bool validItem(int which) { return which >= 0 && which < kFloatFormCount; }

} // namespace

void TQRYMainForm::InitFloats()
{
    m_floats.reset(new TMainFloats);
    m_floats->moveEnd.setSingleShot(true);
    m_floats->moveEnd.setInterval(250);
    connect(&m_floats->moveEnd, &QTimer::timeout, this, &TQRYMainForm::MoveForms);
    m_floats->moveFilter = new TMoveEndFilter(this, &m_floats->moveEnd);
    installEventFilter(m_floats->moveFilter);

    // The entries of the main window: the log page's beside its other
    // entries, the tool bar's in its location menu, and closing them all.
    QMenu *settings = Menu(QStringLiteral("SettingsMenu"));
    QAction *after = Action(QStringLiteral("ClearLogPage1"));
    const QList<QAction *> entries = settings->actions();
    const qsizetype at = entries.indexOf(after);
    QAction *before = at >= 0 && at + 1 < entries.size() ? entries[at + 1] : nullptr;
    auto insert = [this, settings, before](const QString &caption, const QString &name) {
        auto *a = new QAction(caption, settings);
        a->setObjectName(name);
        settings->insertAction(before, a);
        m_actions.insert(name, a);
        return a;
    };
    connect(insert(QStringLiteral("Float Log/Error Page"), QStringLiteral("FloatLogPage1")), &QAction::triggered, this,
            [this] { FloatPage(ffLog); });
    QAction *logOnTop = insert(QStringLiteral("Stay On Top"), QStringLiteral("LogStayOnTop1"));
    logOnTop->setCheckable(true);
    logOnTop->setVisible(false);
    connect(logOnTop, &QAction::triggered, this, [this](bool on) { FloatStayOnTopClick(ffLog, on); });
    connect(insert(QStringLiteral("Close All Floating Forms"), QStringLiteral("CloseAllFloats1")), &QAction::triggered,
            this, &TQRYMainForm::CloseAllFloatingForms);

    QMenu *location = Menu(QStringLiteral("ToolBarLocationMenu"));
    location->addSeparator();
    connect(addAction(location, QStringLiteral("Float ToolBar"), QStringLiteral("FloatToolBar1")), &QAction::triggered,
            this, [this] { FloatPage(ffTBar); });
    // The bar's own pop-up is its location menu.
    m_toolBar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_toolBar, &QWidget::customContextMenuRequested, this,
            [this, location](const QPoint &pos) { location->popup(m_toolBar->mapToGlobal(pos)); });

    // The pages' own entries.
    TInfoForm *info = m_search->Info();
    tInfoHooks infoHooks = info->Hooks();
    infoHooks.FloatPage = [this] { FloatPage(ffInfo); };
    infoHooks.FloatStayOnTop = [this](bool on) { FloatStayOnTopClick(ffInfo, on); };
    info->SetHooks(infoHooks);
    tNoteBookHooks nbHooks = m_noteBook->Hooks();
    nbHooks.FloatPage = [this] { FloatPage(ffNB); };
    nbHooks.FloatStayOnTop = [this](bool on) { FloatStayOnTopClick(ffNB, on); };
    m_noteBook->SetHooks(nbHooks);
    tNotesHost &notes = m_notesForm->Host();
    notes.FloatPage = [this] { FloatPage(ffNotes); };
    notes.FloatStayOnTop = [this](bool on) { FloatStayOnTopClick(ffNotes, on); };
    notes.Floating = [this] { return IsFloating(ffNotes); };
    notes.MoveNotesForm = [this] { MoveNotesForm(); };

    // The commands bound to a page (find, step, delete from the list) follow
    // the window the user works in.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] {
        if (AnyFloating())
            UpdateSearchActions();
    });

    // A page that floats is not shown in the main window: a request for it
    // brings its window up and shows the Selected Plant page, or the Summary
    // List when that is the one floating.
    connect(m_modePages, &QTabWidget::currentChanged, this, [this](int index) {
        QWidget *sheet = m_modePages->widget(index);
        for (int which = ffInfo; which <= ffLog; ++which) {
            if (!IsFloating(which) || sheet != ModePage(pageOf(which)))
                continue;
            if (TFloatingForm *f = m_floats->forms[which])
                f->raise();
            const bool info = which == ffInfo || IsFloating(ffInfo);
            m_modePages->setCurrentWidget(ModePage(info ? tMainPage::SummaryList : tMainPage::SelectedPlant));
            return;
        }
    });
}

tMainPage TQRYMainForm::keyPage() const
{
    if (m_floats)
        for (int which = ffInfo; which <= ffLog; ++which)
            if (const TFloatingForm *f = m_floats->forms[which]; f && f->IsFloating() && f->isActiveWindow())
                return pageOf(which);
    return currentMainPage();
}

TFloatingForm *TQRYMainForm::FloatingForm(int which) const
{
    return m_floats && validItem(which) ? m_floats->forms[which] : nullptr;
}

const tFloatRecord &TQRYMainForm::FloatRecord(int which) const
{
    static const tFloatRecord none;
    return m_floats && validItem(which) ? m_floats->records[which] : none;
}

bool TQRYMainForm::IsFloating(int which) const { return FloatRecord(which).floating; }

bool TQRYMainForm::AnyFloating() const
{
    for (int which = 0; which < kFloatFormCount; ++which)
        if (IsFloating(which))
            return true;
    return false;
}

QPoint TQRYMainForm::GetFloatingPosition(int which) const
{
    const TFloatingForm *f = FloatingForm(which);
    return f ? f->GetFloatPos() : QPoint(kFloatUnset, kFloatUnset);
}

void TQRYMainForm::FloatPage(int which)
{
    if (!m_floats || !validItem(which))
        return;
    const QString refusal = FloatRefusal(which);
    if (m_styleChangedThisRun && !refusal.isEmpty()) {
        m_prompts->Message(pkWarning, TPrompts::KindCaption(pkWarning), refusal, kOKHelp, kFloatRefusalHelp);
        return;
    }
    if (IsFloating(which))
        return;
    TFloatingForm *&f = m_floats->forms[which];
    if (!f) {
        f = new TFloatingForm(this, which == ffTBar ? nullptr : ModePage(pageOf(which)));
        f->setObjectName(QStringLiteral("Float%1Form").arg(FloatPrefix(which)));
        f->SetWhichForm(which);
        f->SetFloatLocalLog(m_logSettings.Get(ltFloat));
        f->Log = [this](const QString &line) { FloatLogMessage(line); };
        f->OnBeforeFloat = [this, which] { floatEvent(which, feBeforeFloat); };
        f->OnAfterFloat = [this, which] { floatEvent(which, feAfterFloat); };
        f->OnBeforeDock = [this, which] { floatEvent(which, feBeforeDock); };
        f->OnAfterDock = [this, which] { floatEvent(which, feAfterDock); };
        // F1 in a page's window opens the page's help, as on its tab; the
        // tool bar's window answers for the main window.
        if (which != ffTBar)
            f->setProperty("helpContext", MainWindowHelpContext(pageOf(which), -1, -1));
        if (which == ffTBar) {
            f->SetFormBorderStyle(TFloatingForm::fbToolWindow);
            f->SetMover({[this]() -> QList<QWidget *> {
                             removeToolBar(m_toolBar);
                             return {m_toolBar};
                         },
                         [this](const QList<QWidget *> &) {
                             m_toolBar->setParent(this);
                             addToolBar(Qt::TopToolBarArea, m_toolBar);
                             m_toolBar->show();
                         }});
        }
        if (which == ffInfo) {
            followWithPhotoForm(f, [this] { return m_floats->infoFollows; });
            f->installEventFilter(m_floats->moveFilter);
        }
    }
    // A key of the main window answers in its floating windows as it does
    // while the part is docked: Qt hands a window's keys only to the active
    // window, so the floating one holds the same actions. A page's own keys
    // went with its widgets, and a box that uses a key itself still takes it
    // first. Gathered at each float, so entries added since come too.
    f->addActions(mainWindowKeys(*this));
    f->Float();
}

void TQRYMainForm::floatEvent(int which, int event)
{
    TMainFloats &s = *m_floats;
    TFloatingForm *f = s.forms[which];
    tFloatRecord &r = s.records[which];
    const bool page = which != ffTBar;
    QWidget *sheet = page ? ModePage(pageOf(which)) : nullptr;
    QWidget *text = nullptr;
    QString name;
    switch (which) {
    case ffInfo:
        text = m_search->Info()->findChild<QWidget *>(QStringLiteral("InfoEdit"));
        name = QStringLiteral("f InfoEdit");
        break;
    case ffNB:
        text = m_noteBook->findChild<QWidget *>(QStringLiteral("NoteBookEdit"));
        name = event == feAfterFloat ? QStringLiteral("f NoteBook") : QStringLiteral("f NoteBookEdit");
        break;
    case ffNotes:
        text = m_notesForm->findChild<QWidget *>(QStringLiteral("NotesEdit"));
        name = event == feAfterFloat ? QStringLiteral("f Notes") : QStringLiteral("f NotesEdit");
        break;
    default:
        break;
    }
    // Each page's entries: its float entry and its window's "Stay On Top".
    QAction *floatEntry = nullptr;
    QAction *onTopEntry = nullptr;
    switch (which) {
    case ffInfo:
        floatEntry = m_search->Info()->Action(QStringLiteral("FloatInfo1"));
        onTopEntry = m_search->Info()->Action(QStringLiteral("StayOnTop1"));
        break;
    case ffNB:
        floatEntry = m_noteBook->Action(QStringLiteral("FloatNoteBook1"));
        onTopEntry = m_noteBook->Action(QStringLiteral("StayOnTop1"));
        break;
    case ffNotes:
        floatEntry = m_notesForm->Action(QStringLiteral("FloatNotes1"));
        break;
    case ffLog:
        floatEntry = Action(QStringLiteral("FloatLogPage1"));
        onTopEntry = Action(QStringLiteral("LogStayOnTop1"));
        break;
    default:
        floatEntry = Action(QStringLiteral("FloatToolBar1"));
        break;
    }
    const bool horizontalBar = m_settings.TBlocation != 1 && m_settings.TBlocation != 2;

    switch (event) {
    case feBeforeFloat:
        s.dockedText[which] = screenRect(text);
        // A page never shown has not been laid out: every page has the size
        // of the one in front.
        if (sheet)
            s.pageSize[which] = sheet->isVisible() || !m_modePages->currentWidget()
                ? sheet->size()
                : m_modePages->currentWidget()->size();
        break;

    case feAfterFloat: {
        if (r.firstFloat) {
            r.firstFloat = false;
            f->SetFloatTitle(FloatTitle(which, horizontalBar));
            if (page) {
                const QScreen *scr = screen() ? screen() : QGuiApplication::primaryScreen();
                const QRect area = scr ? scr->availableGeometry() : QRect();
                const QSize size = FirstFloatClientSize(r, s.pageSize[which], area);
                f->SetFloatClientSize(size.width(), size.height());
            }
            if (r.HasPosition())
                f->SetFloatPos(r.x, r.y);
            f->SetFloatOnTop(which == ffTBar || r.onTop);
            if (which == ffLog)
                applyLogFont();
        }
        if (which == ffTBar) {
            // A tool window on top in the bar's colour, as long as its buttons
            // up to "Photos!", "Sales Only" when shown, and "Tiled Home".
            f->SetFloatOnTop(true);
            f->SetFloatColour(m_toolBar->palette().color(QPalette::Window));
            m_toolBar->setOrientation(horizontalBar ? Qt::Horizontal : Qt::Vertical);
            int length = 30;
            for (QAction *a : m_toolBar->actions()) {
                QWidget *w = m_toolBar->widgetForAction(a);
                if (!a->isVisible() || !w || (!qobject_cast<QToolButton *>(w) && !a->isSeparator()))
                    continue;
                length += horizontalBar ? w->sizeHint().width() : w->sizeHint().height();
            }
            // Never shorter than the bar needs, or buttons would go into its overflow menu.
            const QSize hint = m_toolBar->sizeHint();
            length = std::max(length, (horizontalBar ? hint.width() : hint.height()) + 30);
            const int across = horizontalBar ? m_toolBar->height() : m_toolBar->width();
            f->SetFloatClientSize(horizontalBar ? length : across, horizontalBar ? across : length);
        } else {
            showPageTab(m_modePages->indexOf(sheet), false);
            const bool info = which == ffInfo || IsFloating(ffInfo);
            m_modePages->setCurrentWidget(ModePage(info ? tMainPage::SummaryList : tMainPage::SelectedPlant));
        }
        if (floatEntry)
            floatEntry->setVisible(false);
        if (onTopEntry) {
            onTopEntry->setVisible(true);
            onTopEntry->setChecked(f->IsFloatOnTop());
        }
        if (which == ffNotes)
            m_notesForm->Action(QStringLiteral("StayOnTop1"))->setChecked(f->IsFloatOnTop());
        if (which == ffLog)
            for (const char *entry : {"HideLogPage1", "ShowLogPage1"})
                Action(QLatin1String(entry))->setVisible(false);
        r.floating = true;
        Menu(QStringLiteral("SkinStyleMenu"))->setEnabled(false);
        if (!text)
            break;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QRect docked = s.dockedText[which];
        const QRect floating = screenRect(text);
        FloatLogMessage(QStringLiteral("*** Floating Data"));
        FloatLogMessage(FloatDockedLine(name, docked));
        FloatLogMessage(FloatFloatingLine(name, floating));
        if (which == ffInfo) {
            if (m_photoForm) {
                FloatLogMessage(QString::asprintf("f Photoform Posn %d:%d  Size %d:%d", m_photoForm->x(),
                                                  m_photoForm->y(), m_photoForm->width(), m_photoForm->height()));
                if (m_photoForm->isVisible() &&
                    m_photoForm->MovePhotoForm(floating.x() - docked.x(), floating.y() - docked.y(),
                                               floating.width() - docked.width(), floating.height() - docked.height()))
                    LogMessage(QString::asprintf("* PhotoForm; Move Pos=%d:%d Size=%d:%d", m_photoForm->x(),
                                                 m_photoForm->y(), m_photoForm->width(), m_photoForm->height()));
            }
            m_search->Info()->RefreshPhotos();
            s.infoFollows = true;
        }
        MoveNotesForm();
        break;
    }

    case feBeforeDock:
        s.floatingText[which] = screenRect(text);
        if (which == ffInfo)
            s.infoFollows = false;
        break;

    case feAfterDock: {
        r.floating = false;
        if (page) {
            const int index = m_modePages->indexOf(sheet);
            const bool shown = which != ffLog || m_settings.ShowLog;
            showPageTab(index, shown);
            if (which == ffLog)
                for (const char *entry : {"HideLogPage1", "ShowLogPage1"})
                    Action(QLatin1String(entry))->setVisible(true);
            if (shown)
                m_modePages->setCurrentWidget(sheet);
        } else {
            applyToolBarLayout();
        }
        if (floatEntry)
            floatEntry->setVisible(true);
        if (onTopEntry)
            onTopEntry->setVisible(false);
        Menu(QStringLiteral("SkinStyleMenu"))->setEnabled(!AnyFloating());
        UpdateSearchActions();
        if (!text)
            break;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QRect floating = s.floatingText[which];
        const QRect docked = screenRect(text);
        if (which == ffInfo) {
            FloatLogMessage(QStringLiteral("Docking Data ***"));
            FloatLogMessage(FloatFloatingLine(name, floating));
            FloatLogMessage(FloatDockedLine(name, docked));
            if (m_photoForm) {
                FloatLogMessage(QString::asprintf("f PhotoForm Posn %d:%d  Size %d:%d", m_photoForm->x(),
                                                  m_photoForm->y(), m_photoForm->width(), m_photoForm->height()));
                if (m_photoForm->isVisible() &&
                    m_photoForm->MovePhotoForm(docked.x() - floating.x(), docked.y() - floating.y(),
                                               docked.width() - floating.width(), docked.height() - floating.height()))
                    LogMessage(QString::asprintf("* PhotoForm; Move Pos=%d:%d Size=%d:%d", m_photoForm->x(),
                                                 m_photoForm->y(), m_photoForm->width(), m_photoForm->height()));
            }
            m_search->Info()->RefreshPhotos();
            MoveNotesForm();
        } else {
            FloatLogMessage(FloatFloatingLine(name, floating));
            FloatLogMessage(FloatDockedLine(name, docked));
        }
        break;
    }
    default:
        break;
    }
}

void TQRYMainForm::FloatStayOnTopClick(int which, bool on)
{
    if (!m_floats || !validItem(which))
        return;
    m_floats->records[which].onTop = on;
    if (TFloatingForm *f = m_floats->forms[which]; f && f->IsFloating())
        f->SetFloatOnTop(on);
}

void TQRYMainForm::CloseAllFloatingForms()
{
    if (!m_floats)
        return;
    // Only windows that exist: a record read from the preferences may say
    // "Floating" for an item that never floated in this run.
    for (int which = 0; which < kFloatFormCount; ++which)
        if (TFloatingForm *f = m_floats->forms[which]; f && f->IsFloating())
            f->ReDock();
    Menu(QStringLiteral("SkinStyleMenu"))->setEnabled(true);
}

void TQRYMainForm::MoveForms()
{
    LogMessage(QStringLiteral("* MoveForms"));
    MoveNotesForm();
}

void TQRYMainForm::MoveNotesForm()
{
    if (!m_floats || !m_notesForm)
        return;
    tNotesMoveInput in;
    in.autoMove = m_notesForm->Action(QStringLiteral("AutoMove1"))->isChecked();
    in.notesFloating = IsFloating(ffNotes);
    in.infoFloating = IsFloating(ffInfo);
    if (const TFloatingForm *info = m_floats->forms[ffInfo]) {
        in.infoFrame = info->frameGeometry();
        in.infoClient = screenRect(info);
    }
    TFloatingForm *notes = m_floats->forms[ffNotes];
    if (notes)
        in.notesSize = notes->frameGeometry().size();
    in.mainFrame = frameGeometry();
    in.mainClient = screenRect(this);
    const tNotesMove move = MoveNotesPlan(in);
    for (const QString &line : move.lines)
        LogMessage(line);
    if (!move.move || !notes)
        return;
    // Below a window at the foot of the screen there is no room: the notes
    // window stays where it can be reached.
    const QSize frame(move.width + in.notesSize.width() - notes->width(), in.notesSize.height());
    QList<QRect> screens;
    for (const QScreen *scr : QGuiApplication::screens())
        screens << scr->availableGeometry();
    const QPoint at = KeepWindowOnScreen(move.topLeft, frame, screens);
    notes->SetFloatClientSize(move.width, -1);
    m_notesForm->ShiftForm(at.x(), at.y());
}

void TQRYMainForm::getFloatPreferences(const TPrefsStore &store)
{
    if (!m_floats)
        return;
    for (int which : FloatReadOrder()) {
        LogMessage(QStringLiteral("* GetFloatPrefs; ") + FloatPrefix(which));
        tFloatRecord &r = m_floats->records[which];
        // The stored "Floating" is read, but an item floats only when the user floats it.
        const bool floating = r.floating;
        ReadFloatRecord(store, which, r);
        r.floating = floating;
    }
    for (TFloatingForm *f : m_floats->forms)
        if (f)
            f->SetFloatLocalLog(m_logSettings.Get(ltFloat));
}

void TQRYMainForm::saveFloatPreferences(TPrefsStore &store)
{
    if (!m_floats)
        return;
    for (int which : FloatWriteOrder()) {
        LogMessage(QStringLiteral("* SaveFloatPrefs; ") + FloatPrefix(which));
        tFloatRecord &r = m_floats->records[which];
        if (const TFloatingForm *f = m_floats->forms[which]) {
            const QPoint pos = f->GetFloatPos();
            r.x = pos.x();
            r.y = pos.y();
            r.w = f->GetFloatClientSize().width();
            r.h = f->GetFloatClientSize().height();
            r.onTop = f->IsFloatOnTop();
            r.floating = f->IsFloating();
        }
        WriteFloatRecord(store, which, r);
    }
}

void TQRYMainForm::restoreFloatDefaults()
{
    if (!m_floats)
        return;
    for (int which : {ffInfo, ffNB, ffNotes, ffLog})
        if (TFloatingForm *f = m_floats->forms[which]) {
            f->SetFloatPos(0, 0);
            if (f->IsFloating())
                f->ReDock();
        }
    for (int which = 0; which < kFloatFormCount; ++which) {
        const bool floating = IsFloating(which);
        m_floats->records[which] = tFloatRecord();
        m_floats->records[which].floating = floating;
    }
}
