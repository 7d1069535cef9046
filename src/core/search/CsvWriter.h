// Comma-separated values as spreadsheets and scripts read them: a header row,
// then one row per record, fields separated by commas and rows ended by
// CR LF. A field holding a comma, a double quote, a line break or a blank at
// either end is written in double quotes with its own double quotes doubled;
// every other field is written as it stands. The text is UTF-8 when it is
// encoded by the caller (the command line's stream, the window's file).
#pragma once

#include <QString>
#include <QStringList>

// One field, quoted when it must be.
QString CsvField(const QString &text);
// One row: the fields joined by commas and ended by CR LF.
QString CsvRow(const QStringList &fields);

// The fields of a table, checked against the names a table offers.
struct tCsvFields {
    QStringList Names; // the chosen names, in their order
    QString Error;     // empty when every name was known
};
// `choice` is a comma-separated list of field names (blanks around them
// allowed, any case); empty gives `defaults`. An unknown name is reported
// with the names offered; a name given twice is kept once.
tCsvFields ChooseCsvFields(const QString &choice, const QStringList &offered, const QStringList &defaults);
