/*
 * Runs the range server: a route table answered over HTTP by RangeHttpFront, the pairing of
 * devices with a short-lived six-digit code, and the device API that sends setup, a day's
 * timetable and a squad's rounds and receives scorecards. answerTogether() takes a batch of
 * requests: a batch of reads is answered directly, while a batch with any POST runs in one
 * database transaction and its replies wait for logSync_ to report the log file on disk. Changes
 * gathered in notices_ reach the windows through tellWindows(), which holds them back while a
 * batch runs, so each batch announces once after its commit.
 */
#include "range_server.h"

#include "range_http_front.h"
#include "range_store.h"

#include "data/database.h"
#include "data/database_sync.h"
#include "data/field_names.h"
#include "data/tdm.h"
#include "scoring/score_events.h"
#include "timetable/timetable_operations.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <algorithm>

namespace tallyvex {

namespace {

QByteArray compact(const QJsonObject& o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

/// A whole number of a JSON body within bounds; nullopt for anything else (a text, a fraction,
/// a number far out of range).
std::optional<qint64> wholeNumber(const QJsonValue& v, qint64 min, qint64 max) {
    // JSON numbers are doubles, so the value is tested as one: 3.5 fails because qint64(3.5) is 3,
    // and the text "3" fails isDouble().
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    if (d != double(qint64(d)) || d < double(min) || d > double(max))
        return std::nullopt;
    return qint64(d);
}

std::optional<qint64> queryNumber(const QUrlQuery& q, const QString& name, qint64 min, qint64 max) {
    bool ok = false;
    // An absent or non-numeric item fails toLongLong and is refused like one out of range.
    const qint64 v = q.queryItemValue(name).toLongLong(&ok);
    if (!ok || v < min || v > max)
        return std::nullopt;
    return v;
}

/// A device name as typed on the device: trimmed, without control characters, not too long.
std::optional<QString> deviceName(const QJsonValue& v) {
    if (!v.isString())
        return std::nullopt;
    // simplified() trims and folds inner whitespace to single spaces before the length test: "
    // Range   3 " becomes "Range 3", 7 characters.
    const QString name = v.toString().simplified();
    if (name.isEmpty() || name.size() > 40)
        return std::nullopt;
    // Control and format characters refuse the name rather than being removed.
    for (QChar c : name)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return std::nullopt;
    return name;
}

bool sameText(const QString& a, const QString& b) {
    // Compared in full whatever differs first, so the time taken says nothing about the code.
    if (a.size() != b.size())
        return false;
    // ORing the XOR of each pair into diff leaves it 0 only when every character matches; the
    // early return tells only that the lengths differ.
    int diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= a[i].unicode() ^ b[i].unicode();
    return diff == 0;
}

QJsonValue valueJson(const QVariant& v) {
    // A SQL NULL becomes JSON null; any other value is sent as an integer.
    return v.isNull() ? QJsonValue() : QJsonValue(v.toLongLong());
}

} // namespace

RangeSetting rangeSetting(CompetitionKey competition, const CompetitionCopy& copy,
                          const QString& name1, const QString& name2, bool english) {
    RangeSetting s;
    s.competition = competition;
    s.copy = copy;
    s.name1 = name1;
    s.name2 = name2;
    s.english = english;
    return s;
}

RangeReply RangeReply::json(const QByteArray& body, int status) {
    RangeReply r;
    r.status = status;
    r.body = body;
    return r;
}

RangeReply RangeReply::error(int status, const QString& message) {
    // Every error has the same body, {"error": message}, and the status carries the kind.
    return json(compact({{QStringLiteral("error"), message}}), status);
}

// One word for every refusal, so the answer does not tell a wrong token from a wrong pairing code.
QString rangeRefusal() {
    return QStringLiteral("refused");
}

// The clock defaults to system UTC time; tables are ensured and the own routes added before any
// listener exists, so start() serves a complete table.
RangeServer::RangeServer(TDM& tdm, RangeSetting setting, QObject* parent)
    : QObject(parent), tdm_(tdm), setting_(std::move(setting)),
      clock_([] { return QDateTime::currentDateTimeUtc(); }),
      logSync_(std::make_unique<LogSync>(tdm_.db().path())),
      front_(std::make_unique<RangeHttpFront>(*this)) {
    range_store::ensureTables(tdm_.db());
    addOwnRoutes();
}

RangeServer::~RangeServer() {
    stop();
}

bool RangeServer::start(const QHostAddress& address, quint16 port, QString* error) {
    // Any running listener is shut first, so the server never listens twice.
    stop();
    auto* listener = new RangeListener(*this, front_.get());
    // On failure the listener is deleted and error, when given, gets address, port and reason in
    // the office's language.
    if (!listener->listen(address, port)) {
        if (error)
            *error = (setting_.english
                          ? QStringLiteral("Cannot serve on %1 port %2: %3")
                          : QStringLiteral("Auf %1 Port %2 kann nicht bereitgestellt werden: %3"))
                         .arg(address.toString())
                         .arg(port)
                         .arg(listener->errorString());
        delete listener;
        return false;
    }
    front_->bind(listener);
    address_ = address;
    // serverPort() gives the port actually bound, which differs from port when 0 let the system
    // choose.
    port_ = listener->serverPort();
    Q_EMIT servingChanged(true);
    return true;
}

void RangeServer::stop() {
    const bool was = isServing();
    // What is stored goes out to its devices before their connections end.
    logSync_->finish();
    // Closing the listener ends its connections too: nothing answers while serving is off.
    for (QTcpServer* s : front_->servers()) {
        // Each socket parented to the listener is flushed, so a reply already written still
        // leaves, then aborted.
        s->close();
        s->deleteLater();
        for (QObject* child : s->children())
            if (auto* socket = qobject_cast<QTcpSocket*>(child)) {
                socket->flush();
                socket->abort();
            }
    }
    port_ = 0;
    // Emitted only when the server was listening before the call, so repeated stops stay silent.
    if (was)
        Q_EMIT servingChanged(false);
}

bool RangeServer::isServing() const {
    for (QTcpServer* s : front_->servers())
        if (s->isListening())
            return true;
    return false;
}

void RangeServer::addRoute(const QByteArray& method, const QString& path, Access access,
                           Handler handler) {
    // A route with the same method and path replaces the earlier one in place, keeping its
    // position; one path can carry several methods.
    for (Route& r : routes_)
        if (r.method == method && r.path == path) {
            r.access = access;
            r.handler = std::move(handler);
            return;
        }
    routes_.append({method, path, access, std::move(handler)});
}

QString RangeServer::pairingCode() {
    // Renewed lazily: on first use, or once its minutes have passed.
    if (code_.isEmpty() || now() >= codeExpires_)
        renewPairingCode();
    return code_;
}

void RangeServer::renewPairingCode() {
    // Six decimal digits, zero-padded: a draw of 4217 gives "004217".
    code_ = QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6, 10,
                                     QLatin1Char('0'));
    codeExpires_ = now().addSecs(qint64(limits_.pairingCodeMinutes) * 60);
    Q_EMIT pairingCodeChanged(code_);
}

RangeReply RangeServer::answer(RangeRequest request) {
    // Bodies over limits_.maxBodyBytes are refused before any route runs.
    if (request.body.size() > limits_.maxBodyBytes)
        return RangeReply::error(413, QStringLiteral("too large"));
    const Route* route = nullptr;
    bool pathKnown = false;
    // Scanning every route tells a wrong method on a known path (405) from an unknown path (404).
    for (const Route& r : routes_)
        if (r.path == request.path) {
            pathKnown = true;
            if (r.method == request.method)
                route = &r;
        }
    if (!route)
        return pathKnown ? RangeReply::error(405, QStringLiteral("method not allowed"))
                         : RangeReply::error(404, QStringLiteral("not found"));
    if (route->access == Access::Device) {
        // Device routes need "Authorization: Bearer <token>"; a token matching no device gets 401,
        // and request carries the device's id and name into the handler.
        const QByteArray auth = request.headers.value("authorization");
        const QString token =
            auth.startsWith("Bearer ") ? QString::fromLatin1(auth.mid(7).trimmed()) : QString();
        const auto device = range_store::deviceOfToken(tdm_.db(), token);
        if (!device)
            return RangeReply::error(401, rangeRefusal());
        request.device = device->id;
        request.deviceName = device->name;
    }
    // The device check runs first, so an unknown token gets 401 before a wrong content type gets
    // 415; startsWith also lets "application/json; charset=utf-8" through.
    if (request.method == "POST" &&
        !request.headers.value("content-type").startsWith("application/json"))
        return RangeReply::error(415, QStringLiteral("application/json expected"));
    // A throwing handler becomes a 500 for this request alone.
    try {
        return route->handler(request);
    } catch (const std::exception& e) {
        // The device learns that it failed; the office's log learns why.
        qWarning("range server: %s %s failed: %s", request.method.constData(),
                 qPrintable(request.path), e.what());
        return RangeReply::error(500, QStringLiteral("not stored"));
    }
}

void RangeServer::answerTogether(QVector<RangeRequest> requests,
                                 std::function<void(QVector<RangeReply>)> answered) {
    QVector<RangeReply> replies;
    // Reading the page or a squad stores nothing and needs no commit.
    const bool writes = std::any_of(requests.cbegin(), requests.cend(),
                                    [](const RangeRequest& r) { return r.method == "POST"; });
    // Example: two GET /api/squad requests are answered at once, with no transaction and no wait
    // for the disk.
    if (!writes) {
        for (RangeRequest& r : requests)
            replies.append(answer(std::move(r)));
        return answered(std::move(replies));
    }
    const qsizetype count = requests.size();
    const auto notStored = [count] {
        return QVector<RangeReply>(count, RangeReply::error(500, QStringLiteral("not stored")));
    };
    Database& db = tdm_.db();
    // Inside a transaction of the office's (a dialog waiting in the middle of one) the commit
    // is the office's to make; what is answered then is as durable as before.
    const bool syncLater = db.transactionDepth() == 0;
    // together_ holds tellWindows() back while the batch runs, so announcements come once, after
    // the commit.
    together_ = true;
    try {
        // With no office transaction open, withoutSync lives across the commit, and durability is
        // left to logSync_ below.
        std::optional<CommitsWithoutSync> withoutSync;
        if (syncLater)
            withoutSync.emplace(db);
        // All requests of the batch, reads included, share one transaction and one commit.
        Transaction tx(db);
        for (RangeRequest& r : requests)
            replies.append(answer(std::move(r)));
        tx.commit();
    } catch (const std::exception& e) {
        qWarning("range server: %lld requests not stored: %s", qint64(count), e.what());
        // If the transaction or its commit throws, every reply becomes 500 and the gathered
        // notices are dropped, so no window hears of the failed batch.
        replies = notStored();
        notices_ = {};
    }
    together_ = false;
    // Runs after together_ is cleared, so the batch's notices go out before the replies, even
    // those still waiting for the disk.
    tellWindows();
    // Inside an office transaction the replies go out now; the office's own commit decides
    // durability.
    if (!syncLater)
        return answered(std::move(replies));
    // Replies are held until logSync_ reports; a failed sync turns every reply of the batch, reads
    // included, into 500 "not stored".
    logSync_->afterSync([replies = std::move(replies), answered = std::move(answered), count,
                         notStored](bool synced) {
        if (!synced)
            qWarning("range server: %lld requests not answered as stored: the disk did not "
                     "take the log file",
                     qint64(count));
        answered(synced ? replies : notStored());
    });
}

void RangeServer::tellWindows() {
    if (together_)
        return;
    // std::exchange takes the notices and clears them in one step, so each is announced once.
    const Notices n = std::exchange(notices_, {});
    // Each stored entry is announced separately within this turn, which lets LiveFeed fold them
    // into one push.
    for (qint64 entry : n.stored)
        ScoreEvents::announce(setting_.competition, entry, ScoreSource::Range);
    if (n.conflicts)
        Q_EMIT conflictsChanged();
    if (n.devices)
        Q_EMIT devicesChanged();
}

void RangeServer::addOwnRoutes() {
    // The page and its scripts are public, since a phone must load them before it holds a token;
    // among the API routes only /api/pair is public.
    addRoute("GET", QStringLiteral("/"), Access::Public, [this](const RangeRequest&) {
        return staticFile(QStringLiteral(":/web/index.html"), "text/html; charset=utf-8");
    });
    for (const QString& name :
         {QStringLiteral("app.js"), QStringLiteral("texts.js"), QStringLiteral("queue.js")})
        addRoute("GET", QLatin1Char('/') + name, Access::Public, [this, name](const RangeRequest&) {
            return staticFile(QStringLiteral(":/web/") + name, "text/javascript; charset=utf-8");
        });
    addRoute("GET", QStringLiteral("/style.css"), Access::Public, [this](const RangeRequest&) {
        return staticFile(QStringLiteral(":/web/style.css"), "text/css; charset=utf-8");
    });
    addRoute("POST", QStringLiteral("/api/pair"), Access::Public,
             [this](const RangeRequest& r) { return pair(r); });
    addRoute("GET", QStringLiteral("/api/setup"), Access::Device,
             [this](const RangeRequest& r) { return setupReply(r); });
    addRoute("GET", QStringLiteral("/api/day"), Access::Device,
             [this](const RangeRequest& r) { return dayReply(r); });
    addRoute("GET", QStringLiteral("/api/squad"), Access::Device,
             [this](const RangeRequest& r) { return squadReply(r); });
    addRoute("POST", QStringLiteral("/api/scorecard"), Access::Device,
             [this](const RangeRequest& r) { return scorecardReply(r); });
}

RangeReply RangeServer::staticFile(const QString& resource, const QByteArray& type) const {
    QFile f(resource);
    if (!f.open(QIODevice::ReadOnly))
        return RangeReply::error(404, QStringLiteral("not found"));
    RangeReply r;
    r.contentType = type;
    r.body = f.readAll();
    return r;
}

RangeReply RangeServer::pair(const RangeRequest& request) {
    const QDateTime t = now();
    const QString who = request.remote.toString();
    Tries& tries = tries_[who];
    // Tries are kept per remote address; while its pause runs, the address gets 429 before any
    // code is compared.
    if (tries.pausedUntil.isValid() && t < tries.pausedUntil)
        return RangeReply::error(429, QStringLiteral("too many tries; wait a minute"));
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    const QString code = body.value(QStringLiteral("code")).toString();
    const auto name = deviceName(body.value(QStringLiteral("name")));
    // The code is checked before the name, so a right code with a bad name costs no try. Failures
    // older than 60 seconds are dropped: with a limit of 5, the fifth wrong code within one minute
    // starts the pause and clears the list.
    if (!sameText(code, pairingCode())) {
        tries.failures.append(t);
        tries.failures.removeIf([&](const QDateTime& f) { return f.secsTo(t) >= 60; });
        if (tries.failures.size() >= limits_.pairingTriesPerMinute) {
            tries.pausedUntil = t.addSecs(limits_.pairingPauseSeconds);
            tries.failures.clear();
        }
        return RangeReply::error(401, rangeRefusal());
    }
    if (!name)
        return RangeReply::error(400, setting_.english
                                          ? QStringLiteral("Give the device a name (up to 40 "
                                                           "characters).")
                                          : QStringLiteral("Bitte dem Gerät einen Namen geben "
                                                           "(bis 40 Zeichen)."));
    // Success forgets the address's failures; the device gets a new token to send as Bearer from
    // now on.
    tries_.remove(who);
    const QString token = range_store::newToken();
    const qint64 id = range_store::addDevice(tdm_.db(), *name, token, t);
    // Inside answerTogether this only gathers; the devices signal follows the batch.
    notices_.devices = true;
    tellWindows();
    return RangeReply::json(compact({{QStringLiteral("token"), token},
                                     {QStringLiteral("device"), id},
                                     {QStringLiteral("name"), *name}}));
}

ScoreLimits RangeServer::scoreLimits() {
    return scoreLimitsOf(tdm_.db(), setting_.competition);
}

RangeReply RangeServer::setupReply(const RangeRequest&) {
    const CompetitionCopy& c = setting_.copy;
    // rounds and targets come from the competition's score limits, the same ones squadReply()
    // reads.
    const ScoreLimits limits = scoreLimits();
    QJsonArray days;
    for (const CompetitionDay& d : competitionDays(c))
        days.append(QJsonObject{{QStringLiteral("day"), d.number},
                                {QStringLiteral("date"), d.date.toString(Qt::ISODate)}});
    QJsonArray roundNames;
    // Always 8 names, filled only when ISSPORTING is set and empty otherwise.
    for (int i = 0; i < 8; ++i)
        roundNames.append(c.ISSPORTING ? c.R[size_t(i)] : QString());
    return RangeReply::json(compact({
        {QStringLiteral("competition"), setting_.competition.value()},
        {QStringLiteral("name1"), setting_.name1},
        {QStringLiteral("name2"), setting_.name2},
        {QStringLiteral("language"),
         setting_.english ? QStringLiteral("en") : QStringLiteral("de")},
        {QStringLiteral("rounds"), limits.rounds},
        {QStringLiteral("targets"), limits.claysPerRound},
        {QStringLiteral("roundNames"), roundNames},
        {QStringLiteral("days"), days},
    }));
}

RangeReply RangeServer::dayReply(const RangeRequest& request) {
    // Only days 1 to 4 pass, and the number must also be one of the competition's days; either
    // failure answers 400.
    const auto day = queryNumber(request.query, QStringLiteral("day"), 1, 4);
    const QVector<CompetitionDay> days = competitionDays(setting_.copy);
    const CompetitionDay* chosen = nullptr;
    for (const CompetitionDay& d : days)
        if (day && d.number == *day)
            chosen = &d;
    if (!chosen)
        return RangeReply::error(400, QStringLiteral("unknown day"));
    QJsonArray slots;
    for (const TimetableSlot& s : daySlots(tdm_, setting_.competition, chosen->date)) {
        QJsonArray cells;
        // Ranges 1 to 12 are read for each slot; a cell readSlotCell yields nothing for is left
        // out, so cells lists only ranges in use.
        for (int range = 1; range <= 12; ++range)
            if (const auto cell = readSlotCell(s.cells[size_t(range - 1)]))
                cells.append(QJsonObject{{QStringLiteral("range"), range},
                                         {QStringLiteral("squad"), cell->squad},
                                         {QStringLiteral("round"), cell->round}});
        slots.append(
            QJsonObject{{QStringLiteral("time"), s.start.toString(QStringLiteral("HH:mm"))},
                        {QStringLiteral("cells"), cells}});
    }
    return RangeReply::json(
        compact({{QStringLiteral("day"), chosen->number}, {QStringLiteral("slots"), slots}}));
}

RangeReply RangeServer::squadReply(const RangeRequest& request) {
    const auto squad = queryNumber(request.query, QStringLiteral("squad"), 1, 9999);
    if (!squad)
        return RangeReply::error(400, setting_.english ? QStringLiteral("No such squad.")
                                                       : QStringLiteral("Keine solche Rotte."));
    Database& db = tdm_.db();
    // Every round of the squad at once: a device that loses the network after opening a squad
    // can still score the squad's next rounds in their shooting order.
    QJsonObject shooters;
    QJsonArray rounds;
    const ScoreLimits limits = scoreLimits();
    // shooters is shared by every round and keyed by the entry key as text, so each shooter is
    // sent once however many rounds there are.
    for (int round = 1; round <= limits.rounds; ++round) {
        QString sequence = setting_.copy.SAR[size_t(round - 1)];
        // A round without a known sequence prints empty sheets; the device still needs its
        // shooters, so it takes them in start-number order.
        if (sequenceRanks(sequence) == std::array<int, 6>{})
            sequence = QStringLiteral("123456");
        const ShootingOrder order =
            shootingOrder(tdm_, setting_.competition, int(*squad), sequence);
        QJsonArray places;
        QJsonObject values, marks;
        for (qint64 key : order.places) {
            // A key of 0 is an empty place in the order and is not sent.
            if (key == 0)
                continue;
            // The query reads the round's own column, round 3 reading R3; a key not entered in the
            // served competition gives no row and is skipped.
            Statement& s = db.prepare(QStringLiteral("SELECT STARTNUMMER, NACHNAME, VORNAME, "
                                                     "LLANDK, R%1 FROM C_COMPDATA WHERE "
                                                     "AUTOINCREASE = ? AND INOREF = ?")
                                          .arg(round));
            s.bindAll({key, setting_.competition});
            if (!s.step()) {
                // Reset on both paths, found or not, before the statement is used again.
                s.reset();
                continue;
            }
            const QString k = QString::number(key);
            shooters.insert(k,
                            QJsonObject{{QStringLiteral("entry"), key},
                                        {QStringLiteral("startNumber"), s.column(0).toLongLong()},
                                        {QStringLiteral("lastName"), s.column(1).toString()},
                                        {QStringLiteral("firstName"), s.column(2).toString()},
                                        {QStringLiteral("nation"), s.column(3).toString()}});
            values.insert(k, valueJson(s.column(4)));
            s.reset();
            places.append(key);
            // Marks are sent only for entries that have some for this round.
            if (const auto m = range_store::currentMarks(db, setting_.competition, key, round))
                marks.insert(k, m->marks);
        }
        // Each round carries its shooting order, current values, marks and whether it is locked
        // for this squad.
        rounds.append(QJsonObject{
            {QStringLiteral("round"), round},
            {QStringLiteral("order"), places},
            {QStringLiteral("values"), values},
            {QStringLiteral("marks"), marks},
            {QStringLiteral("locked"),
             range_store::isRoundLocked(db, setting_.competition, int(*squad), round)}});
    }
    return RangeReply::json(compact({{QStringLiteral("squad"), *squad},
                                     {QStringLiteral("targets"), limits.claysPerRound},
                                     {QStringLiteral("shooters"), shooters},
                                     {QStringLiteral("rounds"), rounds}}));
}

RangeReply RangeServer::scorecardReply(const RangeRequest& request) {
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(request.body, &parseError);
    const QString malformed = setting_.english ? QStringLiteral("The scorecard cannot be read.")
                                               : QStringLiteral("Die Karte ist nicht lesbar.");
    // Every malformed case gets this same 400 text, and nothing is stored until every line has
    // been read.
    if (parseError.error != QJsonParseError::NoError || !doc.isObject())
        return RangeReply::error(400, malformed);
    const QJsonObject o = doc.object();
    range_store::Scorecard card;
    card.id = o.value(QStringLiteral("id")).toString();
    const auto squad = wholeNumber(o.value(QStringLiteral("squad")), 0, 9999);
    const auto round = wholeNumber(o.value(QStringLiteral("round")), 0, 99);
    const QJsonValue shooters = o.value(QStringLiteral("shooters"));
    // At most 6 shooters per card; squad 0 and round 0 pass this check.
    if (!squad || !round || !shooters.isArray() || shooters.toArray().size() > 6)
        return RangeReply::error(400, malformed);
    card.squad = int(*squad);
    card.round = int(*round);
    for (const QJsonValue& v : shooters.toArray()) {
        // Each entry must be a whole number from 1 to the largest 32-bit value and its marks a
        // text of at most 50 characters; one bad line refuses the whole card.
        const auto entry = wholeNumber(v.toObject().value(QStringLiteral("entry")), 1,
                                       std::numeric_limits<qint32>::max());
        const QJsonValue marks = v.toObject().value(QStringLiteral("marks"));
        if (!entry || !marks.isString() || marks.toString().size() > 50)
            return RangeReply::error(400, malformed);
        card.lines.append({*entry, marks.toString()});
    }

    range_store::Device device;
    device.id = request.device;
    device.name = request.deviceName;
    const range_store::ScorecardRules rules{setting_.competition, setting_.copy.REDO};
    const auto out =
        range_store::receiveScorecard(tdm_, rules, device, card, now(), setting_.english);
    using S = range_store::ScorecardOutcome::Status;
    // Refused answers 422 and Locked 423, both with the store's own refusal text.
    if (out.status == S::Refused)
        return RangeReply::error(422, out.refusal);
    if (out.status == S::Locked)
        return RangeReply::error(423, out.refusal);
    auto keys = [](const QVector<qint64>& k) {
        QJsonArray a;
        for (qint64 key : k)
            a.append(key);
        return a;
    };
    // A duplicate card is still answered with its id, but announces nothing, so the windows do not
    // hear of it twice.
    if (!out.duplicate) {
        // Inside answerTogether, tellWindows() only gathers here; the announcement follows the
        // batch's commit.
        notices_.stored += out.stored;
        notices_.conflicts = notices_.conflicts || !out.conflicts.isEmpty();
        notices_.devices = true;
        tellWindows();
    }
    return RangeReply::json(compact({{QStringLiteral("card"), card.id},
                                     {QStringLiteral("duplicate"), out.duplicate},
                                     {QStringLiteral("stored"), keys(out.stored)},
                                     {QStringLiteral("unchanged"), keys(out.unchanged)},
                                     {QStringLiteral("conflicts"), keys(out.conflicts)}}));
}

} // namespace tallyvex
