// MainDemo: the self-running demonstration ("Demonstration Mode",
// Ctrl+Alt+D). It plays the searches the core's DemoScript chooses on the
// real pages, typing one character at a time, runs them and steps down the
// Summary List, until the menu item is chosen again or the user presses any
// key or clicks anywhere. Every wait keeps the window responsive.
//
// What the demonstration changes is put back when it ends: the settings it
// turns on ("Digital Photo(s) Must Exist", the match limit, "Auto Show on
// Step", "Auto Show after Search", the photo viewer's "Random Photo Order")
// and the user's criteria (every box, the
// Basic twins and the texts of the name pages), so a demonstration leaves
// the user's search as it found it.
#pragma once

#include "core/search/DemoScript.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <random>

class QEventLoop;
class QTimer;
class TQRYMainForm;

class TDemoMode : public QObject {
    Q_OBJECT
public:
    explicit TDemoMode(TQRYMainForm &form);
    ~TDemoMode() override;

    // DemoModeClick: after the menu check changed.
    void DemoModeClick(bool on);
    bool Running() const { return m_on; }
    // The random numbers of the demonstration (tests give their own).
    void SetRandom(tDemoRandom random) { m_random = std::move(random); }
    // Waits are multiplied by this (tests shorten them).
    void SetTimeScale(double scale) { m_scale = scale; }
    // The demonstration in play, for tests: the kind chosen last.
    tDemoKind LastKind() const { return m_kind; }
    // The pause before the next demonstration, in ms (before the time scale).
    int PauseMs() const { return m_pauseMs; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct tSaved;
    void start();
    void stop();
    void restore();
    void DemoTimerTimer();
    // False when the demonstration was ended during the wait.
    bool wait(int ms);
    bool type(class QComboBox *box, const QString &text);
    bool playKind(tDemoKind kind);
    bool runAndStep();
    void message(const QString &text);
    int random(int n) { return n <= 0 ? 0 : m_random(n); }

    TQRYMainForm &m_form;
    bool m_on = false;
    bool m_playing = false;
    tDemoKind m_kind = tDemoKind::CommonName;
    tDemoRandom m_random;
    std::mt19937 m_engine;
    double m_scale = 1.0;
    int m_pauseMs = 0;
    QTimer *m_timer = nullptr;
    QPointer<QEventLoop> m_loop;
    std::unique_ptr<tSaved> m_saved;
};
