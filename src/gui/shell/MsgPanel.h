// MsgPanel: the message panel TMsgForm, a small borderless stay-on-top window
// that shows a short coloured message with an icon over the main window,
// optionally with an activity bar, and fades away by itself.
//
// Its timers are Qt timers on the user-interface thread: they only wait for
// their interval and then run on that thread, as the panel's handlers always
// did, so no data is shared between threads.
#pragma once

#include "core/base/AppServices.h"
#include "core/shell/PrefsStore.h"

#include <QFont>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class QTimer;

class TMsgForm : public QWidget {
    Q_OBJECT
public:
    explicit TMsgForm(QWidget *owner = nullptr);

    static QString KindCaption(int kind); // "Plantora", "Information", ...
    static QString KindTag(int kind);     // "VGS.", "Info", ...
    static QPixmap KindIcon(int kind);    // 32 x 32

    // Shows msg ("\r" separates lines) in the colour ($BBGGRR). HoldMs < 0
    // keeps it until replaced or stopped; 0..249 holds 1250 ms; else HoldMs.
    void UserMessage(int msgImageType, std::uint32_t colour, int holdMs, const QString &msg);
    void StopUserMessage();
    void FadeUserMessage();
    void RenewMessage();
    bool GetUserMessageVisible() const { return m_fading; }
    bool IsShowing() const { return isVisible(); }

    void SetParentForm(QWidget *which) { m_parentForm = which; }
    void SetDefaultFont();
    void SetFont(const QFont &font);
    void SetMessageCursor(const QCursor &cursor) { setCursor(cursor); }
    QCursor GetMessageCursor() const { return cursor(); }

    // Activity bar.
    void SetBarVisible(bool showIt);
    bool GetBarVisible() const { return m_barVisible; }
    void SetAutoBarMode(bool autoMode) { m_autoBar = autoMode; }
    bool GetAutoBarMode() const { return m_autoBar; }
    void SetBarSecs(int secs);
    void SetProgress(int pos, int maximum);
    void SetBarMaximum(int maximum);
    int GetBarMaximum() const { return m_barMax; }
    void SetBarPosition(int value);
    int GetBarPosition() const { return m_barPos; }
    void SetBarMessage(const QString &text);

    void SetMsgPanelLogMode(bool mode) { m_localLog = mode; }
    bool GetMsgPanelLogMode() const { return m_localLog; }
    void GetPreferences(const TPrefsStore &store);
    void SavePreferences(TPrefsStore &store) const;

    // Detail lines go through the start-up log (written only under "Log").
    void SetStartupLog(std::function<void(const QString &)> log) { m_startupLog = std::move(log); }

    // What is shown, for the window tests.
    int Kind() const { return m_kind; }
    QStringList Lines() const { return m_lines; }
    QString MessageText() const { return m_lines.join(u'\r'); }
    // The lines as drawn: a line wider than the panel may be is broken.
    QStringList ShownLines() const { return m_shown; }
    std::uint32_t Colour() const { return m_colour; }
    int HoldTime() const { return m_holdMs; }
    int LineHeight() const;
    int Opacity() const { return m_opacity; }
    bool ActivityMode() const { return m_activity; }

    static constexpr int kIconSize = 32;
    static constexpr int kIconLeft = 8;
    static constexpr int kBarHeight = 14;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void holdExpired();
    void fadeTick();
    void barTick();
    void layoutPanel();
    void placePanel();
    int widestPanel() const;

    QPointer<QWidget> m_parentForm;
    QTimer *m_holdTimer = nullptr;
    QTimer *m_fadeTimer = nullptr;
    QTimer *m_barTimer = nullptr;
    std::function<void(const QString &)> m_startupLog;

    int m_kind = mkPlantora;
    std::uint32_t m_colour = clMsgGreen;
    QStringList m_lines;
    QStringList m_shown; // m_lines broken to the widest the panel may be
    int m_holdMs = 1250;
    bool m_fading = false;
    int m_opacity = 255;
    int m_fadeStep = 35;
    bool m_localLog = false;

    bool m_barVisible = false;
    bool m_autoBar = true;
    bool m_activity = false;
    int m_barMax = 100;
    int m_barPos = 0;
    QString m_barMessage;
};
