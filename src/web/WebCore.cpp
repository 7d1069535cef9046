#include "web/WebCore.h"

#include "cli/Commands.h"
#include "core/photos/PhotoCourtesy.h"
#include "core/startup/Startup.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>
#include <thread>
#include <utility>

TTurns::TTurns(int cores)
{
    for (int c = cores - 1; c >= 0; --c)
        m_free.push_back(c);
}

int TTurns::Take(std::chrono::steady_clock::time_point until)
{
    std::unique_lock<std::mutex> lock(m_lock);
    if (m_waiting.empty() && !m_free.empty()) {
        const int core = m_free.back();
        m_free.pop_back();
        return core;
    }
    tWaiter mine;
    m_waiting.push_back(&mine);
    if (mine.signal.wait_until(lock, until, [&] { return mine.core >= 0; }))
        return mine.core;
    m_waiting.erase(std::find(m_waiting.begin(), m_waiting.end(), &mine));
    return -1;
}

void TTurns::Release(int core)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_waiting.empty()) {
        m_free.push_back(core);
        return;
    }
    tWaiter *next = m_waiting.front();
    m_waiting.pop_front();
    next->core = core;
    next->signal.notify_one();
}

namespace {
thread_local int t_refusals = 0;
} // namespace

int TWebCore::TakeRefusals() { return std::exchange(t_refusals, 0); }

QJsonDocument tCommandAnswer::Json() const { return QJsonDocument::fromJson(out.toUtf8()); }

int TWebCore::Load(const tWebOptions &options, QString &why)
{
    m_options = options;
    QString out, err;
    QTextStream o(&out), e(&err);
    CliContext ctx{.dbFolder = QDir(options.dbFolder).absolutePath() + QLatin1Char('/'),
                   .dbGiven = true,
                   .noCache = options.noCache,
                   .noPrefs = true,
                   .out = o,
                   .err = e,
                   .userCachesOnly = true};
    m_options.dbFolder = ctx.dbFolder;
    const int cores = options.cores > 0 ? options.cores : std::max(1, int(std::thread::hardware_concurrency()));
    // The first core makes the caches when they are missing or stale; the
    // others then read them.
    m_cores.clear();
    for (int c = 0; c < cores; ++c) {
        m_cores.push_back(std::make_unique<tResidentCore>());
        const int rc = TQuerySession::LoadResident(ctx, *m_cores.back());
        e.flush();
        if (rc != ExitOk) {
            why = err.trimmed();
            why.remove(QRegularExpression(QStringLiteral("^plantora-query [a-z-]+: ")));
            return rc;
        }
    }
    m_turns = std::make_unique<TTurns>(cores);
    const tResidentCore &first = *m_cores.front();
    // What the load found wrong with tables it could still read (a header
    // that claims more records than the file holds, a missing side table):
    // the numbered messages and the health, as the system words them. The
    // caches being made, or made again, are no damage: their messages are
    // left out.
    static const QRegularExpression numbered(QStringLiteral("^\\s*(\\d+): "));
    static const QStringList cacheMessages{QStringLiteral("1080"), QStringLiteral("1082"), QStringLiteral("1083"),
                                           QStringLiteral("1190")};
    for (const QString &line : first.services.Errors() + first.services.Warnings() + first.services.PageLines()) {
        const QRegularExpressionMatch m = numbered.match(line);
        if (m.hasMatch() && !cacheMessages.contains(m.captured(1)) && !m_loadWarnings.contains(line.trimmed()))
            m_loadWarnings << line.trimmed();
    }
    if (THealthStatus health = first.services.Health(); health.Problems() != 0)
        m_loadWarnings
            << QStringLiteral("Plantora Health Status \"%1\": %2").arg(HealthStateText(health), health.ProblemList());
    m_maxPlant = first.db->MaxPlantNo();
    const tCommandAnswer boxes = Run(CmdBoxes, {});
    m_boxes = boxes.Json();
    for (const QJsonValue &b : m_boxes.object().value(QLatin1String("boxes")).toArray())
        if (b.toObject().value(QLatin1String("basic")).toBool())
            m_basicCodes << b.toObject().value(QLatin1String("code")).toString();
    return m_boxes.isNull() ? ExitDataError : ExitOk;
}

tCommandAnswer TWebCore::Run(tCommandFn command, const QStringList &args, bool json)
{
    tCommandAnswer answer;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_options.timeLimitMs);
    const QDeadlineTimer deadline(m_options.timeLimitMs);
    // The searches that use the process's tables first: one at a time.
    const bool ownTables =
        command == CmdKeyword || command == CmdCommon || command == CmdSoundsLike || command == CmdNumbers;
    if (ownTables && m_processTables.Take(until) < 0) {
        ++t_refusals;
        answer.outcome = tCommandAnswer::tOutcome::Busy;
        return answer;
    }
    const int turn = m_turns->Take(until);
    if (turn < 0) {
        if (ownTables)
            m_processTables.Release(0);
        ++t_refusals;
        answer.outcome = tCommandAnswer::tOutcome::Busy;
        return answer;
    }
    struct tRelease {
        TWebCore &web;
        int core;
        bool ownTables;
        ~tRelease()
        {
            TQuerySession::SetResident(nullptr);
            web.m_turns->Release(core);
            if (ownTables)
                web.m_processTables.Release(0);
        }
    } release{*this, turn, ownTables};
    tResidentCore &core = *m_cores[std::size_t(turn)];
    TQuerySession::SetResident(&core);
    if (m_options.testHoldMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(m_options.testHoldMs));
    QTextStream o(&answer.out), e(&answer.err);
    CliContext ctx{.dbFolder = m_options.dbFolder,
                   .dbGiven = true,
                   .json = json,
                   .noCache = m_options.noCache,
                   .noPrefs = true,
                   .out = o,
                   .err = e};
    core.deadline = deadline;
    core.timedOut = false;
    answer.exitCode = command(args, ctx);
    o.flush();
    e.flush();
    if (core.timedOut) {
        ++t_refusals;
        answer.outcome = tCommandAnswer::tOutcome::TimedOut;
    }
    core.deadline = QDeadlineTimer(QDeadlineTimer::Forever);
    // What the load and the searches told the services is not wanted later.
    core.services.ClearKept();
    return answer;
}

QStringList TWebCore::PhotoFolderArgs() const
{
    const QString main = m_options.photoRoots.value(0), user = m_options.photoRoots.value(1);
    if (main.isEmpty())
        return {};
    // The program's own personal folder is never shown by a server: with one
    // folder given there is none.
    if (user.isEmpty())
        return {QStringLiteral("--photos"), main, QStringLiteral("--no-user-photos")};
    return {QStringLiteral("--photos"), main, QStringLiteral("--user-photos"), user};
}

QList<TWebCore::tPhoto> TWebCore::Photos(int plant, tCommandAnswer::tOutcome &outcome)
{
    outcome = tCommandAnswer::tOutcome::Done;
    QStringList args{QString::number(plant)};
    const QString main = m_options.photoRoots.value(0), user = m_options.photoRoots.value(1);
    // Without roots of its own the server shows no photos rather than the
    // program folder's.
    if (main.isEmpty())
        return {};
    const tCommandAnswer a = Run(CmdPhotos, args + PhotoFolderArgs());
    outcome = a.outcome;
    QList<tPhoto> files;
    const QJsonArray plants = a.Json().object().value(QLatin1String("plants")).toArray();
    if (plants.isEmpty())
        return files;
    const QString mainRoot = QFileInfo(main).canonicalFilePath() + QLatin1Char('/');
    const QString userRoot = QFileInfo(user.isEmpty() ? main : user).canonicalFilePath() + QLatin1Char('/');
    for (const QJsonValue &v : plants.first().toObject().value(QLatin1String("photos")).toArray()) {
        const QJsonObject p = v.toObject();
        const bool isUser = p.value(QLatin1String("root")).toString() == QLatin1String("USER");
        const QString root = isUser ? userRoot : mainRoot;
        const QString file = p.value(QLatin1String("file")).toString();
        const QString path = QFileInfo(QDir::isAbsolutePath(file) ? file : root + file).canonicalFilePath();
        // A photo without an information file (the user's own, mostly) has
        // the unknown contributor's "???": a page shows no credit there.
        QStringList courtesy = p.value(QLatin1String("courtesy")).toVariant().toStringList();
        courtesy.removeAll(kNoCourtesy);
        // Only files under the configured roots are ever read.
        if (!path.isEmpty() && (path.startsWith(mainRoot) || path.startsWith(userRoot)))
            files << tPhoto{path, p.value(QLatin1String("meaning")).toString(), courtesy};
    }
    return files;
}
