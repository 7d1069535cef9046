// The criteria boxes of the Normal Search and Basic pages as check-list
// widgets over the core's box models, and the size choice pairs as combo
// boxes over their TSizePair. The models decide every state change; the
// widgets only pass clicks on and redraw.
#pragma once

#include <QListWidget>
#include <QWidget>

#include <cstdint>
#include <vector>

class QComboBox;
class QPushButton;
class TCheckListDelegate;
class TCriteriaBox;
class TSizePair;

// One check-list box: unchecked, checked or greyed (partially checked)
// items, each drawn with the picture its state asks for. A click anywhere on
// an item toggles it.
class TCriteriaBoxView : public QListWidget {
    Q_OBJECT
public:
    explicit TCriteriaBoxView(TCriteriaBox &box, QWidget *parent = nullptr);

    TCriteriaBox &Box() const { return m_box; }
    // Items, texts and states drawn again from the model.
    void Refresh();
    // BoxContextPopup: the menu of the box (ANY, ALL, Advanced, Disable,
    // Clear All, Set All, Complement).
    void ShowPopup(const QPoint &globalPos);
    // The picture an item is drawn with (CheckListBoxDrawItem).
    int PictureAt(int row) const;
    TCheckListDelegate *Delegate() const { return m_delegate; }
    // The live counts beside the items, item 0 first; empty: none shown.
    void SetCounts(const std::vector<int> &counts);
    // The count shown beside an item, -1 when none is.
    int CountAt(int row) const;

Q_SIGNALS:
    // After a change made through this box (the window enables "Full Reset").
    void boxChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

    void changeEvent(QEvent *event) override;

private:
    TCriteriaBox &m_box;
    TCheckListDelegate *m_delegate = nullptr;
    // The first press of a possible double click: its item, the item's
    // state before the press toggled it, and when it came. The second press
    // and the double click itself belong to the same gesture.
    int m_pressRow = -1;
    int m_stateBeforePress = 0;
    quint64 m_pressTime = 0;
};

// A minimum/maximum pair of drop-down boxes.
class TSizePairView : public QWidget {
    Q_OBJECT
public:
    TSizePairView(TSizePair &pair, const QString &caption, QWidget *parent = nullptr);

    TSizePair &Pair() const { return m_pair; }
    QComboBox *MinBox() const { return m_min; }
    QComboBox *MaxBox() const { return m_max; }
    void Refresh();
    // A "Reset" button at the end of the row: the pair back to its full range.
    QPushButton *AddResetButton(const QString &objectName, const QString &hint);

Q_SIGNALS:
    void pairChanged();

private:
    TSizePair &m_pair;
    QComboBox *m_min = nullptr;
    QComboBox *m_max = nullptr;
    bool m_refreshing = false;
};
