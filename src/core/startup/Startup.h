// Startup: the rules of start-up, health finalisation and shutdown that the
// main window applies: folders, the required tables, the single-instance
// lock, the texts of the start-up and closing questions, the window title.
#pragma once

#include "core/base/AppServices.h"
#include "core/base/Health.h"
#include "core/startup/ProgramLayout.h"

#include <QString>
#include <QStringList>

#include <memory>

class QLockFile;

// The running program's file version, four numbers joined by points.
QString PlantoraVersion();

// Application folders, all with a trailing "/".
struct tAppFolders {
    QString appDir;     // folder of the executable
    QString dbPath;     // database folder (changed by preferences and the user)
    QString datPath;    // cache folder: appDir + "Data/", never changed
    QString photoPath;  // main photo root
    QString userPath;   // user photo root
    QString dictPath;   // dictionary pages
    QString helpFile;   // the help collection: executable name with ".qhc", beside it
    // Where the program writes; in a build folder all of them are appDir
    // except userFiles, which is its Data/ folder.
    bool installed = false;
    QString binDir;       // the executables (the thumbnail program)
    QString dataDir;      // restore points, notes templates
    QString cacheDir;     // downloads
    QString userFiles;    // notebook files and form letters
    QString homeDbPath;   // the database folder the program starts with

    static tAppFolders Defaults(const QString &appDir, const QString &executableName);
    // An installed program reads appDir and starts on the user's copy of
    // the sample database in the data folder; its caches go to the cache
    // folder.
    static tAppFolders ForLayout(const tProgramLayout &layout, const QString &executableName);
};

// The table file of a kind exists in folder.
bool TableFileExists(const QString &folder, int kind);
// VGDESCR, VGPLNAME and DES_CODE all exist (tested in that order).
bool DatabaseFilesPresent(const QString &folder);

// --- health ---------------------------------------------------------------
// SetHealthProbs with its detail lines, written only under the "Log" switch.
void SetHealthProbs(THealthStatus &health, int index, TAppServices &services);

// What FinaliseHealthStatus looks at beyond the state.
struct tHealthExtras {
    bool dictionariesEnabled = true; // "Offline Dictionaries" entry enabled
    bool tipsEnabled = true;         // tips menu entry enabled
    bool helpFileExists = true;
    bool labelsTablePresent = true;  // VGLABEL file in the database folder
    bool notesTablePresent = true;   // VGNOTES file in the database folder
    bool prefsReadable = true;       // false: a damaged or unreadable preferences file, defaults used
};
tHealthExtras HealthExtrasFor(const QString &dbPath, bool dictionariesEnabled, bool tipsEnabled,
                              bool helpFileExists);
// Sets the bits of missing extras and tables, maps the state and logs
// "* FinaliseHealthStatus; Probs=0x%0.4x HealthFlag=%s".
void FinaliseHealthStatus(THealthStatus &health, const tHealthExtras &extras, TAppServices &services);
// First turns OK into Good, then gives the display name.
QString HealthStateText(THealthStatus &health);
// "All OK", or for each set bit a line break, "  * " and its text.
QString HealthProblemText(const THealthStatus &health);

// --- texts ------------------------------------------------------------------
QString SecondInstanceQuestion(const QString &title);
QString AllDescriptionsQuestion();
QString DatabaseCancelledText();
QString DatabaseNotFoundText(const QString &folder);     // message 1001
QString DatabasePathChangedQuestion(bool numbered);      // 1002 (numbered) or the data-source form
QString CloseQuestion(bool savePreferencesOnExit);
// What the user is told at start about a preferences file that could not be
// read: its name, what was kept (copy: the damaged file's copy, empty when
// none could be made; unreadable: the file was left as it is) and that the
// defaults are used.
QString DamagedPrefsText(const QString &file, const QString &copy, bool unreadable);
// "Plantora — Australian Native Plants Query V" + version + " (VGPLNAME=" + date + ") " + sales text.
QString MainCaptionText(const QString &version, const QString &dbDate, bool salesAvailable, bool salesOnly);
QString CreditLine();

// --- single instance --------------------------------------------------------
// A lock file in the user's runtime folder, one per preferences file: copies
// that share the preferences (the same user profile) count as one program;
// a copy run under another profile (another XDG_CONFIG_HOME or HOME, another
// display) writes other preferences and is no other instance of this one.
// Stale locks of processes that died are taken over.
class TSingleInstance {
public:
    explicit TSingleInstance(const QString &lockFileName);
    ~TSingleInstance();
    // "Plantora-<user>-<key of the preferences file>.lock"; the same file
    // named by another path (a link, "..") gives the same name.
    static QString DefaultLockFileName(const QString &prefsFile);

    // True when this process holds the lock after waiting up to waitMs for it.
    bool Acquire(int waitMs);
    void Release();
    bool Held() const { return m_held; }

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_held = false;
};
