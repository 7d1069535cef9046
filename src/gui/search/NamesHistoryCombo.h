// A quick-search combo box with its history: a view over TComboHistory. Enter
// saves the text to the history and reports it; the pop-up menu offers
// "Remove", "Clear All", "Copy" and "Paste".
#pragma once

#include "core/search/ComboHistory.h"

#include <QComboBox>

class QMenu;

class TNamesHistoryCombo : public QComboBox {
    Q_OBJECT
public:
    TNamesHistoryCombo(TComboHistory &history, const QString &objectName, QWidget *parent = nullptr);

    TComboHistory &History() { return m_history; }
    // Brings the items and the text into line with the model.
    void Refresh();
    QMenu *PopupMenu() const { return m_menu; }

    // The pop-up commands (also for tests).
    void Remove1Click();
    void Clear1Click();
    void Copy1Click();
    void Paste1Click();

Q_SIGNALS:
    // Enter was pressed; the text is saved to the history.
    void entered(const QString &text);
    // Any key press (the "Full Reset" button follows it).
    void keyPressed();
    // The text changed, by typing or through the menu.
    void textEdited();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    TComboHistory &m_history;
    QMenu *m_menu = nullptr;
    bool m_refreshing = false;
};
