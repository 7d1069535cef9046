/*
 * Keeps the data's health as one state plus a bitmask of problems, with display texts for both.
 * The setters move the state step by step, and Finalise maps it to its final value.
 */
#include "core/base/Health.h"

#include <QStringList>

namespace {
// Indexed by tHealthState value, so the order must match the enum.
const char *const kStateNames[] = {"Undefined", "OK", "Minor", "Major", "Good", "Fair", "Critical"};
// Index k is problem k. Entry 0 is empty so that no offset is needed, and the list must reach
// kLastHealthProblem.
const char *const kProblemTexts[] = {
    "",
    "No Dictionary File",
    "No Tips File",
    "No Help File",
    "No DES_CODE File",
    "No VGPlname File",
    "No VGDescr File",
    "No DBF Files",
    "No Family Table",
    "No Name Table",
    "No Labels File",
    "No Notes File",
    "Damaged Preferences File",
};
} // namespace

void THealthStatus::SetHealthMinor()
{
    // Undefined and Major are never lowered to Minor.
    if (m_state != hsUndefined && m_state != hsMajor)
        m_state = hsMinor;
}

void THealthStatus::SetHealthMajor()
{
    m_state = hsMajor;
}

void THealthStatus::SetHealthProbs(int index)
{
    // Problem 3 sets bit 2, whose value is 4; an index outside 0..32 changes nothing.
    if (index == 0)
        m_problems = 0;
    else if (index >= 1 && index <= 32)
        m_problems |= (1u << (index - 1));
}

bool THealthStatus::HasProblem(int index) const
{
    return index >= 1 && index <= 32 && (m_problems & (1u << (index - 1))) != 0;
}

void THealthStatus::Finalise(bool extrasAvailable)
{
    // Major, Undefined and any state that is already final all become Critical.
    switch (m_state) {
    case hsOK:
        m_state = extrasAvailable ? hsGood : hsFair;
        break;
    case hsMinor:
        m_state = hsFair;
        break;
    default:
        m_state = hsCritical;
        break;
    }
}

QString THealthStatus::StateName(int state)
{
    if (state < 0 || state > hsCritical)
        return QStringLiteral("???");
    return QLatin1String(kStateNames[state]);
}

QString THealthStatus::ProblemText(int index)
{
    if (index < 1 || index > kLastHealthProblem)
        return QString();
    return QLatin1String(kProblemTexts[index]);
}

QString THealthStatus::ProblemList() const
{
    QStringList texts;
    for (int k = 1; k <= kLastHealthProblem; ++k)
        if (HasProblem(k))
            texts << ProblemText(k);
    // Texts follow problem order: problems 1 and 3 give "No Dictionary File, No Help File".
    return texts.isEmpty() ? QStringLiteral("All OK") : texts.join(QStringLiteral(", "));
}
