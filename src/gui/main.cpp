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

} // namespace

int main(int argc, char *argv[])
{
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
