#pragma once

#include <QAbstractHttpServer>
#include <QTcpServer>

namespace tallyvex {

class RangeServer;

/// Accepts connections for the range server and keeps each within the server's limits: a
/// bounded number of connections, a header and body of bounded size, and a request that must
/// arrive whole within the timeout. A connection that breaks a limit is answered once and
/// closed, before its request reaches the server.
class RangeListener final : public QTcpServer {
    Q_OBJECT
public:
    explicit RangeListener(RangeServer& server, QObject* parent = nullptr);
    int connections() const { return connections_; }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    RangeServer& server_;
    int connections_ = 0;
};

/// The HTTP side of the range server: parses requests (Qt's HTTP server) and hands each to the
/// server's route table. WebSocket upgrades arrive as newWebSocketConnection.
class RangeHttpFront final : public QAbstractHttpServer {
    Q_OBJECT
public:
    explicit RangeHttpFront(RangeServer& server);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    RangeServer& server_;
};

} // namespace tallyvex
