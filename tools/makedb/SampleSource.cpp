// Reading the readable sources of the sample database (data/) and checking
// them against each other before anything is written.
#include "MakeDb.h"

#include "core/dbf/DBFCodePage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace makedb {

namespace {

// The DBF tables hold Windows-1252 text (their language driver byte says
// so); the sources are UTF-8.
QByteArray toAnsi(const QByteArray &utf8) { return TDBFCodePage().Encode(QString::fromUtf8(utf8)); }

// Reads the whole file and splits it on '\n', dropping a trailing '\r' so CRLF and LF files read
// alike. A final newline produces a trailing empty line, which readRows skips.
bool readLines(const QString &file, QList<QByteArray> &lines, Report &report)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        report.error(QStringLiteral("%1: cannot read").arg(file));
        return false;
    }
    lines = f.readAll().split('\n');
    for (QByteArray &l : lines)
        if (l.endsWith('\r'))
            l.chop(1);
    return true;
}

// Rows of a pipe-separated file: comment lines (#) and empty lines skipped.
struct Row {
    // "file:line" with the file's base name and a 1-based line number. It prefixes every error
    // about the row.
    QString where;
    QList<QByteArray> cells;
};

// Splits each trimmed line on every '|' and trims each cell. A line with fewer than minCells cells
// is reported and dropped, but reading continues, so one run reports every short line. The result
// is false if the file was unreadable or any line was short, and rows still holds the good lines.
bool readRows(const QString &file, int minCells, QList<Row> &rows, Report &report)
{
    QList<QByteArray> lines;
    if (!readLines(file, lines, report))
        return false;
    const QString base = QFileInfo(file).fileName();
    bool ok = true;
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        Row row;
        row.where = QStringLiteral("%1:%2").arg(base).arg(i + 1);
        for (const QByteArray &c : line.split('|'))
            row.cells << c.trimmed();
        if (row.cells.size() < minCells) {
            report.error(QStringLiteral("%1: %2 fields, expected %3").arg(row.where).arg(row.cells.size()).arg(minCells));
            ok = false;
            continue;
        }
        rows << row;
    }
    return ok;
}

// Empty text counts as 0 and succeeds, so optional numeric columns may be left blank. Anything
// else must parse fully as a decimal integer.
bool toInt(const QByteArray &text, int &value)
{
    if (text.isEmpty()) {
        value = 0;
        return true;
    }
    bool ok = false;
    value = text.toInt(&ok);
    return ok;
}

// Two uppercase hexadecimal digits, for example box 0x21 gives "21" and box 7 gives "07".
QString boxName(int box) { return QString::number(box, 16).toUpper().rightJustified(2, QLatin1Char('0')); }

// Accepts only uppercase hex digits, so "2a" is rejected. readDesCodes uppercases its codes first;
// applyTokens does not.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Tokens "21D", "34CE", "@profile", "-B1": box code in two hexadecimal digits
// followed by item letters; a profile expands in place; later tokens replace
// earlier letters of the same box; "-XX" drops a box.
bool applyTokens(const QByteArray &tokens, const QMap<QByteArray, QByteArray> &profiles, BoxLetters &codes,
                 QString &why, int depth = 0)
{
    // The depth cap also stops a profile that names itself from recursing forever.
    if (depth > 4) {
        why = QStringLiteral("profiles nested too deeply");
        return false;
    }
    // simplified() collapses runs of whitespace, so splitting on one space yields one word per
    // token.
    for (const QByteArray &token : tokens.simplified().split(' ')) {
        if (token.isEmpty())
            continue;
        if (token.startsWith('@')) {
            const QByteArray name = token.mid(1);
            if (!profiles.contains(name)) {
                why = QStringLiteral("unknown profile %1").arg(QString::fromLatin1(token));
                return false;
            }
            // Profile tokens act on the same codes map, so tokens written after "@name" override
            // the letters it set.
            if (!applyTokens(profiles.value(name), profiles, codes, why, depth + 1))
                return false;
            continue;
        }
        const bool drop = token.startsWith('-');
        const QByteArray t = drop ? token.mid(1) : token;
        // The first digit must be at least 2 and the second at least 1. "21D" gives box 0x21 with
        // letters "D", and "-B1" drops box 0xB1.
        if (t.size() < 2 || hexDigit(t.at(0)) < 2 || hexDigit(t.at(1)) < 1) {
            why = QStringLiteral("bad code token %1").arg(QString::fromLatin1(token));
            return false;
        }
        const int box = hexDigit(t.at(0)) * 16 + hexDigit(t.at(1));
        if (drop) {
            codes.remove(box);
            continue;
        }
        const QByteArray letters = t.mid(2);
        if (letters.isEmpty()) {
            why = QStringLiteral("code token %1 has no item letter").arg(QString::fromLatin1(token));
            return false;
        }
        for (char c : letters)
            if (c < 'A' || c > 'Z') {
                why = QStringLiteral("bad item letter in %1").arg(QString::fromLatin1(token));
                return false;
            }
        // The letters of a box are replaced, not merged: "21D 21CE" leaves box 0x21 with "CE".
        codes.insert(box, letters);
    }
    return true;
}

// A code such as "C2_1A" names box 0x21, from the characters at positions 1 and 3, and item letter
// A. The checks run on an uppercased copy, while item.code keeps the text as written.
bool readDesCodes(const QString &dataDir, SampleSource &src, Report &report)
{
    QList<Row> rows;
    if (!readRows(dataDir + "/des_code.txt", 2, rows, report))
        return false;
    bool ok = true;
    for (const Row &r : rows) {
        CodeItem item;
        item.code = r.cells.at(0);
        item.text = toAnsi(r.cells.at(1));
        const QByteArray c = item.code.toUpper();
        if (c.size() != 5 || c.at(0) != 'C' || c.at(2) != '_' || hexDigit(c.at(1)) < 2 || hexDigit(c.at(3)) < 1 ||
            c.at(4) < 'A' || c.at(4) > 'Z') {
            report.error(QStringLiteral("%1: bad code %2").arg(r.where, QString::fromLatin1(item.code)));
            ok = false;
            continue;
        }
        item.box = hexDigit(c.at(1)) * 16 + hexDigit(c.at(3));
        item.letter = c.at(4);
        src.codes << item;
    }
    return ok;
}

// Reads name|tokens pairs; a repeated name keeps the last row. If readRows reports any short row,
// this function returns before storing any profile.
bool readProfiles(const QString &dataDir, SampleSource &src, Report &report)
{
    QList<Row> rows;
    if (!readRows(dataDir + "/profiles.txt", 2, rows, report))
        return false;
    for (const Row &r : rows)
        src.profiles.insert(r.cells.at(0), r.cells.at(1));
    return true;
}

// "12/8" gives "12" and "8", "12" gives "12" and an empty b, and "/8" gives an empty a and "8". It
// always returns true.
bool parseSize(const QByteArray &text, QByteArray &a, QByteArray &b)
{
    // "len/diam" for flowers; either part may be empty.
    const int slash = text.indexOf('/');
    if (slash < 0) {
        a = text;
        b.clear();
        return true;
    }
    a = text.left(slash).trimmed();
    b = text.mid(slash + 1).trimmed();
    return true;
}

// Reads every *.txt in plants/ in name order. Each row needs 13 columns, with an optional 14th for
// ACRA_ID. A faulty field is reported, but the other fields are still checked and the row is still
// kept. Only a bad plant number drops the row.
bool readPlants(const QString &dataDir, SampleSource &src, Report &report)
{
    const QDir dir(dataDir + "/plants");
    const QStringList files = dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    if (files.isEmpty()) {
        report.error(QStringLiteral("%1: no plant files").arg(dir.path()));
        return false;
    }
    bool ok = true;
    for (const QString &file : files) {
        QList<Row> rows;
        if (!readRows(dir.filePath(file), 13, rows, report)) {
            ok = false;
            continue;
        }
        for (const Row &r : rows) {
            PlantRow p;
            p.where = r.where;
            const auto &c = r.cells;
            QString why;
            // A blank number converts to 0 and is rejected along with negative numbers. The row is
            // then dropped.
            if (!toInt(c.at(0), p.number) || p.number <= 0) {
                report.error(QStringLiteral("%1: bad plant number").arg(r.where));
                ok = false;
                continue;
            }
            p.name = toAnsi(c.at(1));
            if (!SplitPlantName(p.name, p.fields, why)) {
                report.error(QStringLiteral("%1: name \"%2\": %3").arg(r.where, QString::fromLatin1(p.name), why));
                ok = false;
            }
            const QByteArray flags = c.at(2);
            // Four one-character codes taken in order as sts, type, var and pub.
            if (flags.size() != 4) {
                report.error(QStringLiteral("%1: name codes must be four digits").arg(r.where));
                ok = false;
            } else {
                p.sts = flags.at(0);
                p.type = flags.at(1);
                p.var = flags.at(2);
                p.pub = flags.at(3);
            }
            if (!toInt(c.at(3), p.xref) || !toInt(c.at(4), p.base)) {
                report.error(QStringLiteral("%1: bad XREF or BASE_NO").arg(r.where));
                ok = false;
            }
            // A blank mark means 'N'. Only the first character is used.
            p.descr = c.at(5).isEmpty() ? 'N' : c.at(5).at(0);
            if (p.descr != 'Y' && p.descr != 'R' && p.descr != 'N') {
                report.error(QStringLiteral("%1: description mark must be Y, R or N").arg(r.where));
                ok = false;
            }
            p.common = toAnsi(c.at(6));
            p.syn = toAnsi(c.at(7));
            p.height = c.at(8);
            p.width = c.at(9);
            parseSize(c.at(10), p.flLen, p.flDiam);
            if (!applyTokens(c.at(11), src.profiles, p.codes, why)) {
                report.error(QStringLiteral("%1: %2").arg(r.where, why));
                ok = false;
            }
            // Notes look like "FIELD=value; FIELD2=value". eq <= 0 rejects both a missing '=' and
            // an empty field name. Only the value is converted to Windows-1252.
            for (const QByteArray &note : c.at(12).split(';')) {
                const QByteArray n = note.trimmed();
                if (n.isEmpty())
                    continue;
                const int eq = n.indexOf('=');
                if (eq <= 0) {
                    report.error(QStringLiteral("%1: note without field name: %2").arg(r.where, QString::fromUtf8(n)));
                    ok = false;
                    continue;
                }
                p.notes.append({n.left(eq).trimmed(), toAnsi(n.mid(eq + 1).trimmed())});
            }
            if (c.size() > 13 && !toInt(c.at(13), p.acra)) {
                report.error(QStringLiteral("%1: bad ACRA_ID").arg(r.where));
                ok = false;
            }
            src.plants << p;
        }
    }
    return ok;
}

// Reads each side file independently. A failure clears ok, but the remaining files are still read,
// so all problems are reported together. rows is reused and cleared between files.
bool readSideSources(const QString &dataDir, SampleSource &src, Report &report)
{
    bool ok = true;
    QList<Row> rows;
    if (readRows(dataDir + "/growers.txt", 2, rows, report)) {
        for (const Row &r : rows) {
            Grower g;
            // Growers must number 1, 2, 3 in file order. CheckSampleSource validates sales growers
            // only against the range 1..count, relying on this. A misnumbered grower is still
            // appended.
            if (!toInt(r.cells.at(0), g.number) || g.number != src.growers.size() + 1) {
                report.error(QStringLiteral("%1: growers must be numbered 1, 2, 3 ... in order").arg(r.where));
                ok = false;
            }
            g.title = toAnsi(r.cells.at(1));
            src.growers << g;
        }
    } else {
        ok = false;
    }
    rows.clear();
    if (readRows(dataDir + "/sales.txt", 6, rows, report)) {
        for (const Row &r : rows) {
            SaleRow s;
            // toInt comes before && good, so every price cell is converted even after an earlier
            // cell failed.
            bool good = toInt(r.cells.at(0), s.plant) && toInt(r.cells.at(1), s.grower);
            for (int i = 0; i < 4; ++i)
                good = toInt(r.cells.at(2 + i), s.price[i]) && good;
            if (!good) {
                report.error(QStringLiteral("%1: bad number").arg(r.where));
                ok = false;
            }
            src.sales << s;
        }
    } else {
        ok = false;
    }
    rows.clear();
    if (readRows(dataDir + "/labels.txt", 8, rows, report)) {
        for (const Row &r : rows) {
            LabelRow l;
            if (!toInt(r.cells.at(0), l.plant) || r.cells.at(1).size() != 1) {
                report.error(QStringLiteral("%1: bad label row").arg(r.where));
                ok = false;
                continue;
            }
            l.valid = r.cells.at(1).at(0);
            l.name = toAnsi(r.cells.at(2));
            l.common = toAnsi(r.cells.at(3));
            for (int i = 0; i < 4; ++i)
                l.data[i] = toAnsi(r.cells.at(4 + i));
            src.labels << l;
        }
    } else {
        ok = false;
    }
    rows.clear();
    if (readRows(dataDir + "/notes.txt", 4, rows, report)) {
        for (const Row &r : rows) {
            NoteRow n;
            // The validity mark must be one character and the date exactly eight.
            if (!toInt(r.cells.at(0), n.plant) || r.cells.at(1).size() != 1 || r.cells.at(2).size() != 8) {
                report.error(QStringLiteral("%1: bad note row").arg(r.where));
                ok = false;
                continue;
            }
            n.valid = r.cells.at(1).at(0);
            n.date = r.cells.at(2);
            // The notes page keeps line breaks as carriage return and line feed.
            n.text = toAnsi(r.cells.mid(3).join('|')).replace("\\n", "\r\n");
            src.notes << n;
        }
    } else {
        ok = false;
    }
    rows.clear();
    if (readRows(dataDir + "/photos.txt", 2, rows, report)) {
        for (const Row &r : rows) {
            const QByteArray kind = r.cells.at(0);
            // "folder" and "info" lines need at least three cells, and "my" lines exactly three.
            // Any other kind or count is reported.
            if (kind == "folder" && r.cells.size() >= 3) {
                PhotoFolder f;
                f.folder = QString::fromUtf8(r.cells.at(1));
                for (int i = 2; i < r.cells.size(); ++i)
                    f.info << QString::fromUtf8(r.cells.at(i));
                src.photoFolders << f;
            } else if (kind == "my" && r.cells.size() == 3) {
                int plant = 0;
                toInt(r.cells.at(1), plant);
                src.myPhotos.append({plant, r.cells.at(2)});
            } else if (kind == "info" && r.cells.size() >= 3) {
                QStringList lines;
                for (int i = 2; i < r.cells.size(); ++i)
                    lines << QString::fromUtf8(r.cells.at(i));
                src.photoInfo.append({QString::fromUtf8(r.cells.at(1)), lines});
            } else {
                report.error(QStringLiteral("%1: unknown photo line").arg(r.where));
                ok = false;
            }
        }
    } else {
        ok = false;
    }
    QList<QByteArray> lines;
    // GenusFam.txt is tab-separated genus and family, read raw without trimming or '#' comments.
    // Lines with no tab, or a tab at the very start, are skipped.
    if (readLines(dataDir + "/GenusFam.txt", lines, report)) {
        for (const QByteArray &l : lines) {
            const int tab = l.indexOf('\t');
            if (tab > 0)
                src.genusFamilies.append({l.left(tab), l.mid(tab + 1)});
        }
    } else {
        ok = false;
    }
    rows.clear();
    if (readRows(dataDir + "/dictionary/glossary.txt", 2, rows, report))
        for (const Row &r : rows)
            src.glossary.append({r.cells.at(0), r.cells.at(1)});
    else
        ok = false;
    rows.clear();
    if (readRows(dataDir + "/dictionary/epithets.txt", 2, rows, report))
        for (const Row &r : rows)
            src.epithets.append({r.cells.at(0), r.cells.at(1)});
    else
        ok = false;
    rows.clear();
    // Each web link needs at least four cells. They are kept as Unicode strings in file order.
    if (readRows(dataDir + "/dictionary/weblinks.txt", 4, rows, report))
        for (const Row &r : rows) {
            QStringList link;
            for (const QByteArray &c : r.cells)
                link << QString::fromUtf8(c);
            src.webLinks << link;
        }
    else
        ok = false;
    // The tips text is stored as raw bytes, with no code page conversion.
    QFile tips(dataDir + "/PlantoraTips.txt");
    if (tips.open(QIODevice::ReadOnly))
        src.tips = tips.readAll();
    else {
        report.error(QStringLiteral("%1: cannot read").arg(tips.fileName()));
        ok = false;
    }
    return ok;
}

} // namespace

// Resets src, then runs every reader even after one fails; each call comes before && ok so it is
// always evaluated. Profiles must be read before plants, because applyTokens looks profile names
// up in src.profiles.
bool ReadSampleSource(const QString &dataDir, SampleSource &src, Report &report)
{
    src = SampleSource();
    bool ok = readDesCodes(dataDir, src, report);
    ok = readProfiles(dataDir, src, report) && ok;
    ok = readPlants(dataDir, src, report) && ok;
    ok = readSideSources(dataDir, src, report) && ok;
    return ok;
}

// Cross-checks the sources. Success means no errors were added during this call, so errors already
// in report do not make it fail.
bool CheckSampleSource(const SampleSource &src, Report &report)
{
    const int before = static_cast<int>(report.errors.size());
    // Items of every box with letters A, B, C ... in order.
    QMap<int, QByteArray> boxLetters;
    // Letters are collected in des_code order. A box listed A, C reports at position 1 because 'C'
    // is not 'B', and each out-of-place position reports separately.
    for (const CodeItem &c : src.codes)
        boxLetters[c.box].append(c.letter);
    for (auto it = boxLetters.cbegin(); it != boxLetters.cend(); ++it)
        for (int i = 0; i < it.value().size(); ++i)
            if (it.value().at(i) != 'A' + i)
                report.error(QStringLiteral("des_code: box %1 items must run A, B, C ... in order")
                                 .arg(boxName(it.key())));

    // Holds pointers into src.plants, which stay valid because src is not modified here. For a
    // repeated number the later row wins.
    QMap<int, const PlantRow *> byNumber;
    for (const PlantRow &p : src.plants) {
        if (byNumber.contains(p.number))
            report.error(QStringLiteral("%1: plant number %2 used twice").arg(p.where).arg(p.number));
        byNumber.insert(p.number, &p);
        if (p.number > 999)
            report.error(QStringLiteral("%1: plant numbers stay below 1000").arg(p.where));
    }
    QSet<QByteArray> genera;
    for (const auto &gf : src.genusFamilies)
        genera.insert(gf.first);
    QMap<int, QSet<char>> used;
    QSet<QByteArray> names;
    for (const PlantRow &p : src.plants) {
        // Splitting the name and reassembling it must reproduce the original text exactly.
        const QByteArray assembled = AssemblePlantName(p.fields);
        if (assembled != p.name)
            report.error(QStringLiteral("%1: name \"%2\" comes back as \"%3\"")
                             .arg(p.where, QString::fromLatin1(p.name), QString::fromLatin1(assembled)));
        if (names.contains(p.name))
            report.error(QStringLiteral("%1: name %2 listed twice").arg(p.where, QString::fromLatin1(p.name)));
        names.insert(p.name);
        // 0 means no reference. Otherwise the number must belong to a different existing plant;
        // the same rule applies to BASE_NO below.
        if (p.xref && (!byNumber.contains(p.xref) || p.xref == p.number))
            report.error(QStringLiteral("%1: XREF %2 names no other plant").arg(p.where).arg(p.xref));
        if (p.base && (!byNumber.contains(p.base) || p.base == p.number))
            report.error(QStringLiteral("%1: BASE_NO %2 names no other plant").arg(p.where).arg(p.base));
        // The genera "Exotic" and "Incorrect" are exempt from the family lookup.
        if (p.fields.genus != "Exotic" && p.fields.genus != "Incorrect" && !genera.contains(p.fields.genus))
            report.error(QStringLiteral("%1: genus %2 has no family in GenusFam.txt")
                             .arg(p.where, QString::fromLatin1(p.fields.genus)));
        if (p.descr == 'N' && (!p.codes.isEmpty() || !p.notes.isEmpty() || !p.height.isEmpty()))
            report.error(QStringLiteral("%1: a plant without description has no codes or notes").arg(p.where));
        // A plant marked Y or R needs at least one of boxes 0x21 and 0x71.
        if (p.descr != 'N' && !p.codes.contains(0x21) && !p.codes.contains(0x71))
            report.error(QStringLiteral("%1: a description without form and origin").arg(p.where));
        for (auto it = p.codes.cbegin(); it != p.codes.cend(); ++it) {
            if (!boxLetters.contains(it.key())) {
                report.error(QStringLiteral("%1: box %2 has no items").arg(p.where).arg(boxName(it.key())));
                continue;
            }
            for (char c : it.value()) {
                if (!boxLetters.value(it.key()).contains(c))
                    report.error(QStringLiteral("%1: box %2 has no item %3")
                                     .arg(p.where)
                                     .arg(boxName(it.key()))
                                     .arg(QLatin1Char(c)));
                // Records every letter a plant uses, for the unused-item check that follows.
                used[it.key()].insert(c);
            }
        }
    }
    // Every des_code item must be used by at least one plant.
    for (auto it = boxLetters.cbegin(); it != boxLetters.cend(); ++it)
        for (char c : it.value())
            if (!used.value(it.key()).contains(c))
                report.error(QStringLiteral("des_code: item %1%2 is used by no plant")
                                 .arg(boxName(it.key()))
                                 .arg(QLatin1Char(c)));

    for (const SaleRow &s : src.sales) {
        if (!byNumber.contains(s.plant))
            report.error(QStringLiteral("sales: plant %1 does not exist").arg(s.plant));
        // A valid grower number lies in 1..number of growers, which matches the consecutive
        // numbering enforced when growers.txt is read.
        if (s.grower < 1 || s.grower > src.growers.size())
            report.error(QStringLiteral("sales: grower %1 does not exist").arg(s.grower));
    }
    for (const LabelRow &l : src.labels)
        if (!byNumber.contains(l.plant))
            report.error(QStringLiteral("labels: plant %1 does not exist").arg(l.plant));
    for (const NoteRow &n : src.notes)
        if (!byNumber.contains(n.plant))
            report.error(QStringLiteral("notes: plant %1 does not exist").arg(n.plant));
    return static_cast<int>(report.errors.size()) == before;
}

} // namespace makedb
