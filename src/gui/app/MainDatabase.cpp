// The database load of PrepareForm and what the main window shows while it
// runs: progress on the message panel, the status bar, the log page.
#include "gui/app/MainUnit.h"
#include "gui/app/MainDatabaseHost.h"

#include "core/db/PlantDatabase.h"
#include "gui/info/TextEditPage.h"
#include "gui/shell/LogPage.h"
#include "gui/shell/MsgPanel.h"
#include "gui/shell/StyleManager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTabWidget>

void TQRYMainForm::createDatabase()
{
    m_database = std::make_unique<TPlantDatabase>(*this);
    m_databaseHost = std::make_unique<TMainDatabaseHost>(*this);
    m_database->SetHost(m_databaseHost.get());
}

void TQRYMainForm::LoadDatabaseTables(bool reload)
{
    tPlantDatabaseOptions options = m_database->Options();
    options.DatabaseFolder = m_folders.dbPath;
    options.CacheFolder = m_folders.datPath;
    options.SubspFormat = m_settings.SubspMode;
    options.AllDescriptions = m_switches.AllDescriptions;
    options.CodePage = m_settings.CodePage;
    options.WritesNotes = true;
    m_database->SetOptions(options);
    if (reload)
        m_database->ForgetTableDates();
    // An edited GenusFam.txt rebuilds this database's genus and family caches.
    if (m_database->DatabaseFilesPresent())
        m_settings.GenusFamAge = m_database->CheckGenusFamAge();
    const int rc = m_database->Load();
    m_databaseHost->ProgressDone();
    if (m_msgForm->IsShowing() && m_msgForm->HoldTime() < 0)
        m_msgForm->StopUserMessage();
    LogMessage(QStringLiteral("* * PrepareForm; Tables loaded, %1 plants (code %2)").arg(m_database->MaxPlantNo()).arg(rc));
}

void TQRYMainForm::deleteCaches(bool resynchronise)
{
    tPlantDatabaseOptions options = m_database->Options();
    options.DatabaseFolder = m_folders.dbPath;
    options.CacheFolder = m_folders.datPath;
    m_database->SetOptions(options);
    if (resynchronise) {
        // The size cache goes too: every table file is made again.
        m_database->ResynchroniseTables();
        return;
    }
    m_database->DeleteGenusFamFiles();
    m_database->DeleteQuickLoad();
}

// Here, where the database host is a complete type.
TQRYMainForm::~TQRYMainForm() { FormDestroy(); }
