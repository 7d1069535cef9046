/*
 * Writes each named plant's label, as text or as JSON. CmdLabel parses its own arguments and
 * passes the shared flags to TQuerySession::TakeFlag. It checks every number against the loaded
 * database before anything is written. For each plant it fills a memory page through
 * TDescriptionWriter, as the Selected Plant page would be filled, and hands that page's lines to
 * PlantLabel. A TSummaryList on a separate memory page supplies the leader line and the
 * best-related option that the writer and GetBestDescrNumber use. JSON objects are collected and
 * written once at the end, while text is written plant by plant.
 */
#include "cli/CliExport.h"
#include "cli/Commands.h"
#include "cli/QuerySupport.h"

#include "core/base/AppServices.h"
#include "core/db/PlantDatabase.h"
#include "core/info/DescrWriter.h"
#include "core/labels/LabelLines.h"
#include "core/search/SummaryList.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

QString LabelHelp()
{
    return QStringLiteral("Usage: plantora-query label N... [--json]\n"
                          "Writes the label of each plant as the label window shows it: the caption, then\n"
                          "one line per label line. A plant without a label record gets a label derived\n"
                          "from its description, its name line marked \" *\". A plant without description\n"
                          "has no label (an empty caption).\n"
                          "  --json          one object per plant: plant, caption, derived, lines\n"
                          "  --db DIR, --no-cache, --no-prefs   as for the searches (plantora-query --help)\n");
}

int CmdLabel(const QStringList &args, CliContext &ctx)
{
    QList<int> numbers;
    TQuerySession session(ctx, "label", args);
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--db") || a == QLatin1String("--json") || a == QLatin1String("--no-cache") ||
            a == QLatin1String("--no-prefs")) {
            // The shared flags go to TakeFlag, and a negative result is the exit code with its
            // sign flipped.
            const int taken = session.TakeFlag(args, i);
            if (taken < 0)
                return -taken;
        } else if (a.startsWith(QLatin1String("--"))) {
            ctx.err << "plantora-query label: unknown option " << a << "\n";
            return ExitBadArguments;
        } else {
            bool ok = false;
            const int n = a.toInt(&ok);
            // Zero, negative and non-numeric words are rejected. A repeated number is kept, and
            // that plant is written again.
            if (!ok || n <= 0) {
                ctx.err << "plantora-query label: not a plant number: " << a << "\n";
                return ExitBadArguments;
            }
            numbers << n;
        }
    }
    if (numbers.isEmpty()) {
        ctx.err << "plantora-query label: name a plant number\n";
        return ExitBadArguments;
    }
    if (const int rc = session.Load(); rc != ExitOk)
        return rc;
    TPlantDatabase &db = session.Database();
    // Every number is checked before any output, so one unknown plant produces no partial listing.
    for (int p : numbers) {
        if (!db.IsValidPlantNo(p)) {
            ctx.err << "plantora-query label: no plant #" << p << " in the database\n";
            return ExitBadArguments;
        }
    }

    MemoryPage summaryPage;
    TSummaryList summary(summaryPage, db, session.Services());
    const TFixedPitchMeasure measure;
    TDescriptionWriter writer(db, summary, measure);
    tDescrOptions descr;
    descr.WebAccess = session.Flags().webAccess;
    writer.SetOptions(descr);

    QJsonArray labels;
    for (int p : numbers) {
        // The label follows the Selected Plant page: its lines are the page's.
        char flag = ' ';
        int descrNo = 0;
        // The flag starts blank and is set together with the best description number, then passed
        // to LeaderLine so the leader line matches the chosen description.
        db.GetBestDescrNumber(p, summary.Options().bestRelated, descrNo, flag);
        const tPlantInfo info = summary.ExtractLeaderData(summary.LeaderLine(p, flag));
        MemoryPage page;
        // A fresh memory page for each plant keeps one plant's lines out of the next one's label.
        writer.DisplayVGDESCR_Record(page, info);
        QStringList lines;
        for (int i = 0; i < page.LineCount(); ++i)
            lines << page.LineText(i);
        // PlantLabel is told whether the plant has a description through info.Description > 0.
        const tPlantLabel label = PlantLabel(db, info.PlantNumber, info.Description > 0, lines);
        if (ctx.json) {
            labels.append(QJsonObject{{QStringLiteral("plant"), p},
                                      {QStringLiteral("caption"), label.caption},
                                      {QStringLiteral("derived"), !label.IsEmpty() && label.derived},
                                      {QStringLiteral("lines"), QJsonArray::fromStringList(label.lines)}});
            continue;
        }
        // An empty label writes the placeholder caption "Plant #N: (no label)". A blank line
        // follows every plant.
        ctx.out << (label.IsEmpty() ? QStringLiteral("Plant #%1: (no label)").arg(p) : label.caption) << "\n";
        for (const QString &line : label.lines)
            ctx.out << line << "\n";
        ctx.out << "\n";
    }
    if (ctx.json) {
        QJsonObject doc = JsonEnvelope(QStringLiteral("label"));
        doc.insert(QStringLiteral("plants"), labels);
        WriteJson(ctx, doc);
    }
    ctx.out.flush();
    return ExitOk;
}
