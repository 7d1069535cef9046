// Text sent by another program into the Common Name page: a local socket
// named after the user and the program takes "kind<TAB>text" and answers
// 2099. `plantora --send-name KIND TEXT` is the sending side.
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

class TCommonNameServer : public QObject {
    Q_OBJECT
public:
    explicit TCommonNameServer(QObject *parent = nullptr);
    ~TCommonNameServer() override;

    // Listens on the socket of this user (or on `name` when given); a stale
    // socket of a copy that has gone is removed first.
    bool Listen(const QString &name = QString());
    QString ServerName() const;

    // The socket of the current user.
    static QString DefaultServerName();
    // The sending side: true when a running copy answered.
    static bool SendName(int kind, const QString &text, const QString &serverName = QString(), int timeoutMs = 2000);

Q_SIGNALS:
    // A well-formed message; the receiver decides what to fill.
    void nameReceived(int kind, const QString &text);

private:
    QLocalServer *m_server = nullptr;
};
