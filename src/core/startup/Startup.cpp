/*
 * Holds the start-up rules the main window applies. It derives the folder set from a layout, tests
 * for the required tables, and finalises the health status from optional parts. It also builds the
 * dialog texts and window title and guards against a second instance. HealthExtrasFor gathers the
 * table checks, and FinaliseHealthStatus turns them into problem bits, a final state and one log
 * line. TSingleInstance keys its lock on the resolved preferences path, so instances that share a
 * profile exclude one another.
 */
#include "core/startup/Startup.h"

#include "core/dbf/DBFEngine.h"
#include "core/startup/PersonalPhotos.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

QString PlantoraVersion()
{
    // The build's project version (year.month.update.database); a shorter
    // one is completed with zeros.
    QStringList parts = QStringLiteral(PLANTORA_PROJECT_VERSION).split(u'.');
    while (parts.size() < 4)
        parts.append(QStringLiteral("0"));
    return parts.mid(0, 4).join(u'.');
}

tAppFolders tAppFolders::Defaults(const QString &appDir, const QString &executableName)
{
    tAppFolders f;
    f.appDir = appDir.endsWith(u'/') || appDir.isEmpty() ? appDir : appDir + u'/';
    f.dbPath = f.appDir + QStringLiteral("Data/");
    f.datPath = f.dbPath;
    f.photoPath = f.appDir + QStringLiteral("Photos/");
    f.userPath = f.appDir + QStringLiteral("My Photos/");
    f.dictPath = f.appDir + QStringLiteral("Dictionaries/");
    // The help collection follows the executable's name: "/opt/p/plantora" gives appDir +
    // "plantora.qhc".
    f.helpFile = f.appDir + QFileInfo(executableName).completeBaseName() + QStringLiteral(".qhc");
    f.binDir = f.dataDir = f.cacheDir = f.appDir;
    f.userFiles = f.datPath;
    f.homeDbPath = f.dbPath;
    return f;
}

tAppFolders tAppFolders::ForLayout(const tProgramLayout &layout, const QString &executableName)
{
    // Starting from Defaults keeps the shipped read-only folders (photos, dictionaries, help)
    // under layout.appDir; only the folders the program writes are moved below.
    tAppFolders f = Defaults(layout.appDir, executableName);
    if (!layout.installed)
        return f;
    f.installed = true;
    f.binDir = layout.binDir;
    f.dataDir = layout.dataDir;
    f.cacheDir = layout.cacheDir;
    f.userFiles = layout.dataDir;
    f.dbPath = f.homeDbPath = layout.dataDir + QStringLiteral("Data/");
    // datPath, the cache folder, leaves the data folder and becomes the user's cache folder.
    f.datPath = layout.cacheDir;
    f.userPath = PersonalPhotoFolder(layout);
    return f;
}

bool TableFileExists(const QString &folder, int kind)
{
    // An empty folder gives false rather than a lookup relative to the working folder.
    if (folder.isEmpty())
        return false;
    const QString dir = folder.endsWith(u'/') ? folder : folder + u'/';
    return QFileInfo(dir + DBFFileName(kind)).isFile();
}

bool DatabaseFilesPresent(const QString &folder)
{
    return TableFileExists(folder, VGDESCR) && TableFileExists(folder, VGPLNAME) && TableFileExists(folder, DES_CODE);
}

void SetHealthProbs(THealthStatus &health, int index, TAppServices &services)
{
    health.SetHealthProbs(index);
    // Only the log line depends on the Log switch; the bit is set either way.
    if (!services.Switches().Log)
        return;
    if (index == 0)
        services.LogMessageForced(QStringLiteral("* SetHealthProbs; Cleared"));
    else
        services.LogMessageForced(
            QStringLiteral("* SetHealthProbs; %1=%2").arg(index).arg(THealthStatus::ProblemText(index)));
}

tHealthExtras HealthExtrasFor(const QString &dbPath, bool dictionariesEnabled, bool tipsEnabled, bool helpFileExists)
{
    tHealthExtras e;
    e.dictionariesEnabled = dictionariesEnabled;
    e.tipsEnabled = tipsEnabled;
    e.helpFileExists = helpFileExists;
    // prefsReadable keeps its default of true. The caller clears it when the preferences could not
    // be read.
    e.labelsTablePresent = TableFileExists(dbPath, VGLABEL);
    e.notesTablePresent = TableFileExists(dbPath, VGNOTES);
    return e;
}

void FinaliseHealthStatus(THealthStatus &health, const tHealthExtras &extras, TAppServices &services)
{
    if (!extras.dictionariesEnabled)
        SetHealthProbs(health, hpNoDictionary, services);
    if (!extras.tipsEnabled)
        SetHealthProbs(health, hpNoTips, services);
    if (!extras.helpFileExists)
        SetHealthProbs(health, hpNoHelp, services);
    // Missing tables and unreadable preferences also mark the health as minor. The dictionaries,
    // tips and help checks above only set their bits.
    if (!extras.labelsTablePresent) {
        SetHealthProbs(health, hpNoLabels, services);
        health.SetHealthMinor();
    }
    if (!extras.notesTablePresent) {
        SetHealthProbs(health, hpNoNotes, services);
        health.SetHealthMinor();
    }
    if (!extras.prefsReadable) {
        SetHealthProbs(health, hpBadPrefs, services);
        health.SetHealthMinor();
    }
    // Finalise is told whether all three optional parts are present; a missing table alone does
    // not clear that flag.
    health.Finalise(extras.dictionariesEnabled && extras.tipsEnabled && extras.helpFileExists);
    // Written through LogMessage rather than the forced form, with the problem bits as four hex
    // digits such as "Probs=0x0014".
    services.LogMessage(QString::asprintf("* FinaliseHealthStatus; Probs=0x%04x HealthFlag=", health.Problems())
                        + THealthStatus::StateName(health.State()));
}

QString HealthStateText(THealthStatus &health)
{
    // Changes the status itself: after one call, a state of OK reads as Good for every later
    // caller.
    if (health.State() == hsOK)
        health.SetState(hsGood);
    return THealthStatus::StateName(health.State());
}

QString HealthProblemText(const THealthStatus &health)
{
    if (health.Problems() == 0)
        return QStringLiteral("All OK");
    QString out;
    // Problem indices start at 1. Each present problem adds a carriage return and a bullet, so the
    // text begins with a break such as "\r  * " followed by the first problem's text.
    for (int k = 1; k <= kLastHealthProblem; ++k)
        if (health.HasProblem(k))
            out += QStringLiteral("\r  * ") + THealthStatus::ProblemText(k);
    return out;
}

QString SecondInstanceQuestion(const QString &title)
{
    return QStringLiteral("You already have other instance(s) of \"") + title
        + QStringLiteral("\" running!\r\rDo you want another instance running?");
}

QString AllDescriptionsQuestion()
{
    return QStringLiteral("You have enabled the option to override\rthe default only GOOD Plant Descriptions.\r\r"
                          "Do you want to allow ALL Descriptions?\r(This choice can only be made NOW!)");
}

QString DatabaseCancelledText()
{
    return QStringLiteral("You have CANCELLED definition of a path to the data.\rPlease check that the data has "
                          "been installed.\r\rPlantora will be closed without saving Preferences!");
}

QString DatabaseNotFoundText(const QString &folder)
{
    return QStringLiteral("Database not found at\r\r\"") + folder + u'"';
}

QString DatabasePathChangedQuestion(bool numbered)
{
    // When numbered is true, the message code "1002: " is put in front; the rest of the text is
    // the same.
    return (numbered ? QStringLiteral("1002: ") : QString())
        + QStringLiteral("The Path to the Database Files has changed.\rDo you want to update the registry?");
}

QString DamagedPrefsText(const QString &file, const QString &copy, bool unreadable)
{
    // The cases are tried in order. An unreadable file takes precedence over the copy, and an
    // empty copy means none was made.
    if (unreadable)
        return QStringLiteral("The Preferences file\r%1\rcould not be read.\r\rIt is left as it is, and Plantora "
                              "starts with its default Preferences.\rThey cannot be saved until the file can be read.")
            .arg(file);
    if (copy.isEmpty())
        return QStringLiteral("The Preferences file\r%1\ris damaged.\r\rNo copy of it could be made, so it is left "
                              "as it is, and Plantora starts with its default Preferences.\rThey cannot be saved "
                              "until the file is moved away.")
            .arg(file);
    return QStringLiteral("The Preferences file\r%1\ris damaged.\r\rIt is kept unchanged as\r%2\rand Plantora "
                          "starts with its default Preferences.\rThey take its place when the Preferences are next "
                          "saved.")
        .arg(file, copy);
}

QString CloseQuestion(bool savePreferencesOnExit)
{
    return QStringLiteral("Do you really want to CLOSE Plantora Now?\r\r(This will ")
        + (savePreferencesOnExit ? QString() : QStringLiteral("NOT ")) + QStringLiteral("SAVE your Current Preferences)");
}

QString MainCaptionText(const QString &version, const QString &dbDate, bool salesAvailable, bool salesOnly)
{
    QString sales;
    // Without sales, the caption ends in a single space after the closing parenthesis.
    if (salesAvailable)
        sales = salesOnly ? QStringLiteral(" +++ Sales ACTIVE +++") : QStringLiteral(" ---- Sales INACTIVE ---");
    return QStringLiteral("Plantora \u2014 Australian Native Plants Query V") + version + QStringLiteral(" (VGPLNAME=") + dbDate
        + QStringLiteral(") ") + sales;
}

QString CreditLine()
{
    return QStringLiteral("Plantora - plant data courtesy of the native plant society");
}

TSingleInstance::TSingleInstance(const QString &lockFileName) : m_lock(std::make_unique<QLockFile>(lockFileName))
{
    // No age limit: only a lock whose process has died is stale.
    m_lock->setStaleLockTime(0);
}

TSingleInstance::~TSingleInstance() { Release(); }

QString TSingleInstance::DefaultLockFileName(const QString &prefsFile)
{
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (dir.isEmpty() || !QFileInfo(dir).isDir())
        dir = QDir::tempPath();
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = QStringLiteral("user");
    // The preferences file may not exist yet: its folder, as far as it
    // exists, is resolved, so two spellings of one profile meet.
    const QFileInfo prefs(QDir::cleanPath(QFileInfo(prefsFile).absoluteFilePath()));
    QString profile = prefs.absoluteFilePath();
    QString folder = prefs.absolutePath();
    QString rest = prefs.fileName();
    // Walks up past folders that do not exist yet, collecting their names in rest, and stops at an
    // existing folder or at the root. For "/h/u/.config/Plantora/prefs.ini" with Plantora missing,
    // folder ends at "/h/u/.config" and rest is "Plantora/prefs.ini".
    while (!folder.isEmpty() && !QFileInfo(folder).exists() && folder != QFileInfo(folder).absolutePath()) {
        rest = QFileInfo(folder).fileName() + u'/' + rest;
        folder = QFileInfo(folder).absolutePath();
    }
    // The existing part is resolved through links, so two spellings of one profile give one path.
    // If it cannot be resolved, the absolute path is used.
    if (const QString real = QFileInfo(folder).canonicalFilePath(); !real.isEmpty())
        profile = real + u'/' + rest;
    const QByteArray key =
        QCryptographicHash::hash(profile.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    return dir + QStringLiteral("/Plantora-") + user + u'-' + QString::fromLatin1(key) + QStringLiteral(".lock");
}

bool TSingleInstance::Acquire(int waitMs)
{
    if (m_held)
        return true;
    // The runtime or temp folder is made first, because a lock file cannot be created in a missing
    // folder.
    QDir().mkpath(QFileInfo(m_lock->fileName()).absolutePath());
    m_held = m_lock->tryLock(waitMs);
    return m_held;
}

void TSingleInstance::Release()
{
    // Unlocks only a lock this object holds, so the destructor can safely follow an explicit
    // Release.
    if (m_held) {
        m_lock->unlock();
        m_held = false;
    }
}
