/*
 * Wraps a TLinePageView in a widget that turns its context menu, double clicks and the Enter key
 * into signals, and the owner acts on them. The pop-up menu is rebuilt on every opening. Each
 * time, it reads the run-active callback, the TSummaryList's format and whether the page is empty,
 * so its enabled states and check marks match that moment. Other parts of the window add their
 * entries through stored callbacks, which run after the list's own entries. SetEditable toggles
 * read-only mode, which also decides whether Enter opens an entry or reaches the editor.
 */
#include "gui/search/SummaryPage.h"

#include "core/search/SummaryList.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QVBoxLayout>

TSummaryPageView::TSummaryPageView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SummaryPageView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    m_edit = new TLinePageView(this);
    m_edit->setObjectName(QStringLiteral("SummaryEdit"));
    // With a custom policy the view emits customContextMenuRequested instead of showing its own
    // menu, so the menu from BuildPopup replaces the default one.
    m_edit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_edit, &TLinePageView::customContextMenuRequested, this, [this](const QPoint &pos) {
        QMenu *menu = BuildPopup();
        // The view reports the point on its viewport, where the click was.
        menu->exec(m_edit->viewport()->mapToGlobal(pos));
        // The menu is parented to this widget, so each opening would leave a menu behind unless it
        // is deleted. Deletion goes through the event loop because this code runs inside a signal
        // from the view.
        menu->deleteLater();
    });
    connect(m_edit, &TLinePageView::doubleClicked, this, &TSummaryPageView::doubleClicked);
    // The filter lets eventFilter see each key press before the view handles it.
    m_edit->installEventFilter(this);
    layout->addWidget(m_edit);
    // The page starts read-only, so Enter opens an entry until editing is allowed.
    SetEditable(false);
}

TSummaryPageView::~TSummaryPageView() = default;

bool TSummaryPageView::eventFilter(QObject *watched, QEvent *event)
{
    // Enter on an entry opens it, as in any list; while the list is being
    // edited it is the line break the editor types.
    if (watched == m_edit && event->type() == QEvent::KeyPress && m_edit->isReadOnly()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Masking out KeypadModifier lets the numeric keypad's Enter count as plain. Shift+Enter
        // or Ctrl+Enter still pass through to the view.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            Q_EMIT showRequested();
            // Returning true consumes the key, so the view does not also act on it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TSummaryPageView::SetEditable(bool on)
{
    // Read-only, the caret still moves so the stepping has a place to start.
    m_edit->setReadOnly(!on);
}

QMenu *TSummaryPageView::BuildPopup()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("SummaryPopupMenu"));
    // An unset callback counts as no active run.
    const bool active = m_runActive && m_runActive();
    // Without a summary list the format is taken as sfNormal, which leaves Cleanup disabled.
    const tSummaryFormat format = m_summary ? m_summary->Options().format : sfNormal;
    QAction *show = menu->addAction(QStringLiteral("Full Information for Selected Plant"));
    show->setShortcut(QKeySequence(Qt::Key_F12));
    // F12 itself belongs to the main menu's "Show Selected Plant's Information".
    show->setShortcutContext(Qt::WidgetShortcut);
    connect(show, &QAction::triggered, this, &TSummaryPageView::showRequested);
    menu->addSeparator();
    QAction *del = menu->addAction(QStringLiteral("Delete Selected Plant(s)"));
    del->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    del->setEnabled(!active);
    connect(del, &QAction::triggered, this, &TSummaryPageView::deleteRequested);
    QAction *cleanup = menu->addAction(QStringLiteral("Cleanup Summary List"));
    cleanup->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Delete));
    // Clean-up keeps leader lines only: it is offered for the single-line list.
    cleanup->setEnabled(!active && format == sfSingleLine);
    connect(cleanup, &QAction::triggered, this, &TSummaryPageView::cleanupRequested);
    menu->addSeparator();
    connect(menu->addAction(QStringLiteral("Copy")), &QAction::triggered, m_edit, &TLinePageView::copy);
    connect(menu->addAction(QStringLiteral("Copy All")), &QAction::triggered, this,
            [this] { QApplication::clipboard()->setText(Page().PlainText()); });
    connect(menu->addAction(QStringLiteral("Select All")), &QAction::triggered, m_edit, &TLinePageView::selectAll);
    QAction *clear = menu->addAction(QStringLiteral("Clear Summary List"));
    clear->setEnabled(!active);
    connect(clear, &QAction::triggered, this, &TSummaryPageView::clearRequested);
    menu->addSeparator();
    // The single extra group comes first. Each added group then follows in the order it was added,
    // and each is closed by a separator.
    if (m_extraEntries) {
        m_extraEntries(menu);
        menu->addSeparator();
    }
    for (const auto &more : m_moreEntries) {
        more(menu);
        menu->addSeparator();
    }
    // An empty page disables every print, save and export entry below.
    const bool empty = Page().IsEmpty();
    // Each caption is paired with a pointer to its signal, so one loop creates and connects the
    // four output actions.
    const struct {
        const char *caption;
        void (TSummaryPageView::*signal)();
    } outputs[] = {{"Print Summary List", &TSummaryPageView::printRequested},
                   {"Print Preview...", &TSummaryPageView::previewRequested},
                   {"Export as PDF...", &TSummaryPageView::pdfRequested},
                   {"Save", &TSummaryPageView::saveRequested}};
    for (const auto &o : outputs) {
        QAction *a = menu->addAction(QLatin1String(o.caption));
        a->setEnabled(!active && !empty);
        connect(a, &QAction::triggered, this, o.signal);
    }
    // At this point the last action added is Save, the final row of outputs, so Ctrl+S goes on
    // Save.
    menu->actions().last()->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    QAction *exportList = menu->addAction(QStringLiteral("Export Summary List..."));
    exportList->setObjectName(QStringLiteral("SummaryExportAction"));
    exportList->setEnabled(!active && !empty);
    connect(exportList, &QAction::triggered, this, &TSummaryPageView::exportRequested);
    menu->addSeparator();
    // The submenu is titled with the current format's caption rather than a fixed word.
    QMenu *formats = menu->addMenu(TSummaryList::FormatCaption(format));
    formats->setObjectName(QStringLiteral("SummaryFormatMenu"));
    formats->setEnabled(!active);
    const char *names[] = {"Normal", "Reduced", "Single Line"};
    // Entry f is checked when f equals the format's integer value, and triggering it emits f. The
    // names are therefore listed in the order of those values.
    for (int f = 0; f < 3; ++f) {
        QAction *a = formats->addAction(QLatin1String(names[f]));
        a->setCheckable(true);
        a->setChecked(f == int(format));
        // f is captured by value, so each action emits its own index.
        connect(a, &QAction::triggered, this, [this, f] { Q_EMIT formatRequested(f); });
    }
    return menu;
}
