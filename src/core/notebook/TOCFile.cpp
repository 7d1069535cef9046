/*
 * Reads and writes the notebook's TOC files, text with one "plant,photo" line per page. ReadTOC
 * streams the device in blocks, ends lines at CR or LF, and caps the bytes read, the line length
 * and the number of lines kept, counting what it drops in skipped or beyond. ParseTOCLine turns
 * one line into a tTOCLine, and TOCText writes the form that ParseTOCLine reads back.
 */
#include "core/notebook/TOCFile.h"
#include "core/support/WholeFile.h"

#include <QFile>

namespace {

// A whole number of plain digits, at most nine of them; -1 otherwise.
int digitsValue(const QByteArray &text)
{
    // Nine digits at most keep the value below 1,000,000,000, inside the range of int.
    if (text.isEmpty() || text.size() > 9)
        return -1;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

} // namespace

// For example " +42 , 3" gives plant 42 with photo 3, "42" gives photo 0, and "42,x" gives photo
// 0; "0,1" and "-5" are rejected.
bool ParseTOCLine(const QByteArray &line, tTOCLine &out)
{
    if (line.size() > kTOCMaxLineLength)
        return false;
    const int comma = line.indexOf(',');
    const QByteArray number = (comma < 0 ? line : line.left(comma)).trimmed();
    const int plant = digitsValue(number.startsWith('+') ? number.mid(1) : number);
    if (plant <= 0)
        return false;
    out.plant = plant;
    // A missing or unreadable photo index is the first photo.
    const int photo = comma < 0 ? 0 : digitsValue(line.mid(comma + 1).trimmed());
    out.photo = photo < 0 ? 0 : photo;
    return true;
}

tTOCRead ReadTOC(QIODevice &in)
{
    tTOCRead r;
    qint64 total = 0;
    QByteArray line;
    bool overlong = false;
    // An overlong line counts once as skipped; blank lines count nowhere; once kTOCMaxLines lines
    // are kept, each further good line counts in beyond.
    auto finishLine = [&r, &line, &overlong] {
        if (overlong) {
            ++r.skipped;
        } else if (!line.trimmed().isEmpty()) {
            tTOCLine entry;
            if (!ParseTOCLine(line, entry))
                ++r.skipped;
            else if (r.lines.size() < kTOCMaxLines)
                r.lines.append(entry);
            else
                ++r.beyond;
        }
        line.clear();
        overlong = false;
    };
    char buffer[4096];
    // Reads stop at kTOCMaxFileSize bytes in total, even in the middle of a line.
    while (total < kTOCMaxFileSize) {
        const qint64 got = in.read(buffer, std::min<qint64>(sizeof buffer, kTOCMaxFileSize - total));
        // After a read error the lines parsed so far are kept and the partial last line is still
        // finished below.
        if (got < 0) {
            r.ok = false;
            r.error = in.errorString();
            break;
        }
        if (got == 0)
            break;
        total += got;
        for (qint64 i = 0; i < got; ++i) {
            const char c = buffer[i];
            if (c == '\n' || c == '\r') {
                finishLine(); // "\r\n" ends a line and leaves a blank one, which is not counted
                continue;
            }
            if (overlong)
                continue;
            // Once a line reaches the length limit, its text is dropped and the rest up to the
            // next line end is ignored.
            if (line.size() >= kTOCMaxLineLength) {
                overlong = true;
                line.clear();
                continue;
            }
            line.append(c);
        }
    }
    // Finishes a last line that has no line end.
    finishLine();
    // Counts one extra in beyond when data remains past the byte limit.
    if (total >= kTOCMaxFileSize && !in.atEnd())
        ++r.beyond; // the rest of an oversized file is not read
    return r;
}

tTOCRead ReadTOCFile(const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        tTOCRead r;
        r.ok = false;
        r.error = f.errorString();
        return r;
    }
    return ReadTOC(f);
}

// A photo of -1 is written as "42," with an empty index, which ParseTOCLine reads back as photo 0.
QByteArray TOCText(const QList<tTOCLine> &lines)
{
    QByteArray out;
    for (const tTOCLine &l : lines) {
        out += QByteArray::number(l.plant) + ',';
        if (l.photo >= 0)
            out += QByteArray::number(l.photo);
        out += '\n';
    }
    return out;
}

// The whole text is built first and handed to WriteFileWhole, which reports any failure through
// error.
bool WriteTOCFile(const QString &fileName, const QList<tTOCLine> &lines, QString *error)
{
    return WriteFileWhole(fileName, TOCText(lines), error);
}

QString TOCFileFilter() { return QStringLiteral("NoteBook Table Of Contents (*.TOC *.toc);;All Files (*)"); }
QString TOCSaveTitle() { return QStringLiteral("Save NoteBook Index (TOC)"); }
QString TOCLoadTitle() { return QStringLiteral("Load NoteBook Index (TOC)"); }

// Lines are broken with "\r".
QString TOCSkippedText(int skipped, const QString &fileName)
{
    return QStringLiteral("%1 line(s) of\r%2\rwere not NoteBook pages and were skipped.").arg(skipped).arg(fileName);
}
