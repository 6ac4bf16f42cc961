#include "range_http_front.h"

#include "range_server.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QMetaEnum>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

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
    const RangeReply reply = server_.answer(std::move(r));

    QHttpServerResponder responder = makeResponder(request, socket);
    responder.writeStatusLine(QHttpServerResponder::StatusCode(reply.status));
    responder.writeHeader("Content-Type", reply.contentType);
    responder.writeHeader("Content-Length", QByteArray::number(reply.body.size()));
    // The page and its answers stay on the device that asked: no caching on the way, no
    // framing by other pages, no guessing of types, no scripts from elsewhere.
    responder.writeHeader("Cache-Control", "no-store");
    responder.writeHeader("X-Content-Type-Options", "nosniff");
    responder.writeHeader("X-Frame-Options", "DENY");
    responder.writeHeader("Referrer-Policy", "no-referrer");
    responder.writeHeader("Content-Security-Policy",
                          "default-src 'self'; connect-src 'self' ws: wss:; img-src 'self' data:; "
                          "frame-ancestors 'none'");
    for (const auto& [name, value] : reply.headers)
        responder.writeHeader(name, value);
    responder.writeBody(reply.body);
    return true;
}

void RangeHttpFront::missingHandler(const QHttpServerRequest&, QTcpSocket*) {
    // handleRequest answers every request itself, the unknown ones with 404.
}

} // namespace tallyvex
