// Program entry: the application object with the global exception handler,
// the main window and its three start-up moments.
#include "core/startup/Startup.h"
#include "gui/app/MainUnit.h"
#include "gui/app/ShotScenes.h"
#include "gui/search/CommonNameServer.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>

#include <unistd.h>

namespace {

// An exception that reaches the event loop goes to the main window's
// AppException, which shows it, saves the log to an "Exc.Log" file and ends.
class TPlantoraApplication : public QApplication {
public:
    using QApplication::QApplication;
    std::function<void(const QString &)> onException;

    bool notify(QObject *receiver, QEvent *event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception &e) {
            report(QString::fromLocal8Bit(e.what()));
        } catch (...) {
            report(QStringLiteral("Unknown exception"));
        }
        return false;
    }

private:
    void report(const QString &message)
    {
        if (onException && !m_reporting) {
            m_reporting = true;
            onException(message);
        }
    }
    bool m_reporting = false;
};

// "--screenshot FILE": grab the window once the start-up has finished, then close.
QString screenshotFile(const QStringList &args)
{
    const qsizetype i = args.indexOf(QStringLiteral("--screenshot"));
    return (i >= 0 && i + 1 < args.size()) ? args.at(i + 1) : QString();
}

void takeScreenshot(TQRYMainForm &form, const QString &file, const QRect &area = {}, const QImage &picture = {})
{
    if (!picture.isNull()) {
        if (!picture.save(file))
            qWarning("Could not save the screenshot to %s", qPrintable(file));
        return;
    }
    QPixmap shot;
    if (QScreen *screen = form.screen()) {
        // The screen area of the window, so the message panel on top of it shows too.
        const QRect r = area.isEmpty() ? form.frameGeometry() : area;
        shot = screen->grabWindow(0, r.x(), r.y(), r.width(), r.height());
    }
    if (shot.isNull())
        shot = form.grab();
    if (!shot.save(file))
        qWarning("Could not save the screenshot to %s", qPrintable(file));
}

// Also the manual page's text: help2man makes "or:" a second synopsis line
// and the "Files:" heading the FILES section.
const char kUsage[] =
    "Usage: plantora [/SWITCH]... [--screenshot FILE [--scene NAME [PLANTS]]]\n"
    "  or:  plantora --send-name KIND TEXT\n"
    "\n"
    "Plantora helps gardeners choose Australian native plants from a native-plant\n"
    "society's plant database. It opens its main window on the database folder of\n"
    "the preferences, at first on the bundled sample database.\n"
    "\n"
    "Switches (a slash and the name, in any case):\n"
    "  /Desc           ask at start-up whether every description may be shown\n"
    "  /DescSearch     show the Description Numbers Search\n"
    "  /FieldErr       report field read errors\n"
    "  /Last           the last of several descriptions of a plant wins\n"
    "  /Log            write the detail log and show Local Log Settings\n"
    "  /FullLog        as /Log, with the description decoder's trace lines\n"
    "  /Plist          show Plant List Generation\n"
    "  /SalesON        add photo and description markers to the Summary List\n"
    "  /SalesOFF       the same; Show Sales Plants Only starts unchecked\n"
    "\n"
    "Options:\n"
    "  --screenshot FILE        save a picture of the window after start-up, then close\n"
    "  --scene NAME [PLANTS]    what the picture shows: main, plant, photo, cards,\n"
    "                           notebook or floats; PLANTS is a list of plant numbers\n"
    "  --send-name KIND TEXT    hand a name to the running copy's Common Name page\n"
    "                           (KIND 0 botanic, 1 common name) and end\n"
    "  -h, --help               this text\n"
    "  --version                the program's version\n"
    "\n"
    "Text: each table is read in the code page its header names. When apostrophes,\n"
    "dashes or accented letters show as other characters, choose the right one in\n"
    "File > Text Code Page (kept as CodePage in the preferences).\n"
    "\n"
    "Files:\n"
    "  $XDG_CONFIG_HOME/Korvane/Plantora.ini\n"
    "                           the preferences (default ~/.config)\n"
    "  $XDG_DATA_HOME/Plantora/\n"
    "                           installed: the user's copy of the sample database,\n"
    "                           logs, restore points, notebook files and form letters\n"
    "                           (default ~/.local/share)\n"
    "  $XDG_DATA_HOME/Plantora/My Photos/\n"
    "                           installed: the personal photo folder\n"
    "  $XDG_CACHE_HOME/Plantora/\n"
    "                           installed: caches and downloads (default ~/.cache)\n"
    "  $XDG_RUNTIME_DIR/Plantora-USER*\n"
    "                           the lock that tells a second copy, and the socket\n"
    "                           that takes --send-name (/tmp where there is no\n"
    "                           runtime folder)\n"
    "  plantora-build-folder    beside the program: a build folder, where the program\n"
    "                           keeps everything but its preferences beside itself\n";

} // namespace

int main(int argc, char *argv[])
{
    // Answered without a display: the manual page is made from these.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("plantora %s\n", qPrintable(PlantoraVersion()));
            return 0;
        }
    }

    // "--send-name KIND TEXT": hands a name to the Common Name page of the
    // running copy (kind 0 botanic, 1 common name) and ends; no window.
    for (int i = 1; i + 2 < argc; ++i)
        if (std::strcmp(argv[i], "--send-name") == 0) {
            QCoreApplication core(argc, argv);
            bool ok = false;
            const int kind = QString::fromLocal8Bit(argv[i + 1]).toInt(&ok);
            return ok && TCommonNameServer::SendName(kind, QString::fromLocal8Bit(argv[i + 2])) ? 0 : 1;
        }

    TPlantoraApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Plantora"));
    QApplication::setOrganizationName(QStringLiteral("Korvane"));
    QApplication::setApplicationVersion(PlantoraVersion());
    // The desktop entry an installed copy's windows belong to.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.Plantora"));

    const tShotScene scene = ShotSceneFromArguments(QCoreApplication::arguments());
    tShellOptions options = tShellOptions::FromApplication();
    // A scene pictures a window of the program, not the home screen over it.
    if (!scene.name.isEmpty())
        options.tileScreen = false;
    TQRYMainForm form(options);
    app.onException = [&form](const QString &message) { form.AppException(message); };
    if (!form.FormCreate())
        return 0;

    const QString shotFile = screenshotFile(QCoreApplication::arguments());
    if (!shotFile.isEmpty()) {
        QObject::connect(&form, &TQRYMainForm::startupFinished, &form, [&form, shotFile, scene] {
            QTimer::singleShot(800, &form, [&form, shotFile, scene] {
                PlayShotScene(form, scene, [&form, shotFile](const QRect &area, const QImage &picture) {
                    takeScreenshot(form, QDir::current().absoluteFilePath(shotFile), area, picture);
                    form.SetForcedClose(true);
                    form.close();
                });
            });
        });
    }
    if (!shotFile.isEmpty()) {
        // A question left open (no database, a second copy) is what the user
        // would see: after a while the whole screen is taken as it is.
        QTimer::singleShot(scene.name.isEmpty() ? 20000 : 45000, &app, [shotFile] {
            if (QScreen *screen = QGuiApplication::primaryScreen())
                screen->grabWindow(0).save(QDir::current().absoluteFilePath(shotFile));
            ::_exit(3);
        });
    }
    form.show();
    return app.exec();
}
