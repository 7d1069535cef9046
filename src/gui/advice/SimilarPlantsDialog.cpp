/*
 * Shows a ranked list of plants like a given plant, one row per plant with its similarity, number,
 * name, the count of boxes it shares and the boxes it differs in. The main window calls SetAnswer
 * with the answer, and the dialog keeps a copy for Answer(). A double click emits showPlant with
 * the plant number stored on the row. The Copy button emits copyToSummary. The dialog acts on
 * neither signal itself: whoever connects to them reads Answer() to find the plant's place or to
 * fill the Summary List.
 */
#include "gui/advice/SimilarPlantsDialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// The heading label sits above the list and the buttons below it. The object names let the window
// and its tests find each widget.
TSimilarPlantsDialog::TSimilarPlantsDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SimilarPlantsDialog"));
    setWindowTitle(QStringLiteral("Plants Like This"));
    auto *layout = new QVBoxLayout(this);
    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("SimilarHeading"));
    m_heading->setWordWrap(true);
    layout->addWidget(m_heading);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("SimilarList"));
    // Rows never have children, so the branch indent is switched off and the list reads flat.
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({QStringLiteral("Like"), QStringLiteral("Plant"), QStringLiteral("Name"),
                             QStringLiteral("Same"), QStringLiteral("Differs")});
    m_list->setToolTip(QStringLiteral("Double click a plant to show it on the Selected Plant page"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // A stretch of 1 gives the list all the height the heading and buttons do not need.
    layout->addWidget(m_list, 1);
    // The number is read from column 1's Qt::UserRole data, not from its "#n" text, so the text's
    // form can change without touching this.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        if (item)
            Q_EMIT showPlant(item->data(1, Qt::UserRole).toInt());
    });
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *copy = buttons->addButton(QStringLiteral("&Copy to Summary List"), QDialogButtonBox::ActionRole);
    copy->setObjectName(QStringLiteral("SimilarCopyButton"));
    // Without this, the Copy button would become the dialog's default when it has focus, and Enter
    // would copy to the Summary List.
    copy->setAutoDefault(false);
    connect(copy, &QPushButton::clicked, this, &TSimilarPlantsDialog::copyToSummary);
    // The standard Close button has the reject role, so it reaches reject() through the box's
    // rejected signal.
    QPushButton *close = buttons->addButton(QDialogButtonBox::Close);
    close->setObjectName(QStringLiteral("SimilarCloseButton"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(820, 480);
}

void TSimilarPlantsDialog::SetAnswer(const tSimilarAnswer &answer, const QString &heading, const QString &filters,
                                     const TCriteriaBoxes &boxes, const std::function<QString(int)> &names)
{
    // The copy is what Answer() returns, so a later SetAnswer replaces what the position text and
    // the copy to the Summary List work from.
    m_answer = answer;
    // Example: the heading "Plants like #2 Acacia baileyana", 20 plants, 3150 compared and the
    // filters "no old names" give "Plants like #2 Acacia baileyana: the 20 closest of 3150 plants
    // compared (no old names)." Empty filters add nothing after "compared".
    m_heading->setText(QStringLiteral("%1: the %2 closest of %3 plants compared%4.")
                           .arg(heading)
                           .arg(answer.plants.size())
                           .arg(answer.compared)
                           .arg(filters.isEmpty() ? QString() : QStringLiteral(" (") + filters + QLatin1Char(')')));
    // The list is cleared first, so repeated calls never pile up rows from earlier answers.
    m_list->clear();
    for (const tSimilarPlant &p : answer.plants) {
        auto *item = new QTreeWidgetItem(m_list);
        item->setText(0, SimilarityText(p.score));
        item->setText(1, QStringLiteral("#%1").arg(p.plant));
        // The plant number is kept as data beside its "#n" text for the double-click handler.
        item->setData(1, Qt::UserRole, p.plant);
        item->setText(2, names(p.plant));
        // The boxes alike are many: their number, with the names on a tooltip.
        item->setText(3, QStringLiteral("%1 boxes").arg(p.same.size()));
        // The differing boxes are written out in full, and the tooltip repeats them because the
        // last column may be too narrow to show them all.
        item->setText(4, BoxNames(boxes, p.differ));
        item->setToolTip(3, BoxNames(boxes, p.same));
        item->setToolTip(4, item->text(4));
    }
    // Only the first four columns are fitted. "Differs" is the header's last section and takes the
    // width that is left.
    for (int c = 0; c < 4; ++c)
        m_list->resizeColumnToContents(c);
    // With an empty answer, no row is current; otherwise the closest plant is selected for the
    // keyboard.
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
}
