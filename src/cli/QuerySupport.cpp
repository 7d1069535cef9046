/*
 * TQuerySession is the command line's search session: the constructor reads the user's preferences
 * into the flags, TakeFlag and TakeArguments take the shared flags, Load brings up the database
 * (its own or the thread's resident one) with the summary list, search run and boxes, and
 * RunSearch, Index and WriteSummary run and write a search as text, CSV or JSON. The calls must
 * come in that order, since the run and the summary exist only after Load. applyFlags copies the
 * flags into the run again before each run, so flags taken after Load still count. Error boxes,
 * numbered errors and unanswered prompts are collected and written to stderr by reportBoxes.
 */
#include "cli/QuerySupport.h"

#include "cli/CliExport.h"

#include "core/info/PlantRecord.h"
#include "core/search/GrowerList.h"
#include "core/shell/MainPrefs.h"
#include "core/shell/PrefsStore.h"
#include "core/startup/PersonalPhotos.h"
#include "core/startup/Startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QRegularExpression>

const char *const kSearchFlagsHelp =
    "Options of the menus (defaults from the user's preferences, as the program starts):\n"
    "  --limit N           stop at N matches (\"Match Limit\", default 100)\n"
    "  --no-limit          \"Off (No Limit)\"\n"
    "  --format F          summary format: normal, reduced or single\n"
    "  --old / --no-old    \"Show OLD Plants\" on or off\n"
    "  --no-best           \"Best Related Description\" off\n"
    "  --no-require-descr  \"Quick Searches Require Description\" off (--require-descr: on)\n"
    "  --sort-number       \"Sort by Plant Number\"\n"
    "  --all-plants        \"Show Sales Plants Only\" off (the program starts with it on)\n"
    "  --digital           \"Digital Photo(s) Must Exist\"\n"
    "  --pub LIST          publication filter on, passing the codes named in LIST:\n"
    "                      public, vgs, sales, other, joined by commas\n"
    "  --no-sizes / --sizes  \"Include Plant Sizes\" in the Summary List\n"
    "  --ssp / --subsp     how subspecies are written (\"ssp.\" or \"subsp.\")\n"
    "Global options (also before the command):\n"
    "  --db DIR            another database folder; its caches go to the user's cache\n"
    "                      directory ($XDG_CACHE_HOME or ~/.cache, Plantora/<name>-<hash>/)\n"
    "  --no-cache          build everything in memory: no cache is read or written\n"
    "  --no-prefs          ignore the user's preferences: the program's own defaults\n"
    "  --codepage CP       read every table in code page CP (1252, 437, 850, windows-1250)\n"
    "                      instead of the one its language driver byte names\n"
    "  --json              the entries as data instead of the page's lines (docs/JSON.md)\n"
    "  --csv               the entries' plants as a CSV table (RFC 4180, UTF-8, header row)\n"
    "  --fields LIST       the CSV columns, comma-separated (plantora-query list --help names\n"
    "                      them; default number,name,family,commonNames,heightMin,heightMax,\n"
    "                      widthMin,widthMax,hasDescription,hasPhotos)\n"
    "  --pdf FILE          also print the Summary List into the PDF file FILE, as the\n"
    "                      program's \"Print Summary List\" prints it (no display needed)\n"
    "Exit codes: 0 done, 1 data error (message on stderr), 2 bad arguments.\n";

namespace {

// One boolean option: the member of tQueryFlags it writes and the value it writes.
struct tBoolFlag {
    const char *name;
    bool tQueryFlags::*field;
    bool value;
};

// Pairs such as --old and --no-old write the same member, so the last one given wins; --no-prefs
// only sets the flag here, because the constructor has already decided on the preferences from the
// arguments.
const tBoolFlag kBoolFlags[] = {
    {"--old", &tQueryFlags::showOld, true},
    {"--no-old", &tQueryFlags::showOld, false},
    {"--no-best", &tQueryFlags::bestRelated, false},
    {"--best", &tQueryFlags::bestRelated, true},
    {"--no-require-descr", &tQueryFlags::quickDescr, false},
    {"--require-descr", &tQueryFlags::quickDescr, true},
    {"--sort-number", &tQueryFlags::sortByNumber, true},
    {"--all-plants", &tQueryFlags::salesOnly, false},
    {"--digital", &tQueryFlags::digital, true},
    {"--no-limit", &tQueryFlags::matchesOff, true},
    {"--no-sizes", &tQueryFlags::includeSizes, false},
    {"--sizes", &tQueryFlags::includeSizes, true},
    {"--ssp", &tQueryFlags::subsp, false},
    {"--subsp", &tQueryFlags::subsp, true},
    {"--no-cache", &tQueryFlags::noCache, true},
    {"--no-prefs", &tQueryFlags::noPrefs, true},
};

// An empty folder stays empty instead of becoming "/"; "a" becomes "a/" and "a/" is kept.
QString withSlash(const QString &folder)
{
    return folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString canonical(const QString &folder)
{
    // canonicalFilePath is empty for a path that does not exist; the absolute path is used then,
    // so two spellings of one folder still compare equal.
    const QFileInfo fi(folder);
    const QString c = fi.canonicalFilePath();
    return QDir::cleanPath(c.isEmpty() ? fi.absoluteFilePath() : c);
}

// The plain text of the system's complaint: numbered messages and log page
// lines, most recent last.
QString loadFailureText(const TConsoleServices &s)
{
    // Numbered errors come first, then the log page lines of the form "NN: " (spaces allowed
    // before); the health's problem list is used only when neither gives any line.
    QStringList lines = s.Errors() + s.PageLines().filter(QRegularExpression(QStringLiteral("^\\s*\\d+: ")));
    if (lines.isEmpty() && s.Health().Problems() != 0)
        lines << s.Health().ProblemList();
    return lines.join(QLatin1Char('\n'));
}

QString plainBreaks(QString text)
{
    // CRLF is replaced before lone CR, so "a\r\nb" gives one line break, not two.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// The kind's name for the JSON "search" field; "?" for any kind the switch does not name.
const char *kindName(tSearchKind kind)
{
    switch (kind) {
    case skNormal: return "normal";
    case skGenusSpecies: return "genus-species";
    case skBasic: return "basic";
    case skKeyword: return "keyword";
    case skCommonName: return "common";
    case skPlantNumber: return "numbers";
    case skGrowers: return "growers";
    }
    return "?";
}

} // namespace

// The window's outside world as a command line has it: the error boxes of a
// run are kept for stderr, everything else is not shown.
class TQuerySession::THost : public TSearchHost {
public:
    // Text of each error box is kept; reportBoxes writes the texts to stderr and clears them.
    void ErrorBox(const QString &text, int) override { errors << text; }
    QStringList errors;
};

// Case is ignored and "single-line" is accepted as well as "single"; on false the format is left
// unchanged.
bool ParseSummaryFormat(const QString &text, tSummaryFormat &format)
{
    const QString t = text.toLower();
    if (t == QLatin1String("normal"))
        format = sfNormal;
    else if (t == QLatin1String("reduced"))
        format = sfReduced;
    else if (t == QLatin1String("single") || t == QLatin1String("single-line"))
        format = sfSingleLine;
    else
        return false;
    return true;
}

QString TQuerySession::UserCacheRoot()
{
    // XDG_CACHE_HOME counts only when absolute; a relative or empty one falls back to ~/.cache,
    // and "/tmp/c" gives "/tmp/c/Plantora/".
    QString base = QProcessEnvironment::systemEnvironment().value(QStringLiteral("XDG_CACHE_HOME"));
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.cache");
    return withSlash(base) + QStringLiteral("Plantora/");
}

const tProgramLayout &TQuerySession::Layout()
{
    // Function-local static: the layout is worked out once per process from the executable's
    // folder.
    static const tProgramLayout layout = tProgramLayout::ForProgramFolder(QCoreApplication::applicationDirPath());
    return layout;
}

// An installed program uses the Data folder of its data directory only when database files are
// there; otherwise, and when portable, the Data folder beside the program.
QString TQuerySession::DefaultDatabaseFolder()
{
    const tProgramLayout &l = Layout();
    const QString own = l.dataDir + QStringLiteral("Data/");
    if (l.installed && DatabaseFilesPresent(own))
        return own;
    return l.appDir + QStringLiteral("Data/");
}

QString TQuerySession::ProgramCacheFolder()
{
    const tProgramLayout &l = Layout();
    return l.installed ? l.cacheDir : l.appDir + QStringLiteral("Data/");
}

// The settings start at the program's defaults; --no-prefs is also looked for in args, because the
// preferences are read here, before TakeFlag has seen any argument.
TQuerySession::TQuerySession(CliContext &ctx, const char *command, const QStringList &args)
    : m_ctx(ctx), m_command(command), m_args(args),
      m_settings(tMainSettings::Defaults(Layout().appDir)),
      m_pages(std::make_unique<TNamesSearchPages>()), m_host(std::make_unique<THost>())
{
    m_flags.noCache = ctx.noCache;
    m_flags.noPrefs = ctx.noPrefs || args.contains(QLatin1String("--no-prefs"));
    // The photo folder is set even when the preferences are ignored.
    m_settings.UserPath = ReadablePersonalPhotoFolder(Layout());
    if (m_flags.noPrefs)
        return;
    // The same values the program starts with; the file is only read.
    TPrefsStore store;
    // When the preferences cannot be opened, the defaults stay.
    if (store.Open() != tPrefsResult::Ok)
        return;
    tMainSettings &s = m_settings;
    ReadMainSettings(store, s);
    s.UserPath = ReadablePersonalPhotoFolder(Layout(), s.UserPath);
    m_flags.showOld = s.ShowOld;
    m_flags.quickDescr = s.QuickDescr;
    // A stored limit below 1 falls back to 100 matches.
    m_flags.matchLimit = s.MaxMatches >= 1 ? s.MaxMatches : 100;
    m_flags.matchesOff = s.MatchesOff;
    // A stored format outside the enum's range leaves the default format.
    if (s.SummInfoMode >= sfNormal && s.SummInfoMode <= sfSingleLine)
        m_flags.format = tSummaryFormat(s.SummInfoMode);
    m_flags.includeSizes = s.SummarySizes;
    m_flags.includeGrowers = s.SummaryGrowers;
    m_flags.subsp = s.SubspMode;
    m_flags.minSizeRange = s.MinSizeRange;
    m_flags.maxSizeRange = s.MaxSizeRange;
    m_flags.soundexMin = s.SoundexMin;
    m_flags.soundexMax = s.SoundexMax;
    m_flags.webAccess = s.WebOK;
    // The program's own database folder, when the user chose another one.
    if (!ctx.dbGiven && !s.DBpath.isEmpty() && DatabaseFilesPresent(s.DBpath))
        ctx.dbFolder = withSlash(s.DBpath);
}

TQuerySession::~TQuerySession() = default;

// Both complaints share the form "plantora-query CMD: text"; only the exit code differs.
int TQuerySession::BadArgument(const QString &text)
{
    m_ctx.err << "plantora-query " << m_command << ": " << text << "\n";
    m_ctx.err.flush();
    return ExitBadArguments;
}

int TQuerySession::DataError(const QString &text)
{
    m_ctx.err << "plantora-query " << m_command << ": " << text << "\n";
    m_ctx.err.flush();
    return ExitDataError;
}

// TakeFlag goes first and own is asked only about what it did not take, so own cannot claim a
// shared flag's name; that is why similar scans --limit itself.
int TQuerySession::TakeArguments(const QStringList &args, QStringList &words, const tOwnFlag &own)
{
    for (int i = 0; i < args.size(); ++i) {
        int taken = TakeFlag(args, i);
        if (taken == 0 && own)
            taken = own(args, i);
        if (taken < 0)
            return -taken;
        if (taken > 0)
            continue;
        if (args.at(i).startsWith(QLatin1String("--")))
            return BadArgument(QStringLiteral("unknown option ") + args.at(i));
        words << args.at(i);
    }
    return ExitOk;
}

// Returns 1 when the flag (and its value) was consumed, 0 when the argument is not a shared flag,
// and a negative exit code after complaining; callers return -taken.
int TQuerySession::TakeFlag(const QStringList &args, int &i)
{
    const QString &a = args.at(i);
    for (const tBoolFlag &f : kBoolFlags) {
        if (a == QLatin1String(f.name)) {
            // The table's member pointer writes the flag's value into the matching field of
            // m_flags.
            m_flags.*f.field = f.value;
            return 1;
        }
    }
    if (a == QLatin1String("--json")) {
        m_ctx.json = true;
        return 1;
    }
    const bool hasValue = a == QLatin1String("--limit") || a == QLatin1String("--format") ||
                          a == QLatin1String("--pub") || a == QLatin1String("--db") || a == QLatin1String("--pdf");
    if (!hasValue)
        return 0;
    // A value option as the last argument is refused.
    if (i + 1 >= args.size())
        return -BadArgument(a + QStringLiteral(" needs a value"));
    // ++i moves the caller's index past the value, so the value is never seen as a word.
    const QString v = args.at(++i);
    if (a == QLatin1String("--limit")) {
        bool ok = false;
        const int n = v.toInt(&ok);
        if (!ok || n < 1)
            return -BadArgument(QStringLiteral("--limit needs a number of at least 1, not \"%1\"").arg(v));
        m_flags.matchLimit = n;
        // A limit turns "no limit" off, but a later --no-limit turns it on again.
        m_flags.matchesOff = false;
    } else if (a == QLatin1String("--format")) {
        if (!ParseSummaryFormat(v, m_flags.format))
            return -BadArgument(QStringLiteral("--format is normal, reduced or single, not \"%1\"").arg(v));
    } else if (a == QLatin1String("--pub")) {
        m_flags.pubFilter = true;
        // All four codes are cleared first, so only the codes listed pass: "--pub public,sales"
        // passes those two. Empty parts are skipped, so "--pub ," turns the filter on with no code
        // passing.
        m_flags.pubPublic = m_flags.pubVGS = m_flags.pubSales = m_flags.pubOther = false;
        for (const QString &part : v.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString p = part.trimmed().toLower();
            if (p == QLatin1String("public"))
                m_flags.pubPublic = true;
            else if (p == QLatin1String("vgs"))
                m_flags.pubVGS = true;
            else if (p == QLatin1String("sales"))
                m_flags.pubSales = true;
            else if (p == QLatin1String("other"))
                m_flags.pubOther = true;
            else
                return -BadArgument(QStringLiteral("--pub takes public, vgs, sales and other, not \"%1\"").arg(part));
        }
    } else if (a == QLatin1String("--pdf")) {
        // A relative file name is made absolute against the current folder.
        m_ctx.pdfFile = QDir(v).absolutePath();
    } else { // --db
        m_ctx.dbFolder = withSlash(QDir(v).absolutePath());
        m_ctx.dbGiven = true;
    }
    return 1;
}

namespace {

// thread_local: SetResident affects only the calling thread, and any other thread's sessions load
// their own database.
thread_local tResidentCore *g_resident = nullptr;

// Loads the database of ctx into db as the program starts: the health starts
// OK and the load adds problems. An empty text when loaded, else why not.
QString loadDatabase(const CliContext &ctx, const tQueryFlags &flags, const tMainSettings &settings,
                     TConsoleServices &services, TPlantDatabase &db)
{
    // Portable means not installed; only then do the cache folder choices below depend on --db and
    // the server setting.
    const bool portable = !TQuerySession::Layout().installed;
    const QString appData = ctx.userCachesOnly && portable ? TQuerySession::UserCacheRoot()
                                                           : TQuerySession::ProgramCacheFolder();
    tPlantDatabaseOptions options;
    options.DatabaseFolder = ctx.dbFolder;
    options.CacheFolder = appData;
    options.SubspFormat = flags.subsp;
    options.NoCache = flags.noCache;
    // --codepage overrides the preferences' code page.
    options.CodePage = ctx.codePage.isEmpty() ? settings.CodePage : ctx.codePage;
    // The program's own database keeps its caches where the program keeps
    // them; any other one named on the command line gets a folder of its
    // own under the user's cache directory (where an installed program
    // keeps all of them). A server keeps every database's caches there.
    if (ctx.dbGiven && portable && (ctx.userCachesOnly || canonical(ctx.dbFolder) != canonical(appData)))
        options.ForeignCacheRoot = TQuerySession::UserCacheRoot();
    db.SetOptions(options);
    // The health is reset first, so the problems it holds afterwards are this load's alone.
    services.Health().SetHealthOK();
    // A folder that cannot be set skips the load and counts as failed.
    int code = db.SetDatabaseFolder(ctx.dbFolder);
    if (code == 0) {
        // As the desktop does: an edited GenusFam.txt rebuilds the genus caches.
        if (db.DatabaseFilesPresent())
            db.CheckGenusFamAge();
        code = db.Load();
    } else {
        code = -1;
    }
    // A database with no plants is a failure too, and the collected messages say why.
    if (code != 0 || db.MaxPlantNo() <= 0) {
        const QString why = loadFailureText(services);
        return QStringLiteral("the database in %1 cannot be read").arg(ctx.dbFolder) +
               (why.isEmpty() ? QString() : QStringLiteral(":\n") + why);
    }
    // The extras of the desktop (help pages, tips, dictionaries) do not
    // matter here; the side tables do.
    FinaliseHealthStatus(services.Health(), HealthExtrasFor(ctx.dbFolder, true, true, true), services);
    return QString();
}

} // namespace

void TQuerySession::SetResident(tResidentCore *core) { g_resident = core; }

// Builds the resident core once: engine, database, criteria index and boxes, with the index
// gathered during the database's own passes. The size factors are those of a new session before
// applyFlags runs. Any failure resets the database, so the thread's later sessions load their own
// instead (Load checks db).
int TQuerySession::LoadResident(CliContext &ctx, tResidentCore &core)
{
    TQuerySession s(ctx, "resident", {});
    core.engine = std::make_unique<TDBFEngine>();
    core.db = std::make_unique<TPlantDatabase>(core.services, *core.engine);
    core.index = std::make_unique<TCriteriaIndex>();
    core.indexFactors = s.m_sizes.factors;
    // The lambda reads the core's factors whenever a pass asks for them.
    core.index->FollowDescrPasses(*core.db, [&core] { return core.indexFactors; });
    const QString why = loadDatabase(ctx, s.m_flags, s.m_settings, core.services, *core.db);
    if (!why.isEmpty()) {
        core.db.reset();
        return s.DataError(why);
    }
    core.boxes = std::make_unique<TCriteriaBoxes>();
    if (core.boxes->Fill(core.db->DescrCodes(), core.services) != TCriteriaBoxes::bfOK) {
        core.db.reset();
        return s.DataError(QStringLiteral("the description codes cannot be read"));
    }
    // The index is loaded only after the boxes are filled, since it takes them.
    core.index->Load(*core.db, *core.boxes, core.indexFactors);
    // A resident database is only read: what the counts walk stays as found.
    core.index->KeepPlantWalk(true);
    return ExitOk;
}

int TQuerySession::Load()
{
    // A resident database is reused; its health is copied in so SearchAllowed answers for that
    // load.
    if (g_resident && g_resident->db) {
        m_resident = g_resident;
        m_dbUsed = m_resident->db.get();
        m_services.Health() = m_resident->services.Health();
    } else {
        m_db = std::make_unique<TPlantDatabase>(m_services);
        m_dbUsed = m_db.get();
        // The commands that search through the criteria index gather it in the
        // database's own pass over VGDESCR, when the load makes one.
        const QByteArray command(m_command ? m_command : "");
        // Only these commands have the index gathered during the load; the others get one only
        // when Index() is called.
        if (command == "normal" || command == "basic" || command == "counts") {
            m_index = std::make_unique<TCriteriaIndex>();
            m_index->FollowDescrPasses(*m_dbUsed, [this] { return m_sizes.factors; });
        }
        if (const QString why = loadDatabase(m_ctx, m_flags, m_settings, m_services, *m_db); !why.isEmpty())
            return DataError(why);
    }

    // Boxes are copied from the resident core when there is one, instead of read from the
    // description codes.
    if (m_resident && m_resident->boxes)
        m_boxes.FillFrom(*m_resident->boxes);
    else if (m_boxes.Fill(m_dbUsed->DescrCodes(), m_services) != TCriteriaBoxes::bfOK)
        return DataError(QStringLiteral("the description codes cannot be read"));
    m_pages->Names.Fill(m_dbUsed->Genera());

    // The summary list writes into m_page, the page that Entries and WriteSummary read back.
    m_summary = std::make_unique<TSummaryList>(m_page, *m_dbUsed, m_services, m_host.get());
    // The single-line entries carry the growers as the window's do.
    m_growers = std::make_unique<TGrowerList>(*m_dbUsed);
    m_summary->SetGrowerNumbers([this](int plant) { return m_growers->GetGrowersList(plant); });
    m_run = std::make_unique<TSearchRun>(*m_dbUsed, m_services, m_control, *m_summary, m_boxes, m_sizes, m_host.get());
    m_pages->Attach(*m_run, &m_prompts);
    // The pump stops a run once the resident core's deadline has passed and marks the core timed
    // out; without a resident core it does nothing.
    m_control.SetPump(
        [this](bool) {
            if (m_resident && m_resident->deadline.hasExpired()) {
                m_resident->timedOut = true;
                m_control.Stop();
            }
        },
        15);
    // The run starts idle and then takes the flags, so a search can start at once.
    m_control.SetRunState(rsIdle);
    applyFlags();
    return ExitOk;
}

// Copies the flags into the run's options, the summary's options and the size factors; called
// again before each run and by Index().
void TQuerySession::applyFlags()
{
    tSearchOptions &o = m_run->Options();
    o.autoShow = false;
    o.sortByNumber = m_flags.sortByNumber;
    o.showOld = m_flags.showOld;
    o.quickDescr = m_flags.quickDescr;
    o.digitalMustExist = m_flags.digital;
    // Sales mode is always on, so only the sales-only flag decides whether plants not for sale are
    // shown.
    o.salesMode = true;
    o.showSalesOnly = m_flags.salesOnly;
    o.pubFilter = m_flags.pubFilter;
    o.pubPublic = m_flags.pubPublic;
    o.pubVGSOnly = m_flags.pubVGS;
    o.pubSalesOnly = m_flags.pubSales;
    o.pubOther = m_flags.pubOther;
    o.bestRelated = m_flags.bestRelated;
    o.matchLimit = m_flags.matchLimit;
    o.matchesOff = m_flags.matchesOff;
    o.criteria.assumeShrub = m_flags.assumeShrub;
    o.criteria.estimatedWater = m_flags.estimatedWater;

    tSummaryOptions &s = m_summary->Options();
    s.format = m_flags.format;
    s.includeSizes = m_flags.includeSizes;
    s.includeGrowers = m_flags.includeGrowers;
    s.bestRelated = m_flags.bestRelated;

    // The size ranges are stored as percentages: 80 gives a factor of 0.8 and 125 a factor of
    // 1.25.
    m_sizes.factors.minFactor = m_flags.minSizeRange / 100.0;
    m_sizes.factors.maxFactor = m_flags.maxSizeRange / 100.0;
}

// The counters make each numbered error and each prompt be written once over all calls; the error
// boxes are cleared after writing. False only when error boxes were raised since the last call.
bool TQuerySession::reportBoxes()
{
    // Numbered errors of the run (a description record that cannot be read).
    for (; m_errorsReported < int(m_services.Errors().size()); ++m_errorsReported)
        m_ctx.err << m_services.Errors().at(m_errorsReported) << "\n";
    for (; m_promptsReported < m_prompts.Asked().size(); ++m_promptsReported) {
        const TConsolePrompts::tQuestion &q = m_prompts.Asked().at(m_promptsReported);
        m_ctx.err << TPrompts::KindCaption(q.kind) << ": " << plainBreaks(q.text) << "\n";
    }
    for (const QString &e : std::as_const(m_host->errors))
        m_ctx.err << plainBreaks(e) << "\n";
    m_ctx.err.flush();
    const bool failed = !m_host->errors.isEmpty();
    m_host->errors.clear();
    return !failed;
}

TCriteriaIndex &TQuerySession::Index()
{
    applyFlags();
    // The resident index is used only when its size factors equal the session's exactly; otherwise
    // the session's own index is loaded once and reused.
    if (m_resident && m_resident->index && m_sizes.factors.minFactor == m_resident->indexFactors.minFactor &&
        m_sizes.factors.maxFactor == m_resident->indexFactors.maxFactor) {
        m_indexUsed = m_resident->index.get();
        return *m_indexUsed;
    }
    if (!m_index)
        m_index = std::make_unique<TCriteriaIndex>();
    if (!m_indexLoaded) {
        m_indexLoaded = true;
        m_index->Load(*m_dbUsed, m_boxes, m_sizes.factors);
    }
    // Remembered so WriteSummary can count the boxes without data in the index the run used.
    m_indexUsed = m_index.get();
    return *m_index;
}

int TQuerySession::RunSearch(tSearchKind kind, bool &written)
{
    applyFlags();
    if (kind == skNormal || kind == skBasic)
        m_run->SetCriteriaAnswer(&Index());
    // Errors already present (such as those of the load) are skipped, so only this run's errors
    // are reported.
    m_errorsReported = int(m_services.Errors().size());
    m_run->RunOrPause(kind);
    const bool ok = reportBoxes();
    // A refused run leaves the page as it was; a failed record read keeps
    // the matches found so far, which are still written.
    written = m_services.Health().SearchAllowed();
    return written && ok ? ExitOk : ExitDataError;
}

// Returns the run's code after writing, so a run with errors still writes its matches but exits
// with 1; the PDF is printed only after the summary was written.
int TQuerySession::RunAndWrite(tSearchKind kind)
{
    bool written = false;
    const int run = RunSearch(kind, written);
    if (!written)
        return ExitDataError;
    if (const int rc = WriteSummary(kind); rc != ExitOk)
        return rc;
    if (!m_ctx.pdfFile.isEmpty()) {
        if (const int rc = WriteSummaryPdf(*this); rc != ExitOk)
            return rc;
    }
    return run;
}

// A line with a leader number starts an entry; the " Matches in " line is the result line; every
// other non-empty line that is not a rule is added to the last entry. Lines before the first entry
// are dropped.
QList<tSummaryEntry> TQuerySession::Entries(QString *resultLine) const
{
    QList<tSummaryEntry> entries;
    const RichPage &page = m_page;
    for (int i = 0; i < page.LineCount(); ++i) {
        const QString line = page.LineText(i);
        if (LeaderNumber(line) > 0) {
            tSummaryEntry e;
            e.info = m_summary->ExtractLeaderData(line);
            e.lines << line;
            entries << e;
        } else if (line.indexOf(QLatin1String(" Matches in ")) > 0) {
            if (resultLine)
                *resultLine = line;
        } else if (!entries.isEmpty() && !line.isEmpty() && !line.startsWith(QLatin1String("__________"))) {
            entries.last().lines << line;
        }
    }
    return entries;
}

int TQuerySession::WriteSummary(tSearchKind kind)
{
    if (m_ctx.csv) {
        QStringList fields;
        // On a false answer the command exits as for bad arguments.
        if (!ChoosePlantFields(m_ctx, m_command, PlantRecordDefaultFields(), fields))
            return ExitBadArguments;
        QList<int> plants;
        for (const tSummaryEntry &e : Entries())
            plants << e.info.PlantNumber;
        WritePlantsCsv(m_ctx, *m_dbUsed, plants, fields, m_flags.bestRelated);
        return ExitOk;
    }
    if (!m_ctx.json) {
        // Text form: the page's lines exactly as the summary list wrote them.
        for (int i = 0; i < m_page.LineCount(); ++i)
            m_ctx.out << m_page.LineText(i) << "\n";
        m_ctx.out.flush();
        return ExitOk;
    }
    QString result;
    const QList<tSummaryEntry> entries = Entries(&result);
    TPlantRecordBuilder builder(*m_dbUsed, m_flags.bestRelated);
    QJsonArray plants;
    for (const tSummaryEntry &e : entries) {
        QJsonObject o = PlantRecordJson(builder.Build(e.info.PlantNumber));
        o.insert(QStringLiteral("plant"), e.info.PlantNumber);
        o.insert(QStringLiteral("name"), e.info.PlantName);
        o.insert(QStringLiteral("description"), e.info.Description);
        o.insert(QStringLiteral("flag"), e.info.DescFlag);
        o.insert(QStringLiteral("lines"), QJsonArray::fromStringList(e.lines));
        plants.append(o);
    }
    // The run's time as the result line gives it ("in 0.3 secs.").
    static const QRegularExpression secs(QStringLiteral(" in (\\d+(?:\\.\\d+)?) secs"));
    const QRegularExpressionMatch m = secs.match(result);
    const bool stopped = result.contains(QLatin1String(" Stopped at "));
    QJsonObject o = JsonEnvelope(QLatin1String(m_command));
    o.insert(QStringLiteral("search"), QLatin1String(kindName(kind)));
    o.insert(QStringLiteral("criteria"), QJsonArray::fromStringList(m_args));
    o.insert(QStringLiteral("matches"), m_run->MatchCount());
    o.insert(QStringLiteral("stopped"), stopped);
    // Finished only when the run was not stopped and a result line was found.
    o.insert(QStringLiteral("finished"), !stopped && !result.isEmpty());
    o.insert(QStringLiteral("seconds"),
             m.hasMatch() ? QJsonValue(m.captured(1).toDouble()) : QJsonValue(QJsonValue::Null));
    o.insert(QStringLiteral("result"), result);
    o.insert(QStringLiteral("plants"), plants);
    // Only for criteria searches that used an index: the boxes that drop plants for lack of data,
    // with how many plants each drops.
    if ((kind == skNormal || kind == skBasic) && m_indexUsed) {
        // The boxes of the run that drop plants for lack of data.
        QJsonArray without;
        const tLiveCounts counts = m_indexUsed->Counts(*m_run, kind, m_boxes, m_sizes);
        for (const auto &[code, count] : RestrictingWithoutData(counts, m_boxes))
            without.append(QJsonObject{{QStringLiteral("code"), QString::asprintf("%02X", code)},
                                       {QStringLiteral("name"), m_boxes.Box(code)->Name()},
                                       {QStringLiteral("plants"), count}});
        o.insert(QStringLiteral("withoutData"), without);
    }
    WriteJson(m_ctx, o);
    return ExitOk;
}
