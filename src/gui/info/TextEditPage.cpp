#include "gui/info/TextEditPage.h"

#include "gui/shell/GuiPrompts.h"

#include <QFontMetricsF>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>

double TFontMeasure::TextWidth(const QString &text) const { return QFontMetricsF(m_font).horizontalAdvance(text); }

TTextEditPage::TTextEditPage(QTextEdit *edit) : m_edit(edit)
{
    m_edit->setAcceptRichText(false);
}

void TTextEditPage::SetFonts(const tFontSpec &pageFont, const tEmphasisSettings &emphasis)
{
    m_pageFont = pageFont;
    m_emphasis = emphasis;
    QFont f = FontFromSpec(pageFont);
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
    option.setTabs(tabs);
    option.setWrapMode(QTextOption::NoWrap);
    doc->setDefaultTextOption(option);
}

int TTextEditPage::LineCount() const { return std::max(0, m_edit->document()->blockCount() - 1); }

QString TTextEditPage::LineText(int line) const
{
    if (line < 0 || line >= LineCount())
        return {};
    return m_edit->document()->findBlockByNumber(line).text();
}

int TTextEditPage::LineStyle(int line) const
{
    if (line < 0 || line >= LineCount())
        return lsPlain;
    const int s = m_edit->document()->findBlockByNumber(line).userState();
    return s >= 0 && s <= 5 ? s : lsPlain;
}

void TTextEditPage::AppendLine(const QString &text, int style) { InsertLine(LineCount(), text, style); }

void TTextEditPage::InsertLine(int before, const QString &text, int style)
{
    QTextDocument *doc = m_edit->document();
    before = std::clamp(before, 0, LineCount());
    style = std::clamp(style, 0, 5);
    QString line = text;
    const qsizetype cut = line.indexOf(QLatin1Char('\n'));
    if (cut >= 0)
        line.truncate(cut);
    if (line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    // Insert at the start of block `before` (the last, empty block appends):
    // the text, then a break; the new line is the block the text went into.
    // The line now at `before` moves one down with its style.
    const int movedStyle = before < LineCount() ? LineStyle(before) : -1;
    QTextCursor c(doc->findBlockByNumber(before));
    c.beginEditBlock();
    const QTextCharFormat fmt = StyleFormat(style);
    c.insertText(line, fmt);
    c.insertBlock(c.blockFormat(), fmt);
    c.endEditBlock();
    doc->findBlockByNumber(before).setUserState(style);
    doc->findBlockByNumber(before + 1).setUserState(movedStyle);
}

void TTextEditPage::DeleteLines(int first, int count)
{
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
    m_edit->document()->clear();
    SetTabStops(m_tabs);
}

int TTextEditPage::SelectionStart() const { return m_edit->textCursor().selectionStart(); }

int TTextEditPage::SelectionEnd() const { return m_edit->textCursor().selectionEnd(); }

void TTextEditPage::SetSelection(int start, int end)
{
    if (end < start)
        std::swap(start, end);
    const int len = TextLength();
    start = std::clamp(start, 0, len);
    end = std::clamp(end, start, len);
    QTextCursor c(m_edit->document());
    // The caret stands at the start of the selection.
    c.setPosition(end);
    c.setPosition(start, QTextCursor::KeepAnchor);
    m_edit->setTextCursor(c);
}

int TTextEditPage::TextLength() const { return std::max(0, m_edit->document()->characterCount() - 1); }

void TTextEditPage::ScrollToCaret() { m_edit->ensureCursorVisible(); }

void TTextEditPage::BeginUpdate()
{
    if (m_updateDepth++ == 0)
        m_edit->setUpdatesEnabled(false);
}

void TTextEditPage::EndUpdate()
{
    if (m_updateDepth > 0 && --m_updateDepth == 0)
        m_edit->setUpdatesEnabled(true);
}
