/*
 * Builds and reads back the photo information text, whose lines are separated by carriage returns,
 * and checks the web and mail targets its rows may open. BuildPhotoInfoText writes one keyed line
 * per item from a tPhotoInfoSource. ParsePhotoInfoText matches each line's key without regard to
 * case and files the value into tPhotoInfoFields, so the two must agree on the key spellings.
 * PhotoInfoWebTarget and PhotoInfoMailTarget refuse anything beyond a plain page address or one
 * mail address.
 */
#include "core/photos/PhotoInfoText.h"

#include "core/photos/PhotoCourtesy.h"
#include "core/photos/PhotoNames.h"

#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

QString PhotoInfoDate(const QDateTime &when)
{
    static const char *months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate d = when.date();
    const QTime t = when.time();
    // The month index is clamped so that an invalid date, whose month is 0, still indexes the
    // table.
    return QString::asprintf("%02d/%s/%04d  @ %02d:%02d:%02d", d.day(), months[std::clamp(d.month(), 1, 12) - 1],
                             d.year(), t.hour(), t.minute(), t.second());
}

QString BuildPhotoInfoText(const tPhotoInfoSource &s)
{
    QStringList lines;
    lines << QString::asprintf("PlNo: Plant #%d", s.plantNo);
    lines << QStringLiteral("Plant: ") + s.plantName;
    // AltPlant gets a leading "*" only when the file name's plant differs from the page's; a file
    // plant of 0 counts as the same plant.
    const bool related = s.filePlantNo > 0 && s.filePlantNo != s.plantNo;
    lines << QStringLiteral("AltPlant: ") + (related ? QLatin1Char('*') + s.filePlantName : s.plantName);
    QString from;
    if (s.courtesy.isEmpty() || s.courtesy.first() == kNoCourtesy) {
        from = QStringLiteral("No Supplier Details");
    } else {
        from = s.courtesy.first();
        for (qsizetype i = 1; i < s.courtesy.size(); ++i) {
            const QString &c = s.courtesy.at(i);
            // Web and email lines keep their own key so that the parser turns them into rows;
            // every other extra is tagged "Extra: ".
            const bool passed = c.startsWith(QLatin1String("web: "), Qt::CaseInsensitive) ||
                                c.startsWith(QLatin1String("email: "), Qt::CaseInsensitive);
            // Extras are joined into From with "\r", the same separator as the lines, so on
            // parsing each becomes a line of its own.
            from += QLatin1Char('\r') + (passed ? c : QStringLiteral("Extra: ") + c);
        }
    }
    lines << QStringLiteral("From: ") + from;
    lines << QString::asprintf("Size: %d x %d pixels", s.width, s.height);
    lines << QString::asprintf("Image: %d x %d pixels", s.shownWidth, s.shownHeight);
    lines << QStringLiteral("Path: ") + PhotoFolderOf(s.file);
    lines << QStringLiteral("File: ") + PhotoFileOnly(s.file);
    lines << QStringLiteral("Date: ") + PhotoInfoDate(s.modified);
    // e.g. 2048 bytes give "Bytes: 2048 Bytes     (2.0KB)".
    lines << QString::asprintf("Bytes: %lld Bytes     (%1.1fKB)", static_cast<long long>(s.bytes), s.bytes / 1024.0);
    return lines.join(QLatin1Char('\r'));
}

QString tPhotoInfoFields::AltPlantShown() const
{
    QString s = altPlant;
    // Works on a copy, so altPlant itself keeps its bare "*".
    return s.replace(QLatin1String("*"), QLatin1String("* "));
}

tPhotoInfoFields ParsePhotoInfoText(const QString &text)
{
    tPhotoInfoFields f;
    // labels and keys are parallel by index; the two null slots are the email and web keys, whose
    // values go to rows instead of a field.
    QString *labels[] = {&f.plantNo, &f.plant, &f.altPlant, &f.from, nullptr, nullptr,
                         &f.size,    &f.image, &f.path,     &f.file, &f.date, &f.bytes};
    static const QLatin1String keys[] = {QLatin1String("plno: "),  QLatin1String("plant: "),
                                         QLatin1String("altplant: "), QLatin1String("from: "),
                                         QLatin1String("email: "), QLatin1String("web: "),
                                         QLatin1String("size: "),  QLatin1String("image: "),
                                         QLatin1String("path: "),  QLatin1String("file: "),
                                         QLatin1String("date: "),  QLatin1String("bytes: ")};
    // Values are kept as written: the dialog's labels show an "&" as it is.
    for (const QString &line : text.split(QLatin1Char('\r'))) {
        if (line.isEmpty())
            continue;
        const QString lower = line.toLower();
        bool taken = false;
        // The first key that starts the line takes it, and a later line with the same key
        // overwrites the earlier value.
        for (int k = 0; k < 12 && !taken; ++k) {
            if (!lower.startsWith(keys[k]))
                continue;
            taken = true;
            QString value = line.mid(keys[k].size()).trimmed();
            if (labels[k]) {
                *labels[k] = value;
            } else if (f.rows.size() < 6) {
                // Rows past six are ignored, and a leading scheme prefix of the row's kind is cut
                // off before storing.
                const bool web = k == 5;
                const QLatin1String prefix = web ? QLatin1String("http://") : QLatin1String("emailto:");
                if (value.startsWith(prefix, Qt::CaseInsensitive))
                    value = value.mid(prefix.size()).trimmed();
                f.rows.append({web ? irWeb : irEmail, value});
            }
        }
        // EXTRA is checked only when no other key matched; 7 is the length of "extra: ".
        if (!taken && lower.startsWith(QLatin1String("extra: ")))
            f.extras << line.mid(7).trimmed();
    }
    return f;
}

QString PhotoAspectText(const QString &sizeText)
{
    QString s = sizeText.trimmed();
    s.remove(QLatin1String(" pixels"));
    // e.g. "3000 x 2000 pixels" becomes "3000 x 2000", splits into 3000 and 2000 and gives "1.50".
    const QStringList parts = s.split(QLatin1String(" x "));
    if (parts.size() != 2)
        return QString();
    const int w = parts.at(0).trimmed().toInt();
    const int h = parts.at(1).trimmed().toInt();
    // A number that does not parse reads as 0 and so also yields an empty string, which keeps the
    // division safe from zero.
    if (w <= 0 || h <= 0)
        return QString();
    return QString::number(static_cast<double>(w) / h, 'f', 2);
}

namespace {

bool hasBlankOrControl(const QString &text)
{
    for (const QChar c : text)
        if (c.isSpace() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return true;
    return false;
}

// A host name as written in a link: labels of letters, digits and "-"
// joined by single dots, at least two labels, with an optional port.
bool plainHost(const QString &authority)
{
    // Each label begins and ends with a letter or digit; one trailing dot and a port of up to five
    // digits are allowed.
    static const QRegularExpression host(QStringLiteral(
        "^[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)+\\.?(?::[0-9]{1,5})?$"));
    return host.match(authority).hasMatch();
}

} // namespace

QString PhotoInfoWebTarget(const QString &rowText)
{
    const QString text = rowText.trimmed();
    if (text.isEmpty() || hasBlankOrControl(text))
        return {};
    QString url;
    QString rest;
    // Only http and https are taken as given; any other text is treated as a bare host and checked
    // as such.
    for (const QLatin1String scheme : {QLatin1String("http://"), QLatin1String("https://")})
        if (text.startsWith(scheme, Qt::CaseInsensitive)) {
            url = text;
            rest = text.mid(scheme.size());
        }
    if (url.isEmpty()) {
        url = QStringLiteral("http://") + text;
        rest = text;
    }
    // The part before the first "/", "?" or "#" must be a plain host: this
    // refuses other schemes ("javascript:", "file:"), user names and paths.
    qsizetype end = rest.size();
    for (const QChar stop : {u'/', u'?', u'#'})
        if (const qsizetype at = rest.indexOf(stop); at >= 0)
            end = std::min(end, at);
    // Backslashes anywhere in the address are refused as well.
    if (!plainHost(rest.left(end)) || url.contains(u'\\'))
        return {};
    const QUrl parsed(url, QUrl::StrictMode);
    // QUrl in strict mode must also agree that there is a host and no user info.
    if (!parsed.isValid() || parsed.host().isEmpty() || !parsed.userInfo().isEmpty())
        return {};
    return url.size() > 12 ? url : QString();
}

QString PhotoInfoMailTarget(const QString &rowText)
{
    QString text = rowText.trimmed();
    // Only a leading "mailto:" is removed, in any case.
    if (text.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        text = text.mid(7);
    // One address, nothing after it: no "?" (headers, cc, bcc, body), no ","
    // or ";" (more recipients), no "%" (encoded ones), no blanks.
    static const QRegularExpression address(QStringLiteral(
        "^[A-Za-z0-9._+-]+@[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)+$"));
    // The pattern lets dots into the local part, so a leading dot or two dots in a row are refused
    // here.
    if (!address.match(text).hasMatch() || text.startsWith(u'.') || text.contains(QLatin1String("..")))
        return {};
    return text;
}
