/*
 * Moves a page's widgets into a top-level window of its own and back again. Float gathers the
 * widgets, either from the mover's take or from the page (its layout order first, then other
 * direct children), records each one's stretch, alignment and position in m_homes, and inserts
 * them into the window's vertical layout. dock reverses this through giveBack or m_homes, and is
 * reached from closeEvent (with the four events) or from the destructor (without them). m_left and
 * m_top hold the place remembered at dock or set by SetFloatPos, and placements are checked
 * against the areas Screens returns.
 */
#include "gui/floats/FloatingForm.h"

#include "core/shell/FloatSettings.h"
#include "core/support/ScreenPlacement.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

TFloatingForm::TFloatingForm(QWidget *owner, QWidget *noFloatParent, QWidget *setFloatControl)
    : QWidget(nullptr, Qt::Window), m_owner(owner), m_noFloatParent(noFloatParent), m_setFloat(setFloatControl),
      m_left(kFloatUnset), m_top(kFloatUnset)
{
    setObjectName(QStringLiteral("FloatingForm"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // The screens are queried on each call, so a monitor added or removed since construction is
    // counted.
    Screens = [] {
        QList<QRect> areas;
        for (const QScreen *s : QGuiApplication::screens())
            areas << s->availableGeometry();
        return areas;
    };
}

TFloatingForm::~TFloatingForm()
{
    // Without this, deleting the window would delete the page's widgets, since they are its
    // children while floating.
    if (m_floating)
        dock(false);
}

void TFloatingForm::log(const QString &line)
{
    if (m_localLog && Log)
        Log(line);
}

void TFloatingForm::Float()
{
    if (m_floating)
        return;
    if (m_setFloat)
        m_setFloat->hide();
    if (OnBeforeFloat)
        OnBeforeFloat();
    // Cleared so a float after an earlier dock lists no widget twice.
    m_homes.clear();
    m_moved.clear();
    if (m_mover.take) {
        m_moved = m_mover.take();
    } else if (m_noFloatParent) {
        // The page's widgets in their layout order, then any outside it.
        QLayout *home = m_noFloatParent->layout();
        QList<QWidget *> widgets;
        if (home)
            for (int i = 0; i < home->count(); ++i)
                if (QWidget *w = home->itemAt(i)->widget())
                    widgets << w;
        // Direct children that are windows of their own stay behind; only embedded widgets outside
        // the layout are added.
        for (QWidget *w : m_noFloatParent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (!w->isWindow() && !widgets.contains(w))
                widgets << w;
        for (QWidget *w : widgets) {
            tHome h;
            h.widget = w;
            h.pos = w->pos();
            // Stretch and alignment are read only when a box layout holds the widget; any other
            // widget keeps stretch 0 and the default alignment.
            if (auto *box = qobject_cast<QBoxLayout *>(home); box && box->indexOf(w) >= 0) {
                h.stretch = box->stretch(box->indexOf(w));
                h.alignment = box->itemAt(box->indexOf(w))->alignment();
            }
            m_homes << h;
            m_moved << w;
        }
    }
    // Last to first, each to the front: the order stays.
    for (int i = int(m_moved.size()) - 1; i >= 0; --i) {
        QWidget *w = m_moved[i];
        // m_homes is empty when the mover took the widgets, so those go in with stretch 0.
        const int stretch = i < m_homes.size() ? m_homes[i].stretch : 0;
        // A part taken out by its mover was hidden by it; it shows here.
        const bool shown = m_mover.take || !w->isHidden();
        // Only widgets taken from the page leave their old layout here; the mover has already
        // taken its own widgets out.
        if (QLayout *l = !m_mover.take && w->parentWidget() ? w->parentWidget()->layout() : nullptr)
            l->removeWidget(w);
        w->setParent(this);
        m_layout->insertWidget(0, w, stretch);
        // setParent hides a widget, so the visibility read before it is put back afterwards.
        w->setVisible(shown);
    }
    m_floating = true;
    show();
    // A remembered place goes through SetFloatPos, which brings it onto a screen; otherwise the
    // position the window system chose is only checked.
    if (m_left != kFloatUnset || m_top != kFloatUnset)
        SetFloatPos(m_left, m_top);
    else
        keepOnScreen();
    if (OnAfterFloat)
        OnAfterFloat();
}

// Docking through close takes the same path as the user closing the window, events included.
void TFloatingForm::ReDock() { close(); }

void TFloatingForm::closeEvent(QCloseEvent *event)
{
    if (m_floating)
        dock(true);
    event->accept();
}

void TFloatingForm::dock(bool withEvents)
{
    // Read before the widgets leave, so the next Float opens where this one was.
    m_left = x();
    m_top = y();
    if (withEvents && OnBeforeDock)
        OnBeforeDock();
    const QList<QWidget *> moved = m_moved;
    for (QWidget *w : moved)
        m_layout->removeWidget(w);
    if (m_mover.giveBack) {
        m_mover.giveBack(moved);
    } else if (m_noFloatParent) {
        QLayout *home = m_noFloatParent->layout();
        auto *box = qobject_cast<QBoxLayout *>(home);
        // Last to first, each to the front of the page's layout.
        for (int i = int(m_homes.size()) - 1; i >= 0; --i) {
            QWidget *w = m_homes[i].widget;
            // The QPointer is null once a widget has been deleted while floating; that widget is
            // skipped.
            if (!w)
                continue;
            const bool shown = !w->isHidden();
            w->setParent(m_noFloatParent);
            if (box)
                box->insertWidget(0, w, m_homes[i].stretch, m_homes[i].alignment);
            else if (home)
                home->addWidget(w);
            else
                w->move(m_homes[i].pos);
            w->setVisible(shown);
        }
    }
    m_moved.clear();
    m_homes.clear();
    m_floating = false;
    hide();
    if (m_setFloat)
        m_setFloat->show();
    if (withEvents && OnAfterDock)
        OnAfterDock();
}

void TFloatingForm::ShowFloat(bool showIt)
{
    setVisible(showIt);
    if (showIt)
        keepOnScreen();
}

void TFloatingForm::SetFloatSize(int w, int h)
{
    // The frame adds what the window system draws around the client.
    const QSize frame = frameGeometry().size() - size();
    // For example, SetFloatSize(400, 300) with a 16 by 39 frame asks for a 384 by 261 client; a w
    // of 0 passes -1, which keeps the width.
    SetFloatClientSize(w > 0 ? w - frame.width() : -1, h > 0 ? h - frame.height() : -1);
}

void TFloatingForm::SetFloatClientSize(int w, int h)
{
    resize(w > 0 ? w : width(), h > 0 ? h : height());
    if (isVisible())
        keepOnScreen();
}

void TFloatingForm::SetFloatPos(int x, int y)
{
    // For example, SetFloatPos(-2147483647, 50) keeps the current x, moves to y 50 and remembers
    // only the top.
    const int nx = x < -2147483646 ? pos().x() : x;
    const int ny = y < -2147483646 ? pos().y() : y;
    if (x >= -2147483646)
        m_left = x;
    if (y >= -2147483646)
        m_top = y;
    // Brought onto a screen before the window goes there: a stored number
    // may be anything, and the window system is never asked for a place
    // beyond the coordinates it can hold.
    const QList<QRect> screens = Screens ? Screens() : QList<QRect>();
    const QPoint at = KeepStoredWindowOnScreen({nx, ny}, frameGeometry().size(), screens);
    if (at != QPoint(nx, ny))
        log(QString::asprintf("f FloatingForm; Kept on Screen %d:%d -> %d:%d", nx, ny, at.x(), at.y()));
    move(at);
}

QPoint TFloatingForm::GetFloatPos() const { return m_floating ? pos() : QPoint(m_left, m_top); }

void TFloatingForm::keepOnScreen()
{
    const QList<QRect> screens = Screens ? Screens() : QList<QRect>();
    const QPoint at = KeepWindowOnScreen(pos(), frameGeometry().size(), screens);
    if (at != pos()) {
        log(QString::asprintf("f FloatingForm; Kept on Screen %d:%d -> %d:%d", pos().x(), pos().y(), at.x(), at.y()));
        move(at);
    }
}

bool TFloatingForm::IsFloatOnTop() const { return windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

void TFloatingForm::SetFloatOnTop(bool on)
{
    if (on == IsFloatOnTop())
        return;
    const bool shown = isVisible();
    const QPoint at = pos();
    // Changing window flags hides a top-level window, so its place and visibility are saved before
    // the change and put back after it.
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    move(at);
    if (shown)
        show();
}

bool TFloatingForm::IsFocused() const { return isActiveWindow(); }

void TFloatingForm::SetFloatColour(const QColor &colour)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    setPalette(p);
    // Without auto-fill, the palette's Window colour would not be painted behind the children.
    setAutoFillBackground(true);
}

QColor TFloatingForm::GetFloatColour() const { return palette().color(QPalette::Window); }

void TFloatingForm::SetFormBorderStyle(tFloatBorder border)
{
    if (border == m_border)
        return;
    m_border = border;
    const bool shown = isVisible();
    const bool onTop = IsFloatOnTop();
    // Qt::Widget is zero, so a window not on top gets no extra flag; the on-top state survives the
    // border change.
    setWindowFlags((border == fbToolWindow ? Qt::Tool : Qt::Window) | (onTop ? Qt::WindowStaysOnTopHint : Qt::Widget));
    if (shown)
        show();
}
