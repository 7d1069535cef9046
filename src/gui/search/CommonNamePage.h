// The Common Name (F7) quick page: the common-name expression and the botanic
// name fragment with their Enable, Includes/Excludes and "Starts with..."
// options, the box colours and the mode label; and the text other programs
// send into its boxes.
#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QRadioButton;
class QToolButton;
class TNamesHistoryCombo;
class TNamesSearchPages;

class TCommonNamePage : public QWidget {
    Q_OBJECT
public:
    TCommonNamePage(TNamesSearchPages &model, QWidget *parent = nullptr);

    TNamesHistoryCombo *CommonBox() const { return m_common; }
    TNamesHistoryCombo *BotanicBox() const { return m_botanic; }
    QLabel *CmnModeLabel() const { return m_modeLabel; }

    // Models to controls.
    void Refresh();
    void CmnEnabledClick();
    void BotEnabledClick();
    void CmnEraseBtnClick();
    void BotEraseBtnClick();
    // Text from another program: kind 0 botanic, 1 common; only while the
    // page shows (the caller knows). Returns true when a box took it.
    bool AcceptSentName(int kind, const QString &text, bool pageShowing);

Q_SIGNALS:
    void startSearch();
    void keyPressed();

private:
    void colourBoxes();
    void refreshModeLabel();

    TNamesSearchPages &m_model;
    TNamesHistoryCombo *m_common = nullptr;
    TNamesHistoryCombo *m_botanic = nullptr;
    QCheckBox *m_cmnEnabled = nullptr;
    QRadioButton *m_cmnInc = nullptr;
    QRadioButton *m_cmnExc = nullptr;
    QCheckBox *m_cmnStart = nullptr;
    QToolButton *m_cmnErase = nullptr;
    QCheckBox *m_botEnabled = nullptr;
    QRadioButton *m_botInc = nullptr;
    QRadioButton *m_botExc = nullptr;
    QCheckBox *m_botStart = nullptr;
    QToolButton *m_botErase = nullptr;
    QLabel *m_modeLabel = nullptr;
    QWidget *m_cmnGroup = nullptr;
    QWidget *m_botGroup = nullptr;
    bool m_refreshing = false;
};
