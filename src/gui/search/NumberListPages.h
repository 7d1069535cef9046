// The Plant Number (F8) and Growers (Shift+F6) quick pages: a number list
// with its history, the label that loads the full range on a double click,
// and the erase button.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QWidget>

#include <functional>

class TComboHistory;
class TNamesHistoryCombo;

// A label that reports double clicks.
class TNumberListLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
Q_SIGNALS:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};

class TNumberListPage : public QWidget {
    Q_OBJECT
public:
    // growers: the Growers page (names and example of growers), else plants.
    TNumberListPage(TComboHistory &history, bool growers, QWidget *parent = nullptr);

    TNamesHistoryCombo *NumberBox() const { return m_box; }
    TNumberListLabel *NumbersLabel() const { return m_label; }
    // The count of the full range ("Plant Numbers (1 to %d)" on the plant page).
    void SetCount(int count);
    int Count() const { return m_count; }
    void Refresh();

    // The Growers page's options: "PreClear Log Page" (on at start) and
    // "Copy to Summary List" (off); nullptr on the plant page.
    QCheckBox *ClearLogChk() const { return m_clearLog; }
    QCheckBox *SummaryCopyChk() const { return m_summaryCopy; }

    void NumbersLabelDblClick(); // "1..%d" into the box
    void EraseButtonClick();

Q_SIGNALS:
    void startSearch();
    void keyPressed();

private:
    TComboHistory &m_history;
    bool m_growers = false;
    int m_count = 0;
    TNamesHistoryCombo *m_box = nullptr;
    TNumberListLabel *m_label = nullptr;
    QLabel *m_rangeLabel = nullptr;
    QCheckBox *m_clearLog = nullptr;
    QCheckBox *m_summaryCopy = nullptr;
};
