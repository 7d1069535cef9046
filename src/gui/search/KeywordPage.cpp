/*
 * Builds the Keyword page: a history combo over the model's KeyWord expression, an erase button
 * and the operator legend. Enter in the combo emits startSearch, and other key presses are passed
 * on as keyPressed. MakeOperatorLabels is shared with the Common Name page, which adds a line for
 * the hard space.
 */
#include "gui/search/KeywordPage.h"

#include "gui/search/NamesHistoryCombo.h"
#include "core/search/NamesSearchPages.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

// The four operator lines are the same on both pages. With commonPage set, a fifth line for the
// underscore hard space is added.
QWidget *MakeOperatorLabels(bool commonPage, QWidget *parent)
{
    auto *box = new QGroupBox(QStringLiteral("Operators"), parent);
    auto *layout = new QVBoxLayout(box);
    const char *const lines[] = {
        "&    -or-   AND     (both must match)",
        "+    -or-   OR        (either can match)",
        "X    -or-   XOR     (only one must match)",
        "!     -or-   NOT     (first must, second must not match)",
    };
    // The literals are plain ASCII, so reading them as Latin-1 gives the same text.
    for (const char *l : lines)
        layout->addWidget(new QLabel(QString::fromLatin1(l), box));
    if (commonPage)
        layout->addWidget(new QLabel(QStringLiteral("_  (underscore)  Hard Space"), box));
    return box;
}

TKeywordPage::TKeywordPage(TNamesSearchPages &model, QWidget *parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("KeywordPageView"));
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Keyword(s)"), this));
    m_box = new TNamesHistoryCombo(model.KeyWord, QStringLiteral("KeyWordBox"), this);
    row->addWidget(m_box, 1);
    auto *clear = new QToolButton(this);
    clear->setObjectName(QStringLiteral("KeywordClearButton"));
    clear->setText(QStringLiteral("X"));
    clear->setToolTip(QStringLiteral("Erase Keyword String"));
    row->addWidget(clear);
    layout->addLayout(row);
    layout->addWidget(MakeOperatorLabels(false, this));
    layout->addStretch(1);

    connect(clear, &QToolButton::clicked, this, &TKeywordPage::KeywordClearButtonClick);
    // The lambda turns the combo's entered signal into this page's startSearch signal.
    connect(m_box, &TNamesHistoryCombo::entered, this, [this] { Q_EMIT startSearch(); });
    connect(m_box, &TNamesHistoryCombo::keyPressed, this, &TKeywordPage::keyPressed);
}

void TKeywordPage::Refresh() { m_box->Refresh(); }

void TKeywordPage::KeywordClearButtonClick()
{
    // The model is cleared first, and Refresh then shows the model's text, so the combo and the
    // model cannot disagree. The focus goes back to the box for typing.
    m_model.KeyWord.SetText(QString());
    m_box->Refresh();
    m_box->setFocus();
}
