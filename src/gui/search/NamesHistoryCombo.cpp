/*
 * An editable combo box that mirrors a TComboHistory model. Typing or picking an item writes the
 * text into the model and emits textEdited. Enter stores the text through the model's Enter and
 * emits entered with the text Enter returns. Refresh copies the model's items, index and text back
 * into the widget. m_refreshing keeps the signals that Refresh itself causes from writing back
 * into the model. The pop-up menu commands change the model first and then call Refresh.
 */
#include "gui/search/NamesHistoryCombo.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

TNamesHistoryCombo::TNamesHistoryCombo(TComboHistory &history, const QString &objectName, QWidget *parent)
    : QComboBox(parent), m_history(history)
{
    setObjectName(objectName);
    setEditable(true);
    // With NoInsert, Enter adds no item by itself; the list shows only what the history holds
    // after Enter and Refresh.
    setInsertPolicy(QComboBox::NoInsert);
    setMinimumContentsLength(24);

    m_menu = new QMenu(this);
    m_menu->addAction(QStringLiteral("Remove"), this, &TNamesHistoryCombo::Remove1Click);
    m_menu->addAction(QStringLiteral("Clear All"), this, &TNamesHistoryCombo::Clear1Click);
    m_menu->addSeparator();
    m_menu->addAction(QStringLiteral("Copy"), this, &TNamesHistoryCombo::Copy1Click);
    m_menu->addAction(QStringLiteral("Paste"), this, &TNamesHistoryCombo::Paste1Click);

    connect(this, &QComboBox::editTextChanged, this, [this](const QString &text) {
        // clear, addItems and setEditText in Refresh all fire editTextChanged; the flag stops them
        // from rewriting the history or emitting textEdited.
        if (m_refreshing)
            return;
        m_history.SetText(text);
        Q_EMIT textEdited();
    });
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        // If the widget's rows and the model's items differ and the index falls outside them, the
        // model is left alone and only textEdited is emitted.
        if (index >= 0 && index < m_history.Items().size())
            m_history.SetText(m_history.Items().at(index));
        Q_EMIT textEdited();
    });
    Refresh();
}

void TNamesHistoryCombo::Refresh()
{
    m_refreshing = true;
    const QStringList &items = m_history.Items();
    // The items are rebuilt only when the count or any text differs. For example, a model of
    // ["a","b"] against a widget of ["a","c"] is cleared and re-added; an equal list is left
    // untouched.
    bool same = count() == items.size();
    for (int i = 0; same && i < items.size(); ++i)
        same = itemText(i) == items.at(i);
    if (!same) {
        clear();
        addItems(items);
    }
    if (m_history.ItemIndex() >= 0 && m_history.ItemIndex() < count())
        setCurrentIndex(m_history.ItemIndex());
    // The text is set after the index because setCurrentIndex replaces the edit text with the
    // item's text; this puts back the model's text when the two differ.
    if (currentText() != m_history.Text())
        setEditText(m_history.Text());
    m_refreshing = false;
}

void TNamesHistoryCombo::keyPressEvent(QKeyEvent *event)
{
    Q_EMIT keyPressed();
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        // The box's text is written into the model first, so that Enter stores what is typed now;
        // Refresh then shows the history as Enter left it.
        m_history.SetText(currentText());
        const QString text = m_history.Enter();
        Refresh();
        Q_EMIT entered(text);
        return;
    }
    QComboBox::keyPressEvent(event);
}

void TNamesHistoryCombo::contextMenuEvent(QContextMenuEvent *event)
{
    m_menu->popup(event->globalPos());
    event->accept();
}

void TNamesHistoryCombo::Remove1Click()
{
    // Remove works on the model's current text, so the box's text is pushed into the model first.
    m_history.SetText(currentText());
    m_history.Remove();
    Refresh();
    Q_EMIT textEdited();
}

void TNamesHistoryCombo::Clear1Click()
{
    m_history.ClearAll();
    Refresh();
    Q_EMIT textEdited();
}

void TNamesHistoryCombo::Copy1Click()
{
    // Only the selected part is copied; with no selection the clipboard keeps what it had.
    const QString selected = lineEdit() ? lineEdit()->selectedText() : QString();
    if (!selected.isEmpty())
        QApplication::clipboard()->setText(selected);
}

void TNamesHistoryCombo::Paste1Click()
{
    // Pasting goes through the line edit, so it fires editTextChanged and reaches the history like
    // typed text does.
    if (lineEdit())
        lineEdit()->insert(QApplication::clipboard()->text());
}
