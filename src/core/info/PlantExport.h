// Plants exported to a file as data: a CSV table of record fields or the
// JSON document of the records, the same texts the command line writes, so
// a table made in the window and one made by a script agree.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class TPlantDatabase;

enum class tExportFormat : int { Csv = 0, Json = 1 };

// The format a file name asks for: its suffix (".csv", ".json", any case),
// else the filter chosen in the save dialog (0 CSV, 1 JSON), else CSV.
tExportFormat ExportFormatFor(const QString &fileName, int filterIndex);
// The save dialog's filter, CSV first: "CSV File (*.csv);;JSON File (*.json)".
QString ExportFileFilter();

// The file's bytes (UTF-8): for CSV a header row of `fields` (every record
// field when empty) and a row per plant, CR LF line ends; for JSON the
// document {"schema", "command": command, "plants": [records]}. Reads the
// description table; writes nothing.
QByteArray ExportPlants(TPlantDatabase &db, const QList<int> &plants, tExportFormat format, bool bestRelated,
                        const QString &command, const QStringList &fields = {});
