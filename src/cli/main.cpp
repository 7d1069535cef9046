// plantora-query: the searches and texts of Plantora without a display.
#include "cli/Commands.h"

#include "core/startup/Startup.h"

#include <QCoreApplication>
#include <QDir>

#include <cstring>

namespace {

QString DbfHelp()
{
    return QStringLiteral("Usage: plantora-query dbf FILE [--records N]\n"
                          "Prints the header report of the DBF table FILE, then one line per record:\n"
                          "record number, result code name and the fields, separated by \"|\".\n"
                          "  --records N   show at most N records\n");
}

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
    {"describe", "describe N... | ALL            the description text of plants, as the Selected Plant page shows it",
     DescribeHelp, CmdDescribe},
    {"label", "label N... [--json]             the label lines of plants, as the label window shows them", LabelHelp,
     CmdLabel},
    {"photos", "photos N... [--json]            a plant's photos in display order, with courtesy and thumbnail",
     PhotosHelp, CmdPhotos},
    {"photo-counts", "photo-counts [--json]           the photo counts of plants 1 to 100 and the photo totals",
     PhotoCountsHelp, CmdPhotoCounts},
    {"dbf", "dbf FILE [--records N]          show a table's header and records", DbfHelp, CmdDbf},
    {"url", "url SITE N [--taxon]             the URL a web lookup opens for a plant", UrlHelp, CmdUrl},
};

void usage(QTextStream &s)
{
    s << "Usage: plantora-query [--db DIR] [--json] [--no-cache] [--no-prefs] COMMAND [ARGUMENTS]\n"
         "       plantora-query COMMAND --help\n"
         "       plantora-query --version\n\nCommands:\n";
    for (const CliCommand &c : kCommands)
        s << "  " << c.usage << "\n";
    s << "\nExit codes: 0 done, 1 data error (message on stderr), 2 bad arguments.\n";
}

} // namespace

int main(int argc, char *argv[])
{
    bool print = false;
    for (int i = 1; i < argc; ++i)
        print = print || std::strcmp(argv[i], "--pdf") == 0;
    const std::unique_ptr<QCoreApplication> app = CreateQueryApplication(argc, argv, print);
    QCoreApplication::setApplicationName(QStringLiteral("Plantora"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    CliContext ctx{QCoreApplication::applicationDirPath() + QStringLiteral("/Data/"), false, false, false, false, {}, out, err};

    QStringList args = QCoreApplication::arguments().mid(1);
    while (!args.isEmpty() && args.first().startsWith(QLatin1String("--"))) {
        const QString a = args.takeFirst();
        if (a == QLatin1String("--db")) {
            if (args.isEmpty()) {
                err << "plantora-query: --db needs a folder\n";
                return ExitBadArguments;
            }
            ctx.dbFolder = QDir(args.takeFirst()).absolutePath() + QLatin1Char('/');
            ctx.dbGiven = true;
        } else if (a == QLatin1String("--json")) {
            ctx.json = true;
        } else if (a == QLatin1String("--no-cache")) {
            ctx.noCache = true;
        } else if (a == QLatin1String("--no-prefs")) {
            ctx.noPrefs = true;
        } else if (a == QLatin1String("--help")) {
            usage(out);
            return ExitOk;
        } else if (a == QLatin1String("--version")) {
            out << "plantora-query " << PlantoraVersion() << "\n";
            return ExitOk;
        } else {
            err << "plantora-query: unknown option " << a << "\n";
            usage(err);
            return ExitBadArguments;
        }
    }
    if (args.isEmpty()) {
        usage(err);
        return ExitBadArguments;
    }
    const QString name = args.takeFirst();
    for (const CliCommand &c : kCommands) {
        if (name == QLatin1String(c.name)) {
            if (args.contains(QLatin1String("--help"))) {
                out << c.help();
                return ExitOk;
            }
            return c.run(args, ctx);
        }
    }
    err << "plantora-query: unknown command " << name << "\n";
    usage(err);
    return ExitBadArguments;
}
