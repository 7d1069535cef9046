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

#include <array>
#include <vector>

class TLinePageView;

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
    void DeleteLines(int first, int count) override;
    void SetLineStyle(int line, int style) override;
    void Clear() override;
    void SetSelection(int start, int end) override;
    void ScrollToCaret() override;

    // The fixed end of the selection and the end the caret stands at.
    int Anchor() const { return m_caretAtEnd ? SelectionStart() : SelectionEnd(); }
    int Position() const { return m_caretAtEnd ? SelectionEnd() : SelectionStart(); }
    void SetAnchorAndPosition(int anchor, int position);

private:
    TLinePageView &m_view;
    tFontSpec m_pageFont{QStringLiteral("Courier New"), 9, false, false, 0};
    tEmphasisSettings m_emphasis;
    bool m_caretAtEnd = false;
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
    int lineStart(int line) const { return m_starts[static_cast<std::size_t>(line)]; }
    int lineTop(int line) const { return m_tops[static_cast<std::size_t>(line)]; }
    void moveTo(int pos, bool keepAnchor);
    void replaceSelection(const QString &text);
    QString selectedText() const;

    TLinePage m_page;
    std::array<QFont, 6> m_fonts;
    std::array<QColor, 6> m_colours;
    std::array<int, 6> m_heights{};
    std::array<int, 6> m_charWidths{};
    std::array<int, 6> m_longest{}; // characters of the longest line of each style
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
