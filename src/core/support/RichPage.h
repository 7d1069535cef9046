// RichPage: a page of rich text seen as lines, each written in one of the six
// line styles. The Summary List, the Selected Plant page, the notebook contents
// and the log page are all such pages; the rules that read and rewrite them
// (leader lines, stepping, deleting, clean-up, re-styling) work on this
// interface, so they run the same on a window's document and in memory.
//
// Text model: the page is a sequence of lines, each ended by a line break.
// A position counts characters from the start of the page, every line break
// counting as one character, so line i starts at the sum of (length + 1) of
// the lines before it; the position after the last line break is the end of
// the page and lies on line LineCount(). A selection is a range of positions;
// the caret stands at its start.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// Line styles of a rich-text page.
enum tLineStyle : std::uint8_t {
    lsLeader = 0,     // "#" plant number leader line
    lsPlantName = 1,  // plant name
    lsSynonym = 2,    // "SYN: " line
    lsCommonName = 3, // common names "(...)"
    lsFamily = 4,     // "FAM: " line
    lsPlain = 5,      // everything else
};

class RichPage {
public:
    virtual ~RichPage() = default;

    virtual int LineCount() const = 0;
    // Text of line i without its line break; empty outside 0..LineCount()-1.
    virtual QString LineText(int line) const = 0;
    virtual int LineStyle(int line) const = 0;

    virtual void AppendLine(const QString &text, int style) = 0;
    // Inserts before line `before` (LineCount() appends).
    virtual void InsertLine(int before, const QString &text, int style) = 0;
    // Inserts the lines before line `before` in their order, each with the
    // style of the same index (5 past the end of styles); the same as one
    // InsertLine after the other. A page that can make room once for the
    // whole block overrides it.
    virtual void InsertLines(int before, const QStringList &lines, const std::vector<int> &styles);
    // Inserts many blocks in one go: block k is lines[starts[k]] up to
    // lines[starts[k + 1]] (the last one up to the end of lines), and goes
    // before line at[k] of the page as it stands before the call; `at` does
    // not decrease, and blocks at the same line keep their order. The same as
    // inserting the blocks one by one from the last to the first; a page that
    // can move every line once for all of them overrides it.
    virtual void InsertBlocks(const std::vector<int> &at, const std::vector<int> &starts, const QStringList &lines,
                              const std::vector<int> &styles);
    // Deletes `count` lines from `first`, clamped to the page.
    virtual void DeleteLines(int first, int count) = 0;
    virtual void SetLineStyle(int line, int style) = 0;
    virtual void Clear() = 0;

    // Selection [start, end), start <= end; the caret stands at start.
    virtual int SelectionStart() const = 0;
    virtual int SelectionEnd() const = 0;
    virtual void SetSelection(int start, int end) = 0;

    // Length of the whole text, line breaks counted once each.
    virtual int TextLength() const = 0;

    // View hooks: a window scrolls the caret into view and may hide its
    // document while many lines are written. No-ops in memory.
    virtual void ScrollToCaret() {}
    virtual void BeginUpdate() {}
    virtual void EndUpdate() {}

    // Position of the first character of line, and the line a position lies
    // on (LineCount() for the end of the page). Worked out by walking the
    // lines from the top; a page that keeps its line starts answers at once.
    virtual int LineStart(int line) const;
    virtual int LineOfPosition(int pos) const;

    // Helpers over the above.
    bool IsEmpty() const { return LineCount() == 0; }
    int LineEnd(int line) const; // position of line's line break
    int CaretLine() const { return LineOfPosition(SelectionStart()); }
    void SetCaret(int pos) { SetSelection(pos, pos); }
    void SelectLines(int first, int last); // from the start of first to the end of last
    QString SelectedText() const;
    QString PlainText() const; // every line followed by "\n"
};

// The page in memory: the core's own pages and the tests.
class MemoryPage : public RichPage {
public:
    int LineCount() const override { return static_cast<int>(m_lines.size()); }
    QString LineText(int line) const override;
    int LineStyle(int line) const override;
    void AppendLine(const QString &text, int style) override;
    void InsertLine(int before, const QString &text, int style) override;
    void InsertLines(int before, const QStringList &lines, const std::vector<int> &styles) override;
    void InsertBlocks(const std::vector<int> &at, const std::vector<int> &starts, const QStringList &lines,
                      const std::vector<int> &styles) override;
    void DeleteLines(int first, int count) override;
    void SetLineStyle(int line, int style) override;
    void Clear() override;
    int SelectionStart() const override { return m_selStart; }
    int SelectionEnd() const override { return m_selEnd; }
    void SetSelection(int start, int end) override;
    int TextLength() const override { return m_length; }
    int LineStart(int line) const override;
    int LineOfPosition(int pos) const override;

private:
    struct tLine {
        QString text;
        int style = lsPlain;
    };
    void clampSelection();
    // Brings the kept line starts up to date as far as line `upTo`.
    void settleStarts(int upTo) const;

    std::vector<tLine> m_lines;
    // m_starts[i] is the position of line i for i < m_startsKnown. Appends
    // keep it whole; an insert or delete makes it stale from that line on,
    // and the next question sums the lines from there once. So a step at
    // the end of a long list costs what one at the top does.
    mutable std::vector<int> m_starts;
    mutable int m_startsKnown = 0;
    int m_length = 0;
    int m_selStart = 0;
    int m_selEnd = 0;
};

// Line-kind detection of page re-styling: the style each line of a page gets.
// K runs from 0, one step per line: an empty line gives 5, a "#" line 0; right
// after a leader a line beginning with a capital stays a plant-name line;
// after the name block "SYN: ", "(" and "FAM: " lines get 2, 3 and 4, and
// every other line 5.
class TLineStyleDetector {
public:
    int Next(const QString &line);
    void Reset() { m_kind = 0; }

private:
    int m_kind = 0;
};

// ReformatRichEdit over a page: every line becomes style 5; with emphasis on,
// the detected kinds below 5 are applied (unless allPlain, the Summary List's
// single-line form). An empty page is left alone. The selection is kept.
void ReformatRichEdit(RichPage &page, bool emphasis, bool allPlain = false);

// "WAIT: Reformat %s: %s" shown while a page is re-styled.
QString ReformatWaitText(const QString &pageName, bool emphasis);
