/*
 * Draws the check-list items and applies the criteria font to lists and combo boxes. Seven small
 * pictures are painted once and cached. TCheckListDelegate asks its callback which picture belongs
 * to a row, draws it at a fixed offset, draws the elided text after it and, when the item carries
 * kLiveCountRole, draws a right-aligned count. A left click on the picture, or Space or Select,
 * flips the item's check state through the model. TItemHeightDelegate forces an item height when
 * one is set. SetCheckListFont and SetComboBoxFont push the font, height and picture offset onto a
 * view's delegate and then lay the items out again.
 */
#include "gui/search/CheckListDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>

namespace {

// Besides placing the picture, kLeft widens the click area in editorEvent leftwards back to the
// item's edge.
constexpr int kLeft = 2; // picture from the item's left edge
constexpr int kGap = 2;  // text after the picture

// The path is in the 12-pixel picture's own coordinates; every call in this file leaves dx at 0.
void drawTick(QPainter &p, const QColor &colour, qreal dx = 0)
{
    QPen pen(colour, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    QPainterPath path;
    path.moveTo(2.5 + dx, 6.0);
    path.lineTo(4.8 + dx, 8.6);
    path.lineTo(9.5 + dx, 3.0);
    p.drawPath(path);
}

// Each picture starts as a white square; an index with no case stays plain white, though Picture
// never asks for one.
QPixmap makePicture(int index)
{
    const int s = TCheckPictures::kSize;
    QPixmap pm(s, s);
    pm.fill(Qt::white);
    QPainter p(&pm);
    // The half-pixel offset puts the 1-pixel border on pixel centres, so it covers exactly the
    // pixels 0 and s-1 with antialiasing off.
    const QRectF frame(0.5, 0.5, s - 1, s - 1);
    // Antialiasing is off for a crisp frame, then back on with no brush, so the tick or cross
    // drawn next is smooth and unfilled.
    auto box = [&](const QColor &fill, const QColor &border, Qt::PenStyle style = Qt::SolidLine) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(border, 1, style));
        p.setBrush(fill);
        p.drawRect(frame);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setBrush(Qt::NoBrush);
    };
    switch (index) {
    case 0: // unchecked
        box(Qt::white, QColor(0x80, 0x80, 0x80));
        break;
    case 1: // set, in a box that is disabled
        box(QColor(0xE4, 0xE4, 0xE4), QColor(0xA0, 0xA0, 0xA0));
        drawTick(p, QColor(0x98, 0x98, 0x98));
        break;
    case 2: // wanted, any one of them
        box(Qt::white, QColor(0x40, 0x40, 0x40));
        drawTick(p, QColor(0x00, 0x80, 0x00));
        break;
    case 3: // wanted, every one of them: a blue tick on blue
        box(QColor(0xD8, 0xE4, 0xFF), QColor(0x20, 0x30, 0x90));
        drawTick(p, QColor(0x00, 0x20, 0xC0));
        break;
    case 4: // spare
        box(Qt::white, QColor(0x40, 0x40, 0x40));
        p.setRenderHint(QPainter::Antialiasing, false);
        // For s = 12 this is QRect(3, 3, 6, 6), pixels 3 to 8, leaving a three-pixel margin inside
        // the frame.
        p.fillRect(QRect(3, 3, s - 6, s - 6), QColor(0x60, 0x60, 0x60));
        break;
    case 5: { // excluded: a white cross on red
        box(QColor(0xC8, 0x10, 0x10), QColor(0x80, 0x00, 0x00));
        p.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap));
        // For s = 12 the strokes run from 3.5 to 8.5, corner to corner inside the frame.
        p.drawLine(QPointF(3.5, 3.5), QPointF(s - 3.5, s - 3.5));
        p.drawLine(QPointF(s - 3.5, 3.5), QPointF(3.5, s - 3.5));
        break;
    }
    case 6: // wanted, but the box's override item lets every plant through
        box(QColor(0xF4, 0xF4, 0xF4), QColor(0x90, 0x90, 0x90), Qt::DotLine);
        drawTick(p, QColor(0x9C, 0xC8, 0x9C));
        break;
    default:
        break;
    }
    return pm;
}

} // namespace

const QPixmap &TCheckPictures::Picture(int index)
{
    // Built on the first call and kept for the program's life, so the references handed out stay
    // valid.
    static const std::array<QPixmap, kCount> pictures = [] {
        std::array<QPixmap, kCount> a;
        for (int i = 0; i < kCount; ++i)
            a[static_cast<std::size_t>(i)] = makePicture(i);
        return a;
    }();
    // A null pixmap is returned for indexes outside 0 to 6, so callers test isNull rather than
    // receive an error.
    static const QPixmap none;
    if (index < 0 || index >= kCount)
        return none;
    return pictures[static_cast<std::size_t>(index)];
}

QSize TItemHeightDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // A height of zero or less keeps the style's own size hint.
    if (m_itemHeight > 0)
        size.setHeight(m_itemHeight);
    return size;
}

TCheckListDelegate::TCheckListDelegate(std::function<int(int row)> picture, QObject *parent)
    : TItemHeightDelegate(parent), m_picture(std::move(picture))
{
}

QRect TCheckListDelegate::PictureRect(const QRect &itemRect) const
{
    // With an item rectangle at (0, 20) and a picture top of 1, the picture covers the 12×12
    // square from (2, 21).
    return QRect(itemRect.left() + kLeft, itemRect.top() + m_pictureTop, TCheckPictures::kSize, TCheckPictures::kSize);
}

void TCheckListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The option is copied so initStyleOption can fill in the text, font and state without
    // touching the caller's option.
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    painter->save();
    const bool selected = opt.state & QStyle::State_Selected;
    const QPalette::ColorGroup group = (opt.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    if (selected)
        painter->fillRect(opt.rect, opt.palette.brush(group, QPalette::Highlight));

    const QPixmap &picture = TCheckPictures::Picture(PictureOf(index.row()));
    const QRect pictureRect = PictureRect(opt.rect);
    // A row whose callback gives -1 draws no picture, but its text still starts after the
    // picture's space.
    if (!picture.isNull())
        painter->drawPixmap(pictureRect.topLeft(), picture);

    // Text in the box's font, after the picture, black unless selected.
    QRect textRect = opt.rect;
    // For an item at x = 0: the picture's right edge is 2 + 12 - 1 = 13, so the text starts at 13
    // + 1 + 2 = 16.
    textRect.setLeft(pictureRect.right() + 1 + kGap);
    painter->setFont(opt.font);
    const QVariant count = index.data(kLiveCountRole);
    if (count.isValid()) {
        const QString number = QString::number(count.toInt());
        // If "42" is 14 pixels wide, width is 18. The count box starts 18 pixels before the right
        // edge, but never left of the text start. Its right edge then moves in by kGap, and the
        // text ends one pixel before the count.
        const int width = opt.fontMetrics.horizontalAdvance(number) + 2 * kGap;
        QRect countRect = textRect;
        countRect.setLeft(std::max(textRect.left(), textRect.right() - width));
        countRect.setRight(countRect.right() - kGap);
        textRect.setRight(countRect.left() - 1);
        QColor ink = selected ? opt.palette.color(group, QPalette::HighlightedText) : opt.palette.color(group, QPalette::Text);
        // A zero count uses the disabled text colour, even on a selected row.
        if (count.toInt() == 0)
            ink = opt.palette.color(QPalette::Disabled, QPalette::Text);
        painter->setPen(ink);
        painter->drawText(countRect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, number);
    }
    painter->setPen(selected ? opt.palette.color(group, QPalette::HighlightedText)
                             : opt.palette.color(group, QPalette::Text));
    // The text is elided to the width left after the count was carved off.
    const QString text = opt.fontMetrics.elidedText(opt.text, Qt::ElideRight, textRect.width());
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);

    if (opt.state & QStyle::State_HasFocus) {
        // The focus frame is drawn one pixel inside the item, so it stays within the item's
        // rectangle.
        painter->setPen(QPen(opt.palette.color(group, QPalette::Text), 1, Qt::DotLine));
        painter->drawRect(opt.rect.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}

QSize TCheckListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = TItemHeightDelegate::sizeHint(option, index);
    // Only without a fixed height does the item grow to fit the picture: with a picture top of 1,
    // it is at least 13 pixels high.
    if (ItemHeight() <= 0)
        size.setHeight(std::max(size.height(), m_pictureTop + TCheckPictures::kSize));
    return size;
}

bool TCheckListDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                     const QModelIndex &index)
{
    const Qt::ItemFlags flags = model->flags(index);
    // Returning false leaves the event unhandled, so items the user may not tick, or disabled
    // items, never change here.
    if (!(flags & Qt::ItemIsUserCheckable) || !(flags & Qt::ItemIsEnabled))
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
        const auto *me = static_cast<QMouseEvent *>(event);
        // The hit area is the picture widened by kLeft to the left, kGap to the right and one
        // pixel up and down. For an item at x = 0, that is x 0 to 15.
        if (me->button() != Qt::LeftButton
            || !PictureRect(option.rect).adjusted(-kLeft, -1, kGap, 1).contains(me->position().toPoint()))
            return false;
        // Press and double-click inside the area are taken but change nothing; only a release
        // reaches the toggle below.
        if (event->type() != QEvent::MouseButtonRelease)
            return true; // the release toggles
        break;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Space && key != Qt::Key_Select)
            return false;
        break;
    }
    default:
        return false;
    }
    // Any state other than Checked, including partly checked, becomes Checked. The result of
    // setData is returned, so a model that refuses leaves the event unhandled.
    const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

void SetCheckListFont(QAbstractItemView *view, const QFont &font, int itemHeight, int pictureTop)
{
    if (!view)
        return;
    // The derived type is tried first: a TCheckListDelegate is also a TItemHeightDelegate, and the
    // other order would never set the picture offset.
    if (auto *d = qobject_cast<TCheckListDelegate *>(view->itemDelegate())) {
        d->SetItemHeight(itemHeight);
        d->SetPictureTop(pictureTop);
    } else if (auto *h = qobject_cast<TItemHeightDelegate *>(view->itemDelegate())) {
        h->SetItemHeight(itemHeight);
    }
    view->setFont(font);
    // Uniform item sizes are cached by the view: lay the items out again.
    view->doItemsLayout();
    // The viewport is repainted so the new font and offsets show at once.
    view->viewport()->update();
}

void SetComboBoxFont(QComboBox *combo, const QFont &font, int itemHeight)
{
    if (!combo)
        return;
    // A combo box without a height delegate gets one parented to it, so later calls find and reuse
    // it.
    auto *d = qobject_cast<TItemHeightDelegate *>(combo->itemDelegate());
    if (!d) {
        d = new TItemHeightDelegate(combo);
        combo->setItemDelegate(d);
    }
    d->SetItemHeight(itemHeight);
    combo->setFont(font);
    // The drop-down view gets the font as well, so its items match the new item height.
    if (combo->view())
        combo->view()->setFont(font);
}
