/*
 * Serves live standings of the range server's current competition to phones: three static pages, a
 * polled JSON answer and a pushed WebSocket stream, all reading one cached JSON text. A
 * LiveStandingsKeeper for the served competition supplies the standings, and currentJson() encodes
 * them again only when the keeper's revision moves, raising the version that polling pages send
 * back. Each stored score of that competition starts a zero-delay single-shot timer whose push()
 * sends the JSON to the open sockets. setEnabled(false) closes every socket, and every route
 * answers 404 while off.
 */
#include "live_feed.h"

#include "data/database.h"
#include "data/tdm.h"
#include "range_http_front.h"
#include "range_server.h"
#include "results/live_standings.h"
#include "scoring/score_events.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWebSocket>

namespace tallyvex {

namespace {

const QString kWebSocketPath = QStringLiteral("/live/ws");

// An empty LiveValue becomes JSON null.
QJsonValue number(const LiveValue& v) {
    return v ? QJsonValue(*v) : QJsonValue();
}

// Only the first count values are written: with 5 rounds the array holds 5 even though 8 are kept.
QJsonArray rounds(const std::array<LiveValue, 8>& values, int count) {
    QJsonArray a;
    for (int k = 0; k < count; ++k)
        a.append(number(values[size_t(k)]));
    return a;
}

// Reads a page from the :/web/ resources; a missing resource answers 404 rather than an empty
// body.
RangeReply resource(const QString& name, const QByteArray& type) {
    QFile f(QStringLiteral(":/web/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return RangeReply::error(404, QStringLiteral("not found"));
    RangeReply r;
    r.contentType = type;
    r.body = f.readAll();
    return r;
}

} // namespace

QByteArray liveStandingsJson(const LiveStandings& s, qint64 version, bool english) {
    // A count of 0 or less shows all 8 rounds.
    const int count = s.rounds >= 1 ? s.rounds : 8;
    QJsonArray classes;
    for (const LiveClass& c : s.classes) {
        QJsonArray entries;
        for (const LiveEntry& e : c.entries)
            entries.append(QJsonObject{{QStringLiteral("key"), e.key},
                                       {QStringLiteral("place"), e.place},
                                       {QStringLiteral("startNumber"), e.startNumber},
                                       {QStringLiteral("surname"), e.surname},
                                       {QStringLiteral("firstName"), e.firstName},
                                       {QStringLiteral("nation"), e.nation},
                                       {QStringLiteral("rounds"), rounds(e.rounds, count)},
                                       {QStringLiteral("shootOff"), number(e.shootOff)},
                                       {QStringLiteral("final"), number(e.final)},
                                       {QStringLiteral("total"), e.total}});
        classes.append(
            QJsonObject{{QStringLiteral("name"), c.name}, {QStringLiteral("entries"), entries}});
    }
    QJsonArray teams;
    for (const LiveTeam& t : s.teams) {
        QJsonArray members;
        for (const LiveTeamMember& m : t.members)
            members.append(QJsonObject{{QStringLiteral("surname"), m.surname},
                                       {QStringLiteral("firstName"), m.firstName},
                                       {QStringLiteral("nation"), m.nation},
                                       {QStringLiteral("total"), m.total}});
        // Team rounds are always written in full, all 8, whatever count the classes use.
        teams.append(QJsonObject{{QStringLiteral("place"), t.place},
                                 {QStringLiteral("name"), t.name},
                                 {QStringLiteral("nation"), t.nation},
                                 {QStringLiteral("rounds"), rounds(t.rounds, 8)},
                                 {QStringLiteral("penalty"), t.penalty},
                                 {QStringLiteral("total"), t.total},
                                 {QStringLiteral("members"), members}});
    }
    // The version lets a polling page send since and get only the short answer while nothing has
    // changed.
    return QJsonDocument(QJsonObject{{QStringLiteral("version"), version},
                                     {QStringLiteral("english"), english},
                                     {QStringLiteral("name1"), s.name1},
                                     {QStringLiteral("name2"), s.name2},
                                     {QStringLiteral("rounds"), count},
                                     {QStringLiteral("classes"), classes},
                                     {QStringLiteral("teams"), teams}})
        .toJson(QJsonDocument::Compact);
}

LiveFeed::LiveFeed(RangeServer& server, QObject* parent) : QObject(parent), server_(server) {
    using A = RangeServer::Access;
    // Makes one handler per page; enabled_ is read on each request, so switching the feed off
    // needs no change to the routes.
    const auto page = [this](const QString& name, const QByteArray& type) {
        return [this, name, type](const RangeRequest&) {
            return enabled_ ? resource(name, type) : RangeReply::error(404, QStringLiteral("off"));
        };
    };
    server_.addRoute("GET", QStringLiteral("/live"), A::Public,
                     page(QStringLiteral("live.html"), "text/html; charset=utf-8"));
    server_.addRoute("GET", QStringLiteral("/live.js"), A::Public,
                     page(QStringLiteral("live.js"), "text/javascript; charset=utf-8"));
    server_.addRoute("GET", QStringLiteral("/live.css"), A::Public,
                     page(QStringLiteral("live.css"), "text/css; charset=utf-8"));
    // Polling, for a page whose WebSocket cannot get through: an unchanged version gets a
    // short answer.
    server_.addRoute("GET", QStringLiteral("/api/live"), A::Public, [this](const RangeRequest& r) {
        if (!enabled_)
            return RangeReply::error(404, QStringLiteral("off"));
        // currentJson() runs before the comparison because it may raise version_. Example: the
        // page sends since=7, a score has arrived since, the call raises version_ to 8, so the
        // full body goes out instead of the short one.
        const QByteArray body = currentJson();
        if (r.query.queryItemValue(QStringLiteral("since")).toLongLong() == version_)
            return RangeReply::json("{\"version\":" + QByteArray::number(version_) + "}");
        return RangeReply::json(body);
    });
    connect(&server_.http(), &QAbstractHttpServer::newWebSocketConnection, this,
            &LiveFeed::takeConnections);
    // The scores of one scorecard arrive together: they go out as one update.
    pushSoon_.setSingleShot(true);
    // Interval 0 fires on the next event-loop turn, so every scoreStored announced in the same
    // turn leads to one push.
    pushSoon_.setInterval(0);
    connect(&pushSoon_, &QTimer::timeout, this, &LiveFeed::push);
    connect(&ScoreEvents::instance(), &ScoreEvents::scoreStored, this,
            [this](CompetitionKey competition, qint64, ScoreSource) {
                // Scores of other competitions are ignored, and a timer already running covers
                // this score too.
                if (competition == server_.setting().competition && !pushSoon_.isActive())
                    pushSoon_.start();
            });
}

LiveFeed::~LiveFeed() = default;

void LiveFeed::setEnabled(bool on) {
    enabled_ = on;
    if (!on) {
        // Open pages are told the server is going away; clearing the vector then destroys the
        // sockets it owns.
        for (auto& s : sockets_)
            s->close(QWebSocketProtocol::CloseCodeGoingAway);
        sockets_.clear();
    }
}

QByteArray LiveFeed::currentJson() {
    const CompetitionKey competition = server_.setting().competition;
    // A keeper is built when there is none yet or the server now serves another competition;
    // jsonRevision_ -1 forces the next comparison to encode afresh. version_ is never reset, so it
    // only grows across competitions.
    if (!keeper_ || keeperCompetition_ != competition) {
        keeper_ = std::make_unique<LiveStandingsKeeper>(server_.tdm().db(), competition);
        keeperCompetition_ = competition;
        jsonRevision_ = -1;
    }
    const LiveStandings& standings = keeper_->current();
    // The cached json_ is reused until the keeper's revision differs from the one last encoded.
    if (keeper_->revision() != jsonRevision_) {
        jsonRevision_ = keeper_->revision();
        ++version_;
        json_ = liveStandingsJson(standings, version_, server_.setting().english);
    }
    return json_;
}

void LiveFeed::takeConnections() {
    // Drains every pending upgrade in one call, as one signal may stand for several connections.
    while (server_.http().hasPendingWebSocketConnections()) {
        std::unique_ptr<QWebSocket> socket = server_.http().nextPendingWebSocketConnection();
        if (!socket)
            continue;
        // Refused when the feed is off, the path is not /live/ws, or maxClients_ pages are open
        // already; such a page can still poll /api/live.
        if (!enabled_ || socket->requestUrl().path() != kWebSocketPath ||
            int(sockets_.size()) >= maxClients_) {
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated);
            // Released from the unique_ptr and left to the event loop to delete, rather than
            // destroyed at the end of this pass.
            socket.release()->deleteLater();
            continue;
        }
        QWebSocket* raw = socket.get();
        // Pages only listen: anything they send is ignored, and a large message ends them.
        raw->setMaxAllowedIncomingMessageSize(1024);
        raw->setMaxAllowedIncomingFrameSize(1024);
        // On disconnect the socket is found by pointer, released and deleted later, since it is
        // still emitting this signal.
        connect(raw, &QWebSocket::disconnected, this, [this, raw] {
            for (auto it = sockets_.begin(); it != sockets_.end(); ++it)
                if (it->get() == raw) {
                    it->release()->deleteLater();
                    sockets_.erase(it);
                    break;
                }
        });
        // The new page gets the standings at once instead of waiting for the next stored score; it
        // joins the list only after this send.
        raw->sendTextMessage(QString::fromUtf8(currentJson()));
        sockets_.push_back(std::move(socket));
    }
}

void LiveFeed::push() {
    if (!enabled_ || sockets_.empty())
        return;
    const QString message = QString::fromUtf8(currentJson());
    int sent = 0;
    for (auto& s : sockets_) {
        // A page holding more than kLiveBacklogBytes (512 KiB) unsent is aborted instead of
        // buffering more, and is not counted in sent.
        if (s->bytesToWrite() > kLiveBacklogBytes) {
            s->abort(); // its disconnected signal removes it
            continue;
        }
        s->sendTextMessage(message);
        ++sent;
    }
    // pages counts only the sockets this push wrote to.
    Q_EMIT pushed(sent);
}

} // namespace tallyvex
