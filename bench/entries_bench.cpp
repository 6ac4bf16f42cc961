// Registering a shooter into a competition of 1,000 entries (budget 16 ms, one frame) and of
// 5,000 (50 ms), the argument of the registration benchmarks: the duplicate check, the new
// entry, renumbering the whole list and finding the new entry again; drawing the start numbers, the
// squads of k and of six and the reorganisation for the second day. The budget of each is
// 100 ms. Measured on the operations alone and through the entry list window's commands with
// its grid attached (the dialogs answered at once). The back numbers of every entry and the
// starter list, laid out (budget 100 ms) and the back numbers written as PDF as well.

#include "data/cursor.h"
#include "data/filter.h"
#include "data/tdm.h"
#include "entries/class_choice_dialog.h"
#include "demo/demo_data.h"
#include "entries/entry_list_window.h"
#include "entries/entry_operations.h"
#include "entries/entry_printouts.h"
#include "entries/registration_dialog.h"
#include "entries/squad_operations.h"
#include "reports/painter_backend.h"
#include "shell/session.h"
#include "widgets/command_panel.h"
#include "widgets/prompts.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>

using namespace tallyvex;

namespace {

// A temporary data folder with a session on a new data module, filled with the demo data set for
// that many entries. The session's setup gets six classes with an amount for each.
struct Competition {
    QTemporaryDir dir;
    std::unique_ptr<Session> session;
    CompetitionKey key;
    // Filled by the constructor. Each id is from 1 up to six fifths of the entry count (1 to 1,200
    // for 1,000 entries) and has no entry in the competition. The registration benchmarks take
    // them in turn.
    std::vector<qint64> freeShooters; // shooters without an entry

    explicit Competition(int entries) {
        session = std::make_unique<Session>(dir.path());
        session->setDataModule(TDM::open(dir.filePath(QStringLiteral("DBX.db"))));
        const DemoSummary s =
            fillDemoData(session->tdm(), DemoOptions{10, entries * 6 / 5, entries, 1});
        key = s.competitionKey;
        session->setCompetitionKey(key);
        // Classes and amounts pair by index: Herren with 60, Damen with 50, Junioren with 35, and
        // so on. The operations benchmark registers with Herren and 60 to match.
        session->setupToChange().klasse = {"Herren",   "Damen",     "Junioren",
                                           "Senioren", "Veteranen", "Jugend"};
        session->setupToChange().ng = {60, 50, 35, 55, 45, 25};
        Database& db = session->tdm().db();
        for (qint64 k = 1; k <= entries * 6 / 5; ++k)
            if (!shooterIsRegistered(db, key, double(k)))
                freeShooters.push_back(k);
    }

    // Each call runs prepareEntryList again for the session's competition. The benchmarks call it
    // once, before their loop.
    Cursor& entries() { return prepareEntryList(session->tdm(), session->competitionKey()); }
};

/// The competition of that many entries, made once.
Competition& competition(int entries = 1000) {
    // One competition per size, built on first request and kept until the program ends. The
    // benchmarks share it, so each one starts from the start numbers, squads and entries the ones
    // before it left.
    static std::map<int, std::unique_ptr<Competition>> made;
    // On the first lookup of a size, operator[] inserts an empty pointer, which the next test then
    // fills.
    std::unique_ptr<Competition>& c = made[entries];
    if (!c)
        c = std::make_unique<Competition>(entries);
    return *c;
}

// Only the registration is timed: finding the shooter, the duplicate check, appending the entry,
// renumbering the whole list and going to the new entry. Deleting the entry and renumbering again
// are paused. That puts the list back to its size and frees the shooter for a later turn.
void BM_RegisterShooterOperations(benchmark::State& state) {
    Competition& c = competition(int(state.range(0)));
    Cursor& cd = c.entries();
    auto shooters =
        c.session->tdm().privateCursor(QStringLiteral("C_SHOOTERS"), QStringLiteral("s"));
    shooters->setIndexName(QStringLiteral("I_NACHNAME"));
    shooters->open();
    size_t next = 0;
    for (auto _ : state) {
        // The counter wraps around the free shooters, so a long run registers the same ones again.
        // That works only because each entry is deleted before the next turn.
        const qint64 shooter = c.freeShooters[next++ % c.freeShooters.size()];
        shooters->locate(QStringLiteral("Autoincrease"), shooter);
        // The duplicate check is part of the timed work. A shooter found registered marks the
        // benchmark as skipped with an error.
        if (shooterIsRegistered(c.session->tdm().db(), c.key, double(shooter)))
            state.SkipWithError("shooter already registered");
        const qint64 entry = appendEntry(cd, *shooters, c.key, QStringLiteral("Herren"), 60);
        renumberEntries(cd);
        goToEntry(cd, entry);
        state.PauseTiming();
        deleteEntry(cd);
        renumberEntries(cd);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RegisterShooterOperations)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// The same registration through the entry list window, with its grid shown. Every dialog and
// question is answered by Answers without waiting.
void BM_RegisterShooterWindow(benchmark::State& state) {
    Competition& c = competition(int(state.range(0)));
    TF_I_LIST list(*c.session, *c.session->openCompetition(), c.entries(), nullptr);
    size_t next = 0;
    // Shared by reference with Answers. It is set before each registerShooter so that the
    // registration dialog picks this shooter.
    qint64 shooter = 0;
    // The office's answers: the free shooter, the class the cursor stands on, yes to deleting.
    class Answers final : public Prompts {
    public:
        Answers(Competition& c, qint64& shooter) : c_(c), shooter_(shooter) {}
        // Every question gets yes, including the confirmation in deleteSelectedEntry. No text is
        // ever given.
        bool ask(QWidget*, const QString&, const QString&, Buttons) override { return true; }
        void inform(QWidget*, const QString&) override {}
        std::optional<QString> askText(QWidget*, const QString&, const QString&) override {
            return std::nullopt;
        }
        // In the registration dialog, the shooter is located in T_TEILNEHMER and its record number
        // chosen as the line, then confirmed. In the class choice, the current line is taken. Any
        // other dialog gets no answer. The dialog's own result goes back, so the window goes on as
        // if it had been shown and closed.
        int runDialog(QDialog& dialog) override {
            if (auto* reg = qobject_cast<TF_NEUERSCHUETZE*>(&dialog)) {
                Cursor& s = c_.session->tdm().T_TEILNEHMER();
                s.locate(QStringLiteral("Autoincrease"), shooter_);
                reg->chooseLine(s.recNo());
                reg->confirm();
            } else if (auto* choice = qobject_cast<TF_AUSWL*>(&dialog)) {
                choice->chooseCurrent();
            }
            return dialog.result();
        }

    private:
        Competition& c_;
        qint64& shooter_;
    } answers(c, shooter);
    ScopedPrompts answering(answers);
    list.prepare();
    list.resize(1400, 900);
    list.show();
    // Lets the shown window lay out and paint once, before timing starts.
    QApplication::processEvents();
    for (auto _ : state) {
        shooter = c.freeShooters[next++ % c.freeShooters.size()];
        list.registerShooter();
        // Still timed, so the grid's update after the registration counts toward the result.
        QApplication::processEvents();
        // The delete and its events are left out of the timing, as in the operations benchmark.
        state.PauseTiming();
        list.deleteSelectedEntry();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    c.session->setCloseAllowed(true);
}
BENCHMARK(BM_RegisterShooterWindow)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

/// Takes the start numbers away (not timed), so the drawing has every entry to number.
void withoutStartNumbers(benchmark::State& state, Competition& c) {
    // Clears STARTNUMMER in every row of C_COMPDATA with one statement, outside the timing.
    state.PauseTiming();
    c.session->tdm().db().exec(QStringLiteral("UPDATE C_COMPDATA SET STARTNUMMER = NULL"));
    state.ResumeTiming();
}

void BM_DrawStartNumbers(benchmark::State& state) {
    Competition& c = competition();
    Cursor& cd = c.entries();
    // Renumbered once before the loop. The drawing then works on the list as it stands.
    renumberEntries(cd);
    DrawingLots lots(1);
    for (auto _ : state) {
        withoutStartNumbers(state, c);
        drawStartNumbers(cd, lots);
    }
}
BENCHMARK(BM_DrawStartNumbers)->Unit(benchmark::kMillisecond);

void BM_SquadsOfK(benchmark::State& state) {
    Competition& c = competition();
    Cursor& cd = c.entries();
    int k = 1;
    for (auto _ : state) {
        // Forming squads needs a start number on every entry. In the shared competition these come
        // from the drawing benchmark run before this one.
        if (!everyEntryHasAStartNumber(cd))
            state.SkipWithError("an entry has no start number");
        // The size cycles through 2, 3, 4, 5, 6, 1: k = 1 gives 2, k = 5 gives 6, k = 6 gives 1.
        formSquads(cd, k % 6 + 1);
        ++k;
    }
}
BENCHMARK(BM_SquadsOfK)->Unit(benchmark::kMillisecond);

void BM_SquadsOfSix(benchmark::State& state) {
    Competition& c = competition();
    Cursor& cd = c.entries();
    DrawingLots lots(2);
    for (auto _ : state)
        positionSquadsOfSix(cd, lots);
}
BENCHMARK(BM_SquadsOfSix)->Unit(benchmark::kMillisecond);

void BM_ReorganiseSecondDay(benchmark::State& state) {
    Competition& c = competition();
    Cursor& cd = c.entries();
    DrawingLots lots(3);
    for (auto _ : state)
        reorganiseSecondDay(cd, lots);
}
BENCHMARK(BM_ReorganiseSecondDay)->Unit(benchmark::kMillisecond);

/// The drawing and the squads of six through the entry list's command column, the grid shown.
void BM_SquadCommandsWindow(benchmark::State& state) {
    Competition& c = competition();
    TF_I_LIST list(*c.session, *c.session->openCompetition(), c.entries(), nullptr);
    list.prepare();
    list.resize(1400, 900);
    list.show();
    QApplication::processEvents();
    // Argument 0 clicks the start number drawing, after clearing the numbers untimed. Argument 1
    // clicks the automatic squad positions.
    const QString command = state.range(0) == 0 ? QStringLiteral("PStartnummerAuslosen")
                                                : QStringLiteral("PRottenpositionAuto");
    for (auto _ : state) {
        if (state.range(0) == 0)
            withoutStartNumbers(state, c);
        list.command(command)->click();
        QApplication::processEvents();
    }
    c.session->setCloseAllowed(true);
}
BENCHMARK(BM_SquadCommandsWindow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BackNumbersLayout(benchmark::State& state) {
    Competition& c = competition();
    Cursor& cd = c.entries();
    const ReportContext context = c.session->reportContext();
    // Argument 0 lays out portrait paper, 1 landscape.
    const auto paper = state.range(0) ? BackNumberPaper::Landscape : BackNumberPaper::Portrait;
    for (auto _ : state) {
        const RenderedReport r = printBackNumbers(cd, paper, context);
        // Set on every run; the value from the last run is the one reported.
        state.counters["pages"] = double(r.pages.size());
    }
}
BENCHMARK(BM_BackNumbersLayout)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BackNumbersToPdf(benchmark::State& state) {
    Competition& c = competition();
    Cursor& cd = c.entries();
    const ReportContext context = c.session->reportContext();
    const QString pdf = c.dir.filePath(QStringLiteral("backnumbers.pdf"));
    for (auto _ : state)
        writePdf(printBackNumbers(cd, BackNumberPaper::Portrait, context), pdf);
}
// Two runs only, each overwriting the same PDF file in the competition's folder.
BENCHMARK(BM_BackNumbersToPdf)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_StarterListLayout(benchmark::State& state) {
    Competition& c = competition();
    Cursor& cd = c.entries();
    const ReportContext context = c.session->reportContext();
    for (auto _ : state) {
        const RenderedReport r = printStarterList(cd, context);
        state.counters["pages"] = double(r.pages.size());
    }
}
BENCHMARK(BM_StarterListLayout)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
