/*
 * Holds the publisher's web and mail addresses in one process-wide record and fills it from an INI
 * file. ReadPublisherFile validates every value before keeping it. A value must be an http(s) URL
 * with a host, or one plain mail address, and it must not name a documentation-only domain. The
 * result is installed with SetPublisher and read through Publisher(). Both go through the single
 * static record in Current.
 */
#include "core/web/Publisher.h"

#include "core/web/Mail.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QUrl>

const char *const kPublisherFile = "Publisher.ini";

namespace {

// The publisher's file names the values by these keys, in tMailTo order for the mail.
const char *const kMailKeys[6] = {"SupportEmail", "FeedbackEmail", "UpdatesEmail",
                                  "GeneralEmail", "MembershipEmail", "AuthorEmail"};

// The second-level domains set aside for documentation, and the top-level
// names that never resolve: a value naming one was copied from a sample.
bool IsPlaceholderHost(const QString &host)
{
    // Matching works on a lowercased copy, so a host written "Example.COM" is caught too.
    const QString h = host.toLower();
    // A host matches only itself or a subdomain, because of the leading dot. For example,
    // "mail.example.com" matches but "myexample.com" does not.
    for (const char *domain : {"example.org", "example.com", "example.net"})
        if (h == QLatin1String(domain) || h.endsWith(QLatin1Char('.') + QLatin1String(domain)))
            return true;
    // These reserved top-level names match on suffix alone, so any host ending in one is refused.
    for (const char *tld : {".example", ".invalid", ".localhost"})
        if (h.endsWith(QLatin1String(tld)))
            return true;
    return false;
}

bool IsWebAddress(const QString &text)
{
    // StrictMode makes QUrl reject malformed text rather than guess a fix. Only http and https
    // with a non-empty host pass.
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")) &&
           !url.host().isEmpty() && !IsPlaceholderHost(url.host());
}

bool IsPublisherMail(const QString &text)
{
    // The host checked is everything after the first '@'. The regular expression has already
    // ensured there is exactly one.
    return IsPlainMailAddress(text) && !IsPlaceholderHost(text.section(QLatin1Char('@'), 1));
}

tPublisher &Current()
{
    // The record is built on first use and shared by Publisher() and SetPublisher(). It stays
    // empty until SetPublisher is called.
    static tPublisher publisher = DefaultPublisher();
    return publisher;
}

} // namespace

bool IsPlainMailAddress(const QString &text)
{
    // The pattern is anchored at both ends, so commas, spaces, '?' or '&' anywhere fail the match.
    // The domain needs at least one dot, so "user@localhost" is refused.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)+$"));
    return plain.match(text).hasMatch();
}

QString tPublisher::Mail(tMailTo to) const
{
    const int i = static_cast<int>(to);
    // A tMailTo value outside 0..5 yields an empty string rather than an out-of-range read.
    return i >= 0 && i < int(mail.size()) ? mail[std::size_t(i)] : QString();
}

tPublisher DefaultPublisher() { return {}; }

tPublisher ReadPublisherFile(const QString &fileName, QStringList *problems)
{
    tPublisher p = DefaultPublisher();
    // A missing file is not an error: no problem is reported and every value stays empty.
    if (!QFileInfo(fileName).isFile())
        return p;
    QSettings file(fileName, QSettings::IniFormat);
    // An unreadable file adds exactly one problem and keeps every value empty.
    if (file.status() != QSettings::NoError) {
        if (problems)
            *problems << QStringLiteral("the file cannot be read; no address is configured");
        return p;
    }
    file.beginGroup(QStringLiteral("Publisher"));
    // An absent key is skipped without a problem. A present key that fails its check stays empty
    // and is reported with its trimmed value.
    auto take = [&](const char *key, QString &into, bool (*valid)(const QString &)) {
        if (!file.contains(QLatin1String(key)))
            return;
        const QString value = file.value(QLatin1String(key)).toString().trimmed();
        if (valid(value))
            into = value;
        else if (problems)
            *problems << QStringLiteral("%1 \"%2\" is not a usable address; it is not used")
                             .arg(QLatin1String(key), value);
    };
    take("HomePage", p.homePage, IsWebAddress);
    take("ProgramPage", p.programPage, IsWebAddress);
    take("DownloadFolder", p.downloadFolder, IsWebAddress);
    // The folder gets a trailing slash so the version and setup file names can be appended
    // directly.
    if (!p.downloadFolder.isEmpty() && !p.downloadFolder.endsWith(QLatin1Char('/')))
        p.downloadFolder += QLatin1Char('/');
    // Indexes kMailKeys in step with mail, so the keys must stay in tMailTo order.
    for (std::size_t i = 0; i < p.mail.size(); ++i)
        take(kMailKeys[i], p.mail[i], IsPublisherMail);
    return p;
}

const tPublisher &Publisher() { return Current(); }

void SetPublisher(const tPublisher &publisher) { Current() = publisher; }
