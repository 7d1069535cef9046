/*
 * Checks and names the style sheets found in "*.vsf" files, and builds the captions of the style
 * menu. ScanStyleFolder reads each matching file through ReadStyleFile, which passes its bytes to
 * ParseStyleText. ParseStyleText turns down text that is too large, holds a NUL, is not UTF-8 or
 * has unbalanced braces, and names the style from its header comment or from the file name.
 * SortedStyleNames and the caption functions are separate helpers for the menu.
 */
#include "core/shell/SkinStyles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>

namespace {
constexpr qint64 kMaxStyleSize = 256 * 1024;

// Scans once, skipping quoted strings and block comments so braces inside them do not count; a
// backslash in a string skips the next character. An unclosed comment or string fails, and so does
// a '}' with no open '{'.
bool bracesBalanced(const QString &text)
{
    int depth = 0;
    QChar quote;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            if (c == u'\\')
                ++i;
            else if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'/' && i + 1 < text.size() && text[i + 1] == u'*') {
            const qsizetype end = text.indexOf(QStringLiteral("*/"), i + 2);
            if (end < 0)
                return false;
            i = end + 1;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'{') {
            ++depth;
        } else if (c == u'}') {
            if (--depth < 0)
                return false;
        }
    }
    return depth == 0 && quote.isNull();
}
} // namespace

bool ParseStyleText(const QByteArray &bytes, const QString &fallbackName, tStyleFile &style)
{
    // The size limit is checked here as well because ReadStyleFile reads one byte past it.
    if (bytes.size() > kMaxStyleSize || bytes.contains('\0'))
        return false;
    // Stateless: the whole file is decoded in one call, so a sequence cut off at its end is an
    // error rather than being carried over.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    if (decoder.hasError() || !text.contains(u'{') || !bracesBalanced(text))
        return false;
    static const QRegularExpression header(QStringLiteral("^\\s*/\\*\\s*Plantora Style:\\s*(.*?)\\s*\\*/"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = header.match(text);
    style.name = m.hasMatch() && !m.captured(1).isEmpty() ? m.captured(1) : fallbackName;
    style.sheet = text;
    return !style.name.trimmed().isEmpty();
}

bool ReadStyleFile(const QString &fileName, tStyleFile &style)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxStyleSize)
        return false;
    style.fileName = fileName;
    return ParseStyleText(f.read(kMaxStyleSize + 1), QFileInfo(fileName).completeBaseName(), style);
}

void ScanStyleFolder(const QString &folder, QList<tStyleFile> &styles, QStringList &invalid)
{
    const QDir dir(folder);
    if (!dir.exists())
        return;
    const QStringList files = dir.entryList({QStringLiteral("*.vsf")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : files) {
        tStyleFile style;
        // Results are appended to the caller's lists without clearing them. A missing folder
        // leaves both lists unchanged.
        if (ReadStyleFile(dir.filePath(name), style))
            styles.append(style);
        else
            invalid << dir.filePath(name);
    }
}

QStringList SortedStyleNames(const QStringList &names)
{
    QStringList out;
    for (const QString &n : names) {
        bool seen = false;
        for (const QString &o : out)
            seen = seen || o.compare(n, Qt::CaseInsensitive) == 0;
        if (!seen && !n.isEmpty())
            out << n;
    }
    std::sort(out.begin(), out.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return out;
}

QString SkinStyleCaption(const QString &active)
{
    return active.isEmpty() ? QStringLiteral("Skin Style") : QStringLiteral("Skin Style (%1)").arg(active);
}

QString StyleEntryCaption(const QString &name)
{
    return name == QLatin1String("Windows") ? QStringLiteral("Windows (Basic)") : name;
}

QString StyleNameOfEntry(const QString &caption)
{
    return caption == QLatin1String("Windows (Basic)") ? QStringLiteral("Windows") : caption;
}
