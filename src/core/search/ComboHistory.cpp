/*
 * Keeps a combo box's edit text, its history and the selected index in step: Enter trims and then
 * prepends or selects, Remove deletes and selects a neighbour, and the clears reset the index to
 * -1.
 */
#include "core/search/ComboHistory.h"

QString TrimBoxText(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    // Every character at or below a space is trimmed, so tabs and line breaks go too, and an
    // all-blank text becomes empty.
    while (first < last && text.at(first).unicode() <= u' ')
        ++first;
    while (last > first && text.at(last - 1).unicode() <= u' ')
        --last;
    return text.mid(first, last - first);
}

int TComboHistory::IndexOf(const QString &text) const
{
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items.at(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString TComboHistory::Enter()
{
    m_text = TrimBoxText(m_text);
    const int found = IndexOf(m_text);
    if (found < 0) {
        m_items.prepend(m_text);
        m_index = 0;
    } else {
        m_index = found;
        m_text = m_items.at(found);
    }
    return m_text;
}

void TComboHistory::Remove()
{
    const int found = IndexOf(m_text);
    if (found < 0) {
        m_text.clear();
        m_index = -1;
        return;
    }
    m_items.removeAt(found);
    if (m_items.isEmpty()) {
        m_text.clear();
        m_index = -1;
        return;
    }
    // With three items, removing index 2 selects the new last one, index 1, while removing index 0
    // selects the item that moved into 0.
    m_index = found < m_items.size() ? found : static_cast<int>(m_items.size()) - 1;
    m_text = m_items.at(m_index);
}

void TComboHistory::ClearAll()
{
    m_items.clear();
    m_text.clear();
    m_index = -1;
}

void TComboHistory::ClearHistory()
{
    m_items.clear();
    m_index = -1;
}
