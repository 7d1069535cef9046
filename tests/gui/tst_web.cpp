// The web form in the main window: the Selected Plant page's lookups and the
// Help menu's pages opened through a recording opener (no browser), the daily
// copyright question, disabled web access and mail, the Contact menu's mails
// and form letters, the log page sent to the author, "Web URL Definitions",
// and the version check against a local HTTP server started here.
#include "MainWindowHarness.h"
#include "core/db/PlantDatabase.h"
#include "core/web/Mail.h"
#include "core/web/Publisher.h"
#include "core/web/VersionCheck.h"
#include "core/web/WebSites.h"
#include "gui/info/InfoUnit.h"
#include "gui/search/NamesHistoryCombo.h"
#include "gui/search/NamesSearchView.h"
#include "gui/search/NumberListPages.h"
#include "gui/web/WebUnit.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextEdit>

namespace {

// A small HTTP server on 127.0.0.1: the path's first folder chooses the answer.
class THttpServer : public QObject {
public:
    THttpServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                auto *buffer = new QByteArray;
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] {
                    buffer->append(s->readAll());
                    if (!buffer->contains("\r\n\r\n"))
                        return;
                    const QByteArray path = buffer->split(' ').value(1);
                    requests.append(QString::fromLatin1(path));
                    answer(s, path);
                });
                QObject::connect(s, &QTcpSocket::disconnected, s, [s, buffer] {
                    delete buffer;
                    s->deleteLater();
                });
            }
        });
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort()); }
    QStringList requests;

private:
    static void reply(QTcpSocket *s, const QByteArray &status, const QByteArray &body, const QByteArray &extra = {})
    {
        s->write("HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(body.size()) +
                 "\r\nConnection: close\r\n" + extra + "\r\n" + body);
        s->disconnectFromHost();
    }
    void answer(QTcpSocket *s, const QByteArray &path)
    {
        if (path.startsWith("/good/") || path.startsWith("/newer/")) {
            if (path.endsWith("/PlantoraSetup.zip"))
                reply(s, "200 OK", QByteArray("PK\x03\x04 setup archive", 20));
            else if (path.startsWith("/good/"))
                reply(s, "200 OK", "; version file\r\nPlantora=2000.1.0.1\r\nAlert=Test alert\r\n");
            else
                reply(s, "200 OK", "Plantora=2099.12.9.99\r\nAlert=New database\r\n");
        } else if (path.startsWith("/nover/"))
            reply(s, "200 OK", "Version: none here\r\nAlert=only an alert\r\n");
        else if (path.startsWith("/garbage/"))
            reply(s, "200 OK", QByteArray("\x00\xff\xfe<html>\x01\x02", 11));
        else if (path.startsWith("/redirect/"))
            reply(s, "302 Found", {}, "Location: /good/Plantora.ver\r\n");
        else if (path.startsWith("/silent/"))
            return; // never answers
        else
            reply(s, "404 Not Found", "<html><body>Not Found</body></html>");
    }
    QTcpServer m_server;
};

// A port nobody listens on.
quint16 refusedPort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost);
    return s.serverPort();
}

void listPlant(tMainWindowRun &run, int plant)
{
    if (run.action("SalesOnly1")->isChecked())
        run.action("SalesOnly1")->trigger();
    run.action("PlantNumberSearch1")->trigger();
    run.view().NamesView()->PlantNumbers()->NumberBox()->setEditText(QString::number(plant));
    run.action("Start1")->trigger();
}

} // namespace

class TstWeb : public QObject {
    Q_OBJECT

    TSampleCopies m_copies;
    QStringList m_opened;

    bool start(tMainWindowRun &run, const std::function<void(const QString &)> &prepare = {})
    {
        if (!m_copies.Start(run, prepare))
            return false;
        m_opened.clear();
        run.form->WebForm()->SetUrlOpener([this](const QString &url) {
            m_opened.append(url);
            return true;
        });
        return true;
    }

    int plantWhere(TPlantDatabase &db, const std::function<bool(int)> &test)
    {
        for (int p = 1; p <= db.MaxPlantNo(); ++p)
            if (db.IsValidPlantNo(p) && db.GetGoodDescrNo(p) > 0 && test(p))
                return p;
        return 0;
    }

private Q_SLOTS:
    void initTestCase()
    {
        START_OVER_SAMPLE_COPIES(m_copies);
        qunsetenv("PLANTORA_UPDATE_URL");
    }

    void selectedPlantLookups()
    {
        tMainWindowRun run;
        QVERIFY(start(run));
        TPlantDatabase &db = run.form->Database();
        const auto twoWords = [&](int p) {
            QString name, update;
            bool d = false, ph = false;
            int newPlant = 0;
            db.Plants().GetPlantData(p, name, update, d, ph, newPlant);
            return SplitPlantName(name).Usable() && name.count(' ') == 1;
        };
        int plant = plantWhere(db, [&](int p) { return db.GetAPNItaxon(p) > 0 && db.GetACRAtaxon(p) == 0 && twoWords(p); });
        if (plant == 0)
            plant = plantWhere(db, [&](int p) { return db.GetACRAtaxon(p) == 0 && twoWords(p); });
        QVERIFY(plant > 0);
        listPlant(run, plant);
        TInfoForm *info = run.view().Info();
        QTRY_COMPARE(info->InfoPlant().PlantNumber, plant);
        const tNameParts name = SplitPlantName(info->InfoPlant().PlantName);
        QVERIFY(name.Usable());

        // The agreement is asked once a day: declined, nothing opens and it is asked again.
        run.prompts.answers = {mbNo};
        info->Action("APIILookup1")->trigger();
        QVERIFY(m_opened.isEmpty());
        QVERIFY(run.prompts.messageTexts().last().contains("COPYRIGHT CONDITIONS"));
        run.prompts.answers = {mbYes};
        info->Action("APIILookup1")->trigger();
        const int asked = run.prompts.asked.size();
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(m_opened.last(), "https://www.anbg.gov.au/cgi-bin/apiiName?simple_name=" + name.genus + "+" +
                                      QString(name.species).replace(' ', '+'));

        const struct {
            const char *action;
            QString url;
        } cases[] = {
            {"APNILookup1", "https://biodiversity.org.au/nsl/services/search/names?product=APNI&tree.id=&name=" +
                                name.genus + "+" + name.species1 + "&inc._scientific="},
            {"FloraBaseLookup1", "https://florabase.dbca.wa.gov.au/search/advanced?genus=" + name.genus + "&species=" +
                                     name.species1},
            {"eFloraSAFactLookup1", "https://flora.sa.gov.au/cgi-bin/speciesfacts_display.cgi?form=speciesfacts&name=" +
                                        name.genus + "_" + name.species1},
            {"eFloraSACensusLookup1", "https://flora.sa.gov.au/cgi-bin/census_display.cgi?&genus=" + name.genus +
                                          "&species=" + name.species1 + "&submit=Search&synonym=1"},
            {"PlantNETLookup1", "https://plantnet.rbgsyd.nsw.gov.au/cgi-bin/NSWfl.pl?page=nswfl&search=yes&namesearch=" +
                                    name.genus + "+" + name.species1 + "&showsyn=OK&dist="},
            {"VicFloraLookup1", "https://vicflora.rbg.vic.gov.au/flora/search?q=" + name.genus + " " +
                                    QString(name.species).replace(' ', "%20")},
            {"FlikrLookup1", "https://www.flickr.com/search/?sort=relevance&text=" + name.genus + "+" + name.species1},
            {"GoogleLookup1", "https://www.google.com/search?hl=en&as_q=" + name.genus + "+" + name.species1 +
                                  "&gws_rd=ssl"},
            {"ANBGPortal1", "https://www.anbg.gov.au"},
            {"ANBGDatabases1", "https://www.anbg.gov.au/cpbr/databases/index.html"},
        };
        for (const auto &c : cases) {
            m_opened.clear();
            info->Action(QLatin1String(c.action))->trigger();
            QCOMPARE(m_opened.size(), 1);
            QVERIFY2(m_opened.last().startsWith(c.url), qPrintable(QString(c.action) + ": " + m_opened.last()));
        }
        QCOMPARE(run.prompts.asked.size(), asked); // agreed today: not asked again
        // The APNI id after the template's text; a plant without one opens nothing.
        m_opened.clear();
        info->Action("APNITaxonLookup1")->trigger();
        if (db.GetAPNItaxon(plant) == 0)
            QVERIFY(m_opened.isEmpty());
        else
            QCOMPARE(m_opened, QStringList{QString::fromLatin1(WebSiteEntry(tWebSite::Apni).url) + "taxon_id=" +
                                           QString::number(db.GetAPNItaxon(plant))});

        // Web access off: the lookup shows what it would have opened.
        run.action("EnableWeb1")->trigger();
        m_opened.clear();
        info->Action("GoogleLookup1")->trigger();
        QVERIFY(m_opened.isEmpty());
        QVERIFY(run.prompts.messageTexts().last().startsWith(
            "<<<<< Web Browser Access from Plantora is Disabled! >>>>>\r\rRequested URL: https://www.google.com/"));
        run.action("EnableWeb1")->trigger();

        // An ACRA id: the prefix, three digits at least, ".html".
        const int cultivar = plantWhere(db, [&](int p) { return db.GetACRAtaxon(p) > 0; });
        if (cultivar > 0) {
            listPlant(run, cultivar);
            QTRY_COMPARE(info->InfoPlant().PlantNumber, cultivar);
            m_opened.clear();
            info->Action("ACRALookup1")->trigger();
            QCOMPARE(m_opened, QStringList{AcraUrl("https://www.anbg.gov.au/acra/descriptions/acc",
                                                   db.GetACRAtaxon(cultivar))});
        }

        // The templates edited in "Web URL Definitions" are the ones used.
        QTimer::singleShot(0, this, [] {
            auto *dialog = qobject_cast<TWebURLsDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->findChild<QListWidget *>("WebSiteList")->setCurrentRow(int(tWebSite::Google));
            QVERIFY(!dialog->NewUrlMarked());
            dialog->NewUrl()->setText("https://search.example.org/?q=<Genus>+<Species1>");
            QVERIFY(dialog->NewUrlMarked());
            dialog->findChild<QListWidget *>("WebSiteList")->setCurrentRow(0);
            dialog->findChild<QPushButton *>("AcceptAllButton")->click();
        });
        info->Action("DefineWebURLs1")->trigger();
        m_opened.clear();
        info->Action("GoogleLookup1")->trigger();
        QCOMPARE(m_opened.size(), 1);
        QVERIFY(m_opened.last().startsWith("https://search.example.org/?q=" + name.genus + "+"));
    }

    void helpMenuPagesAndDictionaries()
    {
        tMainWindowRun run;
        QVERIFY(start(run, [](const QString &data) {
            QDir(data).mkpath("../Dictionaries");
            QFile f(data + "../Dictionaries/VGSdictionaries.html");
            QVERIFY(f.open(QIODevice::WriteOnly));
        }));
        QVERIFY(run.action("OfflineDictionaries1")->isEnabled());
        QVERIFY(!run.action("OnlineDictionaries1")->isEnabled());
        // A local page opens with web access off.
        run.action("EnableWeb1")->trigger();
        run.action("OfflineDictionaries1")->trigger();
        QCOMPARE(m_opened.size(), 1);
        QVERIFY(m_opened.last().startsWith("file:///"));
        QVERIFY(m_opened.last().endsWith("/Dictionaries/VGSdictionaries.html"));
        QVERIFY(!m_opened.last().startsWith("file:////"));
        run.action("EnableWeb1")->trigger();

        run.prompts.answers = {mbYes};
        run.action("SoilpH1")->trigger();
        QCOMPARE(m_opened.last(), QString::fromLatin1(WebSiteEntry(tWebSite::SoilPh).url));

        // Another folder: both files tested again, the question asked, Yes saves.
        const QString other = run.appDir + "/OtherDict/";
        QDir().mkpath(other);
        QFile online(other + "WEBdictionaries.html");
        QVERIFY(online.open(QIODevice::WriteOnly));
        online.close();
        run.prompts.texts = {other};
        run.prompts.answers = {mbYes};
        run.action("DictSource1")->trigger();
        QVERIFY(!run.action("OfflineDictionaries1")->isEnabled());
        QVERIFY(run.action("OnlineDictionaries1")->isEnabled());
        QVERIFY(run.prompts.messageTexts().last().startsWith("The Path to the Dictionaries has changed."));
        QSettings saved(run.form->PrefsFileName(), QSettings::IniFormat);
        QVERIFY(saved.allKeys().join(' ').contains("DictPath"));
    }

    // A society that hands the program out names its own pages and addresses
    // beside the program; a slip in one value keeps the built-in one and says so.
    void publisherFileNamesTheAddresses()
    {
        {
            tMainWindowRun run;
            QVERIFY(start(run, [](const QString &dataDir) {
                QFile f(dataDir + "../Publisher.ini");
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write("[Publisher]\nHomePage=https://society.test/\nFeedbackEmail=plants@society.test\n"
                        "MembershipEmail=join@society.test?cc=someone@else.test\nDownloadFolder=https://society.test/get\n");
            }));
            run.action("SocietyWeb1")->trigger();
            QCOMPARE(m_opened.last(), QStringLiteral("https://society.test/"));
            run.action("FeedbackEmail1")->trigger();
            QVERIFY2(m_opened.last().startsWith("mailto:plants@society.test?subject="), qPrintable(m_opened.last()));
            run.action("MembershipEmail1")->trigger();
            QVERIFY2(m_opened.last().startsWith("mailto:" + DefaultPublisher().Mail(tMailTo::Membership) + "?subject="),
                     qPrintable(m_opened.last()));
            QVERIFY2(run.logText().contains("Publisher.ini: MembershipEmail \"join@society.test?cc=someone@else.test\" is "
                                            "not a usable address; the built-in one stays"),
                     qPrintable(run.logText()));
            QCOMPARE(VersionFileUrl(), QStringLiteral("https://society.test/get/Plantora.ver"));
        }
        // The next program started without the file is back on the built-in addresses.
        tMainWindowRun second;
        QVERIFY(start(second));
        second.action("SocietyWeb1")->trigger();
        QCOMPARE(m_opened.last(), DefaultPublisher().homePage);
    }

    void contactMailsAndLetters()
    {
        tMainWindowRun run;
        QVERIFY(start(run));
        const QString program = run.form->ProgramName();
        run.action("FeedbackEmail1")->trigger();
        QCOMPARE(m_opened, QStringList{"mailto:" + MailAddress(tMailTo::Feedback) + "?subject=" + program +
                                       "%20Feedback&body=Enter your Plantora Feedback information here."});
        run.action("MembershipEmail1")->trigger();
        QCOMPARE(m_opened.last(), "mailto:" + MailAddress(tMailTo::Membership) +
                                      "?subject=VGS-SA%20Membership%20Enquiry&body=Enter your VGS-SA membership "
                                      "inquiry here.");
        run.action("SocietyWeb1")->trigger();
        QCOMPARE(m_opened.last(), Publisher().homePage);

        // Mail off: nothing handed on, the box shows what would have been sent.
        m_opened.clear();
        run.action("EnableEmails1")->trigger();
        run.action("SupportEmail1")->trigger();
        QVERIFY(m_opened.isEmpty());
        QCOMPARE(run.prompts.messageTexts().last(),
                 EmailDisabledText(MailAddress(tMailTo::Support), program + " Email Support",
                                   "Enter your Plantora Support inquiry here."));
        run.action("EnableEmails1")->trigger();

        run.action("FormLetterUpdates")->trigger();
        const QString letter = run.appDir + "/Data/FormLetter.txt";
        QCOMPARE(m_opened, QStringList{QUrl::fromLocalFile(letter).toString()});
        QFile f(letter);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromLocal8Bit(f.readAll()).split('\n');
        QCOMPARE(lines.value(2), "ATTN: Plantora Updates");
        QCOMPARE(lines.value(11), "Email To: " + MailAddress(tMailTo::Updates));

        // The log page to the author by way of the clipboard.
        m_opened.clear();
        run.form->LogMessageForced("first line");
        run.form->LogMessageForced("second line");
        run.form->LogMessageForced("third line");
        run.prompts.answers = {mbYes};
        run.action("EmailLogPage1")->trigger();
        QVERIFY(QApplication::clipboard()->text().contains("third line"));
        QCOMPARE(m_opened, QStringList{"mailto:" + MailAddress(tMailTo::Author) + "?subject=" + program +
                                       "%20Log%20File&body=Paste Data Here from Clipboard!"});
        run.action("ClearLogPage1")->trigger();
        run.form->LogMessageForced("only line");
        run.action("EmailLogPage1")->trigger();
        QCOMPARE(run.prompts.messageTexts().last(), "No Significant Information to Send");
        QCOMPARE(m_opened.size(), 1);
    }

    void versionCheckAgainstALocalServer()
    {
        THttpServer server;
        tMainWindowRun run;
        QVERIFY(start(run));
        TWebForm *web = run.form->WebForm();
        web->SetDownloadTimeout(700);
        const QString target = run.appDir + "/Plantora.ver";
        const struct {
            QString folder;
            bool recorded;
            const char *shown; // a message box begins so, or else the log holds it
        } cases[] = {
            {server.base() + "good", true, "Plantora and its Database are Current!"},
            {server.base() + "redirect", true, "Plantora and its Database are Current!"},
            {server.base() + "nover", false, "3012: Could Not find the Version Check string!"},
            {server.base() + "garbage", false, "3012: Could Not find the Version Check string!"},
            {server.base() + "missing", false, "3011: Could not DownLoad Version Check File: Plantora.ver"},
            {server.base() + "silent", false, "3011: Could not DownLoad Version Check File: Plantora.ver"},
            {QStringLiteral("http://127.0.0.1:%1/x").arg(refusedPort()), false,
             "3011: Could not DownLoad Version Check File: Plantora.ver"},
        };
        for (const auto &c : cases) {
            qputenv("PLANTORA_UPDATE_URL", c.folder.toUtf8());
            run.form->Settings().VerCheckDoY = -1;
            run.action("ClearLogPage1")->trigger();
            const int asked = run.prompts.asked.size();
            QSignalSpy done(web, &TWebForm::versionCheckFinished);
            QElapsedTimer t;
            t.start();
            run.action("VersionCheck1")->trigger();
            QVERIFY2(done.wait(5000), qPrintable(c.folder));
            QVERIFY(t.elapsed() < 4000);
            QCOMPARE(done.first().first().toBool(), c.recorded);
            QCOMPARE(run.form->Settings().VerCheckDoY, c.recorded ? QDate::currentDate().dayOfYear() : -1);
            const QString shown = QString::fromLatin1(c.shown);
            if (shown.startsWith("3011")) {
                QVERIFY2(run.logText().contains(shown), qPrintable(c.folder));
                QCOMPARE(run.prompts.asked.size(), asked); // the panel only, no box
                QVERIFY(!QFile::exists(target));
            } else {
                QCOMPARE(run.prompts.asked.size(), asked + 1);
                QVERIFY2(run.prompts.messageTexts().last().startsWith(shown), qPrintable(c.folder));
                QVERIFY(QFile::exists(target));
            }
            // No half-written file stays beside the program.
            const QStringList left = QDir(run.appDir).entryList({"Plantora.ver*"}, QDir::Files);
            QVERIFY(left.size() <= 1);
        }
        QVERIFY(server.requests.contains("/good/Plantora.ver"));

        // Web access off: the manual check only says so.
        run.action("EnableWeb1")->trigger();
        const int before = server.requests.size();
        run.action("VersionCheck1")->trigger();
        QVERIFY(run.prompts.messageTexts().last().startsWith("Web File Download from Plantora is DISABLED!"));
        QCOMPARE(server.requests.size(), before);
        qunsetenv("PLANTORA_UPDATE_URL");
    }

    void automaticCheckOffersTheUpdate()
    {
        THttpServer server;
        qputenv("PLANTORA_UPDATE_URL", (server.base() + "newer").toUtf8());
        tMainWindowRun run;
        run.versionCheck = true;
        run.prompts.answers = {mbOK, mbYes, mbOK}; // the alert, the update question, the success box
        QVERIFY(start(run));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(run.appDir + "/PlantoraSetup.zip"), 5000);
        QTRY_COMPARE(run.form->Settings().VerCheckDoY, QDate::currentDate().dayOfYear());
        const QStringList texts = run.prompts.messageTexts();
        QVERIFY(texts.join('\n').contains("3014: New database"));
        QVERIFY(texts.join('\n').contains("!!! Plantora UPDATE ALERT ("));
        QVERIFY(texts.last().startsWith("Download of Plantora Setup File Succeeded!\r" + server.base() +
                                        "newer/PlantoraSetup.zip"));
        // Saved, never unpacked.
        QCOMPARE(QDir(run.appDir).entryList(QDir::Files | QDir::NoDotAndDotDot).filter("Plantora").size(), 2);

        // Checked today: switching the automatic check on again does not ask the server.
        const int requests = server.requests.size();
        run.action("EnableVerCheck1")->trigger(); // off
        run.action("EnableVerCheck1")->trigger(); // on: not due
        QTest::qWait(100);
        QCOMPARE(server.requests.size(), requests);
        qunsetenv("PLANTORA_UPDATE_URL");
    }
};

QTEST_MAIN(TstWeb)
#include "tst_web.moc"
