// The teams of a 1,000-entry competition, 250 teams of four: opening the team window, putting
// an entry into a team and out again, the team evaluation with its ranking pass, and laying
// out the team list, the receipts, the team result list and the team page. Budget: 100 ms
// each.

#include "bench_competition.h"

#include "data/competition_copy.h"
#include "data/cursor.h"
#include "data/database.h"
#include "data/tdm.h"
#include "demo/demo_data.h"
#include "teamresults/team_outputs.h"
#include "teamresults/team_ranking.h"
#include "teams/team_operations.h"
#include "teams/team_printouts.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tallyvex;

namespace {

// Builds one demo competition per process and times the team work on it: opening the team
// administration, taking a member out of a team and assigning him again, evaluating and filtering
// team results, and rendering the team list, receipts, team result list and team page. The
// Competition lives in the function-local static of competition(), so its set-up runs once, stays
// out of the timings, and every benchmark shares the database. The constructor calls
// bench::formTeamsOfFour with the key and 250, fills R4 and R5 with random values from 0 to 25,
// and sets TEAMCOUNT to 4. Each benchmark that opens an administration or a ranking closes it
// before it returns.
struct Competition {
    QTemporaryDir dir;
    std::unique_ptr<TDM> tdm;
    CompetitionKey key;

    Competition() {
        tdm = TDM::open(dir.filePath(QStringLiteral("DBX.db")));
        key = fillDemoData(*tdm, DemoOptions{10, 1200, 1000, 1}).competitionKey;
        Database& db = tdm->db();
        bench::formTeamsOfFour(db, key, 250);
        db.run(QStringLiteral("UPDATE C_COMPDATA SET R4 = abs(random() % 26), "
                              "R5 = abs(random() % 26)"));
        // There is no WHERE, so every row of C_COMPETE is set.
        db.run(QStringLiteral("UPDATE C_COMPETE SET TEAMCOUNT = 4"));
    }
};

Competition& competition() {
    static Competition c;
    return c;
}

void BM_OpenTeamWindow(benchmark::State& state) {
    Competition& c = competition();
    for (auto _ : state) {
        // Opened and closed in each iteration, so both are inside the timing.
        auto admin = prepareTeamAdministration(*c.tdm, c.key);
        benchmark::DoNotOptimize(admin->members().recordCount());
        admin->close();
    }
}
BENCHMARK(BM_OpenTeamWindow)->Unit(benchmark::kMillisecond);

void BM_RemoveAndAssignAMember(benchmark::State& state) {
    Competition& c = competition();
    auto admin = prepareTeamAdministration(*c.tdm, c.key);
    // The last team is chosen once; every iteration then works on the members shown for it.
    admin->teams().last();
    for (auto _ : state) {
        admin->members().first();
        // The entry is read before removeMember, while the first member row is still current, so
        // the same entry is assigned again.
        const qint64 entry = admin->members().asInt(QStringLiteral("Shooter"));
        admin->removeMember();
        admin->assign(entry);
    }
    admin->close();
}
BENCHMARK(BM_RemoveAndAssignAMember)->Unit(benchmark::kMillisecond);

void BM_TeamEvaluation(benchmark::State& state) {
    Competition& c = competition();
    for (auto _ : state) {
        auto ranking = prepareTeamResults(*c.tdm, c.key);
        ranking->evaluate();
        ranking->close();
    }
}
BENCHMARK(BM_TeamEvaluation)->Unit(benchmark::kMillisecond);

void BM_TeamFilter(benchmark::State& state) {
    Competition& c = competition();
    auto ranking = prepareTeamResults(*c.tdm, c.key);
    ranking->evaluate();
    for (auto _ : state)
        ranking->applyFilter({QStringLiteral("GER"), QStringLiteral("Herren")});
    ranking->close();
}
BENCHMARK(BM_TeamFilter)->Unit(benchmark::kMillisecond);

void BM_TeamListAndReceipts(benchmark::State& state) {
    Competition& c = competition();
    const ReportContext context;
    int pages = 0;
    for (auto _ : state) {
        pages = int(renderTeamList(*c.tdm, c.key, context).pages.size());
        // pages sums the list and the receipts of the last iteration.
        pages += int(
            renderTeamReceipts(*c.tdm, c.key, QStringLiteral("90,00 EUR"), context).pages.size());
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_TeamListAndReceipts)->Unit(benchmark::kMillisecond);

void BM_TeamResultListAndPage(benchmark::State& state) {
    Competition& c = competition();
    auto ranking = prepareTeamResults(*c.tdm, c.key);
    ranking->evaluate();
    ReportContext context;
    const CompetitionCopy copy;
    OpenCompetition named;
    named.name1 = "Name 1";
    named.name2 = "Name 2";
    // Names, setup fields, web address and print time are filled so the list and page have their
    // header values to lay out.
    named.setup.WETTER = "sonnig";
    named.setup.JURY = "Jury";
    context.webAddress = "www.example.org";
    context.printedAt = QDateTime::currentDateTime();
    int pages = 0;
    qsizetype bytes = 0;
    for (auto _ : state) {
        pages = int(renderTeamResultList(*ranking, copy, context).pages.size());
        // Only the size of the page's bytes is kept, as a counter.
        bytes = teamHtmlPage(*ranking, named, context).bytes().size();
    }
    state.counters["pages"] = pages;
    state.counters["bytes"] = double(bytes);
    ranking->close();
}
BENCHMARK(BM_TeamResultListAndPage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Set before QGuiApplication is constructed, because that is when the platform is chosen;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
