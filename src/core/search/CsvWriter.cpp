/*
 * Writes comma-separated fields and rows, and picks output fields from a user's comma list checked
 * against the offered names.
 */
#include "core/search/CsvWriter.h"

QString CsvField(const QString &text)
{
    const bool quote = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) ||
                       text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')) ||
                       (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()));
    if (!quote)
        return text;
    // Example: a"b becomes "a""b".
    QString out = text;
    out.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

QString CsvRow(const QStringList &fields)
{
    // Room for two quote characters per field plus the commas and CR LF, so most rows build
    // without reallocating.
    qsizetype size = fields.size() + 2;
    for (const QString &f : fields)
        size += f.size() + 2;
    QString row;
    row.reserve(size);
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            row += QLatin1Char(',');
        row += CsvField(fields.at(i));
    }
    row += QLatin1String("\r\n");
    return row;
}

tCsvFields ChooseCsvFields(const QString &choice, const QStringList &offered, const QStringList &defaults)
{
    tCsvFields r;
    if (choice.trimmed().isEmpty()) {
        r.Names = defaults;
        return r;
    }
    for (const QString &part : choice.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString wanted = part.trimmed();
        if (wanted.isEmpty())
            continue;
        QString found;
        // The match ignores case but keeps the offered spelling; if several offered names match,
        // the last one wins.
        for (const QString &o : offered)
            if (o.compare(wanted, Qt::CaseInsensitive) == 0)
                found = o;
        // One unknown name voids the whole choice: Names comes back empty with the error.
        if (found.isEmpty()) {
            r.Error = QStringLiteral("no field \"%1\"; the fields are: %2").arg(wanted, offered.join(QLatin1Char(',')));
            r.Names.clear();
            return r;
        }
        if (!r.Names.contains(found))
            r.Names << found;
    }
    // A choice of only commas and blanks falls back to the defaults.
    if (r.Names.isEmpty())
        r.Names = defaults;
    return r;
}
