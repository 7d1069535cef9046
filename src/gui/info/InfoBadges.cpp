// The badge images of the Selected Plant page, drawn rather than shipped:
// drips 0..12 (none; one to three drops for low, medium and high water; two
// or three for the ranges; outlined drops for an estimate) and warnings 0..3
// (none, a yellow, an orange and a red triangle with "!").
#include "gui/info/InfoUnit.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kBadge = 22;

void drop(QPainter &p, QPointF at, double h, const QColor &colour, bool outline)
{
    QPainterPath path;
    path.moveTo(at.x(), at.y() - h / 2);
    path.cubicTo(at.x() + h * 0.45, at.y() + h * 0.05, at.x() + h * 0.35, at.y() + h / 2, at.x(), at.y() + h / 2);
    path.cubicTo(at.x() - h * 0.35, at.y() + h / 2, at.x() - h * 0.45, at.y() + h * 0.05, at.x(), at.y() - h / 2);
    if (outline) {
        p.setPen(QPen(colour, 1.6));
        p.setBrush(Qt::white);
    } else {
        p.setPen(QPen(colour.darker(140), 1));
        p.setBrush(colour);
    }
    p.drawPath(path);
}

} // namespace

QPixmap TInfoForm::DripsImage(int level)
{
    QPixmap pm(kBadge * 2, kBadge);
    pm.fill(Qt::transparent);
    if (level <= 0 || level > 12)
        return pm;
    const bool estimated = level > 6;
    const int base = estimated ? level - 6 : level;
    // Which of low (pale), medium and high (deep) drops are drawn.
    struct tDrops {
        bool low, medium, high;
    };
    static const tDrops drops[7] = {{false, false, false}, {true, false, false}, {false, true, false},
                                    {false, false, true},  {true, true, false},  {true, true, true},
                                    {false, true, true}};
    const tDrops d = drops[base];
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colours[3] = {QColor(140, 200, 255), QColor(40, 140, 230), QColor(10, 60, 170)};
    const bool on[3] = {d.low, d.medium, d.high};
    int x = 7;
    for (int i = 0; i < 3; ++i) {
        if (!on[i])
            continue;
        drop(p, QPointF(x, kBadge / 2.0), kBadge * (0.55 + 0.15 * i), colours[i], estimated);
        x += 14;
    }
    return pm;
}

QPixmap TInfoForm::WarningsImage(int level)
{
    QPixmap pm(kBadge, kBadge);
    pm.fill(Qt::transparent);
    if (level <= 0 || level > 3)
        return pm;
    const QColor colours[4] = {Qt::transparent, QColor(250, 210, 40), QColor(250, 140, 20), QColor(220, 30, 30)};
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPolygonF triangle;
    triangle << QPointF(kBadge / 2.0, 1.5) << QPointF(kBadge - 1.5, kBadge - 2.0) << QPointF(1.5, kBadge - 2.0);
    p.setPen(QPen(colours[level].darker(150), 1.2));
    p.setBrush(colours[level]);
    p.drawPolygon(triangle);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(kBadge / 2);
    p.setFont(f);
    p.setPen(level == 1 ? Qt::black : Qt::white);
    p.drawText(QRectF(0, kBadge * 0.28, kBadge, kBadge * 0.66), Qt::AlignCenter, QStringLiteral("!"));
    return pm;
}
