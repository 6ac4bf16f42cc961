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
/// stored a few at a time, one commit each, and answered once the disk holds them: the log
/// file is synced on a thread of its own, once for every commit that came while the sync
/// before ran, so that neither a scorecard pays a trip to the disk of its own nor the
/// office's typing waits for the disk. WebSocket upgrades arrive as newWebSocketConnection.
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

    /// Requests stored in one turn of the event loop: a scorecard takes one to a few
    /// milliseconds, and the office's next key waits for the turn.
    static constexpr qsizetype kRequestsPerTurn = 2;

    RangeServer& server_;
    QVector<Waiting> waiting_;
};

} // namespace tallyvex
