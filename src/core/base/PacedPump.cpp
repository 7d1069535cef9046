#include "core/base/PacedPump.h"

namespace {
// Items between two looks at the clock: a clock read is cheap but not free,
// and no item of a scan takes anywhere near a millisecond.
constexpr int kClockStride = 8;
} // namespace

void TPacedPump::Set(PumpFn pump, int intervalMs)
{
    m_pump = std::move(pump);
    m_intervalMs = intervalMs < 0 ? 0 : intervalMs;
    m_countdown = 0;
    m_lastPump = Clock::now();
}

void TPacedPump::pumpSlow()
{
    if (m_intervalMs == 0) {
        PumpNow(false);
        return;
    }
    m_countdown = kClockStride;
    if (Clock::now() - m_lastPump >= std::chrono::milliseconds(m_intervalMs))
        PumpNow(false);
}

void TPacedPump::PumpNow(bool wait)
{
    m_lastPump = Clock::now();
    if (m_pump)
        m_pump(wait);
}
