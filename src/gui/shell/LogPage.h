// LogPage: the "Log/Errors" page of the main window, the page LogEdit with
// its pop-up menu. The page is a line view over the lines in memory
// (TLinePageView), so a long log costs what keeping its lines costs: a line
// is laid out only when it is drawn.
#pragma once

#include "core/support/RichPage.h"

#include <QColor>
#include <QTextEdit>
#include <QWidget>

class QMenu;
class QTextCharFormat;
class TLinePageView;

class TLogPage : public QWidget {
    Q_OBJECT
public:
    explicit TLogPage(QWidget *parent = nullptr);

    TLinePageView *LogEdit() const { return m_edit; }
    // The lines of the page, for finding, printing and saving.
    RichPage &Page() const;
    QMenu *PopupMenu() const { return m_menu; }

    // Appends text and a line break at the end, in the page's text colour,
    // and scrolls the newest line into view. A text holding line breaks
    // becomes as many lines.
    void LineAdd(const QString &text);
    // The same in a format of its own: colour, bold, italic, underline (the
    // rest is the page's font); a colour left unset is the page's.
    void LineAdd(const QString &text, const QTextCharFormat &format);
    void Clear();
    // Font and colour of the page's text (lines added in a format of their
    // own keep their colour and emphasis, in the new font).
    void SetLogFont(const QFont &font, const QColor &colour);
    void SetBackground(const QColor &colour);
    QColor TextColour() const { return m_colour; }
    // Every line followed by a line break.
    QString PlainText() const;
    int LineCount() const;

Q_SIGNALS:
    void saveRequested();
    void fontRequested();
    void clearRequested();
    void hideRequested();

private:
    void addLines(const QString &text, int look);

    TLinePageView *m_edit = nullptr;
    QMenu *m_menu = nullptr;
    QColor m_colour = Qt::red;
};

// Appends text plus a line break at the end of any rich-text box.
void RichEditLineAdd(QTextEdit *which, const QString &what, const QColor &colour = QColor());
