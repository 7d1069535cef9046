// plantora-query compare: plants side by side, the rows where they differ marked.
#include "cli/CliExport.h"
#include "cli/Commands.h"
#include "cli/QuerySupport.h"

#include "core/info/PlantCompare.h"

#include <QJsonObject>

QString CompareHelp()
{
    return QStringLiteral("Usage: plantora-query compare N N [N]... [--only-differences] [--csv|--json] [options]\n"
                          "Two to eight plants side by side: one column per plant, one row for the name,\n"
                          "common names, family, each size, each part of the description (the item texts\n"
                          "the Selected Plant page writes) and the sales count. Rows where the plants\n"
                          "differ are marked with \"*\" (CSV: Differs yes; JSON: differs true).\n"
                          "  --only-differences   only the name row and the rows that differ\n"
                          "  --no-best            each plant's own description, not the best related one\n"
                          "Example: plantora-query compare 2 11 90 --only-differences\n");
}

// Parses the plant numbers, builds the comparison table and writes it. JSON wins over CSV when
// both are asked for, and text is written only when neither is.
int CmdCompare(const QStringList &args, CliContext &ctx)
{
    TQuerySession s(ctx, "compare", args);
    QStringList words;
    bool onlyDifferences = false;
    // Only --only-differences is consumed here; every other argument is either a word or one of
    // the session's own flags.
    if (const int rc = s.TakeArguments(args, words, [&](const QStringList &a, int &i) {
            if (a.at(i) != QLatin1String("--only-differences"))
                return 0;
            onlyDifferences = true;
            return 1;
        });
        rc != ExitOk)
        return rc;
    bool ok = false;
    // All the words are read as a single number list, so "2 11 90" and "2,11,90" both name three
    // plants; ok is false when they are not a number list.
    const QList<int> plants = ParsePlantNumbers(words.join(QLatin1Char(' ')), &ok);
    if (!ok)
        return s.BadArgument(QStringLiteral("name the plants by number: compare 2 11 90"));
    if (const int rc = s.Load(); rc != ExitOk)
        return rc;
    tCompareOptions o;
    o.bestRelated = s.Flags().bestRelated;
    o.salesMode = s.Run().Options().salesMode;
    tCompareTable t;
    int bad = 0;
    const tCompareResult r = BuildCompareTable(s.Database(), plants, o, t, &bad);
    // A plant missing from the database is a data error. Any other failed result is a bad
    // argument, and CompareResultText gives the message in both cases.
    if (r == tCompareResult::NoPlant)
        return s.DataError(CompareResultText(r, bad));
    if (r != tCompareResult::Ok)
        return s.BadArgument(CompareResultText(r, bad));
    if (ctx.json) {
        QJsonObject doc = JsonEnvelope(QStringLiteral("compare"));
        const QJsonObject body = CompareTableJson(t, onlyDifferences);
        // The table's keys are merged into the envelope at the top level; a key shared with the
        // envelope replaces the envelope's value.
        for (auto it = body.begin(); it != body.end(); ++it)
            doc.insert(it.key(), it.value());
        WriteJson(ctx, doc);
        return ExitOk;
    }
    if (ctx.csv) {
        ctx.out << CompareTableCsv(t, onlyDifferences);
        ctx.out.flush();
        return ExitOk;
    }
    // Each row label is marked "* " when the plants differ. Then comes one line per plant, with
    // its number left-aligned in six columns and the cell's values joined by "; ", or "-" when the
    // cell is empty.
    for (const tCompareRow &row : t.Rows(onlyDifferences)) {
        ctx.out << (row.differs ? "* " : "  ") << row.label << "\n";
        for (int i = 0; i < t.plants.size(); ++i) {
            const QStringList &cell = row.cells.at(i);
            ctx.out << QStringLiteral("      #%1").arg(t.plants.at(i), -6) << "  "
                    << (cell.isEmpty() ? QStringLiteral("-") : cell.join(QStringLiteral("; "))) << "\n";
        }
    }
    // One row is left out of the total, so a table of 9 rows prints "of 8".
    ctx.out << t.DifferingRows() << " of " << t.rows.size() - 1 << " rows differ.\n";
    ctx.out.flush();
    return ExitOk;
}

