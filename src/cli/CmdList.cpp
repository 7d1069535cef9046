// plantora-query list: every plant of the database as a list, for scripts.
#include "cli/CliExport.h"
#include "cli/Commands.h"
#include "cli/QuerySupport.h"

#include "core/info/PlantRecord.h"
#include "core/search/SummaryList.h"

#include <QJsonArray>

namespace {

// The default CSV columns are built once, on the first call, and returned by reference.
const QStringList &listFields()
{
    static const QStringList fields = {QStringLiteral("number"),         QStringLiteral("name"),
                                       QStringLiteral("family"),         QStringLiteral("commonNames"),
                                       QStringLiteral("hasDescription"), QStringLiteral("hasPhotos")};
    return fields;
}

} // namespace

QString ListHelp()
{
    return QStringLiteral("Usage: plantora-query list [options]\n"
                          "Every plant of the database, one line each: number, D when it has a good\n"
                          "description, P when the table marks photographs, the name, the family and\n"
                          "the common names. In name order (number order with --sort-number).\n"
                          "Unlike the searches, list starts from every plant: old names shown, no\n"
                          "description required, sales plants and others alike, no match limit;\n"
                          "the search options below narrow it (--no-old, --require-descr, --limit N,\n"
                          "--pub LIST, --digital).\n"
                          "  --json              the plants as data (docs/JSON.md)\n"
                          "  --csv               a CSV table; --fields LIST chooses the columns (default\n"
                          "                      number,name,family,commonNames,hasDescription,hasPhotos):\n"
                          "                      ") +
           PlantRecordFieldNames().join(QLatin1Char(',')) + QStringLiteral("\n") + QLatin1String(kSearchFlagsHelp);
}

// Lists the whole database by running the Plant Number search over ALL with a broad set of flags,
// then rebuilds each listed plant's record for text, JSON or CSV.
int CmdList(const QStringList &args, CliContext &ctx)
{
    TQuerySession s(ctx, "list", args);
    // Every plant, whatever the preferences say, unless the options narrow it.
    tQueryFlags &f = s.Flags();
    // These flags are set before TakeArguments, so options on the command line can still narrow
    // them, for example --no-old turns old names off again.
    f.showOld = true;
    f.quickDescr = false;
    f.salesOnly = false;
    // No match limit, so the listing is not cut short unless --limit sets one.
    f.matchesOff = true;
    f.pubFilter = false;
    // Only the leader lines are read back: the one-line entries are the
    // cheapest page to fill.
    f.format = sfSingleLine;
    f.includeGrowers = false;
    f.includeSizes = false;
    QStringList words;
    if (const int rc = s.TakeArguments(args, words); rc != ExitOk)
        return rc;
    if (!words.isEmpty())
        return s.BadArgument(QStringLiteral("takes no words: ") + words.first());
    QStringList fields;
    // Columns are chosen and checked only for CSV, and before Load, so a bad --fields fails
    // without loading the database.
    if (ctx.csv && !ChoosePlantFields(ctx, "list", listFields(), fields))
        return ExitBadArguments;
    if (const int rc = s.Load(); rc != ExitOk)
        return rc;
    // The Plant Number search over ALL walks the plants with the options.
    s.Pages().PlantNumber.SetText(QStringLiteral("ALL"));
    s.Pages().PlantNumber.Enter();
    bool written = false;
    // RunSearch reports whether anything was written. When nothing was, its code is returned as it
    // stands and no list is produced.
    const int run = s.RunSearch(skPlantNumber, written);
    if (!written)
        return run;
    // The listed plants in their order: the leader lines' numbers, without
    // taking each entry's data back from the page.
    QList<int> plants;
    const RichPage &page = s.Summary().Page();
    // Lines whose leader number is not positive are skipped. A number outside the valid plant
    // range is kept as 0, so it holds its place in the order.
    for (int i = 0, n = page.LineCount(); i < n; ++i)
        if (const int p = LeaderNumber(page.LineText(i)); p > 0)
            plants << (s.Database().Plants().IsValidPlantRange(p) ? p : 0);
    TPlantDatabase &db = s.Database();
    if (ctx.csv) {
        // The CSV form also returns the search's code, not ExitOk.
        WritePlantsCsv(ctx, db, plants, fields, s.Flags().bestRelated);
        return run;
    }
    TPlantRecordBuilder builder(db, s.Flags().bestRelated);
    QJsonArray list;
    for (int p : plants) {
        const tPlantRecord r = builder.Build(p, false);
        if (ctx.json) {
            list.append(QJsonObject{
                {QStringLiteral("number"), r.Number},
                {QStringLiteral("name"), r.Name},
                {QStringLiteral("family"), r.Family.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(r.Family)},
                {QStringLiteral("commonNames"), QJsonArray::fromStringList(r.CommonNames)},
                {QStringLiteral("hasDescription"), r.HasDescription},
                {QStringLiteral("hasPhotos"), r.PhotoFlag}});
            continue;
        }
        // For example, plant 42 with a good description and no photographs begins "   42 D- "
        // followed by its name, with the number right-aligned in five characters.
        QString line = QStringLiteral("%1 %2%3 %4")
                           .arg(r.Number, 5)
                           .arg(r.HasDescription ? 'D' : '-')
                           .arg(r.PhotoFlag ? 'P' : '-')
                           .arg(r.Name);
        if (!r.Family.isEmpty())
            line += QStringLiteral("  [%1]").arg(r.Family);
        if (!r.CommonNames.isEmpty())
            line += QStringLiteral("  (%1)").arg(r.CommonNames.join(QStringLiteral(", ")));
        ctx.out << line << "\n";
    }
    if (ctx.json) {
        QJsonObject doc = JsonEnvelope(QStringLiteral("list"));
        doc.insert(QStringLiteral("count"), int(plants.size()));
        doc.insert(QStringLiteral("plants"), list);
        WriteJson(ctx, doc);
    }
    ctx.out.flush();
    // The search's result code is passed through even after all the output has been written.
    return run;
}
