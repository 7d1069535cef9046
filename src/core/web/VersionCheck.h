// VersionCheck: the rules of the check for a newer program or database: the
// download endpoints (the publisher's folder; PLANTORA_UPDATE_URL replaces
// it), the version file's lines, the version comparison, when the automatic
// check is due, and the texts of its messages. The manual and the automatic
// check compare alike and both show the publisher's alert. The downloads
// themselves are the window's; the setup archive is only saved, never
// unpacked or run.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// Who asked for a check; the numbers are the log's.
enum class tVersionRequest : std::uint8_t { Manual = 0, Auto = 1, Forced = 2 };
QString VersionRequestName(tVersionRequest r); // "vcManual", "vcAuto", "vcForced"

extern const char *const kVersionFile; // "Plantora.ver"
extern const char *const kSetupFile;   // "PlantoraSetup.zip"
// A version file is a few lines: a download that grows past this is not one.
constexpr qint64 kVersionFileLimit = 64 * 1024;
// The download folder with a trailing "/": PLANTORA_UPDATE_URL when set, else
// the publisher's; empty when neither names one, and so are the two URLs.
QString UpdateDownloadFolder();
QString VersionFileUrl();
QString SetupFileUrl();
// The one log line of an automatic check that cannot run, and the box of a
// manual check or a setup download that cannot.
QString NoDownloadFolderLogLine();
QString NoDownloadFolderText();

// What a version file says: the last "Plantora=" and "Alert=" lines (exact case, at the line's start).
struct tVersionFile {
    bool hasVersion = false;
    QString version;
    bool hasAlert = false;
    QString alert;
};
tVersionFile ParseVersionFile(const QByteArray &content);

// Up to four numbers at the dots, missing or non-numeric parts 0.
struct tVersionParts {
    int major = 0, minor = 0, release = 0, build = 0;
};
tVersionParts SplitVersion(const QString &version);
// -2/+2 by the program rank ((Major mod 100) * 10000 + Minor * 100 + Release),
// then -1/+1 by Build. Negative: an update exists.
int CompareVersions(const QString &local, const QString &web);
// What the absolute comparison names: 1 "DB", 2 "VGS", 3 "VGS & DB", else "???".
QString UpdateWhat(int comparison);

// "VerCheckDoY" and "VerCheckDays" against today's day of the year.
bool VersionCheckDue(int verCheckDoY, int verCheckDays, int todayDoY);

// Texts of the check.
QString VersionFileFailedText();  // 3011
QString VersionStringMissingText(); // 3012
QString SetupFileFailedText();    // 3013
constexpr int kVersionFileFailed = 3011;
constexpr int kVersionStringMissing = 3012;
constexpr int kSetupFileFailed = 3013;
constexpr int kVersionAlert = 3014;
QString VersionDownloadDisabledText();
QString SetupDownloadDisabledText();
QString UpdateQuestion(const QString &what, const QString &local, const QString &web);
QString VersionCurrentText(const QString &local, const QString &web);
QString SetupSucceededText(const QString &url, const QString &target);

// Why a download failed, as the user is told it.
enum class tDownloadFailure : std::uint8_t {
    NoNetwork = 0,   // the server's name could not be looked up
    Unreachable = 1, // no connection, refused, or no answer in time
    Missing = 2,     // the server answered without the file
    TooLarge = 3,    // longer than the file may be
    NotSaved = 4,    // the file could not be written beside the program
};
// One or two sentences naming the cause, the server and the file, and the
// system's own words for it when there are any.
QString DownloadFailureText(tDownloadFailure kind, const QString &host, const QString &fileName,
                            const QString &systemText);
// The box of a check asked for from the menu that could not be made.
QString VersionCheckNotMadeText(const QString &why);
