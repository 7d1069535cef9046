/*
 * Implements the line-and-position model of a rich-text page in two ways. RichPage works out
 * positions by summing line lengths through the virtual line accessors. MemoryPage keeps its lines
 * in a vector with a lazily filled table of line starts and a selection that it shifts itself.
 * Every MemoryPage edit adjusts m_length, lowers m_startsKnown to the first changed line, moves
 * the selection ends that lie past the edit and then calls clampSelection; settleStarts refills
 * the table only when LineStart or LineOfPosition ask. ReformatRichEdit feeds every line from the
 * top to one TLineStyleDetector, because each line's style depends on the line before.
 */
#include "core/support/RichPage.h"

#include <algorithm>
#include <iterator>

int RichPage::LineStart(int line) const
{
    const int n = LineCount();
    // Lines past the end clamp to LineCount(), so the sum runs over every line and gives the end
    // of the page; negative lines give 0. Example: with lines "ab" and "c", LineStart(1) is 3 and
    // LineStart(2) is 5.
    line = std::clamp(line, 0, n);
    int pos = 0;
    for (int i = 0; i < line; ++i)
        pos += static_cast<int>(LineText(i).size()) + 1;
    return pos;
}

int RichPage::LineEnd(int line) const
{
    // Outside the page there is no line break, so the answer is the clamped start: 0 below the
    // page, the end of the page above it.
    if (line < 0 || line >= LineCount())
        return LineStart(line);
    return LineStart(line) + static_cast<int>(LineText(line).size());
}

int RichPage::LineOfPosition(int pos) const
{
    const int n = LineCount();
    if (pos <= 0)
        return 0;
    int start = 0;
    for (int i = 0; i < n; ++i) {
        const int next = start + static_cast<int>(LineText(i).size()) + 1;
        if (pos < next)
            return i;
        start = next;
    }
    // A position at or past the end of the page lies on line n.
    return n;
}

void RichPage::SelectLines(int first, int last)
{
    // Swapping lets callers name the two lines in either order.
    if (last < first)
        std::swap(first, last);
    SetSelection(LineStart(first), LineEnd(last));
}

QString RichPage::SelectedText() const
{
    const int start = SelectionStart();
    const int end = SelectionEnd();
    // An empty selection returns at once, without building the whole text.
    if (end <= start)
        return {};
    // Positions count each line break once, as PlainText writes them, so the selection indexes the
    // joined text directly.
    return PlainText().mid(start, end - start);
}

QString RichPage::PlainText() const
{
    QString text;
    // TextLength is the length of the result, so the string is sized once.
    text.reserve(TextLength());
    for (int i = 0, n = LineCount(); i < n; ++i) {
        text += LineText(i);
        text += QLatin1Char('\n');
    }
    return text;
}

QString MemoryPage::LineText(int line) const
{
    // Out-of-range lines answer empty, as the interface promises, instead of indexing the vector.
    if (line < 0 || line >= LineCount())
        return {};
    return m_lines[static_cast<std::size_t>(line)].text;
}

int MemoryPage::LineStyle(int line) const
{
    // Out-of-range lines read as plain.
    if (line < 0 || line >= LineCount())
        return lsPlain;
    return m_lines[static_cast<std::size_t>(line)].style;
}

void MemoryPage::AppendLine(const QString &text, int style)
{
    // The common case, a whole line at the end: the text is shared, not
    // copied, and nothing after it moves.
    if (text.contains(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'))) {
        // Text with a break, or text ending in a carriage return, takes the insert path, which
        // cuts it to one line with oneLine; the fast path below never cuts.
        InsertLine(LineCount(), text, style);
        return;
    }
    // The table is extended only while every earlier start is known; otherwise a placeholder 0
    // keeps m_starts as long as m_lines, and settleStarts fills it in later.
    if (m_startsKnown == LineCount()) {
        m_starts.push_back(m_length);
        ++m_startsKnown;
    } else {
        m_starts.push_back(0);
    }
    // Styles outside 0..5 are pinned to the nearer end.
    m_lines.push_back(tLine{text, std::clamp(style, 0, 5)});
    m_length += static_cast<int>(text.size()) + 1;
    // Nothing before the new line moves, so the selection keeps its positions, even a caret at the
    // old end of the page.
    clampSelection();
}

namespace {

// A line break inside the text would make two lines of one; the line model
// stays honest by cutting at the first break.
QString oneLine(const QString &text)
{
    // Example: "ab\r\ncd" is cut to "ab\r" at the break and then to "ab"; only one trailing
    // carriage return is dropped.
    QString line = text;
    const qsizetype cut = line.indexOf(QLatin1Char('\n'));
    if (cut >= 0)
        line.truncate(cut);
    if (line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    return line;
}

} // namespace

void MemoryPage::settleStarts(int upTo) const
{
    // Starts are kept only for existing lines; on an empty page upTo becomes -1 and the early
    // return applies.
    upTo = std::min(upTo, LineCount() - 1);
    if (upTo < m_startsKnown)
        return;
    int pos = 0;
    // Summing resumes from the last known start instead of the top: a known start of 3 for "cd"
    // gives 6 for the next line.
    if (m_startsKnown > 0) {
        const auto last = static_cast<std::size_t>(m_startsKnown - 1);
        pos = m_starts[last] + static_cast<int>(m_lines[last].text.size()) + 1;
    }
    for (int i = m_startsKnown; i <= upTo; ++i) {
        const auto at = static_cast<std::size_t>(i);
        m_starts[at] = pos;
        pos += static_cast<int>(m_lines[at].text.size()) + 1;
    }
    m_startsKnown = upTo + 1;
}

int MemoryPage::LineStart(int line) const
{
    const int n = LineCount();
    line = std::clamp(line, 0, n);
    // The end of the page has no entry in m_starts, so m_length answers for it.
    if (line == n)
        return m_length;
    settleStarts(line);
    return m_starts[static_cast<std::size_t>(line)];
}

int MemoryPage::LineOfPosition(int pos) const
{
    const int n = LineCount();
    if (pos <= 0 || n == 0)
        return 0;
    // Positions at or past the end lie on line n, as in RichPage::LineOfPosition.
    if (pos >= m_length)
        return n;
    settleStarts(n - 1);
    const auto it = std::upper_bound(m_starts.begin(), m_starts.end(), pos);
    return static_cast<int>(it - m_starts.begin()) - 1;
}

void MemoryPage::InsertLine(int before, const QString &text, int style)
{
    // The clamp lets any line number insert somewhere in 0..LineCount().
    before = std::clamp(before, 0, LineCount());
    const QString line = oneLine(text);
    // Only a selection past the insertion point needs to know where that is.
    const int insertAt = before == LineCount() ? m_length : m_selEnd > 0 ? LineStart(before) : 0;
    m_lines.insert(m_lines.begin() + before, tLine{line, std::clamp(style, 0, 5)});
    m_starts.insert(m_starts.begin() + before, 0);
    // Starts before the new line stay valid; from it on they are stale until settleStarts runs.
    m_startsKnown = std::min(m_startsKnown, before);
    const int added = static_cast<int>(line.size()) + 1;
    m_length += added;
    // Positions after the insertion point move with their text.
    if (m_selStart > insertAt)
        m_selStart += added;
    if (m_selEnd > insertAt)
        m_selEnd += added;
    clampSelection();
}

void MemoryPage::InsertLines(int before, const QStringList &lines, const std::vector<int> &styles)
{
    before = std::clamp(before, 0, LineCount());
    // The same rule as InsertLine: with the selection end at 0, no line start needs working out.
    const int insertAt = before == LineCount() ? m_length : m_selEnd > 0 ? LineStart(before) : 0;
    std::vector<tLine> block;
    block.reserve(static_cast<std::size_t>(lines.size()));
    int added = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // A styles list shorter than lines leaves the remaining lines plain.
        const int style = static_cast<std::size_t>(i) < styles.size() ? styles[static_cast<std::size_t>(i)] : lsPlain;
        block.push_back(tLine{oneLine(lines.at(i)), std::clamp(style, 0, 5)});
        added += static_cast<int>(block.back().text.size()) + 1;
    }
    // One move of the lines after the block, however many lines it holds.
    m_lines.insert(m_lines.begin() + before, std::make_move_iterator(block.begin()), std::make_move_iterator(block.end()));
    // Placeholders keep m_starts as long as m_lines, and lowering m_startsKnown to before makes
    // them filled on demand.
    m_starts.insert(m_starts.begin() + before, block.size(), 0);
    m_startsKnown = std::min(m_startsKnown, before);
    m_length += added;
    if (m_selStart > insertAt)
        m_selStart += added;
    if (m_selEnd > insertAt)
        m_selEnd += added;
    clampSelection();
}

void RichPage::InsertLines(int before, const QStringList &lines, const std::vector<int> &styles)
{
    // Inserting line i before before + i keeps the lines in their order. Once that index reaches
    // the end, the line is appended instead.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int style = static_cast<std::size_t>(i) < styles.size() ? styles[static_cast<std::size_t>(i)] : lsPlain;
        if (before + i >= LineCount())
            AppendLine(lines.at(i), style);
        else
            InsertLine(before + static_cast<int>(i), lines.at(i), style);
    }
}

void RichPage::InsertBlocks(const std::vector<int> &at, const std::vector<int> &starts, const QStringList &lines,
                            const std::vector<int> &styles)
{
    // From the last block back, so the line numbers of the earlier ones hold.
    const int n = LineCount();
    for (std::size_t k = at.size(); k-- > 0;) {
        // n is taken before any insert, so every at[k] is clamped against the page as it was.
        const int before = std::clamp(at[k], 0, n);
        const qsizetype from = starts[k];
        // The last block runs to the end of lines; an empty range inserts nothing.
        const qsizetype to = k + 1 < starts.size() ? starts[k + 1] : lines.size();
        QStringList block;
        std::vector<int> blockStyles;
        for (qsizetype i = from; i < to; ++i) {
            block << lines.at(i);
            blockStyles.push_back(static_cast<std::size_t>(i) < styles.size() ? styles[static_cast<std::size_t>(i)] : lsPlain);
        }
        if (before >= LineCount()) {
            for (qsizetype i = 0; i < block.size(); ++i)
                AppendLine(block.at(i), blockStyles[static_cast<std::size_t>(i)]);
        } else {
            InsertLines(before, block, blockStyles);
        }
    }
}

void MemoryPage::InsertBlocks(const std::vector<int> &at, const std::vector<int> &starts, const QStringList &lines,
                              const std::vector<int> &styles)
{
    // No blocks means no change at all.
    if (at.empty())
        return;
    const int n = LineCount();
    const int firstAt = std::clamp(at.front(), 0, n);
    const int oldLength = m_length;
    // A block moves a selection end that lies past the start of the line it
    // goes before, as InsertLine does; only a selection needs those starts.
    const int selStart = m_selStart;
    const int selEnd = m_selEnd;
    // pos tracks the old position of line `line` as the loop walks. With selEnd at 0 no selection
    // end can move, so its starting value then does not matter.
    int pos = selEnd > 0 ? LineStart(firstAt) : 0;
    // The lines before the first block stay where they are; the rest of the
    // page is laid out again once, blocks and old lines together.
    std::vector<tLine> tail;
    tail.reserve(static_cast<std::size_t>(n - firstAt) + static_cast<std::size_t>(lines.size()));
    int line = firstAt;
    int addStart = 0;
    int addEnd = 0;
    for (std::size_t k = 0; k < at.size(); ++k) {
        // Clamping to [line, n] keeps the block positions non-decreasing and within the page.
        const int before = std::clamp(at[k], line, n);
        // Old lines before this block move into the tail unchanged, and pos advances past each
        // one.
        for (; line < before; ++line) {
            tLine &l = m_lines[static_cast<std::size_t>(line)];
            pos += static_cast<int>(l.text.size()) + 1;
            tail.push_back(std::move(l));
        }
        const qsizetype from = starts[k];
        const qsizetype to = k + 1 < starts.size() ? starts[k + 1] : lines.size();
        int added = 0;
        for (qsizetype i = from; i < to; ++i) {
            const int style = static_cast<std::size_t>(i) < styles.size() ? styles[static_cast<std::size_t>(i)] : lsPlain;
            tail.push_back(tLine{oneLine(lines.at(i)), std::clamp(style, 0, 5)});
            added += static_cast<int>(tail.back().text.size()) + 1;
        }
        // Selection ends are compared with positions in the page before the call (the saved
        // copies), and shifts add up over the blocks. Example: lines "ab", "cd", "ef", selection
        // [4, 7), at = {1, 2}, blocks "x" and "yy". The first block adds 2 to both ends; the
        // second, at old position 6, adds 3 to the end only. The result is [6, 12), the same
        // characters.
        const int insertAt = before >= n ? oldLength : pos;
        if (selStart > insertAt)
            addStart += added;
        if (selEnd > insertAt)
            addEnd += added;
        m_length += added;
    }
    for (; line < n; ++line)
        tail.push_back(std::move(m_lines[static_cast<std::size_t>(line)]));
    // The moved-from lines are dropped and the tail is rebuilt after the untouched head; starts
    // before firstAt stay valid.
    m_lines.resize(static_cast<std::size_t>(firstAt));
    m_lines.insert(m_lines.end(), std::make_move_iterator(tail.begin()), std::make_move_iterator(tail.end()));
    m_starts.resize(m_lines.size(), 0);
    m_startsKnown = std::min(m_startsKnown, firstAt);
    m_selStart += addStart;
    m_selEnd += addEnd;
    clampSelection();
}

void MemoryPage::DeleteLines(int first, int count)
{
    const int n = LineCount();
    if (first < 0) {
        count += first;
        first = 0;
    }
    count = std::min(count, n - first);
    if (count <= 0)
        return;
    // from and removed are read from the old lines, before the erase.
    const int from = LineStart(first);
    int removed = 0;
    for (int i = first; i < first + count; ++i)
        removed += static_cast<int>(m_lines[static_cast<std::size_t>(i)].text.size()) + 1;
    m_lines.erase(m_lines.begin() + first, m_lines.begin() + first + count);
    m_starts.erase(m_starts.begin() + first, m_starts.begin() + first + count);
    m_startsKnown = std::min(m_startsKnown, first);
    m_length -= removed;
    // Positions before the cut stay, those after it move back by removed, and those inside it
    // collapse to from. Example: deleting "cd" from "ab", "cd", "ef" gives from 3 and removed 3,
    // so position 4 becomes 3 and position 7 becomes 4.
    auto shift = [&](int p) {
        if (p <= from)
            return p;
        if (p >= from + removed)
            return p - removed;
        return from;
    };
    m_selStart = shift(m_selStart);
    m_selEnd = shift(m_selEnd);
    clampSelection();
}

void MemoryPage::SetLineStyle(int line, int style)
{
    // Out-of-range lines are ignored, and the style is pinned to 0..5.
    if (line < 0 || line >= LineCount())
        return;
    m_lines[static_cast<std::size_t>(line)].style = std::clamp(style, 0, 5);
}

void MemoryPage::Clear()
{
    m_lines.clear();
    m_starts.clear();
    m_startsKnown = 0;
    m_length = 0;
    m_selStart = m_selEnd = 0;
}

void MemoryPage::SetSelection(int start, int end)
{
    // Swapping accepts the two ends in either order.
    if (end < start)
        std::swap(start, end);
    m_selStart = start;
    m_selEnd = end;
    clampSelection();
}

void MemoryPage::clampSelection()
{
    m_selStart = std::clamp(m_selStart, 0, m_length);
    // The end is clamped from the start, so start <= end holds after every edit.
    m_selEnd = std::clamp(m_selEnd, m_selStart, m_length);
}

int TLineStyleDetector::Next(const QString &line)
{
    // m_kind is the kind expected of this line. Example: "#12", "Rosa", "SYN: x", "note", "(y)"
    // give 0, 1, 2, 5, 5. After the leader m_kind is 1, so a capitalised line stays a name. Each
    // later kind raises m_kind, and once a line is plain or empty m_kind is 6, so every line is
    // plain until the next "#".
    int k = m_kind;
    if (line.isEmpty())
        k = lsPlain;
    else if (line.at(0) == QLatin1Char('#'))
        k = lsLeader;
    else if (k == lsPlantName && line.at(0) >= QLatin1Char('A') && line.at(0) <= QLatin1Char('Z'))
        k = lsPlantName;
    else if (k >= lsPlain)
        k = lsPlain;
    else if (line.startsWith(QLatin1String("SYN: ")))
        k = lsSynonym;
    else if (line.startsWith(QLatin1Char('(')))
        k = lsCommonName;
    else if (line.startsWith(QLatin1String("FAM: ")))
        k = lsFamily;
    else
        k = lsPlain;
    // The running kind only needs to know "past the name block".
    m_kind = std::min(k + 1, lsPlain + 1);
    return k;
}

void ReformatRichEdit(RichPage &page, bool emphasis, bool allPlain)
{
    const int n = page.LineCount();
    if (n == 0)
        return;
    // The selection is read before the loop and written back after it, so re-styling leaves it
    // where it was.
    const int selStart = page.SelectionStart();
    const int selEnd = page.SelectionEnd();
    // BeginUpdate and EndUpdate bracket the loop, so a window may hide its document while every
    // line is re-styled.
    page.BeginUpdate();
    TLineStyleDetector detector;
    for (int i = 0; i < n; ++i) {
        int style = lsPlain;
        // With emphasis off, or with allPlain, the detector is not consulted and every line is set
        // to 5.
        if (emphasis && !allPlain)
            style = detector.Next(page.LineText(i));
        page.SetLineStyle(i, style);
    }
    page.SetSelection(selStart, selEnd);
    page.EndUpdate();
}

QString ReformatWaitText(const QString &pageName, bool emphasis)
{
    // The second part names the mode: "Emphasised Headers" with emphasis, "Plain Text" without.
    return QStringLiteral("WAIT: Reformat %1: %2")
        .arg(pageName, emphasis ? QStringLiteral("Emphasised Headers") : QStringLiteral("Plain Text"));
}
