// LogPage: the "Log/Errors" page of the main window, the rich-text box
// LogEdit with its pop-up menu.
#pragma once

#include <QTextEdit>
#include <QWidget>

class QAction;
class QMenu;

class TLogPage : public QWidget {
    Q_OBJECT
public:
    explicit TLogPage(QWidget *parent = nullptr);

    QTextEdit *LogEdit() const { return m_edit; }
    QMenu *PopupMenu() const { return m_menu; }

    // Appends text and a line break at the end, in the page's text colour.
    void LineAdd(const QString &text);
    void Clear();
    // Font and colours of the whole text, and the default for new lines.
    void SetLogFont(const QFont &font, const QColor &colour);
    void SetBackground(const QColor &colour);
    QColor TextColour() const { return m_colour; }
    QString PlainText() const { return m_edit->toPlainText(); }

Q_SIGNALS:
    void saveRequested();
    void fontRequested();
    void clearRequested();
    void hideRequested();

private:
    QTextEdit *m_edit = nullptr;
    QMenu *m_menu = nullptr;
    QColor m_colour = Qt::red;
};

// Appends text plus a line break at the end of any rich-text box.
void RichEditLineAdd(QTextEdit *which, const QString &what, const QColor &colour = QColor());
