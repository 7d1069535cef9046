/*
 * Qt widgets that show and edit the core's criteria boxes and size pairs. TCriteriaBoxView is a
 * list whose rows mirror a TCriteriaBox. Each click, Space key or menu choice calls the model,
 * then Refresh reads the count, texts and states back and boxChanged is emitted. The check picture
 * of each row is drawn by a TCheckListDelegate, which asks PictureAt for it. TSizePairView keeps
 * two combo boxes in step with a TSizePair in the same way. Its Refresh raises m_refreshing so
 * that the index changes it makes itself are not written back to the model.
 */
#include "gui/search/CriteriaPages.h"

#include "gui/search/CheckListDelegate.h"
#include "core/search/CriteriaBoxes.h"
#include "core/search/SizeRangeBox.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QStyleHints>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

TCriteriaBoxView::TCriteriaBoxView(TCriteriaBox &box, QWidget *parent) : QListWidget(parent), m_box(box)
{
    setObjectName(box.Name());
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setProperty("checkListBox", true);
    // The delegate calls back into this view for each row it paints. The delegate has this view as
    // its parent, so it never outlives the lambda's captured pointer.
    m_delegate = new TCheckListDelegate([this](int row) { return PictureAt(row); }, this);
    setItemDelegate(m_delegate);
    // Runs at construction so the list starts with exactly the model's rows, texts and states.
    Refresh();
}

// isEnabled is passed through so the model can hand a disabled box the picture set aside for
// disabled items.
int TCriteriaBoxView::PictureAt(int row) const { return m_box.Picture(row, isEnabled()); }

void TCriteriaBoxView::changeEvent(QEvent *event)
{
    QListWidget::changeEvent(event);
    // A disabled box draws its set items with the picture for that.
    if (event->type() == QEvent::EnabledChange)
        viewport()->update();
}

void TCriteriaBoxView::Refresh()
{
    const int n = m_box.Count();
    // takeItem hands the removed item over to the caller, so it is deleted here. Rows are trimmed
    // from the end until the list has the model's count.
    while (count() > n)
        delete takeItem(count() - 1);
    while (count() < n) {
        auto *item = new QListWidgetItem(this);
        // Not user-checkable: the model decides what a click does.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }
    for (int i = 0; i < n; ++i) {
        QListWidgetItem *it = item(i);
        const QString text = m_box.ItemText(i);
        // Text and check state are written only when they differ, so a Refresh after a click does
        // not raise change notices for rows that stayed the same.
        if (it->text() != text)
            it->setText(text);
        Qt::CheckState s = Qt::Unchecked;
        switch (m_box.State(i)) {
        case isChecked: s = Qt::Checked; break;
        case isGreyed: s = Qt::PartiallyChecked; break;
        default: break;
        }
        // The state stays on the item for accessibility; the picture drawn
        // comes from the model, which also knows the box's mode.
        if (it->data(Qt::CheckStateRole) != QVariant(int(s)))
            it->setCheckState(s);
    }
    // The pictures come from the model and not from the item data, so the whole viewport is
    // repainted even when no item data changed.
    viewport()->update();
    // Exclusion wins over the ALL/ANY choice. For example, an exclusion box in advanced mode gets
    // the tooltip "Match: Exclude, Advanced (right click for options)".
    QString mode = m_box.IsExclusion() ? QStringLiteral("Exclude") : m_box.IsAllMode() ? QStringLiteral("ALL")
                                                                                       : QStringLiteral("ANY");
    if (m_box.IsAdvanced())
        mode += QStringLiteral(", Advanced");
    setToolTip(QStringLiteral("Match: %1 (right click for options)").arg(mode));
}

void TCriteriaBoxView::SetCounts(const std::vector<int> &counts)
{
    for (int i = 0; i < count(); ++i) {
        // A row past the end of counts gets an invalid QVariant, which CountAt reads as -1. With
        // counts {5, 2} on a three-row box, row 2 shows no count, and an empty vector clears every
        // row.
        const QVariant v = i < static_cast<int>(counts.size()) ? QVariant(counts[static_cast<std::size_t>(i)]) : QVariant();
        if (item(i)->data(kLiveCountRole) != v)
            item(i)->setData(kLiveCountRole, v);
    }
}

int TCriteriaBoxView::CountAt(int row) const
{
    const QListWidgetItem *it = item(row);
    const QVariant v = it ? it->data(kLiveCountRole) : QVariant();
    // Returns -1 both for a row with no item and for an item with no count stored.
    return v.isValid() ? v.toInt() : -1;
}

void TCriteriaBoxView::mousePressEvent(QMouseEvent *event)
{
    // The base class runs first so that the current row and selection already follow the press
    // before the model is told.
    QListWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    QListWidgetItem *it = itemAt(event->position().toPoint());
    if (!it)
        return;
    const int row = this->row(it);
    // Both the interval and the event timestamps are in milliseconds, so they can be compared
    // directly.
    const quint64 interval = quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    // The second press of a double click: the double click decides.
    if (row == m_pressRow && event->timestamp() - m_pressTime <= interval)
        return;
    m_pressRow = row;
    m_pressTime = event->timestamp();
    // The state before the toggle is kept so that a double click that follows can undo this
    // press's toggle.
    m_stateBeforePress = m_box.State(row);
    m_box.SetCurrentItem(row);
    m_box.ToggleItem(row);
    Refresh();
    Q_EMIT boxChanged();
}

void TCriteriaBoxView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QListWidgetItem *it = itemAt(event->position().toPoint());
    if (!it || event->button() != Qt::LeftButton)
        return;
    const int row = this->row(it);
    const quint64 interval = quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    // The first press already toggled the item: a double click is one
    // gesture, so it starts again from the state before that press.
    if (row == m_pressRow && event->timestamp() - m_pressTime <= 2 * interval)
        m_box.SetItemState(row, tItemState(m_stateBeforePress));
    // Clearing the row means a third quick press is taken as a new first press, not as the second
    // half of a double click.
    m_pressRow = -1;
    m_box.SetCurrentItem(row);
    m_box.DoubleClickItem(row);
    Refresh();
    Q_EMIT boxChanged();
}

void TCriteriaBoxView::keyPressEvent(QKeyEvent *event)
{
    // Space toggles the current row just as a click does, but without the double-click
    // bookkeeping.
    if (event->key() == Qt::Key_Space && currentRow() >= 0) {
        m_box.SetCurrentItem(currentRow());
        m_box.ToggleItem(currentRow());
        Refresh();
        Q_EMIT boxChanged();
        return;
    }
    QListWidget::keyPressEvent(event);
}

// Qt also sends context menu events for the menu key, with the global position filled in, so both
// routes open the same popup.
void TCriteriaBoxView::contextMenuEvent(QContextMenuEvent *event) { ShowPopup(event->globalPos()); }

void TCriteriaBoxView::ShowPopup(const QPoint &globalPos)
{
    // The menu's checks, visibility and the Disable caption come from a single snapshot taken when
    // the menu opens.
    const tBoxMenuState st = m_box.MenuState();
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("SelnPopupMenu"));
    // Each action calls the model and then takes the same Refresh and boxChanged path as a click.
    // The menu and its actions are local and are destroyed when exec returns.
    auto act = [&](const QString &caption, bool checkable, bool checked, auto fn) {
        QAction *a = menu.addAction(caption);
        a->setCheckable(checkable);
        a->setChecked(checked);
        connect(a, &QAction::triggered, this, [this, fn] {
            fn();
            Refresh();
            Q_EMIT boxChanged();
        });
        return a;
    };
    act(QStringLiteral("Match on A&NY Selected"), true, st.anyChecked, [this] { m_box.SetAnyMode(); })
        ->setVisible(st.modeItemsVisible);
    act(QStringLiteral("Match for A&LL Selected"), true, st.allChecked, [this] { m_box.SetAllMode(); })
        ->setVisible(st.modeItemsVisible);
    // The new value is captured when the menu opens, so choosing the item flips advanced mode
    // relative to the state shown.
    act(QStringLiteral("&Advanced Selection Mode"), true, st.advancedChecked,
        [this, on = !st.advancedChecked] { m_box.SetAdvanced(on); })
        ->setVisible(st.modeItemsVisible);
    menu.addSeparator();
    QString disable = st.disableCaption;
    // Gives the Disable caption a keyboard mnemonic on its first letter when it has none. For
    // example, a caption "Off" becomes "&Off".
    if (!disable.startsWith(u'&'))
        disable.prepend(u'&');
    act(disable, false, false, [this] { m_box.Disable(); });
    act(QStringLiteral("&Clear All Selections"), false, false, [this] { m_box.ClearAll(); });
    act(QStringLiteral("&Set All Selections"), false, false, [this] { m_box.SetAll(); });
    act(QStringLiteral("C&omplement Selection"), false, false, [this] { m_box.Complement(); });
    menu.exec(globalPos);
}

// A non-empty caption gets a label of fixed minimum width so that the combo boxes line up across
// stacked rows. The item lists come from the pair's kind.
TSizePairView::TSizePairView(TSizePair &pair, const QString &caption, QWidget *parent) : QWidget(parent), m_pair(pair)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!caption.isEmpty()) {
        auto *label = new QLabel(caption, this);
        label->setMinimumWidth(90);
        layout->addWidget(label);
    }
    m_min = new QComboBox(this);
    m_max = new QComboBox(this);
    m_min->addItems(SizeMinItems(pair.Kind()));
    m_max->addItems(SizeMaxItems(pair.Kind()));
    layout->addWidget(new QLabel(QStringLiteral("Min"), this));
    layout->addWidget(m_min);
    layout->addWidget(new QLabel(QStringLiteral("Max"), this));
    layout->addWidget(m_max);
    layout->addStretch(1);
    // The handler ignores changes while Refresh sets the indices, and ignores index -1, which a
    // combo reports when it is emptied. Refresh then shows whatever indices the model holds after
    // the call.
    connect(m_min, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_refreshing || index < 0)
            return;
        m_pair.SetMinIndex(index);
        Refresh();
        Q_EMIT pairChanged();
    });
    connect(m_max, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_refreshing || index < 0)
            return;
        m_pair.SetMaxIndex(index);
        Refresh();
        Q_EMIT pairChanged();
    });
    Refresh();
}

QPushButton *TSizePairView::AddResetButton(const QString &objectName, const QString &hint)
{
    auto *button = new QPushButton(QStringLiteral("Reset"), this);
    button->setObjectName(objectName);
    button->setToolTip(hint);
    // The static_cast relies on the layout being the QHBoxLayout created in the constructor.
    auto *row = static_cast<QHBoxLayout *>(layout());
    // The stretch was added last, so count() - 1 is its index. Each further button is also placed
    // just before the stretch, which keeps buttons in the order they were added.
    row->insertWidget(row->count() - 1, button); // before the stretch
    connect(button, &QPushButton::clicked, this, [this] {
        m_pair.Reset();
        Refresh();
        Q_EMIT pairChanged();
    });
    return button;
}

void TSizePairView::Refresh()
{
    // The guard stops the currentIndexChanged handlers from writing these indices back into the
    // model and calling Refresh again.
    m_refreshing = true;
    m_min->setCurrentIndex(m_pair.MinIndex());
    m_max->setCurrentIndex(m_pair.MaxIndex());
    m_refreshing = false;
}
