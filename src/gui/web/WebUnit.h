// WebUnit: the web form TWebForm, through which the program reaches outside:
// plant lookups on the botanical sites, the dictionary pages, mail links,
// form letters, and the downloads of the version check. Its rules (templates,
// filling, texts, the comparison) live in core/web; the form asks, logs and
// opens.
//
// URLs and mail links go through a replaceable opener (the desktop's URL
// handler in the program, a recorder in tests), so nothing here starts a
// browser by itself; a URL the opener refuses is said on the message panel.
// A mail goes only to one plain address.
//
// Downloads run asynchronously on QNetworkAccessManager and stream into a
// temporary file beside the target, renamed only when complete; an HTTP
// error status is a failure. A download fails when no byte arrives for the
// stall limit, so a large archive on a slow line still arrives; the version
// file, which is a few lines, also has a size cap and a limit on the whole
// exchange. The setup archive is only saved, never unpacked or run.
#pragma once

#include "core/web/VersionCheck.h"
#include "core/web/WebSites.h"

#include <QDialog>
#include <QObject>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QListWidget;
class QGroupBox;
class QNetworkAccessManager;
class TAppServices;
class TPrefsStore;
class TPrompts;

// What the form needs of the main window.
struct tWebHost {
    std::function<bool()> WebEnabled;       // "Enable Web URLs"
    std::function<bool()> EmailsEnabled;    // "Enable Emails"
    std::function<bool()> AutoCheckEnabled; // "Enable Auto Version Check"
    std::function<int()> VerCheckDoY;       // "VerCheckDoY"
    std::function<int()> VerCheckDays;      // "VerCheckDays"
    std::function<void(int)> SetVerCheckDoY;
    std::function<QString()> ProgramFolder; // with a trailing "/": the version file and the setup archive
    std::function<QString()> CacheFolder;   // with a trailing "/": the form letter
    std::function<QString()> AppVersion;
    // The wait message with the hourglass on the message panel (on), its fade (off).
    std::function<void(bool on, const QString &text)> Waiting;
    // A message on the panel: kind, $BBGGRR colour, hold in ms.
    std::function<void(int kind, std::uint32_t colour, int holdMs, const QString &text)> PanelMessage;
    // How far the setup download got (total -1 while not known), shown
    // while the wait message stands.
    std::function<void(qint64 received, qint64 total)> Progress;
    // A "w " detail line, written when the form's log flag is on.
    std::function<void(const QString &text)> LocalLog;
};

// "Web URL Definitions": the thirteen templates edited in a working list.
// A template is shown whole, wrapped in its box rather than cut at the box's
// edge; the dialog says that accepted changes last until the program closes
// (every start begins with the built-in templates).
class TWebURLsDialog : public QDialog {
    Q_OBJECT
public:
    explicit TWebURLsDialog(const tWebTemplates &current, QWidget *parent = nullptr);
    // The working list with the edit in progress stored.
    tWebTemplates Result();
    void SelectSite(int index);
    QPlainTextEdit *OriginalUrl() const { return m_original; }
    QPlainTextEdit *NewUrl() const { return m_new; }
    bool NewUrlMarked() const; // the "New URL" label shown red

private:
    void storeEdit();
    void markChange();
    // The edit as one line: a template holds no line breaks.
    QString newText() const;

    tWebTemplates m_work;
    int m_current = -1;
    QListWidget *m_sites = nullptr;
    QGroupBox *m_group = nullptr;
    QPlainTextEdit *m_original = nullptr;
    QPlainTextEdit *m_new = nullptr;
    QLabel *m_newLabel = nullptr;
};

// Limits of one download beyond the stall limit: 0 is none.
struct tDownloadLimits {
    qint64 sizeLimit = 0; // bytes of the body
    int totalMs = 0;      // the whole exchange
};

class TWebForm : public QObject {
    Q_OBJECT
public:
    TWebForm(TAppServices &services, TPrompts &prompts, tWebHost host, QObject *parent = nullptr);
    ~TWebForm() override;

    // --- opening ----------------------------------------------------------------
    using tOpener = std::function<bool(const QString &url)>;
    // Default: QDesktopServices::openUrl.
    void SetUrlOpener(tOpener opener) { m_opener = std::move(opener); }
    // Opens a URL in the default handler as the web call's rules decide.
    void WebCall(const QString &url);
    // True when the agreement was given today, or is given now.
    bool CopyrightCheck();
    bool GetFirstUseState() const { return m_settings.AgreedOn(today()); }
    void SetFirstUseDate() { m_settings.FirstUseDate = today().toJulianDay(); }

    // --- lookups --------------------------------------------------------------
    // The fixed pages: the portals and the soil pH guide (after the agreement).
    void OpenFixed(tWebSite site);
    // A name lookup; Google and Flikr without the agreement. Nothing for an unusable name.
    void NameLookup(tWebSite site, const QString &plantName);
    void ANBGwebAPNItaxon(qint64 taxonId);
    void ANBGwebACRA(int acraId);
    // A lookup by the Selected Plant page's entry caption ("APII Photo
    // Lookup", ..., "Family" for a family name); text is the name or the id.
    void PageLookup(const QString &entry, const QString &text);
    // "file:///" + folder + file through the web call.
    void OpenDictionary(const QString &dictFolder, const QString &fileName);
    // "Web URL Definitions"; returns mbYes when the changes were accepted.
    int WebURLs(QWidget *parent);
    const tWebTemplates &Templates() const { return m_settings.templates; }

    // --- mail -------------------------------------------------------------------
    void SendEmail(const QString &address, const QString &subject, const QString &body);
    void InquiryEmail(const QString &address, const QString &subject, const QString &kind);
    // Writes "FormLetter.txt" in the cache folder and opens it; false when it could not be written.
    bool WriteFormLetter(const QString &kind, const QString &address);

    // --- downloads and the version check ---------------------------------------
    // One GET streamed to dest; done(true) only with a complete body under a
    // success status. A body longer than sizeLimit (when above 0) fails, and
    // so does an exchange longer than totalMs (when above 0) or one silent
    // for the stall limit. Nothing is left at dest on failure.
    void DoDownload(const QString &url, const QString &dest, std::function<void(bool)> done,
                    const tDownloadLimits &limits = {}, std::function<void(qint64, qint64)> progress = {});
    // Why the last download failed, as the user is told it: what went wrong
    // and the system's own words for it; empty after a success.
    QString LastDownloadFailure() const { return m_downloadFailure; }
    // No byte for this long ends a download (30 s); the version file's whole
    // exchange has its own limit (30 s).
    void SetDownloadLimits(int stallMs, int versionTotalMs)
    {
        m_stallMs = stallMs;
        m_versionTotalMs = versionTotalMs;
    }
    void VersionCheck(tVersionRequest request);
    void SetupFileDownLoad(std::function<void(bool)> done = {});
    bool CheckRunning() const { return m_checkRunning; }

    // --- preferences ("WebURLsettings") ----------------------------------------
    void GetPreferences(const TPrefsStore &store);
    void SavePreferences(TPrefsStore &store) const;
    void SetWebLogMode(bool on) { m_settings.LocalLog = on; }
    bool GetWebLogMode() const { return m_settings.LocalLog; }
    // The day used for the agreement; tests move it.
    void SetToday(const QDate &day) { m_today = day; }

Q_SIGNALS:
    // A version check ended; recorded: "VerCheckDoY" was set.
    void versionCheckFinished(bool recorded);
    void setupDownloadFinished(bool ok);

private:
    QDate today() const { return m_today.isValid() ? m_today : QDate::currentDate(); }
    void log(const QString &text);
    void mainLog(const QString &text);
    void VersionFileDownLoad(std::function<void(bool)> done);
    void scanVersionFile(tVersionRequest request);
    void openFailed(const QString &url);
    void finishCheck(bool recorded);
    void checkFailed(tVersionRequest request);

    TAppServices &m_services;
    TPrompts &m_prompts;
    QString m_downloadFailure;
    tWebHost m_host;
    tWebSettings m_settings;
    tOpener m_opener;
    QNetworkAccessManager *m_network = nullptr;
    int m_stallMs = 30000;
    int m_versionTotalMs = 30000;
    bool m_checkRunning = false;
    QDate m_today;
};
