/*
 * Turns plant numbers into the bytes of an export file and picks CSV or JSON from a file name and
 * the save dialog's filter. Both formats build each record with one TPlantRecordBuilder: CSV
 * writes the chosen fields' texts row by row, and JSON writes the full records inside a document
 * that carries the schema version and the command.
 */
#include "core/info/PlantExport.h"

#include "core/info/PlantRecord.h"
#include "core/search/CsvWriter.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

tExportFormat ExportFormatFor(const QString &fileName, int filterIndex)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("json"))
        return tExportFormat::Json;
    if (suffix == QLatin1String("csv"))
        return tExportFormat::Csv;
    // The suffix wins over the filter, so "plants.JSON" is JSON whatever filter was chosen.
    // "plants.txt" is JSON only with filter 1, and any other index gives CSV.
    return filterIndex == 1 ? tExportFormat::Json : tExportFormat::Csv;
}

QString ExportFileFilter() { return QStringLiteral("CSV File (*.csv);;JSON File (*.json)"); }

QByteArray ExportPlants(TPlantDatabase &db, const QList<int> &plants, tExportFormat format, bool bestRelated,
                        const QString &command, const QStringList &fieldsIn)
{
    TPlantRecordBuilder builder(db, bestRelated);
    if (format == tExportFormat::Csv) {
        // An empty list means every record field. ForFields then makes the builder fill only the
        // parts these columns read, so columns without sections skip the section pass.
        const QStringList fields = fieldsIn.isEmpty() ? PlantRecordFieldNames() : fieldsIn;
        const tRecordParts parts = tRecordParts::ForFields(fields);
        QString text = CsvRow(fields);
        for (int p : plants) {
            const tPlantRecord r = builder.Build(p, parts);
            QStringList row;
            row.reserve(fields.size());
            for (const QString &f : fields)
                row << PlantRecordField(r, f);
            text += CsvRow(row);
        }
        return text.toUtf8();
    }
    QJsonArray list;
    // JSON ignores `fields` and writes each whole record as PlantRecordJson gives it.
    for (int p : plants)
        list.append(PlantRecordJson(builder.Build(p)));
    const QJsonObject doc{{QStringLiteral("schema"), kDataSchemaVersion},
                          {QStringLiteral("command"), command},
                          {QStringLiteral("plants"), list}};
    return QJsonDocument(doc).toJson(QJsonDocument::Indented);
}
