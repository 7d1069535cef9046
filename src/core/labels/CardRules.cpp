/*
 * Holds the plant-card rules that need no window. These are the preferences under "CardSettings",
 * the layout steps, the first card's origin (from which CardPosition places the rest), the padding
 * of menu text and the message shown when no card is spare. ReadCardSettings repairs bad stored
 * values, while WriteCardSettings stores exactly what it is given. The screen rules pass straight
 * to the shared placement helpers.
 */
#include "core/labels/CardRules.h"

#include "core/shell/PrefsStore.h"
#include "core/support/ScreenPlacement.h"

#include <algorithm>

namespace {

const QString kSection = QStringLiteral("CardSettings");

} // namespace

QString CardModeName(tCardMode mode)
{
    switch (mode) {
    case tCardMode::Less:
        return QStringLiteral("Less");
    case tCardMode::More:
        return QStringLiteral("More");
    // Any value other than Less or More, including an out-of-range number cast to the enum, is
    // named "None".
    default:
        return QStringLiteral("None");
    }
}

// For example, 0 becomes 1 and 20 becomes kMaxCards, 16.
int ClampCardPages(int count) { return std::clamp(count, 1, kMaxCards); }

bool AcceptImageSize(int percent) { return percent > 24 && percent <= 100; }

void ReadCardSettings(const TPrefsStore &st, tCardSettings &s)
{
    // Each read falls back to the field's current value, so a missing key leaves that setting as
    // it was.
    s.LocalLog = st.ReadBool(kSection, QStringLiteral("LocalLog"), s.LocalLog);
    s.CardPages = ClampCardPages(st.ReadInteger(kSection, QStringLiteral("CardPages"), s.CardPages));
    s.CardFont = st.ReadString(kSection, QStringLiteral("CardFont"), s.CardFont);
    // A blank stored font name gives the struct's default font instead of an empty one.
    if (s.CardFont.trimmed().isEmpty())
        s.CardFont = tCardSettings{}.CardFont;
    s.CardFontSize = std::clamp(st.ReadInteger(kSection, QStringLiteral("Cardfontsize"), s.CardFontSize), 8, 14);
    s.CardIncX = st.ReadInteger(kSection, QStringLiteral("CardIncX"), s.CardIncX);
    s.CardIncY = st.ReadInteger(kSection, QStringLiteral("CardIncY"), s.CardIncY);
    s.CardStackY = st.ReadInteger(kSection, QStringLiteral("CardStackY"), s.CardStackY);
    s.CardFull = st.ReadBool(kSection, QStringLiteral("CardFull"), s.CardFull);
    s.RollDelta = st.ReadInteger(kSection, QStringLiteral("RollDelta"), s.RollDelta);
    const int size = st.ReadInteger(kSection, QStringLiteral("ImageSize"), s.ImageSize);
    // An out-of-range size is dropped, not clamped: a stored 20 leaves ImageSize at its previous
    // value, such as 80.
    if (AcceptImageSize(size))
        s.ImageSize = size;
}

void WriteCardSettings(TPrefsStore &st, const tCardSettings &s)
{
    // Layout and OriginTop are not stored, and values are written as held, without clamping.
    st.WriteBool(kSection, QStringLiteral("LocalLog"), s.LocalLog);
    st.WriteInteger(kSection, QStringLiteral("CardPages"), s.CardPages);
    st.WriteString(kSection, QStringLiteral("CardFont"), s.CardFont);
    st.WriteInteger(kSection, QStringLiteral("CardFontSize"), s.CardFontSize);
    st.WriteInteger(kSection, QStringLiteral("CardIncX"), s.CardIncX);
    st.WriteInteger(kSection, QStringLiteral("CardIncY"), s.CardIncY);
    st.WriteInteger(kSection, QStringLiteral("CardStackY"), s.CardStackY);
    st.WriteBool(kSection, QStringLiteral("CardFull"), s.CardFull);
    st.WriteInteger(kSection, QStringLiteral("RollDelta"), s.RollDelta);
    st.WriteInteger(kSection, QStringLiteral("ImageSize"), s.ImageSize);
}

void RestoreCardDefaults(tCardSettings &s)
{
    // Only the page count, the steps and the origin are reset; the font, image size, roll delta
    // and flags keep their values.
    s.CardPages = 8;
    s.CardIncX = 20;
    s.CardIncY = 25;
    s.CardStackY = 200;
    s.OriginTop = 50;
}

bool IsActiveCard(const QString &title)
{
    // For example, "#12: Acacia" is active, while "#1:X" lacks ": " and is not.
    return title.size() >= 5 && title.startsWith(QLatin1Char('#')) && title.contains(QLatin1String(": "));
}

QPoint CardLayoutStep(tCardLayout layout, const tCardSettings &s)
{
    switch (layout) {
    case tCardLayout::StackedShallow:
        return {0, s.CardIncY};
    case tCardLayout::StackedDeep:
        return {0, s.CardStackY};
    // Cascaded, and any other value, steps diagonally by both increments.
    default:
        return {s.CardIncX, s.CardIncY};
    }
}

QPoint CardOrigin(const QRect &monitor, int count, const QPoint &step, int cardWidth, int originTop)
{
    // x is chosen so the last card ends at the monitor's right edge. With left 0, width 1920, 8
    // cards stepped 20 and a card width of 300, x is 1920 - 140 - 300 = 1480, so card 8 sits at
    // 1620 and ends at 1920.
    return {monitor.left() + monitor.width() - (count - 1) * step.x() - cardWidth, monitor.top() + originTop};
}

QString CardMenuText(int plant, const QString &title)
{
    const int digits = QString::number(std::max(plant, 0)).size();
    // Two blanks are added for each digit short of five: plant 42 gets 6 blanks and 12345 gets
    // none; a negative plant counts as one digit and gets 8.
    const int blanks = digits >= 5 ? 0 : 2 * (5 - digits);
    return QString(blanks, QLatin1Char(' ')) + title;
}

QPoint KeepCardOnScreen(const QPoint &pos, const QSize &size, const QList<QRect> &screens)
{
    return KeepOnScreen(pos, size, screens);
}

int CardMonitor(const QPoint &pos, const QSize &size, const QList<QRect> &screens)
{
    return NearestScreen(pos, size, screens);
}

QString NoSpareCardsMessage()
{
    // Lines are split with carriage returns, and a rule of 34 underscores separates the two parts.
    return QLatin1String("SORRY: No spare Cards available!\r") + QString(34, QLatin1Char('_')) +
           QLatin1String("\r\rYou will need to Close a Card.");
}
