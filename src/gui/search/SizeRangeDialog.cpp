/*
 * Builds a dialog with three range options and a "User Range" group of two percent boxes that is
 * enabled only while the third option is checked. SetValues turns a pair of factors back into an
 * option by comparing it with the two preset pairs, 0.6/1.2 and 0.5/1.0. Factors turns the
 * dialog's current state into factors through SizeRangeDialogResult. The constructor ends by
 * calling SetValues, so one option is checked from the start.
 */
#include "gui/search/SizeRangeDialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

TSizeRangeDialog::TSizeRangeDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SizeRangeDlg"));
    setWindowTitle(QStringLiteral("Size Range Dialog Box"));
    auto *layout = new QVBoxLayout(this);

    auto *range = new QGroupBox(QStringLiteral("Range Option"), this);
    auto *rl = new QVBoxLayout(range);
    auto *group = new QButtonGroup(this);
    const char *captions[] = {"60% - 120%", "50% - 100%", "User Selectable"};
    for (int i = 0; i < 3; ++i) {
        m_options[i] = new QRadioButton(QLatin1String(captions[i]), range);
        m_options[i]->setObjectName(QStringLiteral("RangeOption%1").arg(i));
        group->addButton(m_options[i], i);
        rl->addWidget(m_options[i]);
    }
    layout->addWidget(range);

    m_userGroup = new QGroupBox(QStringLiteral("User Range"), this);
    auto *ul = new QFormLayout(m_userGroup);
    m_min = new QSpinBox(m_userGroup);
    m_min->setObjectName(QStringLiteral("UserMinBox"));
    m_min->setRange(0, 100);
    m_max = new QSpinBox(m_userGroup);
    m_max->setObjectName(QStringLiteral("UserMaxBox"));
    m_max->setRange(50, 200);
    ul->addRow(QStringLiteral("Minimum (%)"), m_min);
    ul->addRow(QStringLiteral("Maximum (%)"), m_max);
    layout->addWidget(m_userGroup);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // idToggled fires for the button that goes off as well as for the one that comes on; reacting
    // only to the one that comes on updates the group once per change.
    connect(group, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            optionChanged();
    });
    // Default factors select whichever option they match; the user boxes start at 75 and 125.
    SetValues(tSizeRangeFactors{}, 75, 125);
}

void TSizeRangeDialog::SetValues(const tSizeRangeFactors &factors, int userMin, int userMax)
{
    // The factors are doubles, so they are compared within 1e-6 rather than exactly; for example,
    // 0.6000000001 still selects option 0.
    auto is = [](double a, double b) { return std::abs(a - b) < 1e-6; };
    int option = 2;
    if (is(factors.minFactor, 0.6) && is(factors.maxFactor, 1.2))
        option = 0;
    else if (is(factors.minFactor, 0.5) && is(factors.maxFactor, 1.0))
        option = 1;
    SetUserRange(userMin, userMax);
    SetOption(option);
}

int TSizeRangeDialog::Option() const
{
    for (int i = 0; i < 3; ++i)
        if (m_options[i]->isChecked())
            return i;
    // Reached only if no button is checked, which cannot happen after the constructor's SetValues.
    return 0;
}

void TSizeRangeDialog::SetOption(int option)
{
    // An option outside 0..2 falls back to 0; for example, SetOption(5) checks "60% - 120%".
    m_options[option >= 0 && option <= 2 ? option : 0]->setChecked(true);
    optionChanged();
}

int TSizeRangeDialog::UserMin() const { return m_min->value(); }

int TSizeRangeDialog::UserMax() const { return m_max->value(); }

void TSizeRangeDialog::SetUserRange(int userMin, int userMax)
{
    // QSpinBox clamps to its range, so a minimum above 100 becomes 100 and a maximum below 50
    // becomes 50.
    m_min->setValue(userMin);
    m_max->setValue(userMax);
}

tSizeRangeFactors TSizeRangeDialog::Factors() const
{
    // The user numbers are passed as text even when the option is not "User Selectable";
    // SizeRangeDialogResult decides whether to use them.
    return SizeRangeDialogResult(Option(), QString::number(UserMin()), QString::number(UserMax()));
}

// Only "User Selectable" (option 2) lets the user edit the minimum and maximum.
void TSizeRangeDialog::optionChanged() { m_userGroup->setEnabled(Option() == 2); }
