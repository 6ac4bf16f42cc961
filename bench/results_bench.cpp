// The individual results of a 1,000-entry competition in ten classes: opening the results
// window (tie-break key, totals cleaned, a ranking pass), the all-classes pass, and laying out
// the all-classes list, writing the two result pages, and the final's sheets and back numbers
// with 100 finalists marked. Budgets: 100 ms, 200 ms and 300 ms; the pages and sheets 100 ms
// beyond the pass they run.

#include "bench_competition.h"

#include "data/competition_copy.h"
#include "data/cursor.h"
#include "data/database.h"
#include "data/tdm.h"
#include "demo/demo_data.h"
#include "reports/report_engine.h"
#include "reports/row_source.h"
#include "results/final_sheets.h"
#include "results/html_export.h"
#include "results/result_lists.h"
#include "results/result_operations.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tallyvex;

namespace {

// Builds one demo competition in a temporary database and times the individual-results work on it:
// opening a ranking, the all-classes pass, laying out the all-classes list, writing the class and
// all-classes HTML pages, and rendering the final sheets with back numbers. The Competition lives
// in the function-local static of competition(), so its set-up runs once per process, stays out of
// every timing, and every benchmark reads the same database. Most benchmarks call
// prepareIndividualResults outside their loop and time only the step after it.
// BM_OpenResultsWindow instead prepares a fresh ranking in every iteration. The UPDATE of F1 in
// BM_FinalSheetsAndBackNumbers stays in that shared table.
struct Competition {
    QTemporaryDir dir;
    std::unique_ptr<TDM> tdm;
    CompetitionKey key;

    Competition() {
        tdm = TDM::open(dir.filePath(QStringLiteral("DBX.db")));
        key = fillDemoData(*tdm, DemoOptions{10, 1200, 1000, 1}).competitionKey;
        Database& db = tdm->db();
        bench::spreadOverTenClasses(db);
        // SQLite's random() yields a signed 64-bit integer, so % 26 gives -25 to 25 and abs folds
        // that into 0 to 25; for example -53 % 26 is -1, stored as 1.
        db.run(QStringLiteral("UPDATE C_COMPDATA SET R1 = abs(random() % 26), "
                              "R2 = abs(random() % 26), R3 = abs(random() % 26), "
                              "TOTAL = R1 + R2 + R3"));
    }
};

Competition& competition() {
    // Constructed on the first call only; QTemporaryDir removes the database directory when the
    // static is destroyed at exit.
    static Competition c;
    return c;
}

void BM_OpenResultsWindow(benchmark::State& state) {
    Competition& c = competition();
    for (auto _ : state) {
        // The ranking is prepared anew in each iteration, so its whole opening is inside the
        // timing.
        auto ranking = prepareIndividualResults(*c.tdm, c.key, false);
        // Using recNo keeps the prepared ranking from being optimised away.
        benchmark::DoNotOptimize(ranking->entries().recNo());
    }
}
BENCHMARK(BM_OpenResultsWindow)->Unit(benchmark::kMillisecond);

void BM_AllClassesPass(benchmark::State& state) {
    Competition& c = competition();
    auto ranking = prepareIndividualResults(*c.tdm, c.key, false);
    // The same ranking object repeats the pass in each iteration, so only the pass itself is
    // timed.
    for (auto _ : state)
        ranking->allClassesPass(IndividualRanking::AllClasses::List);
}
BENCHMARK(BM_AllClassesPass)->Unit(benchmark::kMillisecond);

void BM_AllClassesListLayout(benchmark::State& state) {
    Competition& c = competition();
    auto ranking = prepareIndividualResults(*c.tdm, c.key, false);
    // One pass runs before the loop, so the layout is timed on entries that have already been
    // through it.
    ranking->allClassesPass(IndividualRanking::AllClasses::List);
    CompetitionCopy copy;
    // The copy asks for three rounds, the number of round columns the fixture fills with values.
    copy.ROUNDS = 3;
    const ReportContext context;
    int pages = 0;
    for (auto _ : state) {
        auto layout = resultListLayout(ResultList::AllClasses, copy, {}, context);
        CursorRows rows(ranking->entries());
        pages = int(renderReport(*layout, &rows, context).pages.size());
    }
    // The counter shows the page count of the last iteration.
    state.counters["pages"] = pages;
}
BENCHMARK(BM_AllClassesListLayout)->Unit(benchmark::kMillisecond);

OpenCompetition pageCompetition() {
    OpenCompetition named;
    named.name1 = QStringLiteral("Cup");
    named.name2 = QStringLiteral("Tag 1");
    return named;
}

ReportContext pageContext() {
    ReportContext context;
    // The print time is taken at each call, and pageContext() runs inside the timed loop.
    context.printedAt = QDateTime::currentDateTime();
    return context;
}

void BM_ClassHtmlPage(benchmark::State& state) {
    Competition& c = competition();
    auto ranking = prepareIndividualResults(*c.tdm, c.key, false);
    // Filtering before the loop means the page is written from the entries of that one class.
    ranking->applyFilter({QStringLiteral("Klasse 1"), {}, {}});
    for (auto _ : state)
        writeClassHtml(ranking->entries(), QStringLiteral("Klasse 1"), pageCompetition(),
                       pageContext(), c.dir.path());
}
BENCHMARK(BM_ClassHtmlPage)->Unit(benchmark::kMillisecond);

void BM_AllClassesHtmlPage(benchmark::State& state) {
    Competition& c = competition();
    auto ranking = prepareIndividualResults(*c.tdm, c.key, false);
    for (auto _ : state)
        writeAllClassesHtml(*ranking, pageCompetition(), pageContext(), c.dir.path());
}
BENCHMARK(BM_AllClassesHtmlPage)->Unit(benchmark::kMillisecond);

void BM_FinalSheetsAndBackNumbers(benchmark::State& state) {
    Competition& c = competition();
    // Sets F1 to 1 where the rowid is a multiple of 10 (10, 20, …) and to 0 elsewhere, so rowids 1
    // to 1,000 give 100 marked rows; it runs before prepareIndividualResults so the ranking sees
    // the marks.
    c.tdm->db().run(QStringLiteral("UPDATE C_COMPDATA SET F1 = (rowid % 10 = 0)"));
    auto ranking = prepareIndividualResults(*c.tdm, c.key, false);
    const ReportContext context;
    int pages = 0;
    for (auto _ : state) {
        pages = int(renderFinalSheets(finalSheetValues(ranking->entries(), FinalSheet::Final,
                                                       QStringLiteral("Cup"), false),
                                      context)
                        .pages.size());
        // pages holds the final sheets plus the back numbers of the last iteration.
        pages += int(renderFinalistBackNumbers(ranking->entries(), context).pages.size());
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_FinalSheetsAndBackNumbers)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The platform must be set before QGuiApplication is constructed, because the platform plugin
    // is chosen then; offscreen lets the rendering run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
