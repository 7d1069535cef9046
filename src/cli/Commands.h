// plantora-query commands: each command lives in its own file and is listed
// in the table of main.cpp.
#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <memory>

class QCoreApplication;

struct CliContext {
    QString dbFolder;     // --db, or the program's database folder
    bool dbGiven = false; // --db named it
    bool json = false;    // --json
    bool csv = false;     // --csv
    QString fields;       // --fields: the CSV columns, comma-separated
    bool noCache = false; // --no-cache
    bool noPrefs = false; // --no-prefs
    QString pdfFile;      // --pdf: the pages printed into this PDF file
    QString codePage;     // --codepage: every table read in this code page
    QTextStream &out;
    QTextStream &err;
    // The database's caches go to the user's cache folder whatever the
    // program's layout: a server never writes beside its program or tables.
    bool userCachesOnly = false;
};

// Exit codes shared by every command.
enum : int { ExitOk = 0, ExitDataError = 1, ExitBadArguments = 2 };

struct CliCommand {
    const char *name;
    const char *usage;   // one line for the overview
    QString (*help)();   // the full --help text
    int (*run)(const QStringList &args, CliContext &ctx);
};

// The application object: a QGuiApplication on the offscreen platform when
// the command prints (--pdf), otherwise a QCoreApplication.
std::unique_ptr<QCoreApplication> CreateQueryApplication(int &argc, char **argv, bool print);
// Help line of --pdf.
extern const char *const kPdfHelp;

int CmdDbf(const QStringList &args, CliContext &ctx);
int CmdDescribe(const QStringList &args, CliContext &ctx);
int CmdLabel(const QStringList &args, CliContext &ctx);
QString LabelHelp();
int CmdPhotos(const QStringList &args, CliContext &ctx);
int CmdPhotoCounts(const QStringList &args, CliContext &ctx);
QString PhotosHelp();
QString PhotoCountsHelp();
int CmdUrl(const QStringList &args, CliContext &ctx);
int CmdBasic(const QStringList &args, CliContext &ctx);
QString NormalHelp();
QString BasicHelp();
QString BoxesHelp();
QString GenusSpeciesHelp();
QString KeywordHelp();
QString CommonHelp();
QString NumbersHelp();
QString SoundsLikeHelp();
QString DescribeHelp();
QString UrlHelp();
QString GrowersHelp();
int CmdNormal(const QStringList &args, CliContext &ctx);
int CmdBoxes(const QStringList &args, CliContext &ctx);
int CmdCounts(const QStringList &args, CliContext &ctx);
QString CountsHelp();
int CmdGenusSpecies(const QStringList &args, CliContext &ctx);
int CmdKeyword(const QStringList &args, CliContext &ctx);
int CmdCommon(const QStringList &args, CliContext &ctx);
int CmdNumbers(const QStringList &args, CliContext &ctx);
int CmdSoundsLike(const QStringList &args, CliContext &ctx);
int CmdGrowers(const QStringList &args, CliContext &ctx);
int CmdNotes(const QStringList &args, CliContext &ctx);
QString NotesHelp();
int CmdList(const QStringList &args, CliContext &ctx);
QString ListHelp();
int CmdReport(const QStringList &args, CliContext &ctx);
QString ReportHelp();
int CmdWhy(const QStringList &args, CliContext &ctx);
QString WhyHelp();
int CmdBest(const QStringList &args, CliContext &ctx);
QString BestHelp();
int CmdCompare(const QStringList &args, CliContext &ctx);
QString CompareHelp();
int CmdSimilar(const QStringList &args, CliContext &ctx);
QString SimilarHelp();
