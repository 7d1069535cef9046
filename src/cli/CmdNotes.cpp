// plantora-query notes: the user's stored notes of plants, read-only, for
// scripts and for checking the notes table.
#include "cli/CliExport.h"
#include "cli/Commands.h"
#include "cli/QuerySupport.h"

#include "core/db/PlantDatabase.h"
#include "core/dbf/DBFEngine.h"
#include "core/notes/NotesText.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

QString NotesHelp()
{
    return QStringLiteral("Usage: plantora-query notes N... | ALL [--json]\n"
                          "Writes the note stored for each plant as the Notes page shows it: a line\n"
                          "\"#NNNNN name  (notes record R, updated YYYYMMDD)\", the note's lines, and an\n"
                          "empty line; \"(no note)\" for a plant without one. ALL lists every plant that\n"
                          "has a note, in plant number order. The notes table is never written.\n"
                          "  --json          one object per plant: plant, name, record, updated, text\n"
                          "  --db DIR, --no-cache, --no-prefs   as for the searches (plantora-query --help)\n");
}

int CmdNotes(const QStringList &args, CliContext &ctx)
{
    // The session is built with the command name and the raw arguments, before any of them is
    // parsed.
    TQuerySession session(ctx, "notes", args);
    QStringList words;
    // Any failure of TakeArguments becomes ExitBadArguments here, whatever code it returned.
    if (session.TakeArguments(args, words) != ExitOk)
        return ExitBadArguments;
    // ALL counts only as the sole word, in any letter case; "ALL 5" goes on to the number parsing,
    // where "ALL" is rejected.
    const bool all = words.size() == 1 && words.first().compare(QLatin1String("ALL"), Qt::CaseInsensitive) == 0;
    QList<int> numbers;
    if (!all) {
        for (const QString &w : std::as_const(words)) {
            bool ok = false;
            const int n = w.toInt(&ok);
            // toInt turns down anything that is not a plain integer, and zero and negatives are
            // turned down too; "007" is taken as 7.
            if (!ok || n <= 0)
                return session.BadArgument(QStringLiteral("not a plant number: ") + w);
            numbers << n;
        }
        if (numbers.isEmpty())
            return session.BadArgument(QStringLiteral("name a plant number or ALL"));
    }
    // The database is loaded only after the words have passed, so a bad argument never waits on a
    // load.
    if (const int rc = session.Load(); rc != ExitOk)
        return rc;
    const QString table = ctx.dbFolder + DBFFileName(VGNOTES);
    // A missing notes table is a data error for every request, even one for plants that have no
    // note.
    if (!QFileInfo::exists(table))
        return session.DataError(QStringLiteral("no notes table (%1)").arg(table));
    TPlantDatabase &db = session.Database();
    const TPlantTable &t = db.Plants();
    if (all) {
        // ALL walks every number from 1 to MaxPlantNo, so the list comes out in ascending order
        // and holds only valid plants with a positive notes record number.
        for (int p = 1; p <= t.MaxPlantNo(); ++p)
            if (t.IsValidPlantNo(p) && db.GetNotesRecordNo(p) > 0)
                numbers << p;
    }
    // Every number is checked before anything is written, so one unknown plant gives an error and
    // no partial output.
    for (int n : std::as_const(numbers))
        if (!t.IsValidPlantNo(n))
            return session.BadArgument(QStringLiteral("no plant #%1 in the database").arg(n));

    QJsonArray plants;
    for (int n : std::as_const(numbers)) {
        const int record = db.GetNotesRecordNo(n);
        TNotesRec rec;
        QString text;
        bool found = false;
        // A record number of 0 or less means no note, and the table is not read for that plant.
        if (record > 0) {
            const int code = db.GetNotesRecord(n, rec);
            if (code != 0)
                return session.DataError(
                    QStringLiteral("plant #%1: %2 Error reading VGNOTES").arg(n).arg(DBFErrorText(code)));
        }
        // A record that was read but is not Valid is reported as no note: "(no note)" in text, and
        // null record, updated and text in JSON.
        if (record > 0 && rec.Valid) {
            text = NoteTextForBox(JoinNotesText(rec));
            found = true;
        }
        const QString name = t.GetPlantName(n);
        if (ctx.json) {
            plants.append(QJsonObject{{QStringLiteral("plant"), n},
                                      {QStringLiteral("name"), name},
                                      {QStringLiteral("record"), found ? QJsonValue(record) : QJsonValue()},
                                      {QStringLiteral("updated"), found ? QJsonValue(rec.Upd.trimmed()) : QJsonValue()},
                                      {QStringLiteral("text"), found ? QJsonValue(text) : QJsonValue()}});
            continue;
        }
        // The plant number is padded to five digits, so plant 42 starts as "#00042 ".
        ctx.out << QString::asprintf("#%05d ", n) << name;
        if (!found) {
            ctx.out << "  (no note)\n\n";
            continue;
        }
        ctx.out << QStringLiteral("  (notes record %1, updated %2)\n").arg(record).arg(rec.Upd.trimmed());
        // For an empty note only the header line and the blank separator line are written.
        if (!text.isEmpty())
            ctx.out << text << "\n";
        ctx.out << "\n";
    }
    // The JSON is written once, after every plant, as a single document.
    if (ctx.json) {
        QJsonObject doc = JsonEnvelope(QStringLiteral("notes"));
        doc.insert(QStringLiteral("plants"), plants);
        WriteJson(ctx, doc);
    }
    return ExitOk;
}
