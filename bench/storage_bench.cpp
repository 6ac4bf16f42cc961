// Speed budgets of the storage layer, measured on a temporary database:
//  - renumbering the 10,000 entries of one competition (among 50,000) through the cursor layer,
//    beside one plain SQL statement doing the same (budget: at most 2 times as long); also a
//    renumbering that reads a field of every entry, as most walks do;
//  - opening a cursor over 100,000 shooters in last-name order and reading the first 50 rows
//    (budget 50 ms); find nearest and locate in it (budget 2 ms each), and a locate followed by
//    the row number a grid scrolls to.
#include "data/cursor.h"
#include "data/database.h"
#include "data/filter.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <iostream>
#include <map>

using namespace tallyvex;

namespace {

// Fills two temporary databases with seeded random names and times the cursor layer on them:
// renumbering the 10,000 entries of competition 7 by a cursor walk, by a walk that also reads each
// last name, and by one SQL statement; then opening, searching and locating among 100,000 shooters
// sorted by last name. entries() and shooters() each build their Fixture once, on first use, and
// never delete it, so filling stays outside the timings and all benchmarks of a kind share one
// database. The renumbering benchmarks overwrite NUMBER in the same rows on every iteration. main
// runs everything through RecordingReporter and afterwards prints each walk's time divided by the
// plain SQL time beside the budget of 2.
const char* const kLastNames[] = {
    "Müller",   "Schmidt",  "Schneider", "Fischer",    "Weber",  "Meyer",   "Wagner",  "Becker",
    "Schulz",   "Hoffmann", "Schäfer",   "Koch",       "Bauer",  "Richter", "Klein",   "Wolf",
    "Schröder", "Neumann",  "Schwarz",   "Zimmermann", "Braun",  "Krüger",  "Hofmann", "Hartmann",
    "Lange",    "Schmitt",  "Werner",    "Schmitz",    "Krause", "Meier",   "Lehmann", "Özdemir",
    "Dubois",   "Rossi",    "Novák",     "Kowalski"};
const char* const kFirstNames[] = {"Anna",   "Jürgen", "Sören", "Maria", "Hans", "Peter",
                                   "Ursula", "Klaus",  "Björn", "Eva",   "Zoë",  "Jörg"};
const char* const kTowns[] = {"München", "Köln", "Suhl", "Dortmund", "Graz", "Linz", "Zürich"};

// N is deduced from the array, so bounded(N) returns 0 to N-1 and the index is always in range;
// the chosen literal is decoded as UTF-8.
template <size_t N> QString pick(const char* const (&list)[N], QRandomGenerator& rng) {
    return QString::fromUtf8(list[rng.bounded(quint32(N))]);
}

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<Database> db;

    Fixture() { db = Database::open(dir.filePath(QStringLiteral("DBX.db"))); }

    void fillEntries() {
        // A fixed seed makes every run insert the same names, so timings of separate runs compare.
        QRandomGenerator rng(7);
        // All 50,000 inserts share one transaction and commit once at the end.
        Transaction tx(*db);
        Statement& ins = db->prepare(QStringLiteral(
            "INSERT INTO C_COMPDATA (INOREF, NACHNAME, VORNAME, ORT, Klasse) VALUES (?,?,?,?,?)"));
        for (int i = 0; i < 50000; ++i) {
            // Every fifth entry belongs to competition 7: 10,000 of 50,000.
            const int competition = i % 5 == 0 ? 7 : 100 + i % 40;
            // The appended number from 0 to 999 turns the short name list into many distinct last
            // names for the index to sort.
            ins.bindAll({competition, pick(kLastNames, rng) + QString::number(rng.bounded(1000)),
                         pick(kFirstNames, rng), pick(kTowns, rng), QStringLiteral("Herren")});
            // step() is called until it reports no further row, which completes the insert.
            while (ins.step()) {
            }
        }
        tx.commit();
    }

    void fillShooters() {
        QRandomGenerator rng(11);
        Transaction tx(*db);
        Statement& ins = db->prepare(QStringLiteral(
            "INSERT INTO C_SHOOTERS (Nachname, Vorname, Ort, Land) VALUES (?,?,?,?)"));
        for (int i = 0; i < 100000; ++i) {
            ins.bindAll({pick(kLastNames, rng) + QString::number(rng.bounded(10000)),
                         pick(kFirstNames, rng), pick(kTowns, rng), QStringLiteral("GER")});
            while (ins.step()) {
            }
        }
        tx.commit();
    }
};

Fixture& entries() {
    // The lambda runs once, when the static is first initialised.
    static Fixture* f = [] {
        auto* x = new Fixture;
        x->fillEntries();
        return x;
    }();
    return *f;
}

Fixture& shooters() {
    static Fixture* f = [] {
        auto* x = new Fixture;
        x->fillShooters();
        return x;
    }();
    return *f;
}

void BM_RenumberThroughCursor(benchmark::State& state) {
    Database& db = *entries().db;
    for (auto _ : state) {
        // The cursor is built inside the loop, so setting the filter and index and opening are
        // timed along with the walk.
        Cursor c(db, QStringLiteral("C_COMPDATA"), QStringLiteral("T_CD"));
        c.setFilter(competitionFilter(7));
        c.setFiltered(true);
        c.setIndexName(QStringLiteral("I_N"));
        c.open();
        // Paired with enableControls after the commit; the whole walk runs in between.
        c.disableControls();
        Transaction tx(db);
        int n = 0;
        // The walk follows index I_N, so ++n numbers the entries 1, 2, 3 … in that order.
        for (c.first(); !c.eof(); c.next()) {
            c.edit();
            c.setValue(QStringLiteral("NUMBER"), ++n);
            c.post();
        }
        tx.commit();
        c.enableControls();
        // Only when the filter matched exactly 10,000 rows does the timing count as a valid
        // result; otherwise the run reports an error.
        if (n != 10000)
            state.SkipWithError("wrong number of entries");
    }
}
BENCHMARK(BM_RenumberThroughCursor)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_RenumberReadingEachEntry(benchmark::State& state) {
    Database& db = *entries().db;
    for (auto _ : state) {
        Cursor c(db, QStringLiteral("C_COMPDATA"), QStringLiteral("T_CD"));
        c.setFilter(competitionFilter(7));
        c.setFiltered(true);
        c.setIndexName(QStringLiteral("I_N"));
        c.open();
        c.disableControls();
        Transaction tx(db);
        int n = 0;
        qsizetype letters = 0;
        for (c.first(); !c.eof(); c.next()) {
            // The name is read before edit, and the sum goes to DoNotOptimize so the reads are not
            // dropped.
            letters += c.asString(QStringLiteral("NACHNAME")).size();
            c.edit();
            c.setValue(QStringLiteral("NUMBER"), ++n);
            c.post();
        }
        tx.commit();
        c.enableControls();
        benchmark::DoNotOptimize(letters);
        if (n != 10000)
            state.SkipWithError("wrong number of entries");
    }
}
BENCHMARK(BM_RenumberReadingEachEntry)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_RenumberPlainSql(benchmark::State& state) {
    Database& db = *entries().db;
    for (auto _ : state) {
        Transaction tx(db);
        // row_number() numbers the rows of competition 7 by tvkey of the last name, with rowid as
        // the tie-break, so two equal keys at rowids 5 and 10 get n = 1 and n = 2; coalesce turns
        // a NULL INOREF into 0, which never matches 7.
        db.run(QStringLiteral(
            "UPDATE C_COMPDATA SET NUMBER = r.n FROM (SELECT rowid AS id, row_number() OVER "
            "(ORDER BY tvkey(coalesce(NACHNAME,'')), rowid) AS n FROM C_COMPDATA WHERE "
            "coalesce(INOREF,0) = 7) AS r WHERE C_COMPDATA.rowid = r.id"));
        tx.commit();
    }
}
BENCHMARK(BM_RenumberPlainSql)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_OpenShootersFirst50(benchmark::State& state) {
    Database& db = *shooters().db;
    for (auto _ : state) {
        Cursor c(db, QStringLiteral("C_SHOOTERS"), QStringLiteral("T_TEILNEHMER"));
        c.setIndexName(QStringLiteral("I_Nachname"));
        c.open();
        int n = 0;
        // Stops after 50 rows, or earlier if the cursor reaches its end.
        for (; n < 50 && !c.eof(); c.next(), ++n)
            benchmark::DoNotOptimize(c.asString(QStringLiteral("Nachname")));
        // recordCount is also asked for, so its cost is part of the timing.
        benchmark::DoNotOptimize(c.recordCount());
    }
}
BENCHMARK(BM_OpenShootersFirst50)->Unit(benchmark::kMillisecond);

void BM_FindNearestInShooters(benchmark::State& state) {
    Database& db = *shooters().db;
    // Opened once before the loop, so only the searches are timed.
    Cursor c(db, QStringLiteral("C_SHOOTERS"));
    c.setIndexName(QStringLiteral("I_Nachname"));
    c.open();
    QRandomGenerator rng(3);
    for (auto _ : state) {
        // The first three letters of a random list name, e.g. "Schmidt" gives "Sch", which matches
        // several stored names that carry appended numbers.
        const QString prefix = pick(kLastNames, rng).left(3);
        benchmark::DoNotOptimize(c.findNearest(prefix));
    }
}
BENCHMARK(BM_FindNearestInShooters)->Unit(benchmark::kMillisecond);

void BM_LocateShooterByKey(benchmark::State& state) {
    Database& db = *shooters().db;
    Cursor c(db, QStringLiteral("C_SHOOTERS"));
    c.setIndexName(QStringLiteral("I_Nachname"));
    c.open();
    QRandomGenerator rng(5);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            c.locate(QStringLiteral("Autoincrease"), int(rng.bounded(1, 100000))));
}
BENCHMARK(BM_LocateShooterByKey)->Unit(benchmark::kMillisecond);

void BM_LocateShooterByName(benchmark::State& state) {
    Database& db = *shooters().db;
    Cursor c(db, QStringLiteral("C_SHOOTERS"));
    c.setIndexName(QStringLiteral("I_Nachname"));
    c.open();
    Cursor names(db, QStringLiteral("C_SHOOTERS"));
    names.open();
    QStringList wanted;
    // The first name comes from the row the cursor opens on; after that i*1500 gives rows 1,500 to
    // 94,500. The final moveTo(96,000) runs once the loop condition already fails, and its row is
    // never read.
    for (int i = 0; i < 64; ++i, names.moveTo(i * 1500))
        wanted << names.asString(QStringLiteral("Nachname"));
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(c.locate(QStringLiteral("Nachname"), wanted[i++ % 64]));
}
BENCHMARK(BM_LocateShooterByName)->Unit(benchmark::kMillisecond);

// A grid scrolls to the located shooter: it asks for his row number.
void BM_LocateShooterAndItsRow(benchmark::State& state) {
    Database& db = *shooters().db;
    Cursor c(db, QStringLiteral("C_SHOOTERS"));
    c.setIndexName(QStringLiteral("I_Nachname"));
    c.open();
    QRandomGenerator rng(5);
    for (auto _ : state) {
        // The locate result is ignored; only the row number asked for right after it is kept.
        c.locate(QStringLiteral("Autoincrease"), int(rng.bounded(1, 100000)));
        benchmark::DoNotOptimize(c.recNo());
    }
}
BENCHMARK(BM_LocateShooterAndItsRow)->Unit(benchmark::kMillisecond);

/// Prints the results as usual and keeps their times for the ratio line.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs)
            times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    // Keys are full run names, including the suffix the library appends for MinTime.
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The name carries the suffix that MinTime(2.0) gives the run.
    const auto plain = reporter.times.find("BM_RenumberPlainSql/min_time:2.000");
    for (const char* walk : {"BM_RenumberThroughCursor", "BM_RenumberReadingEachEntry"}) {
        const auto cursor = reporter.times.find(std::string(walk) + "/min_time:2.000");
        // A ratio is printed only when both runs were recorded (a benchmark filter may skip
        // either) and the SQL time is above zero; e.g. 30 ms over 20 ms prints 1.5.
        if (cursor != reporter.times.end() && plain != reporter.times.end() && plain->second > 0)
            std::cout << "\n"
                      << walk << " / plain SQL = " << cursor->second / plain->second
                      << " (budget: at most 2)";
    }
    std::cout << "\n";
    benchmark::Shutdown();
    return 0;
}
