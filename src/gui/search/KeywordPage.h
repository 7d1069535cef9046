// The Keyword (F6) and Common Name (F7) quick pages: views over the
// expression boxes of TNamesSearchPages.
#pragma once

#include <QWidget>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QRadioButton;
class QToolButton;
class TNamesHistoryCombo;
class TNamesSearchPages;

// The operator lines both pages show.
QWidget *MakeOperatorLabels(bool commonPage, QWidget *parent);

class TKeywordPage : public QWidget {
    Q_OBJECT
public:
    TKeywordPage(TNamesSearchPages &model, QWidget *parent = nullptr);
    TNamesHistoryCombo *KeyWordBox() const { return m_box; }
    void Refresh();
    void KeywordClearButtonClick();

Q_SIGNALS:
    void startSearch();
    void keyPressed();

private:
    TNamesSearchPages &m_model;
    TNamesHistoryCombo *m_box = nullptr;
};
