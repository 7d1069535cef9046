// One start of the main window for window tests: an application folder with
// a copy of the sample database (so the caches the program writes stay in
// the test's folder), its own preferences, lock and logs, and scripted
// prompts. Restarts and ends are recorded, never carried out.
#pragma once

#include "app/MainUnit.h"
#include "search/SearchRunView.h"
#include "shell/LogPage.h"
#include "shell/Prompts.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <QtTest>

#include <memory>

struct tMainWindowRun {
    QString appDir;
    QString home; // preferences, lock, logs
    TScriptedPrompts prompts;
    std::unique_ptr<TQRYMainForm> form;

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
        o.launcher = [](const QString &, const QStringList &) { return true; };
        o.terminate = [](int) {};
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
    void showPage(int tag) { form->ModePages()->setCurrentWidget(form->ModePage(tag)); }
    QString logText() { return form->LogPage()->PlainText(); }
};

// Copies the sample database into root/appN and starts the window there.
inline bool StartOnSampleCopy(tMainWindowRun &run, const QString &root, int serial)
{
    const QString from = QStringLiteral(PLANTORA_APP_DIR "/Data/");
    run.appDir = root + QStringLiteral("/app%1").arg(serial);
    run.home = root + QStringLiteral("/home%1").arg(serial);
    QDir().mkpath(run.appDir + "/Data");
    for (const QString &name : QDir(from).entryList(QDir::Files))
        if (!QFile::copy(from + name, run.appDir + "/Data/" + name))
            return false;
    return run.start();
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
