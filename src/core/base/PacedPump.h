// TPacedPump: the one rule by which long loops keep the window responsive.
//
// Everything runs on one thread. A loop calls Pump() between items; the
// callback lets the window process its pending events. It is invoked only
// when the interval has passed since the last call (15 ms by default, 0
// calls it every time): often enough to stay responsive, seldom enough that
// a scan does not pay for an event round per record.
#pragma once

#include <chrono>
#include <functional>

class TPacedPump {
public:
    using Clock = std::chrono::steady_clock;
    // wait: true while the caller waits (a paused run); the window may then
    // block until the next event instead of returning at once.
    using PumpFn = std::function<void(bool wait)>;
    static constexpr int kDefaultIntervalMs = 15;

    TPacedPump() = default;
    explicit TPacedPump(PumpFn pump, int intervalMs = kDefaultIntervalMs) { Set(std::move(pump), intervalMs); }

    // The interval starts now.
    void Set(PumpFn pump, int intervalMs = kDefaultIntervalMs);
    bool IsSet() const { return bool(m_pump); }
    int Interval() const { return m_intervalMs; }

    // Between items: the callback when the interval has passed.
    void Pump()
    {
        if (m_intervalMs > 0 && --m_countdown > 0)
            return;
        pumpSlow();
    }
    // The callback at once, whatever the interval (before a long wait).
    void PumpNow(bool wait = false);

private:
    void pumpSlow();

    PumpFn m_pump;
    int m_intervalMs = kDefaultIntervalMs;
    int m_countdown = 0;
    Clock::time_point m_lastPump{};
};
