/*
 * Builds a fixed-size tile whose inner label holds a picture decoded through the injected loader,
 * with a yellow star label laid over the picture's top-left corner when the name marks a
 * base-plant image. InsertImage fills the tile and remembers the name and number that
 * InsertImageHint later puts into the tooltip, while ClearImage returns it to "No Photo" and hides
 * it. SetHighlight only swaps the two colours that paintEvent uses for the bevels, and a
 * left-button release inside the tile emits clicked.
 */
#include "gui/photos/ImageFrame.h"

#include "core/photos/PhotoNames.h"

#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

TImageFrame::TImageFrame(tLoader load, int side, QWidget *parent)
    : QFrame(parent), m_load(std::move(load)), m_side(side)
{
    setFrameShape(QFrame::NoFrame);
    setCursor(Qt::PointingHandCursor);
    m_image = new QLabel(this);
    m_image->setObjectName(QStringLiteral("FrameImage"));
    m_image->setAlignment(Qt::AlignCenter);
    m_marker = new QLabel(QStringLiteral("*"), this);
    m_marker->setObjectName(QStringLiteral("FrameMarker"));
    m_marker->setStyleSheet(QStringLiteral("background: yellow; color: black; font-weight: bold; padding: 0 2px;"));
    m_marker->hide();
    SetSide(side);
    ClearImage();
}

void TImageFrame::SetSide(int side)
{
    // Sides below 8 are raised to 8. With side 100 the tile is 100 + 4 × 2 = 108 pixels square,
    // and the label sits 4 pixels in from each edge, inside both bevels.
    m_side = std::max(side, 8);
    const int outer = m_side + 4 * kBevel;
    setFixedSize(outer, outer);
    m_image->setGeometry(2 * kBevel, 2 * kBevel, m_side, m_side);
}

void TImageFrame::InsertImage(bool findThumb, const QString &imageName, int number)
{
    m_number = number;
    m_name = imageName;
    // For example "a.jpg*" sets the base flag and leaves the name "a.jpg", which is then the file
    // tested and loaded.
    m_base = m_name.endsWith(QLatin1Char('*'));
    if (m_base)
        m_name.chop(1);
    // Cleared before the existence test, so HasImage is false for a missing file as well as for a
    // failed decode.
    m_shown = QImage();
    if (!QFileInfo::exists(m_name)) {
        m_image->clear();
        m_marker->hide();
        hide();
        return;
    }
    QString source = m_name;
    if (findThumb && QFileInfo::exists(ThumbnailName(m_name)))
        source = ThumbnailName(m_name);
    // With no loader, or a file the loader cannot decode, the image is null and the tile shows "?"
    // in place of a picture.
    QImage img = m_load ? m_load(source, m_side) : QImage();
    // Only shrinks: a picture already within the square is shown at its own size.
    if (!img.isNull() && (img.width() > m_side || img.height() > m_side))
        img = img.scaled(m_side, m_side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_shown = img;
    if (img.isNull()) {
        m_image->setPixmap(QPixmap());
        m_image->setText(QStringLiteral("?"));
    } else {
        // Centred along the shorter side by the label's alignment.
        m_image->setPixmap(QPixmap::fromImage(img));
    }
    // Finds where the centred picture lands inside the label, so that the marker sits 1 pixel in
    // from the picture's own corner; a null picture uses the whole square.
    const QRect placed = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter,
                                             img.isNull() ? QSize(m_side, m_side) : img.size(), m_image->geometry());
    m_marker->move(placed.topLeft() + QPoint(1, 1));
    m_marker->setVisible(m_base);
    m_marker->raise();
    show();
}

void TImageFrame::InsertImageHint(const QString &text)
{
    if (m_name.isEmpty() || !QFileInfo::exists(m_name)) {
        setToolTip(text);
        return;
    }
    // The stored number is 0-based and shown 1-based: number 0 gives "[1] PhotoName: ".
    setToolTip(QString::asprintf("[%d] PhotoName: ", m_number + 1) + PhotoFileOnly(m_name) +
               (m_base ? QStringLiteral("*") : QString()) + QLatin1Char('\n') + text);
}

void TImageFrame::ClearImage()
{
    // The strip clears all its frames for every plant shown, most of them
    // already clear: a label given its pixmap and text anew lays its text out
    // again, and the frame asks to be repainted.
    if (isHidden() && m_name.isEmpty() && m_shown.isNull() && !m_base && !m_highlight && m_marker->isHidden() &&
        toolTip().isEmpty() && m_image->pixmap().isNull() && m_image->text() == QLatin1String("No Photo"))
        return;
    m_image->setPixmap(QPixmap());
    m_image->setText(QStringLiteral("No Photo"));
    m_marker->hide();
    m_name.clear();
    m_shown = QImage();
    m_base = false;
    setToolTip(QString());
    // Also clears the highlight flag and asks for a repaint.
    SetHighlight(false);
    hide();
}

QString TImageFrame::Caption() const { return m_image->text(); }

void TImageFrame::SetHighlight(bool on, const QColor &high, const QColor &low)
{
    // Either colour invalid turns the highlight off, so paintEvent falls back to the palette's
    // light and dark colours.
    m_highlight = on && high.isValid() && low.isValid();
    m_high = high;
    m_low = low;
    update();
}

void TImageFrame::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter p(this);
    const QColor outer = m_highlight ? m_high : palette().light().color();
    const QColor inner = m_highlight ? m_low : palette().dark().color();
    const QRect r = rect();
    // Raised outer bevel, lowered inner one.
    for (int i = 0; i < kBevel; ++i) {
        // Ring i is inset i pixels; the extra -1 is needed because a QRect's right and bottom
        // edges are inclusive.
        const QRect o = r.adjusted(i, i, -i - 1, -i - 1);
        p.setPen(outer);
        p.drawLine(o.topLeft(), o.topRight());
        p.drawLine(o.topLeft(), o.bottomLeft());
        p.setPen(inner);
        p.drawLine(o.bottomLeft(), o.bottomRight());
        p.drawLine(o.topRight(), o.bottomRight());
    }
    // The inner rings swap the two colours, so the outer bevel looks raised and the inner one
    // lowered.
    for (int i = kBevel; i < 2 * kBevel; ++i) {
        const QRect o = r.adjusted(i, i, -i - 1, -i - 1);
        p.setPen(inner);
        p.drawLine(o.topLeft(), o.topRight());
        p.drawLine(o.topLeft(), o.bottomLeft());
        p.setPen(outer);
        p.drawLine(o.bottomLeft(), o.bottomRight());
        p.drawLine(o.topRight(), o.bottomRight());
    }
}

void TImageFrame::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the tile, after the press was dragged off it, emits nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
    QFrame::mouseReleaseEvent(event);
}
