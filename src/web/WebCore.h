// WebCore: the database of the web edition, loaded once, and the one road to
// it. Every question is a plantora-query command run over the resident core
// (so the pages and the JSON API show exactly what the command line writes),
// one at a time, in turn: the core keeps one table engine for the process and its
// searches use run state of their own, so the requests take turns at it
// while the server's threads read, write and render concurrently. A command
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
#include <map>
#include <mutex>
#include <set>

struct tWebOptions {
    QString dbFolder;
    QStringList photoRoots; // MAIN, then PERSONAL (may be absent)
    bool noCache = false;
    int timeLimitMs = 2000; // per request, waiting included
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

// Turns at the core in the order they were asked for: a plain mutex lets a
// late request overtake waiting ones again and again, so under load some
// wait many times longer than the rest. A request that gives up before its
// turn comes is passed over.
class TTurns {
public:
    // True when the turn came before `until`; then Release must follow.
    bool Take(std::chrono::steady_clock::time_point until);
    void Release();

private:
    void passOn(); // m_lock held

    std::mutex m_lock;
    // Each waiting request's own signal, so a turn wakes only its owner.
    std::map<std::uint64_t, std::condition_variable *> m_waiting;
    std::uint64_t m_next = 0;    // the ticket of the next request
    std::uint64_t m_serving = 0; // the ticket whose turn it is
    std::set<std::uint64_t> m_abandoned;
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

    // The photos of a plant in display order (the photos command's list,
    // made absolute under the configured roots); empty when none.
    struct tPhoto {
        QString path;
        QString meaning;      // what the photo shows ("Flower", ...)
        QStringList courtesy; // the credit lines
    };
    QList<tPhoto> Photos(int plant, tCommandAnswer::tOutcome &outcome);

    // "21", "41", ...: the boxes of the Basic page, and the boxes document.
    const QStringList &BasicCodes() const { return m_basicCodes; }
    const QJsonDocument &Boxes() const { return m_boxes; }
    int MaxPlantNo() const { return m_maxPlant; }

private:
    tWebOptions m_options;
    tResidentCore m_core;
    TTurns m_turns;
    QStringList m_basicCodes;
    QJsonDocument m_boxes;
    int m_maxPlant = 0;
    QStringList m_loadWarnings;
};
