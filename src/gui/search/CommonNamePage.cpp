/*
 * Builds two group boxes that look alike, one for the common-name expression and one for the
 * botanic fragment, and keeps them in step with the model's CommonFlags. Each box is a history
 * combo bound to a model history, with an erase button and Enable, Includes/Excludes and "Starts
 * with..." buttons. Any button toggle copies all six flags from the controls into the model, then
 * calls Refresh. Refresh writes the flags back to the controls, enables each group, refreshes both
 * combos, colours them and sets the mode label. The erase buttons and sent names change a
 * history's text and refresh only that combo.
 */
#include "gui/search/CommonNamePage.h"

#include "gui/search/KeywordPage.h"
#include "gui/search/NamesHistoryCombo.h"
#include "core/search/NamesSearchPages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Red comes from the lowest byte, green from the next and blue from the third. So 0x00FF0000 gives
// pure blue, and the top byte is ignored.
QColor fromBGR(std::uint32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

void colourBox(QComboBox *box, const tNameBoxColour &c)
{
    // Starting from the style's standard palette drops any colour set before. When WindowColour is
    // set, Base simply stays the standard one.
    QPalette pal = box->style() ? box->style()->standardPalette() : box->palette();
    if (!c.WindowColour)
        pal.setColor(QPalette::Base, fromBGR(c.Colour));
    box->setPalette(pal);
    // An editable combo's line edit gets the same palette, so its typing area matches the box.
    if (box->lineEdit())
        box->lineEdit()->setPalette(pal);
}

} // namespace

TCommonNamePage::TCommonNamePage(TNamesSearchPages &model, QWidget *parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("CommonNamePageView"));
    auto *layout = new QVBoxLayout(this);

    // Writes each new widget into the member pointers passed by reference. The radio buttons share
    // a QButtonGroup owned by the group box, so Includes and Excludes exclude only each other.
    auto makeGroup = [this](const QString &title, const QString &prefix, TComboHistory &history, const QString &boxName,
                            TNamesHistoryCombo *&box, QCheckBox *&enabled, QRadioButton *&inc, QRadioButton *&exc,
                            QCheckBox *&start, QToolButton *&erase) {
        auto *group = new QGroupBox(title, this);
        auto *g = new QVBoxLayout(group);
        auto *row = new QHBoxLayout;
        box = new TNamesHistoryCombo(history, boxName, group);
        row->addWidget(box, 1);
        erase = new QToolButton(group);
        erase->setObjectName(prefix + QStringLiteral("EraseBtn"));
        erase->setText(QStringLiteral("X"));
        row->addWidget(erase);
        g->addLayout(row);
        auto *opts = new QHBoxLayout;
        enabled = new QCheckBox(QStringLiteral("Enable"), group);
        enabled->setObjectName(prefix + QStringLiteral("Enabled"));
        inc = new QRadioButton(QStringLiteral("Includes"), group);
        inc->setObjectName(prefix + QStringLiteral("IncBtn"));
        exc = new QRadioButton(QStringLiteral("Excludes"), group);
        exc->setObjectName(prefix + QStringLiteral("ExcBtn"));
        auto *buttons = new QButtonGroup(group);
        buttons->addButton(inc, 1);
        buttons->addButton(exc, 2);
        start = new QCheckBox(QStringLiteral("Starts with..."), group);
        start->setObjectName(prefix + QStringLiteral("StartCheckBox"));
        opts->addWidget(enabled);
        opts->addWidget(inc);
        opts->addWidget(exc);
        opts->addWidget(start);
        opts->addStretch(1);
        g->addLayout(opts);
        return group;
    };
    m_cmnGroup = makeGroup(QStringLiteral("Common Name Expression"), QStringLiteral("Cmn"), model.Common,
                           QStringLiteral("CommonBox"), m_common, m_cmnEnabled, m_cmnInc, m_cmnExc, m_cmnStart, m_cmnErase);
    m_cmnErase->setObjectName(QStringLiteral("CmnEraseBtn"));
    m_modeLabel = new QLabel(QStringLiteral("AND (both must match)"), this);
    m_modeLabel->setObjectName(QStringLiteral("CmnModeLabel"));
    m_botGroup = makeGroup(QStringLiteral("Botanic Name Fragment (no Operators)"), QStringLiteral("Bot"), model.Botanic,
                           QStringLiteral("BotanicBox"), m_botanic, m_botEnabled, m_botInc, m_botExc, m_botStart, m_botErase);
    layout->addWidget(m_cmnGroup);
    layout->addWidget(m_modeLabel);
    layout->addWidget(m_botGroup);
    layout->addWidget(MakeOperatorLabels(true, this));
    layout->addStretch(1);

    // Reads all six flags from the controls, not just the one that changed. It does nothing while
    // Refresh is setting the controls.
    auto sync = [this] {
        if (m_refreshing)
            return;
        tCommonNameInputs &f = m_model.CommonFlags;
        f.CmnEnabled = m_cmnEnabled->isChecked();
        f.CmnExcludes = m_cmnExc->isChecked();
        f.CmnStartsWith = m_cmnStart->isChecked();
        f.BotEnabled = m_botEnabled->isChecked();
        f.BotExcludes = m_botExc->isChecked();
        f.BotStartsWith = m_botStart->isChecked();
        Refresh();
    };
    // Every one of the eight buttons runs sync on each change, including the radio button that is
    // switched off.
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{m_cmnEnabled, m_cmnInc, m_cmnExc, m_cmnStart,
                                                                     m_botEnabled, m_botInc, m_botExc, m_botStart})
        connect(b, &QAbstractButton::toggled, this, sync);
    connect(m_cmnErase, &QToolButton::clicked, this, &TCommonNamePage::CmnEraseBtnClick);
    connect(m_botErase, &QToolButton::clicked, this, &TCommonNamePage::BotEraseBtnClick);
    for (TNamesHistoryCombo *box : {m_common, m_botanic}) {
        // Enter in either box starts a search; edited text updates the mode label at once.
        connect(box, &TNamesHistoryCombo::entered, this, [this] { Q_EMIT startSearch(); });
        connect(box, &TNamesHistoryCombo::keyPressed, this, &TCommonNamePage::keyPressed);
        connect(box, &TNamesHistoryCombo::textEdited, this, &TCommonNamePage::refreshModeLabel);
    }
    // The first Refresh shows the model's flags before the page is used.
    Refresh();
}

void TCommonNamePage::Refresh()
{
    // Set before the setChecked calls, whose toggled signals would otherwise run sync and write
    // half-updated flags back to the model.
    m_refreshing = true;
    const tCommonNameInputs &f = m_model.CommonFlags;
    m_cmnEnabled->setChecked(f.CmnEnabled);
    (f.CmnExcludes ? m_cmnExc : m_cmnInc)->setChecked(true);
    m_cmnStart->setChecked(f.CmnStartsWith);
    m_botEnabled->setChecked(f.BotEnabled);
    (f.BotExcludes ? m_botExc : m_botInc)->setChecked(true);
    m_botStart->setChecked(f.BotStartsWith);
    // The Enable check box is left out of both lists, so a disabled group can still be turned back
    // on.
    for (QWidget *w : std::initializer_list<QWidget *>{m_common, m_cmnInc, m_cmnExc, m_cmnStart, m_cmnErase})
        w->setEnabled(f.CmnEnabled);
    for (QWidget *w : std::initializer_list<QWidget *>{m_botanic, m_botInc, m_botExc, m_botStart, m_botErase})
        w->setEnabled(f.BotEnabled);
    m_common->Refresh();
    m_botanic->Refresh();
    // Cleared before colouring and the mode label, which touch no buttons.
    m_refreshing = false;
    colourBoxes();
    refreshModeLabel();
}

void TCommonNamePage::colourBoxes()
{
    const tCommonNameInputs &f = m_model.CommonFlags;
    // Each box's colour comes from its own three flags through NameBoxColour.
    colourBox(m_common, NameBoxColour(f.CmnEnabled, f.CmnExcludes, f.CmnStartsWith));
    colourBox(m_botanic, NameBoxColour(f.BotEnabled, f.BotExcludes, f.BotStartsWith));
}

void TCommonNamePage::refreshModeLabel() { m_modeLabel->setEnabled(CommonModeLabelEnabled(m_model.CommonNameInputs())); }

// Toggling fires toggled, which runs sync and Refresh, so the model and controls change just as
// they would on a click.
void TCommonNamePage::CmnEnabledClick() { m_cmnEnabled->toggle(); }
void TCommonNamePage::BotEnabledClick() { m_botEnabled->toggle(); }

void TCommonNamePage::CmnEraseBtnClick()
{
    // The model's text is cleared first; the combo's Refresh then shows it. Focus moves only to a
    // box that is enabled.
    m_model.Common.SetText(QString());
    m_common->Refresh();
    if (m_common->isEnabled())
        m_common->setFocus();
    refreshModeLabel();
}

void TCommonNamePage::BotEraseBtnClick()
{
    m_model.Botanic.SetText(QString());
    m_botanic->Refresh();
    if (m_botanic->isEnabled())
        m_botanic->setFocus();
    refreshModeLabel();
}

bool TCommonNamePage::AcceptSentName(int kind, const QString &text, bool pageShowing)
{
    // SentNameTarget picks the box from the kind, the text and whether the page shows. With snNone
    // no box changes and false is returned. Neither case changes the Enable flags.
    switch (SentNameTarget(kind, text, pageShowing)) {
    case snBotanic:
        m_model.Botanic.SetText(text);
        m_botanic->Refresh();
        break;
    case snCommon:
        m_model.Common.SetText(text);
        m_common->Refresh();
        break;
    case snNone:
        return false;
    }
    refreshModeLabel();
    return true;
}
