/*
 * Reads, cleans and writes note template files, and turns each result code into a message for the
 * user. ReadNotesTemplate checks the name, existence, kind and size before it opens the file, then
 * reads at most one byte past the limit. It passes the bytes to ParseTemplateText, which decodes
 * them, normalises line breaks and filters the text through sevenBit. WriteNotesTemplate runs the
 * text through the same filter and hands the resulting bytes to WriteFileWhole.
 */
#include "core/notes/NotesTemplate.h"

#include "core/support/WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

QString DefaultTemplateName() { return QStringLiteral("NotesFile.ntf"); }

// Only the name without its folder is measured: "a.ntf" (five characters) passes and "x.nt" fails,
// whatever folder precedes it.
bool TemplateNameAccepted(const QString &fileName) { return QFileInfo(fileName).fileName().size() >= 5; }

namespace {

// Keeps TAB, LF and printable ASCII 0x20..0x7E; anything else, CR included, becomes one "?". A
// valid surrogate pair also yields a single "?", because its low half is skipped together with the
// high one.
QString sevenBit(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u'\t' || c == u'\n' || (c >= 0x20 && c < 0x7F)) {
            out += QChar(c);
            continue;
        }
        out += QLatin1Char('?');
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
    }
    return out;
}

} // namespace

QStringList ParseTemplateText(const QByteArray &bytes)
{
    // The whole buffer is decoded in one call. If any sequence is not valid UTF-8, hasError is set
    // and the bytes are taken as Latin-1 instead, one character per byte.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    // CR LF is joined first, so that a pair gives one break and not two; lone CRs become LF
    // afterwards. For example, "a\r\nb\rc" gives the lines "a", "b" and "c".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Only one final break is dropped: "a\n\n" gives "a" and an empty line.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    // An empty text returns no lines, where split would have returned one empty line.
    if (text.isEmpty())
        return {};
    return sevenBit(text).split(QLatin1Char('\n'));
}

tTemplateResult ReadNotesTemplate(const QString &fileName, QStringList &lines)
{
    lines.clear();
    if (!TemplateNameAccepted(fileName))
        return tTemplateResult::BadName;
    const QFileInfo info(fileName);
    if (!info.exists())
        return tTemplateResult::Missing;
    if (!info.isFile())
        return tTemplateResult::Unreadable;
    if (info.size() > kTemplateMaxBytes)
        return tTemplateResult::TooLarge;
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return tTemplateResult::Unreadable;
    // Read one byte past the limit: a file that grew since it was looked at
    // is still refused.
    const QByteArray bytes = f.read(kTemplateMaxBytes + 1);
    // A read error reports Unreadable even though the file opened.
    if (f.error() != QFileDevice::NoError)
        return tTemplateResult::Unreadable;
    if (bytes.size() > kTemplateMaxBytes)
        return tTemplateResult::TooLarge;
    lines = ParseTemplateText(bytes);
    return tTemplateResult::Ok;
}

tTemplateResult WriteNotesTemplate(const QString &fileName, const QString &text)
{
    if (!TemplateNameAccepted(fileName))
        return tTemplateResult::BadName;
    // CR LF becomes LF, but a lone CR is left for sevenBit, which turns it into "?".
    QString lines = sevenBit(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    // A non-empty text is given a final LF, which ParseTemplateText drops on reading, so the same
    // lines come back; an empty text writes an empty file.
    if (!lines.isEmpty() && !lines.endsWith(QLatin1Char('\n')))
        lines += QLatin1Char('\n');
    return WriteFileWhole(fileName, lines.toLatin1()) ? tTemplateResult::Ok : tTemplateResult::WriteFailed;
}

// The messages separate their lines with CR. The return after the switch covers a value outside
// the enum.
QString TemplateResultText(tTemplateResult result, const QString &fileName)
{
    switch (result) {
    case tTemplateResult::Ok:
        return {};
    case tTemplateResult::BadName:
        return QStringLiteral("Your Template File Name seems wrong.\rSave action aborted");
    case tTemplateResult::Missing:
        return QStringLiteral("The Notes Template File\r%1\rwas not found.").arg(fileName);
    case tTemplateResult::Unreadable:
        return QStringLiteral("The Notes Template File\r%1\rcould not be read.").arg(fileName);
    case tTemplateResult::TooLarge:
        return QStringLiteral("The Notes Template File\r%1\ris too large to be a template.").arg(fileName);
    case tTemplateResult::WriteFailed:
        return QStringLiteral("The Notes Template File\r%1\rcould not be written; any earlier file is unchanged.")
            .arg(fileName);
    }
    return {};
}
