// plantora-web: the read-only web edition. Loads the database once and
// answers browsers with the search page, results, plant pages, photos and
// the JSON API (WebServer.h), until it is ended by a signal.
#include "cli/Commands.h"
#include "web/WebCore.h"
#include "web/WebServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <csignal>
#include <cstdio>

namespace {

// The server that a SIGTERM or SIGINT stops. It is set only after a successful Bind and cleared
// once Serve returns, so a signal outside that span finds null and does nothing.
TWebServer *g_server = nullptr;

// The signal handler for SIGTERM and SIGINT. It asks the server to stop, after which Serve returns
// and main ends with ExitOk.
void stopServing(int)
{
    if (g_server)
        g_server->Stop();
}

// Written to stdout for --help, and to stderr after an unknown option or a missing --db.
const char *const kUsage = "Usage: plantora-web --db DIR [--photos DIR [DIR]] [--bind ADDRESS] [--port N] [options]\n"
                           "Serves the plant database DIR read-only to web browsers: the search page with\n"
                           "live counts, results, plant pages with photos, and a JSON API with the\n"
                           "documents of plantora-query --json (docs/WEB.md).\n"
                           "  --photos DIR [DIR]  the MAIN photo folder and, if given, the PERSONAL one\n"
                           "  --bind ADDRESS      the address to listen on (default 127.0.0.1: this machine only)\n"
                           "  --port N            the port (default 8080; 0: any free port, written on stdout)\n"
                           "  --threads N         connections served at once (default 64)\n"
                           "  --cores N           copies of the database in memory answering at once (default:\n"
                           "                      one per hardware thread)\n"
                           "  --cache-mb N        megabytes of answers kept for requests asked again (default 64;\n"
                           "                      0: every request is answered afresh)\n"
                           "  --time-limit MS     the longest a request may take, waiting included (default 2000)\n"
                           "  --no-cache          build the caches in memory instead of reading and writing them\n"
                           "The caches go to the user's cache folder ($XDG_CACHE_HOME/Plantora/, default\n"
                           "~/.cache/Plantora/): nothing is written beside the database or the program.\n"
                           "Damage found in the tables at the start is written on stderr; what can be read is served.\n"
                           "\n"
                           "Exit status:\n"
                           "  0              stopped by SIGTERM or SIGINT\n"
                           "  1              the database or a photo folder cannot be read, or the address\n"
                           "                 cannot be bound (message on stderr)\n"
                           "  2              bad arguments\n";

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout), err(stderr);
    const QStringList args = app.arguments().mid(1);
    tWebOptions options;
    tWebServerOptions serverOptions;
    bool ok = true;
    // Reads args[i] as a whole number and checks that it lies in lo..hi. The error message names
    // the option from args[i-1]. For example, "--port 70000" parses but exceeds 65535, so it
    // prints "--port needs a number from 0 to 65535". The value is stored even when bad, but ok
    // turns false, the loop ends and main returns ExitBadArguments before the value is used.
    auto number = [&](int i, int lo, int hi, int &into) {
        bool good = false;
        const int n = args.value(i).toInt(&good);
        if (!good || n < lo || n > hi) {
            err << "plantora-web: " << args.value(i - 1) << " needs a number from " << lo << " to " << hi << "\n";
            ok = false;
        }
        into = n;
    };
    // Because ok is part of the loop condition, only the first bad argument is reported.
    for (int i = 0; i < args.size() && ok; ++i) {
        const QString &a = args.at(i);
        // A following argument counts as a value only if it does not begin with "--". So "--db
        // --port 80" leaves --db without a value, and it falls to the unknown-or-incomplete
        // branch. "-5" is taken as a value and then rejected by the range check.
        const bool hasValue = i + 1 < args.size() && !args.at(i + 1).startsWith(QLatin1String("--"));
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            out << kUsage;
            return ExitOk;
        } else if (a == QLatin1String("--db") && hasValue) {
            options.dbFolder = args.at(++i);
        } else if (a == QLatin1String("--photos") && hasValue) {
            // Each folder is made absolute and given a trailing slash. A second folder is taken
            // only when the next argument is not an option, so "--photos a b --port 1" takes a and
            // b, while "--photos a --port 1" takes only a.
            options.photoRoots << QDir(args.at(++i)).absolutePath() + QLatin1Char('/');
            if (i + 1 < args.size() && !args.at(i + 1).startsWith(QLatin1String("--")))
                options.photoRoots << QDir(args.at(++i)).absolutePath() + QLatin1Char('/');
        } else if (a == QLatin1String("--bind") && hasValue) {
            serverOptions.bind = args.at(++i);
        } else if (a == QLatin1String("--port") && hasValue) {
            number(++i, 0, 65535, serverOptions.port);
        } else if (a == QLatin1String("--threads") && hasValue) {
            number(++i, 1, 256, serverOptions.threads);
        } else if (a == QLatin1String("--cores") && hasValue) {
            number(++i, 1, 64, options.cores);
        } else if (a == QLatin1String("--cache-mb") && hasValue) {
            number(++i, 0, 65536, serverOptions.cacheMegabytes);
        } else if (a == QLatin1String("--time-limit") && hasValue) {
            number(++i, 100, 600000, options.timeLimitMs);
        } else if (a == QLatin1String("--no-cache")) {
            options.noCache = true;
        } else {
            // Reached both by options this program does not know and by known options that lack
            // their value.
            err << "plantora-web: unknown or incomplete option " << a << "\n" << kUsage;
            ok = false;
        }
    }
    if (ok && options.dbFolder.isEmpty()) {
        err << "plantora-web: name the database folder with --db\n" << kUsage;
        ok = false;
    }
    if (!ok)
        return ExitBadArguments;
    // A photo folder that is not there would serve every page without its
    // photos and never say why.
    for (const QString &root : std::as_const(options.photoRoots)) {
        // The message tells apart a path that is missing from one that exists but is a file.
        const QFileInfo folder(root);
        if (!folder.isDir()) {
            err << "plantora-web: the photo folder " << root
                << (folder.exists() ? " is not a folder\n" : " does not exist\n");
            return ExitDataError;
        }
    }
    // Lets a test make every command slow, so that requests wait past the
    // time limit for their turn: read here only, never per request.
    if (const QByteArray hold = qgetenv("PLANTORA_WEB_TEST_HOLD_MS"); !hold.isEmpty()) {
        // Only a whole number from 1 to 60000 is used. Anything else in the variable is ignored
        // without a message.
        bool good = false;
        const int ms = hold.toInt(&good);
        if (good && ms > 0 && ms <= 60000)
            options.testHoldMs = ms;
    }

    TWebCore core;
    QString why;
    // Load answers with an exit status. An empty reason falls back to a general message.
    if (core.Load(options, why) != ExitOk) {
        err << "plantora-web: " << (why.isEmpty() ? QStringLiteral("the database cannot be read") : why) << "\n";
        return ExitDataError;
    }
    // Damage found at load is only reported; serving goes on with what could be read.
    for (const QString &warning : core.LoadWarnings())
        err << "plantora-web: " << warning << "\n";
    // Flushed so the warnings appear before any later output.
    err.flush();
    TWebServer server(core);
    // Binding comes before the signal handlers and the "serving" line. This lets a bind failure
    // exit with ExitDataError, and lets Port() report the port actually chosen when 0 was asked.
    if (!server.Bind(serverOptions)) {
        err << "plantora-web: cannot listen on " << serverOptions.bind << " port " << serverOptions.port << "\n";
        return ExitDataError;
    }
    // The pointer is set before the handlers are installed, so a signal caught by them always
    // finds a bound server.
    g_server = &server;
    std::signal(SIGTERM, stopServing);
    std::signal(SIGINT, stopServing);
    // Printed with Port() rather than the option, so "--port 0" shows the free port the system
    // chose. The flush lets a caller reading stdout learn it at once.
    out << "plantora-web: serving " << options.dbFolder << " on http://" << serverOptions.bind << ":" << server.Port()
        << "/\n";
    out.flush();
    server.Serve();
    // Cleared before the server is destroyed at the end of main, so a late signal cannot reach it.
    g_server = nullptr;
    return ExitOk;
}
