/*
 * Shows short messages in a frameless, stay-on-top tool window that appears without taking focus.
 * UserMessage stops any hold or fade, splits and breaks the text, then sizes, places and shows the
 * panel. It also starts the single-shot hold timer, whose timeout starts the 50 ms fade timer that
 * lowers opacity until the panel hides. An optional bar either sweeps an activity block on its own
 * 55 ms timer or shows a progress fill. paintEvent draws all of it from the stored state.
 */
#include "gui/shell/MsgPanel.h"

#include "core/startup/Startup.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>

namespace {

// The stored colour keeps red in the low byte, then green, then blue, so 0x0000FF is red.
QColor fromBGR(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

const char *const kCaptions[] = {"Plantora", "Information", "Warning", "Error", "Plantora Demonstration", "Search"};
const char *const kTags[] = {"VGS.", "Info", "Warn", "Err.", "Demo", "Srch"};

int clampKind(int kind) { return (kind < 0 || kind > mkSearch) ? mkPlantora : kind; }

} // namespace

TMsgForm::TMsgForm(QWidget *owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("MsgForm"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(KindCaption(mkPlantora));
    SetDefaultFont();

    m_holdTimer = new QTimer(this);
    m_holdTimer->setSingleShot(true);
    m_holdTimer->setTimerType(Qt::PreciseTimer);
    connect(m_holdTimer, &QTimer::timeout, this, &TMsgForm::holdExpired);
    m_fadeTimer = new QTimer(this);
    m_fadeTimer->setInterval(50);
    m_fadeTimer->setTimerType(Qt::PreciseTimer);
    connect(m_fadeTimer, &QTimer::timeout, this, &TMsgForm::fadeTick);
    m_barTimer = new QTimer(this);
    // SetBarSecs sets 18 steps per second, and 18 ticks of 55 ms make about 990 ms, so one sweep
    // takes roughly the given number of seconds.
    m_barTimer->setInterval(55);
    connect(m_barTimer, &QTimer::timeout, this, &TMsgForm::barTick);
    setToolTip(QString());
}

QString TMsgForm::KindCaption(int kind) { return QLatin1String(kCaptions[clampKind(kind)]); }
QString TMsgForm::KindTag(int kind) { return QLatin1String(kTags[clampKind(kind)]); }

QPixmap TMsgForm::KindIcon(int kind)
{
    QPixmap pm(kIconSize, kIconSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(20);
    p.setFont(f);
    const QRectF r(2, 2, 28, 28);
    switch (clampKind(kind)) {
    case mkPlantora: {
        QPainterPath leaf;
        leaf.moveTo(6, 27);
        leaf.cubicTo(4, 12, 14, 3, 28, 4);
        leaf.cubicTo(29, 18, 20, 28, 6, 27);
        p.setPen(QPen(QColor(30, 100, 40), 1.5));
        p.setBrush(QColor(70, 160, 70));
        p.drawPath(leaf);
        p.drawLine(QPointF(6, 27), QPointF(24, 9));
        break;
    }
    case mkInformation:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 100, 200));
        p.drawEllipse(r);
        p.setPen(Qt::white);
        p.drawText(r, Qt::AlignCenter, QStringLiteral("i"));
        break;
    case mkWarning: {
        QPolygonF tri;
        tri << QPointF(16, 2) << QPointF(30, 29) << QPointF(2, 29);
        p.setPen(QPen(QColor(150, 110, 0), 1.5));
        p.setBrush(QColor(250, 200, 40));
        p.drawPolygon(tri);
        p.setPen(Qt::black);
        p.drawText(QRectF(2, 8, 28, 22), Qt::AlignCenter, QStringLiteral("!"));
        break;
    }
    case mkError:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 40, 40));
        p.drawEllipse(r);
        p.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10, 10), QPointF(22, 22));
        p.drawLine(QPointF(22, 10), QPointF(10, 22));
        break;
    case mkDemo: {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(120, 60, 160));
        p.drawEllipse(r);
        QPolygonF play;
        play << QPointF(12, 9) << QPointF(24, 16) << QPointF(12, 23);
        p.setBrush(Qt::white);
        p.drawPolygon(play);
        break;
    }
    case mkSearch:
        p.setPen(QPen(QColor(50, 50, 50), 3.5, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(QColor(200, 230, 255));
        p.drawEllipse(QRectF(3, 3, 18, 18));
        p.drawLine(QPointF(19, 19), QPointF(28, 28));
        break;
    }
    return pm;
}

void TMsgForm::SetDefaultFont()
{
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(14);
    f.setBold(true);
    SetFont(f);
}

void TMsgForm::SetFont(const QFont &font)
{
    setFont(font);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
}

int TMsgForm::LineHeight() const { return QFontMetrics(font()).boundingRect(QStringLiteral("Yy")).height(); }

// Any earlier message is stopped and hidden first. An empty msg shows the credit line and is not
// logged. Other text goes to the start-up log with its kind's tag, but only when local logging is
// on and a log function is set.
void TMsgForm::UserMessage(int msgImageType, std::uint32_t colour, int holdMs, const QString &msg)
{
    m_holdTimer->stop();
    m_fadeTimer->stop();
    m_fading = false;
    hide();

    m_kind = clampKind(msgImageType);
    setWindowTitle(KindCaption(m_kind));
    m_colour = colour;
    QString text = msg;
    if (!text.isEmpty()) {
        if (m_localLog && m_startupLog)
            m_startupLog(QStringLiteral("[%1] %2").arg(KindTag(m_kind), text));
    } else {
        text = CreditLine();
    }
    // A piece that ends in "\n", such as the first piece of "a\n\rb", loses that character; any
    // other "\n" stays.
    m_lines = text.split(u'\r');
    for (QString &line : m_lines)
        if (line.endsWith(u'\n'))
            line.chop(1);

    // Example: -5 becomes -1, which starts no hold timer, so the message stays until it is
    // replaced or stopped. 100 becomes 1250, and 3000 stays 3000.
    m_holdMs = holdMs < 0 ? -1 : (holdMs < 250 ? 1250 : holdMs);
    layoutPanel();
    placePanel();

    m_opacity = 255;
    setWindowOpacity(1.0);
    show();
    raise();
    if (m_holdMs > 0)
        m_holdTimer->start(m_holdMs);
    // Pending events other than user input, painting among them, are handled before returning,
    // while clicks and keys wait.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

namespace {

// The line cut into pieces no wider than room: after a blank or a path's
// slash where one fits, else after the last character that fits.
QStringList breakLine(const QString &line, const QFontMetrics &fm, int room)
{
    QStringList out;
    QString rest = line;
    // Each round takes the longest prefix that fits, at least one character so that rest shrinks.
    // It then looks back for a blank or slash, but only past the first third of that prefix. With
    // 30 characters fitting, a blank at position 5 is ignored and the cut stays at 30.
    while (!rest.isEmpty() && fm.horizontalAdvance(rest) > room) {
        qsizetype fits = 0;
        while (fits < rest.size() && fm.horizontalAdvance(rest.left(fits + 1)) <= room)
            ++fits;
        fits = qMax<qsizetype>(1, fits);
        qsizetype cut = fits;
        for (qsizetype i = fits; i > fits / 3; --i) {
            const QChar c = rest.at(i - 1);
            if (c == u' ' || c == u'/' || c == u'\\') {
                cut = i;
                break;
            }
        }
        out << rest.left(cut).trimmed();
        rest = rest.mid(cut);
        if (rest.startsWith(u' '))
            rest = rest.trimmed();
    }
    if (!rest.isEmpty() || out.isEmpty())
        out << rest;
    return out;
}

} // namespace

// Example: a screen 1920 wide and a visible main window 800 wide give min(1904, 784) = 784. The
// result is never below 240, and it starts from 1024 when there is no screen.
int TMsgForm::widestPanel() const
{
    // Within the main window, and within the screen it is on.
    const QScreen *screen = m_parentForm ? m_parentForm->screen() : QGuiApplication::primaryScreen();
    int widest = screen ? screen->availableGeometry().width() - 16 : 1024;
    if (m_parentForm && m_parentForm->isVisible())
        widest = qMin(widest, m_parentForm->frameGeometry().width() - 16);
    return qMax(widest, 240);
}

// The icon column is 32 + 2 * 8 + 4 = 52 pixels, and four blanks are held back as padding. The
// width fits the widest piece with one blank before it and three after. The height allows one line
// more than there are pieces, at least the icon plus 8, with the bar added when shown.
void TMsgForm::layoutPanel()
{
    const QFontMetrics fm(font());
    const int frame = kIconSize + 2 * kIconLeft + 4;
    const int padding = fm.horizontalAdvance(QStringLiteral("    "));
    const int room = widestPanel() - frame - padding;
    m_shown.clear();
    for (const QString &line : std::as_const(m_lines))
        m_shown << breakLine(line, fm, room);
    int widest = 0;
    for (const QString &line : std::as_const(m_shown))
        widest = qMax(widest, fm.horizontalAdvance(u' ' + line + QStringLiteral("   ")));
    const int lh = LineHeight();
    const int w = widest + frame;
    int h = qMax(lh * (int(m_shown.size()) + 1), kIconSize + 8);
    if (m_barVisible)
        h += kBarHeight;
    setFixedSize(w, h);
}

// Over a visible main window the panel is centred on its frame, but demonstration messages sit 4
// pixels below its top. Otherwise the panel is centred on the primary screen.
void TMsgForm::placePanel()
{
    QRect area;
    if (m_parentForm && m_parentForm->isVisible()) {
        area = m_parentForm->frameGeometry();
        const int x = area.left() + (area.width() - width()) / 2;
        const int y = (m_kind == mkDemo) ? area.top() + 4 : area.top() + (area.height() - height()) / 2;
        move(x, y);
        return;
    }
    const QScreen *screen = QGuiApplication::primaryScreen();
    area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
}

void TMsgForm::holdExpired() { FadeUserMessage(); }

void TMsgForm::FadeUserMessage()
{
    if (!isVisible())
        return;
    m_holdTimer->stop();
    m_fading = true;
    m_opacity = 255;
    m_fadeStep = 35;
    m_fadeTimer->start();
}

// The step starts at 35 and shrinks by 5 each tick down to 10. Opacity goes 220, 190, 165, 145,
// 130, then falls by 10 per tick, reaching 0 on the 18th tick, about 0.9 s at 50 ms.
void TMsgForm::fadeTick()
{
    m_opacity -= m_fadeStep;
    if (m_fadeStep > 10)
        m_fadeStep -= 5;
    if (m_opacity <= 0) {
        m_fadeTimer->stop();
        m_fading = false;
        hide();
        setWindowOpacity(1.0);
        m_kind = mkPlantora;
        return;
    }
    setWindowOpacity(m_opacity / 255.0);
}

void TMsgForm::StopUserMessage()
{
    m_holdTimer->stop();
    m_fadeTimer->stop();
    m_fading = false;
    if (isVisible())
        hide();
}

// Shows the last message again at full opacity, moved but not laid out again, and restarts the
// hold unless the message has no hold time.
void TMsgForm::RenewMessage()
{
    m_fadeTimer->stop();
    m_fading = false;
    m_opacity = 255;
    setWindowOpacity(1.0);
    placePanel();
    show();
    raise();
    m_holdTimer->stop();
    if (m_holdMs > 0)
        m_holdTimer->start(m_holdMs);
}

// The bar adds kBarHeight to the panel, so a message already laid out is resized, and re-centred
// while it is visible. Hiding the bar also ends activity mode.
void TMsgForm::SetBarVisible(bool showIt)
{
    if (m_barVisible == showIt)
        return;
    m_barVisible = showIt;
    if (!showIt) {
        m_barTimer->stop();
        m_activity = false;
    }
    setToolTip(showIt ? QStringLiteral("Activity Progress Indicator") : QString());
    if (!m_lines.isEmpty()) {
        layoutPanel();
        if (isVisible())
            placePanel();
    }
    update();
}

// Acts only in auto-bar mode. Zero or fewer seconds hides the bar. Otherwise, for example, 5
// seconds sets 90 steps, and the block restarts from the left.
void TMsgForm::SetBarSecs(int secs)
{
    if (!m_autoBar)
        return;
    if (secs <= 0) {
        m_barTimer->stop();
        m_activity = false;
        SetBarVisible(false);
        return;
    }
    m_activity = true;
    m_barMax = secs * 18;
    m_barPos = 0;
    SetBarVisible(true);
    m_barTimer->start();
}

void TMsgForm::barTick()
{
    if (++m_barPos > m_barMax)
        m_barPos = 0;
    update();
}

// Leaves activity mode for a progress fill: the sweep stops, the maximum is raised to at least 1,
// and pos is held between 0 and that maximum.
void TMsgForm::SetProgress(int pos, int maximum)
{
    m_barTimer->stop();
    m_activity = false;
    m_barMax = qMax(1, maximum);
    m_barPos = qBound(0, pos, m_barMax);
    SetBarVisible(true);
    update();
}

void TMsgForm::SetBarMaximum(int maximum)
{
    m_barMax = qMax(1, maximum);
    update();
}

void TMsgForm::SetBarPosition(int value)
{
    m_barPos = qBound(0, value, m_barMax);
    update();
}

void TMsgForm::SetBarMessage(const QString &text)
{
    m_barMessage = text;
    update();
}

void TMsgForm::GetPreferences(const TPrefsStore &store)
{
    m_localLog = store.ReadBool(QStringLiteral("MsgPanelsettings"), QStringLiteral("LocalLog"), m_localLog);
}

void TMsgForm::SavePreferences(TPrefsStore &store) const
{
    store.WriteBool(QStringLiteral("MsgPanelsettings"), QStringLiteral("LocalLog"), m_localLog);
}

void TMsgForm::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QColor back = fromBGR(m_colour);
    p.fillRect(rect(), back);
    p.setPen(back.darker(160));
    p.drawRect(rect().adjusted(0, 0, -1, -1));

    const int barH = m_barVisible ? kBarHeight : 0;
    const int textH = height() - barH;
    p.drawPixmap(kIconLeft, (textH - kIconSize) / 2, KindIcon(m_kind));

    const int lh = LineHeight();
    const QFontMetrics fm(font());
    p.setPen(Qt::black);
    int y = lh / 2 - 4 + fm.ascent();
    const int x = kIconSize + 2 * kIconLeft + 5;
    // When the icon makes the panel taller than the lines, centre them.
    y += qMax(0, (textH - lh * (int(m_shown.size()) + 1)) / 2);
    for (const QString &line : std::as_const(m_shown)) {
        p.drawText(x, y, u' ' + line + QStringLiteral("   "));
        y += lh;
    }

    // The long long products keep span times position from overflowing int. An activity block is a
    // sixteenth of the bar, at least 4 pixels, and reaches the right end at m_barMax. A progress
    // marker is 2 pixels wide: span 200 at position 50 of 100 puts it 99 pixels in.
    if (m_barVisible) {
        const QRect bar(2, height() - barH + 2, width() - 4, barH - 4);
        p.fillRect(bar, back.darker(115));
        p.setPen(back.darker(180));
        p.drawRect(bar.adjusted(0, 0, -1, -1));
        const int span = bar.width();
        if (m_activity) {
            const int block = qMax(4, span / 16);
            const int x0 = bar.left() + int((long long)(span - block) * m_barPos / qMax(1, m_barMax));
            p.fillRect(QRect(x0, bar.top() + 1, block, bar.height() - 2), QColor(40, 120, 60));
        } else {
            const int x0 = bar.left() + int((long long)(span - 2) * m_barPos / qMax(1, m_barMax));
            p.fillRect(QRect(bar.left() + 1, bar.top() + 1, x0 - bar.left(), bar.height() - 2), back.darker(135));
            p.fillRect(QRect(x0, bar.top(), 2, bar.height()), QColor(40, 120, 60));
        }
        if (!m_barMessage.isEmpty()) {
            QFont small = font();
            small.setBold(false);
            small.setPixelSize(qMax(8, bar.height() - 1));
            p.setFont(small);
            p.setPen(Qt::black);
            p.drawText(bar, Qt::AlignCenter, m_barMessage);
        }
    }
}
