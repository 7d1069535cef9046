/*
 * Shows a compare table side by side and hands it to the main window's hooks. SetTable keeps a
 * copy, and fill rebuilds the grid from that copy, using the rows Rows() picks for the "Only
 * Differences" state. fitRows then sizes each row to its wrapped text. Ticking the box refills the
 * grid, and any change in column or viewport width fits the rows again. Copy, print, PDF and CSV
 * all work from the kept table, not from the grid's cells; a button whose hook is unset does
 * nothing.
 */
#include "gui/advice/CompareDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The differs flag on each row's header item, so that RowMarked need not look for the "* " in the
// label.
constexpr int kMarkedRole = Qt::UserRole + 1;

} // namespace

TCompareDialog::TCompareDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CompareDialog"));
    setWindowTitle(QStringLiteral("Compare Plants"));
    auto *layout = new QVBoxLayout(this);
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("CompareSummary"));
    layout->addWidget(m_summary);
    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("CompareTable"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setWordWrap(true);
    // The columns share the width, so each width changes with the dialog, and the row heights have
    // to follow.
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Cells wrap their items; a row is as tall as its cells need at the
    // columns' widths of the moment, at most kMaxRowLines lines (the rest of
    // a long cell on its tooltip), so that a few long descriptions do not
    // push the other rows out of sight.
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_grid->setTextElideMode(Qt::ElideRight);
    layout->addWidget(m_grid, 1);
    // Wrapping depends on the column widths, so every resized section fits all rows again.
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionResized, this, &TCompareDialog::fitRows);
    // Stretched columns follow the table's width once it is laid out.
    m_grid->viewport()->installEventFilter(this);
    // The column index is the plant's index in m_table.plants; an unset hook or a click outside
    // the plant columns does nothing.
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int column) {
        if (m_hooks.ShowPlant && column >= 0 && column < m_table.plants.size())
            m_hooks.ShowPlant(m_table.plants.at(column));
    });

    m_only = new QCheckBox(QStringLiteral("Only Differences"), this);
    m_only->setObjectName(QStringLiteral("OnlyDifferencesBox"));
    m_only->setToolTip(QStringLiteral("Show only the rows where the plants differ"));
    connect(m_only, &QCheckBox::toggled, this, &TCompareDialog::fill);
    layout->addWidget(m_only);

    auto *buttons = new QDialogButtonBox(this);
    auto add = [&](const QString &caption, const QString &name) {
        QPushButton *b = buttons->addButton(caption, QDialogButtonBox::ActionRole);
        b->setObjectName(name);
        // Without auto-default, pressing Return in the dialog does not press one of these buttons.
        b->setAutoDefault(false);
        return b;
    };
    connect(add(QStringLiteral("&Copy"), QStringLiteral("CompareCopyButton")), &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(CompareTableText(m_table, OnlyDifferences())); });
    connect(add(QStringLiteral("&Print..."), QStringLiteral("ComparePrintButton")), &QPushButton::clicked, this, [this] {
        if (m_hooks.Print)
            m_hooks.Print(m_table, OnlyDifferences(), 0);
    });
    connect(add(QStringLiteral("Export as P&DF..."), QStringLiteral("ComparePdfButton")), &QPushButton::clicked, this,
            [this] {
                if (m_hooks.Print)
                    m_hooks.Print(m_table, OnlyDifferences(), 2);
            });
    connect(add(QStringLiteral("Export C&SV..."), QStringLiteral("CompareCsvButton")), &QPushButton::clicked, this,
            [this] {
                if (m_hooks.SaveCsv)
                    m_hooks.SaveCsv(m_table, OnlyDifferences());
            });
    QPushButton *close = buttons->addButton(QDialogButtonBox::Close);
    close->setObjectName(QStringLiteral("CompareCloseButton"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(900, 600);
}

bool TCompareDialog::OnlyDifferences() const { return m_only->isChecked(); }

int TCompareDialog::MaxRowHeight() const { return m_grid->fontMetrics().lineSpacing() * kMaxRowLines + 8; }

bool TCompareDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The fit is queued, so it runs after the resize has given the stretched columns their new
    // widths; run at once, it would measure the old ones. The event is still passed on.
    if (watched == m_grid->viewport() && event->type() == QEvent::Resize)
        QMetaObject::invokeMethod(this, &TCompareDialog::fitRows, Qt::QueuedConnection);
    return QDialog::eventFilter(watched, event);
}

void TCompareDialog::fitRows()
{
    const QFontMetrics fm = m_grid->fontMetrics();
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        int needed = fm.lineSpacing();
        for (int c = 0; c < m_grid->columnCount(); ++c)
            if (const QTableWidgetItem *item = m_grid->item(r, c)) {
                // Each cell is measured at its column width less 8 pixels, but never less than 16,
                // with an unbounded height. Example: a 16-pixel line spacing and a cell that wraps
                // to 3 lines gives 48 + 8 = 56; a cell of 10 lines gives 168, which is capped to
                // 104.
                const int width = std::max(16, m_grid->columnWidth(c) - 8);
                needed = std::max(
                    needed, fm.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, item->text()).height());
            }
        m_grid->setRowHeight(r, std::min(needed + 8, MaxRowHeight()));
    }
}

void TCompareDialog::SetTable(const tCompareTable &table)
{
    m_table = table;
    fill();
    // Other plants: the table is read from its start, not where the last
    // comparison was left.
    m_grid->scrollToTop();
    m_grid->horizontalScrollBar()->setValue(0);
}

// Static, so it can read any grid; a row without a header item, including one out of range, counts
// as not marked.
bool TCompareDialog::RowMarked(const QTableWidget *grid, int row)
{
    const QTableWidgetItem *h = grid->verticalHeaderItem(row);
    return h && h->data(kMarkedRole).toBool();
}

void TCompareDialog::fill()
{
    // clear() drops the items and the header items but not the counts; the counts and the headers
    // are set anew right after.
    const QList<tCompareRow> rows = m_table.Rows(OnlyDifferences());
    m_grid->clear();
    m_grid->setColumnCount(static_cast<int>(m_table.plants.size()));
    m_grid->setRowCount(static_cast<int>(rows.size()));
    m_grid->setHorizontalHeaderLabels(m_table.headers);
    // With many plants a column is too narrow for its plant's name.
    for (int c = 0; c < m_grid->columnCount(); ++c)
        if (QTableWidgetItem *head = m_grid->horizontalHeaderItem(c))
            head->setToolTip(head->text());
    // The tint follows the style's highlight colour, at 185% of its lightness.
    const QColor tint = palette().color(QPalette::Highlight).lighter(185);
    for (int r = 0; r < rows.size(); ++r) {
        const tCompareRow &row = rows.at(r);
        auto *head = new QTableWidgetItem((row.differs ? QStringLiteral("* ") : QString()) + row.label);
        head->setData(kMarkedRole, row.differs);
        if (row.differs) {
            QFont f = head->font();
            f.setBold(true);
            head->setFont(f);
            head->setToolTip(QStringLiteral("The plants differ here"));
        }
        m_grid->setVerticalHeaderItem(r, head);
        for (int c = 0; c < row.cells.size(); ++c) {
            // The cell shows the items joined by "; ", and the tooltip shows one item per line, so
            // the text hidden by the row height can still be read.
            auto *item = new QTableWidgetItem(row.cells.at(c).join(QStringLiteral("; ")));
            item->setToolTip(row.cells.at(c).join(QLatin1Char('\n')));
            if (row.differs)
                item->setBackground(tint);
            m_grid->setItem(r, c, item);
        }
    }
    fitRows();
    // The counts come from the whole table, so the sentence is the same whether or not "Only
    // Differences" is ticked.
    m_summary->setText(QStringLiteral("%1 plants; the plants differ in %2 of %3 rows (marked *).")
                           .arg(m_table.plants.size())
                           .arg(m_table.DifferingRows())
                           .arg(m_table.rows.size()));
}
