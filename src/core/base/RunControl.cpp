#include "core/base/RunControl.h"

namespace {
// Items between two looks at the clock: a clock read is cheap but not free,
// and no item of a scan takes anywhere near a millisecond.
constexpr int kClockStride = 8;
} // namespace

void TRunControl::SetRunState(tRunState state)
{
    m_state = state;
    if (m_listener)
        m_listener(state);
}

void TRunControl::SetPump(PumpFn pump, int intervalMs)
{
    m_pump = std::move(pump);
    m_intervalMs = intervalMs < 0 ? 0 : intervalMs;
    m_countdown = 0;
    m_lastPump = Clock::now();
}

void TRunControl::pumpSlow()
{
    if (m_intervalMs == 0) {
        PumpNow(false);
        return;
    }
    m_countdown = kClockStride;
    const auto now = Clock::now();
    if (now - m_lastPump >= std::chrono::milliseconds(m_intervalMs))
        PumpNow(false);
}

void TRunControl::PumpNow(bool wait)
{
    m_lastPump = Clock::now();
    if (m_pump)
        m_pump(wait);
}

bool TRunControl::WaitWhilePaused()
{
    // Without a pump nothing could ever resume the run: a pause then ends it.
    while (m_state == rsPaused) {
        if (!m_pump) {
            SetRunState(rsStopped);
            break;
        }
        PumpNow(true);
    }
    return !IsEnded();
}

bool TRunControl::Continue()
{
    Pump();
    return WaitWhilePaused();
}

void TRunControl::TogglePause()
{
    if (m_state == rsRunning)
        SetRunState(rsPaused);
    else if (m_state == rsPaused)
        SetRunState(rsRunning);
}

QString TRunControl::RunCaption(tRunState state)
{
    switch (state) {
    case rsRunning:
        return QStringLiteral("Pause");
    case rsPaused:
        return QStringLiteral("Resume");
    default:
        return QStringLiteral("Run");
    }
}
