// One start of the main window for window tests: an application folder with
// a copy of the sample database (so the caches the program writes stay in
// the test's folder), its own preferences, lock and logs, and scripted
// prompts. Restarts and ends are recorded, never carried out.
#pragma once

#include "core/search/SummaryList.h"
#include "core/support/RichPage.h"
#include "gui/app/MainUnit.h"
#include "gui/info/InfoUnit.h"
#include "gui/search/SearchRunView.h"
#include "gui/shell/LogPage.h"
#include "support/ScriptedPrompts.h"

#include <QAction>
#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

struct tMainWindowRun {
    QString appDir;
    QString home; // preferences, lock, logs
    QStringList arguments;  // start-up switches
    QString sentNameServer; // default: one of this run's own
    TScriptedPrompts prompts;
    std::unique_ptr<TQRYMainForm> form;
    int launches = 0;     // restarts asked for
    int terminations = 0; // ends asked for
    bool versionCheck = false; // the automatic version check after start-up
    bool tileScreen = false;   // the tile home screen (at start-up and after resets)

    // FormCreate, the first show, the idle handler and a settled run state.
    bool start()
    {
        tShellOptions o;
        o.appDir = appDir;
        o.executable = appDir + "/plantora";
        o.prefsFile = home + "/config/Korvane/Plantora.ini";
        o.lockFile = home + "/Plantora.lock";
        o.logFolder = home + "/logs";
        o.instanceWaitMs = 0;
        o.arguments = arguments;
        if (sentNameServer.isEmpty())
            sentNameServer = QStringLiteral("Plantora-test-%1-%2")
                                 .arg(QCoreApplication::applicationPid())
                                 .arg(qHash(home));
        o.sentNameServer = sentNameServer;
        o.launcher = [this](const QString &, const QStringList &) {
            ++launches;
            return true;
        };
        o.terminate = [this](int) { ++terminations; };
        o.versionCheck = versionCheck;
        o.tileScreen = tileScreen;
        QDir().mkpath(home + "/logs");
        form = std::make_unique<TQRYMainForm>(o, &prompts);
        if (!form->FormCreate())
            return false;
        form->show();
        return QTest::qWaitFor([this] { return form->IdleHandlerDone() && form->RunState() == rsIdle; }, 10000);
    }

    TSearchRunView &view() { return *form->SearchView(); }
    QString panel(int i) { return form->StatusPanel(i)->text(); }
    QAction *action(const char *name) { return form->Action(QLatin1String(name)); }
    void showPage(tMainPage tag) { form->ModePages()->setCurrentWidget(form->ModePage(tag)); }
    // A page brought to the front as a person does: a click on its tab.
    void clickPage(tMainPage tag)
    {
        QTabWidget *pages = form->ModePages();
        const int index = pages->indexOf(form->ModePage(tag));
        QVERIFY(index >= 0);
        QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(index).center());
        QCOMPARE(pages->currentIndex(), index);
    }
    // The tool bar's button of an action ("QuickPrintButton").
    QToolButton *toolButton(const char *name)
    {
        for (QToolButton *b : form->findChildren<QToolButton *>())
            if (b->defaultAction() == action(name))
                return b;
        return nullptr;
    }
    QString logText() { return form->LogPage()->PlainText(); }

    // A plant brought to the Selected Plant page as a person does: its number
    // on the Plant Number page and Run ("Auto Show after Search" shows it).
    void showPlant(int plant)
    {
        form->showQuickPage(4);
        auto *box = form->QuickPage(4)->findChild<QComboBox *>("PlantNumberBox");
        QVERIFY(box);
        box->setEditText(QString::number(plant));
        action("Start1")->trigger();
        QTRY_COMPARE(form->RunState(), rsIdle);
        QCOMPARE(view().Info()->InfoPlant().PlantNumber, plant);
    }
};

// plantora-query over the window's copy of the database with --json and
// `args` ("counts 21:D", "best --basic"), its document; empty, with the
// query's complaint on the test's log, when it fails. cacheHome: the query's
// own XDG_CACHE_HOME, so that its index cache is not the window's.
inline QJsonObject PlantoraQueryJson(const tMainWindowRun &run, const QString &cacheHome, const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CACHE_HOME"), cacheHome);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(PLANTORA_APP_DIR "/plantora-query"),
            QStringList{"--no-prefs", "--db", run.appDir + "/Data/", "--json"} + args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        qWarning() << p.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// The leader lines of a page: line index and plant number.
inline std::vector<std::pair<int, int>> PageLeaders(RichPage &page)
{
    std::vector<std::pair<int, int>> found;
    for (int i = 0; i < page.LineCount(); ++i)
        if (const int n = LeaderNumber(page.LineText(i)); n > 0)
            found.emplace_back(i, n);
    return found;
}

// Copies of the sample database, one application folder each, under one
// temporary folder that also holds the preferences of the whole test.
class TSampleCopies {
public:
    static bool SampleDatabaseBuilt()
    {
        return QFile::exists(QStringLiteral(PLANTORA_APP_DIR "/Data/VGplname.dbf"));
    }

    // The temporary folder holds XDG_CONFIG_HOME and XDG_CACHE_HOME; false
    // when it could not be made.
    bool UseOwnConfig()
    {
        if (!m_root.isValid())
            return false;
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_root.path() + "/xdg"));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_root.path() + "/cache"));
        return true;
    }

    // A new application folder with the sample database, changed first by
    // `prepare` when given, and the window started there. alsoCopy names
    // further shipped files or folders of the application folder
    // ("Dictionaries", "PlantoraTips.txt").
    bool Start(tMainWindowRun &run, const std::function<void(const QString &dataDir)> &prepare = {},
               const QStringList &alsoCopy = {})
    {
        const QString app = QStringLiteral(PLANTORA_APP_DIR "/");
        ++m_serial;
        run.appDir = m_root.path() + QStringLiteral("/app%1").arg(m_serial);
        run.home = m_root.path() + QStringLiteral("/home%1").arg(m_serial);
        for (const QString &item : QStringList{QStringLiteral("Data")} + alsoCopy) {
            if (QFileInfo(app + item).isFile()) {
                if (!QFile::copy(app + item, run.appDir + u'/' + item))
                    return false;
                continue;
            }
            QDir().mkpath(run.appDir + u'/' + item);
            for (const QString &name : QDir(app + item).entryList(QDir::Files))
                if (!QFile::copy(app + item + u'/' + name, run.appDir + u'/' + item + u'/' + name))
                    return false;
        }
        if (prepare)
            prepare(run.appDir + "/Data/");
        return run.start();
    }

private:
    QTemporaryDir m_root;
    int m_serial = 0;
};

// Pixels of the image close to the colour.
inline int PixelsNear(const QImage &image, const QColor &colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                     std::abs(c.blue() - colour.blue()) < 40;
        }
    return n;
}

// The offscreen platform's complaints about what it cannot do are noise.
inline void QuietPlatformMessages()
{
    static QtMessageHandler previous = nullptr;
    previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &msg) {
        if (!msg.startsWith("This plugin does not support"))
            previous(type, context, msg);
    });
}

// The start of a window test over copies of the sample database: the
// platform's noise quiet, the whole test skipped where the sample database
// was not built, and the preferences kept in the copies' own folder. A macro,
// as QSKIP and QVERIFY leave the test function they stand in.
#define START_OVER_SAMPLE_COPIES(copies) \
    do { \
        QuietPlatformMessages(); \
        if (!TSampleCopies::SampleDatabaseBuilt()) \
            QSKIP("no sample database"); \
        QVERIFY((copies).UseOwnConfig()); \
    } while (false)
