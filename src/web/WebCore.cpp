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

#include <thread>

bool TTurns::Take(std::chrono::steady_clock::time_point until)
{
    std::unique_lock<std::mutex> lock(m_lock);
    const std::uint64_t ticket = m_next++;
    std::condition_variable mine;
    m_waiting.emplace(ticket, &mine);
    const bool came = mine.wait_until(lock, until, [&] { return m_serving == ticket; });
    m_waiting.erase(ticket);
    if (came)
        return true;
    if (m_serving == ticket)
        passOn();
    else
        m_abandoned.insert(ticket);
    return false;
}

void TTurns::Release()
{
    std::lock_guard<std::mutex> lock(m_lock);
    passOn();
}

void TTurns::passOn()
{
    ++m_serving;
    while (m_abandoned.erase(m_serving) > 0)
        ++m_serving;
    if (const auto next = m_waiting.find(m_serving); next != m_waiting.end())
        next->second->notify_one();
}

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
    const int rc = TQuerySession::LoadResident(ctx, m_core);
    e.flush();
    if (rc != ExitOk) {
        why = err.trimmed();
        why.remove(QRegularExpression(QStringLiteral("^plantora-query [a-z-]+: ")));
        return rc;
    }
    // What the load found wrong with tables it could still read (a header
    // that claims more records than the file holds, a missing side table):
    // the numbered messages and the health, as the system words them. The
    // caches being made, or made again, are no damage: their messages are
    // left out.
    static const QRegularExpression numbered(QStringLiteral("^\\s*(\\d+): "));
    static const QStringList cacheMessages{QStringLiteral("1080"), QStringLiteral("1082"), QStringLiteral("1083"),
                                           QStringLiteral("1190")};
    for (const QString &line : m_core.services.Errors() + m_core.services.Warnings() +
                                   m_core.services.PageLines()) {
        const QRegularExpressionMatch m = numbered.match(line);
        if (m.hasMatch() && !cacheMessages.contains(m.captured(1)) && !m_loadWarnings.contains(line.trimmed()))
            m_loadWarnings << line.trimmed();
    }
    if (THealthStatus health = m_core.services.Health(); health.Problems() != 0)
        m_loadWarnings << QStringLiteral("Plantora Health Status \"%1\": %2")
                              .arg(HealthStateText(health), health.ProblemList());
    TQuerySession::SetResident(&m_core);
    m_maxPlant = m_core.db->MaxPlantNo();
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
    if (!m_turns.Take(until)) {
        answer.outcome = tCommandAnswer::tOutcome::Busy;
        return answer;
    }
    struct tRelease {
        TTurns &turns;
        ~tRelease() { turns.Release(); }
    } release{m_turns};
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
    m_core.deadline = deadline;
    m_core.timedOut = false;
    answer.exitCode = command(args, ctx);
    o.flush();
    e.flush();
    if (m_core.timedOut)
        answer.outcome = tCommandAnswer::tOutcome::TimedOut;
    m_core.deadline = QDeadlineTimer(QDeadlineTimer::Forever);
    // What the load and the searches told the services is not wanted later.
    m_core.services.ClearKept();
    return answer;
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
    args << QStringLiteral("--photos") << main << QStringLiteral("--user-photos") << (user.isEmpty() ? main : user);
    const tCommandAnswer a = Run(CmdPhotos, args);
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
        if (isUser && user.isEmpty())
            continue;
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
