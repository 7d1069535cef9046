#include "gui/shell/LogPage.h"

#include <QAction>
#include <QMenu>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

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
    m_edit = new QTextEdit(this);
    m_edit->setObjectName(QStringLiteral("LogEdit"));
    m_edit->setReadOnly(true);
    m_edit->setLineWrapMode(QTextEdit::NoWrap);
    m_edit->setPlainText(QStringLiteral("LogEdit - Error Log"));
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
    m_menu->addAction(QStringLiteral("Copy"), m_edit, &QTextEdit::copy);
    m_menu->addAction(QStringLiteral("Select All"), m_edit, &QTextEdit::selectAll);
    m_menu->addSeparator();
    m_menu->addAction(QStringLiteral("Clear Log/Error Page"), this, &TLogPage::clearRequested);
    m_menu->addAction(QStringLiteral("Hide Log/Error Page"), this, &TLogPage::hideRequested);
    connect(m_edit, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_menu->popup(m_edit->viewport()->mapToGlobal(pos)); });
}

void TLogPage::LineAdd(const QString &text) { RichEditLineAdd(m_edit, text, m_colour); }

void TLogPage::Clear() { m_edit->clear(); }

void TLogPage::SetLogFont(const QFont &font, const QColor &colour)
{
    m_colour = colour;
    m_edit->document()->setDefaultFont(font);
    m_edit->setFont(font);
    QTextCursor all(m_edit->document());
    all.select(QTextCursor::Document);
    QTextCharFormat fmt;
    fmt.setFont(font);
    fmt.setForeground(colour);
    all.mergeCharFormat(fmt);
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
