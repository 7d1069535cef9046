/*
 * Drives the update check from the configured download folder. It builds the version-file and
 * setup-file URLs, parses the downloaded version file into a version string and an optional alert,
 * and compares that version with the local one. CompareVersions encodes both the program part and
 * the build part of the difference in one signed number, and UpdateWhat turns its size into a
 * caption. VersionCheckDue decides from day-of-year values whether an automatic check is due. The
 * remaining functions build the user-facing messages.
 */
#include "core/web/VersionCheck.h"

#include "core/web/Publisher.h"

#include <QList>
#include <QStringList>

const char *const kVersionFile = "Plantora.ver";
const char *const kSetupFile = "PlantoraSetup.zip";

QString VersionRequestName(tVersionRequest r)
{
    switch (r) {
    case tVersionRequest::Manual: return QStringLiteral("vcManual");
    case tVersionRequest::Auto: return QStringLiteral("vcAuto");
    case tVersionRequest::Forced: return QStringLiteral("vcForced");
    }
    // Reached only for a value outside the three enumerators.
    return QStringLiteral("???");
}

QString UpdateDownloadFolder()
{
    // The environment variable, when set, takes precedence over the publisher's download folder.
    QString folder = qEnvironmentVariable("PLANTORA_UPDATE_URL");
    if (folder.isEmpty())
        folder = Publisher().downloadFolder;
    if (folder.isEmpty())
        return {};
    // A trailing slash is added here too, because the environment value is not normalised
    // elsewhere.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString VersionFileUrl()
{
    const QString folder = UpdateDownloadFolder();
    // With no folder configured, both URL builders return an empty string instead of a bare file
    // name.
    return folder.isEmpty() ? QString() : folder + QLatin1String(kVersionFile);
}

QString SetupFileUrl()
{
    const QString folder = UpdateDownloadFolder();
    return folder.isEmpty() ? QString() : folder + QLatin1String(kSetupFile);
}

tVersionFile ParseVersionFile(const QByteArray &content)
{
    tVersionFile f;
    // Each line is read separately. A later "Plantora=" or "Alert=" line overwrites an earlier
    // one, and lines with other prefixes are ignored.
    for (QByteArray line : content.split('\n')) {
        // Removes the carriage return of files with CRLF line ends so it does not end up in the
        // values.
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.startsWith("Plantora=")) {
            f.hasVersion = true;
            // 9 and 6 are the lengths of the "Plantora=" and "Alert=" prefixes. The bytes after
            // them are read as Latin-1 and trimmed.
            f.version = QString::fromLatin1(line.mid(9)).trimmed();
        } else if (line.startsWith("Alert=")) {
            f.hasAlert = true;
            f.alert = QString::fromLatin1(line.mid(6)).trimmed();
        }
    }
    return f;
}

tVersionParts SplitVersion(const QString &version)
{
    const QStringList parts = version.split(QLatin1Char('.'));
    int n[4] = {0, 0, 0, 0};
    // At most four dot-separated parts are read, and missing ones stay 0. For example, "3.1" gives
    // 3, 1, 0, 0, and a fifth part is ignored.
    for (int i = 0; i < 4 && i < parts.size(); ++i) {
        bool ok = false;
        const int v = parts[i].trimmed().toInt(&ok);
        // A part that is not a number counts as 0 instead of failing the whole version.
        n[i] = ok ? v : 0;
    }
    return {n[0], n[1], n[2], n[3]};
}

int CompareVersions(const QString &local, const QString &web)
{
    const tVersionParts l = SplitVersion(local);
    const tVersionParts w = SplitVersion(web);
    const auto rank = [](const tVersionParts &p) {
        // Packs major (taken modulo 100), minor and release into one number. For example, 5.2.3
        // ranks 50203.
        return qint64(p.major % 100) * 10000 + qint64(p.minor) * 100 + p.release;
    };
    int result = rank(l) < rank(w) ? -2 : rank(l) > rank(w) ? 2 : 0;
    if (l.build < w.build)
        --result;
    else if (l.build > w.build)
        ++result;
    return result;
}

QString UpdateWhat(int comparison)
{
    switch (comparison < 0 ? -comparison : comparison) {
    case 1: return QStringLiteral("DB");
    case 2: return QStringLiteral("VGS");
    case 3: return QStringLiteral("VGS & DB");
    default: return QStringLiteral("???");
    }
}

bool VersionCheckDue(int verCheckDoY, int verCheckDays, int todayDoY)
{
    // An unset last-check day or interval counts as due, so a first run always checks.
    if (verCheckDoY < 1 || verCheckDays < 1)
        return true;
    int elapsed = todayDoY - verCheckDoY;
    // Adds 365 when the year has wrapped. For example, a last check on day 360 and today day 5
    // give an elapsed 10.
    if (elapsed < 0)
        elapsed += 365;
    // The interval must be exceeded, not merely reached. With an interval of 7, an elapsed 7 is
    // not due but 8 is.
    return elapsed > verCheckDays;
}

QString VersionFileFailedText() { return QStringLiteral("Could not DownLoad Version Check File: Plantora.ver"); }
QString VersionStringMissingText() { return QStringLiteral("Could Not find the Version Check string!"); }
QString SetupFileFailedText() { return QStringLiteral("Could not DownLoad Setup File: PlantoraSetup.zip"); }

QString NoDownloadFolderLogLine()
{
    return QStringLiteral("* VersionCheck; Not run: no download folder is configured (DownloadFolder in %1 beside "
                          "the program)")
        .arg(QLatin1String(kPublisherFile));
}

QString NoDownloadFolderText()
{
    return QStringLiteral("Plantora does not know where to look for updates:\rno download folder is configured."
                          "\r\rThe society that hands out Plantora names its download folder as DownloadFolder in "
                          "\"%1\" beside the program.\r\rSelect \"Help\" button to see how.")
        .arg(QLatin1String(kPublisherFile));
}

QString VersionDownloadDisabledText()
{
    return QStringLiteral("Web File Download from Plantora is DISABLED!\r\rVersion Checking File \"Plantora.ver\" can "
                          "not be accessed!\r\rSelect \"Help\" button for more information about Internet Access.");
}

QString SetupDownloadDisabledText()
{
    return QStringLiteral("Web File Download from Plantora is DISABLED!\r\rUpdate File \"PlantoraSetup.zip\" can not "
                          "be accessed!\r\rSelect \"Help\" button for more information about Internet Access.");
}

QString UpdateQuestion(const QString &what, const QString &local, const QString &web)
{
    return QLatin1String("      !!! Plantora UPDATE ALERT (") + what + QLatin1String(") !!!\r\rPlantora:    V") + local +
           QLatin1String("\rDownLoad:  V") + web + QLatin1String("\r\rDo you want to DOWNLOAD the Update File?");
}

QString VersionCurrentText(const QString &local, const QString &web)
{
    return QLatin1String("Plantora and its Database are Current!\r(Or even newer than the version on the Website)"
                         "\r\rPlantora:    V") +
           local + QLatin1String("\rDownLoad:  V") + web;
}

QString SetupSucceededText(const QString &url, const QString &target)
{
    return QLatin1String("Download of Plantora Setup File Succeeded!\r") + url +
           QLatin1String("\r\rClose Plantora; Unzip \"PlantoraSetup.zip\" found as:\r\"") + target +
           QLatin1String("\"\rand Execute it to Update your version of Plantora.\r\r(Click Help Button for Updating "
                         "Instructions.)");
}

QString DownloadFailureText(tDownloadFailure kind, const QString &host, const QString &fileName,
                            const QString &systemText)
{
    QString text;
    // Every kind places the host and file name in its own sentence. A value outside the
    // enumerators leaves the text empty.
    switch (kind) {
    case tDownloadFailure::NoNetwork:
        text = QStringLiteral("The server \"%1\" could not be found: this computer may have no network connection, "
                              "or the server's name is wrong.")
                   .arg(host);
        break;
    case tDownloadFailure::Unreachable:
        text = QStringLiteral("The server \"%1\" could not be reached.").arg(host);
        break;
    case tDownloadFailure::Missing:
        text = QStringLiteral("The server \"%1\" answered, but the file \"%2\" is missing there.").arg(host, fileName);
        break;
    case tDownloadFailure::TooLarge:
        text = QStringLiteral("The file \"%1\" from \"%2\" is larger than it can be: it was not kept.")
                   .arg(fileName, host);
        break;
    case tDownloadFailure::NotSaved:
        text = QStringLiteral("The file \"%1\" could not be saved on this computer.").arg(fileName);
        break;
    }
    // The system's own error text, when given, follows on a new line in parentheses.
    if (!systemText.isEmpty())
        text += QLatin1String("\r(") + systemText + QLatin1Char(')');
    return text;
}

QString VersionCheckNotMadeText(const QString &why)
{
    return QLatin1String("The Version Check could not be made.\r\r") + why +
           QLatin1String("\r\rSelect \"Help\" button for more information about the Version Check.");
}
