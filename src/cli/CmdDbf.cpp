/*
 * Shows one table file as the DBF engine reads it, as text or as a JSON document. The arguments
 * must name exactly one file and may add a --records limit. The file is bound to one engine slot,
 * opened read-only, described by the engine's header report, and then read record by record before
 * the slot is closed. When the context carries a code page name, it replaces the code page the
 * engine would otherwise take for decoding.
 */
#include "cli/CliExport.h"
#include "cli/Commands.h"

#include "core/dbf/DBFEngine.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

// Prints the header report of one table (with its language driver byte and
// the code page taken), then every record as the engine reads it: number,
// result code name and the fields, in the table's code page, separated by "|".
int CmdDbf(const QStringList &args, CliContext &ctx)
{
    if (ctx.csv)
        return NoCsvForm(ctx, "dbf");
    QString file;
    // -1 means no limit. --records 0 writes the header and no records.
    long long limit = -1;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--records")) {
            bool ok = false;
            // ok stays false when no value follows, so a trailing --records gives the same
            // complaint as a negative or non-numeric value.
            if (i + 1 < args.size())
                limit = args.at(++i).toLongLong(&ok);
            if (!ok || limit < 0) {
                ctx.err << "plantora-query dbf: --records needs a number of 0 or more\n";
                return ExitBadArguments;
            }
        } else if (a.startsWith(QLatin1String("--"))) {
            ctx.err << "plantora-query dbf: unknown option " << a << "\n";
            return ExitBadArguments;
        } else if (file.isEmpty()) {
            file = a;
        } else {
            ctx.err << "plantora-query dbf: only one file can be shown\n";
            return ExitBadArguments;
        }
    }
    if (file.isEmpty()) {
        ctx.err << "plantora-query dbf: name the table file to show\n";
        return ExitBadArguments;
    }

    TDBFEngine engine;
    if (!ctx.codePage.isEmpty())
        engine.SetCodePageOverride(TDBFCodePage::ForName(ctx.codePage));
    // One fixed slot is used; it is bound, opened, read and closed within this call.
    const int slot = SPECIAL4;
    engine.BindFile(slot, file);
    // A non-zero open code ends the command with ExitDataError before anything is written to the
    // output.
    int code = engine.OpenReadOnly(slot);
    if (code != 0) {
        ctx.err << "Cannot open " << QFileInfo(file).fileName() << ": " << DBFErrorText(code) << " (" << code
                << ")\n";
        return ExitDataError;
    }
    QStringList report;
    engine.HeaderReport(slot, report);
    if (!ctx.json)
        for (const QString &line : report)
            ctx.out << line << "\n";
    QJsonArray records;

    int count = 0;
    engine.RecordCount(slot, count);
    const tDBFcollection *s = engine.Slot(slot);
    const TDBFCodePage codePage = engine.CodePage(slot);
    const int languageDriver = s->DBHeader.rec.DB4LgID;
    // The limit is capped at the record count: --records 50 on a table of 12 records shows 12.
    long long shown = limit >= 0 ? std::min<long long>(limit, count) : count;
    for (int n = 1; n <= shown; ++n) {
        // The code of each read is reported on that record's line rather than stopping the loop,
        // and the buffer is decoded whatever the code is.
        code = engine.ReadRecord(slot, n);
        QString line = QString::number(n) + QLatin1Char('|') + DBFErrorText(code);
        const std::uint8_t *rec = engine.RecordBuffer(slot);
        QJsonObject fields;
        // Fields are numbered from 1 to DBEntries. Each value is FieldSize raw bytes from its
        // Displacement in the record buffer, decoded in the table's code page and not trimmed.
        for (int f = 1; f <= s->DBEntries; ++f) {
            const tFieldData &fd = s->DBFieldData[f];
            const QString value =
                codePage.Decode(QByteArrayView(reinterpret_cast<const char *>(rec) + fd.Displacement, fd.FieldSize));
            line += QLatin1Char('|');
            line += value;
            // Field names are read as Latin-1, and a repeated name keeps only the last value in
            // the JSON object.
            fields.insert(QString::fromLatin1(fd.FieldName), value);
        }
        if (ctx.json)
            records.append(QJsonObject{{QStringLiteral("record"), n},
                                       {QStringLiteral("result"), DBFErrorText(code)},
                                       {QStringLiteral("fields"), fields}});
        else
            ctx.out << line << "\n";
    }
    engine.Close(slot);
    if (ctx.json) {
        QJsonObject doc = JsonEnvelope(QStringLiteral("dbf"));
        doc.insert(QStringLiteral("file"), QFileInfo(file).fileName());
        doc.insert(QStringLiteral("header"), QJsonArray::fromStringList(report));
        doc.insert(QStringLiteral("languageDriver"), languageDriver);
        doc.insert(QStringLiteral("codePage"), codePage.Name());
        doc.insert(QStringLiteral("records"), records);
        WriteJson(ctx, doc);
    }
    return ExitOk;
}
