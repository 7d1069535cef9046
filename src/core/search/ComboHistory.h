// The history of a quick-search combo box (QuickSpeciesBox, KeyWordBox,
// BotanicBox, CommonBox, PlantNumberBox, GrowerNumberBox, NameLikeBox,
// SpeciesBox, SynonymBox): texts newest first, without duplicates, kept while
// the program runs. The box's window is a view over this model.
#pragma once

#include <QString>
#include <QStringList>

class TComboHistory {
public:
    // The box's edit text.
    const QString &Text() const { return m_text; }
    void SetText(const QString &text) { m_text = text; }
    const QStringList &Items() const { return m_items; }
    // The entry shown as selected; -1 when none.
    int ItemIndex() const { return m_index; }

    // Enter: the text is trimmed and written back; a text not yet in the
    // history (compared without regard to case) goes to the top and is
    // selected, otherwise the existing entry is selected and keeps its place.
    // An empty text is kept like any other. Returns the trimmed text.
    QString Enter();
    // "Remove": deletes the entry equal to the text; when there is none, or
    // the history becomes empty, the text is emptied; otherwise the entry now
    // at the same position (or the last) is selected and shown.
    void Remove();
    // "Clear All": history and text emptied.
    void ClearAll();
    // Only the history (the full reset empties the saved histories).
    void ClearHistory();

    // Index of an item equal to text without regard to case, -1 if none.
    int IndexOf(const QString &text) const;

private:
    QString m_text;
    QStringList m_items;
    int m_index = -1;
};

// Trims blanks and control characters at both ends, as the boxes trim.
QString TrimBoxText(const QString &text);
