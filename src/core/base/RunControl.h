// RunControl: the run state shared by every long operation of the main
// window (searches, printing results to a file, building full plant
// information) and the pump those loops call between items.
//
// Everything runs on one thread. A loop calls Pump() between items; the pump
// callback lets the window process its pending events, during which a click
// on Pause or Stop changes the state, which the loop reads at its next check.
// The pump is paced by time (TPacedPump), so a scan does not pay for an event
// round per record.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>

#include "core/base/PacedPump.h"
#include "core/base/RunState.h" // tRunState is shared with the main window

class TRunControl {
public:
    // wait: true while the loop waits in the paused state.
    using PumpFn = TPacedPump::PumpFn;

    tRunState State() const { return m_state; }
    // Stores the state and tells the listener (the window brings its
    // controls into line).
    void SetRunState(tRunState state);
    void SetStateListener(std::function<void(tRunState)> listener) { m_listener = std::move(listener); }

    void SetPump(PumpFn pump, int intervalMs = TPacedPump::kDefaultIntervalMs) { m_pump.Set(std::move(pump), intervalMs); }
    int PumpInterval() const { return m_pump.Interval(); }

    // Between items: the pump callback when the interval has passed.
    void Pump() { m_pump.Pump(); }
    // Pump, then wait (pumping) while paused. False when the loop must end:
    // the state is then idle or stopped.
    bool Continue();
    // Waits while paused without the leading pump; false when idle or stopped.
    bool WaitWhilePaused();
    // The callback at once, whatever the interval (before a long wait).
    void PumpNow(bool wait = false) { m_pump.PumpNow(wait); }

    // The Run/Pause control while a run is active: running and paused swap.
    void TogglePause();
    // The Stop control: rsStopped at any time.
    void Stop() { SetRunState(rsStopped); }

    bool IsActive() const { return m_state == rsRunning || m_state == rsPaused; }
    bool IsEnded() const { return m_state == rsIdle || m_state == rsStopped; }

    // Caption of "&Start Search" and the Run/Pause button.
    static QString RunCaption(tRunState state);

private:
    tRunState m_state = rsNotReady;
    std::function<void(tRunState)> m_listener;
    TPacedPump m_pump;
};
