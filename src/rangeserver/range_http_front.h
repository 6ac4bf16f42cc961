#pragma once

#include "range_server.h"

#include <QAbstractHttpServer>
#include <QPointer>
#include <QTcpServer>
#include <QVector>

namespace tallyvex {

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

/// The HTTP side of the range server: parses requests (Qt's HTTP server) and hands them to the
/// server's route table. Requests that arrive together (many ranges confirming at once) are
/// answered together, after one commit: the disk is synced once for all of them instead of
/// once a scorecard, which is what a scorecard mostly costs. WebSocket upgrades arrive as
/// newWebSocketConnection.
class RangeHttpFront final : public QAbstractHttpServer {
    Q_OBJECT
public:
    explicit RangeHttpFront(RangeServer& server);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    struct Waiting {
        QPointer<QTcpSocket> socket;
        RangeRequest request;
    };
    void answerWaiting();

    RangeServer& server_;
    QVector<Waiting> waiting_;
};

} // namespace tallyvex
