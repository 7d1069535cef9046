#include "cli/Commands.h"
#include "cli/QuerySupport.h"

#include "core/base/AppServices.h"
#include "core/db/PlantDatabase.h"
#include "core/info/DescrWriter.h"
#include "core/search/SummaryList.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Tabs placed on the page's stops in a fixed pitch: every ten columns, the
// width of the label ruler. The stops lie just past each tenth column, so a
// tab standing on one (after ten blanks) stays there.
QString expandTabs(const QString &line, int step)
{
    QString out;
    for (QChar c : line) {
        if (c == QLatin1Char('\t')) {
            const qsizetype next = std::max<qsizetype>(1, (out.size() + step - 1) / step) * step;
            out += QString(next - out.size(), QLatin1Char(' '));
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

QString DescribeHelp()
{
    return QStringLiteral(
        "Usage: plantora-query describe N... | ALL [--status] [--no-web] [--no-best] [--expand-tabs]\n"
        "Writes the description block of each plant, one plain line per line of the\n"
        "Selected Plant page (labels and values separated by a tab). ALL describes\n"
        "every plant in name order.\n"
        "  --status        with the name status line (\"Show Status Line\")\n"
        "  --no-web        without the ACRA_id line (\"Enable Web URLs\" off; on by default)\n"
        "  --web           with the ACRA_id line, whatever the preferences say\n"
        "  --no-best       \"Best Related Description\" off: only a plant's own description\n"
        "  --expand-tabs   tabs as blanks to the page's tab stops (every ten columns)\n"
        "  --json          one object per plant: plant, name, description, flag, lines\n"
        "  --pdf FILE      also print the descriptions into the PDF file FILE, one plant a page,\n"
        "                  as the Selected Plant page prints them (no display needed)\n"
        "  --db DIR, --no-cache, --no-prefs   as for the searches (plantora-query --help)\n");
}

// Writes the description block of plants exactly as the Selected Plant page
// shows it, one plain line per page line.
int CmdDescribe(const QStringList &args, CliContext &ctx)
{
    bool all = false, statusLine = false, best = true, expand = false;
    QList<int> numbers;
    TQuerySession session(ctx, "describe", args);
    bool web = session.Flags().webAccess;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--db") || a == QLatin1String("--json") || a == QLatin1String("--no-cache") ||
            a == QLatin1String("--no-prefs")) {
            const int taken = session.TakeFlag(args, i);
            if (taken < 0)
                return -taken;
        } else if (a == QLatin1String("--pdf")) {
            if (i + 1 >= args.size()) {
                ctx.err << "plantora-query describe: --pdf needs a file\n";
                return ExitBadArguments;
            }
            ctx.pdfFile = QDir(args.at(++i)).absolutePath();
        } else if (a == QLatin1String("--status")) {
            statusLine = true;
        } else if (a == QLatin1String("--web")) {
            web = true;
        } else if (a == QLatin1String("--no-web")) {
            web = false;
        } else if (a == QLatin1String("--no-best")) {
            best = false;
        } else if (a == QLatin1String("--expand-tabs")) {
            expand = true;
        } else if (a.compare(QLatin1String("ALL"), Qt::CaseInsensitive) == 0) {
            all = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            ctx.err << "plantora-query describe: unknown option " << a << "\n";
            return ExitBadArguments;
        } else {
            bool ok = false;
            const int n = a.toInt(&ok);
            if (!ok || n <= 0) {
                ctx.err << "plantora-query describe: not a plant number: " << a << "\n";
                return ExitBadArguments;
            }
            numbers << n;
        }
    }
    if (!all && numbers.isEmpty()) {
        ctx.err << "plantora-query describe: name a plant number (or ALL)\n";
        return ExitBadArguments;
    }

    if (const int rc = session.Load(); rc != ExitOk)
        return rc;
    TPlantDatabase &db = session.Database();
    TAppServices &services = session.Services();

    if (all) {
        for (int i = 1; i <= db.MaxPlantNo(); ++i) {
            const int p = db.AltNumber(i);
            if (db.IsValidPlantNo(p))
                numbers << p;
        }
    }
    for (int p : numbers) {
        if (!db.IsValidPlantNo(p)) {
            ctx.err << "plantora-query describe: no plant #" << p << " in the database\n";
            return ExitBadArguments;
        }
    }

    MemoryPage summaryPage;
    TSummaryList summary(summaryPage, db, services);
    summary.Options().bestRelated = best;
    const TFixedPitchMeasure measure;
    TDescriptionWriter writer(db, summary, measure);
    tDescrOptions descr;
    descr.StatusLine = statusLine;
    descr.WebAccess = web;
    writer.SetOptions(descr);

    QJsonArray blocks;
    std::vector<std::unique_ptr<MemoryPage>> printed;
    for (int p : numbers) {
        // The page reads its plant back from a leader line; so does this.
        char flag = ' ';
        int descrNo = 0;
        db.GetBestDescrNumber(p, best, descrNo, flag);
        const tPlantInfo info = summary.ExtractLeaderData(summary.LeaderLine(p, flag));
        printed.push_back(std::make_unique<MemoryPage>());
        MemoryPage &page = *printed.back();
        writer.DisplayVGDESCR_Record(page, info);
        if (ctx.json) {
            QJsonArray lines;
            for (int i = 0; i < page.LineCount(); ++i)
                lines.append(page.LineText(i));
            blocks.append(QJsonObject{{QStringLiteral("plant"), info.PlantNumber},
                                      {QStringLiteral("name"), info.PlantName},
                                      {QStringLiteral("description"), info.Description},
                                      {QStringLiteral("flag"), info.DescFlag},
                                      {QStringLiteral("lines"), lines}});
            continue;
        }
        for (int i = 0; i < page.LineCount(); ++i)
            ctx.out << (expand ? expandTabs(page.LineText(i), 10) : page.LineText(i)) << "\n";
    }
    if (ctx.json)
        ctx.out << QJsonDocument(blocks).toJson(QJsonDocument::Indented);
    ctx.out.flush();
    if (!ctx.pdfFile.isEmpty()) {
        QList<const RichPage *> pages;
        for (const auto &page : printed)
            pages << page.get();
        return WriteDescriptionsPdf(session, pages);
    }
    return ExitOk;
}
