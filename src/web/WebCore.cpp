#include "web/WebCore.h"

#include "cli/Commands.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QTextStream>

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
                   .err = e};
    m_options.dbFolder = ctx.dbFolder;
    const int rc = TQuerySession::LoadResident(ctx, m_core);
    e.flush();
    if (rc != ExitOk) {
        why = err.trimmed();
        return rc;
    }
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
    const auto limit = std::chrono::milliseconds(m_options.timeLimitMs);
    std::unique_lock<std::timed_mutex> turn(m_turn, std::defer_lock);
    const QDeadlineTimer deadline(m_options.timeLimitMs);
    if (!turn.try_lock_for(limit)) {
        answer.outcome = tCommandAnswer::tOutcome::Busy;
        return answer;
    }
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
        // Only files under the configured roots are ever read.
        if (!path.isEmpty() && (path.startsWith(mainRoot) || path.startsWith(userRoot)))
            files << tPhoto{path, p.value(QLatin1String("meaning")).toString(),
                            p.value(QLatin1String("courtesy")).toVariant().toStringList()};
    }
    return files;
}
