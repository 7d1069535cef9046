/*
 * Turns a rendered page into bytes for saving and writes line lists to disk. PageText gives the
 * plain text as Latin-1 or UTF-8, and PageRtf builds an RTF document whose font and colour tables
 * come from the six line styles. PrintFileLines takes either every page line or the lines
 * PlanTextPageLines plans for brief or single-line output. WriteLinesToFile goes through
 * QSaveFile, so the target is replaced only when the whole write commits, and it sets the run
 * state to running for the duration and back to idle on every path.
 */
#include "core/print/PageSave.h"
#include "core/support/WholeFile.h"

#include <QList>
#include <QSaveFile>

QByteArray PageText(const RichPage &page, tTextEncoding encoding)
{
    const QString text = page.PlainText();
    if (encoding == teLatin1) {
        QByteArray out;
        out.reserve(text.size());
        for (QChar c : text)
            out.append(c.unicode() < 256 ? char(c.unicode()) : '?');
        return out;
    }
    return text.toUtf8();
}

namespace {

QByteArray rtfEscape(const QString &text)
{
    QByteArray out;
    for (QChar c : text) {
        const ushort u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out.append('\\');
            out.append(char(u));
        } else if (u == '\t') {
            out.append("\\tab ");
        } else if (u >= 0x20 && u < 0x80) {
            out.append(char(u));
        } else if (u < 0x20) {
            continue;
        } else {
            out.append("\\u" + QByteArray::number(qint16(u)) + "?");
        }
    }
    return out;
}

} // namespace

QByteArray PageRtf(const RichPage &page, const std::function<tLineFont(int)> &styleFont)
{
    QStringList faces;
    QList<std::uint32_t> colours;
    std::vector<tLineFont> fonts;
    // Styles 0 to 5 are queried once, and faces and colours are deduplicated so that lines sharing
    // them share a table entry.
    for (int s = 0; s <= 5; ++s) {
        const tLineFont f = styleFont(s);
        fonts.push_back(f);
        if (!faces.contains(f.face))
            faces << f.face;
        if (!colours.contains(f.colour))
            colours << f.colour;
    }
    QByteArray out = "{\\rtf1\\ansi\\deff0\n{\\fonttbl";
    for (int i = 0; i < faces.size(); ++i)
        out += "{\\f" + QByteArray::number(i) + "\\fnil " + rtfEscape(faces.at(i)) + ";}";
    // The colour table opens with an empty entry, hence the +1 on each colour index below; colours
    // are $BBGGRR, so red is the low byte.
    out += "}\n{\\colortbl;";
    for (std::uint32_t c : colours)
        out += "\\red" + QByteArray::number(c & 0xFF) + "\\green" + QByteArray::number((c >> 8) & 0xFF) + "\\blue" +
               QByteArray::number((c >> 16) & 0xFF) + ";";
    out += "}\n";
    for (int i = 0; i < page.LineCount(); ++i) {
        int style = page.LineStyle(i);
        // Styles outside 0..5 use style 5.
        if (style < 0 || style > 5)
            style = 5;
        const tLineFont &f = fonts[std::size_t(style)];
        // \fs is in half-points, so a 10-point font writes \fs20.
        out += "\\pard\\plain\\f" + QByteArray::number(faces.indexOf(f.face)) + "\\fs" +
               QByteArray::number(2 * f.size) + "\\cf" + QByteArray::number(colours.indexOf(f.colour) + 1);
        if (f.bold)
            out += "\\b";
        if (f.italic)
            out += "\\i";
        out += " " + rtfEscape(page.LineText(i)) + "\\par\n";
    }
    out += "}\n";
    return out;
}

bool SaveFileWhole(const QString &fileName, const QByteArray &data, QString *error)
{
    return WriteFileWhole(fileName, data, error);
}

QStringList PrintFileLines(const RichPage &page, const tPrintOptions &options, bool singleLine, int plantCount)
{
    QStringList lines;
    // A full, multi-line print saves each page line as it stands; any other case takes the text of
    // the lines PlanTextPageLines plans over the whole page.
    if (!options.BriefPrint && !singleLine) {
        for (int i = 0; i < page.LineCount(); ++i)
            lines << page.LineText(i);
        return lines;
    }
    tPrintOptions o = options;
    o.Criteria = false; // the file holds the list, not the printed header
    for (const tPrintLine &l : PlanTextPageLines(page, 0, page.LineCount() - 1, o, singleLine, {}, plantCount))
        lines << l.text;
    return lines;
}

tFileWriteResult WriteLinesToFile(const QStringList &lines, const QString &fileName, TRunControl &run, QString *error,
                                  int *written)
{
    run.SetRunState(rsRunning);
    QSaveFile file(fileName);
    tFileWriteResult result = fwDone;
    int count = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        result = fwFailed;
    } else {
        for (const QString &line : lines) {
            // Each line is written as UTF-8 followed by '\n', which Text mode turns into the
            // platform's line ending.
            const QByteArray bytes = line.toUtf8() + '\n';
            if (file.write(bytes) != bytes.size()) {
                result = fwFailed;
                break;
            }
            // Counted before the stop check, so the line written when the run is stopped is
            // included.
            ++count;
            if (!run.Continue()) {
                result = fwStopped;
                break;
            }
        }
        // Flushed here because a tail the disk refuses at commit goes unreported.
        if (result != fwFailed && !file.flush())
            result = fwFailed;
    }
    // A failure discards the temporary file and leaves any existing target untouched; a stop still
    // commits, keeping the lines written so far.
    if (result == fwFailed) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
    } else if (!file.commit()) {
        if (error)
            *error = file.errorString();
        result = fwFailed;
    }
    // Zero on failure; otherwise the number of lines written, including when stopped.
    if (written)
        *written = result == fwFailed ? 0 : count;
    run.SetRunState(rsIdle);
    return result;
}
