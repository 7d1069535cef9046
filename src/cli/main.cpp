// plantora-query: the searches and texts of Plantora without a display.
#include "Commands.h"

#include <QCoreApplication>
#include <QDir>

#include <cstring>

namespace {

const CliCommand kCommands[] = {
    {"dbf", "dbf FILE [--records N]   show a table's header and records",
     "Usage: plantora-query dbf FILE [--records N]\n"
     "Prints the header report of the DBF table FILE, then one line per record:\n"
     "record number, result code name and the fields, separated by \"|\".\n"
     "  --records N   show at most N records\n",
     CmdDbf},
    {"describe", "describe N... | ALL         the description text of plants, as the Selected Plant page shows it",
     "Usage: plantora-query describe N... | ALL [--status] [--web] [--no-best] [--expand-tabs]\n"
     "Writes the description block of each plant, one plain line per line of the\n"
     "Selected Plant page (labels and values separated by a tab). ALL describes\n"
     "every plant in name order.\n"
     "  --status        with the name status line (\"Show Status Line\")\n"
     "  --web           with the ACRA_id line (web access enabled)\n"
     "  --no-best       \"Best Related Description\" off: only a plant's own description\n"
     "  --expand-tabs   tabs as blanks to the page's tab stops (every ten columns)\n"
     "  --json          one object per plant: plant, name, description, flag, lines\n",
     CmdDescribe},
};

void usage(QTextStream &s)
{
    s << "Usage: plantora-query [--db DIR] [--json] COMMAND [ARGUMENTS]\n"
         "       plantora-query COMMAND --help\n\nCommands:\n";
    for (const CliCommand &c : kCommands)
        s << "  " << c.usage << "\n";
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Plantora"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    CliContext ctx{QCoreApplication::applicationDirPath() + QStringLiteral("/Data/"), false, out, err};

    QStringList args = QCoreApplication::arguments().mid(1);
    while (!args.isEmpty() && args.first().startsWith(QLatin1String("--"))) {
        const QString a = args.takeFirst();
        if (a == QLatin1String("--db")) {
            if (args.isEmpty()) {
                err << "plantora-query: --db needs a folder\n";
                return ExitBadArguments;
            }
            ctx.dbFolder = QDir(args.takeFirst()).absolutePath() + QLatin1Char('/');
        } else if (a == QLatin1String("--json")) {
            ctx.json = true;
        } else if (a == QLatin1String("--help")) {
            usage(out);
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
                out << c.help;
                return ExitOk;
            }
            return c.run(args, ctx);
        }
    }
    err << "plantora-query: unknown command " << name << "\n";
    usage(err);
    return ExitBadArguments;
}
