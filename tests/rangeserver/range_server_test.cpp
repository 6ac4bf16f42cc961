/*
 * Tests a range server that pairs scoring devices by a short code, serves squad setups and takes
 * scorecards into the competition database. The fixture builds a competition of four 25-clay
 * rounds with four entries, then a RangeServer whose clock the test sets. Helpers build requests
 * and pass them to answer() directly, or to answerTogether() through an event loop for batches.
 * Other helpers read stored columns, count rows in the range tables and write round values as the
 * office would. The tests cover pairing limits, token refusal, shooting order, totals, duplicates,
 * conflicts, round locks, disk sync timing, the audit CSV and request bounds on a real socket.
 */
#include "data/cursor.h"
#include "data/database_sync.h"
#include "data/errors.h"
#include "data/tdm.h"
#include "rangeserver/range_server.h"
#include "rangeserver/range_store.h"
#include "scoring/office_edits.h"
#include "scoring/score_events.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QTimer>
#include <future>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

using namespace tallyvex;

namespace {

// Competition key written as INOREF on every fixture entry and passed to every range_store call
// below.
constexpr qint64 kCompetition = 1;

/// A competition of four 25-clay rounds with squad 1 (start numbers 1 .. 3) and squad 2 (4),
/// and a server on it with a clock the test moves.
class RangeServerTest : public ::testing::Test {
protected:
    // Order matters: the competition row and the entries must exist before the server is built on
    // the database, and keys must be filled before any test indexes it.
    void SetUp() override {
        // The database file lives in this directory, so a failed directory stops the test before
        // anything is opened.
        ASSERT_TRUE(dir.isValid());
        tdm = TDM::open(dir.filePath(QStringLiteral("DBX.db")));
        auto& c = tdm->T_COMPETITION();
        c.open();
        c.append();
        c.setValue(QStringLiteral("ROUNDS"), 4);
        c.setValue(QStringLiteral("Anzahlwurfscheiben"), 25);
        c.post();
        auto e = tdm->privateCursor(QStringLiteral("C_COMPDATA"), QStringLiteral("fixture"));
        e->open();
        const struct {
            int start, squad;
            const char* name;
        } entries[] = {{1, 1, "Huber"}, {2, 1, "<b>Maier</b>"}, {3, 1, "Berger"}, {4, 2, "Wolf"}};
        for (const auto& x : entries) {
            e->append();
            e->setValue(QStringLiteral("INOREF"), kCompetition);
            e->setValue(QStringLiteral("STARTNUMMER"), x.start);
            e->setValue(QStringLiteral("ROTTE"), x.squad);
            e->setValue(QStringLiteral("NACHNAME"), QString::fromUtf8(x.name));
            e->post();
            // keys follows the entries array, so keys[0] .. keys[3] are start numbers 1 .. 4;
            // keys[3] is the only one in squad 2.
            keys << e->asInt(QStringLiteral("AUTOINCREASE"));
        }
        RangeSetting s;
        s.competition = kCompetition;
        s.copy.ROUNDS = 4;
        // Every round gets the same shooting order string; the squad test shows how it maps onto
        // three shooters.
        s.copy.SAR.fill(QStringLiteral("321654"));
        s.copy.DATUM[0] = QDate(2026, 6, 13);
        server = std::make_unique<RangeServer>(*tdm, s);
        // The lambda captures this, so later assignments to clock move the server's time; pairing
        // pauses and code expiry rely on that.
        server->setClock([this] { return clock; });
    }

    RangeReply call(const QByteArray& method, const QString& path, const QByteArray& body = {},
                    const QString& token = {}, const QString& from = QStringLiteral("10.0.0.7")) {
        RangeRequest r;
        r.method = method;
        // With no '?', indexOf gives -1, left(-1) keeps the whole path and no query is set;
        // "/api/day?day=1" splits into "/api/day" and "day=1".
        const qsizetype q = path.indexOf(QLatin1Char('?'));
        r.path = path.left(q);
        if (q >= 0)
            r.query = QUrlQuery(path.mid(q + 1));
        r.body = body;
        r.remote = QHostAddress(from);
        r.headers.insert("content-type", "application/json");
        // An empty token sends no authorization header, which is how the tests make requests
        // without a token.
        if (!token.isEmpty())
            r.headers.insert("authorization", "Bearer " + token.toLatin1());
        return server->answer(r);
    }

    static QJsonObject json(const RangeReply& r) {
        // A body that is not a JSON object yields an empty object, so value() lookups on a refusal
        // give undefined values instead of failing.
        return QJsonDocument::fromJson(r.body).object();
    }

    QString pair(const QString& name) {
        const QByteArray body =
            QJsonDocument(QJsonObject{{"code", server->pairingCode()}, {"name", name}}).toJson();
        const RangeReply r = call("POST", QStringLiteral("/api/pair"), body);
        // EXPECT rather than ASSERT: on failure the test goes on with an empty token, and later
        // token checks fail too.
        EXPECT_EQ(r.status, 200) << r.body.constData();
        return json(r).value("token").toString();
    }

    /// A scorecard for the given entries and marks.
    static QByteArray card(const QString& id, int squad, int round,
                           const std::vector<std::pair<qint64, QString>>& lines) {
        // Each line becomes an object with the entry key and its mark string, in the given order.
        QJsonArray shooters;
        for (const auto& [entry, marks] : lines)
            shooters.append(QJsonObject{{"entry", entry}, {"marks", marks}});
        return QJsonDocument(
                   QJsonObject{
                       {"id", id}, {"squad", squad}, {"round", round}, {"shooters", shooters}})
            .toJson();
    }

    static QString marks(int hits, int of = 25) {
        // Hits come first as '1', then misses as '0': marks(23) is 23 ones and 2 zeros, length 25;
        // marks(20, 26) is one mark too many.
        return QString(hits, QLatin1Char('1')) + QString(of - hits, QLatin1Char('0'));
    }

    QVariant stored(qint64 entry, const QString& field) {
        // The field is spliced into the SQL text, so callers may pass an expression; the tests
        // compare a never-set column with QVariant().
        return tdm->db().scalar(
            QStringLiteral("SELECT %1 FROM C_COMPDATA WHERE AUTOINCREASE = ?").arg(field), {entry});
    }

    void typeInOffice(qint64 entry, int round, int value) {
        // Writes R<round> with plain SQL, not through the server, to stand for a value typed in
        // the office.
        tdm->db().run(
            QStringLiteral("UPDATE C_COMPDATA SET R%1 = ? WHERE AUTOINCREASE = ?").arg(round),
            {value, entry});
    }

    static RangeRequest scorecardRequest(const QString& token, const QByteArray& body) {
        // Unlike call, no remote address is set; these requests only go through answerTogether.
        RangeRequest r;
        r.method = "POST";
        r.path = QStringLiteral("/api/scorecard");
        r.body = body;
        r.headers.insert("content-type", "application/json");
        r.headers.insert("authorization", "Bearer " + token.toLatin1());
        return r;
    }

    /// Requests answered together, as the network hands them over: the replies once given.
    QVector<RangeReply> together(QVector<RangeRequest> requests) {
        std::optional<QVector<RangeReply>> replies;
        QEventLoop loop;
        // The callback stores the replies and quits the loop; it may run before answerTogether
        // returns.
        server->answerTogether(std::move(requests), [&](QVector<RangeReply> r) {
            replies = std::move(r);
            loop.quit();
        });
        // If the replies came synchronously, the loop is not entered: quit() before exec() has no
        // effect, so exec would wait out the full timeout.
        if (!replies) {
            // After five seconds with no answer, the loop ends and an empty vector is returned,
            // which fails the callers' size checks.
            QTimer::singleShot(5000, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return replies.value_or(QVector<RangeReply>{});
    }

    qint64 count(const char* table) {
        // The table name is spliced into the query; callers pass only fixed range table names.
        return tdm->db()
            .scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table)))
            .toLongLong();
    }

    QTemporaryDir dir;
    std::unique_ptr<TDM> tdm;
    std::unique_ptr<RangeServer> server;
    QVector<qint64> keys;
    // Starts at 09:00 UTC on the competition day; tests move it with addSecs.
    QDateTime clock = QDateTime(QDate(2026, 6, 13), QTime(9, 0), Qt::UTC);
};

TEST_F(RangeServerTest, PairingTakesTheCodeOnceRefusesWrongAndExpiredCodesAndPausesGuessing) {
    const QString token = pair(QStringLiteral("Stand 3"));
    // At least 40 characters, far longer than the pairing code.
    EXPECT_GE(token.size(), 40);
    const auto devices = range_store::devices(tdm->db());
    ASSERT_EQ(devices.size(), 1);
    EXPECT_EQ(devices[0].name, QStringLiteral("Stand 3"));
    // Only the hash is kept.
    EXPECT_EQ(
        tdm->db().scalar("SELECT count(*) FROM RANGE_DEVICES WHERE TOKENHASH = ?", {token}).toInt(),
        0);

    auto tryCode = [&](const QString& code, const QString& from = QStringLiteral("10.0.0.9")) {
        return call("POST", QStringLiteral("/api/pair"),
                    QJsonDocument(QJsonObject{{"code", code}, {"name", "X"}}).toJson(), {}, from);
    };
    // Picks a six-digit code that differs from the current one, so the try is always wrong.
    const QString wrong = server->pairingCode() == QLatin1String("000000") ? "111111" : "000000";
    const RangeReply refused = tryCode(wrong);
    EXPECT_EQ(refused.status, 401);
    // A wrong code and an unknown token get the same plain refusal.
    const RangeReply unknown = call("GET", QStringLiteral("/api/setup"), {}, QStringLiteral("x"));
    EXPECT_EQ(unknown.status, 401);
    EXPECT_EQ(unknown.body, refused.body);

    for (int i = 1; i < 5; ++i)
        tryCode(wrong);
    // The fifth wrong try within a minute pauses that address, even for the right code ...
    EXPECT_EQ(tryCode(server->pairingCode()).status, 429);
    // ... but not another address,
    EXPECT_EQ(tryCode(server->pairingCode(), QStringLiteral("10.0.0.10")).status, 200);
    // and not after the pause.
    clock = clock.addSecs(61);
    EXPECT_EQ(tryCode(server->pairingCode()).status, 200);

    const QString old = server->pairingCode();
    // Eleven more minutes pass the code's lifetime; the old code is refused and the server offers
    // a fresh one.
    clock = clock.addSecs(11 * 60);
    EXPECT_EQ(tryCode(old).status, 401) << "an expired code pairs nothing";
    EXPECT_NE(server->pairingCode(), old);
    EXPECT_EQ(range_store::devices(tdm->db()).size(), 3);
}

TEST_F(RangeServerTest, OnlyThePageAndPairingAnswerWithoutTokenAndARemovedDeviceIsRefused) {
    EXPECT_EQ(call("GET", QStringLiteral("/")).status, 200);
    EXPECT_EQ(call("GET", QStringLiteral("/app.js")).status, 200);
    // Each API path needs a token; both the page and app.js answer without one.
    for (const char* path : {"/api/setup", "/api/day?day=1", "/api/squad?squad=1"})
        EXPECT_EQ(call("GET", QString::fromLatin1(path)).status, 401) << path;
    EXPECT_EQ(call("POST", QStringLiteral("/api/scorecard"),
                   card("card-0001", 1, 1, {{keys[0], marks(20)}}))
                  .status,
              401);
    // The refused scorecard wrote nothing to the entry.
    EXPECT_EQ(stored(keys[0], "R1"), QVariant());
    // An unknown path gets 404 even without a token, not 401.
    EXPECT_EQ(call("GET", QStringLiteral("/api/delete")).status, 404);

    const QString token = pair(QStringLiteral("Stand 1"));
    EXPECT_EQ(call("GET", QStringLiteral("/api/setup"), {}, token).status, 200);
    // Removing the device row revokes its token at once; the next request is refused.
    ASSERT_TRUE(range_store::removeDevice(tdm->db(), range_store::devices(tdm->db())[0].id));
    EXPECT_EQ(call("GET", QStringLiteral("/api/setup"), {}, token).status, 401);
}

TEST_F(RangeServerTest, TheSquadComesInTheRoundsShootingOrderWithNamesAsText) {
    const QString token = pair(QStringLiteral("Stand 1"));
    // Squad 1 holds start numbers 1 .. 3, so three shooters appear in each round's order.
    const QJsonObject squad = json(call("GET", QStringLiteral("/api/squad?squad=1"), {}, token));
    const QJsonArray rounds = squad.value("rounds").toArray();
    ASSERT_EQ(rounds.size(), 4);
    // "321654" with three shooters: ranks 3, 2, 1, the empty places closed up.
    EXPECT_EQ(rounds[0].toObject().value("order").toArray(),
              (QJsonArray{keys[2], keys[1], keys[0]}));
    // Shooters are keyed by the entry key as a string; the surname comes back with its tags, as
    // stored.
    EXPECT_EQ(squad.value("shooters")
                  .toObject()
                  .value(QString::number(keys[1]))
                  .toObject()
                  .value("lastName")
                  .toString(),
              QStringLiteral("<b>Maier</b>"));
}

TEST_F(RangeServerTest, AScorecardGoesThroughTheTotalsRuleOnceEvenWhenSentTwice) {
    const QString token = pair(QStringLiteral("Stand 1"));
    // R2 = 20 is set beforehand so TOTAL can prove it sums all rounds: 23 from the card plus 20
    // gives 43.
    typeInOffice(keys[0], 2, 20);
    // The spy is made after pairing, so it counts only the score signals from the scorecard.
    QSignalSpy announced(&ScoreEvents::instance(), &ScoreEvents::scoreStored);
    const QByteArray body = card("card-0001", 1, 1, {{keys[0], marks(23)}, {keys[1], marks(25)}});
    const RangeReply first = call("POST", QStringLiteral("/api/scorecard"), body, token);
    ASSERT_EQ(first.status, 200) << first.body.constData();
    EXPECT_EQ(stored(keys[0], "R1").toInt(), 23);
    EXPECT_EQ(stored(keys[0], "TOTAL").toInt(), 43) << "the totals rule ran";
    EXPECT_EQ(stored(keys[1], "TOTAL").toInt(), 25);
    // One scoreStored signal per shooter line, two for this card.
    EXPECT_EQ(announced.size(), 2);
    // The third signal argument is the source, here the range server.
    EXPECT_EQ(announced[0][2].value<ScoreSource>(), ScoreSource::Range);

    // The answer was lost; the device sends the same scorecard again.
    const RangeReply again = call("POST", QStringLiteral("/api/scorecard"), body, token);
    ASSERT_EQ(again.status, 200);
    // The resend is recognised by its card id, answered as a duplicate with the same stored list
    // and written nowhere.
    EXPECT_TRUE(json(again).value("duplicate").toBool());
    EXPECT_EQ(json(again).value("stored"), json(first).value("stored"));
    // Counts stay at one mark row and one audit row per shooter, and the device has one card.
    EXPECT_EQ(count("RANGE_MARKS"), 2);
    EXPECT_EQ(count("RANGE_AUDIT"), 2);
    EXPECT_EQ(range_store::devices(tdm->db())[0].cards, 1);
    EXPECT_EQ(announced.size(), 2);

    const auto m = range_store::currentMarks(tdm->db(), kCompetition, keys[0], 1);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->marks, marks(23));
    EXPECT_EQ(m->deviceName, QStringLiteral("Stand 1"));
    const auto audit = range_store::auditRows(tdm->db(), kCompetition);
    EXPECT_EQ(audit[0].what, QStringLiteral("R1"));
    // R1 was unset before the card, so the audit row's old value is empty.
    EXPECT_EQ(audit[0].oldValue, QString());
    EXPECT_EQ(audit[0].newValue, QStringLiteral("23"));
}

// Scorecards that arrive together are committed together, each still stored or refused whole,
// and the windows hear of them once the commit is done.
TEST_F(RangeServerTest, ScorecardsArrivingTogetherShareOneCommitAndAreHeardAfterIt) {
    const QString one = pair(QStringLiteral("Stand 1"));
    const QString two = pair(QStringLiteral("Stand 2"));
    QVector<int> depthWhenHeard;
    QObject listener;
    QObject::connect(&ScoreEvents::instance(), &ScoreEvents::scoreStored, &listener,
                     [&] { depthWhenHeard << tdm->db().transactionDepth(); });
    // Counts devicesChanged signals to show that a batch from two devices raises it once.
    QSignalSpy devicesChanged(server.get(), &RangeServer::devicesChanged);
    const auto request = &RangeServerTest::scorecardRequest;
    // Three cards from two devices; the middle one covers round 2 for squad 1 and is invalid.
    const QVector<RangeReply> replies = together({
        request(one, card("card-0001", 1, 1, {{keys[0], marks(21)}, {keys[1], marks(22)}})),
        // Berger's line has a mark too many: this scorecard alone is refused.
        request(two, card("card-0002", 1, 2, {{keys[0], marks(20)}, {keys[2], marks(20, 26)}})),
        request(two, card("card-0003", 2, 1, {{keys[3], marks(24)}})),
    });
    ASSERT_EQ(replies.size(), 3);
    EXPECT_EQ(replies[0].status, 200) << replies[0].body.constData();
    EXPECT_EQ(replies[1].status, 422) << replies[1].body.constData();
    EXPECT_EQ(replies[2].status, 200) << replies[2].body.constData();
    // quote(R2) turns a null into the text NULL, so "21/NULL/21" shows that card-0002's valid line
    // for keys[0] was not written either.
    EXPECT_EQ(stored(keys[0], "R1 || '/' || quote(R2) || '/' || TOTAL").toString(),
              QStringLiteral("21/NULL/21"));
    EXPECT_EQ(stored(keys[3], "TOTAL").toInt(), 24);
    // Only the two accepted cards are recorded.
    EXPECT_EQ(count("RANGE_CARDS"), 2);
    // Three signals, two from card-0001 and one from card-0003, all after the commit.
    EXPECT_EQ(depthWhenHeard, (QVector<int>{0, 0, 0}));
    EXPECT_EQ(devicesChanged.size(), 1);
}

// The commit does not wait for the disk; the answer does. A device is told "stored" only once
// its scorecard is on the disk, also when serving stops meanwhile; when the disk refuses the log
// file, the device is told "not stored" and sends again, and no later sync is trusted.
TEST_F(RangeServerTest, ADeviceIsToldStoredOnlyOnceTheDiskHoldsItsScorecard) {
    const QString token = pair(QStringLiteral("Stand 1"));
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    // The sync step blocks until release is set, holding back the disk sync while the test checks
    // what is visible.
    server->logSync().setSyncStep([released] {
        released.wait();
        return true;
    });
    std::optional<QVector<RangeReply>> replies;
    server->answerTogether(
        {scorecardRequest(token, card("card-0001", 1, 1, {{keys[0], marks(21)}}))},
        [&](QVector<RangeReply> r) { replies = std::move(r); });
    // About a hundred milliseconds of events: enough for the commit, not enough for the answer
    // while the sync is blocked.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(replies) << "answered before the disk held the scorecard";
    EXPECT_EQ(stored(keys[0], "R1").toInt(), 21) << "committed, for the office to see";
    release.set_value();
    // Once the sync step returns, the reply arrives within the wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return replies.has_value(); }, 5000));
    EXPECT_EQ(replies->at(0).status, 200);

    // Serving stops (the program ends) while a sync is under way: the answer goes out first.
    replies.reset();
    // A slow but successful sync, so stop() is called while it is still running.
    server->logSync().setSyncStep([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return true;
    });
    server->answerTogether(
        {scorecardRequest(token, card("card-0002", 1, 2, {{keys[0], marks(22)}}))},
        [&](QVector<RangeReply> r) { replies = std::move(r); });
    // stop() does not return before the pending reply is given; the check right after needs no
    // wait.
    server->stop();
    ASSERT_TRUE(replies);
    EXPECT_EQ(replies->at(0).status, 200);

    // A sync step that reports failure marks the log sync as failed and turns the reply into 500.
    server->logSync().setSyncStep([] { return false; });
    const QByteArray third = card("card-0003", 1, 3, {{keys[0], marks(23)}});
    EXPECT_EQ(together({scorecardRequest(token, third)}).value(0).status, 500);
    EXPECT_TRUE(server->logSync().failed());
    // The device sends it again: the scorecard is not stored twice, and since the disk may
    // have dropped what it refused, the device is still not told "stored".
    server->logSync().setSyncStep([] { return true; });
    // Even with a good sync step, the failed state stays, so the resend still gets 500.
    EXPECT_EQ(together({scorecardRequest(token, third)}).value(0).status, 500);
    // Three cards in all: the resend of card-0003 added no row.
    EXPECT_EQ(count("RANGE_CARDS"), 3);
}

// Each case is sent on its own; a body that is not JSON or has wrong types gets 400, a readable
// card that breaks a rule gets 422.
TEST_F(RangeServerTest, AMalformedOrInvalidScorecardChangesNothing) {
    const QString token = pair(QStringLiteral("Stand 1"));
    const struct {
        const char* what;
        QByteArray body;
        int status;
    } cases[] = {
        {"round beyond ROUNDS", card("card-0002", 1, 5, {{keys[0], marks(20)}}), 422},
        {"round 0", card("card-0003", 1, 0, {{keys[0], marks(20)}}), 422},
        {"marks too short", card("card-0004", 1, 1, {{keys[0], marks(20, 24)}}), 422},
        {"marks of a 50-clay round", card("card-0005", 1, 1, {{keys[0], marks(20, 50)}}), 422},
        {"marks with other characters",
         card("card-0006", 1, 1, {{keys[0], marks(20).replace(0, 1, "x")}}), 422},
        {"a shooter of another squad", card("card-0007", 1, 1, {{keys[3], marks(20)}}), 422},
        {"a shooter twice", card("card-0008", 1, 1, {{keys[0], marks(20)}, {keys[0], marks(21)}}),
         422},
        {"a shooter of no entry", card("card-0009", 1, 1, {{999, marks(20)}}), 422},
        {"an id that is no id", card("<script>", 1, 1, {{keys[0], marks(20)}}), 422},
        {"not JSON", "round=1", 400},
        {"a text for the squad", R"({"id":"card-0010","squad":"1","round":1,"shooters":[]})", 400},
        {"a fraction for the entry",
         R"({"id":"card-0011","squad":1,"round":1,"shooters":[{"entry":1.5,"marks":""}]})", 400},
    };
    // The message names the case and shows the server's answer.
    for (const auto& c : cases) {
        const RangeReply r = call("POST", QStringLiteral("/api/scorecard"), c.body, token);
        EXPECT_EQ(r.status, c.status) << c.what << ": " << r.body.constData();
    }
    // The first shooter's valid line in the "shooter twice" card did not slip through either.
    EXPECT_EQ(stored(keys[0], "R1"), QVariant());
    // None of the range tables got a row from any case.
    EXPECT_EQ(count("RANGE_MARKS") + count("RANGE_AUDIT") + count("RANGE_CARDS"), 0);
}

TEST_F(RangeServerTest, AScorecardIsCheckedLikeTypingAgainstTheCompetitionAsItIsStoredNow) {
    // The server was set up for four rounds of 25; the office changes the setup afterwards.
    const QString token = pair(QStringLiteral("Stand 1"));
    const struct {
        const char* what;
        QVariant rounds, clays;
        int entry, round;
        QString marks;
        int status;
        QString answer; ///< the refusal, or the value stored
    } cases[] = {
        {"a round the office took away", 3, 25, 0, 4, marks(20), 422,
         "R4: Runde 4 gibt es nicht, der Wettkampf hat 3 Runden."},
        {"more hits than a round has clays", 4, 25, 0, 1, marks(30, 50), 422,
         "Startnummer 1, R1: 30 Treffer sind nicht möglich, eine Runde hat 25 Wurfscheiben."},
        {"25 marks in a round of 50", 4, 50, 0, 1, marks(20), 422,
         "Startnummer 1: die Markierungen sind nicht 50 Treffer und Fehler."},
        {"a round of 50", 4, 50, 1, 1, marks(45, 50), 200, "45"},
        {"no ROUNDS: all eight, as the score grid takes them", QVariant(), 25, 2, 6, marks(20), 200,
         "20"},
    };
    // n numbers the cards: arg(1, 2, 10, '0') gives "01", so the first id is card-5001.
    int n = 0;
    for (const auto& c : cases) {
        // The office changes round count and clays before each case; the server reads them at
        // check time, not from its setting.
        tdm->db().run("UPDATE C_COMPETE SET ROUNDS = ?, Anzahlwurfscheiben = ?",
                      {c.rounds, c.clays});
        const RangeReply r =
            call("POST", QStringLiteral("/api/scorecard"),
                 card(QStringLiteral("card-50%1").arg(++n, 2, 10, QLatin1Char('0')), 1, c.round,
                      {{keys[c.entry], c.marks}}),
                 token);
        EXPECT_EQ(r.status, c.status) << c.what;
        const QString field = QStringLiteral("R%1").arg(c.round);
        // Accepted cases check the stored value; refused ones check the German error text and that
        // the field is still empty.
        if (c.status == 200)
            EXPECT_EQ(stored(keys[c.entry], field).toString(), c.answer) << c.what;
        else {
            EXPECT_EQ(json(r).value("error").toString(), c.answer) << c.what;
            EXPECT_EQ(stored(keys[c.entry], field), QVariant()) << c.what;
        }
    }
    // The two accepted cases are the 50-clay round and round 6 with no ROUNDS; each adds one card
    // and one audit row.
    EXPECT_EQ(count("RANGE_CARDS"), 2) << "only the stored scorecards are recorded";
    EXPECT_EQ(count("RANGE_AUDIT"), 2);

    // The page is offered what the server takes.
    tdm->db().run("UPDATE C_COMPETE SET ROUNDS = 3, Anzahlwurfscheiben = 50");
    const QJsonObject squad = json(call("GET", QStringLiteral("/api/squad?squad=1"), {}, token));
    EXPECT_EQ(squad.value("rounds").toArray().size(), 3);
    EXPECT_EQ(squad.value("targets").toInt(), 50);

    // A device's version the competition can no longer hold is refused to the office as well.
    typeInOffice(keys[0], 3, 10);
    call("POST", QStringLiteral("/api/scorecard"),
         card("card-5101", 1, 3, {{keys[0], marks(40, 50)}}), token);
    const auto open = range_store::openConflicts(tdm->db(), kCompetition);
    ASSERT_EQ(open.size(), 1);
    // With clays back at 25, the device's 40 of 50 marks no longer fit the competition.
    tdm->db().run("UPDATE C_COMPETE SET Anzahlwurfscheiben = 25");
    // Taking the device version now throws, and both the office value and the open conflict
    // remain.
    EXPECT_THROW(range_store::resolveConflict(*tdm, kCompetition, open[0].id, true, clock, false),
                 RangeError);
    EXPECT_EQ(stored(keys[0], "R3").toInt(), 10);
    EXPECT_EQ(range_store::openConflicts(tdm->db(), kCompetition).size(), 1);
}

TEST_F(RangeServerTest, AnOfficeValueOrAnotherDevicesVersionBecomesAConflictUntilDecided) {
    const QString one = pair(QStringLiteral("Stand 1"));
    const QString two = pair(QStringLiteral("Stand 2"));
    // The office typed 19 for start number 1 and 22 for start number 2 before any card arrived.
    typeInOffice(keys[0], 1, 19);
    typeInOffice(keys[1], 1, 22);
    QSignalSpy conflicts(server.get(), &RangeServer::conflictsChanged);
    RangeReply r = call(
        "POST", QStringLiteral("/api/scorecard"),
        card("card-1001", 1, 1, {{keys[0], marks(20)}, {keys[1], marks(22)}, {keys[2], marks(18)}}),
        one);
    ASSERT_EQ(r.status, 200);
    // 20 against the office's 19 is a conflict; 22 against 22 is unchanged; start number 3 had no
    // value and is stored.
    EXPECT_EQ(json(r).value("conflicts").toArray(), QJsonArray{keys[0]});
    EXPECT_EQ(json(r).value("unchanged").toArray(), QJsonArray{keys[1]});
    EXPECT_EQ(stored(keys[0], "R1").toInt(), 19) << "the office's value stays";
    EXPECT_EQ(conflicts.size(), 1);

    // A second device sends other marks for a round the first one sent.
    r = call("POST", QStringLiteral("/api/scorecard"),
             card("card-2001", 1, 1, {{keys[2], marks(17)}}), two);
    // Stand 2's 17 against Stand 1's 18 becomes a device conflict; the stored 18 stays.
    EXPECT_EQ(json(r).value("conflicts").toArray(), QJsonArray{keys[2]});
    EXPECT_EQ(stored(keys[2], "R1").toInt(), 18);
    // The first device corrects its own scorecard: no conflict.
    r = call("POST", QStringLiteral("/api/scorecard"),
             card("card-1002", 2, 1, {{keys[3], marks(10)}}), one);
    // The same device replacing its own earlier value is stored without conflict: 10 becomes 11.
    r = call("POST", QStringLiteral("/api/scorecard"),
             card("card-1003", 2, 1, {{keys[3], marks(11)}}), one);
    EXPECT_EQ(json(r).value("stored").toArray(), QJsonArray{keys[3]});
    EXPECT_EQ(stored(keys[3], "R1").toInt(), 11);

    const auto open = range_store::openConflicts(tdm->db(), kCompetition);
    ASSERT_EQ(open.size(), 2);
    // Conflicts come out in the order they arose: the office one first, then the device one.
    EXPECT_EQ(open[0].kind, range_store::Conflict::Kind::Office);
    EXPECT_EQ(open[0].storedValue, QStringLiteral("19"));
    EXPECT_EQ(open[0].hits, 20);
    EXPECT_EQ(open[1].kind, range_store::Conflict::Kind::Device);
    EXPECT_EQ(open[1].storedDeviceName, QStringLiteral("Stand 1"));
    EXPECT_EQ(open[1].deviceName, QStringLiteral("Stand 2"));

    // While a conflict is open, the same device cannot push its version through by resending.
    r = call("POST", QStringLiteral("/api/scorecard"),
             card("card-1004", 1, 1, {{keys[0], marks(21)}}), one);
    EXPECT_EQ(json(r).value("conflicts").toArray(), QJsonArray{keys[0]});
    EXPECT_EQ(stored(keys[0], "R1").toInt(), 19);

    qint64 changed = 0;
    // true takes the device's version: R1 becomes 20, the totals rule runs, and changed is set to
    // the entry's key.
    ASSERT_TRUE(
        range_store::resolveConflict(*tdm, kCompetition, open[0].id, true, clock, false, &changed));
    EXPECT_EQ(changed, keys[0]);
    EXPECT_EQ(stored(keys[0], "R1").toInt(), 20);
    EXPECT_EQ(stored(keys[0], "TOTAL").toInt(), 20);
    // false keeps the stored value 18.
    ASSERT_TRUE(range_store::resolveConflict(*tdm, kCompetition, open[1].id, false, clock, false));
    EXPECT_EQ(stored(keys[2], "R1").toInt(), 18);
    EXPECT_FALSE(range_store::resolveConflict(*tdm, kCompetition, open[1].id, true, clock, false))
        << "a decided conflict stays decided";
    // Only card-1004's conflict is still open.
    EXPECT_EQ(range_store::openConflicts(tdm->db(), kCompetition).size(), 1); // card-1004's
}

TEST_F(RangeServerTest, ARowTheOfficeIsEditingIsNotWrittenUnderItsHands) {
    const QString token = pair(QStringLiteral("Stand 1"));
    // While the office marks the row as being edited, a device's value for it becomes a conflict
    // instead of a write.
    OfficeEdits::begin(keys[0]);
    const RangeReply r = call("POST", QStringLiteral("/api/scorecard"),
                              card("card-3001", 1, 1, {{keys[0], marks(20)}}), token);
    OfficeEdits::end(keys[0]);
    EXPECT_EQ(json(r).value("conflicts").toArray(), QJsonArray{keys[0]});
    EXPECT_EQ(stored(keys[0], "R1"), QVariant());
}

TEST_F(RangeServerTest, AConfirmedRoundRefusesDevicesUntilReopened) {
    const QString token = pair(QStringLiteral("Stand 1"));
    // Locks round 2 of squad 1, the round the card below covers.
    range_store::setRoundLocked(tdm->db(), kCompetition, 1, 2, true, clock);
    const QByteArray body = card("card-4001", 1, 2, {{keys[0], marks(20)}});
    const RangeReply r = call("POST", QStringLiteral("/api/scorecard"), body, token);
    // A locked round refuses the whole card with 423 and a German message, and records no card.
    EXPECT_EQ(r.status, 423);
    EXPECT_TRUE(json(r).value("error").toString().contains("bestätigt"));
    EXPECT_EQ(stored(keys[0], "R2"), QVariant());
    EXPECT_EQ(count("RANGE_CARDS"), 0);
    const QJsonObject squad = json(call("GET", QStringLiteral("/api/squad?squad=1"), {}, token));
    // rounds[1] is round 2, which the squad page marks as locked.
    EXPECT_TRUE(squad.value("rounds").toArray()[1].toObject().value("locked").toBool());

    // After reopening, the same card is accepted and stored.
    range_store::setRoundLocked(tdm->db(), kCompetition, 1, 2, false, clock);
    EXPECT_EQ(call("POST", QStringLiteral("/api/scorecard"), body, token).status, 200);
    EXPECT_EQ(stored(keys[0], "R2").toInt(), 20);
}

// Every text field is quoted with inner quotes doubled, numbers stay bare, and a leading '=' gets
// an apostrophe so spreadsheets read it as text.
TEST(RangeAudit, CsvQuotesEveryTextAndDefusesFormulas) {
    range_store::AuditRow row;
    row.time = QDateTime(QDate(2026, 6, 13), QTime(9, 30), Qt::UTC);
    row.device = 2;
    row.deviceName = QStringLiteral("=HYPERLINK(\"x\")");
    row.entry = 7;
    row.round = 1;
    row.what = QStringLiteral("R1");
    row.newValue = QStringLiteral("23");
    EXPECT_EQ(range_store::auditCsv({row}),
              QStringLiteral("time,device,device_name,entry,round,what,old_value,new_value\r\n"
                             "2026-06-13T09:30:00Z,2,\"'=HYPERLINK(\"\"x\"\")\",7,1,\"R1\",\"\","
                             "\"23\"\r\n"));
}

/// What the server, running in this thread's event loop, answers on a real socket to raw
/// bytes; "no connection" when nothing listens.
QByteArray exchange(quint16 port, const QByteArray& request) {
    QTcpSocket s;
    QByteArray answer;
    bool connected = false;
    QEventLoop loop;
    // The request is written only once connected, so connected also tells an answer apart from a
    // refused connection.
    QObject::connect(&s, &QTcpSocket::connected, [&] {
        connected = true;
        s.write(request);
    });
    QObject::connect(&s, &QTcpSocket::readyRead, [&] { answer += s.readAll(); });
    // The loop ends on disconnect, on a socket error, or after three seconds, whichever comes
    // first.
    QObject::connect(&s, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    QObject::connect(&s, &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(3000, &loop, &QEventLoop::quit);
    s.connectToHost(QHostAddress::LocalHost, port);
    loop.exec();
    return connected ? answer : QByteArray("no connection");
}

TEST_F(RangeServerTest, OnTheNetworkRequestsAreBoundedAndNothingListensWhenStopped) {
    QString error;
    // Port 0 lets the system choose a free port; port() reads the one taken.
    ASSERT_TRUE(server->start(QHostAddress::LocalHost, 0, &error)) << error.toStdString();
    const quint16 port = server->port();
    EXPECT_TRUE(exchange(port, "GET / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")
                    .startsWith("HTTP/1.1 200"));
    // A declared body of ten million bytes is refused with 413 before the body is read.
    EXPECT_TRUE(exchange(port, "POST /api/pair HTTP/1.1\r\nHost: x\r\nContent-Type: "
                               "application/json\r\nContent-Length: 10000000\r\n\r\n{")
                    .startsWith("HTTP/1.1 413"));
    // A 20,000-byte header line is refused with 431.
    EXPECT_TRUE(exchange(port, "GET / HTTP/1.1\r\nX: " + QByteArray(20000, 'a') + "\r\n\r\n")
                    .startsWith("HTTP/1.1 431"));

    // A second server cannot take the same port, and says which.
    RangeServer other(*tdm, server->setting());
    // The second server on the same port fails, and its error text names the port.
    EXPECT_FALSE(other.start(QHostAddress::LocalHost, port, &error));
    EXPECT_TRUE(error.contains(QString::number(port)));

    server->stop();
    EXPECT_FALSE(server->isServing());
    // After stop, the port refuses connections, so exchange reports no connection.
    EXPECT_EQ(exchange(port, "GET / HTTP/1.1\r\n\r\n"), QByteArray("no connection"));
}

} // namespace
