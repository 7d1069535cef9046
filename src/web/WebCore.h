// WebCore: the database of the web edition, loaded once, and the one road to
// it. Every question is a plantora-query command run over a resident core
// (so the pages and the JSON API show exactly what the command line writes).
// A core answers one command at a time: its table engine reads records into
// buffers of its own and its searches keep run state. The server keeps a
// pool of them, one per hardware thread unless told otherwise, each with its
// own engine over the same tables: requests take turns at the first core
// free while the server's threads read, write and render concurrently. The
// keyword, common name, sounds-like and plant number searches use tables of
// the process (the keyword table, the soundex level, the number list), so
// they take a turn of their own as well: one of them at a time. A command
// that waits for its turn longer than the time limit, or whose search runs
// past it, is refused as busy or stopped; nothing is ever written.
#pragma once

#include "cli/QuerySupport.h"

#include <QJsonDocument>
#include <QString>
#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

struct tWebOptions {
    QString dbFolder;
    QStringList photoRoots; // MAIN, then PERSONAL (may be absent)
    bool noCache = false;
    int timeLimitMs = 2000; // per request, waiting included
    int cores = 0;          // resident cores; 0: one per hardware thread
    int testHoldMs = 0;     // tests only: each command holds the core this long first
};

// A command's answer: its exit code, what it wrote and complained of.
struct tCommandAnswer {
    enum class tOutcome { Done, Busy, TimedOut } outcome = tOutcome::Done;
    int exitCode = 0;
    QString out;
    QString err;
    // The output read as JSON (null when it is not).
    QJsonDocument Json() const;
};

using tCommandFn = int (*)(const QStringList &args, CliContext &ctx);

// Turns at a pool of cores in the order they were asked for: a plain mutex
// lets a late request overtake waiting ones again and again, so under load
// some wait many times longer than the rest. A request that gives up before
// its turn comes is passed over.
class TTurns {
public:
    explicit TTurns(int cores = 1);
    // The core whose turn came before `until` (Release must follow), or -1.
    int Take(std::chrono::steady_clock::time_point until);
    void Release(int core);

private:
    struct tWaiter {
        std::condition_variable signal; // each waiter is woken alone
        int core = -1;
    };
    std::mutex m_lock;
    std::deque<tWaiter *> m_waiting; // in the order they asked
    std::vector<int> m_free;
};

class TWebCore {
public:
    // Loads the database: ExitOk, or the exit code with the reason in `why`.
    int Load(const tWebOptions &options, QString &why);
    const tWebOptions &Options() const { return m_options; }
    // The damage and health messages of the load: the tables were read as
    // far as they could be and are served; the one who starts the server
    // reads these.
    const QStringList &LoadWarnings() const { return m_loadWarnings; }

    // Runs a command with args (the server adds --no-prefs and the database)
    // and --json when asked.
    tCommandAnswer Run(tCommandFn command, const QStringList &args, bool json = true);
    // How many commands the calling thread had refused (busy, or stopped at
    // the time limit) since it last asked; a page built with one of them
    // refused may lack a part, so it is not kept for the next visitor.
    static int TakeRefusals();

    // The photos of a plant in display order (the photos command's list,
    // made absolute under the configured roots); empty when none.
    struct tPhoto {
        QString path;
        QString meaning;      // what the photo shows ("Flower", ...)
        QStringList courtesy; // the credit lines
    };
    QList<tPhoto> Photos(int plant, tCommandAnswer::tOutcome &outcome);
    // The photos command's folder options for the server's folders: the
    // MAIN one, and the PERSONAL one or none ("--no-user-photos"); empty
    // without folders.
    QStringList PhotoFolderArgs() const;

    // "21", "41", ...: the boxes of the Basic page, and the boxes document.
    const QStringList &BasicCodes() const { return m_basicCodes; }
    const QJsonDocument &Boxes() const { return m_boxes; }
    int MaxPlantNo() const { return m_maxPlant; }
    int CoreCount() const { return int(m_cores.size()); }

private:
    tWebOptions m_options;
    std::vector<std::unique_ptr<tResidentCore>> m_cores;
    std::unique_ptr<TTurns> m_turns;
    TTurns m_processTables; // the searches that use the process's own tables
    QStringList m_basicCodes;
    QJsonDocument m_boxes;
    int m_maxPlant = 0;
    QStringList m_loadWarnings;
};
