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

bool IsWebAddress(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")) &&
           !url.host().isEmpty();
}

// One address and nothing else: anything that could add a header or a second
// recipient to the mailto: link is refused.
bool IsMailAddress(const QString &text)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)+$"));
    return plain.match(text).hasMatch();
}

tPublisher &Current()
{
    static tPublisher publisher = DefaultPublisher();
    return publisher;
}

} // namespace

QString tPublisher::Mail(tMailTo to) const
{
    const int i = static_cast<int>(to);
    return i >= 0 && i < int(mail.size()) ? mail[std::size_t(i)] : QString();
}

tPublisher DefaultPublisher()
{
    // The program's own publisher; example.org stands until it has its pages and addresses.
    tPublisher p;
    p.homePage = QStringLiteral("https://www.plantora.example.org");
    p.programPage = QStringLiteral("https://www.plantora.example.org/plantora.html");
    p.downloadFolder = QStringLiteral("https://www.plantora.example.org/downloads/");
    p.mail = {QStringLiteral("support@plantora.example.org"),    QStringLiteral("feedback@plantora.example.org"),
              QStringLiteral("updates@plantora.example.org"),    QStringLiteral("enquiries@plantora.example.org"),
              QStringLiteral("membership@plantora.example.org"), QStringLiteral("author@plantora.example.org")};
    return p;
}

tPublisher ReadPublisherFile(const QString &fileName, QStringList *problems)
{
    tPublisher p = DefaultPublisher();
    if (!QFileInfo(fileName).isFile())
        return p;
    QSettings file(fileName, QSettings::IniFormat);
    if (file.status() != QSettings::NoError) {
        if (problems)
            *problems << QStringLiteral("the file cannot be read; the built-in addresses stay");
        return p;
    }
    file.beginGroup(QStringLiteral("Publisher"));
    auto take = [&](const char *key, QString &into, bool (*valid)(const QString &)) {
        if (!file.contains(QLatin1String(key)))
            return;
        const QString value = file.value(QLatin1String(key)).toString().trimmed();
        if (valid(value))
            into = value;
        else if (problems)
            *problems << QStringLiteral("%1 \"%2\" is not a usable address; the built-in one stays")
                             .arg(QLatin1String(key), value);
    };
    take("HomePage", p.homePage, IsWebAddress);
    take("ProgramPage", p.programPage, IsWebAddress);
    take("DownloadFolder", p.downloadFolder, IsWebAddress);
    if (!p.downloadFolder.endsWith(QLatin1Char('/')))
        p.downloadFolder += QLatin1Char('/');
    for (std::size_t i = 0; i < p.mail.size(); ++i)
        take(kMailKeys[i], p.mail[i], IsMailAddress);
    return p;
}

const tPublisher &Publisher() { return Current(); }

void SetPublisher(const tPublisher &publisher) { Current() = publisher; }
