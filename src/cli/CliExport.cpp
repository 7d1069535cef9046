/*
 * Writes command output as data rather than page text. JSON output is an envelope with the schema
 * version and command name, to which each command adds its own keys. CSV output is a header row
 * followed by data rows. Every writer puts its text on the context's output stream and flushes it.
 * For plant tables, ChoosePlantFields must succeed first, and the names it returns become both the
 * header and the order of the cells in each row.
 */
#include "cli/CliExport.h"

#include "core/db/PlantDatabase.h"
#include "core/info/PlantRecord.h"
#include "core/search/CsvWriter.h"

#include <QJsonDocument>

QJsonObject JsonEnvelope(const QString &command)
{
    return QJsonObject{{QStringLiteral("schema"), kDataSchemaVersion}, {QStringLiteral("command"), command}};
}

void WriteJson(CliContext &ctx, const QJsonObject &document)
{
    ctx.out << QJsonDocument(document).toJson(QJsonDocument::Indented);
    ctx.out.flush();
}

void WriteCsv(CliContext &ctx, const QStringList &header, const QList<QStringList> &rows)
{
    ctx.out << CsvRow(header);
    for (const QStringList &row : rows)
        ctx.out << CsvRow(row);
    ctx.out.flush();
}

bool ChoosePlantFields(CliContext &ctx, const char *command, const QStringList &defaults, QStringList &fields)
{
    // A non-empty Error means the --fields list was rejected; the chosen names are copied out only
    // when Error is empty.
    const tCsvFields chosen = ChooseCsvFields(ctx.fields, PlantRecordFieldNames(), defaults);
    if (!chosen.Error.isEmpty()) {
        ctx.err << "plantora-query " << command << ": --fields: " << chosen.Error << "\n";
        ctx.err.flush();
        return false;
    }
    fields = chosen.Names;
    return true;
}

void WritePlantsCsv(CliContext &ctx, TPlantDatabase &db, const QList<int> &plants, const QStringList &fields,
                    bool bestRelated)
{
    TPlantRecordBuilder builder(db, bestRelated);
    // The record parts are derived once from the field list and reused for every plant. Each row
    // then gets one cell per field, in the same order as the header.
    const tRecordParts parts = tRecordParts::ForFields(fields);
    ctx.out << CsvRow(fields);
    for (int p : plants) {
        const tPlantRecord r = builder.Build(p, parts);
        QStringList row;
        row.reserve(fields.size());
        for (const QString &f : fields)
            row << PlantRecordField(r, f);
        ctx.out << CsvRow(row);
    }
    ctx.out.flush();
}

int NoCsvForm(CliContext &ctx, const char *command)
{
    ctx.err << "plantora-query " << command << ": has no CSV form (--json gives its data)\n";
    ctx.err.flush();
    return ExitBadArguments;
}
