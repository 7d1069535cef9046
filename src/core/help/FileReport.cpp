/*
 * Builds the support report as a list of text lines from a tFileReport the caller fills, plus what
 * it looks up on disk at the time of the call. FileInformationReport writes its sections in a
 * fixed order: heading and health, computer and monitors, versions, plant counts from
 * CountReportPlants, the program and data folders through ReportFileLine, and then the header of
 * each table it found, opened read-only and closed again. It keeps the index of the health line so
 * that a missing required table can lower "Good" or "OK" to "Fair" once all tables are checked.
 * ReportLineIsProblem matches the markers this file writes ("XXXX", "xxxx", "!!!!", "(!)"), so the
 * two must change together.
 */
#include "core/help/FileReport.h"

#include "core/db/PlantTable.h"
#include "core/dbf/DBFEngine.h"
#include "core/help/TipsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

namespace {

// Indexed by month minus one; ReportDateTime indexes only for a valid date and ReportReleaseText
// only after checking 1..12.
const char *const kShortMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char *const kLongMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

int versionPart(const QString &version, int index)
{
    const QStringList parts = version.split(QLatin1Char('.'));
    return index < parts.size() ? parts.at(index).toInt() : 0;
}

// The format must take an int and then a string; a value below 1 fills the string with "(!)",
// which ReportLineIsProblem flags, and trimmed() drops the trailing space left when it is empty.
QString countLine(const char *format, int value)
{
    return QString::asprintf(format, value, value < 1 ? "(!)" : "").trimmed();
}

// One decimal, e.g. 25 of 200 gives "(12.5%)"; a whole of 0 or less gives 0.0 rather than dividing
// by zero.
QString percent(int part, int whole) { return QString::asprintf("(%2.1f%%)", whole > 0 ? 100.0 * part / whole : 0.0); }

} // namespace

QString ReportDateTime(const QDateTime &time)
{
    const QDate d = time.date();
    const QTime t = time.time();
    const char *month = d.isValid() ? kShortMonths[d.month() - 1] : "???";
    return QString::asprintf("%02d/%s/%04d @ %02d:%02d:%02d", d.day(), month, d.year(), t.hour(), t.minute(),
                             t.second());
}

QString ReportSeparator() { return QString(71, QLatin1Char('_')); }

QString ReportSizeText(qint64 bytes)
{
    // Rounded up to whole kilobytes: 100000 bytes gives (100000 + 1023) / 1024 = 98, "   98
    // Kbytes".
    if (bytes > 99999)
        return QString::asprintf("%5lld Kbytes", (bytes + 1023) / 1024);
    return QString::asprintf("%5lld bytes", bytes);
}

namespace {

// The file of the folder with that name in any letter case; the exact
// spelling first.
QFileInfo findAnyCase(const QString &folder, const QString &name)
{
    const QFileInfo exact(folder + name);
    if (exact.exists() || name.isEmpty())
        return exact;
    // An empty folder searches the current directory, while the result keeps folder + entry, a
    // relative path.
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    // The first case-insensitive match in entryList order wins; names differing only in case are
    // not told apart.
    for (const QString &entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return QFileInfo(folder + entry);
    // No match returns the exact path, which does not exist, so callers see exists() false.
    return exact;
}

QString docsFileOf(const QString &collectionFile)
{
    // Only the file name, no folder: ".qhc" in any case becomes ".qch", e.g. "plantora.qhc" gives
    // "plantora.qch"; any other name gets ".qch" appended.
    const QFileInfo f(collectionFile);
    const QString base = f.fileName().endsWith(QLatin1String(".qhc"), Qt::CaseInsensitive)
                             ? f.fileName().chopped(4)
                             : f.fileName();
    return base + QLatin1String(".qch");
}

} // namespace

QString ReportFileLine(const QString &folder, const QString &name)
{
    const QFileInfo info = findAnyCase(folder, name);
    if (!info.exists())
        return QLatin1String("XXXX Could not find ") + name + QLatin1String(" XXXX");
    // The name printed is the one on disk; one longer than 14 bytes widens the line rather than
    // being cut.
    const QByteArray n = info.fileName().toUtf8();
    return QString::asprintf("++++ %-14s  ", n.constData()) + ReportDateTime(info.lastModified()) +
           QLatin1String("  ") + ReportSizeText(info.size()) + QLatin1String(" ++++");
}

bool ReportPhotoRootActive(const QString &root) { return !root.isEmpty() && QFileInfo(root).isDir(); }

bool HelpFilesPresent(const QString &collectionFile)
{
    // Both files are looked up with exact spelling, the documentation file in the collection's own
    // folder.
    if (!QFileInfo(collectionFile).isFile())
        return false;
    const QFileInfo f(collectionFile);
    return QFileInfo(f.absolutePath() + QLatin1Char('/') + docsFileOf(collectionFile)).isFile();
}

QString ReportReleaseText(const QString &version)
{
    const int year = versionPart(version, 0);
    const int month = versionPart(version, 1);
    const int update = versionPart(version, 2);
    const QString name = month >= 1 && month <= 12 ? QLatin1String(kLongMonths[month - 1]) : QStringLiteral("???");
    return name + QString::asprintf(" %d ", year) +
           (update >= 1 ? QString::asprintf("(Update #%d)", update) : QString());
}

QString ReportDatabaseVersion(const QString &version) { return QString::number(versionPart(version, 3)); }

QString ReportMonitorLine(int index, const tReportMonitor &m)
{
    // PPI and scale are formatted first and passed as one string into the last column.
    const QByteArray figures = QString::asprintf("%3d  %4d%%", m.ppi, m.scale).toLatin1();
    // " [*]" marks the nearest monitor; otherwise %4s pads four spaces so the columns stay
    // aligned.
    return QString::asprintf("  #%d%4s  %6d%6d%8d%8d  %6s", index, m.nearest ? " [*]" : "", m.left, m.top, m.width,
                             m.height, figures.constData());
}

tReportPlantCounts CountReportPlants(const TPlantTable &table, int descrRecords, int plantRecords)
{
    tReportPlantCounts c;
    c.maxPlantNo = table.MaxPlantNo();
    c.descrRecords = descrRecords;
    c.activePlants = plantRecords;
    // Walks every number up to the highest, skipping numbers not in the table and entries whose
    // Number is 0; an entry with NewNumber above 0 counts as old, any other as current, and only
    // current plants count toward withoutDescr.
    for (int p = 1; p <= table.MaxPlantNo(); ++p) {
        if (!table.InTable(p))
            continue;
        const tPlantNumbers &n = table.At(p);
        if (n.Number == 0)
            continue;
        // DigitalFlag is added as it stands, for old and current plants alike.
        c.withPhoto += n.DigitalFlag;
        if (n.NewNumber > 0) {
            ++c.old;
        } else {
            ++c.current;
            c.withoutDescr += n.DescrNo <= 0;
        }
    }
    return c;
}

void tFileReport::FillSystem()
{
    system = QSysInfo::prettyProductName() + QLatin1String(" (") + QSysInfo::kernelType() + QLatin1Char(' ') +
             QSysInfo::kernelVersion() + QLatin1Char(')');
    // The account the program runs under, as the system names it; the
    // environment only where the system has no entry for it.
    userName.clear();
    if (const passwd *account = getpwuid(getuid()); account && account->pw_name)
        userName = QString::fromLocal8Bit(account->pw_name);
    if (userName.isEmpty())
        userName = qEnvironmentVariable("USER");
    if (userName.isEmpty())
        userName = qEnvironmentVariable("LOGNAME");
    if (userName.isEmpty())
        userName = QStringLiteral("???");
    computerName = QSysInfo::machineHostName();
}

QStringList FileInformationReport(const tFileReport &r, bool logEmpty, const QString &lastLogLine)
{
    QStringList out;
    // No opening separator on an empty page or after a line of ten or more underscores, such as a
    // previous report's closing one, so separators never stack.
    if (!logEmpty && !lastLogLine.startsWith(QString(10, QLatin1Char('_'))))
        out << ReportSeparator();

    // Heading, health, computer.
    const QString title = QLatin1String("Plantora Application & File Information: ") + ReportDateTime(r.now);
    out << title << QString(title.size(), QLatin1Char('=')) << QString();
    out << QStringLiteral("Plantora Health Status \"%1\"").arg(r.health) << QString();
    // Title, underline, blank, health, blank: the health line is two from the end and is rewritten
    // at the end if a required table is missing.
    const qsizetype healthLine = out.size() - 2;
    out << r.system << QLatin1String("O/S UserName: ") + (r.userName.isEmpty() ? QStringLiteral("???") : r.userName)
        << QLatin1String("ComputerName: ") + r.computerName << QString();
    out << QStringLiteral("Monitor(s): Left   Top   Width  Height  PPI  Scale");
    for (int i = 0; i < r.monitors.size(); ++i)
        out << ReportMonitorLine(i, r.monitors.at(i));
    out << QString();

    // Versions and runs.
    out << QLatin1String("Plantora Version: ") + r.version
        << QLatin1String("Plantora Release: ") + ReportReleaseText(r.version)
        << QLatin1String("DataBase Version: ") + ReportDatabaseVersion(r.version)
        << QLatin1String("DBFunit  Version: ") + r.dbfVersion;
    const QString switches = r.arguments.join(QLatin1Char(' ')).trimmed();
    // The test is on the list itself, so arguments that are all blank still print "Command
    // Switches: " with an empty tail.
    out << (r.arguments.isEmpty() ? QStringLiteral("No Command Switches: ")
                                  : QLatin1String("Command Switches: ") + switches);
    out << QLatin1String("App'n Skin Style: ") + (r.skinStyle.isEmpty() ? QStringLiteral("n/a") : r.skinStyle);
    out << QLatin1String("Session Count:    ") + QString::number(r.sessions)
        << QLatin1String("Current Session:  ") + r.currentSession << QString();

    // Plants.
    const tReportPlantCounts &c = r.counts;
    out << countLine("Max Plant Number:   %6d %s", c.maxPlantNo)
        << countLine("Max Descr Number:   %6d %s", c.descrRecords)
        << countLine("Active Plant Count: %6d %s", c.activePlants) << countLine("Current Plants:     %6d %s", c.current)
        << QString::asprintf("Old Plants:         %6d", c.old);
    // Any count below 1 replaces both percentage lines with the severe-problem markers; otherwise
    // the percentages are of activePlants, the VGPLNAME records, not of current plants.
    if (c.maxPlantNo < 1 || c.descrRecords < 1 || c.activePlants < 1 || c.current < 1) {
        out << QStringLiteral("!!!! Severe Database Problems: Count(s) < 1 !!!!")
            << QStringLiteral("!!!! May Be Missing Files or Paths to Files !!!!");
    } else {
        out << QString::asprintf("Plants w/o Descr:   %6d ", c.withoutDescr) + percent(c.withoutDescr, c.activePlants)
            << QString::asprintf("Plants with Photo:  %6d ", c.withPhoto) + percent(c.withPhoto, c.activePlants);
    }
    out << QString::asprintf("Genera Included:    %6d", r.genera)
        << QString::asprintf("Families Included:  %6d", r.families);
    // Sales lines only when sales data were loaded.
    if (r.salesLoaded)
        out << QString::asprintf("Sales Plant Count:   %5d", r.salesPlants)
            << QString::asprintf("Sales Species Count: %5d", r.salesSpecies);
    out << QString();

    // The program's files and folders.
    out << QLatin1String("#### Application Files: ") + r.appDir;
    // The program, its thumbnail maker, the help collection and its pages.
    QStringList programFiles{r.programFile, QStringLiteral("plantora-thumbs"), r.helpFile};
    // The documentation file is listed only when a help collection is named, under the name
    // docsFileOf derives.
    if (!r.helpFile.isEmpty())
        programFiles << docsFileOf(r.helpFile);
    for (const QString &name : programFiles)
        out << ReportFileLine(r.appDir, name);
    // Left by a version check or an update: listed when there, never missed.
    QStringList notThere;
    // These two files get a line only when present; otherwise they join one "Not there, not
    // needed" line, which carries no marker.
    for (const char *name : {"Plantora.ver", "VOZadirav.exe"}) {
        if (findAnyCase(r.appDir, QLatin1String(name)).isFile())
            out << ReportFileLine(r.appDir, QLatin1String(name));
        else
            notThere << QLatin1String(name);
    }
    if (!notThere.isEmpty())
        out << QLatin1String("---- Not there, not needed: ") + notThere.join(QLatin1String(", "));
    out << QString();
    out << QStringLiteral("#### Miscellaneous Folders     (---* Active Photograph Folders)");
    // The photo roots are counted now, each passed with whether it is in use.
    out << PhotoFolderCheckLines(QStringLiteral("Main"), r.mainRoot, r.mainInUse, FindPhotoCount(r.mainRoot),
                                 GetThumbNailCounts(r.mainRoot));
    out << PhotoFolderCheckLines(QStringLiteral("User"), r.userRoot, r.userInUse, FindPhotoCount(r.userRoot),
                                 GetThumbNailCounts(r.userRoot));
    // A count of 0 or less gives the "xxxx" marker.
    const int tips = TTipsFile(r.appDir + QLatin1String("PlantoraTips.txt")).CountTips();
    if (tips <= 0)
        out << QStringLiteral("xxxx Tips: File not Found!");
    else
        out << QString::asprintf("---- %5d", tips) + QLatin1String(" Tips in File Located in:  ") + r.appDir;
    if (r.intrinsicStyles > 0)
        out << QString::asprintf("---- %5d", r.intrinsicStyles) + QLatin1String(" Intrinsic Styles          ") +
                   QLatin1String("(Resources Included in Plantora)");
    if (r.styleFiles > 0)
        out << QString::asprintf("---- %5d", r.styleFiles) + QLatin1String(" Added Styles Located in:  ") + r.appDir +
                   QLatin1String("Styles/");
    out << (r.offlineDictionaries ? QLatin1String("----       Offline Dictionaries in:  ") + r.dictPath
                                  : QStringLiteral("xxxx       Offline Dictionaries Path not Found!"));
    // The link file is checked in dictPath whether or not the offline dictionaries option is on.
    out << (QFileInfo::exists(r.dictPath + QLatin1String("VGSdictionaries.html"))
                ? QLatin1String("----       Dictionary HTML Links in: ") + r.dictPath
                : QStringLiteral("xxxx       Offline Dictionaries Path not Found!"));
    out << QString();

    // The database and its caches: every table the program reads, each
    // named once; the optional ones (sales) and the ones it never reads
    // only when they are there.
    out << QLatin1String("#### DBpath Files: ") + r.dbPath;
    QList<int> present;
    QStringList absent;
    bool requiredMissing = false;
    // Every kind is required except VGGROWER and VGLOG, and the two sales tables unless sales are
    // loaded. A present table gets its line and a header below; a missing required one gets its
    // "XXXX" line and lowers the health; a missing optional one only joins the "Not there" line.
    for (const int kind : {VGPLNAME, VGDESCR, VGGROWER, VGLOG, VGPLSALE, VGSALTOT, VGLABEL, DES_CODE, VGNOTES}) {
        const bool sales = kind == VGPLSALE || kind == VGSALTOT;
        const bool required = kind != VGGROWER && kind != VGLOG && (!sales || r.salesLoaded);
        if (findAnyCase(r.dbPath, DBFFileName(kind)).isFile()) {
            present << kind;
            out << ReportFileLine(r.dbPath, DBFFileName(kind));
        } else if (required) {
            requiredMissing = true;
            out << ReportFileLine(r.dbPath, DBFFileName(kind));
        } else {
            absent << DBFFileName(kind);
        }
    }
    if (!absent.isEmpty())
        out << QLatin1String("---- Not there, not needed: ") + absent.join(QLatin1String(", "));
    // GenusFam.txt and the four DAT files always get a line, a marker line when missing.
    out << ReportFileLine(r.dbPath, QStringLiteral("GenusFam.txt")) << QString();
    out << QLatin1String("#### DATpath Files: ") + r.datPath;
    for (const char *name : {"Genera.dat", "Families.dat", "VGqryQL.dat", "VGTitles.dat"})
        out << ReportFileLine(r.datPath, QLatin1String(name));
    out << QString();

    out << QStringLiteral("#### Database Files Extracted Header Information ####");
    // Every table listed above that is there, each with the code page its
    // text is read and written in (the notes table above all).
    for (const int kind : std::as_const(present)) {
        const int code = DBFOpenReadOnly(kind);
        if (code != DBFResult::Ok) {
            out << DBFErrorText(code) + QLatin1String(" Error: Could not access: ") + r.dbPath + DBFFileName(kind)
                << QString();
            continue;
        }
        DBFHeaderReport(kind, out);
        DBFClose(kind, -1);
    }

    out << QStringLiteral("@@@@ Current Page Selections") << QLatin1String("---- Mode Page:  ") + r.modePage
        << QLatin1String("---- Quick Page: ") + r.quickPage << QLatin1String("---- Crit. Page: ") + r.criteriaPage
        << QString();

    // At most 64 KiB is read; CRLF becomes LF, and the empty piece after a final newline is
    // dropped so no blank indented line is added.
    QFile ver(r.appDir + QLatin1String("Plantora.ver"));
    if (ver.open(QIODevice::ReadOnly)) {
        out << QStringLiteral("VVVV Downloaded Version File (Plantora.ver) Information VVVV");
        QString text = QString::fromUtf8(ver.read(64 * 1024));
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        QStringList lines = text.split(QLatin1Char('\n'));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        for (const QString &l : lines)
            out << QLatin1String("     ") + l;
    }
    // A table the program needs is missing: whatever the caller judged, the
    // data are not in good health.
    if (requiredMissing && (r.health == QLatin1String("Good") || r.health == QLatin1String("OK")))
        out[healthLine] = QStringLiteral("Plantora Health Status \"Fair\"");
    // The closing separator is the underscores the next report's opening check looks for.
    out << ReportSeparator();
    return out;
}

bool ReportLineIsProblem(const QString &line)
{
    // Marker prefixes, the table error text, the "(!)" of a low count and an unknown user all
    // count as problems.
    if (line.startsWith(QLatin1String("XXXX")) || line.startsWith(QLatin1String("xxxx")) ||
        line.startsWith(QLatin1String("!!!!")) || line.contains(QLatin1String(" Error: Could not access: ")) ||
        line.contains(QLatin1String("(!)")) || line == QLatin1String("O/S UserName: ???"))
        return true;
    // A health line is a problem unless it reads exactly Good or OK, so a line lowered to "Fair"
    // is flagged.
    if (line.startsWith(QLatin1String("Plantora Health Status \"")))
        return line != QLatin1String("Plantora Health Status \"Good\"") &&
               line != QLatin1String("Plantora Health Status \"OK\"");
    return false;
}
