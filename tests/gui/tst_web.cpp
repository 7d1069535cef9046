// The web form in the main window: the Selected Plant page's lookups and the
// Help menu's pages opened through a recording opener (no browser), the daily
// copyright question, disabled web access and mail, the Contact menu's mails
// and form letters, the log page sent to the author, "Web URL Definitions",
// and the version check against a local HTTP server started here.
#include "MainWindowHarness.h"
#include "core/db/PlantDatabase.h"
#include "core/dbf/DBFEngine.h"
#include "core/web/Mail.h"
#include "core/web/Publisher.h"
#include "core/web/VersionCheck.h"
#include "core/web/WebSites.h"
#include "gui/info/InfoUnit.h"
#include "gui/search/NamesHistoryCombo.h"
#include "gui/search/NamesSearchView.h"
#include "gui/search/NumberListPages.h"
#include "core/help/HelpContexts.h"
#include "gui/photos/PhotoForm.h"
#include "gui/photos/PhotoInfo.h"
#include "gui/shell/MsgPanel.h"
#include "gui/web/WebUnit.h"

#include <QApplication>
#include <QClipboard>
#include <QMenuBar>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>

#include <memory>

namespace {

// A small HTTP server on 127.0.0.1: the path's first folder chooses the answer.
class THttpServer : public QObject {
public:
    // Listens on the loopback address with no port given, so the system picks a free one and
    // base() reports it. Each connection gets its own heap buffer that collects the request until
    // the blank line that ends the headers. One answer is then chosen from the path.
    THttpServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                // The buffer is shared by the two lambdas below and deleted by the disconnected
                // handler, so it lasts as long as the socket's connection.
                auto *buffer = new QByteArray;
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] {
                    buffer->append(s->readAll());
                    // A request may arrive over several reads. Nothing is answered until the
                    // headers' closing blank line is in, so a partial request line is never
                    // parsed.
                    if (!buffer->contains("\r\n\r\n"))
                        return;
                    // The path is the second space-separated word of the request line: "GET
                    // /good/Plantora.ver HTTP/1.1" gives "/good/Plantora.ver". It is recorded in
                    // requests before the answer, so tests see what was asked even when no answer
                    // follows.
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
    // The URL ends in a slash, so a test appends a folder such as "good", and the checks below
    // show the program adds its own file name under it.
    QString base() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort()); }
    // Every request path in arrival order, across all connections. Tests compare its size before
    // and after an action to show that no request was made.
    QStringList requests;

private:
    // Content-Length is the body's size, and Connection: close plus the disconnect mark the end.
    // Extra headers, such as a Location, go between the fixed ones and the blank line.
    static void reply(QTcpSocket *s, const QByteArray &status, const QByteArray &body, const QByteArray &extra = {})
    {
        s->write("HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(body.size()) +
                 "\r\nConnection: close\r\n" + extra + "\r\n" + body);
        // disconnectFromHost lets pending written data go out before closing, so the reply is not
        // cut short.
        s->disconnectFromHost();
    }
    // Folders are matched by prefix. For "/good/" and "/newer/" the setup archive's name is tested
    // first, so one folder serves both the version file and the download.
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
        else if (path.startsWith("/huge/"))
            reply(s, "200 OK", "Plantora=2099.1.0.0\r\n" + QByteArray(1 << 20, 'x')); // its length announced
        else if (path.startsWith("/hugeraw/")) {
            // No length: only the bytes counted tell.
            s->write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nPlantora=2099.1.0.0\r\n" + QByteArray(1 << 20, 'x'));
            // Without Content-Length the body ends only when the connection closes. The client can
            // then learn the size only by counting, here 1 << 20 = 1048576 bytes after the version
            // line.
            s->disconnectFromHost();
        } else if (path.startsWith("/slow/"))
            trickle(s, kSlowChunks, true);
        else if (path.startsWith("/stall/"))
            trickle(s, kSlowChunks, false);
        else
            reply(s, "404 Not Found", "<html><body>Not Found</body></html>");
    }
    // A body of chunks, one every kChunkMs: all of them, or half and then
    // silence with the connection left open.
    static void trickle(QTcpSocket *s, int chunks, bool finish)
    {
        // With kSlowChunks = 12 chunks of 4096 bytes, the announced length is 49152 bytes, whether
        // or not all of them are sent.
        const QByteArray chunk(kChunkSize, 'z');
        s->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(qint64(chunk.size()) * chunks) +
                 "\r\nConnection: close\r\n\r\n");
        // The timer is a child of the socket and goes with it. The counter is shared so the lambda
        // keeps its count across ticks.
        auto *timer = new QTimer(s);
        auto sent = std::make_shared<int>(0);
        QObject::connect(timer, &QTimer::timeout, s, [s, timer, sent, chunk, chunks, finish] {
            // A finishing trickle sends all 12 chunks, one per 150 ms tick, and disconnects on the
            // 13th tick, about 1.95 s after it starts. A stalling one stops after 12 / 2 = 6
            // chunks (24576 of 49152 bytes) and leaves the socket open, so only the client's own
            // limit can end it.
            if (*sent == (finish ? chunks : chunks / 2)) {
                timer->stop();
                if (finish)
                    s->disconnectFromHost();
                return;
            }
            s->write(chunk);
            ++*sent;
        });
        timer->start(kChunkMs);
    }
    // Held by value, so the listener closes when the test's server object goes out of scope.
    QTcpServer m_server;

public:
    // These three values set the trickle's pace. setupArchiveStreamsWithAStallLimit compares the
    // saved file's size with kSlowChunks * kChunkSize.
    static constexpr int kSlowChunks = 12;
    static constexpr int kChunkSize = 4096;
    static constexpr int kChunkMs = 150;
};

// A port nobody listens on.
quint16 refusedPort()
{
    // The server gets a free port and is destroyed on return, which closes it, so a later
    // connection to that port is refused.
    QTcpServer s;
    s.listen(QHostAddress::LocalHost);
    return s.serverPort();
}

// Returns an empty string when the file cannot be opened, so a contains() check on it then fails.
QString storedText(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Switches the sales-only filter off first when it is on, since it could hide the plant. Then it
// searches by plant number. Callers wait for the info form with QTRY_COMPARE because the result is
// not read at once.
void listPlant(tMainWindowRun &run, int plant)
{
    if (run.action("SalesOnly1")->isChecked())
        run.action("SalesOnly1")->trigger();
    run.action("PlantNumberSearch1")->trigger();
    run.view().NamesView()->PlantNumbers()->NumberBox()->setEditText(QString::number(plant));
    run.action("Start1")->trigger();
}

} // namespace

// Each test slot builds its own main window run from sample copies and replaces the URL opener.
// Pages, mails and local files handed to the system are therefore recorded in m_opened instead of
// being opened.
class TstWeb : public QObject {
    Q_OBJECT

    TSampleCopies m_copies;
    // URLs given to the opener since the last start() or clear(), in order.
    QStringList m_opened;

    // Returns false when the copies cannot be set up, leaving the opener untouched. prepare gets
    // the data folder path, where tests edit tables or write files beside it. The opener returns
    // true, so the program treats every URL as opened.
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

    // Scans plant numbers from 1 up to MaxPlantNo. It returns the first valid one whose
    // description number is above 0 and that passes test. 0 means none was found, which callers
    // check.
    int plantWhere(TPlantDatabase &db, const std::function<bool(int)> &test)
    {
        for (int p = 1; p <= db.MaxPlantNo(); ++p)
            if (db.IsValidPlantNo(p) && db.GetGoodDescrNo(p) > 0 && test(p))
                return p;
        return 0;
    }

private Q_SLOTS:
    // Clears any update URL from the environment, so only tests that set it point the checks at
    // the local server.
    void initTestCase()
    {
        START_OVER_SAMPLE_COPIES(m_copies);
        qunsetenv("PLANTORA_UPDATE_URL");
    }

    void selectedPlantLookups()
    {
        tMainWindowRun run;
        // The name index's ids of the plants: 100000 + the plant number.
        QVERIFY(start(run, [](const QString &data) {
            // Rewrites every record of the name table so TAXON_ID is 100000 plus its PLANT_NO:
            // plant 42 gets 100042. The taxon lookup below must read that value back.
            TDBFEngine engine;
            QCOMPARE(engine.InitAll(data), 0);
            int count = 0;
            QCOMPARE(engine.OpenCount(VGPLNAME, DBFReadWrite, count), 0);
            for (int r = 1; r <= count; ++r) {
                QCOMPARE(engine.ReadRecord(VGPLNAME, r), 0);
                char type = 0;
                QByteArray number;
                engine.GetField(VGPLNAME, r, "PLANT_NO", type, number);
                // The field comes back as padded text, hence the trim before the conversion.
                engine.PutIntegerByName(VGPLNAME, "TAXON_ID", 100000 + number.trimmed().toInt());
                QCOMPARE(engine.WriteRecord(VGPLNAME, r), 0);
            }
            QCOMPARE(engine.Close(VGPLNAME), 0);
        }));
        TPlantDatabase &db = run.form->Database();
        // A name qualifies when it splits into usable parts and has exactly one space. Genus and
        // species are then single words and the URLs built below are predictable.
        const auto twoWords = [&](int p) {
            QString name, update;
            bool d = false, ph = false;
            int newPlant = 0;
            db.Plants().GetPlantData(p, name, update, d, ph, newPlant);
            return SplitPlantName(name).Usable() && name.count(' ') == 1;
        };
        // Prefers a plant with an APNI taxon and no ACRA taxon, and falls back to any two-word
        // plant without an ACRA taxon.
        int plant = plantWhere(db, [&](int p) { return db.GetAPNItaxon(p) > 0 && db.GetACRAtaxon(p) == 0 && twoWords(p); });
        if (plant == 0)
            plant = plantWhere(db, [&](int p) { return db.GetACRAtaxon(p) == 0 && twoWords(p); });
        QVERIFY(plant > 0);
        listPlant(run, plant);
        TInfoForm *info = run.view().Info();
        // The info form fills in after the search, so the test waits for the plant number instead
        // of reading it at once.
        QTRY_COMPARE(info->InfoPlant().PlantNumber, plant);
        const tNameParts name = SplitPlantName(info->InfoPlant().PlantName);
        QVERIFY(name.Usable());

        // The agreement is asked once a day: declined, nothing opens and it is asked again.
        run.prompts.answers = {mbNo};
        info->Action("APIILookup1")->trigger();
        QVERIFY(m_opened.isEmpty());
        QVERIFY(run.prompts.messageTexts().last().contains("COPYRIGHT CONDITIONS"));
        // After Yes the same lookup opens once. asked keeps the prompt count so that later the
        // test can show no question follows on the same day.
        run.prompts.answers = {mbYes};
        info->Action("APIILookup1")->trigger();
        const int asked = run.prompts.asked.size();
        QCOMPARE(m_opened.size(), 1);
        // This site takes the full species with its spaces turned into '+'. Most lookups below use
        // species1 alone.
        QCOMPARE(m_opened.last(), "https://www.anbg.gov.au/cgi-bin/apiiName?simple_name=" + name.genus + "+" +
                                      QString(name.species).replace(' ', '+'));

        // Each case is checked by prefix only, since a lookup may add more after its template.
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
            {"VicFloraLookup1", "https://vicflora.rbg.vic.gov.au/flora/search?q=" + name.genus + "%20" +
                                    QString(name.species).replace(' ', "%20")},
            {"FlikrLookup1", "https://www.flickr.com/search/?sort=relevance&text=" + name.genus + "+" + name.species1},
            {"GoogleLookup1", "https://www.google.com/search?hl=en&as_q=" + name.genus + "+" + name.species1 +
                                  "&gws_rd=ssl"},
            {"ANBGPortal1", "https://www.anbg.gov.au"},
            {"ANBGDatabases1", "https://www.anbg.gov.au/cpbr/databases/index.html"},
        };
        for (const auto &c : cases) {
            // Cleared per case so each action must add exactly one URL of its own.
            m_opened.clear();
            info->Action(QLatin1String(c.action))->trigger();
            QCOMPARE(m_opened.size(), 1);
            QVERIFY2(m_opened.last().startsWith(c.url), qPrintable(QString(c.action) + ": " + m_opened.last()));
        }
        QCOMPARE(run.prompts.asked.size(), asked); // agreed today: not asked again
        // The APNI id joins the template's query as a parameter of its own.
        m_opened.clear();
        // The id is appended as "&taxon_id=" after the built-in template, giving
        // "...&taxon_id=100042" for plant 42.
        info->Action("APNITaxonLookup1")->trigger();
        QCOMPARE(db.GetAPNItaxon(plant), 100000 + plant);
        QCOMPARE(m_opened, QStringList{QString::fromLatin1(WebSiteEntry(tWebSite::Apni).url) + "&taxon_id=" +
                                       QString::number(100000 + plant)});

        // Web access off: the lookup shows what it would have opened.
        run.action("EnableWeb1")->trigger();
        m_opened.clear();
        // EnableWeb1 toggles: the trigger above turned web access off, and the box repeats the
        // requested URL after its banner.
        info->Action("GoogleLookup1")->trigger();
        QVERIFY(m_opened.isEmpty());
        QVERIFY(run.prompts.messageTexts().last().startsWith(
            "<<<<< Web Browser Access from Plantora is Disabled! >>>>>\r\rRequested URL: https://www.google.com/"));
        // The second trigger restores web access for the rest of the test.
        run.action("EnableWeb1")->trigger();

        // An ACRA id: the prefix, three digits at least, ".html".
        const int cultivar = plantWhere(db, [&](int p) { return db.GetACRAtaxon(p) > 0; });
        // Skipped when the sample data has no plant with an ACRA id.
        if (cultivar > 0) {
            listPlant(run, cultivar);
            QTRY_COMPARE(info->InfoPlant().PlantNumber, cultivar);
            m_opened.clear();
            info->Action("ACRALookup1")->trigger();
            QCOMPARE(m_opened, QStringList{AcraUrl("https://www.anbg.gov.au/acra/descriptions/acc",
                                                   db.GetACRAtaxon(cultivar))});
        }

        // The templates edited in "Web URL Definitions" are the ones used. The
        // longest template is in sight whole, and the dialog says how long
        // the changes last.
        bool wholeInSight = false;
        QString note;
        // The dialog is modal, so the trigger below does not return until it closes. The
        // zero-delay timer, queued first, fires inside the dialog's own event loop, finds it as
        // the active modal widget and drives it.
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<TWebURLsDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            note = dialog->findChild<QLabel *>("WebURLsNote")->text();
            // The row is picked by the enum's value, so the list is expected in tWebSite's order.
            dialog->findChild<QListWidget *>("WebSiteList")->setCurrentRow(int(tWebSite::Apni));
            QApplication::processEvents();
            QPlainTextEdit *original = dialog->OriginalUrl();
            // A zero maximum on both scroll bars means the whole built-in template fits in the box
            // without scrolling.
            wholeInSight = original->toPlainText() == QLatin1String(WebSiteEntry(tWebSite::Apni).url) &&
                           original->verticalScrollBar()->maximum() == 0 &&
                           original->horizontalScrollBar()->maximum() == 0;
            dialog->findChild<QListWidget *>("WebSiteList")->setCurrentRow(int(tWebSite::Google));
            // The new-URL box is marked only once text has been put into it.
            QVERIFY(!dialog->NewUrlMarked());
            dialog->NewUrl()->setPlainText("https://search.example.org/?q=<Genus>+<Species1>");
            QVERIFY(dialog->NewUrlMarked());
            // Leaves the edited row before accepting all changes.
            dialog->findChild<QListWidget *>("WebSiteList")->setCurrentRow(0);
            dialog->findChild<QPushButton *>("AcceptAllButton")->click();
        });
        info->Action("DefineWebURLs1")->trigger();
        // The flags are checked after the trigger returns, since a failed QVERIFY inside the
        // lambda only ends the lambda.
        QVERIFY(wholeInSight);
        QVERIFY2(note.contains("until Plantora is closed") && note.contains("built-in"), qPrintable(note));
        m_opened.clear();
        // The edited template now replaces the built-in one for this lookup.
        info->Action("GoogleLookup1")->trigger();
        QCOMPARE(m_opened.size(), 1);
        QVERIFY(m_opened.last().startsWith("https://search.example.org/?q=" + name.genus + "+"));
    }

    void helpMenuPagesAndDictionaries()
    {
        tMainWindowRun run;
        // An empty dictionary page is created in a Dictionaries folder above the data folder; only
        // its existence counts. It enables the offline entry, while the online entry, with no
        // WEBdictionaries.html, stays disabled.
        QVERIFY(start(run, [](const QString &data) {
            QDir(data).mkpath("../Dictionaries");
            QFile f(data + "../Dictionaries/VGSdictionaries.html");
            QVERIFY(f.open(QIODevice::WriteOnly));
        }));
        QVERIFY(run.action("OfflineDictionaries1")->isEnabled());
        QVERIFY(!run.action("OnlineDictionaries1")->isEnabled());
        // A local page opens with web access off.
        run.action("EnableWeb1")->trigger();
        // Web access is off from the trigger above, yet the local page still opens.
        run.action("OfflineDictionaries1")->trigger();
        QCOMPARE(m_opened.size(), 1);
        QVERIFY(m_opened.last().startsWith("file:///"));
        QVERIFY(m_opened.last().endsWith("/Dictionaries/VGSdictionaries.html"));
        // Exactly three slashes: the absolute path must not add another one after the scheme.
        QVERIFY(!m_opened.last().startsWith("file:////"));
        run.action("EnableWeb1")->trigger();

        // Yes is queued for any question the soil pH entry asks before opening.
        run.prompts.answers = {mbYes};
        run.action("SoilpH1")->trigger();
        QCOMPARE(m_opened.last(), QString::fromLatin1(WebSiteEntry(tWebSite::SoilPh).url));

        // A page the system cannot open is said on the message panel.
        run.form->WebForm()->SetUrlOpener([](const QString &) { return false; });
        run.action("SoilpH1")->trigger();
        QVERIFY2(run.form->MsgForm()->MessageText().startsWith("Could not open:\r" +
                                                               QString::fromLatin1(WebSiteEntry(tWebSite::SoilPh).url)),
                 qPrintable(run.form->MsgForm()->MessageText()));
        // The recording opener is put back for the rest of the test.
        run.form->WebForm()->SetUrlOpener([this](const QString &url) {
            m_opened.append(url);
            return true;
        });

        // Another folder: both files tested again, the question asked, Yes saves.
        const QString other = run.appDir + "/OtherDict/";
        QDir().mkpath(other);
        QFile online(other + "WEBdictionaries.html");
        QVERIFY(online.open(QIODevice::WriteOnly));
        online.close();
        // texts supplies the folder typed into the path prompt, and Yes agrees to saving it.
        run.prompts.texts = {other};
        run.prompts.answers = {mbYes};
        run.action("DictSource1")->trigger();
        QVERIFY(!run.action("OfflineDictionaries1")->isEnabled());
        QVERIFY(run.action("OnlineDictionaries1")->isEnabled());
        QVERIFY(run.prompts.messageTexts().last().startsWith("The Path to the Dictionaries has changed."));
        // The preferences file is read back as INI, and a DictPath key is looked for under any
        // group.
        QSettings saved(run.form->PrefsFileName(), QSettings::IniFormat);
        QVERIFY(saved.allKeys().join(' ').contains("DictPath"));

        // The page of online dictionaries is a local file too: it opens with web access off.
        run.action("EnableWeb1")->trigger();
        QVERIFY(run.action("OnlineDictionaries1")->isEnabled());
        m_opened.clear();
        run.action("OnlineDictionaries1")->trigger();
        QCOMPARE(m_opened, QStringList{"file://" + other + "WEBdictionaries.html"});
        run.action("EnableWeb1")->trigger();
    }

    // A society that hands the program out names its own pages and addresses
    // beside the program; a slip in one value leaves it unset and says so.
    void publisherFileNamesTheAddresses()
    {
        {
            tMainWindowRun run;
            // Publisher.ini is written in the folder above the data folder. Two values are meant
            // to fail: the membership address carries a second recipient in a query, and the
            // support address is refused as well, as the log lines below show.
            QVERIFY(start(run, [](const QString &dataDir) {
                QFile f(dataDir + "../Publisher.ini");
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write("[Publisher]\nHomePage=https://society.test/\nFeedbackEmail=plants@society.test\n"
                        "MembershipEmail=join@society.test?cc=someone@else.test\nDownloadFolder=https://society.test/get\n"
                        "SupportEmail=support@example.org\n");
            }));
            run.action("SocietyWeb1")->trigger();
            QCOMPARE(m_opened.last(), QStringLiteral("https://society.test/"));
            run.action("FeedbackEmail1")->trigger();
            QVERIFY2(m_opened.last().startsWith("mailto:plants@society.test?subject="), qPrintable(m_opened.last()));
            m_opened.clear();
            // Each refused entry opens nothing and says in a box that no address is configured.
            for (const char *refused : {"MembershipEmail1", "SupportEmail1"}) {
                run.action(refused)->trigger();
                QVERIFY(m_opened.isEmpty());
                QVERIFY2(run.prompts.messageTexts().last().startsWith("No address is configured for"),
                         qPrintable(run.prompts.messageTexts().last()));
            }
            const QString log = run.logText();
            QVERIFY2(log.contains("Publisher.ini: MembershipEmail \"join@society.test?cc=someone@else.test\" is not a "
                                  "usable address; it is not used"),
                     qPrintable(log));
            QVERIFY2(log.contains("Publisher.ini: SupportEmail \"support@example.org\" is not a usable address"),
                     qPrintable(log));
            // The version file's URL is the download folder with "/" and the version file's name
            // appended.
            QCOMPARE(VersionFileUrl(), QStringLiteral("https://society.test/get/Plantora.ver"));
        }
        // The next program started without the file has no addresses at all.
        tMainWindowRun second;
        QVERIFY(start(second));
        second.action("SocietyWeb1")->trigger();
        QVERIFY(m_opened.isEmpty());
        QCOMPARE(second.prompts.messageTexts().last(), NoAddressText("VGS-SA Web"));
    }

    // Without a publisher nothing is asked of a host that does not exist: the
    // automatic check logs one line why it does not run, and the manual
    // check, the downloads and every Contact entry say nothing is configured.
    void withoutAPublisherNothingIsReachedFor()
    {
        tMainWindowRun run;
        // versionCheck turns the automatic check on at start. The short wait gives it time to log
        // its one line.
        run.versionCheck = true;
        QVERIFY(start(run));
        QTest::qWait(50);
        QCOMPARE(run.logText().count(NoDownloadFolderLogLine()), 1);
        // The download failure code seen in the other tests must not appear: no download was
        // tried.
        QVERIFY2(!run.logText().contains("3011"), qPrintable(run.logText()));
        QVERIFY(run.prompts.asked.isEmpty());
        QVERIFY(!run.form->MsgForm()->MessageText().contains("3011"));

        // The manual check shows the same text and carries the version-checking help context.
        run.action("VersionCheck1")->trigger();
        QCOMPARE(run.prompts.messageTexts().last(), NoDownloadFolderText());
        QCOMPARE(run.prompts.asked.last().helpContext, int(HelpContext::VersionChecking));
        run.action("DownloadSetup1")->trigger();
        QCOMPARE(run.prompts.messageTexts().last(), NoDownloadFolderText());
        QVERIFY(!QFile::exists(run.appDir + "/Plantora.ver"));

        // Each entry must add exactly one prompt, whose text is made from that entry's own menu
        // text.
        for (const char *entry : {"SupportEmail1", "FeedbackEmail1", "UpdatesEmail1", "GeneralEmail1",
                                  "MembershipEmail1", "FormLetterSupport", "UpdateWebSite1", "SocietyWeb1"}) {
            const int asked = run.prompts.asked.size();
            run.action(entry)->trigger();
            QCOMPARE(run.prompts.asked.size(), asked + 1);
            QCOMPARE(run.prompts.messageTexts().last(), NoAddressText(run.action(entry)->text()));
        }
        // Three lines are logged so the log page has enough to send. The later test shows a single
        // line is refused, so here the refusal must come from the missing address.
        run.form->LogMessageForced("first line");
        run.form->LogMessageForced("second line");
        run.form->LogMessageForced("third line");
        run.action("EmailLogPage1")->trigger();
        QVERIFY(run.prompts.messageTexts().last().startsWith("No address is configured for"));
        QVERIFY(m_opened.isEmpty());
        // No form letter is written either.
        QVERIFY(!QFile::exists(run.appDir + "/Data/FormLetter.txt"));
    }

    void contactMailsAndLetters()
    {
        tMainWindowRun run;
        QVERIFY(start(run, [](const QString &dataDir) {
            QFile f(dataDir + "../Publisher.ini");
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Every contact address is configured here, including the author's, which the log page
            // uses.
            f.write("[Publisher]\nHomePage=https://society.test/\nSupportEmail=support@society.test\n"
                    "FeedbackEmail=feedback@society.test\nUpdatesEmail=updates@society.test\n"
                    "MembershipEmail=join@society.test\nAuthorEmail=author@society.test\n");
        }));
        // "Contact Us..." once: in the Help menu, not also on the menu bar.
        int contactEntries = 0;
        // Counts matching entries on the menu bar and in the Help menu together; exactly one is
        // allowed.
        for (QAction *a : run.form->menuBar()->actions())
            contactEntries += a->text() == "Contact Us...";
        for (QAction *a : run.form->Menu("HelpMenu")->actions())
            contactEntries += a->text() == "Contact Us...";
        QCOMPARE(contactEntries, 1);

        // Subjects name the program as it is written.
        run.action("FeedbackEmail1")->trigger();
        // The subject's spaces are written as %20, while the body keeps its spaces.
        QCOMPARE(m_opened, QStringList{"mailto:feedback@society.test?subject=Plantora%20Feedback&body=Enter your "
                                       "Plantora Feedback information here."});
        run.action("MembershipEmail1")->trigger();
        QCOMPARE(m_opened.last(), "mailto:join@society.test?subject=VGS-SA%20Membership%20Enquiry&body=Enter your "
                                  "VGS-SA membership inquiry here.");
        run.action("SocietyWeb1")->trigger();
        QCOMPARE(m_opened.last(), QStringLiteral("https://society.test/"));

        // Mail off: nothing handed on, the box shows what would have been sent.
        m_opened.clear();
        // EnableEmails1 toggles: this trigger turns mail off, and the one after the check turns it
        // back on.
        run.action("EnableEmails1")->trigger();
        run.action("SupportEmail1")->trigger();
        QVERIFY(m_opened.isEmpty());
        QCOMPARE(run.prompts.messageTexts().last(),
                 EmailDisabledText("support@society.test", "Plantora Email Support",
                                   "Enter your Plantora Support inquiry here."));
        run.action("EnableEmails1")->trigger();

        // The form letter is written into the Data folder and handed to the opener as a local file
        // URL.
        run.action("FormLetterUpdates")->trigger();
        const QString letter = run.appDir + "/Data/FormLetter.txt";
        QCOMPARE(m_opened, QStringList{QUrl::fromLocalFile(letter).toString()});
        QFile f(letter);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Split on '\n', so index 2 is the third line and index 11 the twelfth.
        const QStringList lines = QString::fromLocal8Bit(f.readAll()).split('\n');
        QCOMPARE(lines.value(2), "ATTN: Plantora Updates");
        QCOMPARE(lines.value(11), QStringLiteral("Email To: updates@society.test"));

        // The log page to the author by way of the clipboard.
        m_opened.clear();
        run.form->LogMessageForced("first line");
        run.form->LogMessageForced("second line");
        run.form->LogMessageForced("third line");
        // Yes is given to the prompt that comes before the mail.
        run.prompts.answers = {mbYes};
        run.action("EmailLogPage1")->trigger();
        // The log goes to the clipboard, and the mail's body only asks for it to be pasted.
        QVERIFY(QApplication::clipboard()->text().contains("third line"));
        QCOMPARE(m_opened, QStringList{"mailto:author@society.test?subject=Plantora%20Log%20File&body=Paste Data Here "
                                       "from Clipboard!"});
        // After clearing, one line is not enough to send: a box says so, and no second mail is
        // opened.
        run.action("ClearLogPage1")->trigger();
        run.form->LogMessageForced("only line");
        run.action("EmailLogPage1")->trigger();
        QCOMPARE(run.prompts.messageTexts().last(), "No Significant Information to Send");
        QCOMPARE(m_opened.size(), 1);
    }

    // A mail address read from a photo folder's information file becomes a
    // mail only when it is one plain address.
    void photoInformationMailIsChecked()
    {
        tMainWindowRun run;
        QVERIFY(start(run));
        TPhotoInfo *photoInfo = run.form->PhotoForm()->Info();
        const struct {
            const char *line;
            const char *opened; // nullptr: refused
        } cases[] = {
            {"someone@society.test", "mailto:someone@society.test?subject=Plantora%20Photograph"},
            {"mailto:someone@society.test", "mailto:someone@society.test?subject=Plantora%20Photograph"},
            {"someone@society.test?cc=other@else.test", nullptr},
            {"someone@society.test&body=x", nullptr},
            {"a@b.test, c@d.test", nullptr},
            {"javascript:alert(1)", nullptr},
        };
        for (const auto &c : cases) {
            m_opened.clear();
            const int asked = run.prompts.asked.size();
            // The info text's lines are separated by '\r'. The Email line comes last, so the click
            // targets row RowsUsed() - 1.
            photoInfo->InfoDialog(QStringLiteral("Photographer: someone\rEmail: ") + QLatin1String(c.line));
            photoInfo->WebEmailClick(photoInfo->RowsUsed() - 1);
            // A bare address and the same address with "mailto:" give the same mail URL. A query,
            // a second address or another scheme refuses the line.
            if (c.opened) {
                QCOMPARE(m_opened, QStringList{QLatin1String(c.opened)});
            } else {
                // Shown as plain text, not as a link: a click opens nothing.
                QVERIFY2(m_opened.isEmpty(), c.line);
                // A refused line raises no prompt either.
                QCOMPARE(run.prompts.asked.size(), asked);
            }
        }
    }

    // "Version Check" from the menu compares as the automatic check does:
    // the publisher's alert first, then "Current!" only for a version that is
    // not newer than this one, the update question otherwise.
    void versionCheckAgainstALocalServer()
    {
        // Declared first, so it outlives the window run in this scope.
        THttpServer server;
        tMainWindowRun run;
        QVERIFY(start(run));
        TWebForm *web = run.form->WebForm();
        // Limits for the downloads in this test; each case must still finish within the spy's 5 s
        // wait.
        web->SetDownloadLimits(700, 1500);
        const QString target = run.appDir + "/Plantora.ver";
        // The build macro's version string is quoted in the update question beside the server's
        // version.
        const QString local = QStringLiteral(PLANTORA_PROJECT_VERSION);
        const QString failed = "3011: Could not DownLoad Version Check File: Plantora.ver";
        const QString missing = "3012: Could Not find the Version Check string!";
        const QString current = "Plantora and its Database are Current!";
        // A check that could not be made says so, and why, in a box of its own.
        const QString notMade = "The Version Check could not be made.\r\r";
        const QString unreachable = notMade + "The server \"127.0.0.1\" could not be reached.\r(";
        const QString tooLarge = notMade + "The file \"Plantora.ver\" from \"127.0.0.1\" is larger than it can be";
        const struct {
            QString folder;
            bool recorded;
            QStringList shown; // every box asked, in order, by its beginning
        } cases[] = {
            {server.base() + "good", true, {"3014: Test alert", current + "\r(Or even newer"}},
            {server.base() + "newer", true, {"3014: New database", UpdateQuestion("VGS & DB", local, "2099.12.9.99")}},
            {server.base() + "redirect", true, {"3014: Test alert", current}},
            {server.base() + "nover", false, {missing}},
            {server.base() + "garbage", false, {missing}},
            {server.base() + "missing",
             false,
             {notMade + "The server \"127.0.0.1\" answered, but the file \"Plantora.ver\" is missing there.\r(HTTP 404"}},
            {server.base() + "silent", false, {unreachable + "no answer in time)"}},
            {server.base() + "huge", false, {tooLarge}},
            {server.base() + "hugeraw", false, {tooLarge}},
            {QStringLiteral("http://127.0.0.1:%1/x").arg(refusedPort()), false, {unreachable + "Connection refused)"}},
        };
        for (const auto &c : cases) {
            // The environment variable points the check at this case's folder on the local server.
            qputenv("PLANTORA_UPDATE_URL", c.folder.toUtf8());
            // -1 marks the check as not made, so the day of year stored afterwards shows whether
            // it was recorded.
            run.form->Settings().VerCheckDoY = -1;
            run.action("ClearLogPage1")->trigger();
            const int asked = run.prompts.asked.size();
            // OK closes the alert and No declines any update question, so no setup download
            // starts.
            run.prompts.answers = {mbOK, mbNo};
            QSignalSpy done(web, &TWebForm::versionCheckFinished);
            run.action("VersionCheck1")->trigger();
            // 5000 ms bounds each case, including the silent server that never answers.
            QVERIFY2(done.wait(5000), qPrintable(c.folder));
            QCOMPARE(done.first().first().toBool(), c.recorded);
            // Only a recorded check stores today's day of year (1 to 366); a failed one leaves -1.
            QCOMPARE(run.form->Settings().VerCheckDoY, c.recorded ? QDate::currentDate().dayOfYear() : -1);
            // Only the boxes asked during this case count, starting from the index saved before
            // the trigger.
            const QStringList texts = run.prompts.messageTexts().mid(asked);
            QCOMPARE(texts.size(), c.shown.size());
            for (int i = 0; i < texts.size(); ++i)
                QVERIFY2(texts[i].startsWith(c.shown[i]), qPrintable(c.folder + ": " + texts[i]));
            // Cases whose first box says the check could not be made must also log the download
            // failure and leave no version file, even one saved by an earlier case. The others
            // keep it, including a file without a version string.
            if (c.shown.first().startsWith(notMade)) {
                QVERIFY2(run.logText().contains(failed), qPrintable(c.folder));
                QVERIFY(!QFile::exists(target));
            } else {
                QVERIFY(QFile::exists(target));
            }
            // No half-written file stays beside the program.
            const QStringList left = QDir(run.appDir).entryList({"Plantora.ver*"}, QDir::Files);
            // At most one matching name, so no temporary or partial copy survives beside the
            // program.
            QVERIFY(left.size() <= 1);
        }
        // The folder gets the version file's name appended to it.
        QVERIFY(server.requests.contains("/good/Plantora.ver"));

        // Web access off: the manual check only says so.
        run.action("EnableWeb1")->trigger();
        // Web access is now off, so the request count must not change.
        const int before = server.requests.size();
        run.action("VersionCheck1")->trigger();
        QVERIFY(run.prompts.messageTexts().last().startsWith("Web File Download from Plantora is DISABLED!"));
        QCOMPARE(server.requests.size(), before);
        // Removed so later tests do not reach this test's server, which is gone once the test
        // ends.
        qunsetenv("PLANTORA_UPDATE_URL");
    }

    // Offline, with a publisher's download folder named: the automatic check
    // fails once and then waits its days, as a completed check does, instead
    // of flashing its failure at every start.
    void failedAutomaticCheckWaitsItsDays()
    {
        // The folder sits on a port nothing listens on, so the start-up download is refused.
        const QString folder = QStringLiteral("http://127.0.0.1:%1/get").arg(refusedPort());
        const QString failed = "3011: Could not DownLoad Version Check File: Plantora.ver";
        QString appDir, home;
        {
            tMainWindowRun run;
            run.versionCheck = true;
            QVERIFY(start(run, [&folder](const QString &dataDir) {
                QFile f(dataDir + "../Publisher.ini");
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write("[Publisher]\nDownloadFolder=" + folder.toUtf8() + "\n");
            }));
            appDir = run.appDir;
            home = run.home;
            // Waits up to 5 s for the failure to be logged, then requires that it was logged only
            // once.
            QTRY_VERIFY_WITH_TIMEOUT(run.logText().contains(failed), 5000);
            QCOMPARE(run.logText().count(failed), 1);
            // No box at start-up: the panel and the log carry it.
            QVERIFY2(run.prompts.asked.isEmpty(), qPrintable(run.prompts.messageTexts().join('|')));
            // Yes is queued for any prompt raised on closing.
            run.prompts.answers = {mbYes};
            QVERIFY(run.form->close());
            // Today's day of year is stored although the check failed. This is what makes the next
            // start skip it.
            QVERIFY(storedText(run.form->PrefsFileName())
                        .contains(QStringLiteral("VerCheckDoY=%1").arg(QDate::currentDate().dayOfYear())));
        }
        // The second run reuses the first run's application folder and home, so it reads the
        // preferences saved on close. It is started directly, without this class's start().
        tMainWindowRun again;
        again.appDir = appDir;
        again.home = home;
        again.versionCheck = true;
        QVERIFY(again.start());
        // 300 ms gives an automatic check time to run, if it were due.
        QTest::qWait(300);
        QVERIFY2(!again.logText().contains("3011"), qPrintable(again.logText()));
        QVERIFY(!again.form->MsgForm()->MessageText().contains("3011"));
        QVERIFY(!QFile::exists(appDir + "/Plantora.ver"));
    }

    // The setup archive streams in for as long as bytes keep coming, longer
    // than the limit on silence, with its progress on the message panel; a
    // line gone silent ends it with nothing left behind.
    void setupArchiveStreamsWithAStallLimit()
    {
        THttpServer server;
        tMainWindowRun run;
        QVERIFY(start(run));
        TWebForm *web = run.form->WebForm();
        // Both limits are 700 here.
        web->SetDownloadLimits(700, 700);
        const QString target = run.appDir + "/PlantoraSetup.zip";

        // The slow folder sends 12 chunks 150 ms apart, about 1.8 s in all.
        qputenv("PLANTORA_UPDATE_URL", (server.base() + "slow").toUtf8());
        QSignalSpy done(web, &TWebForm::setupDownloadFinished);
        QElapsedTimer t;
        t.start();
        run.action("DownloadSetup1")->trigger();
        TMsgForm *panel = run.form->MsgForm();
        // Within 3 s the progress bar must be shown and have moved. The signal has not come yet
        // and the position is below the maximum, so progress is caught midway.
        QTRY_VERIFY_WITH_TIMEOUT(panel->GetBarVisible() && panel->GetBarPosition() > 0, 3000);
        QVERIFY(done.isEmpty());
        const int partway = panel->GetBarPosition();
        QVERIFY2(partway < panel->GetBarMaximum(), qPrintable(QString::number(partway)));
        QVERIFY(done.wait(10000));
        QVERIFY(done.first().first().toBool());
        QVERIFY(t.elapsed() > 1000); // longer than the limit on silence
        // 12 × 4096 = 49152 bytes, the whole announced body.
        QCOMPARE(QFileInfo(target).size(), qint64(THttpServer::kSlowChunks) * THttpServer::kChunkSize);
        QVERIFY(run.prompts.messageTexts().last().startsWith("Download of Plantora Setup File Succeeded!"));
        QVERIFY(!panel->GetBarVisible());

        // The stall folder sends 6 chunks and then nothing, with the connection left open, so only
        // the silence limit can end the download.
        qputenv("PLANTORA_UPDATE_URL", (server.base() + "stall").toUtf8());
        done.clear();
        run.action("DownloadSetup1")->trigger();
        QVERIFY(done.wait(10000));
        QVERIFY(!done.first().first().toBool());
        QCOMPARE(run.prompts.messageTexts().last(), QStringLiteral("3013: Could not DownLoad Setup File: PlantoraSetup.zip"));
        // Neither the file nor any partial copy with a suffix remains.
        QCOMPARE(QDir(run.appDir).entryList({"PlantoraSetup.zip*"}, QDir::Files), QStringList{});
        qunsetenv("PLANTORA_UPDATE_URL");
    }

    void automaticCheckOffersTheUpdate()
    {
        THttpServer server;
        // Set before the run starts, since the automatic check runs during start-up.
        qputenv("PLANTORA_UPDATE_URL", (server.base() + "newer").toUtf8());
        tMainWindowRun run;
        run.versionCheck = true;
        run.prompts.answers = {mbOK, mbYes, mbOK}; // the alert, the update question, the success box
        QVERIFY(start(run));
        // The download follows the Yes to the update question. The test waits up to 5 s for the
        // archive to appear.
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
        // Gives 100 ms for any request the re-enabled check might make.
        QTest::qWait(100);
        QCOMPARE(server.requests.size(), requests);
        qunsetenv("PLANTORA_UPDATE_URL");
    }
};

// QTEST_MAIN creates the application and runs initTestCase, then each private slot in declaration
// order, all in one process.
QTEST_MAIN(TstWeb)
#include "tst_web.moc"
