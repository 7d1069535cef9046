/*
 * TLinePage is a MemoryPage of styled lines that can also carry extra looks (a colour, bold,
 * italic and underline on top of the plain style), one byte per line in m_looks. Each change to
 * its lines tells the view the first line that needs layout again. TLinePageView is a read-only or
 * editable scroll area that draws each line with a QTextLayout and never wraps. It keeps running
 * totals of line tops (m_tops) and text positions (m_starts), where each line counts its
 * characters plus one for its break. pageChanged only lowers the measured mark and queues a single
 * relayout for each turn of the event loop, and edits rebuild the affected lines through the
 * page's delete and insert calls.
 */
#include "gui/search/LinePageView.h"

#include "gui/shell/GuiPrompts.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>
#include <limits>

namespace {

constexpr int kMargin = 4;         // between the frame and the text, as a document has
constexpr qreal kTabDistance = 80; // a document's default tab stops

} // namespace

// --- the model ---------------------------------------------------------------

void TLinePage::SetFonts(const tFontSpec &pageFont, const tEmphasisSettings &emphasis)
{
    // The view's font and every style's font and metrics are rebuilt from the new settings.
    m_pageFont = pageFont;
    m_emphasis = emphasis;
    m_view.setFont(FontFromSpec(pageFont));
    m_view.stylesChanged();
}

void TLinePage::RefreshStyles() { m_view.stylesChanged(); }

void TLinePage::AppendLine(const QString &text, int style)
{
    const int at = LineCount();
    MemoryPage::AppendLine(text, style);
    // m_looks stays empty until some line gets a look. From then on it holds exactly one entry per
    // line, so new lines are padded with 0, meaning no look.
    if (!m_looks.empty())
        m_looks.resize(static_cast<std::size_t>(LineCount()), 0);
    m_view.pageChanged(at);
}

void TLinePage::InsertLine(int before, const QString &text, int style)
{
    const int n = LineCount();
    MemoryPage::InsertLine(before, text, style);
    if (!m_looks.empty())
        m_looks.insert(m_looks.begin() + std::clamp(before, 0, n), static_cast<std::size_t>(LineCount() - n), 0);
    m_view.pageChanged(std::max(0, before));
}

void TLinePage::InsertLines(int before, const QStringList &lines, const std::vector<int> &styles)
{
    const int n = LineCount();
    MemoryPage::InsertLines(before, lines, styles);
    if (!m_looks.empty())
        m_looks.insert(m_looks.begin() + std::clamp(before, 0, n), static_cast<std::size_t>(LineCount() - n), 0);
    m_view.pageChanged(std::max(0, before));
}

void TLinePage::InsertBlocks(const std::vector<int> &at, const std::vector<int> &starts, const QStringList &lines,
                             const std::vector<int> &styles)
{
    // The zeros are merged in a single pass before the page changes, while n is still the old
    // count. For example, with 3 old lines with looks a, b and c, at {1, 3}, starts {0, 2} and 3
    // new lines, the result is a 0 0 b c 0.
    if (at.empty())
        return;
    const int n = LineCount();
    if (!m_looks.empty()) {
        // The new lines are drawn in their styles: a zero for each, put in
        // the same places in one pass.
        std::vector<std::uint8_t> looks;
        looks.reserve(m_looks.size() + static_cast<std::size_t>(lines.size()));
        int line = 0;
        for (std::size_t k = 0; k < at.size(); ++k) {
            // Clamping to the current line keeps the insertion points ascending, so the slices
            // copied from m_looks never overlap.
            const int before = std::clamp(at[k], line, n);
            looks.insert(looks.end(), m_looks.begin() + line, m_looks.begin() + before);
            line = before;
            // A block's lines run from its start to the next block's start, and the last block
            // runs to the end of lines.
            const qsizetype to = k + 1 < starts.size() ? starts[k + 1] : lines.size();
            looks.insert(looks.end(), static_cast<std::size_t>(to - starts[k]), 0);
        }
        looks.insert(looks.end(), m_looks.begin() + line, m_looks.end());
        m_looks = std::move(looks);
    }
    MemoryPage::InsertBlocks(at, starts, lines, styles);
    m_view.pageChanged(std::clamp(at.front(), 0, n));
}

void TLinePage::DeleteLines(int first, int count)
{
    const int n = LineCount();
    MemoryPage::DeleteLines(first, count);
    if (!m_looks.empty()) {
        const auto from = m_looks.begin() + std::clamp(first, 0, n);
        // As many look entries are erased as the page lost lines, starting at first clamped to the
        // page.
        m_looks.erase(from, from + (n - LineCount()));
    }
    m_view.pageChanged(std::max(0, first));
}

int TLinePage::AddLook(const tLineLook &look)
{
    // An equal look already in the table keeps its number, lsPlain + 1 + its index, so the first
    // look ever added is lsPlain + 1.
    const auto it = std::find(m_lookTable.begin(), m_lookTable.end(), look);
    if (it != m_lookTable.end())
        return lsPlain + 1 + static_cast<int>(it - m_lookTable.begin());
    // A line keeps its look in one byte.
    if (m_lookTable.size() >= 250)
        return lsPlain;
    m_lookTable.push_back(look);
    // The view builds the font, colour and metrics for the new look at once.
    m_view.stylesChanged();
    return lsPlain + static_cast<int>(m_lookTable.size());
}

void TLinePage::AppendLineInLook(const QString &text, int look)
{
    // A number that is not in the look table is used as a style clamped to 0..lsPlain. For
    // example, lsPlain + 5 with only 3 looks is drawn in lsPlain.
    if (look <= lsPlain || look > lsPlain + static_cast<int>(m_lookTable.size())) {
        AppendLine(text, std::clamp(look, 0, int(lsPlain)));
        return;
    }
    if (m_looks.empty())
        m_looks.assign(static_cast<std::size_t>(LineCount()), 0);
    AppendLine(text, lsPlain);
    m_looks.resize(static_cast<std::size_t>(LineCount()), 0);
    if (!m_looks.empty())
        m_looks.back() = static_cast<std::uint8_t>(look - lsPlain);
}

void TLinePage::SetLineStyle(int line, int style)
{
    // A line outside the page, or a style equal to the current one after clamping to 0..5, changes
    // nothing and queues no layout.
    if (line < 0 || line >= LineCount() || LineStyle(line) == std::clamp(style, 0, 5))
        return;
    MemoryPage::SetLineStyle(line, style);
    // A style of another height moves every line below it.
    m_view.pageChanged(line);
}

void TLinePage::Clear()
{
    MemoryPage::Clear();
    // The looks go with the lines, so the next line with a look starts the table of entries again.
    m_looks.clear();
    m_caretAtEnd = false;
    m_view.pageChanged(0);
}

void TLinePage::SetSelection(int start, int end)
{
    MemoryPage::SetSelection(start, end);
    m_caretAtEnd = false;
    m_view.selectionChanged();
}

void TLinePage::SetAnchorAndPosition(int anchor, int position)
{
    MemoryPage::SetSelection(anchor, position);
    // Records whether the caret is the later end of the selection. A drag from 10 back to 4 leaves
    // it false.
    m_caretAtEnd = position > anchor;
    m_view.selectionChanged();
}

void TLinePage::ScrollToCaret() { m_view.EnsureVisible(Position()); }

// --- the view ----------------------------------------------------------------

TLinePageView::TLinePageView(QWidget *parent) : QAbstractScrollArea(parent), m_page(*this)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    m_tops.assign(1, 0);
    m_starts.assign(1, 0);
    stylesChanged();
}

TLinePageView::~TLinePageView() = default;

void TLinePageView::setReadOnly(bool on)
{
    m_readOnly = on;
    viewport()->update();
}

void TLinePageView::stylesChanged()
{
    const std::vector<tLineLook> &own = m_page.Looks();
    // The six built-in styles come first, followed by one slot for each look, so a look number
    // indexes these vectors directly.
    const std::size_t count = 6 + own.size();
    m_fonts.resize(count);
    m_colours.resize(count);
    m_heights.resize(count);
    m_charWidths.resize(count);
    m_longest.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        QFont f;
        QColor colour;
        if (i > lsPlain) {
            const tLineLook &look = own[i - lsPlain - 1];
            // The loop runs upward, so the plain font and colour are already built when the looks
            // copy them. A look only changes bold, italic and underline, and its colour when that
            // colour is valid.
            f = m_fonts[lsPlain];
            f.setBold(look.bold);
            f.setItalic(look.italic);
            f.setUnderline(look.underline);
            colour = look.colour.isValid() ? look.colour : m_colours[lsPlain];
        } else if (m_single) {
            // With a single font set, every built-in style draws alike and the page's font
            // settings are ignored.
            f = m_singleFont;
            colour = m_singleColour;
        } else {
            const tLineFont lf = LineStyleFont(m_page.PageFont(), m_page.Emphasis(), static_cast<int>(i));
            f = font();
            f.setFamilies({lf.face});
            f.setPointSize(lf.size);
            f.setBold(lf.bold);
            f.setItalic(lf.italic);
            colour = ColourFromBGR(lf.colour);
        }
        m_fonts[i] = f;
        m_colours[i] = colour;
        const QFontMetrics fm(f);
        // Heights and widths are at least 1, so the page step, scroll steps and width estimate
        // never become zero.
        m_heights[i] = std::max(1, fm.lineSpacing());
        m_charWidths[i] = std::max(1, fm.averageCharWidth());
    }
    m_repaint = true;
    pageChanged(0);
}

void TLinePageView::SetSingleFont(const QFont &font, const QColor &colour)
{
    m_single = true;
    m_singleFont = font;
    m_singleColour = colour;
    setFont(font);
    stylesChanged();
}

void TLinePageView::FollowEnd()
{
    m_followEnd = true;
    // Nothing new needs measuring, but the queued relayout is what scrolls to the bottom.
    pageChanged(m_page.LineCount());
}

void TLinePageView::selectionChanged()
{
    m_repaint = true;
    // Measures nothing new; it queues a relayout that repaints even when no line changed.
    pageChanged(m_page.LineCount());
}

int TLinePageView::lineHeight(int line) const
{
    return m_heights[lookOf(line)];
}

void TLinePageView::pageChanged(int fromLine)
{
    if (fromLine < m_measured)
        m_measured = fromLine;
    m_changedFrom = std::min(m_changedFrom, fromLine);
    if (fromLine == 0)
        std::fill(m_longest.begin(), m_longest.end(), 0);
    // However many lines a run writes between two turns of the event loop,
    // the view catches up once.
    if (!m_relayoutQueued) {
        m_relayoutQueued = true;
        QMetaObject::invokeMethod(this, [this] { relayout(); }, Qt::QueuedConnection);
    }
}

void TLinePageView::measure()
{
    const int n = m_page.LineCount();
    // After deletions the mark may lie past the end, so it is capped at the line count.
    m_measured = std::min(m_measured, n);
    if (m_measured == n && static_cast<int>(m_tops.size()) == n + 1)
        return;
    m_tops.resize(static_cast<std::size_t>(n) + 1);
    m_starts.resize(static_cast<std::size_t>(n) + 1);
    int top = m_tops[static_cast<std::size_t>(m_measured)];
    int start = m_starts[static_cast<std::size_t>(m_measured)];
    // The running totals resume from the first stale line. For lines "ab" and "c" at 16 px, tops
    // become 0, 16, 32 and starts become 0, 3, 5.
    for (int i = m_measured; i < n; ++i) {
        const QString text = m_page.LineText(i);
        const auto style = lookOf(i);
        const int length = static_cast<int>(text.size());
        m_longest[style] = std::max(m_longest[style], length);
        // Once a tab has been seen, m_tabs stays set and keeps the extra tab width.
        if (!m_tabs && text.contains(QLatin1Char('\t')))
            m_tabs = true;
        top += m_heights[style];
        start += length + 1;
        m_tops[static_cast<std::size_t>(i) + 1] = top;
        m_starts[static_cast<std::size_t>(i) + 1] = start;
    }
    m_measured = n;
}

void TLinePageView::relayout()
{
    // The flag is cleared first, so a pageChanged that comes during this pass queues another
    // relayout.
    m_relayoutQueued = false;
    measure();
    updateScrollBars();
    if (m_followEnd) {
        m_followEnd = false;
        // Measuring and the ranges come first, so the maximum already includes the lines just
        // added.
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    }
    // Lines written below the view (a run that goes on past the first
    // screen) change only the scroll bar.
    const int lastInSight = lineAtY(verticalScrollBar()->value() + viewport()->height());
    if (m_repaint || m_changedFrom <= lastInSight)
        viewport()->update();
    m_repaint = false;
    m_changedFrom = std::numeric_limits<int>::max();
}

void TLinePageView::updateScrollBars()
{
    const int n = m_page.LineCount();
    // The page ends with the empty line after its last line break.
    const int height = lineTop(n) + m_heights[lsPlain] + 2 * kMargin;
    int width = 0;
    for (std::size_t s = 0; s < m_longest.size(); ++s)
        width = std::max(width, m_longest[s] * m_charWidths[s] * 11 / 10);
    if (m_tabs)
        width += 2 * int(kTabDistance);
    width += 2 * kMargin;
    const QSize view = viewport()->size();
    verticalScrollBar()->setRange(0, std::max(0, height - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    verticalScrollBar()->setSingleStep(m_heights[lsPlain]);
    horizontalScrollBar()->setRange(0, std::max(0, width - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    horizontalScrollBar()->setSingleStep(m_charWidths[lsPlain]);
}

int TLinePageView::lineAtY(int y) const
{
    const int n = m_page.LineCount();
    const auto it = std::upper_bound(m_tops.begin(), m_tops.begin() + n + 1, y);
    return std::clamp(static_cast<int>(it - m_tops.begin()) - 1, 0, n);
}

int TLinePageView::lineOfPosition(int pos) const
{
    const int n = m_page.LineCount();
    const auto it = std::upper_bound(m_starts.begin(), m_starts.begin() + n + 1, pos);
    return std::clamp(static_cast<int>(it - m_starts.begin()) - 1, 0, n);
}

namespace {

// One line laid out for drawing or measuring; the page never wraps.
void layLine(QTextLayout &layout)
{
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    // The tab stops match the width the scroll range allows for tabs.
    option.setTabStopDistance(kTabDistance);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setPosition(QPointF(0, 0));
    layout.endLayout();
}

} // namespace

QRect TLinePageView::PositionRect(int pos)
{
    measure();
    const int n = m_page.LineCount();
    // Positions are clamped to the text. The line after the last break has no text, so it gets x 0
    // and the plain height.
    pos = std::clamp(pos, 0, m_page.TextLength());
    const int line = lineOfPosition(pos);
    const int style = line < n ? m_page.LineLook(line) : int(lsPlain);
    qreal x = 0;
    if (line < n) {
        QTextLayout layout(m_page.LineText(line), m_fonts[static_cast<std::size_t>(style)]);
        layLine(layout);
        x = layout.lineAt(0).cursorToX(pos - lineStart(line));
    }
    const int left = kMargin + qRound(x) - horizontalScrollBar()->value();
    const int top = kMargin + lineTop(line) - verticalScrollBar()->value();
    // A one-pixel-wide rectangle in viewport coordinates, used both for the caret and for
    // scrolling to a place.
    return QRect(left, top, 1, m_heights[static_cast<std::size_t>(style)]);
}

int TLinePageView::PositionAt(const QPoint &point)
{
    measure();
    const int n = m_page.LineCount();
    const int y = point.y() + verticalScrollBar()->value() - kMargin;
    // A point above the first line maps to position 0, and one below the last line maps to the end
    // of the text.
    if (y < 0)
        return 0;
    const int line = lineAtY(y);
    if (line >= n)
        return m_page.TextLength();
    const QString text = m_page.LineText(line);
    QTextLayout layout(text, m_fonts[lookOf(line)]);
    layLine(layout);
    const qreal x = point.x() + horizontalScrollBar()->value() - kMargin;
    // xToCursor is clamped to the line, so a click past its end lands on its break.
    const int column = std::clamp(layout.lineAt(0).xToCursor(x), 0, static_cast<int>(text.size()));
    return lineStart(line) + column;
}

void TLinePageView::EnsureVisible(int pos)
{
    // A place asked for now outranks following the end that lines written
    // before asked for and the queued layout would still carry out.
    m_followEnd = false;
    measure();
    // The ranges must include lines added since the last relayout before any scroll value is set.
    updateScrollBars();
    const QRect r = PositionRect(pos);
    const QSize view = viewport()->size();
    QScrollBar *v = verticalScrollBar();
    // The rectangle is kept at least kMargin inside the viewport. Horizontally only the caret's
    // left edge is tested.
    if (r.top() - kMargin < 0)
        v->setValue(v->value() + r.top() - kMargin);
    else if (r.bottom() + kMargin >= view.height())
        v->setValue(v->value() + r.bottom() + kMargin - view.height() + 1);
    QScrollBar *h = horizontalScrollBar();
    if (r.left() - kMargin < 0)
        h->setValue(h->value() + r.left() - kMargin);
    else if (r.left() + kMargin >= view.width())
        h->setValue(h->value() + r.left() + kMargin - view.width() + 1);
    viewport()->update();
}

void TLinePageView::paintEvent(QPaintEvent *event)
{
    measure();
    QPainter painter(viewport());
    const QRect area = event->rect();
    painter.fillRect(area, palette().brush(QPalette::Base));
    const int n = m_page.LineCount();
    const int dy = verticalScrollBar()->value() - kMargin;
    const int dx = horizontalScrollBar()->value() - kMargin;
    const int first = lineAtY(area.top() + dy);
    // The empty line after the last break has no text to draw, so the loop stops at n - 1.
    const int last = std::min(lineAtY(area.bottom() + dy), n - 1);
    const int selStart = m_page.SelectionStart();
    const int selEnd = m_page.SelectionEnd();
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    QTextCharFormat selected;
    selected.setBackground(palette().brush(group, QPalette::Highlight));
    selected.setForeground(palette().brush(group, QPalette::HighlightedText));
    for (int i = first; i <= last; ++i) {
        const auto style = lookOf(i);
        const QString text = m_page.LineText(i);
        const int length = static_cast<int>(text.size());
        QTextLayout layout(text, m_fonts[style]);
        QTextCharFormat plain;
        plain.setForeground(m_colours[style]);
        // The line's colour goes in as a format covering the whole line; selection ranges are
        // drawn over it.
        layout.setFormats({QTextLayout::FormatRange{0, length, plain}});
        layLine(layout);
        const QPointF at(-dx, lineTop(i) - dy);
        QList<QTextLayout::FormatRange> ranges;
        const int start = lineStart(i);
        // For example, a line starting at 10 with 5 characters and selection 12..20 highlights
        // columns 2 to 4, and because 20 is past 15 its break also gets a box one average
        // character wide.
        if (selStart < selEnd && selStart <= start + length && selEnd > start) {
            const int from = std::max(selStart, start) - start;
            const int to = std::min(selEnd, start + length) - start;
            if (to > from)
                ranges.append(QTextLayout::FormatRange{from, to - from, selected});
            // The line break itself is selected: a little room after the text.
            if (selEnd > start + length) {
                const qreal x = layout.lineAt(0).naturalTextWidth();
                painter.fillRect(QRectF(at.x() + x, at.y(), m_charWidths[style], m_heights[style]),
                                 selected.background());
            }
        }
        layout.draw(&painter, at, ranges);
    }
    // The caret is drawn only when the view has focus and nothing is selected.
    if (hasFocus() && m_page.SelectionStart() == m_page.SelectionEnd()) {
        const QRect caret = PositionRect(m_page.Position());
        painter.fillRect(caret, palette().brush(QPalette::Text));
    }
}

void TLinePageView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The scroll ranges depend on the viewport's size.
    updateScrollBars();
}

bool TLinePageView::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        // Keys the page answers itself are not the window's shortcuts while
        // the page has the focus.
        auto *key = static_cast<QKeyEvent *>(event);
        // Shift and keypad are masked out, so Shift+arrow selection counts as a move the page
        // handles itself.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
        const int k = key->key();
        const bool moving = k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Up || k == Qt::Key_Down ||
                            k == Qt::Key_Home || k == Qt::Key_End || k == Qt::Key_PageUp || k == Qt::Key_PageDown;
        bool ours = key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll) ||
                    (moving && (mods == Qt::NoModifier || mods == Qt::ControlModifier));
        if (!m_readOnly)
            ours = ours || key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Paste) ||
                   ((k == Qt::Key_Backspace || k == Qt::Key_Delete || k == Qt::Key_Return || k == Qt::Key_Enter) &&
                    mods == Qt::NoModifier) ||
                   (mods == Qt::NoModifier && !key->text().isEmpty() && key->text().at(0).isPrint());
        if (ours) {
            // An accepted override makes Qt deliver the key to keyPressEvent instead of triggering
            // a window shortcut.
            event->accept();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress && !m_readOnly) {
        // An editable page takes a tab as text, not as a move to the next control.
        auto *key = static_cast<QKeyEvent *>(event);
        // This is caught in event() because QWidget::event would otherwise use Tab to move the
        // focus before keyPressEvent sees it.
        if (key->key() == Qt::Key_Tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            replaceSelection(QStringLiteral("\t"));
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void TLinePageView::moveTo(int pos, bool keepAnchor)
{
    pos = std::clamp(pos, 0, m_page.TextLength());
    // With keepAnchor, the existing anchor stays and the selection grows or shrinks; otherwise the
    // selection collapses to pos.
    m_page.SetAnchorAndPosition(keepAnchor ? m_page.Anchor() : pos, pos);
    EnsureVisible(pos);
}

void TLinePageView::keyPressEvent(QKeyEvent *event)
{
    // The line starts must be current before positions are turned into lines and columns.
    measure();
    if (event->matches(QKeySequence::Copy)) {
        copy();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    if (!m_readOnly) {
        if (event->matches(QKeySequence::Cut)) {
            cut();
            return;
        }
        if (event->matches(QKeySequence::Paste)) {
            paste();
            return;
        }
    }
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool shift = mods & Qt::ShiftModifier;
    const bool control = mods & Qt::ControlModifier;
    const int n = m_page.LineCount();
    const int pos = m_page.Position();
    const int line = lineOfPosition(pos);
    const int column = pos - lineStart(line);
    auto lineLength = [&](int l) { return l < n ? lineStart(l + 1) - lineStart(l) - 1 : 0; };
    // Vertical moves remember the starting column across short lines. From column 8, Down onto a
    // 3-character line lands at 3, and a further Down onto a 20-character line returns to 8.
    auto toLine = [&](int l) {
        l = std::clamp(l, 0, n);
        if (m_wantedColumn < 0)
            m_wantedColumn = column;
        const int wanted = m_wantedColumn;
        moveTo(lineStart(l) + std::min(wanted, lineLength(l)), shift);
        m_wantedColumn = wanted;
    };
    // The page step is one line less than fits in the viewport, and at least 1. At 400 px and 16
    // px lines it is 24 lines.
    const int pageLines = std::max(1, viewport()->height() / std::max(1, m_heights[lsPlain]) - 1);
    switch (event->key()) {
    case Qt::Key_Up:
        toLine(line - 1);
        return;
    case Qt::Key_Down:
        toLine(line + 1);
        return;
    case Qt::Key_PageUp:
        toLine(line - pageLines);
        return;
    case Qt::Key_PageDown:
        toLine(line + pageLines);
        return;
    default:
        break;
    }
    // Any key other than a vertical move forgets the remembered column.
    m_wantedColumn = -1;
    switch (event->key()) {
    case Qt::Key_Left:
        // Without Shift, a selection collapses to its near edge instead of moving one character.
        moveTo(!shift && m_page.SelectionStart() < m_page.SelectionEnd() ? m_page.SelectionStart() : pos - 1, shift);
        return;
    case Qt::Key_Right:
        moveTo(!shift && m_page.SelectionStart() < m_page.SelectionEnd() ? m_page.SelectionEnd() : pos + 1, shift);
        return;
    case Qt::Key_Home:
        moveTo(control ? 0 : lineStart(line), shift);
        return;
    case Qt::Key_End:
        moveTo(control ? m_page.TextLength() : lineStart(line) + lineLength(line), shift);
        return;
    default:
        break;
    }
    if (m_readOnly) {
        // Ignored keys go on to the parent while the page is read-only.
        event->ignore();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Backspace:
        if (m_page.SelectionStart() == m_page.SelectionEnd() && pos > 0)
            m_page.SetAnchorAndPosition(pos - 1, pos);
        replaceSelection(QString());
        return;
    case Qt::Key_Delete:
        if (m_page.SelectionStart() == m_page.SelectionEnd() && pos < m_page.TextLength())
            m_page.SetAnchorAndPosition(pos, pos + 1);
        replaceSelection(QString());
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        replaceSelection(QStringLiteral("\n"));
        return;
    default:
        break;
    }
    const QString text = event->text();
    // Only printable text typed without Ctrl or Alt is inserted.
    if (!control && !(mods & Qt::AltModifier) && !text.isEmpty() && text.at(0).isPrint()) {
        replaceSelection(text);
        return;
    }
    event->ignore();
}

void TLinePageView::replaceSelection(const QString &text)
{
    measure();
    const int n = m_page.LineCount();
    const int start = m_page.SelectionStart();
    const int end = m_page.SelectionEnd();
    const int first = lineOfPosition(start);
    const int last = lineOfPosition(end);
    // The lines from first to last are rebuilt as head + text + tail and split on breaks. For
    // example, with "abc" and "def", selection 1..5 and "X" typed, one line "aXef" replaces both
    // and the caret lands at 2.
    const QString head = first < n ? m_page.LineText(first).left(start - lineStart(first)) : QString();
    const QString tail = last < n ? m_page.LineText(last).mid(end - lineStart(last)) : QString();
    // All new lines take the style of the first line edited.
    const int style = first < n ? m_page.LineStyle(first) : int(lsPlain);
    QString joined = head;
    joined += QString(text).remove(QLatin1Char('\r'));
    joined += tail;
    QStringList lines = joined.split(QLatin1Char('\n'));
    // Past the last line break there is no line: a break typed there ends
    // the new line rather than making another.
    if (last >= n && lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    if (first < n)
        m_page.DeleteLines(first, std::min(last, n - 1) - first + 1);
    // Past the last break with no text, nothing is inserted, so deleting there leaves the page as
    // it was.
    if (first < n || !text.isEmpty())
        m_page.InsertLines(first, lines, std::vector<int>(static_cast<std::size_t>(lines.size()), style));
    // The caret goes after the inserted text, with carriage returns not counted, just as they were
    // removed from the lines.
    const int caret = start + static_cast<int>(QString(text).remove(QLatin1Char('\r')).size());
    m_page.SetAnchorAndPosition(caret, caret);
    measure();
    EnsureVisible(caret);
}

QString TLinePageView::selectedText() const
{
    const int start = m_page.SelectionStart();
    const int end = m_page.SelectionEnd();
    if (end <= start)
        return {};
    const int n = m_page.LineCount();
    const int first = lineOfPosition(start);
    QString text;
    for (int i = first; i < n && lineStart(i) < end; ++i) {
        const int from = std::max(start - lineStart(i), 0);
        const int to = end - lineStart(i);
        const QString line = m_page.LineText(i);
        text += line.mid(from, to - from);
        // A break is added only when the selection runs past the end of this line. In the example
        // above, the selected text is "bc\nd".
        if (to > line.size())
            text += QLatin1Char('\n');
    }
    return text;
}

void TLinePageView::copy()
{
    // The line starts must be current before positions are turned into lines.
    measure();
    const QString text = selectedText();
    // An empty selection leaves the clipboard untouched.
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

void TLinePageView::cut()
{
    if (m_readOnly)
        return;
    copy();
    // copy runs first, so the text is on the clipboard before the lines change.
    replaceSelection(QString());
}

void TLinePageView::paste()
{
    if (m_readOnly)
        return;
    const QString text = QApplication::clipboard()->text();
    // An empty clipboard leaves the selection in place.
    if (!text.isEmpty())
        replaceSelection(text);
}

void TLinePageView::selectAll()
{
    m_page.SetAnchorAndPosition(0, m_page.TextLength());
    viewport()->update();
}

void TLinePageView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    m_wantedColumn = -1;
    const int pos = PositionAt(event->position().toPoint());
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    // Shift extends from the existing anchor; a plain click collapses the selection at the click.
    m_page.SetAnchorAndPosition(extend ? m_page.Anchor() : pos, pos);
    m_dragging = true;
}

void TLinePageView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging || !(event->buttons() & Qt::LeftButton)) {
        QAbstractScrollArea::mouseMoveEvent(event);
        return;
    }
    const int pos = PositionAt(event->position().toPoint());
    m_page.SetAnchorAndPosition(m_page.Anchor(), pos);
    // Dragging past an edge scrolls there, since PositionAt keeps the position inside the text.
    EnsureVisible(pos);
}

void TLinePageView::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void TLinePageView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The double click shows the entry under it; it puts the caret there as
    // a click does and selects no word.
    m_dragging = false;
    if (event->button() != Qt::LeftButton)
        return;
    const int pos = PositionAt(event->position().toPoint());
    m_page.SetAnchorAndPosition(pos, pos);
    Q_EMIT doubleClicked();
}

void TLinePageView::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    // The caret and the selection colours depend on focus, so the viewport is repainted.
    viewport()->update();
}

void TLinePageView::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}
