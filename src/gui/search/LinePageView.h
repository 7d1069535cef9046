// TLinePageView: a scrolling view that draws a page of lines straight from
// the core's line model, one line at a time and only the lines in sight.
// A search that lists tens of thousands of plants writes its lines into the
// page in memory at the core's pace; the view then only learns how tall the
// page has become. Nothing is laid out for lines nobody looks at, and the
// page is held once, in the model.
//
// TLinePage is the model: the core's MemoryPage, which tells its view what
// changed. Positions, selection and line styles are those of RichPage; the
// view adds where the caret stands inside the selection (a selection made
// downwards keeps its caret at the end while the keys extend it).
#pragma once

#include "core/info/LineStyles.h"
#include "core/support/RichPage.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>

#include <cstdint>
#include <vector>

class TLinePageView;

// A look of its own that a line can be drawn in besides the six styles:
// the plain style's font made bold, italic or underlined, in a colour (the
// plain style's own when invalid). The log page draws grower listings so.
struct tLineLook {
    QColor colour;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const tLineLook &) const = default;
};

class TLinePage : public MemoryPage {
public:
    explicit TLinePage(TLinePageView &view) : m_view(view) {}

    // The page font and the emphasis settings the six styles are drawn with.
    void SetFonts(const tFontSpec &pageFont, const tEmphasisSettings &emphasis);
    const tFontSpec &PageFont() const { return m_pageFont; }
    const tEmphasisSettings &Emphasis() const { return m_emphasis; }
    // Every line drawn again in its style (after a font or emphasis change).
    void RefreshStyles();

    void AppendLine(const QString &text, int style) override;
    void InsertLine(int before, const QString &text, int style) override;
    void InsertLines(int before, const QStringList &lines, const std::vector<int> &styles) override;
    void InsertBlocks(const std::vector<int> &at, const std::vector<int> &starts, const QStringList &lines,
                      const std::vector<int> &styles) override;
    void DeleteLines(int first, int count) override;
    void SetLineStyle(int line, int style) override;
    void Clear() override;
    void SetSelection(int start, int end) override;
    void ScrollToCaret() override;

    // Looks of the page's own: AddLook gives the number of a look (6 and
    // up; the same number for the same look), AppendLineInLook writes a
    // plain line drawn in it. LineLook is the look a line is drawn in: its
    // style unless it was written in a look of the page's own.
    int AddLook(const tLineLook &look);
    const std::vector<tLineLook> &Looks() const { return m_lookTable; }
    void AppendLineInLook(const QString &text, int look);
    int LineLook(int line) const
    {
        const auto at = static_cast<std::size_t>(line);
        return at < m_looks.size() && m_looks[at] != 0 ? lsPlain + m_looks[at] : LineStyle(line);
    }

    // The fixed end of the selection and the end the caret stands at.
    int Anchor() const { return m_caretAtEnd ? SelectionStart() : SelectionEnd(); }
    int Position() const { return m_caretAtEnd ? SelectionEnd() : SelectionStart(); }
    void SetAnchorAndPosition(int anchor, int position);

private:
    TLinePageView &m_view;
    tFontSpec m_pageFont{QStringLiteral("Courier New"), 9, false, false, 0};
    tEmphasisSettings m_emphasis;
    bool m_caretAtEnd = false;
    std::vector<tLineLook> m_lookTable;
    // Per line: 0 for the line's style, k for look 5 + k. Kept only once a
    // line was written in a look of the page's own.
    std::vector<std::uint8_t> m_looks;
};

class TLinePageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TLinePageView(QWidget *parent = nullptr);
    ~TLinePageView() override;

    TLinePage &Page() { return m_page; }
    const TLinePage &Page() const { return m_page; }

    void setReadOnly(bool on);
    bool isReadOnly() const { return m_readOnly; }

    // The caret's box at a position, in viewport coordinates.
    QRect PositionRect(int pos);
    // The position under a point of the viewport.
    int PositionAt(const QPoint &point);
    // Scrolls so that the position is in sight.
    void EnsureVisible(int pos);
    // Every style drawn in this font and colour instead of the page font's
    // six styles (a page of one style, such as the log).
    void SetSingleFont(const QFont &font, const QColor &colour);
    // The newest line scrolled into view once the view has caught up with
    // the page; any number of lines written in between scroll it once.
    void FollowEnd();

public Q_SLOTS:
    void copy();
    void cut();
    void paste();
    void selectAll();

Q_SIGNALS:
    void doubleClicked();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    friend class TLinePage;
    // The page changed from this line on.
    void pageChanged(int fromLine);
    void stylesChanged();
    void selectionChanged();
    // Line tops and line starts brought up to the page's end.
    void measure();
    void relayout();
    void updateScrollBars();
    int lineAtY(int y) const;        // document y; LineCount() below the last line
    int lineOfPosition(int pos) const;
    int lineHeight(int line) const;
    std::size_t lookOf(int line) const { return static_cast<std::size_t>(m_page.LineLook(line)); }
    int lineStart(int line) const { return m_starts[static_cast<std::size_t>(line)]; }
    int lineTop(int line) const { return m_tops[static_cast<std::size_t>(line)]; }
    void moveTo(int pos, bool keepAnchor);
    void replaceSelection(const QString &text);
    QString selectedText() const;

    TLinePage m_page;
    // Per look: the six styles, then the page's own looks.
    std::vector<QFont> m_fonts;
    std::vector<QColor> m_colours;
    std::vector<int> m_heights;
    std::vector<int> m_charWidths;
    std::vector<int> m_longest; // characters of the longest line of each look
    bool m_single = false;      // SetSingleFont in force
    QFont m_singleFont;
    QColor m_singleColour;
    bool m_followEnd = false;
    bool m_tabs = false;            // some line holds a tab
    // m_tops[i], m_starts[i]: document y and position of line i, for
    // i <= m_measured; one entry past the last line for the end of the page.
    std::vector<int> m_tops;
    std::vector<int> m_starts;
    int m_measured = 0;
    bool m_relayoutQueued = false;
    int m_changedFrom = 0; // first line changed since the view last caught up
    bool m_repaint = true; // the lines in sight drawn again whatever changed
    bool m_readOnly = true;
    bool m_dragging = false;
    int m_wantedColumn = -1; // the column Up and Down keep to
};
