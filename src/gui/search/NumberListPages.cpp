/*
 * Builds the plant-number and growers number-list pages from one class, with the bool choosing
 * object names, texts and the growers-only check boxes. The combo box shows the text held in the
 * shared history. The label's double click and the erase button each write that history and then
 * refresh the box, so the history stays the one place the text lives. Enter in the box becomes
 * startSearch, and key presses are passed on.
 */
#include "gui/search/NumberListPages.h"

#include "gui/search/NamesHistoryCombo.h"
#include "core/search/NumberListSearch.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

void TNumberListLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The base handler runs first and the signal second, so QLabel's own double-click handling is
    // kept.
    QLabel::mouseDoubleClickEvent(event);
    Q_EMIT doubleClicked();
}

TNumberListPage::TNumberListPage(TComboHistory &history, bool growers, QWidget *parent)
    : QWidget(parent), m_history(history), m_growers(growers)
{
    setObjectName(growers ? QStringLiteral("GrowersPageView") : QStringLiteral("PlantNumberPageView"));
    auto *layout = new QVBoxLayout(this);
    m_rangeLabel = new QLabel(this);
    m_rangeLabel->setObjectName(growers ? QStringLiteral("GrowerRangeLabel") : QStringLiteral("PlantNumberRangeLabel"));
    layout->addWidget(m_rangeLabel);
    // The range label is built on both pages, because SetCount writes it either way, but it is
    // shown only on the plant page.
    m_rangeLabel->setVisible(!growers); // only the plant page states its range

    auto *row = new QHBoxLayout;
    m_label = new TNumberListLabel(growers ? QStringLiteral("Grower Number(s)") : QStringLiteral("Plant Number(s)"), this);
    m_label->setObjectName(growers ? QStringLiteral("GrowerNumbersLabel") : QStringLiteral("PlantNumbersLabel"));
    m_label->setToolTip(QStringLiteral("Double-Click to load full range"));
    row->addWidget(m_label);
    m_box = new TNamesHistoryCombo(history, growers ? QStringLiteral("GrowerNumberBox") : QStringLiteral("PlantNumberBox"), this);
    row->addWidget(m_box, 1);
    auto *erase = new QToolButton(this);
    erase->setObjectName(growers ? QStringLiteral("GrowersEraseButton") : QStringLiteral("PlantNumEraseButton"));
    erase->setText(QStringLiteral("X"));
    erase->setToolTip(growers ? QStringLiteral("Erase Grower Number List") : QStringLiteral("Erase Plant Number List"));
    row->addWidget(erase);
    layout->addLayout(row);

    auto *help = new QLabel(this);
    help->setText(QStringLiteral("\",\"  \";\"  \"+\"  \"&\"  are field delimiters\n"
                                 "\"-\"  \"..\"  \"->\"  separate the ends of a range; \"#\" means the second number is a count\n"
                                 "Spaces may be used anywhere for clarity; \"ALL\" stands for the whole range\n") +
                  (growers ? QStringLiteral("e.g.  1, 20#10 ; 10..19 & 21->29")
                           : QStringLiteral("e.g.  100, 201#30 ; 1001..1009 & 2001->2019")));
    layout->addWidget(help);
    if (growers) {
        m_clearLog = new QCheckBox(QStringLiteral("PreClear Log Page"), this);
        m_clearLog->setObjectName(QStringLiteral("ClearLogChk"));
        m_clearLog->setChecked(true);
        m_summaryCopy = new QCheckBox(QStringLiteral("Copy to Summary List"), this);
        m_summaryCopy->setObjectName(QStringLiteral("SummaryCopyChk"));
        layout->addWidget(m_clearLog);
        layout->addWidget(m_summaryCopy);
    }
    layout->addStretch(1);

    connect(m_label, &TNumberListLabel::doubleClicked, this, &TNumberListPage::NumbersLabelDblClick);
    connect(erase, &QToolButton::clicked, this, &TNumberListPage::EraseButtonClick);
    connect(m_box, &TNamesHistoryCombo::entered, this, [this] { Q_EMIT startSearch(); });
    connect(m_box, &TNamesHistoryCombo::keyPressed, this, &TNumberListPage::keyPressed);
    // Until the database sets the real count, the label reads "(1 to 0)" and a double click loads
    // FullRangeText(0).
    SetCount(0);
}

void TNumberListPage::SetCount(int count)
{
    m_count = count;
    m_rangeLabel->setText(m_growers ? QStringLiteral("Growers (1 to %1)").arg(count)
                                    : QStringLiteral("Plant Numbers (1 to %1)").arg(count));
}

void TNumberListPage::Refresh() { m_box->Refresh(); }

void TNumberListPage::NumbersLabelDblClick()
{
    // The box is not written directly: the text goes into the history, and Refresh brings it back
    // into the box.
    m_history.SetText(FullRangeText(m_count));
    m_box->Refresh();
}

void TNumberListPage::EraseButtonClick()
{
    m_history.SetText(QString());
    m_box->Refresh();
    // Focus returns to the box so a new list can be typed at once.
    m_box->setFocus();
}
