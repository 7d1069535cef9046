/*
 * Drives the shared run state: every change goes through SetRunState so the listener hears it. A
 * paused loop keeps pumping with wait set until a control changes the state.
 */
#include "core/base/RunControl.h"

void TRunControl::SetRunState(tRunState state)
{
    m_state = state;
    if (m_listener)
        m_listener(state);
}

bool TRunControl::WaitWhilePaused()
{
    // Without a pump nothing could ever resume the run: a pause then ends it.
    while (m_state == rsPaused) {
        if (!m_pump.IsSet()) {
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
    // Any other state is left as it is.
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
