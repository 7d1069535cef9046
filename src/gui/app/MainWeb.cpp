// The main window's part of the web and mail: the web form made and given its
// host, the Selected Plant page's lookups, the Help menu's dictionaries,
// soil pH guide, version check, setup download and Contact menu, the log
// page's mail to the author, and the automatic version check after start-up.
#include "gui/app/MainUnit.h"

#include "core/help/HelpContexts.h"
#include "core/web/Mail.h"
#include "core/web/Publisher.h"
#include "gui/info/InfoUnit.h"
#include "gui/search/SearchRunView.h"
#include "gui/shell/LogPage.h"
#include "gui/shell/MsgPanel.h"
#include "gui/web/WebUnit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace {
// Adapter that lets the preferences code load and save the web form's settings by passing both
// calls on to the form. It holds the form by raw pointer; InitWeb keeps the adapter in m_webPrefs
// and registers it under pcWeb.
struct TWebPrefs : TPrefsClient {
    explicit TWebPrefs(TWebForm *web) : web(web) {}
    void GetPreferences(const TPrefsStore &store) override { web->GetPreferences(store); }
    void SavePreferences(TPrefsStore &store) override { web->SavePreferences(store); }
    TWebForm *web;
};
} // namespace

QString TQRYMainForm::ProgramName() const { return QFileInfo(m_options.executable).completeBaseName(); }

// Builds the web form's host, a set of callbacks into the main window's settings, folders and
// message panel, then creates the form and wires every web and mail entry of the menus to it. The
// host is moved into the form, so every callback has to be set before that point.
void TQRYMainForm::InitWeb()
{
    tWebHost host;
    // The host reads the settings through these callbacks each time it asks, so a later change to
    // m_settings is seen without handing the host anything again.
    host.WebEnabled = [this] { return m_settings.WebOK; };
    host.EmailsEnabled = [this] { return m_settings.EmailsOK; };
    host.AutoCheckEnabled = [this] { return m_settings.VerCheckOK; };
    host.VerCheckDoY = [this] { return m_settings.VerCheckDoY; };
    host.VerCheckDays = [this] { return m_settings.VerCheckDays; };
    // This is the only callback that writes back: the web form stores VerCheckDoY through it, and
    // the getter above reads the value back.
    host.SetVerCheckDoY = [this](int day) { m_settings.VerCheckDoY = day; };
    host.ProgramFolder = [this] { return m_folders.cacheDir; };
    host.CacheFolder = [this] { return m_folders.userFiles; };
    host.AppVersion = [this] { return m_appVersion; };
    // With on set, this shows a wait cursor and the text. With on cleared, it restores the arrow,
    // hides and clears the progress bar and fades the message, so the web form's calls are meant
    // to come in pairs.
    host.Waiting = [this](bool on, const QString &text) {
        if (on) {
            m_msgForm->SetMessageCursor(Qt::WaitCursor);
            ShowAdvisoryMessage(text);
        } else {
            m_msgForm->SetMessageCursor(Qt::ArrowCursor);
            m_msgForm->SetBarVisible(false);
            m_msgForm->SetBarMessage({});
            m_msgForm->FadeUserMessage();
        }
    };
    // With a known length the bar runs on a scale of 1000: 5 MB received of 20 MB gives 250 of
    // 1000 and "5.0 of 20.0 MB". The mb helper divides by 1048576 and keeps one decimal, so
    // 1572864 bytes shows as "1.5".
    host.Progress = [this](qint64 received, qint64 total) {
        const auto mb = [](qint64 bytes) { return QString::number(double(bytes) / (1024 * 1024), 'f', 1); };
        if (total > 0) {
            m_msgForm->SetProgress(int(received * 1000 / total), 1000);
            m_msgForm->SetBarMessage(QStringLiteral("%1 of %2 MB").arg(mb(received), mb(total)));
        } else {
            // Without a length the bar can only say that bytes arrive.
            m_msgForm->SetBarVisible(true);
            m_msgForm->SetBarMessage(QStringLiteral("%1 MB").arg(mb(received)));
        }
    };
    host.PanelMessage = [this](int kind, std::uint32_t colour, int holdMs, const QString &text) {
        m_msgForm->UserMessage(kind, colour, holdMs, text);
    };
    host.LocalLog = [this](const QString &text) { LocalLog(ltWebURL, text); };
    // Problems found while reading the publisher file do not stop start-up. Each one is kept as a
    // start-up note prefixed with the file name, and whatever the reader returned still becomes
    // the publisher.
    QStringList publisherProblems;
    SetPublisher(ReadPublisherFile(m_folders.appDir + QLatin1String(kPublisherFile), &publisherProblems));
    for (const QString &problem : publisherProblems)
        m_startupNotes << QLatin1String(kPublisherFile) + QLatin1String(": ") + problem;
    m_web = new TWebForm(*this, *m_prompts, std::move(host), this);
    m_webPrefs = std::make_unique<TWebPrefs>(m_web);
    SetPrefsClient(pcWeb, m_webPrefs.get());
    // Registers the web URL log type, so the log settings can read and switch the web form's
    // logging through these two callbacks.
    m_logSettings.Register(ltWebURL, {[this] { return m_web->GetWebLogMode(); },
                                      [this](bool on) { m_web->SetWebLogMode(on); }});

    // The Selected Plant page's web menu and its double clicks.
    if (m_search && m_search->Info()) {
        TInfoForm *info = m_search->Info();
        tInfoHooks hooks = info->Hooks();
        // The "Define Web URLs..." entry opens the URL editor. Every other entry is a lookup of
        // the page named by the entry, with the text passed along; the plant info argument is not
        // used here.
        hooks.WebLookup = [this](const QString &entry, const tPlantInfo &, const QString &text) {
            if (entry == QLatin1String("Define Web URLs..."))
                m_web->WebURLs(this);
            else
                m_web->PageLookup(entry, text);
        };
        info->SetHooks(hooks);
    }

    // Help menu.
    QMenu *help = Menu(QStringLiteral("HelpMenu"));
    QAction *online = Action(QStringLiteral("OnlineDictionaries1"));
    connect(Action(QStringLiteral("OfflineDictionaries1")), &QAction::triggered, this,
            [this] { m_web->OpenDictionary(m_folders.dictPath, QLatin1String(kOfflineDictionaries)); });
    connect(online, &QAction::triggered, this,
            [this] { m_web->OpenDictionary(m_folders.dictPath, QLatin1String(kOnlineDictionaries)); });
    // Moves an action to just below another in the Help menu. The list is taken before the move:
    // with after at index i, the action goes before the entry that was at i+1, and to the end of
    // the menu when after was the last entry.
    const auto insertAfter = [help](QAction *after, QAction *a) {
        const QList<QAction *> all = help->actions();
        const int i = all.indexOf(after);
        help->removeAction(a);
        help->insertAction(i + 1 < all.size() ? all[i + 1] : nullptr, a);
    };
    QAction *source = addAction(help, QStringLiteral("Define Dictionaries Source..."), QStringLiteral("DictSource1"));
    insertAfter(online, source);
    connect(source, &QAction::triggered, this, &TQRYMainForm::DefineDictionariesSourceClick);
    QAction *soil = addAction(help, QStringLiteral("All About Soil pH"), QStringLiteral("SoilpH1"));
    insertAfter(source, soil);
    connect(soil, &QAction::triggered, this, [this] { m_web->OpenFixed(tWebSite::SoilPh); });

    // The version check and setup download entries are enabled explicitly here, each driving one
    // web form call.
    QAction *check = Action(QStringLiteral("VersionCheck1"));
    check->setEnabled(true);
    connect(check, &QAction::triggered, this, [this] { m_web->VersionCheck(tVersionRequest::Manual); });
    QAction *setup = Action(QStringLiteral("DownloadSetup1"));
    setup->setEnabled(true);
    connect(setup, &QAction::triggered, this, [this] { m_web->SetupFileDownLoad(); });
    // Ticking the option starts an automatic check at once; unticking needs nothing here.
    connect(Action(QStringLiteral("EnableVerCheck1")), &QAction::triggered, this, [this](bool checked) {
        if (checked)
            m_web->VersionCheck(tVersionRequest::Auto);
    });

    // The submenu hangs from the Help menu's entry only, not from the menu bar as well.
    QAction *contactEntry = Action(QStringLiteral("ContactUs1"));
    // The submenu is stored in m_menus under its object name, next to the window's other menus.
    auto *contact = new QMenu(QStringLiteral("Contact Us..."), this);
    contact->setObjectName(QStringLiteral("ContactMenu"));
    m_menus.insert(contact->objectName(), contact);
    contactEntry->setMenu(contact);
    contactEntry->setEnabled(true);
    // Each mail entry looks up its address only when triggered, so the current publisher is used.
    // An empty address shows a note with the version checking help instead of starting a mail. The
    // entry m is captured by reference, so it has to live as long as the menu; here it is always
    // an element of kContactMails.
    const auto mailEntry = [this, contact](const tContactMail &m) {
        connect(addAction(contact, QLatin1String(m.caption), QLatin1String(m.name)), &QAction::triggered, this,
                [this, &m] {
                    const QString address = MailAddress(m.to);
                    if (address.isEmpty())
                        m_prompts->Information(NoAddressText(QLatin1String(m.caption)), kOKHelp,
                                               int(HelpContext::VersionChecking));
                    else
                        m_web->InquiryEmail(address, ContactSubject(m, MailProgramName()), QLatin1String(m.kind));
                });
    };
    // page names a tPublisher member, so one helper serves both web pages. The URL is read from
    // the current publisher at click time, for example &tPublisher::homePage for the society's
    // site.
    const auto pageEntry = [this, contact](const QString &caption, const QString &name, QString tPublisher::*page) {
        connect(addAction(contact, caption, name), &QAction::triggered, this, [this, caption, page] {
            const QString url = Publisher().*page;
            if (url.isEmpty())
                m_prompts->Information(NoAddressText(caption), kOKHelp, int(HelpContext::VersionChecking));
            else
                m_web->WebCall(url);
        });
    };
    // The first three mail entries come before the form letter submenu and the last two after the
    // separator and web pages, which sets the order of the Contact menu.
    for (int i = 0; i < 3; ++i)
        mailEntry(kContactMails[std::size_t(i)]);
    QMenu *letters = addMenu(contact, QStringLiteral("Plantora Form Letter"), QStringLiteral("FormLetterMenu"));
    const struct {
        const char *kind;
        tMailTo to;
    } letterKinds[] = {{"Support", tMailTo::Support}, {"Feedback", tMailTo::Feedback}, {"Updates", tMailTo::Updates}};
    // kind is used three ways: in the caption, in the object name (for example
    // "FormLetterSupport") and as the letter kind passed to WriteFormLetter.
    for (const auto &l : letterKinds) {
        const QString kind = QLatin1String(l.kind);
        const tMailTo to = l.to;
        const QString caption = QStringLiteral("Plantora Form Letter - ") + kind;
        connect(addAction(letters, caption, QStringLiteral("FormLetter%1").arg(kind)), &QAction::triggered, this,
                [this, kind, to, caption] {
                    const QString address = MailAddress(to);
                    if (address.isEmpty())
                        m_prompts->Information(NoAddressText(caption), kOKHelp, int(HelpContext::VersionChecking));
                    else
                        m_web->WriteFormLetter(kind, address);
                });
    }
    contact->addSeparator();
    pageEntry(QStringLiteral("Plantora Update WebSite"), QStringLiteral("UpdateWebSite1"), &tPublisher::programPage);
    pageEntry(QStringLiteral("VGS-SA Web"), QStringLiteral("SocietyWeb1"), &tPublisher::homePage);
    for (int i = 3; i < 5; ++i)
        mailEntry(kContactMails[std::size_t(i)]);

    // The log page's pop-up menu.
    connect(addAction(m_logPage->PopupMenu(), QStringLiteral("Email Log Page to Author"), QStringLiteral("EmailLogPage1")),
            &QAction::triggered, this, &TQRYMainForm::EmailLogPageClick);

    // The automatic check once the start-up is complete.
    connect(this, &TQRYMainForm::startupFinished, this, [this] {
        // After start-up the check runs only when the start-up options ask for it, whatever the
        // menu option says.
        if (m_options.versionCheck)
            m_web->VersionCheck(tVersionRequest::Auto);
    });
}

// All mail from the main window goes through the web form.
void TQRYMainForm::GenericEmail(const QString &address, const QString &subject, const QString &body)
{
    m_web->SendEmail(address, subject, body);
}

// The checks run in order. A missing author address stops first, then a page too short to be worth
// mailing (which also brings the log page forward), then the user's confirmation. Only when all
// three pass does the mail start.
void TQRYMainForm::EmailLogPageClick()
{
    const QString author = MailAddress(tMailTo::Author);
    if (author.isEmpty()) {
        m_prompts->Information(NoAddressText(QStringLiteral("Email Log Page to Author")), kOKHelp,
                               int(HelpContext::VersionChecking));
        return;
    }
    if (!LogPageWorthMailing(m_logPage->LineCount())) {
        m_prompts->Information(EmailLogNothingText());
        m_modePages->setCurrentWidget(ModePage(tMainPage::LogErrors));
        return;
    }
    if (m_prompts->Confirm(EmailLogQuestion(), Btn(mbYes) | Btn(mbCancel)) != mbYes)
        return;
    // The whole page goes to the clipboard for the mail; the page's own
    // selection stays as it was.
    QApplication::clipboard()->setText(m_logPage->PlainText());
    GenericEmail(author, MailProgramName() + QStringLiteral(" Log File"), EmailLogBody());
}

// Lets the user pick the dictionaries folder, starting from the desktop when one exists and from
// the home folder otherwise. Cancelling leaves the path and the menu unchanged.
void TQRYMainForm::DefineDictionariesSourceClick()
{
    QString folder;
    const QString desktop = QDir::homePath() + QStringLiteral("/Desktop");
    if (!m_prompts->SelectFolder(QStringLiteral("Select Path to Dictionaries"),
                                 QFileInfo(desktop).isDir() ? desktop : QDir::homePath(), folder))
        return;
    // The trailing slash lets the dictionary file names be appended directly and keeps the
    // comparison with the stored path consistent: "/home/u/dicts" becomes "/home/u/dicts/".
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    const bool changed = folder != m_folders.dictPath;
    m_folders.dictPath = folder;
    m_settings.DictPath = folder;
    // Each dictionary entry is enabled only when its file exists in the chosen folder, so a folder
    // without them disables both.
    Action(QStringLiteral("OfflineDictionaries1"))
        ->setEnabled(QFileInfo::exists(folder + QLatin1String(kOfflineDictionaries)));
    Action(QStringLiteral("OnlineDictionaries1"))
        ->setEnabled(QFileInfo::exists(folder + QLatin1String(kOnlineDictionaries)));
    // Saving is offered only when the path differs from the one held before; the new path is in
    // use either way.
    if (changed && m_prompts->Confirm(DictionaryPathQuestion(), kYesNo) == mbYes)
        SavePreferences();
}
