// plantora-query report: the application and file information report the
// program writes onto its log page, without a display. What only a window
// knows (its monitors, the pages in front, its running time) is left out or
// given as "n/a". A database that cannot be loaded is reported, not refused:
// the report is what shows why.
#include "cli/Commands.h"
#include "cli/QuerySupport.h"

#include "core/dbf/DBFEngine.h"
#include "core/help/FileReport.h"
#include "core/help/TipsFile.h"
#include "core/photos/PhotoCounts.h"
#include "core/shell/SkinStyles.h"
#include "core/startup/Startup.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>

#include <algorithm>

QString ReportHelp()
{
    return QStringLiteral("Usage: plantora-query [--db DIR] report\n\n"
                          "Writes the application and file information report: health, versions, plant and\n"
                          "database counts, every file the program depends on with its date and size, photo\n"
                          "and thumbnail counts, tips, styles, dictionaries and the table headers. The report\n"
                          "is written even when the database cannot be loaded (exit code 1 then).\n");
}

int CmdReport(const QStringList &args, CliContext &ctx)
{
    TQuerySession session(ctx, "report", args);
    QStringList words;
    if (session.TakeArguments(args, words) != ExitOk)
        return ExitBadArguments;
    if (!words.isEmpty())
        return session.BadArgument(QStringLiteral("takes no words: ") + words.first());
    const int loaded = session.Load();

    const QString appDir = TQuerySession::Layout().appDir;
    const tMainSettings &settings = session.Settings();
    tFileReport r;
    r.now = QDateTime::currentDateTime();
    r.FillSystem();
    r.version = PlantoraVersion();
    r.dbfVersion = DBFVersion();
    r.skinStyle = settings.SkinStyle;
    r.sessions = settings.Sessions;
    r.currentSession = QStringLiteral("n/a");
    r.appDir = appDir;
    r.programFile = QStringLiteral("plantora");
    r.helpFile = QStringLiteral("plantora.qhc");
    r.mainRoot = settings.PhotoPath;
    r.userRoot = settings.UserPath;
    r.mainInUse = ReportPhotoRootActive(r.mainRoot);
    r.userInUse = ReportPhotoRootActive(r.userRoot);
    QList<tStyleFile> styles;
    QStringList invalid;
    ScanStyleFolder(appDir + QStringLiteral("Styles/"), styles, invalid);
    r.styleFiles = int(styles.size());
    r.dictPath = settings.DictPath;
    r.offlineDictionaries = QFileInfo::exists(r.dictPath + QStringLiteral("VGSdictionaries.html"));
    r.dbPath = ctx.dbFolder;
    r.datPath = TQuerySession::ProgramCacheFolder();
    r.modePage = r.quickPage = r.criteriaPage = QStringLiteral("n/a");

    THealthStatus &health = session.Services().Health();
    if (loaded == ExitOk) {
        TPlantDatabase &db = session.Database();
        // Which plants have a photograph, as the program's daily count finds it.
        TPlantTable &table = db.Plants();
        const int maxPlant = std::min(table.MaxPlantNo(), table.HighIndex());
        ApplyDigitalFlags(table, TallyPhotoRoot(r.mainRoot, maxPlant), TallyPhotoRoot(r.userRoot, maxPlant));
        r.datPath = db.DatabaseCacheFolder();
        r.counts = CountReportPlants(db.Plants(), db.DescrCount(), db.PlantRecordCount());
        r.genera = int(db.Genera().Genera().size());
        r.families = qMax(0, int(db.Genera().FamilyBox().size()) - 1);
        r.salesSpecies = db.GetSalesSpeciesCount();
        r.salesLoaded = r.salesSpecies > 0;
        for (int p = 1; p <= maxPlant; ++p)
            r.salesPlants += db.IsValidPlantNo(p) && table.At(p).SaleCount > 0;
        // The load judged the tables; the program's own files judge the rest
        // as the window does.
        const bool tips = TTipsFile(appDir + QStringLiteral("PlantoraTips.txt")).CountTips() > 0;
        const bool help = HelpFilesPresent(appDir + r.helpFile);
        if (health.State() == hsGood && !(tips && help && r.offlineDictionaries))
            health.SetState(hsFair);
    } else {
        health.SetState(hsCritical);
    }
    r.health = HealthStateText(health);

    for (const QString &line : FileInformationReport(r, true, QString()))
        ctx.out << line << "\n";
    return loaded;
}
