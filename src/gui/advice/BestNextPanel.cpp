#include "gui/advice/BestNextPanel.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QSizePolicy>

#include <algorithm>

TBestNextPanel::TBestNextPanel(const QString &objectName, QWidget *parent) : QFrame(parent)
{
    setObjectName(objectName);
    setFrameShape(QFrame::StyledPanel);
    // As tall as its five lines: the criteria pages above keep the room.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    m_title = new QLabel(QStringLiteral("Best next:"), this);
    m_title->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_title->setToolTip(QStringLiteral("The boxes not used yet whose answer would leave the fewest plants,\n"
                                       "as the plants listed now are spread over their items"));
    layout->addWidget(m_title);
    m_list = new QListWidget(this);
    m_list->setObjectName(objectName + QStringLiteral("List"));
    // The line the arrow keys reach is highlighted, so that Return is seen
    // to act on it.
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setFocusPolicy(Qt::StrongFocus);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setToolTip(QStringLiteral("Click a line, or press Return on it, to bring its box into view"));
    m_list->installEventFilter(this);
    layout->addWidget(m_list, 1);
    // Five lines without a scroll bar.
    m_list->setFixedHeight(m_list->fontMetrics().height() * kShown + 8);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { choose(m_list->row(item)); });
    // The line the focus lands on when Tab brings it in is highlighted too.
    connect(m_list, &QListWidget::currentItemChanged, this, [](QListWidgetItem *current) {
        if (current && !current->isSelected())
            current->setSelected(true);
    });
}

void TBestNextPanel::choose(int row)
{
    if (row >= 0 && row < static_cast<int>(m_codes.size()))
        Q_EMIT boxChosen(m_codes[static_cast<std::size_t>(row)]);
}

bool TBestNextPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Return and Enter on a line do what a click does.
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_list->currentRow() >= 0) {
            choose(m_list->currentRow());
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void TBestNextPanel::Show(const std::vector<tBoxRank> &ranked)
{
    // A keyboard user's place in the list outlives a new ranking: it stays
    // on the box it was on, and on none when that box has left the list.
    const int currentRow = m_list->currentRow();
    const int currentCode = currentRow >= 0 && currentRow < static_cast<int>(m_codes.size())
                                ? static_cast<int>(m_codes[static_cast<std::size_t>(currentRow)])
                                : -1;
    m_list->clear();
    m_codes.clear();
    for (const tBoxRank &r : ranked) {
        if (static_cast<int>(m_codes.size()) == kShown)
            break;
        auto *item = new QListWidgetItem(BoxRankLine(r), m_list);
        item->setToolTip(QStringLiteral("%1 page: about %2 plants left after ticking one of its items; %3 without data")
                             .arg(r.page)
                             .arg(r.expectedLeft, 0, 'f', 1)
                             .arg(r.withoutData));
        m_codes.push_back(r.code);
    }
    if (m_codes.empty()) {
        auto *none = new QListWidgetItem(QStringLiteral("No box left that would split the plants listed now"), m_list);
        none->setFlags(Qt::ItemIsEnabled);
        return;
    }
    for (int row = 0; currentCode >= 0 && row < static_cast<int>(m_codes.size()); ++row)
        if (static_cast<int>(m_codes[static_cast<std::size_t>(row)]) == currentCode)
            m_list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}
