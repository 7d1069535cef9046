// The main window's side of a long database load: what every long operation
// shows (TMainStatusHost), pumping events between records and the clearing
// of the log page after a QuickLoad copy was accepted.
#pragma once

#include "gui/app/MainStatusHost.h"

#include "core/base/PacedPump.h"
#include "core/db/PlantDatabase.h"

#include <QCoreApplication>

class TMainDatabaseHost : public TMainStatusHost<TDatabaseHost> {
public:
    explicit TMainDatabaseHost(TQRYMainForm &form)
        : TMainStatusHost(form), m_pump([](bool) { QCoreApplication::processEvents(); })
    {
    }

    void Pump() override { m_pump.Pump(); }
    void QuickLoadAccepted() override
    {
        if (m_form.Settings().LogClear && !m_form.LogSettings().Get(ltMain))
            m_form.ClearLogPage1Click();
    }

private:
    TPacedPump m_pump;
};
