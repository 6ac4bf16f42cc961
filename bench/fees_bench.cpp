// The class split and the fee accounting in a competition of 1,000 entries: the fee walk, the
// fee tab (walk and summary), the split's preview and storing it, and laying out the receipts,
// the starter list with fees and the fee account. The budget of each is 100 ms. The fee walk is
// also measured over 10,000 entries beside one plain SQL statement doing the same work (budget:
// within 3 times of it).

#include "data/cursor.h"
#include "data/database.h"
#include "data/tdm.h"
#include "entries/class_split.h"
#include "demo/demo_data.h"
#include "entries/entry_operations.h"
#include "entries/fee_operations.h"
#include "entries/fee_printouts.h"
#include "shell/session_state.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tallyvex;

namespace {

// The fee benchmarks' competition: the demo data set for that many entries, and a session set to
// six classes with their fees.
struct Competition {
    QTemporaryDir dir;
    std::unique_ptr<SessionState> session;
    CompetitionKey key;

    explicit Competition(int entries) {
        session = std::make_unique<SessionState>(dir.path());
        session->setDataModule(TDM::open(dir.filePath(QStringLiteral("DBX.db"))));
        const DemoSummary s =
            fillDemoData(session->tdm(), DemoOptions{10, entries + 200, entries, 1});
        key = s.competitionKey;
        session->setCompetitionKey(key);
        session->setupToChange().klasse = {"Herren",   "Damen",     "Junioren",
                                           "Senioren", "Veteranen", "Jugend"};
        session->setupToChange().ng = {60, 50, 35, 55, 45, 25};
    }
    Cursor& entries() { return prepareEntryList(session->tdm(), key); }
    /// Every other run charges other fees, so that each walk writes every fee.
    CompetitionCopy fees(bool other) {
        CompetitionCopy c = session->competition();
        if (other)
            for (double& fee : c.ng)
                fee += 1;
        return c;
    }
};

// Built on the first call and kept. The 10,000-entry competition is built only when a benchmark
// asks for it.
Competition& thousand() {
    static Competition c(1000);
    return c;
}

Competition& tenThousand() {
    static Competition c(10000);
    return c;
}

void BM_FeeWalk(benchmark::State& state) {
    // An argument of 1000 picks the small competition; any other value picks the 10,000.
    Competition& c = state.range(0) == 1000 ? thousand() : tenThousand();
    Cursor& cd = c.entries();
    bool other = false;
    for (auto _ : state) {
        // The flag flips before each call: the first run charges the raised fees, the second the
        // stored ones, and so on. Each run therefore differs from the run before it.
        const CompetitionCopy fees = c.fees(other = !other);
        feeWalk(cd, fees);
    }
}
BENCHMARK(BM_FeeWalk)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same work as one statement, for comparison with the walk over 10,000 entries.
void BM_FeeWalkPlainSql(benchmark::State& state) {
    Competition& c = tenThousand();
    Database& db = c.session->tdm().db();
    bool other = false;
    for (auto _ : state) {
        const CompetitionCopy fees = c.fees(other = !other);
        QString cases;
        QVariantList values;
        // Adds one WHEN ? THEN ? pair per class, with its name and fee as values, then the
        // competition key last. For example: CASE Klasse WHEN 'Herren' THEN 61 … ELSE 0 END. An
        // entry of any other class gets 0. The loop reads indexes 0 to 5 of both lists.
        for (size_t i = 0; i < 6; ++i) {
            cases += QStringLiteral(" WHEN ? THEN ?");
            values << fees.klasse[i] << fees.ng[i];
        }
        values << c.key;
        // The statement runs in its own transaction, so the commit is part of the timed work, as
        // it is for the walk.
        Transaction tx(db);
        db.run(QStringLiteral("UPDATE C_COMPDATA SET NG = CASE Klasse") + cases +
                   QStringLiteral(" ELSE 0 END WHERE INOREF = ?"),
               values);
        tx.commit();
    }
}
BENCHMARK(BM_FeeWalkPlainSql)->Unit(benchmark::kMillisecond);

void BM_FeeTab(benchmark::State& state) {
    Competition& c = thousand();
    Cursor& cd = c.entries();
    bool other = false;
    for (auto _ : state) {
        const CompetitionCopy fees = c.fees(other = !other);
        const FeeAccount a = accountFees(cd, c.key, fees);
        // Keeps the summary texts, so the call that builds them is not dropped as unused.
        benchmark::DoNotOptimize(feeSummaryTexts(a.summary, false));
    }
}
BENCHMARK(BM_FeeTab)->Unit(benchmark::kMillisecond);

void BM_ClassSplitOpenAndPreview(benchmark::State& state) {
    Competition& c = thousand();
    for (auto _ : state) {
        // The split is prepared again on each run, so opening it counts toward the time along with
        // the overview and the preview.
        Cursor& cd = prepareClassSplit(c.session->tdm(), c.key, false);
        const ClassSplitOverview o = classSplitOverview(cd);
        benchmark::DoNotOptimize(classSplitPreview(cd, classSplitSizes(o.entries, 4)));
    }
}
BENCHMARK(BM_ClassSplitOpenAndPreview)->Unit(benchmark::kMillisecond);

void BM_ClassSplitSave(benchmark::State& state) {
    Competition& c = thousand();
    Cursor& cd = prepareClassSplit(c.session->tdm(), c.key, false);
    bool english = false;
    // The flag flips on each run, so consecutive saves differ. 1000 matches the entry count of
    // this competition.
    for (auto _ : state)
        applyClassSplit(cd, classSplitSizes(1000, 4), english = !english);
}
BENCHMARK(BM_ClassSplitSave)->Unit(benchmark::kMillisecond);

void BM_ReceiptsLayout(benchmark::State& state) {
    Competition& c = thousand();
    Cursor& cd = c.entries();
    // The entries are put in start number order once, before the loop; the layouts then take them
    // in that order.
    orderByStartNumber(cd);
    const ReportContext context = c.session->reportContext();
    for (auto _ : state)
        benchmark::DoNotOptimize(renderReceipts(cd, context, QStringLiteral("EUR")));
}
BENCHMARK(BM_ReceiptsLayout)->Unit(benchmark::kMillisecond);

void BM_StarterListWithFeesLayout(benchmark::State& state) {
    Competition& c = thousand();
    Cursor& cd = c.entries();
    orderByStartNumber(cd);
    const ReportContext context = c.session->reportContext();
    for (auto _ : state)
        benchmark::DoNotOptimize(renderStarterListWithFees(cd, context));
}
BENCHMARK(BM_StarterListWithFeesLayout)->Unit(benchmark::kMillisecond);

void BM_FeeAccountPage(benchmark::State& state) {
    Competition& c = thousand();
    Cursor& cd = c.entries();
    // The account and its texts are computed once, outside the loop, so only the page layout is
    // timed.
    const FeeAccount a = accountFees(cd, c.key, c.session->competition());
    const FeeSummaryTexts texts = feeSummaryTexts(a.summary, false);
    const ReportContext context = c.session->reportContext();
    for (auto _ : state)
        benchmark::DoNotOptimize(feeAccountPage(texts, context));
}
BENCHMARK(BM_FeeAccountPage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
