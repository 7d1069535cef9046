// FileReport: the application and file information report, the text a user
// copies when asking for support. It is written onto the log page by the
// window and by "plantora-query report" without a display; both fill a
// tFileReport with what they know and get the same lines back.
//
// Every file is looked up when the report is made; a missing file or an
// unreadable table gives its marker line and the report goes on. Tables are
// only ever opened read-only.
#pragma once

#include "core/photos/PhotoCounts.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class TPlantTable;

// "dd/mmm/yyyy @ hh:nn:ss" with the English month abbreviation.
QString ReportDateTime(const QDateTime &time);
// A line of 71 underscores.
QString ReportSeparator();
// "%5d bytes", or above 99,999 bytes the kilobytes rounded up with "Kbytes".
QString ReportSizeText(qint64 bytes);
// "++++ %-14s  %s  %s ++++" (name, last-write time, size) when folder + name
// exists, else "XXXX Could not find " + name + " XXXX". The name is matched
// without regard to letter case, as the tables and caches are elsewhere: the
// line then shows the name the file has.
QString ReportFileLine(const QString &folder, const QString &name);

// Whether a photo root is one photographs are taken from: it is named and
// is a folder ("---*" in the folder check).
bool ReportPhotoRootActive(const QString &root);
// Whether the help can be shown: the help collection and the documentation
// file beside it (same name, ".qch") are both there.
bool HelpFilesPresent(const QString &collectionFile);

// The release of a four-part version "year.month.update.database": the long
// month name, the year and "(Update #%d)" when the update is 1 or more.
QString ReportReleaseText(const QString &version);
// The fourth part of the version.
QString ReportDatabaseVersion(const QString &version);

struct tReportMonitor {
    int left = 0, top = 0, width = 0, height = 0;
    int ppi = 96;
    int scale = 100;      // percent
    bool nearest = false; // the monitor nearest the main window
};
// "  #%d%4s  %6d%6d%8d%8d  %6s"
QString ReportMonitorLine(int index, const tReportMonitor &monitor);

struct tReportPlantCounts {
    int maxPlantNo = 0;   // highest plant number
    int descrRecords = 0; // records of VGDESCR
    int activePlants = 0; // records of VGPLNAME
    int current = 0;
    int old = 0;
    int withoutDescr = 0; // current plants without a description record
    int withPhoto = 0;
};
// Counts the plants of the table (plants without a record skipped).
tReportPlantCounts CountReportPlants(const TPlantTable &table, int descrRecords, int plantRecords);

// Everything the report shows; the caller fills what it knows.
struct tFileReport {
    QDateTime now;
    QString health;   // the health state's text
    QString system;   // operating system and version
    QString userName; // "???" when unknown
    QString computerName;
    QList<tReportMonitor> monitors;
    QString version; // four parts
    QString dbfVersion;
    QStringList arguments; // the program's arguments
    QString skinStyle;     // the active style's name; "n/a" when none
    int sessions = 0;
    QString currentSession; // running time of this run
    tReportPlantCounts counts;
    int genera = 0;
    int families = 0;
    bool salesLoaded = false;
    int salesPlants = 0;
    int salesSpecies = 0;
    QString appDir;      // with a trailing "/"
    QString programFile; // file names in appDir
    QString helpFile;    // the help collection; its documentation file is listed with it
    // Photo roots, counted when the report is made; in use: photographs are
    // taken from it (ReportPhotoRootActive).
    QString mainRoot, userRoot;
    bool mainInUse = false, userInUse = false;
    int intrinsicStyles = 0;          // looks built into the program
    int styleFiles = 0;               // looks added from style files
    bool offlineDictionaries = false; // the "Offline Dictionaries" entry enabled
    QString dictPath;
    QString dbPath, datPath;
    QString modePage, quickPage, criteriaPage;

    // The operating system, user and computer as QtCore sees them.
    void FillSystem();
};

// The lines of the report; lastLogLine is the last line of the page it goes
// onto (empty with logEmpty for an empty page), which decides the opening
// separator. The photo roots are walked for their counts, the tips file of
// appDir is read, and the tables of kinds 1 to 6 (6 only with sales loaded)
// are opened read-only in the process-wide table engine for their headers.
// The tables the program reads are listed, each once; a missing one shows
// its marker line (and no header line) and the health reads no better than
// "Fair"; the optional sales tables and the tables the program never reads
// are listed only when present.
QStringList FileInformationReport(const tFileReport &report, bool logEmpty, const QString &lastLogLine);
// Whether a report line tells of something wrong (a marker line, a count
// below 1, a table that could not be read, a health other than Good, an
// unknown user): the lines shown as warnings.
bool ReportLineIsProblem(const QString &line);
