/*
 * Shows the error log as a read-only line view that fills the page. Its pop-up menu's Save, Font,
 * Clear and Hide entries only emit signals, while Copy and Select All act on the view itself.
 * LineAdd turns a format into a look, and addLines splits the text at its breaks into page lines.
 */
#include "gui/shell/LogPage.h"

#include "gui/search/LinePageView.h"

#include <QAction>
#include <QMenu>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

// Writes through a cursor of its own at the document's end, so the box's own cursor and selection
// stay where they are. Only the foreground changes, and only for a valid colour. Moving the scroll
// bar to its maximum brings the new line into view.
void RichEditLineAdd(QTextEdit *which, const QString &what, const QColor &colour)
{
    if (!which)
        return;
    QTextCursor c(which->document());
    c.movePosition(QTextCursor::End);
    QTextCharFormat fmt = c.charFormat();
    if (colour.isValid())
        fmt.setForeground(colour);
    c.insertText(what, fmt);
    c.insertBlock();
    QScrollBar *bar = which->verticalScrollBar();
    if (bar)
        bar->setValue(bar->maximum());
}

TLogPage::TLogPage(QWidget *parent) : QWidget(parent)
{
    m_edit = new TLinePageView(this);
    m_edit->setObjectName(QStringLiteral("LogEdit"));
    m_edit->setReadOnly(true);
    m_edit->SetSingleFont(m_edit->font(), m_colour);
    m_edit->Page().AppendLine(QStringLiteral("LogEdit - Error Log"), lsPlain);
    m_edit->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_edit);

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("LogPopupMenu"));
    QAction *save = m_menu->addAction(QStringLiteral("Save"), this, &TLogPage::saveRequested);
    save->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    m_menu->addAction(QStringLiteral("Font..."), this, &TLogPage::fontRequested);
    m_menu->addSeparator();
    m_menu->addAction(QStringLiteral("Copy"), m_edit, &TLinePageView::copy);
    m_menu->addAction(QStringLiteral("Select All"), m_edit, &TLinePageView::selectAll);
    m_menu->addSeparator();
    m_menu->addAction(QStringLiteral("Clear Log/Error Page"), this, &TLogPage::clearRequested);
    m_menu->addAction(QStringLiteral("Hide Log/Error Page"), this, &TLogPage::hideRequested);
    // The position comes in viewport coordinates, so it is mapped from the viewport, not from the
    // view.
    connect(m_edit, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_menu->popup(m_edit->viewport()->mapToGlobal(pos)); });
}

RichPage &TLogPage::Page() const { return m_edit->Page(); }

// Example: "a\r\nb\rc" gives the lines "a", "b" and "c". Text with no break goes in whole, and a
// trailing break adds an empty last line.
void TLogPage::addLines(const QString &text, int look)
{
    TLinePage &page = m_edit->Page();
    // A break inside the text starts a new line, as it does in a rich-text
    // box; nothing after it is lost. "\r\n" is one break.
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r') && c != QChar::ParagraphSeparator &&
            c != QChar::LineSeparator)
            continue;
        page.AppendLineInLook(text.mid(from, i - from), look);
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        from = i + 1;
    }
    page.AppendLineInLook(from == 0 ? text : text.mid(from), look);
    m_edit->FollowEnd();
}

void TLogPage::LineAdd(const QString &text) { addLines(text, lsPlain); }

void TLogPage::LineAdd(const QString &text, const QTextCharFormat &format)
{
    tLineLook look;
    if (format.hasProperty(QTextFormat::ForegroundBrush))
        look.colour = format.foreground().color();
    look.bold = format.fontWeight() >= QFont::DemiBold;
    look.italic = format.fontItalic();
    look.underline = format.fontUnderline();
    // Bold means DemiBold or heavier. A format with no colour, bold, italic or underline equals
    // the default look and is added as plain, so no look is registered for it.
    addLines(text, look == tLineLook{} ? int(lsPlain) : m_edit->Page().AddLook(look));
}

void TLogPage::Clear() { m_edit->Page().Clear(); }

void TLogPage::SetLogFont(const QFont &font, const QColor &colour)
{
    // The colour goes both into the view's single font and into the palette's Text role.
    m_colour = colour;
    m_edit->SetSingleFont(font, colour);
    QPalette pal = m_edit->palette();
    pal.setColor(QPalette::Text, colour);
    m_edit->setPalette(pal);
}

void TLogPage::SetBackground(const QColor &colour)
{
    QPalette pal = m_edit->palette();
    pal.setColor(QPalette::Base, colour);
    m_edit->setPalette(pal);
}

QString TLogPage::PlainText() const { return m_edit->Page().PlainText(); }

int TLogPage::LineCount() const { return m_edit->Page().LineCount(); }
