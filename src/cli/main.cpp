// plantora-query: the searches and texts of Plantora without a display.
#include "cli/Commands.h"
#include "cli/QuerySupport.h"

#include "core/dbf/DBFCodePage.h"
#include "core/search/NameRanking.h"
#include "core/startup/Startup.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <cstring>

namespace {

// The help text of the dbf command, printed by "help dbf" and "dbf --help" through its table entry
// below.
QString DbfHelp()
{
    return QStringLiteral("Usage: plantora-query dbf FILE [--records N]\n"
                          "Prints the header report of the DBF table FILE, then one line per record:\n"
                          "record number, result code name and the fields, separated by \"|\".\n"
                          "  --records N   show at most N records\n"
                          "  --json        the header lines and the records' fields by name as data\n");
}

// Each entry holds the name matched on the command line, the line usage prints, the help function
// and the function that runs the command. Usage lists the entries in this order, and findCommand
// takes the first whose name matches, so each name must appear once.
const CliCommand kCommands[] = {
    {"basic", "basic [BOX:LETTERS]... [--height R] [--width R]   the Basic quick search", BasicHelp, CmdBasic},
    {"normal", "normal [BOX:LETTERS]... [--all BOX] [sizes] [names]   the Normal Search", NormalHelp, CmdNormal},
    {"genus-species", "genus-species GENUS [FRAGMENT] | --any-genus FRAGMENT   the Genus+Species search",
     GenusSpeciesHelp, CmdGenusSpecies},
    {"keyword", "keyword EXPRESSION             the Keyword search over the description notes", KeywordHelp,
     CmdKeyword},
    {"common", "common [EXPRESSION] [--botanic FRAGMENT]   the Common Name search", CommonHelp, CmdCommon},
    {"numbers", "numbers [LIST]                  the Plant Number search (empty or ALL: every plant)", NumbersHelp,
     CmdNumbers},
    {"sounds-like", "sounds-like TEXT [--strict] [--level N]   genera and species words that sound alike",
     SoundsLikeHelp, CmdSoundsLike},
    {"growers", "growers [LIST] [--json]         the growers, or the plants the listed growers offer", GrowersHelp,
     CmdGrowers},
    {"boxes", "boxes [BOX]...                  the criteria boxes with their item letters", BoxesHelp, CmdBoxes},
    {"why", "why N|NAME [criteria] [--basic]   why a plant is not listed by the Normal or Basic search", WhyHelp,
     CmdWhy},
    {"counts", "counts [--basic] [criteria]      the live count of every item of every criteria box", CountsHelp, CmdCounts},
    {"best", "best [criteria] [--basic]       the criteria boxes not used yet, best question first", BestHelp, CmdBest},
    {"compare", "compare N N [N]... [--only-differences]   two to eight plants side by side", CompareHelp,
     CmdCompare},
    {"similar", "similar N [--limit K]           the plants most like plant N, best first", SimilarHelp, CmdSimilar},
    {"list", "list [options]                  every plant: number, name, family, common names, description, photos",
     ListHelp, CmdList},
    {"describe", "describe N...|LIST|NAME... | ALL   the description of plants, as the Selected Plant page shows it",
     DescribeHelp, CmdDescribe},
    {"label", "label N... [--json]             the label lines of plants, as the label window shows them", LabelHelp,
     CmdLabel},
    {"photos", "photos N... [--json]            a plant's photos in display order, with courtesy and thumbnail",
     PhotosHelp, CmdPhotos},
    {"notes", "notes N... | ALL [--json]       the user's stored notes of plants, read-only", NotesHelp, CmdNotes},
    {"photo-counts", "photo-counts [--json]           the photo counts of plants 1 to 100 and the photo totals",
     PhotoCountsHelp, CmdPhotoCounts},
    {"dbf", "dbf FILE [--records N]          show a table's header and records", DbfHelp, CmdDbf},
    {"url", "url SITE N [--taxon]             the URL a web lookup opens for a plant", UrlHelp, CmdUrl},
    {"report", "report                          the application and file information report", ReportHelp, CmdReport},
};

// Written to stdout when help is asked for and to stderr after an argument error. The command
// lines come from kCommands, so a new entry appears here with no other change.
void usage(QTextStream &s)
{
    // Also the manual page's text: help2man makes the "or:" lines synopsis
    // lines and the paragraph after them the description.
    s << "Usage: plantora-query [GLOBAL OPTIONS] COMMAND [ARGUMENTS] [GLOBAL OPTIONS]\n"
         "  or:  plantora-query help [COMMAND]\n"
         "  or:  plantora-query --version\n"
         "\n"
         "Runs Plantora's searches and writes its plant texts on the command line, from\n"
         "the database and preferences the program uses. A command's own options:\n"
         "plantora-query help COMMAND, or COMMAND --help.\n"
         "\nCommands:\n";
    for (const CliCommand &c : kCommands)
        s << "  " << c.usage << "\n";
    s << "\nGlobal options, before or after the command:\n"
         "  --db DIR       another database folder\n"
         "  --json         data as JSON (the format is described in docs/JSON.md)\n"
         "  --csv          data as CSV with a header row (searches, describe, list, sounds-like, compare)\n"
         "  --fields LIST  the CSV columns, comma-separated (COMMAND --help lists them)\n"
         "  --no-cache     build everything in memory: no cache is read or written\n"
         "  --no-prefs     ignore the user's preferences: the program's own defaults\n"
         "  --codepage CP  read every table in code page CP (1252, 437, 850, windows-1250, ...)\n"
         "                 instead of the one its language driver byte names\n"
         "  -h, --help     this text; after a command, the command's help\n"
         "  --version      the program's version\n"
         "\nExit status:\n"
         "  0              done\n"
         "  1              data error (message on stderr)\n"
         "  2              bad arguments\n";
}

// A linear scan with an exact, case-sensitive match; null when no entry has the name.
const CliCommand *findCommand(const QString &name)
{
    for (const CliCommand &c : kCommands)
        if (name == QLatin1String(c.name))
            return &c;
    return nullptr;
}

// The command names nearest to a mistyped one, for the complaint.
QString nearestCommands(const QString &name)
{
    // Pairs of edit distance and command name.
    QList<QPair<int, QString>> near;
    for (const CliCommand &c : kCommands) {
        const QString n = QLatin1String(c.name);
        const int d = EditDistance(name.toLower(), n);
        // The tolerance grows with the name's length: at least 2, or a third of it for long names.
        // "genus-species" (13 characters) allows 4, and "basic" allows 2.
        if (d <= std::max<int>(2, int(n.size()) / 3))
            near.append({d, n});
    }
    // Closest first; the stable sort keeps names at the same distance in table order.
    std::stable_sort(near.begin(), near.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList names;
    for (const auto &n : near)
        names << n.second;
    return names.join(QStringLiteral(", "));
}

// Reports an unknown name, used both for the command word and for the argument of help, and
// returns the bad-arguments status.
int unknownCommand(CliContext &ctx, const QString &name)
{
    ctx.err << "plantora-query: unknown command " << name << "\n";
    const QString near = nearestCommands(name);
    // An empty list means nothing was close enough, so no suggestion line is written.
    if (!near.isEmpty())
        ctx.err << "Did you mean: " << near << "\n";
    ctx.err << "plantora-query help lists the commands.\n";
    return ExitBadArguments;
}

} // namespace

int main(int argc, char *argv[])
{
    // --pdf is looked for in the raw argv because CreateQueryApplication takes the answer before
    // any QCoreApplication exists. The word is not removed, so the parsing below meets it again.
    bool print = false;
    for (int i = 1; i < argc; ++i)
        print = print || std::strcmp(argv[i], "--pdf") == 0;
    const std::unique_ptr<QCoreApplication> app = CreateQueryApplication(argc, argv, print);
    QCoreApplication::setApplicationName(QStringLiteral("Plantora"));
    // ctx stores references to these two streams, so they must outlive every command run below.
    // QTextStream flushes them in its destructor when main returns.
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Aggregate initialisation is positional: the values must follow the order of CliContext's
    // members, with the database folder first and the two streams last.
    CliContext ctx{TQuerySession::DefaultDatabaseFolder(),
                   false,
                   false,
                   false,
                   {},
                   false,
                   false,
                   {},
                   {},
                   out,
                   err};

    // Global options may stand anywhere; they are taken out before the
    // command sees its arguments. The first other word is the command.
    const QStringList all = QCoreApplication::arguments().mid(1);
    // The words left for the command once the global options and the command word are taken out.
    QStringList args;
    QString name;
    bool help = false;
    // A single pass in which the first error returns at once, so a bad option placed before
    // --version is reported instead of the version.
    for (int i = 0; i < all.size(); ++i) {
        const QString &a = all.at(i);
        if (a == QLatin1String("--codepage")) {
            bool known = false;
            // With no word after --codepage, known stays false, and the missing value is reported
            // like an unknown code page.
            if (i + 1 < all.size())
                TDBFCodePage::ForName(all.at(i + 1), &known);
            if (!known) {
                err << "plantora-query: --codepage needs a code page such as 1252, 437, 850 or windows-1250\n";
                return ExitBadArguments;
            }
            ctx.codePage = all.at(++i);
        } else if (a == QLatin1String("--db") || a == QLatin1String("--fields")) {
            // The value is the next word whatever it looks like, so "--db --json" takes "--json"
            // as the folder.
            if (i + 1 >= all.size()) {
                err << "plantora-query: " << a
                    << (a == QLatin1String("--db") ? " needs a folder\n" : " needs a list of fields\n");
                return ExitBadArguments;
            }
            const QString v = all.at(++i);
            if (a == QLatin1String("--db")) {
                // Made absolute against the current folder and given a trailing slash: "--db data"
                // run in /work gives "/work/data/".
                ctx.dbFolder = QDir(v).absolutePath() + QLatin1Char('/');
                ctx.dbGiven = true;
            } else {
                ctx.fields = v;
            }
        } else if (a == QLatin1String("--json")) {
            ctx.json = true;
        } else if (a == QLatin1String("--csv")) {
            ctx.csv = true;
        } else if (a == QLatin1String("--no-cache")) {
            ctx.noCache = true;
        } else if (a == QLatin1String("--no-prefs")) {
            ctx.noPrefs = true;
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            help = true;
        } else if (a == QLatin1String("--version")) {
            // Answers at once, ignoring the command and every word after it.
            out << "plantora-query " << PlantoraVersion() << "\n";
            return ExitOk;
        } else if (name.isEmpty() && a.startsWith(QLatin1Char('-'))) {
            err << "plantora-query: unknown option " << a << "\n";
            usage(err);
            return ExitBadArguments;
        } else if (name.isEmpty()) {
            // The first word that is not a global option names the command.
            name = a;
        } else {
            args << a;
        }
    }
    // help uses only its first argument. "help --json" finds no argument, because --json was taken
    // as a global option, so it prints the usage.
    if (name == QLatin1String("help")) {
        if (args.isEmpty()) {
            usage(out);
            return ExitOk;
        }
        const CliCommand *c = findCommand(args.first());
        if (!c)
            return unknownCommand(ctx, args.first());
        out << c->help();
        return ExitOk;
    }
    // No command: --help alone prints the usage on stdout, and anything else is a bad call.
    if (name.isEmpty()) {
        if (help) {
            usage(out);
            return ExitOk;
        }
        usage(err);
        return ExitBadArguments;
    }
    const CliCommand *c = findCommand(name);
    if (!c)
        return unknownCommand(ctx, name);
    // Help is answered before the option checks below, so "basic --json --csv --help" still prints
    // the help.
    if (help) {
        out << c->help();
        return ExitOk;
    }
    if (ctx.json && ctx.csv) {
        err << "plantora-query " << name << ": --json and --csv exclude each other\n";
        return ExitBadArguments;
    }
    // --fields names CSV columns, so it is refused unless --csv is also given.
    if (!ctx.fields.isEmpty() && !ctx.csv) {
        err << "plantora-query " << name << ": --fields goes with --csv\n";
        return ExitBadArguments;
    }
    // The command gets its own words without the global options, and its return value becomes the
    // exit status.
    return c->run(args, ctx);
}
