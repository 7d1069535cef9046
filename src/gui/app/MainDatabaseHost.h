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
    // A full build counts the photos before its QuickLoad copy is written.
    void PlantTableBuilt() override { m_form.SetDigitalPhotoCounts(true); }
    void QuickLoadAccepted() override
    {
        // The daily count; the copy is rewritten with the flags it found.
        if (m_form.SetDigitalPhotoCounts(false))
            m_form.Database().CreateQuickLoad();
        if (m_form.Settings().LogClear && !m_form.LogSettings().Get(ltMain))
            m_form.ClearLogPage1Click();
    }

private:
    TPacedPump m_pump;
};
