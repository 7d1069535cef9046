/*
 * Finds and reads a photo's courtesy information file. CourtesyFileOf picks the file, and
 * GetCourtesy opens it and reads at most kMaxInfoBytes. ParseCourtesy then turns those bytes into
 * the contributor name followed by the EXTRA lines.
 */
#include "core/photos/PhotoCourtesy.h"

#include "core/photos/PhotoNames.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr qint64 kMaxInfoBytes = 64 * 1024;

// The value after `key` when the line begins with it (without regard to
// case) and is at least `minLength` long.
bool keyValue(const QString &line, QLatin1String key, qsizetype minLength, QString &value)
{
    // minLength is the key length plus one, so a key with nothing after it is refused; e.g. "NAME:
    // " alone has 6 characters and fails the test of 7.
    if (line.size() < minLength || !line.startsWith(key, Qt::CaseInsensitive))
        return false;
    value = line.mid(key.size()).trimmed();
    return true;
}

} // namespace

QStringList ParseCourtesy(const QByteArray &bytes)
{
    QStringList out;
    if (bytes.isEmpty())
        return out;
    QString text = QString::fromLatin1(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // CRLF is folded first so that it gives one line break, not two.
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = text.split(QLatin1Char('\n'));
    QString value;
    out << (keyValue(lines.first(), QLatin1String("NAME: "), 7, value) ? value : kNoCourtesy);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (!keyValue(lines.at(i), QLatin1String("EXTRA: "), 8, value))
            break;
        out << value;
    }
    return out;
}

QString CourtesyFileOf(const QString &photoFile)
{
    const QString file = PhotoFileOnly(photoFile);
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    // Only the last dot is cut, so "a.b.jpg" looks for "a.b.txt"; a name without a dot gets ".txt"
    // appended.
    const QString own = PhotoFolderOf(photoFile) + (dot < 0 ? file : file.left(dot)) + QLatin1String(".txt");
    if (QFileInfo::exists(own))
        return own;
    return PhotoFolderOf(photoFile) + QLatin1String("Photographs.txt");
}

QStringList GetCourtesy(const QString &photoFile)
{
    QFile f(CourtesyFileOf(photoFile));
    if (!f.open(QIODevice::ReadOnly))
        return {kNoCourtesy};
    return ParseCourtesy(f.read(kMaxInfoBytes));
}
