// FloatingForm: TFloatingForm, the window a page of the main window (or its
// tool bar) floats in.
//
// Floating moves the page's own widgets into this window and docking moves
// the same widgets back, in their order and with their layout stretch, so the
// page keeps its state, its connections and its focus chain: nothing is
// copied or re-created. Closing the window by any means docks. The owner
// reacts through the four events; the window itself keeps only its place:
// every position it is given is brought onto a screen first, so a monitor
// that has gone or a damaged preferences value never leaves it out of reach.
#pragma once

#include <QColor>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <functional>

class QVBoxLayout;

class TFloatingForm : public QWidget {
    Q_OBJECT
public:
    // noFloatParent: the page whose child widgets float; setFloatControl
    // (may be null): a control of the page hidden while it floats. The
    // window has no parent: it is a top-level window of its own.
    TFloatingForm(QWidget *owner, QWidget *noFloatParent, QWidget *setFloatControl = nullptr);
    // Docks without the events: the widgets go home before the window goes.
    ~TFloatingForm() override;

    // A part that is not a page of child widgets (the main tool bar) says how
    // its widgets are taken out and put back.
    struct tMover {
        std::function<QList<QWidget *>()> take;
        std::function<void(const QList<QWidget *> &)> giveBack;
    };
    void SetMover(const tMover &mover) { m_mover = mover; }

    std::function<void()> OnBeforeFloat;
    std::function<void()> OnAfterFloat;
    std::function<void()> OnBeforeDock;
    std::function<void()> OnAfterDock;
    // "f " detail lines, written while the local log flag is on.
    std::function<void(const QString &)> Log;
    // The screens' available areas; default: the application's screens.
    std::function<QList<QRect>()> Screens;

    // Does nothing while the item floats.
    void Float();
    // Closes the window, which docks.
    void ReDock();
    // Shows or hides the window without docking.
    void ShowFloat(bool showIt);
    // True while the item floats (shown or hidden by ShowFloat).
    bool IsFloating() const { return m_floating; }
    bool IsFloatVisible() const { return isVisible(); }
    void SetFloatTitle(const QString &title) { setWindowTitle(title); }
    QString GetFloatTitle() const { return windowTitle(); }
    // Non-positive values leave that dimension.
    void SetFloatSize(int w, int h);
    void SetFloatClientSize(int w, int h);
    // Values below -2147483646 leave that coordinate; set values are also
    // remembered for the next float. The window is kept on a screen.
    void SetFloatPos(int x, int y);
    QPoint GetFloatPos() const;
    // Both give the client size.
    QSize GetFloatSize() const { return size(); }
    QSize GetFloatClientSize() const { return size(); }
    bool IsFloatOnTop() const;
    void SetFloatOnTop(bool on);
    bool IsFocused() const;
    void SetFloatColour(const QColor &colour);
    QColor GetFloatColour() const;
    void SetWhichForm(int which) { m_which = which; }
    int WhichForm() const { return m_which; }
    // A sizeable window with its own task-bar button, or a tool window.
    enum tFloatBorder : int { fbSizeable = 0, fbToolWindow = 1 };
    void SetFormBorderStyle(tFloatBorder border);
    tFloatBorder GetFormBorderStyle() const { return m_border; }
    void SetFloatLocalLog(bool on) { m_localLog = on; }
    // The left and top remembered at the last dock or set, or both
    // kFloatUnset.
    QPoint RememberedPos() const { return {m_left, m_top}; }
    // The widgets that float now (empty while docked).
    QList<QWidget *> MovedWidgets() const { return m_moved; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void dock(bool withEvents);
    void keepOnScreen();
    void log(const QString &line);

    QPointer<QWidget> m_owner;
    QPointer<QWidget> m_noFloatParent;
    QPointer<QWidget> m_setFloat;
    QVBoxLayout *m_layout = nullptr;
    tMover m_mover;
    struct tHome {
        QPointer<QWidget> widget;
        int stretch = 0;
        Qt::Alignment alignment;
        QPoint pos; // for a widget outside any layout
    };
    QList<tHome> m_homes;
    QList<QWidget *> m_moved;
    bool m_floating = false;
    bool m_localLog = true;
    int m_which = -1;
    int m_left;
    int m_top;
    tFloatBorder m_border = fbSizeable;
};
