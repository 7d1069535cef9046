#include "gui/info/TextEditPage.h"

#include "gui/shell/GuiPrompts.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>
#include <QTimer>

#include <algorithm>
#include <iterator>
#include <utility>

double TFontMeasure::TextWidth(const QString &text) const
{
    if (const auto known = m_widths.constFind(text); known != m_widths.cend())
        return *known;
    if (m_widths.size() >= 256) // texts of all kinds measured: start again
        m_widths.clear();
    const double width = QFontMetricsF(m_font).horizontalAdvance(text);
    m_widths.insert(text, width);
    return width;
}

TTextEditPage::TTextEditPage(QTextEdit *edit) : m_edit(edit)
{
    m_edit->setAcceptRichText(false);
}

TTextEditPage::~TTextEditPage()
{
    // The timer belongs to the edit, which may outlive the page.
    delete m_flushTimer;
}

namespace {

bool sameEmphasis(const tEmphasisSettings &a, const tEmphasisSettings &b)
{
    return a.Emphasize == b.Emphasize && a.Face == b.Face && a.ColorPlant == b.ColorPlant &&
           a.ColorSyn == b.ColorSyn && a.ColorComm == b.ColorComm && a.SizePnum == b.SizePnum &&
           a.SizeName == b.SizeName && a.SizeSyn == b.SizeSyn && a.SizeComm == b.SizeComm;
}

// Text in a fixed-pitch font is laid out without the shaper where its script
// allows (scripts that need shaping still get it): such a font has no kerning
// or ligatures to apply, and shaping is most of the cost of laying out a
// page's lines. Proportional faces (the emphasised names) keep their kerning.
QFont shapedFont(QFont f)
{
    if (QFontInfo(f).fixedPitch())
        f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

} // namespace

void TTextEditPage::SetFonts(const tFontSpec &pageFont, const tEmphasisSettings &emphasis)
{
    // Every plant shown sets the fonts again; a document given its font
    // anew lays itself out again, so the same fonts change nothing.
    if (pageFont == m_pageFont && sameEmphasis(emphasis, m_emphasis) &&
        m_edit->document()->defaultFont() == shapedFont(FontFromSpec(pageFont)))
        return;
    m_pageFont = pageFont;
    m_emphasis = emphasis;
    m_formatsValid = false;
    QFont f = shapedFont(FontFromSpec(pageFont));
    m_edit->document()->setDefaultFont(f);
    m_edit->setFont(f);
}

QTextCharFormat TTextEditPage::StyleFormat(int style) const
{
    const tLineFont lf = LineStyleFont(m_pageFont, m_emphasis, style);
    QTextCharFormat fmt;
    fmt.setFontFamilies({lf.face});
    fmt.setFontPointSize(lf.size);
    fmt.setFontWeight(lf.bold ? QFont::Bold : QFont::Normal);
    fmt.setFontItalic(lf.italic);
    fmt.setForeground(ColourFromBGR(lf.colour));
    QFont f(lf.face);
    f.setPointSizeF(lf.size);
    f.setBold(lf.bold);
    f.setItalic(lf.italic);
    fmt.setFontStyleStrategy(shapedFont(f).styleStrategy());
    return fmt;
}

void TTextEditPage::SetTabStops(const tDescrTabs &points)
{
    m_tabs = points;
    QTextDocument *doc = m_edit->document();
    QTextOption option = doc->defaultTextOption();
    const double ppi = m_edit->logicalDpiX() > 0 ? m_edit->logicalDpiX() : 96;
    QList<QTextOption::Tab> tabs;
    for (double pt : points)
        if (pt > 0)
            tabs << QTextOption::Tab(pt * ppi / 72.0, QTextOption::LeftTab);
    if (option.tabs() == tabs && option.wrapMode() == QTextOption::NoWrap)
        return; // set again, the same tabs would have the document laid out again
    option.setTabs(tabs);
    option.setWrapMode(QTextOption::NoWrap);
    doc->setDefaultTextOption(option);
}

namespace {

// A page line holds no line break: what follows one is dropped.
QString pageLine(const QString &text)
{
    QString line = text;
    const qsizetype cut = line.indexOf(QLatin1Char('\n'));
    if (cut >= 0)
        line.truncate(cut);
    if (line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    return line;
}

// Lines written in one go from this many on leave no undo steps: undoing a
// search run line by line means nothing, and the steps would hold a second
// copy of the whole list.
constexpr std::size_t kNoUndoLines = 64;

} // namespace

int TTextEditPage::documentLines() const
{
    return m_replacePending ? 0 : std::max(0, m_edit->document()->blockCount() - 1);
}

int TTextEditPage::LineCount() const { return documentLines() + static_cast<int>(m_pending.size()); }

QString TTextEditPage::LineText(int line) const
{
    const int inDocument = documentLines();
    if (line >= inDocument && line < LineCount())
        return m_pending[static_cast<std::size_t>(line - inDocument)].text;
    if (line < 0 || line >= inDocument)
        return {};
    return m_edit->document()->findBlockByNumber(line).text();
}

int TTextEditPage::LineStyle(int line) const
{
    const int inDocument = documentLines();
    if (line >= inDocument && line < LineCount())
        return m_pending[static_cast<std::size_t>(line - inDocument)].style;
    if (line < 0 || line >= inDocument)
        return lsPlain;
    const int s = m_edit->document()->findBlockByNumber(line).userState();
    return s >= 0 && s <= 5 ? s : lsPlain;
}

void TTextEditPage::AppendLine(const QString &text, int style) { InsertLine(LineCount(), text, style); }

void TTextEditPage::InsertLine(int before, const QString &text, int style)
{
    InsertLines(before, QStringList{text}, std::vector<int>{style});
}

void TTextEditPage::InsertLines(int before, const QStringList &lines, const std::vector<int> &styles)
{
    if (lines.isEmpty())
        return;
    before = std::clamp(before, 0, LineCount());
    std::vector<tPendingLine> block;
    block.reserve(static_cast<std::size_t>(lines.size()));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto k = static_cast<std::size_t>(i);
        block.push_back({pageLine(lines.at(i)), std::clamp(k < styles.size() ? styles[k] : int(lsPlain), 0, 5)});
    }
    const int inDocument = documentLines();
    if (m_updateDepth > 0 && before >= inDocument) {
        for (const tPendingLine &l : block)
            m_pendingLength += static_cast<int>(l.text.size()) + 1;
        m_pending.insert(m_pending.begin() + (before - inDocument), std::make_move_iterator(block.begin()),
                         std::make_move_iterator(block.end()));
        // Lines for an empty page wait for the end of the update, when they
        // make a new document at once (see Flush); the view is hidden meanwhile.
        if (inDocument > 0)
            scheduleFlush();
        return;
    }
    Flush();
    insertIntoDocument(before, block);
}

void TTextEditPage::insertIntoDocument(int before, const std::vector<tPendingLine> &lines)
{
    QTextDocument *doc = m_edit->document();
    const bool undo = doc->isUndoRedoEnabled();
    if (lines.size() >= kNoUndoLines)
        doc->setUndoRedoEnabled(false);
    // Insert at the start of block `before` (the last, empty block appends):
    // each text, then a break; the line that stood at `before` moves down
    // with its style.
    QTextBlock at = doc->findBlockByNumber(before);
    const int movedStyle = before < documentLines() ? at.userState() : -1;
    QTextCursor c(at);
    c.beginEditBlock();
    writeLines(c, lines, movedStyle);
    c.endEditBlock();
    if (lines.size() >= kNoUndoLines)
        doc->setUndoRedoEnabled(undo);
}

// Each line its text in its style's format, then a break; the block the
// cursor ends in takes `stateAfter` (-1 for the empty block after the last
// line, or the style of the line the new ones were put before).
void TTextEditPage::writeLines(QTextCursor &c, const std::vector<tPendingLine> &lines, int stateAfter)
{
    makeFormats();
    // The lines of a short page (a plant's description) keep the glyphs of
    // their layout: by default a block's layout drops them, and every paint
    // of the page would shape each line again. Long pages keep the memory.
    const bool keepGlyphs = lines.size() < kNoUndoLines;
    for (const tPendingLine &l : lines) {
        const QTextCharFormat &fmt = m_formats[static_cast<std::size_t>(l.style)];
        c.insertText(l.text, fmt);
        c.insertBlock(c.blockFormat(), fmt);
        QTextBlock line = c.block().previous();
        line.setUserState(l.style);
        if (keepGlyphs)
            line.layout()->setCacheEnabled(true);
    }
    c.block().setUserState(stateAfter);
}

void TTextEditPage::makeFormats()
{
    if (m_formatsValid)
        return;
    for (int s = 0; s < 6; ++s)
        m_formats[static_cast<std::size_t>(s)] = StyleFormat(s);
    m_formatsValid = true;
}

void TTextEditPage::fillDocument(QTextDocument *doc, const std::vector<tPendingLine> &lines)
{
    QTextCursor c(doc);
    c.beginEditBlock();
    writeLines(c, lines, -1);
    c.endEditBlock();
}

void TTextEditPage::scheduleFlush()
{
    if (!m_flushTimer) {
        m_flushTimer = new QTimer(m_edit);
        m_flushTimer->setSingleShot(true);
        // Long enough that a run writes many lines per document edit.
        m_flushTimer->setInterval(250);
        QObject::connect(m_flushTimer, &QTimer::timeout, m_edit, [this] { Flush(); });
    }
    if (!m_flushTimer->isActive())
        m_flushTimer->start();
}

// The page's old lines and its new ones in one document edit: cleared
// first, the view would lay out an empty page, hide its scroll bar, and lay
// out the new lines twice when the bar comes back.
void TTextEditPage::replaceDocument(const std::vector<tPendingLine> &lines)
{
    QTextDocument *doc = m_edit->document();
    // As after a clear: no undo step leads back to the page before.
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    QTextCursor c(doc);
    c.beginEditBlock();
    c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    // The first line's block kept the old first line's formats.
    c.setBlockFormat(QTextBlockFormat());
    c.setBlockCharFormat(QTextCharFormat());
    writeLines(c, lines, -1);
    c.endEditBlock();
    doc->setUndoRedoEnabled(undo);
    doc->setModified(false);
}

void TTextEditPage::Flush()
{
    if (m_flushTimer)
        m_flushTimer->stop();
    if (m_replacePending && m_pending.empty() && m_edit) {
        m_replacePending = false;
        clearDocument();
        return;
    }
    if (m_pending.empty() || !m_edit)
        return;
    std::vector<tPendingLine> lines;
    lines.swap(m_pending);
    m_pendingLength = 0;
    if (std::exchange(m_replacePending, false)) {
        if (lines.size() < kNoUndoLines) {
            replaceDocument(lines);
            return;
        }
        clearDocument(); // many lines make a new document below
    }
    if (documentLines() > 0 || lines.size() < kNoUndoLines) {
        insertIntoDocument(documentLines(), lines);
        return;
    }
    // An empty page gets a new document, filled before any view lays it out:
    // lines put into a document on show cost several times more.
    QPointer<QTextDocument> old = m_edit->document();
    const bool ours = old->parent() == m_edit; // the edit deletes the one it made
    auto *doc = new QTextDocument(m_edit);
    doc->setDefaultFont(old->defaultFont());
    doc->setDefaultTextOption(old->defaultTextOption());
    doc->setUndoRedoEnabled(false);
    fillDocument(doc, lines);
    doc->setUndoRedoEnabled(true);
    m_edit->setDocument(doc);
    if (old && ours)
        delete old;
}

void TTextEditPage::DeleteLines(int first, int count)
{
    Flush();
    const int n = LineCount();
    if (first < 0) {
        count += first;
        first = 0;
    }
    count = std::min(count, n - first);
    if (count <= 0)
        return;
    QTextDocument *doc = m_edit->document();
    QTextCursor c(doc->findBlockByNumber(first));
    c.setPosition(doc->findBlockByNumber(first + count).position(), QTextCursor::KeepAnchor);
    c.removeSelectedText();
}

void TTextEditPage::SetLineStyle(int line, int style)
{
    if (line < 0 || line >= LineCount())
        return;
    style = std::clamp(style, 0, 5);
    // A line still waiting for the document takes its style with it: one
    // document edit for the whole block instead of one per line restyled.
    if (const int inDocument = documentLines(); line >= inDocument) {
        m_pending[static_cast<std::size_t>(line - inDocument)].style = style;
        return;
    }
    QTextBlock b = m_edit->document()->findBlockByNumber(line);
    QTextCursor c(b);
    c.setPosition(b.position() + b.length() - 1, QTextCursor::KeepAnchor);
    c.setCharFormat(StyleFormat(style));
    b.setUserState(style);
}

void TTextEditPage::RefreshStyles()
{
    BeginUpdate();
    for (int i = 0, n = LineCount(); i < n; ++i)
        SetLineStyle(i, LineStyle(i));
    EndUpdate();
}

void TTextEditPage::Clear()
{
    if (m_flushTimer)
        m_flushTimer->stop();
    m_pending.clear();
    m_pendingLength = 0;
    // Within an update the old lines stay until the new ones replace them.
    if (m_updateDepth > 0 && m_edit->document()->blockCount() > 1) {
        m_replacePending = true;
        return;
    }
    m_replacePending = false;
    clearDocument();
}

void TTextEditPage::clearDocument()
{
    m_edit->document()->clear();
    SetTabStops(m_tabs);
}

int TTextEditPage::SelectionStart() const { return m_replacePending ? 0 : m_edit->textCursor().selectionStart(); }

int TTextEditPage::SelectionEnd() const { return m_replacePending ? 0 : m_edit->textCursor().selectionEnd(); }

void TTextEditPage::SetSelection(int start, int end)
{
    if (end < start)
        std::swap(start, end);
    Flush();
    const int len = TextLength();
    start = std::clamp(start, 0, len);
    end = std::clamp(end, start, len);
    QTextCursor c(m_edit->document());
    // The caret stands at the start of the selection.
    c.setPosition(end);
    c.setPosition(start, QTextCursor::KeepAnchor);
    m_edit->setTextCursor(c);
}

int TTextEditPage::TextLength() const
{
    const int inDocument = m_replacePending ? 0 : std::max(0, m_edit->document()->characterCount() - 1);
    return inDocument + m_pendingLength;
}

void TTextEditPage::ScrollToCaret()
{
    Flush();
    m_edit->ensureCursorVisible();
}

void TTextEditPage::BeginUpdate()
{
    if (m_updateDepth++ == 0)
        m_edit->setUpdatesEnabled(false);
}

void TTextEditPage::EndUpdate()
{
    if (m_updateDepth > 0 && --m_updateDepth == 0) {
        Flush();
        m_edit->setUpdatesEnabled(true);
    }
}
