// Live results of a 1,000-entry competition in ten classes with teams of four: the live
// standings computed after one stored score (budget 5 ms) and the published all-classes and
// team pages written after it (budget 200 ms).

#include "bench_competition.h"

#include "results/live_standings.h"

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

void BM_LiveStandingsAfterOneScore(benchmark::State& state) {
    Competition& c = competition();
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        c.storeOneScore(++i);
        state.ResumeTiming();
        const LiveStandings s = computeLiveStandings(c.tdm->db(), c.key);
        benchmark::DoNotOptimize(s.classes.size());
    }
}
BENCHMARK(BM_LiveStandingsAfterOneScore)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
