// Live results of a 1,000-entry competition in ten classes with teams of four: the live
// standings brought up to date after one stored score (budget 5 ms; beside them the standings
// read in full), the published all-classes and team pages written after it (budget 200 ms),
// and the standings pushed to 50 open live pages on loopback (budget 100 ms from the stored
// score).

#include "bench_competition.h"

#include "rangeserver/live_feed.h"
#include "rangeserver/range_server.h"
#include "results/live_publisher.h"
#include "results/live_standings.h"
#include "scoring/score_events.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWebSocket>
#include <benchmark/benchmark.h>

using namespace tallyvex;

namespace {

struct Competition : bench::ThousandEntries {
    Competition() {
        Database& db = tdm->db();
        bench::spreadOverTenClasses(db);
        bench::formTeamsOfFour(db, key, 100);
        db.run(QStringLiteral("UPDATE C_COMPDATA SET R1 = abs(random() % 26), "
                              "R2 = abs(random() % 26), R3 = abs(random() % 26), "
                              "TOTAL = R1 + R2 + R3"));
    }

    /// One score as the score grid stores it: a round and the total of one entry.
    void storeOneScore(int i) {
        tdm->db().run(
            QStringLiteral("UPDATE C_COMPDATA SET R4 = ?, TOTAL = R1 + R2 + R3 + ? "
                           "WHERE rowid = (SELECT rowid FROM C_COMPDATA LIMIT 1 OFFSET ?)"),
            {i % 26, i % 26, i % 1000});
    }
};

Competition& competition() {
    static Competition c;
    return c;
}

/// What the board, the live page and the published pages do after a stored score: the kept
/// standings brought up to date (budget 5 ms).
void BM_LiveStandingsAfterOneScore(benchmark::State& state) {
    Competition& c = competition();
    LiveStandingsKeeper keeper(c.tdm->db(), c.key);
    keeper.current();
    const qint64 fullReadsBefore = keeper.fullReads();
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        c.storeOneScore(++i);
        state.ResumeTiming();
        const LiveStandings& s = keeper.current();
        benchmark::DoNotOptimize(s.classes.size());
    }
    // 0 when every score was taken in without reading the standings in full.
    state.counters["fullReads"] = double(keeper.fullReads() - fullReadsBefore);
}
BENCHMARK(BM_LiveStandingsAfterOneScore)->Unit(benchmark::kMillisecond);

/// The standings read and ranked in full, as after a change other than a score (and as the
/// command line's publish reads them): for comparison.
void BM_LiveStandingsReadInFull(benchmark::State& state) {
    Competition& c = competition();
    for (auto _ : state) {
        const LiveStandings s = computeLiveStandings(c.tdm->db(), c.key);
        benchmark::DoNotOptimize(s.classes.size());
    }
}
BENCHMARK(BM_LiveStandingsReadInFull)->Unit(benchmark::kMillisecond);

/// The all-classes page and the team page written into a folder after one stored score.
void BM_PublishPages(benchmark::State& state) {
    Competition& c = competition();
    QTemporaryDir out;
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        c.storeOneScore(++i);
        state.ResumeTiming();
        publishLivePages(computeLiveStandings(c.tdm->db(), c.key), {}, QDateTime::currentDateTime(),
                         out.path());
    }
}
BENCHMARK(BM_PublishPages)->Unit(benchmark::kMillisecond);

/// 50 pages following /live over WebSockets on loopback: from one stored score to the new
/// standings received by all of them.
void BM_PushToFiftyPages(benchmark::State& state) {
    Competition& c = competition();
    RangeServer server(*c.tdm, rangeSetting(c.key.value(), {}, {}, {}, false));
    RangeLimits limits = server.limits();
    limits.maxConnections = 128;
    server.setLimits(limits);
    LiveFeed feed(server);
    feed.setMaxClients(100);
    if (!server.start(QHostAddress::LocalHost, 0)) {
        state.SkipWithError("cannot listen on 127.0.0.1");
        return;
    }
    constexpr int pages = 50;
    std::vector<std::unique_ptr<QWebSocket>> sockets;
    int received = 0;
    for (int i = 0; i < pages; ++i) {
        auto s = std::make_unique<QWebSocket>();
        QObject::connect(s.get(), &QWebSocket::textMessageReceived, [&received] { ++received; });
        s->open(QUrl(QStringLiteral("ws://127.0.0.1:%1/live/ws").arg(server.port())));
        sockets.push_back(std::move(s));
    }
    // Each page gets the standings once it is connected.
    const auto waitFor = [&received](int count) {
        QElapsedTimer t;
        t.start();
        while (received < count && t.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return received >= count;
    };
    if (!waitFor(pages)) {
        state.SkipWithError("the pages did not connect");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        received = 0;
        c.storeOneScore(++i);
        state.ResumeTiming();
        ScoreEvents::announce(c.key, 1, ScoreSource::Office);
        if (!waitFor(pages)) {
            state.SkipWithError("not every page got the update");
            return;
        }
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_PushToFiftyPages)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv); // the push runs on the event loop
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
