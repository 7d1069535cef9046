/*
 * Paints the label's text itself, cut to the contents width with an ellipsis at the right, and
 * asks for a minimum width of only the margins, frame and "...".
 */
#include "gui/shell/ElidedLabel.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

TElidedLabel::TElidedLabel(QWidget *parent) : QLabel(parent)
{
    // An Ignored horizontal policy lets the layout give the label any width, whatever the length
    // of its text.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QString TElidedLabel::ShownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, qMax(0, contentsRect().width()));
}

QSize TElidedLabel::minimumSizeHint() const
{
    const QSize hint = QLabel::minimumSizeHint();
    const QMargins m = contentsMargins();
    return {m.left() + m.right() + fontMetrics().horizontalAdvance(QStringLiteral("...")) + 2 * frameWidth(),
            hint.height()};
}

void TElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    drawFrame(&p);
    const QRect r = contentsRect();
    p.setPen(palette().color(foregroundRole()));
    p.drawText(r, int(alignment()) | Qt::TextSingleLine, ShownText());
}
