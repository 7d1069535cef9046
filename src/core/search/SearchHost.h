// TSearchHost: what only a search and the Summary List show outside their
// page, beyond the status panels, progress, boxes and log page every long
// operation reports through (TStatusHost): the Summary List page in front,
// the title, the run timer and the Selected Plant page. The main window
// implements it; the defaults do nothing, so tests and the command line can
// run a search without a display.
#pragma once

#include "core/base/StatusHost.h"
#include "core/db/PlantTable.h"

#include <QString>

class TSearchHost : public TStatusHost {
public:
    // The Summary List page to the front; its tab marker on or off.
    virtual void ShowSummaryPage() {}
    virtual void SummaryTabContents(bool /*hasContent*/) {}

    // "Plantora - Searching" during a run, "Plantora" after it.
    virtual void SetAppTitle(const QString & /*title*/) {}
    // The 250 ms run timer that shows the search time.
    virtual void RunTimer(bool /*on*/) {}

    // The Selected Plant page: emptied at the start of a run, and showing the
    // plant stepped to in the Summary List.
    virtual void ClearSelectedPlant() {}
    virtual void ShowSelectedPlant(const tPlantInfo & /*plant*/) {}
};
