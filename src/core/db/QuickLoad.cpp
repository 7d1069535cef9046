/*
 * Saves the plant table to a tab-separated text copy and restores it from one. The copy has a
 * header line with the two table dates, the high index, MaxPlantNo and optional code pages, then a
 * blank line, then one 23-field line per valid plant. QuickLoadBytes and WriteQuickLoadFile
 * produce the format. ReadQuickLoadFile bounds the file size and passes its bytes to
 * ReadQuickLoadBytes, which checks the header against tQuickLoadExpect, parses lines through
 * LineReader, splitLine, toInt and text, and leaves the table empty on any failure. Field order
 * must match between writer and reader.
 */
#include "core/db/QuickLoad.h"
#include "core/support/WholeFile.h"

#include "core/db/PlantNames.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <limits>

std::int32_t FileAge(const QString &fileName)
{
    // Packs the modification time in the FAT/DOS date-time bit layout: years since 1980, month,
    // day, hour, minute and seconds halved.
    const QFileInfo fi(fileName);
    if (!fi.exists())
        return -1;
    const QDateTime t = fi.lastModified();
    if (!t.isValid())
        return -1;
    const QDate d = t.date();
    const QTime tm = t.time();
    // Seven bits hold 0..127 years, hence 1980..2107; a year outside that range, like a missing
    // file, gives -1.
    if (d.year() < 1980 || d.year() > 2107)
        return -1;
    // E.g. 2000-01-01 00:00:00 gives (20<<25)|(1<<21)|(1<<16) = 673251328; years from 2044 set the
    // top bit, so the cast result is negative.
    const std::uint32_t packed = (std::uint32_t(d.year() - 1980) << 25) | (std::uint32_t(d.month()) << 21) |
                                 (std::uint32_t(d.day()) << 16) | (std::uint32_t(tm.hour()) << 11) |
                                 (std::uint32_t(tm.minute()) << 5) | std::uint32_t(tm.second() / 2);
    return static_cast<std::int32_t>(packed);
}

QStringList SplitFields(const QString &line, int count)
{
    const int n = std::clamp(count, 0, 30);
    QStringList fields;
    fields.reserve(n);
    if (!line.isEmpty()) {
        // The added tab ends the last field like the others; text after the n-th field is dropped.
        const QString s = line + QLatin1Char('\t');
        qsizetype from = 0;
        for (int i = 0; i < n; ++i) {
            const qsizetype tab = s.indexOf(QLatin1Char('\t'), from);
            // Reached once from has passed the final tab; e.g. "a\tb" with count 4 yields a, b and
            // an empty field, and the padding below adds the fourth.
            if (tab < 0) {
                fields << s.mid(from);
                break;
            }
            fields << s.mid(from, tab - from);
            from = tab + 1;
        }
    }
    // An empty line gives count empty strings.
    while (fields.size() < n)
        fields << QString();
    return fields;
}

namespace {

// A whole field as a signed decimal integer; anything else (and a value that
// does not fit) reads as 0.
int toInt(QByteArrayView f)
{
    qsizetype i = 0;
    bool negative = false;
    // E.g. "-12" gives -12, while "", "-", " 5" and "12a" give 0.
    if (i < f.size() && (f.at(i) == '-' || f.at(i) == '+')) {
        negative = f.at(i) == '-';
        ++i;
    }
    if (i >= f.size())
        return 0;
    long long v = 0;
    for (; i < f.size(); ++i) {
        const char c = f.at(i);
        if (c < '0' || c > '9')
            return 0;
        v = v * 10 + (c - '0');
        // Checked on each digit so v cannot overflow long long; the limit is INT_MAX for both
        // signs, so -2147483648 also reads as 0.
        if (v > std::numeric_limits<int>::max())
            return 0;
    }
    return static_cast<int>(negative ? -v : v);
}

// Up to `count` tab-separated fields of a line; missing fields are empty.
int splitLine(QByteArrayView line, QByteArrayView *fields, int count)
{
    int n = 0;
    qsizetype from = 0;
    while (n < count) {
        const qsizetype tab = line.indexOf('\t', from);
        if (tab < 0) {
            // The last field takes the rest of the line; when the line ends with a tab it is an
            // empty view.
            fields[n++] = line.sliced(from);
            break;
        }
        fields[n++] = line.sliced(from, tab - from);
        from = tab + 1;
    }
    // Absent fields become null views, which compare unequal to "T" and make toInt give 0.
    for (int i = n; i < count; ++i)
        fields[i] = QByteArrayView();
    return n;
}

QString text(QByteArrayView f)
{
    if (f.isEmpty())
        return QString();
    // A lone "0", the default name code, shares one static string instead of being decoded each
    // time.
    if (f.size() == 1 && f.at(0) == '0') {
        static const QString zero = QStringLiteral("0");
        return zero;
    }
    return QString::fromUtf8(f);
}

// Iterates the lines of a buffer ("\n" or "\r\n").
struct LineReader {
    // Held by reference: the buffer must outlive the reader and every line view it hands out.
    const QByteArray &bytes;
    qsizetype pos = 0;
    bool next(QByteArrayView &line)
    {
        if (pos >= bytes.size())
            return false;
        const char *base = bytes.constData();
        const void *nl = std::memchr(base + pos, '\n', static_cast<std::size_t>(bytes.size() - pos));
        const qsizetype end = nl ? static_cast<const char *>(nl) - base : bytes.size();
        qsizetype len = end - pos;
        // Strips the carriage return of a CRLF ending.
        if (len > 0 && base[pos + len - 1] == '\r')
            --len;
        line = QByteArrayView(base + pos, len);
        // After a last line with no newline, pos passes the size and the next call stops; a
        // trailing newline yields no extra empty line.
        pos = end + 1;
        return true;
    }
};

} // namespace

tQuickLoadOutcome ReadQuickLoadBytes(const QByteArray &bytes, const tQuickLoadExpect &expect, TPlantTable &table)
{
    tQuickLoadOutcome out;
    // Cleared first so that every failure return leaves an empty table.
    table.Clear();
    LineReader reader{bytes};
    QByteArrayView line;
    QByteArrayView f[24];
    if (reader.next(line)) {
        // A missing header or field reads as 0, which fails the date checks; code pages read 0
        // when the writer left them out.
        splitLine(line, f, 6);
        for (int i = 0; i < 6; ++i)
            out.header[i] = toInt(f[i]);
    }
    const int high = out.header[2];
    const int maxPlant = out.header[3];
    // The build decides the table's size; the header only has to agree with it.
    const bool valid = out.header[0] > 0 && out.header[0] == expect.plnameDate && out.header[1] > 0 &&
                       out.header[1] == expect.descrDate && high >= maxPlant && maxPlant >= 1 &&
                       maxPlant <= expect.tableLimit &&
                       (expect.plnameCodePage == 0 || out.header[4] == expect.plnameCodePage) &&
                       (expect.descrCodePage == 0 || out.header[5] == expect.descrCodePage);
    // A code page of 0 in expect accepts any value in the header.
    if (!valid) {
        out.result = tQuickLoadResult::DatesSizes;
        return out;
    }
    // Sized by tableLimit, not by the header's high index, so every accepted p has an entry;
    // maxPlant ≤ tableLimit was checked above.
    table.InitPlantTable(0, expect.tableLimit);
    table.SetMaxPlantNo(maxPlant);
    // Lines numbered above either limit are skipped rather than rejected.
    const int lastAccepted = std::min(high, expect.tableLimit);
    int highestPlant = 0;
    while (reader.next(line)) {
        // Skips the blank line after the header.
        if (line.isEmpty())
            continue;
        // The writer emits 23 fields, so f[23] stays empty.
        splitLine(line, f, 24);
        const int p = toInt(f[0]);
        if (p < 1 || p > lastAccepted)
            continue;
        tPlantNumbers &n = table.At(p);
        tPlantTexts &t = table.Texts(p);
        n.Number = toInt(f[1]);
        n.NewNumber = toInt(f[2]);
        n.DescrNo = toInt(f[3]);
        n.SaleCount = toInt(f[4]);
        // A flag is true only for exactly "T"; a missing field reads as false.
        n.PhotoFlag = f[5] == "T";
        n.DescrFlag = f[6] == "T";
        n.DigitalFlag = f[7] == "T";
        t.Genus = text(f[8]);
        t.Species = text(f[9]);
        t.SortSpecies = text(f[10]);
        // Stored cleaned; only the spelling chosen since may differ.
        t.CommonName = SubspeciesFormat(text(f[11]), expect.subsp);
        t.Synonym = SubspeciesFormat(text(f[12]), expect.subsp);
        t.Update = text(f[13]);
        // SetNameCodes also derives PubCode.
        table.SetNameCodes(p, text(f[14]), text(f[15]), text(f[16]), text(f[17]));
        n.BaseNo = toInt(f[18]);
        n.LabelNo = toInt(f[19]);
        n.NotesNo = toInt(f[20]);
        n.APNI_id = toInt(f[21]);
        n.ACRA_id = toInt(f[22]);
        // Checked after the line is stored; the table is cleared in that case anyway.
        if (n.DescrNo < 0 || n.DescrNo > expect.descrCount) {
            out.result = tQuickLoadResult::BadDescNo;
            out.badDescNo = n.DescrNo;
            table.Clear();
            return out;
        }
        // A plnameCount of 0 drops the upper bound.
        if (n.Number < 0 || (expect.plnameCount > 0 && n.Number > expect.plnameCount)) {
            out.result = tQuickLoadResult::DatesSizes;
            table.Clear();
            return out;
        }
        // Only lines with a record number count; a repeated plant number overwrites its entry and
        // is counted again in plantsRead.
        if (n.Number != 0)
            highestPlant = std::max(highestPlant, p);
        ++out.plantsRead;
    }
    // The highest plant number always has its line: a copy that stops before
    // it was cut off.
    if (highestPlant != maxPlant) {
        out.result = tQuickLoadResult::CutOff;
        table.Clear();
        return out;
    }
    // Entries were written through At() and Texts(), so the indexes must be dropped;
    // ApplyNewNameLinks is not applied here.
    table.InvalidateIndexes();
    out.result = tQuickLoadResult::Loaded;
    return out;
}

tQuickLoadOutcome ReadQuickLoadFile(const QString &fileName, const tQuickLoadExpect &expect, TPlantTable &table)
{
    tQuickLoadOutcome out;
    QFile f(fileName);
    if (!f.exists()) {
        table.Clear();
        out.result = tQuickLoadResult::Missing;
        return out;
    }
    // A copy holds about 150 bytes per plant; anything far beyond is not a copy of this table.
    const qint64 limit = qint64(expect.tableLimit + 1) * 4096 + 4096;
    // A failed open and an oversized file both give Unreadable, with the table emptied.
    if (!f.open(QIODevice::ReadOnly) || f.size() > limit) {
        table.Clear();
        out.result = tQuickLoadResult::Unreadable;
        return out;
    }
    // The buffer lives for the whole parse, and every line view points into it.
    return ReadQuickLoadBytes(f.readAll(), expect, table);
}

namespace {

void appendText(QByteArray &out, const QString &s)
{
    QByteArray b = s.toUtf8();
    // Tabs, newlines and carriage returns become blanks so no text can split a field or a line;
    // UTF-8 multi-byte sequences never contain these bytes, so other characters are left intact.
    for (char &c : b)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    out += b;
}

void appendNumber(QByteArray &out, long long v) { out += QByteArray::number(v); }

} // namespace

QByteArray QuickLoadBytes(const TPlantTable &table, std::int32_t plnameDate, std::int32_t descrDate, int plnameCodePage,
                          int descrCodePage)
{
    QByteArray out;
    // About 160 bytes per plant, plus room for the header.
    out.reserve(qsizetype(table.MaxPlantNo()) * 160 + 64);
    appendNumber(out, plnameDate);
    out += '\t';
    appendNumber(out, descrDate);
    out += '\t';
    // The reader sizes the table from tableLimit; this value only has to be at least MaxPlantNo.
    appendNumber(out, table.HighIndex());
    out += '\t';
    appendNumber(out, table.MaxPlantNo());
    // Code pages are left out when both are 0, and the reader then sees 0 for each.
    if (plnameCodePage != 0 || descrCodePage != 0) {
        out += '\t';
        appendNumber(out, plnameCodePage);
        out += '\t';
        appendNumber(out, descrCodePage);
    }
    // The header ends with a blank line, which the reader skips.
    out += "\n\n";
    for (int p = 1; p <= table.HighIndex(); ++p) {
        // Only plants with a record number up to MaxPlantNo are written; on reading, all other
        // entries keep their defaults.
        if (!table.IsValidPlantNo(p))
            continue;
        const tPlantNumbers &n = table.At(p);
        const tPlantTexts &t = table.Texts(p);
        const long long numbers[] = {p, n.Number, n.NewNumber, n.DescrNo, n.SaleCount};
        for (long long v : numbers) {
            appendNumber(out, v);
            out += '\t';
        }
        out += n.PhotoFlag ? "T\t" : "F\t";
        out += n.DescrFlag ? "T\t" : "F\t";
        out += n.DigitalFlag ? "T\t" : "F\t";
        const QString *texts[] = {&t.Genus, &t.Species, &t.SortSpecies, &t.CommonName, &t.Synonym,
                                  &t.Update, &t.Name_Sts, &t.Name_Type, &t.Name_Var, &t.Name_Pub};
        for (const QString *s : texts) {
            appendText(out, *s);
            out += '\t';
        }
        const long long tail[] = {n.BaseNo, n.LabelNo, n.NotesNo, n.APNI_id, n.ACRA_id};
        for (int i = 0; i < 5; ++i) {
            appendNumber(out, tail[i]);
            // The last number ends the line instead of a tab.
            out += i < 4 ? '\t' : '\n';
        }
    }
    return out;
}

bool WriteQuickLoadFile(const QString &fileName, const TPlantTable &table, std::int32_t plnameDate,
                        std::int32_t descrDate, int plnameCodePage, int descrCodePage)
{
    // Creates the parent directory; its result is not checked, and the write's result alone is
    // returned.
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    return WriteFileWhole(fileName, QuickLoadBytes(table, plnameDate, descrDate, plnameCodePage, descrCodePage));
}

QString ResynchroniseTablesQuestion()
{
    // Lines are separated by carriage returns only.
    return QStringLiteral("Select \"OK\" to execute the following sequence:\r"
                          "    (1) SAVE Preferences\r"
                          "            * Ensures known state on Restart\r"
                          "    (2) DELETE All Table Files\r"
                          "            * Forces Rebuild on Restart\r"
                          "    (3) RESTART Plantora\r"
                          "            * Plantora not visible for a while\r"
                          "    (4) REBUILD the Table Files\r"
                          "            * Updated files created\r"
                          "\r"
                          "NOTE: This process may take up to a minute or two!");
}
