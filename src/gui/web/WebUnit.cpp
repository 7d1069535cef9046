#include "gui/web/WebUnit.h"
#include "core/help/HelpContexts.h"
#include "core/support/WholeFile.h"

#include "core/base/AppServices.h"
#include "core/base/Prompts.h"
#include "core/web/Mail.h"
#include "core/web/Publisher.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStringConverter>
#include <QTextStream>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>

namespace {
// Help contexts passed with the information prompts below.
constexpr int kHelpInternetAccess = 1042;
constexpr int kHelpVersionCheck = 1047;
constexpr int kHelpSetupDownload = 1048;
// Colour given to the host's panel message when an address cannot be opened or the version file
// fails.
constexpr std::uint32_t clLightOrange = 0x00C0DFFF; // $BBGGRR: red FF, green DF, blue C0
} // namespace

// --- Web URL Definitions ----------------------------------------------------------

TWebURLsDialog::TWebURLsDialog(const tWebTemplates &current, QWidget *parent) : QDialog(parent), m_work(current)
{
    // The dialog works on m_work, a copy of the templates; the caller reads it back through
    // Result().
    setObjectName(QStringLiteral("WebURLsDialog"));
    setProperty("helpContext", int(HelpContext::WebUrls));
    setWindowTitle(QStringLiteral("Web URL Definitions"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Web Site"), this));
    m_sites = new QListWidget(this);
    m_sites->setObjectName(QStringLiteral("WebSiteList"));
    // Rows are added in kWebSites order, so a row number is also the index into m_work and
    // kWebSites.
    for (const tWebSiteEntry &e : kWebSites)
        m_sites->addItem(QString::fromLatin1(e.listEntry));
    layout->addWidget(m_sites);
    m_group = new QGroupBox(this);
    auto *g = new QVBoxLayout(m_group);
    // A template is often longer than any box is wide: it wraps, at any
    // character, so all of it is in sight.
    const auto urlBox = [this](const QString &name) {
        auto *box = new QPlainTextEdit(m_group);
        box->setObjectName(name);
        box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        box->setWordWrapMode(QTextOption::WrapAnywhere);
        box->setTabChangesFocus(true);
        const QFontMetrics fm(box->font());
        // Room for four text lines plus the frame on both sides and a small margin; with a line
        // spacing of 16 and a frame width of 1 that is 64 + 2 + 8 = 74 pixels.
        box->setMinimumHeight(fm.lineSpacing() * 4 + 2 * box->frameWidth() + 8);
        return box;
    };
    g->addWidget(new QLabel(QStringLiteral("Original URL"), m_group));
    m_original = urlBox(QStringLiteral("OriginalURL"));
    // The original box shows what m_work held when the site was selected, so it can be compared
    // with the edited text.
    m_original->setReadOnly(true);
    g->addWidget(m_original);
    m_newLabel = new QLabel(QStringLiteral("New URL"), m_group);
    m_newLabel->setObjectName(QStringLiteral("NewURLLabel"));
    g->addWidget(m_newLabel);
    m_new = urlBox(QStringLiteral("NewURL"));
    g->addWidget(m_new);
    layout->addWidget(m_group);
    auto *note = new QLabel(QStringLiteral("Accepted changes are used until Plantora is closed; every start begins "
                                           "with the built-in addresses again."),
                            this);
    note->setObjectName(QStringLiteral("WebURLsNote"));
    note->setWordWrap(true);
    layout->addWidget(note);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *accept = buttons->addButton(QStringLiteral("&Accept ALL"), QDialogButtonBox::YesRole);
    accept->setObjectName(QStringLiteral("AcceptAllButton"));
    QPushButton *ignore = buttons->addButton(QStringLiteral("Ignore ALL URL Changes"), QDialogButtonBox::NoRole);
    ignore->setObjectName(QStringLiteral("IgnoreAllButton"));
    // done(mbYes) is the only result after which WebURLs adopts the edited templates; any other
    // ending leaves them as they were.
    connect(accept, &QPushButton::clicked, this, [this] { done(mbYes); });
    connect(ignore, &QPushButton::clicked, this, [this] { done(mbNo); });
    layout->addWidget(buttons);
    // Both connections are made before the first row is set, so that row change reaches SelectSite
    // and fills the boxes.
    connect(m_sites, &QListWidget::currentRowChanged, this, &TWebURLsDialog::SelectSite);
    connect(m_new, &QPlainTextEdit::textChanged, this, &TWebURLsDialog::markChange);
    m_sites->setCurrentRow(0);
    resize(560, sizeHint().height());
}

// Stores the edit of the site being left, then loads the chosen site into both boxes. m_current is
// set before setCurrentRow, so the currentRowChanged signal that call raises stops at the index ==
// m_current guard.
void TWebURLsDialog::SelectSite(int index)
{
    if (index < 0 || index >= kWebSiteCount || index == m_current)
        return;
    storeEdit();
    m_current = index;
    if (m_sites->currentRow() != index)
        m_sites->setCurrentRow(index);
    m_group->setTitle(QString::fromLatin1(kWebSites[std::size_t(index)].listEntry));
    m_original->setPlainText(m_work[std::size_t(index)]);
    m_new->setPlainText(m_work[std::size_t(index)]);
    // Setting the new box already raises textChanged; this call also sets the label when the text
    // did not change.
    markChange();
}

QString TWebURLsDialog::newText() const
{
    QString text = m_new->toPlainText();
    text.remove(QLatin1Char('\n'));
    text.remove(QLatin1Char('\r'));
    return text;
}

// Before any site is selected m_current is negative and nothing is stored.
void TWebURLsDialog::storeEdit()
{
    if (m_current >= 0)
        m_work[std::size_t(m_current)] = newText();
}

// Compares the cleaned text, so a line break added alone does not mark the site as changed.
bool TWebURLsDialog::NewUrlMarked() const { return newText() != m_original->toPlainText(); }

void TWebURLsDialog::markChange()
{
    m_newLabel->setStyleSheet(NewUrlMarked() ? QStringLiteral("color: red;") : QString());
}

// Stores the edit of the current site first; without it, changes to the site still on screen would
// be lost.
tWebTemplates TWebURLsDialog::Result()
{
    storeEdit();
    return m_work;
}

// --- the form -------------------------------------------------------------------

TWebForm::TWebForm(TAppServices &services, TPrompts &prompts, tWebHost host, QObject *parent)
    : QObject(parent), m_services(services), m_prompts(prompts), m_host(std::move(host)),
      m_opener([](const QString &url) { return QDesktopServices::openUrl(QUrl(url, QUrl::TolerantMode)); }),
      m_network(new QNetworkAccessManager(this))
{
}

TWebForm::~TWebForm() = default;

// Writes only when both the settings switch and the host's hook are set, and prefixes each line so
// the form's lines can be told apart.
void TWebForm::log(const QString &text)
{
    if (m_settings.LocalLog && m_host.LocalLog)
        m_host.LocalLog(QLatin1String("w WebForm; ") + text);
}

// Goes to the program's log whatever the local log switch says.
void TWebForm::mainLog(const QString &text) { m_services.LogMessage(text); }

// Once the first-use state is set, no question is asked. A Yes records the date so later calls
// pass at once; a No returns false and the question comes again on the next call.
bool TWebForm::CopyrightCheck()
{
    if (GetFirstUseState())
        return true;
    log(QStringLiteral("CopyrightDialog Check"));
    const bool yes = m_prompts.Message(pkWarning, TPrompts::KindCaption(pkWarning), CopyrightQuestion(), kYesNoHelp,
                                       HelpContext::WebCopyrightQuestion) == mbYes;
    log(QStringLiteral("CopyrightDialog Reply: %1").arg(yes ? QStringLiteral("YES") : QStringLiteral("NO ")));
    if (yes)
        SetFirstUseDate();
    return yes;
}

void TWebForm::WebCall(const QString &url)
{
    // A host without a WebEnabled hook counts as enabled.
    const tWebCall c = WebCallFor(url, m_host.WebEnabled ? m_host.WebEnabled() : true);
    switch (c.action) {
    case tWebCallAction::Ignore:
        return;
    case tWebCallAction::Disabled:
        m_prompts.Information(WebDisabledText(c.url), kOKHelp, kHelpInternetAccess);
        return;
    case tWebCallAction::Open:
        log(QStringLiteral("WebCall: URL=%1").arg(c.url));
        // The opener reports failure by returning false; the user then gets a panel message and
        // the failure is logged.
        if (!m_opener(c.url))
            openFailed(c.url);
        return;
    }
}

void TWebForm::openFailed(const QString &url)
{
    const QString text = QStringLiteral("Could not open:\r") + url;
    // Logged with the forced call, so the failure is recorded even when logging is off.
    m_services.LogMessageForced(QStringLiteral("w WebForm; Could not open: ") + url);
    if (m_host.PanelMessage)
        m_host.PanelMessage(mkWarning, clLightOrange, 4000, text);
}

void TWebForm::OpenFixed(tWebSite site)
{
    if (CopyrightCheck())
        WebCall(m_settings.templates[std::size_t(site)]);
}

void TWebForm::NameLookup(tWebSite site, const QString &plantName)
{
    if (site != tWebSite::Google && site != tWebSite::Flikr && !CopyrightCheck())
        return;
    const tFilledUrl f = FillWebTemplate(m_settings.templates[std::size_t(site)], plantName);
    // A template that cannot be filled from the name opens nothing and shows nothing.
    if (!f.usable)
        return;
    log(QStringLiteral("Separator; Sep=\"%1\"").arg(f.separator));
    log(QStringLiteral("ParseURL; URL=%1").arg(f.url));
    WebCall(f.url);
}

void TWebForm::ANBGwebAPNItaxon(qint64 taxonId)
{
    if (!CopyrightCheck())
        return;
    // toLongLong on text that is not a number gives 0; an empty URL from ApniTaxonUrl means
    // nothing is opened.
    const QString url = ApniTaxonUrl(m_settings.templates[std::size_t(tWebSite::Apni)], taxonId);
    if (!url.isEmpty())
        WebCall(url);
}

void TWebForm::ANBGwebACRA(int acraId)
{
    if (!CopyrightCheck())
        return;
    const QString url = AcraUrl(m_settings.templates[std::size_t(tWebSite::Acra)], acraId);
    if (!url.isEmpty())
        WebCall(url);
}

void TWebForm::PageLookup(const QString &entry, const QString &text)
{
    static const struct {
        const char *entry;
        tWebSite site;
    } names[] = {
        {"APNI Generic Lookup", tWebSite::Apni},       {"APII Photo Lookup", tWebSite::Apii},
        {"W.A. Florabase Lookup", tWebSite::Florabase}, {"S.A. eFloraSA factsheet Lookup", tWebSite::EFloraFactsheet},
        {"S.A. eFloraSA census Lookup", tWebSite::EFloraCensus}, {"N.S.W. PlantNET Lookup", tWebSite::PlantNet},
        {"Vic. Flora Lookup", tWebSite::VicFlora},     {"Flikr Lookup", tWebSite::Flikr},
        {"Google Lookup", tWebSite::Google},
    };
    // Chosen by the exact menu entry text; an entry matching no branch and no row of the table
    // does nothing.
    if (entry == QLatin1String("ANBG Web Portal"))
        OpenFixed(tWebSite::AnbgPortal);
    else if (entry == QLatin1String("ANBG Databases Portal"))
        OpenFixed(tWebSite::AnbgDatabases);
    else if (entry == QLatin1String("APNI Taxon_id Lookup"))
        ANBGwebAPNItaxon(text.toLongLong());
    else if (entry == QLatin1String("ACRA ACCnnnn Lookup"))
        ANBGwebACRA(text.toInt());
    else if (entry == QLatin1String("Family")) {
        // A family is one word: the name index is asked for it alone.
        if (!CopyrightCheck() || text.trimmed().isEmpty())
            return;
        QString url = m_settings.templates[std::size_t(tWebSite::Apni)];
        // The two-part placeholder is reduced to <Genus> first; if <Genus> were replaced first,
        // "+<Species1>" would stay in the URL. For example, "q=<Genus>+<Species1>" with
        // "Myrtaceae" becomes "q=Myrtaceae". Both replacements ignore case.
        url.replace(QLatin1String("<Genus>+<Species1>"), QLatin1String("<Genus>"), Qt::CaseInsensitive);
        // The family name is percent-encoded, so a space becomes %20.
        url.replace(QLatin1String("<Genus>"), QString::fromLatin1(QUrl::toPercentEncoding(text.trimmed())),
                    Qt::CaseInsensitive);
        log(QStringLiteral("ParseURL; URL=%1").arg(url));
        WebCall(url);
    } else {
        for (const auto &n : names)
            if (entry == QLatin1String(n.entry)) {
                NameLookup(n.site, text);
                return;
            }
    }
}

void TWebForm::OpenDictionary(const QString &dictFolder, const QString &fileName)
{
    // Goes through WebCall, so the same WebCallFor decision applies to dictionary files as to web
    // pages.
    WebCall(DictionaryUrl(dictFolder, fileName));
}

// Returns the dialog's result; the accepted templates live in m_settings, and SavePreferences
// writes them from there.
int TWebForm::WebURLs(QWidget *parent)
{
    TWebURLsDialog dialog(m_settings.templates, parent);
    const int result = dialog.exec();
    if (result == mbYes)
        m_settings.templates = dialog.Result();
    return result;
}

// --- mail ------------------------------------------------------------------------

void TWebForm::SendEmail(const QString &address, const QString &subject, const QString &body)
{
    QString plain;
    // The link and its plain form are built before any check; the plain form is what the log and
    // the failure message show.
    const QString link = MailtoLink(address, subject, body, &plain);
    if (m_host.EmailsEnabled && !m_host.EmailsEnabled()) {
        m_prompts.Information(EmailDisabledText(address, subject, body), kOKHelp, kHelpInternetAccess);
        return;
    }
    // Addresses come from files the user did not write (a photo folder's
    // information file): only one plain address becomes a mail.
    QString bare = address.trimmed();
    if (bare.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        bare = bare.mid(7);
    if (!IsPlainMailAddress(bare)) {
        log(QStringLiteral("SendEmail: Refused=%1").arg(address));
        m_prompts.Information(NotMailAddressText(address));
        return;
    }
    log(QStringLiteral("SendEmail: Email=%1").arg(plain));
    if (!m_opener(link))
        openFailed(plain);
}

void TWebForm::InquiryEmail(const QString &address, const QString &subject, const QString &kind)
{
    SendEmail(address, subject, InquiryBody(kind));
}

bool TWebForm::WriteFormLetter(const QString &kind, const QString &address)
{
    // Without a CacheFolder hook the name is the bare file name.
    const QString name = (m_host.CacheFolder ? m_host.CacheFolder() : QString()) + QLatin1String(kFormLetterFile);
    // The old letter is removed first, so a failed write leaves no older letter at that name to be
    // opened.
    QFile::remove(name);
    QString text;
    for (const QString &line : FormLetterLines(kind, address, today()))
        text += line + u'\n';
    // Written in the system's encoding, one line per element of FormLetterLines, each ending in a
    // line feed.
    QStringEncoder encode(QStringConverter::System);
    if (!WriteFileWhole(name, encode(text)))
        return false;
    const QString url = QUrl::fromLocalFile(name).toString();
    if (!m_opener(url))
        openFailed(url);
    // True once the file is written, even if opening it then fails; that failure goes to
    // openFailed.
    return true;
}

// --- downloads -------------------------------------------------------------------

namespace {

// The cause of a failed exchange as the user is told it, with the system's
// own words where they say more than that the request was cancelled.
QString failureOf(const QNetworkReply *reply, int status, const QString &host, const QString &fileName)
{
    switch (reply->error()) {
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return DownloadFailureText(tDownloadFailure::NoNetwork, host, fileName, reply->errorString());
    // Aborts made by DoDownload also end here, but DoDownload keeps its own reason in why and does
    // not call this then.
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TimeoutError:
        return DownloadFailureText(tDownloadFailure::Unreachable, host, fileName,
                                   QStringLiteral("no answer in time"));
    case QNetworkReply::NoError:
        break;
    default:
        // A status of 0 means no HTTP answer arrived, so the system's error text is the best cause
        // there is.
        if (status == 0)
            return DownloadFailureText(tDownloadFailure::Unreachable, host, fileName, reply->errorString());
        break;
    }
    // Any other ending is taken as an HTTP answer: 404 with reason "Not Found" gives "HTTP 404 Not
    // Found"; with an empty reason, trimmed() drops the trailing space.
    const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    return DownloadFailureText(tDownloadFailure::Missing, host, fileName,
                               QStringLiteral("HTTP %1 %2").arg(status).arg(reason).trimmed());
}

} // namespace

// done is always called later from the event loop, never before DoDownload returns, and is told
// whether dest now holds the complete body. m_downloadFailure holds the cause after a failure.
void TWebForm::DoDownload(const QString &url, const QString &dest, std::function<void(bool)> done,
                          const tDownloadLimits &limits, std::function<void(qint64, qint64)> progress)
{
    log(QStringLiteral("DoDownLoad; URLstr=%1").arg(url));
    // The body goes straight into a temporary file beside the target, so
    // memory holds one read at a time whatever the size; it becomes the
    // target only when complete.
    const QString host = QUrl(url).host();
    const QString fileName = QUrl(url).fileName();
    // Cleared at each start, so a stale cause is never reported for this download.
    m_downloadFailure.clear();
    // QSaveFile writes elsewhere and replaces dest only on commit(), so an earlier file at dest
    // survives a failed download.
    auto file = std::make_shared<QSaveFile>(dest);
    if (!file->open(QIODevice::WriteOnly)) {
        m_downloadFailure = DownloadFailureText(tDownloadFailure::NotSaved, host, fileName, file->errorString());
        // Deferred like the network path, so callers see the same order of events whichever way
        // the download fails.
        QTimer::singleShot(0, this, [done = std::move(done)] {
            if (done)
                done(false);
        });
        return;
    }
    QNetworkRequest request{QUrl(url)};
    // Redirects are followed except to a less safe scheme, such as from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setRawHeader("User-Agent", "Mozilla/4.0");
    request.setRawHeader("Connection", "Keep-Alive");
    request.setRawHeader("Proxy-Connection", "Keep-Alive");
    request.setRawHeader("Referer", kRefererHome);
    request.setRawHeader("Cache-Control", "no-cache");
    // Silence, not slowness, ends a download.
    request.setTransferTimeout(m_stallMs);
    QNetworkReply *reply = m_network->get(request);
    // Why this side gave up, when it did: the reply itself only says "cancelled".
    auto failed = std::make_shared<bool>(false);
    auto why = std::make_shared<QString>();
    const qint64 sizeLimit = limits.sizeLimit;
    // Reads what has arrived and writes it. The limit is checked before writing: with a limit of
    // 1000, 900 bytes written and a 200-byte chunk, 1100 > 1000 aborts. Once failed is set,
    // further data is ignored.
    const auto take = [reply, file, failed, why, sizeLimit, host, fileName] {
        if (*failed)
            return;
        const QByteArray bytes = reply->readAll();
        if (sizeLimit > 0 && file->pos() + bytes.size() > sizeLimit) {
            *failed = true;
            *why = DownloadFailureText(tDownloadFailure::TooLarge, host, fileName, {});
            reply->abort();
            return;
        }
        if (file->write(bytes) != bytes.size()) {
            *failed = true;
            *why = DownloadFailureText(tDownloadFailure::NotSaved, host, fileName, file->errorString());
            reply->abort();
        }
    };
    // Refuses a body announced by Content-Length as too large before any of it is read.
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, failed, why, sizeLimit, host, fileName] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (sizeLimit > 0 && length.isValid() && length.toLongLong() > sizeLimit) {
            *failed = true;
            *why = DownloadFailureText(tDownloadFailure::TooLarge, host, fileName, {});
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::readyRead, reply, take);
    if (progress)
        connect(reply, &QNetworkReply::downloadProgress, this,
                [progress](qint64 received, qint64 total) { progress(received, total); });
    // A limit on the whole download, beside the stall timeout; the timer is a child of the reply
    // and goes with it.
    if (limits.totalMs > 0) {
        auto *limit = new QTimer(reply);
        limit->setSingleShot(true);
        connect(limit, &QTimer::timeout, reply, &QNetworkReply::abort);
        limit->start(limits.totalMs);
    }
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, dest, file, failed, why, take, host, fileName, done = std::move(done)] {
        // Deferred deletion keeps the reply usable until this handler returns.
        reply->deleteLater();
        // The status is 0 when no HTTP answer came, which fails the 2xx test.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        bool ok = reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
        // Bytes that arrived after the last readyRead are taken here, before the file is
        // committed.
        if (ok)
            take();
        if (ok && !*failed && !file->commit()) {
            *failed = true;
            *why = DownloadFailureText(tDownloadFailure::NotSaved, host, fileName, file->errorString());
        }
        ok = ok && !*failed;
        if (!ok) {
            // Drops the temporary file, so dest is left as it was.
            file->cancelWriting();
            m_downloadFailure = !why->isEmpty() ? *why : failureOf(reply, status, host, fileName);
            // Carriage returns in the cause become spaces to keep the log entry on one line.
            log(QStringLiteral("DoDownLoad; Failed: %1").arg(QString(m_downloadFailure).replace(u'\r', u' ')));
        } else {
            log(QStringLiteral("DoDownLoad; DestStr=%1").arg(dest));
        }
        if (done)
            done(ok);
    });
}

void TWebForm::VersionFileDownLoad(std::function<void(bool)> done)
{
    const QString target = m_host.ProgramFolder() + QLatin1String(kVersionFile);
    // The old file is removed first, so the existence check after the download can only see this
    // download's file.
    if (QFile::exists(target) && QFile::remove(target))
        mainLog(QStringLiteral("* VersionFileDownLoad; Existing %1 Deleted").arg(target));
    mainLog(QStringLiteral("* VersionFileDownLoad; Downloading Plantora.ver"));
    if (m_host.Waiting)
        m_host.Waiting(true, QStringLiteral("Wait: Downloading Plantora Version File"));
    // The version file has its own size limit and overall time limit.
    const tDownloadLimits limits{kVersionFileLimit, m_versionTotalMs};
    DoDownload(VersionFileUrl(), target, [this, target, done = std::move(done)](bool ok) {
        if (m_host.Waiting)
            m_host.Waiting(false, {});
        ok = ok && QFile::exists(target);
        if (!ok) {
            // The number is padded to a field of four characters before the text.
            const QString line = QStringLiteral("%1: %2").arg(kVersionFileFailed, 4).arg(VersionFileFailedText());
            m_services.LogMessageForced(line);
            if (m_host.PanelMessage)
                m_host.PanelMessage(mkInformation, clLightOrange, 3000, line);
        }
        done(ok);
    }, limits);
}

void TWebForm::SetupFileDownLoad(std::function<void(bool)> done)
{
    // Every ending calls the caller's callback, if any, and emits setupDownloadFinished.
    const auto finish = [this, done](bool ok) {
        if (done)
            done(ok);
        Q_EMIT setupDownloadFinished(ok);
    };
    if (m_host.WebEnabled && !m_host.WebEnabled()) {
        m_prompts.Information(SetupDownloadDisabledText(), kOKHelp, kHelpInternetAccess);
        finish(false);
        return;
    }
    // No URL means no place to download from; the user is told and nothing is fetched.
    if (SetupFileUrl().isEmpty()) {
        m_prompts.Information(NoDownloadFolderText(), kOKHelp, kHelpVersionCheck);
        finish(false);
        return;
    }
    const QString target = m_host.ProgramFolder() + QLatin1String(kSetupFile);
    if (QFile::exists(target) && QFile::remove(target))
        mainLog(QStringLiteral("* SetupFileDownLoad; Existing %1 Deleted").arg(target));
    mainLog(QStringLiteral("* SetupFileDownLoad; Downloading PlantoraSetup.zip"));
    if (m_host.Waiting)
        m_host.Waiting(true, QStringLiteral("Wait: Downloading Plantora Update File"));
    const QString url = SetupFileUrl();
    const auto progress = [this](qint64 received, qint64 total) {
        if (m_host.Progress)
            m_host.Progress(received, total);
    };
    // No size or overall time limit is set here, only the stall timeout; progress goes to the
    // host's Progress hook.
    DoDownload(url, target, [this, target, url, finish](bool ok) {
        if (m_host.Waiting)
            m_host.Waiting(false, {});
        if (!ok || !QFile::exists(target)) {
            m_services.ShowNumberedError(kSetupFileFailed, SetupFileFailedText());
            finish(false);
            return;
        }
        mainLog(QStringLiteral("* SetupFileDownLoad; %1 DownLoaded").arg(QLatin1String(kSetupFile)));
        m_prompts.Information(SetupSucceededText(url, target), kOKHelp, kHelpSetupDownload);
        finish(true);
    }, {}, progress);
}

void TWebForm::VersionCheck(tVersionRequest request)
{
    // Logged even when the request is then dropped or not due.
    mainLog(QLatin1String("* VersionCheck; Request=") + VersionRequestName(request));
    // One check at a time: a second request while one downloads is dropped.
    if (m_checkRunning)
        return;
    // An automatic check needs the host's switch and a due date from the stored day of year, the
    // interval in days and today's day of year.
    if (request == tVersionRequest::Auto) {
        const bool enabled = m_host.AutoCheckEnabled && m_host.AutoCheckEnabled();
        if (!enabled || !VersionCheckDue(m_host.VerCheckDoY(), m_host.VerCheckDays(), today().dayOfYear()))
            return;
        // Without a publisher there is nothing to ask: one line says so, and
        // no error is shown at every start.
        if (VersionFileUrl().isEmpty()) {
            m_services.LogMessageForced(NoDownloadFolderLogLine());
            return;
        }
    } else if (request == tVersionRequest::Manual) {
        if (m_host.WebEnabled && !m_host.WebEnabled()) {
            m_prompts.Information(VersionDownloadDisabledText(), kOKHelp, kHelpInternetAccess);
            return;
        }
        if (VersionFileUrl().isEmpty()) {
            m_prompts.Information(NoDownloadFolderText(), kOKHelp, kHelpVersionCheck);
            return;
        }
    }
    // Set only after all the checks pass; every later path ends in finishCheck, which clears it.
    m_checkRunning = true;
    mainLog(QStringLiteral("* VersionCheck; Process"));
    VersionFileDownLoad([this, request](bool ok) {
        if (!ok) {
            // Only a check asked for from the menu tells the user why the file could not be
            // fetched.
            if (request == tVersionRequest::Manual)
                m_prompts.Information(VersionCheckNotMadeText(m_downloadFailure), kOKHelp, kHelpVersionCheck);
            checkFailed(request);
        } else {
            scanVersionFile(request);
        }
    });
}

void TWebForm::scanVersionFile(tVersionRequest request)
{
    mainLog(QStringLiteral("* VersionCheck; Scanning Version File"));
    QFile file(m_host.ProgramFolder() + QLatin1String(kVersionFile));
    // A file that cannot be opened gives an empty tVersionFile, and that is reported as a missing
    // version string.
    const tVersionFile v = file.open(QIODevice::ReadOnly) ? ParseVersionFile(file.readAll()) : tVersionFile{};
    file.close();
    mainLog(QStringLiteral("* VersionCheck; Scanning Complete"));
    if (!v.hasVersion) {
        m_services.ShowNumberedError(kVersionStringMissing, VersionStringMissingText());
        checkFailed(request);
        return;
    }
    const QString local = m_host.AppVersion ? m_host.AppVersion() : QString();
    // A check asked for from the menu compares and warns as the automatic
    // one does; only a version that is not older ends in the "Current!" box.
    if (v.hasAlert) {
        // The alert is shown whatever the comparison gives, including when the local version is
        // current.
        m_services.ShowNumberedWarning(kVersionAlert, v.alert);
        mainLog(QLatin1String("* Alert Message Issued: ") + v.alert);
    }
    const int cmp = CompareVersions(local, v.version);
    // cmp >= 0 means the local version is not older than the published one; only a menu request
    // then shows the "current" message.
    if (cmp >= 0) {
        if (request == tVersionRequest::Manual) {
            m_prompts.Information(VersionCurrentText(local, v.version), kOKHelp, kHelpVersionCheck);
            mainLog(QStringLiteral("* VersionCheck; OK"));
        }
        finishCheck(true);
        return;
    }
    const int answer = m_prompts.Message(pkInformation, TPrompts::KindCaption(pkInformation),
                                         UpdateQuestion(UpdateWhat(cmp), local, v.version), kYesNoHelp,
                                         kHelpVersionCheck);
    mainLog(QStringLiteral("* VersionCheck; Download check"));
    if (answer != mbYes) {
        finishCheck(true);
        return;
    }
    // The check ends only when the setup download ends, with that download's result.
    SetupFileDownLoad([this](bool ok) { finishCheck(ok); });
}

void TWebForm::checkFailed(tVersionRequest request)
{
    // An automatic check that could not be made waits as a completed one
    // does: offline, or with a server that has no version file, it would
    // otherwise fail again, with its message, at every start.
    if (request != tVersionRequest::Manual) {
        // Every request that is not Manual is recorded as made, so the next automatic try waits
        // the full interval.
        mainLog(QStringLiteral("* VersionCheck; Failed; next automatic check in %1 days").arg(m_host.VerCheckDays()));
        finishCheck(true);
        return;
    }
    finishCheck(false);
}

void TWebForm::finishCheck(bool recorded)
{
    // Storing today's day of year is what VersionCheckDue counts the interval from.
    if (recorded && m_host.SetVerCheckDoY)
        m_host.SetVerCheckDoY(today().dayOfYear());
    // Cleared before the signal, so a slot can start a new check at once.
    m_checkRunning = false;
    Q_EMIT versionCheckFinished(recorded);
}

// --- preferences -------------------------------------------------------------------

void TWebForm::GetPreferences(const TPrefsStore &store)
{
    // The random draw gives 0 to n - 1 for ReadWebSettings.
    ReadWebSettings(store, m_settings, today(), [](int n) { return int(QRandomGenerator::global()->bounded(n)); });
}

void TWebForm::SavePreferences(TPrefsStore &store) const { WriteWebSettings(store, m_settings, today()); }
