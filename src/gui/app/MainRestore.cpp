// The main window's side of the restore point manager: the dialog made at
// start-up, "Restore Point Manager" in the Preferences menu, and what the
// dialog is given of the program: its folder and preferences file, saving
// the preferences, the style and restart after a restore.
#include "gui/app/MainUnit.h"

#include "core/help/HelpContexts.h"
#include "gui/restore/RegDumpForm.h"
#include "gui/shell/StyleManager.h"

#include <QAction>

void TQRYMainForm::InitRestore()
{
    tRegDumpHost host;
    host.appDir = m_folders.dataDir;
    host.prefsFile = m_options.prefsFile;
    host.savePreferences = [this] { SavePreferences(); };
    host.log = [this](const QString &text) { LogMessage(text); };
    host.logForced = [this](const QString &text) { LogMessageForced(text); };
    host.currentStyle = [this] { return m_styles->ActiveName(); };
    host.applySkinStyle = [this](const QString &style) {
        ApplyNewSkinStyle(style);
        if (m_forcedClose)
            return true;
        // No restart now: the window takes the restored preferences in, so
        // that saving them at exit does not write the old ones back.
        ReloadPreferences();
        return false;
    };
    host.help = [this](int context) { HelpButtonClick(context); };
    m_regDump = new TRegDumpForm(*m_prompts, host, this);

    QAction *entry = Action(QStringLiteral("RestorePoints1"));
    entry->setEnabled(true);
    connect(entry, &QAction::triggered, this, &TQRYMainForm::RestorePointManagerClick);
}

void TQRYMainForm::RestorePointManagerClick()
{
    LogMessage(QStringLiteral("* RestorePointManager"));
    m_regDump->Execute(0);
}
