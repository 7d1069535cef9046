// TSearchHost: what a search and the Summary List show outside their page
// while they work: status-bar panels, the progress bar, the page in front,
// the title, the run timer and the Selected Plant page. The main window
// implements it; the defaults do nothing, so tests and the command line can
// run a search without a display. Log lines and numbered messages go
// through TAppServices instead.
#pragma once

#include "core/db/PlantTable.h"

#include <QString>

class TSearchHost {
public:
    virtual ~TSearchHost() = default;

    // Status bar panels 0..5.
    virtual void StatusPanel(int /*panel*/, const QString & /*text*/) {}
    virtual void ClearStatusPanels() {}

    // The progress bar of the message panel.
    virtual void ProgressStart(int /*maximum*/) {}
    virtual void Progress(int /*position*/, const QString & /*text*/) {}
    virtual void ProgressDone() {}
    // An advisory on the message panel that stays until the next message.
    virtual void Advisory(const QString & /*text*/) {}

    // The Summary List page to the front; its tab marker on or off.
    virtual void ShowSummaryPage() {}
    virtual void SummaryTabContents(bool /*hasContent*/) {}
    // The log page emptied (Auto Clear with "Clear Log Page each Run").
    virtual void ClearLogPage() {}

    // "Plantora - Searching" during a run, "Plantora" after it.
    virtual void SetAppTitle(const QString & /*title*/) {}
    // The 250 ms run timer that shows the search time.
    virtual void RunTimer(bool /*on*/) {}

    // The Selected Plant page: emptied at the start of a run, and showing the
    // plant stepped to in the Summary List.
    virtual void ClearSelectedPlant() {}
    virtual void ShowSelectedPlant(const tPlantInfo & /*plant*/) {}

    // A plain error box (OK, Help with the context when not 0), "\r" as line
    // breaks; for the texts that are not numbered messages.
    virtual void ErrorBox(const QString & /*text*/, int /*helpContext*/) {}
};
