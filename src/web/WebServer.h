// WebServer: the HTTP side of the web edition over cpp-httplib. Only GET and
// HEAD are answered; every request is read strictly (WebQuery.h) before the
// core is asked anything, and every answer carries the security headers.
// The server keeps nothing between requests: a page's whole state is in its
// address, so copies of it can stand side by side behind a proxy.
//
//   /                 the search page (the criteria in the query)
//   /results          a page of 50 plants of a search
//   /plant/N          a plant's description and photos
//   /why/N            why plant N is not listed by a search
//   /photo/N/I        photo I (from 1) of plant N, scaled: ?size=thumb|page
//   /api/search       the search's document, as plantora-query KIND --json
//   /api/counts       the live counts, as plantora-query counts --json
//   /api/plant/N      as plantora-query describe N --json
//   /api/photos/N     as plantora-query photos N --json
//   /api/boxes        as plantora-query boxes --json
#pragma once

#include "web/WebCore.h"

#include <QString>

#include <memory>

namespace httplib {
class Server;
}

struct tWebServerOptions {
    QString bind = QStringLiteral("127.0.0.1");
    int port = 8080;
    // Connections served at once; the cores answer one command each at a
    // time whatever the number, so the other threads wait for network and
    // turns.
    int threads = 64;
    // The answers kept for repeated requests, in megabytes (0: none kept).
    int cacheMegabytes = 64;
};

class TWebServer {
public:
    explicit TWebServer(TWebCore &core);
    ~TWebServer();
    // Listens until Stop; false when the address cannot be bound.
    bool Listen(const tWebServerOptions &options);
    // The port bound (when port 0 asked the system for one), after Bind.
    bool Bind(const tWebServerOptions &options);
    int Port() const { return m_port; }
    bool Serve();
    void Stop();

private:
    TWebCore &m_core;
    std::unique_ptr<httplib::Server> m_server;
    int m_port = 0;
};
