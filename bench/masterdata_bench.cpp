// The shooter database window on 100,000 shooters: opening it and showing the first screen
// (budget 50 ms), scrolling a screen, sorting by a column title, searching (find nearest,
// budget 5 ms), and writing the address file of the whole list. And a shooter's history: 200
// entries among 100,000 in 500 competitions, read and its window shown (budget 16 ms).

#include "data/tdm.h"
#include "masterdata/address_export.h"
#include "masterdata/masterdata_lists.h"
#include "masterdata/shooter_history.h"
#include "masterdata/shooter_history_window.h"
#include "masterdata/shooter_window.h"
#include "shell/session.h"
#include "widgets/data_grid.h"
#include "widgets/prompts.h"

#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tallyvex;

namespace {

// Builds a session on a new database in a temporary folder and fills it with 100,000 shooters
// inside one transaction, committed at the end. It is made once through office() and shared by
// every shooter-window benchmark below.
struct Office {
    QTemporaryDir dir;
    std::unique_ptr<Session> session;

    Office() {
        session = std::make_unique<Session>(dir.path());
        session->setDataModule(TDM::open(dir.filePath(QStringLiteral("DBX.db"))));
        Database& db = session->tdm().db();
        Transaction tx(db);
        const char* towns[] = {"München", "Graz", "Zürich", "Linz", "Köln", "Wien", "Bozen"};
        for (int i = 0; i < 100000; ++i) {
            // 7919 has no factor 2 or 5, so it shares none with 100,000, and k takes each value
            // from 0 to 99,999 exactly once, in scattered order. For example, i = 1 gives 7919 and
            // i = 13 gives 2947. The names Müller000000 to Müller099999 are therefore all present
            // but not inserted in sorted order.
            const int k = int((qint64(i) * 7919) % 100000);
            db.run(
                QStringLiteral("INSERT INTO C_SHOOTERS (Nachname, Vorname, Strasse, "
                               "Postleitzahl, Ort, Land, WK_VEREIN) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {QStringLiteral("Müller%1").arg(k, 6, 10, QLatin1Char('0')), QStringLiteral("Jörg"),
                 QStringLiteral("Hauptstraße %1").arg(k % 300), QString::number(10000 + k % 89999),
                 QString::fromUtf8(towns[k % 7]), QStringLiteral("AUT"),
                 QStringLiteral("SV Tontaube %1").arg(k % 40)});
        }
        tx.commit();
    }
};

// The static is built on the first call. main calls this before the benchmarks run, so the 100,000
// inserts never fall inside a timed run.
Office& office() {
    static Office o;
    return o;
}

// This is the text that Answers::askText hands back. Each search benchmark sets it just before
// calling searchByLastName.
QString searched;
// The office's answers: the searched name in the input box, yes to every question.
class Answers final : public Prompts {
public:
    // Every question is answered yes and every notice is dropped, so no window blocks a timed run.
    bool ask(QWidget*, const QString&, const QString&, Buttons) override { return true; }
    void inform(QWidget*, const QString&) override {}
    std::optional<QString> askText(QWidget*, const QString&, const QString&) override {
        return searched;
    }
    // The dialog is never executed here; its current result is returned as it stands.
    int runDialog(QDialog& dialog) override { return dialog.result(); }
};

// Both objects are statics, so they live until the program ends. main installs them before any
// window is built.
void installAnswers() {
    static Answers answers;
    static ScopedPrompts installed(answers);
}

// The fixed size means every run paints the same area. processEvents lets the show and the layout
// take place, and grabbing the viewport forces the grid to paint.
void showAndPaint(TF_SHO& w) {
    w.resize(1500, 1000);
    w.show();
    QApplication::processEvents();
    QPixmap shot = w.grid()->viewport()->grab();
    benchmark::DoNotOptimize(shot);
}

void BM_OpenShooterDatabaseFirstScreen(benchmark::State& state) {
    Session& s = *office().session;
    for (auto _ : state) {
        // Each run starts as from the menu: the shared cursor closed.
        state.PauseTiming();
        s.tdm().T_TEILNEHMER().close();
        state.ResumeTiming();
        TF_SHO w(s, prepareShooterList(s.tdm()));
        showAndPaint(w);
        // Closing the window stays outside the timing. Only opening, showing and painting are
        // measured.
        state.PauseTiming();
        w.closeCommand();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenShooterDatabaseFirstScreen)->Unit(benchmark::kMillisecond);

void BM_ScrollOneScreen(benchmark::State& state) {
    TF_SHO w(*office().session, prepareShooterList(office().session->tdm()));
    showAndPaint(w);
    QScrollBar* bar = w.grid()->verticalScrollBar();
    int at = 0;
    for (auto _ : state) {
        // Each run jumps 997 page steps ahead, wrapped below the maximum, so each screen lands far
        // from the one before. With a page step of 40 and a maximum of 99,960, the first value is
        // 39,880.
        at = (at + bar->pageStep() * 997) % bar->maximum();
        bar->setValue(at);
        QPixmap shot = w.grid()->viewport()->grab();
        benchmark::DoNotOptimize(shot);
    }
    w.closeCommand();
}
BENCHMARK(BM_ScrollOneScreen)->Unit(benchmark::kMillisecond);

void BM_SortByTitleAndRepaint(benchmark::State& state) {
    TF_SHO w(*office().session, prepareShooterList(office().session->tdm()));
    showAndPaint(w);
    const QString fields[] = {QStringLiteral("Ort"), QStringLiteral("Postleitzahl"),
                              QStringLiteral("WK_VEREIN"), QStringLiteral("Nachname")};
    int i = 0;
    for (auto _ : state) {
        // The four columns are taken in turn, so each run sorts by a different column than the run
        // before.
        w.sortByField(fields[i++ % 4]);
        QPixmap shot = w.grid()->viewport()->grab();
        benchmark::DoNotOptimize(shot);
    }
    w.closeCommand();
}
BENCHMARK(BM_SortByTitleAndRepaint)->Unit(benchmark::kMillisecond);

void BM_SearchByLastNameAndRepaint(benchmark::State& state) {
    TF_SHO w(*office().session, prepareShooterList(office().session->tdm()));
    showAndPaint(w);
    int k = 0;
    for (auto _ : state) {
        // 37813 is odd and not a multiple of 5, so k passes through all 100,000 values before it
        // repeats. The first search text is "müller037813".
        k = (k + 37813) % 100000;
        searched = QStringLiteral("müller%1").arg(k, 6, 10, QLatin1Char('0'));
        w.searchByLastName();
        QPixmap shot = w.grid()->viewport()->grab();
        benchmark::DoNotOptimize(shot);
    }
    w.closeCommand();
}
BENCHMARK(BM_SearchByLastNameAndRepaint)->Unit(benchmark::kMillisecond);

void BM_SearchByTownAfterSorting(benchmark::State& state) {
    TF_SHO w(*office().session, prepareShooterList(office().session->tdm()));
    showAndPaint(w);
    w.sortByField(QStringLiteral("Ort"));
    // After the sort by Ort, the same search command is answered with town names and with the
    // prefixes "L" and "Bo". The record number it lands on is passed to DoNotOptimize.
    const QString towns[] = {QStringLiteral("Graz"), QStringLiteral("L"), QStringLiteral("Wien"),
                             QStringLiteral("Bo")};
    int i = 0;
    for (auto _ : state) {
        searched = towns[i++ % 4];
        w.searchByLastName();
        benchmark::DoNotOptimize(w.shooters().recNo());
    }
    w.closeCommand();
}
BENCHMARK(BM_SearchByTownAfterSorting)->Unit(benchmark::kMillisecond);

void BM_ExportAllAddresses(benchmark::State& state) {
    Cursor& c = office().session->tdm().T_TEILNEHMER();
    // An earlier benchmark may have left the shared cursor closed, so it is opened here if needed.
    // The last-name index then sets the order of the export.
    if (!c.isOpen())
        c.open();
    c.setIndexName(QStringLiteral("I_Nachname"));
    const QString path = office().dir.filePath(QStringLiteral("bench_export.txt"));
    for (auto _ : state) {
        // The file from the previous run is removed, so each run writes the whole file anew.
        QFile::remove(path);
        benchmark::DoNotOptimize(exportAddresses(c, AddressList::Shooters, path));
    }
}
// Exactly three runs, because each one writes every address of the 100,000 shooters.
BENCHMARK(BM_ExportAllAddresses)->Unit(benchmark::kMillisecond)->Iterations(3);

/// 500 competitions of 200 entries over the years, every entry made from a shooter of the
/// database; shooter 1 entered 200 of them.
struct ManyCompetitions {
    QTemporaryDir dir;
    std::unique_ptr<Session> session;
    static constexpr qint64 kShooter = 1;

    ManyCompetitions() {
        session = std::make_unique<Session>(dir.path());
        session->setDataModule(TDM::open(dir.filePath(QStringLiteral("DBX.db"))));
        Database& db = session->tdm().db();
        Transaction tx(db);
        for (int c = 1; c <= 500; ++c) {
            db.run(QStringLiteral("INSERT INTO C_COMPETE (LFN, DATUM1, BEZEICHNUNG1, "
                                  "BEZEICHNUNG2, ROUNDS, Anzahlwurfscheiben) "
                                  "VALUES (?, ?, ?, ?, 5, 25)"),
                   {c, 40000 + 7 * c, QStringLiteral("Preis von Grünwald %1").arg(c),
                    c % 2 ? QStringLiteral("Trap") : QStringLiteral("Skeet")});
            for (int i = 0; i < 200; ++i) {
                // c % 5 < 2 holds for 200 of the 500 competitions, and in each of those entry 7 is
                // shooter 1. Every other entry gets an id from 2 to 99,001; for example, c = 3 and
                // i = 0 give 602. So shooter 1 has exactly one entry in each of 200 competitions.
                const qint64 shooter = c % 5 < 2 && i == 7 ? kShooter : 2 + (c * 200 + i) % 99000;
                db.run(QStringLiteral("INSERT INTO C_COMPDATA (INOREF, SHOOTER, NACHNAME, "
                                      "VORNAME, Klasse, STARTNUMMER, R1, R2, R3, R4, R5, TOTAL) "
                                      "VALUES (?, ?, ?, ?, 'Herren', ?, 20, 21, 22, 23, 24, 110)"),
                       {c, shooter, QStringLiteral("Müller%1").arg(shooter), QStringLiteral("Jörg"),
                        i + 1});
            }
        }
        tx.commit();
    }
};

ManyCompetitions& manyCompetitions() {
    static ManyCompetitions m;
    return m;
}

void BM_ShooterHistoryRead(benchmark::State& state) {
    Database& db = manyCompetitions().session->tdm().db();
    for (auto _ : state) {
        const ShooterHistory h = readShooterHistory(db, ManyCompetitions::kShooter);
        // This check relies on the 200 entries made in the ManyCompetitions constructor. Any other
        // count means the history read does not match the data built there.
        if (h.lines.size() != 200)
            state.SkipWithError("the shooter has not 200 competitions");
        benchmark::DoNotOptimize(h.disciplines.size());
    }
}
BENCHMARK(BM_ShooterHistoryRead)->Unit(benchmark::kMillisecond);

/// From the office's double click to the painted window: read, build, show, paint.
void BM_ShooterHistoryWindowShown(benchmark::State& state) {
    Session& s = *manyCompetitions().session;
    for (auto _ : state) {
        // The window is built from a fresh read on each run, so the measured time covers reading,
        // building, showing and painting.
        TF_SHO_HISTORY w(s, readShooterHistory(s.tdm().db(), ManyCompetitions::kShooter));
        w.show();
        QApplication::processEvents();
        QPixmap shot = w.grab();
        benchmark::DoNotOptimize(shot);
    }
}
BENCHMARK(BM_ShooterHistoryWindowShown)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Without a platform set in the environment, the windows are drawn offscreen, so the benchmark
    // runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installAnswers();
    // The 100,000 shooters are inserted here, before any benchmark starts. The history database is
    // built on its first use, which falls before a timing loop.
    office();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
