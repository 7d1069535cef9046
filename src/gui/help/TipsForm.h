// TipsForm: the "Plantora Tips" window, a small stay-on-top tool window that
// shows one numbered tip at a time from the tips file, with Prev, Next, a
// random tip on a right-click of either, a pick list with a search, and a
// fade in and out. What a tip holds and how the file is read are the core's
// (core/help/TipsFile.h); the window reads the file again for each tip.
#pragma once

#include "core/help/TipsFile.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QTimer;
class QToolButton;

class TTipsForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 1054;

    // fileName: the tips file; the tips are counted here, once.
    explicit TTipsForm(const QString &fileName, QWidget *parent = nullptr);

    void ShowNextTip();
    void ShowPreviousTip();
    // Shows a tip drawn at random (a right-click on "Next Tip" or "Prev Tip").
    void ShowRandomTip();
    // The pick list of every tip title ("Pick").
    void ShowTipList();
    int GetCurrentTip() const { return m_current; }
    void SetCurrentTip(int tip) { m_current = tip; }
    int GetTipCount() const { return m_count; }
    void SetSmallFonts(bool small);
    bool GetSmallFonts() const { return m_small; }
    void SetFlatMode(bool flat);
    // The menu check that "Show on Startup" mirrors.
    void SetShowOnStartup(bool on);
    // Closes at once, without the fade (the program's close sequence).
    void HideTipsForm();
    bool ListMode() const { return m_listMode; }
    // 0 fading in, 1 shown, 2 fading out.
    int FadeState() const { return m_fade; }

    // The parts a test reaches.
    QTextEdit *TitleView() const { return m_title; }
    QTextEdit *TextView() const { return m_text; }
    QLineEdit *SearchBox() const { return m_search; }
    QPushButton *YesButton() const { return m_yes; }
    QPushButton *NextButton() const { return m_next; }
    QWidget *ButtonPanel() const { return m_buttonPanel; }
    QWidget *SearchPanel() const { return m_searchPanel; }

Q_SIGNALS:
    // The "Show on Startup" box was clicked.
    void showOnStartupClicked(bool on);
    // The current tip changed ("CurrentTip").
    void currentTipChanged(int tip);
    void smallFontsChanged(bool small);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showTip();
    void restoreDefaults();
    void applyFont(QTextEdit *edit, const tTipFont &font);
    void setListMode(bool on);
    void pickFromList();
    void findNext();
    void fadeTick();
    void presentWindow();

    TTipsFile m_file;
    int m_count = 0;
    int m_current = 0;
    bool m_small = false;
    bool m_listMode = false;
    bool m_firstDisplay = true;
    bool m_firstPlacement = true;
    bool m_startupCheck = false; // the menu check "Show on Startup" mirrors
    bool m_closing = false;      // the fade out has ended: the close is let through
    int m_fade = 0;
    int m_opacity = 0;
    int m_designHeight = 400;
    int m_designWidth = 480;
    tTipFonts m_design;
    tTipFonts m_defaults;
    TTipListSearch m_searchState;
    QStringList m_listLines;

    QTextEdit *m_title = nullptr;
    QTextEdit *m_text = nullptr;
    QWidget *m_buttonPanel = nullptr;
    QWidget *m_searchPanel = nullptr;
    QCheckBox *m_showOnStartup = nullptr;
    QPushButton *m_prev = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_pick = nullptr;
    QPushButton *m_close = nullptr;
    QLineEdit *m_search = nullptr;
    QToolButton *m_clear = nullptr;
    QPushButton *m_findNext = nullptr;
    QPushButton *m_yes = nullptr;
    QTimer *m_fadeTimer = nullptr;
};
