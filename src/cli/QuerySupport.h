// QuerySupport: what the search commands of plantora-query share. The
// database is loaded as the desktop program loads it (same folder, caches and
// preference defaults), the menu options become flags, a search runs through
// the same run controller and page models as the window's, and the Summary
// List is written line for line (or as JSON).
#pragma once

#include "core/startup/ProgramLayout.h"

#include "cli/Commands.h"
#include "cli/ConsolePrompts.h"
#include "cli/ConsoleServices.h"

#include "core/db/PlantDatabase.h"
#include "core/index/CriteriaIndex.h"
#include "core/search/CriteriaBoxes.h"
#include "core/search/NamesSearchPages.h"
#include "core/base/RunControl.h"
#include "core/search/SearchHost.h"
#include "core/search/SearchRun.h"
#include "core/search/SizeRangeBox.h"
#include "core/search/SummaryList.h"
#include "core/shell/MainPrefs.h"
#include "core/support/RichPage.h"

#include <QDeadlineTimer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The menu options a command line can change, starting from the user's
// preferences (or the program's defaults with --no-prefs).
struct tQueryFlags {
    // Global
    bool noCache = false;
    bool noPrefs = false;
    // Searches
    bool showOld = false;           // "Show OLD Plants"
    bool bestRelated = true;        // "Best Related Description"
    bool quickDescr = true;         // "Quick Searches Require Description"
    bool sortByNumber = false;      // "Sort by Plant Number"
    bool salesOnly = true;          // "Show Sales Plants Only" (sales mode on)
    bool digital = false;           // "Digital Photo(s) Must Exist"
    bool pubFilter = false;         // "Pub. Filter Enabled" and its four items
    bool pubPublic = true, pubVGS = false, pubSales = false, pubOther = false;
    int matchLimit = 100;           // "MaxMatches"
    bool matchesOff = false;        // "Off (No Limit)"
    tSummaryFormat format = sfNormal; // "SummInfoMode"
    bool includeSizes = true;       // "Include Plant Sizes"
    bool includeGrowers = true;     // "Include Grower No's" (the single-line format)
    bool subsp = true;              // "subsp." (else "ssp.")
    bool assumeShrub = true;        // "Assume "Shrub" if no Form in DBF"
    bool estimatedWater = true;     // "Also Estimated Level"
    int minSizeRange = 60;          // single size range, percent
    int maxSizeRange = 120;
    int soundexMin = 2;
    int soundexMax = 5;
    // Description
    bool webAccess = true;          // "Enable Web URLs": the "ACRA_id:" line
};

// Help text of the flags every search command takes.
extern const char *const kSearchFlagsHelp;

// Blocks of a Summary List page: one per leader line, with the lines of its
// entry, and the run's result line.
struct tSummaryEntry {
    tPlantInfo info;
    QStringList lines;
};

class TGrowerList;

// A database loaded once and kept for the life of a process that answers
// many commands (the web server): sessions made while it is set run over it
// instead of loading their own, and share its criteria index. It is only
// read; whoever sets it runs one session at a time over it. Each keeps a
// table engine of its own, so that several of them can answer at once on
// different threads.
struct tResidentCore {
    TConsoleServices services;
    std::unique_ptr<TDBFEngine> engine;
    std::unique_ptr<TPlantDatabase> db;
    std::unique_ptr<TCriteriaIndex> index;
    // The criteria boxes as filled from the description codes, untouched:
    // each session takes its lists from here instead of filling its own.
    std::unique_ptr<TCriteriaBoxes> boxes;
    tSizeRangeFactors indexFactors;
    // A run that reaches the deadline stops as the Stop control stops it and
    // sets timedOut; the matches found so far stand.
    QDeadlineTimer deadline = QDeadlineTimer::Forever;
    bool timedOut = false;
};

class TQuerySession {
public:
    // Reads the preferences (unless --no-prefs stands anywhere in args).
    TQuerySession(CliContext &ctx, const char *command, const QStringList &args);
    ~TQuerySession();

    // Takes a shared flag at args[i] (and its value); i is left on the last
    // argument taken. Returns 1 when taken, 0 when not a shared flag, or
    // ExitBadArguments negated (-2) after writing the complaint.
    int TakeFlag(const QStringList &args, int &i);
    // A command's own options: the same return values as TakeFlag.
    using tOwnFlag = std::function<int(const QStringList &args, int &i)>;
    // Walks the arguments: shared flags, then the command's own, and every
    // other argument not starting with "--" into words. ExitOk, or
    // ExitBadArguments after writing the complaint.
    int TakeArguments(const QStringList &args, QStringList &words, const tOwnFlag &own = {});
    tQueryFlags &Flags() { return m_flags; }
    // The preferences read (the defaults with --no-prefs): the print options.
    const tMainSettings &Settings() const { return m_settings; }

    // Loads the database: ExitOk, or ExitDataError with the message on stderr.
    // With a resident core set, takes that one instead.
    int Load();

    // Loads the database of ctx (--db, --no-cache) into `core` with its
    // criteria index, as Load does: ExitOk, or ExitDataError with the message
    // on ctx.err.
    static int LoadResident(CliContext &ctx, tResidentCore &core);
    // The core the sessions the calling thread makes from now on run over
    // (nullptr: each loads its own). Not owned.
    static void SetResident(tResidentCore *core);

    // "plantora-query CMD: text" on stderr; returns ExitBadArguments.
    int BadArgument(const QString &text);
    int DataError(const QString &text);

    // Runs a search of a kind with the flags applied, then writes the page.
    // ExitDataError when the run was refused or a record could not be read.
    int RunAndWrite(tSearchKind kind);
    // Runs a search without writing it: ExitOk, or ExitDataError when the
    // run was refused (`written` false: nothing to write) or a record could
    // not be read (`written` true: the matches found so far stand).
    int RunSearch(tSearchKind kind, bool &written);
    // Writes the page: its lines, JSON with the entries and the run's facts,
    // or a CSV table of the entries' plants. ExitOk, or ExitBadArguments
    // when --fields names an unknown field.
    int WriteSummary(tSearchKind kind);
    QList<tSummaryEntry> Entries(QString *resultLine = nullptr) const;

    CliContext &Context() { return m_ctx; }
    const char *Command() const { return m_command; }
    TConsoleServices &Services() { return m_services; }
    TPlantDatabase &Database() { return *m_dbUsed; }
    TCriteriaBoxes &Boxes() { return m_boxes; }
    TSizeCriteria &Sizes() { return m_sizes; }
    TNamesSearchPages &Pages() { return *m_pages; }
    TSummaryList &Summary() { return *m_summary; }
    TSearchRun &Run() { return *m_run; }
    // The criteria index, loaded (or built) on first use, with the flags
    // applied; Normal and Basic runs take their verdicts from it.
    TCriteriaIndex &Index();
    TConsolePrompts &Prompts() { return m_prompts; }

    // Where the caches of a database given with --db go: a folder of it
    // under the user's cache directory, never the application's Data/.
    static QString UserCacheRoot();

    // The folders of this program: a build folder's or an installed one's.
    static const tProgramLayout &Layout();
    // The database the commands read without --db: the program's Data/ in
    // a build folder; installed, the user's copy the program made at its
    // first start, else the shipped sample (only read).
    static QString DefaultDatabaseFolder();
    // The cache folder of the program's own database.
    static QString ProgramCacheFolder();

private:
    class THost;
    void applyFlags();
    // Messages that would have been boxes (warnings, refusals) to stderr.
    bool reportBoxes();

    CliContext &m_ctx;
    const char *m_command;
    QStringList m_args; // as given to the command: the criteria of a run
    tQueryFlags m_flags;
    tMainSettings m_settings;
    TConsoleServices m_services;
    std::unique_ptr<TPlantDatabase> m_db;
    TPlantDatabase *m_dbUsed = nullptr; // m_db, or the resident core's
    tResidentCore *m_resident = nullptr;
    TCriteriaBoxes m_boxes;
    TSizeCriteria m_sizes;
    std::unique_ptr<TNamesSearchPages> m_pages;
    MemoryPage m_page;
    std::unique_ptr<THost> m_host;
    std::unique_ptr<TSummaryList> m_summary;
    std::unique_ptr<TGrowerList> m_growers; // the grower numbers of single lines
    TRunControl m_control;
    std::unique_ptr<TSearchRun> m_run;
    std::unique_ptr<TCriteriaIndex> m_index;
    bool m_indexLoaded = false;
    TCriteriaIndex *m_indexUsed = nullptr; // m_index, or the resident core's
    TConsolePrompts m_prompts;
    int m_promptsReported = 0;
    int m_errorsReported = 0;
};

// The live counts of every criteria box for the session's criteria, as the
// Normal (or Basic) pages show them beside their items.
int WriteCriteriaCounts(TQuerySession &session, tSearchKind kind);

// Prints the session's Summary List into ctx.pdfFile as the window prints it.
int WriteSummaryPdf(TQuerySession &session);
// Prints description pages (one plant each, one document) into ctx.pdfFile.
int WriteDescriptionsPdf(TQuerySession &session, const QList<const RichPage *> &pages);

// The text of a summary format for --format: "normal", "reduced", "single".
bool ParseSummaryFormat(const QString &text, tSummaryFormat &format);
