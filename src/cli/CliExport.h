// What the commands share to write data instead of page text: the JSON
// document with its "schema" version and command name (docs/JSON.md), CSV
// tables (RFC 4180, UTF-8, a header row) and the plant records of both.
#pragma once

#include "cli/Commands.h"

#include <QJsonObject>
#include <QList>
#include <QStringList>

class TPlantDatabase;

// {"schema": version, "command": command} to which a command adds its data.
QJsonObject JsonEnvelope(const QString &command);
// Writes the document, indented, and flushes.
void WriteJson(CliContext &ctx, const QJsonObject &document);

// Writes a header row and the rows.
void WriteCsv(CliContext &ctx, const QStringList &header, const QList<QStringList> &rows);

// The plant fields a CSV table of plants has, from --fields or the defaults
// given. False after writing the complaint (the caller exits with
// ExitBadArguments).
bool ChoosePlantFields(CliContext &ctx, const char *command, const QStringList &defaults, QStringList &fields);
// The plants as a CSV table of the chosen fields.
void WritePlantsCsv(CliContext &ctx, TPlantDatabase &db, const QList<int> &plants, const QStringList &fields,
                    bool bestRelated = true);

// "--csv" on a command that has no table form: the complaint, ExitBadArguments.
int NoCsvForm(CliContext &ctx, const char *command);
