#include "gui/search/CommonNameServer.h"

#include "core/search/CommonNameSearch.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

#include <memory>

namespace {

QString userName()
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("USERNAME");
    return user;
}

// A message is at most this long; anything longer is cut (a name box holds
// one line).
constexpr qint64 kMaxMessage = 64 * 1024;

} // namespace

TCommonNameServer::TCommonNameServer(QObject *parent) : QObject(parent) {}

TCommonNameServer::~TCommonNameServer() = default;

QString TCommonNameServer::DefaultServerName()
{
    // The user's runtime folder is private to the user and emptied at log
    // out; the shared temporary folder is the fallback only where a session
    // has none.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir()
        && QFileInfo(runtime).isWritable())
        return QDir(runtime).filePath(SentNameServerName(userName()));
    return SentNameServerName(userName());
}

QString TCommonNameServer::ServerName() const { return m_server ? m_server->serverName() : QString(); }

bool TCommonNameServer::Listen(const QString &name)
{
    const QString server = name.isEmpty() ? DefaultServerName() : name;
    delete m_server;
    m_server = nullptr;
    // A copy that still answers keeps its name: a second copy started on
    // purpose must not take the first one's sent names. (Listening with
    // access options moves a new socket over the old one's path, so the
    // question is asked before listening.) Only the socket of a copy that
    // has gone is removed.
    {
        QLocalSocket probe;
        probe.connectToServer(server);
        if (probe.waitForConnected(500)) {
            probe.disconnectFromServer();
            return false;
        }
    }
    QLocalServer::removeServer(server);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(server))
        return false;
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            // A message may arrive in several reads: it is gathered until its
            // line break (or until it reaches the longest message taken).
            auto buffer = std::make_shared<QByteArray>();
            auto answered = std::make_shared<bool>(false);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer, answered] {
                if (*answered) {
                    socket->readAll();
                    return;
                }
                buffer->append(socket->read(kMaxMessage - buffer->size()));
                const qsizetype end = buffer->indexOf('\n');
                if (end < 0 && buffer->size() < kMaxMessage)
                    return;
                *answered = true;
                const QByteArray message = end < 0 ? *buffer : buffer->left(end);
                buffer->clear();
                int kind = -1;
                QString text;
                const bool ok = ParseSentName(message, kind, text);
                socket->write(QByteArray::number(SentNameAnswer) + '\n');
                socket->flush();
                if (ok)
                    Q_EMIT nameReceived(kind, text);
            });
        }
    });
    return true;
}

bool TCommonNameServer::SendName(int kind, const QString &text, const QString &serverName, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(serverName.isEmpty() ? DefaultServerName() : serverName);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    QByteArray message = SentNameMessage(kind, text);
    message.replace('\n', ' ');
    socket.write(message + '\n');
    if (!socket.waitForBytesWritten(timeoutMs) || !socket.waitForReadyRead(timeoutMs))
        return false;
    const QByteArray answer = socket.readAll().trimmed();
    socket.disconnectFromServer();
    return answer == QByteArray::number(SentNameAnswer);
}
