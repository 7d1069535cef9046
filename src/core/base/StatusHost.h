// TStatusHost: what a long operation of the core shows outside its page while
// it works: the status-bar panels, the progress bar of the message panel, an
// advisory, plain message boxes and the log page. A search run and the
// database load both report through it; each adds only what is its own
// (TSearchHost, TDatabaseHost). The main window implements it; the defaults
// do nothing, so tests and the command line can run without a display. Log
// lines and numbered messages go through TAppServices instead.
#pragma once

#include <QString>

class TStatusHost {
public:
    virtual ~TStatusHost() = default;

    // Status bar panels 0..5.
    virtual void StatusPanel(int /*panel*/, const QString & /*text*/) {}
    virtual void ClearStatusPanels() {}

    // The progress bar of the message panel. Start puts away any message the
    // panel holds and shows the bar at 0 of maximum without a caption;
    // Progress moves it and sets the caption unless the text is empty; Done
    // hides the bar and gives the panel its activity mode back.
    virtual void ProgressStart(int /*maximum*/) {}
    virtual void Progress(int /*position*/, const QString & /*caption*/) {}
    virtual void ProgressDone() {}
    // An advisory on the message panel that stays until the next message.
    virtual void Advisory(const QString & /*text*/) {}

    // Plain message boxes for the texts that are not numbered messages: OK,
    // and Help with the help context when it is not 0; "\r" breaks lines.
    virtual void ErrorBox(const QString & /*text*/, int /*helpContext*/) {}
    virtual void WarningBox(const QString & /*text*/, int /*helpContext*/) {}

    // The log page brought to the front, or emptied.
    virtual void ShowLogPage() {}
    virtual void ClearLogPage() {}
};
