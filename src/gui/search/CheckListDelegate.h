// Owner-drawn items of the check-list boxes: each item shows one picture of
// the check image list, chosen by the box model for the item's state, and
// its text after it. The same delegate, without pictures, gives the combo
// boxes of the criteria pages the item height of the criteria font.
#pragma once

#include <QPixmap>
#include <QStyledItemDelegate>

#include <functional>

class QAbstractItemView;
class QComboBox;

// The check image list: pictures 0 to 6 (unchecked, set in a disabled box,
// wanted in ANY mode, wanted in ALL mode, spare, excluded, overridden).
class TCheckPictures {
public:
    static constexpr int kSize = 12;
    static constexpr int kCount = 7;
    // The picture with this index; a null pixmap outside 0..6.
    static const QPixmap &Picture(int index);
};

// Item height for a list or a combo box; 0 keeps the style's own height.
class TItemHeightDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TItemHeightDelegate(QObject *parent = nullptr) : QStyledItemDelegate(parent) {}
    void SetItemHeight(int height) { m_itemHeight = height; }
    int ItemHeight() const { return m_itemHeight; }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int m_itemHeight = 0;
};

// An item's live count (an int), drawn at the right of the item; 0 is drawn
// dimmed. Items without it show no count.
constexpr int kLiveCountRole = Qt::UserRole + 17;

class TCheckListDelegate : public TItemHeightDelegate {
    Q_OBJECT
public:
    // picture(row) gives the picture of an item; -1 draws none.
    explicit TCheckListDelegate(std::function<int(int row)> picture, QObject *parent = nullptr);

    // Offset of the picture below the item top (from the font size).
    void SetPictureTop(int top) { m_pictureTop = top; }
    int PictureTop() const { return m_pictureTop; }
    // Where the picture of an item with this rectangle is drawn.
    QRect PictureRect(const QRect &itemRect) const;
    int PictureOf(int row) const { return m_picture ? m_picture(row) : -1; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    // Items the user may tick themselves (Genera, Families) toggle with a
    // click on the picture or the space bar.
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    std::function<int(int)> m_picture;
    int m_pictureTop = 1;
};

// The criteria font on a check-list box (its delegate gets the item height
// and the picture offset) or on a combo box (its drop-down list the height).
void SetCheckListFont(QAbstractItemView *view, const QFont &font, int itemHeight, int pictureTop);
void SetComboBoxFont(QComboBox *combo, const QFont &font, int itemHeight);
