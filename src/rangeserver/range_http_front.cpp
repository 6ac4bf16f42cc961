#include "range_http_front.h"

#include "range_server.h"

#include <QHash>
#include <QHttpServerRequest>
#include <QMetaEnum>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>

namespace tallyvex {

namespace {

void refuseAndClose(QTcpSocket* socket, const QByteArray& status) {
    socket->write("HTTP/1.1 " + status + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    socket->flush();
    socket->abort();
}

/// Watches one connection: counts what arrives for the request under way and closes the
/// connection when the request is too large or too slow.
class ConnectionGuard final : public QObject {
public:
    ConnectionGuard(QTcpSocket* socket, const RangeLimits& limits)
        : QObject(socket), socket_(socket), limits_(limits) {
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this,
                [this] { refuseAndClose(socket_, "408 Request Timeout"); });
        // Connected before the HTTP server's own reader, so a request that breaks a limit is
        // refused before it is parsed.
        connect(socket, &QTcpSocket::readyRead, this, [this] { onData(); });
        connect(socket, &QTcpSocket::bytesWritten, this, [this] {
            received_ = 0;
            timer_.stop();
        });
    }

private:
    void onData() {
        const qint64 now = socket_->bytesAvailable();
        const bool start = received_ == 0;
        received_ += now;
        if (start) {
            timer_.start(limits_.requestTimeoutMs);
            const QByteArray head = socket_->peek(limits_.maxHeaderBytes + 4).toLower();
            const qsizetype end = head.indexOf("\r\n\r\n");
            if (end < 0 && head.size() > limits_.maxHeaderBytes)
                return refuseAndClose(socket_, "431 Request Header Fields Too Large");
            if (head.contains("\r\nupgrade: websocket")) {
                // The WebSocket takes the connection over; its own limits apply from here.
                timer_.stop();
                deleteLater();
                return;
            }
            if (head.contains("\r\ntransfer-encoding:"))
                return refuseAndClose(socket_, "411 Length Required");
            const qsizetype at = head.indexOf("\r\ncontent-length:");
            if (at >= 0) {
                const qsizetype lineEnd = head.indexOf("\r\n", at + 2);
                bool ok = false;
                const qint64 length = head.mid(at + 17, lineEnd < 0 ? -1 : lineEnd - at - 17)
                                          .trimmed()
                                          .toLongLong(&ok);
                if (!ok || length < 0 || length > limits_.maxBodyBytes)
                    return refuseAndClose(socket_, "413 Payload Too Large");
            }
        }
        if (received_ > limits_.maxHeaderBytes + limits_.maxBodyBytes)
            refuseAndClose(socket_, "413 Payload Too Large");
    }

    QTcpSocket* socket_;
    const RangeLimits& limits_;
    QTimer timer_;
    qint64 received_ = 0;
};

QByteArray statusLine(int status) {
    static const QHash<int, QByteArray> reasons{
        {200, "OK"},
        {400, "Bad Request"},
        {401, "Unauthorized"},
        {404, "Not Found"},
        {405, "Method Not Allowed"},
        {413, "Payload Too Large"},
        {415, "Unsupported Media Type"},
        {422, "Unprocessable Entity"},
        {423, "Locked"},
        {429, "Too Many Requests"},
        {500, "Internal Server Error"},
        {503, "Service Unavailable"},
    };
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasons.value(status, "Status") +
           "\r\n";
}

/// The reply as it goes over the wire, written once it is committed (the responder of the HTTP
/// server lives only while its request is handled).
QByteArray responseBytes(const RangeReply& reply) {
    QByteArray out = statusLine(reply.status);
    auto header = [&out](const QByteArray& name, const QByteArray& value) {
        out += name + ": " + value + "\r\n";
    };
    header("Content-Type", reply.contentType);
    header("Content-Length", QByteArray::number(reply.body.size()));
    // The page and its answers stay on the device that asked: no caching on the way, no
    // framing by other pages, no guessing of types, no scripts from elsewhere.
    header("Cache-Control", "no-store");
    header("X-Content-Type-Options", "nosniff");
    header("X-Frame-Options", "DENY");
    header("Referrer-Policy", "no-referrer");
    header("Content-Security-Policy",
           "default-src 'self'; connect-src 'self' ws: wss:; img-src 'self' data:; "
           "frame-ancestors 'none'");
    for (const auto& [name, value] : reply.headers)
        header(name, value);
    return out + "\r\n" + reply.body;
}

} // namespace

RangeListener::RangeListener(RangeServer& server, QObject* parent)
    : QTcpServer(parent), server_(server) {}

void RangeListener::incomingConnection(qintptr descriptor) {
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    if (connections_ >= server_.limits().maxConnections) {
        refuseAndClose(socket, "503 Service Unavailable");
        socket->deleteLater();
        return;
    }
    ++connections_;
    connect(socket, &QObject::destroyed, this, [this] { --connections_; });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    new ConnectionGuard(socket, server_.limits());
    addPendingConnection(socket);
}

RangeHttpFront::RangeHttpFront(RangeServer& server) : server_(server) {}

bool RangeHttpFront::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    // A WebSocket upgrade is taken but not answered here: the HTTP server then hands the
    // connection over to whoever listens to newWebSocketConnection (the live page's push).
    if (request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0)
        return true;
    RangeRequest r;
    r.method = QByteArray(QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(
                              int(request.method())))
                   .toUpper();
    r.path = request.url().path();
    r.query = request.query();
    r.body = request.body();
    r.remote = request.remoteAddress();
    for (const auto& [name, value] : request.headers())
        r.headers.insert(name.toLower(), value);
    // Answered once the requests that are already in have been read too (the turn that
    // answers the last ones waiting asks for the next turn itself).
    if (waiting_.isEmpty())
        QMetaObject::invokeMethod(this, &RangeHttpFront::answerWaiting, Qt::QueuedConnection);
    waiting_.append({socket, std::move(r)});
    return true;
}

void RangeHttpFront::answerWaiting() {
    // A turn of the event loop stores a few requests, then lets the office's keys in before the
    // next few: a commit that does not wait for the disk costs little, and one sync of the log
    // file still serves every commit that came while the one before ran.
    const qsizetype now = std::min<qsizetype>(waiting_.size(), kRequestsPerTurn);
    const QVector<Waiting> batch(waiting_.cbegin(), waiting_.cbegin() + now);
    waiting_.remove(0, now);
    if (!waiting_.isEmpty())
        QMetaObject::invokeMethod(this, &RangeHttpFront::answerWaiting, Qt::QueuedConnection);
    QVector<RangeRequest> requests;
    QVector<QPointer<QTcpSocket>> sockets;
    for (const Waiting& w : batch) {
        requests.append(w.request);
        sockets.append(w.socket);
    }
    server_.answerTogether(std::move(requests),
                           [sockets = std::move(sockets)](const QVector<RangeReply>& replies) {
                               for (qsizetype i = 0; i < sockets.size(); ++i)
                                   if (QTcpSocket* socket = sockets[i]; socket && socket->isOpen())
                                       socket->write(responseBytes(replies[i]));
                           });
}

void RangeHttpFront::missingHandler(const QHttpServerRequest&, QTcpSocket*) {
    // handleRequest answers every request itself, the unknown ones with 404.
}

} // namespace tallyvex
