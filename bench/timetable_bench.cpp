// The timetable of a 1,000-entry competition (167 squads, five rounds on six ranges): every
// scoresheet of the first day into one PDF (budget 5 s), and opening the timetable window and
// switching between the two days (budget 100 ms); the colour timetable and the timetable with
// shooters of the first day, work table and layout (budget 100 ms each).

#include "data/cursor.h"
#include "data/tdm.h"
#include "demo/demo_data.h"
#include "reports/painter_backend.h"
#include "shell/selection_copy.h"
#include "shell/session.h"
#include "timetable/timetable_operations.h"
#include "timetable/timetable_printouts.h"
#include "timetable/timetable_window.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tallyvex;

namespace {

// Sets up one demo competition with a filled first-day timetable, then times the day's scoresheets
// written to a PDF, the colour timetable, the timetable with shooters, and the TF_SQUAD window
// opening and switching days. The constructor copies the competition into the session, sets
// Rundendauer to 15, takes highestSquad from checkTimetableOpening, prepares the first day with
// 15, and places squad and round cells into that day's slots. The Competition lives in the
// function-local static of competition(), so every benchmark shares this state. The printing
// benchmarks rebuild the first day's slot list inside their timed loop. The window benchmarks call
// setCloseAllowed(true) on the session once their window has been used.
struct Competition {
    QTemporaryDir dir;
    std::unique_ptr<Session> session;
    // The number of squads the constructor places; each squad gets five cells.
    int highestSquad = 0;
    int sheets = 0;

    Competition() {
        session = std::make_unique<Session>(dir.path());
        session->setDataModule(TDM::open(dir.filePath(QStringLiteral("DBX.db"))));
        const DemoSummary s = fillDemoData(session->tdm(), DemoOptions{10, 1200, 1000, 1});
        Cursor& competitions = session->tdm().T_COMPETITION();
        competitions.open();
        // Places the cursor on the demo competition's row before it is handed to selectionCopy.
        competitions.locate(QStringLiteral("LFN"), s.competitionKey);
        selectionCopy(competitions, *session);
        // The same 15 is passed to prepareTimetableDay below.
        session->setupToChange().Rundendauer = 15;
        highestSquad = checkTimetableOpening(session->tdm(), s.competitionKey, false).highestSquad;
        // Squads in turn on ranges 1 … 6, rounds 1 … 5, as many cells as the day's slots hold.
        const int placeable = highestSquad;
        const CompetitionDay day = competitionDays(session->competition()).first();
        prepareTimetableDay(session->tdm(), s.competitionKey, day.date, day.start, 15);
        int n = 0;
        // Each slot takes up to six cells, one per range, with range restarting at 1 per slot
        // while n keeps counting; with highestSquad 167, n = 0 is squad 1 round 1, n = 167 is
        // squad 1 round 2, and n = 834, the last, is squad 167 round 5. Once n reaches placeable *
        // 5 the remaining slots get nothing, and with highestSquad 0 no cell is placed and n %
        // placeable is never evaluated.
        for (const TimetableSlot& slot : daySlots(session->tdm(), s.competitionKey, day.date))
            for (int range = 1; range <= 6 && n < placeable * 5; ++range, ++n)
                setSlotCell(session->tdm(), slot.key, range, n % placeable + 1, n / placeable + 1,
                            false);
        // The count of cells placed, at most highestSquad * 5.
        sheets = n;
    }
};

Competition& competition() {
    static Competition c;
    return c;
}

void BM_AllScoresheetsOfADayToPdf(benchmark::State& state) {
    Competition& c = competition();
    SessionState& s = *c.session;
    const QDate day = competitionDays(s.competition()).first().date;
    const QString pdf = c.dir.filePath(QStringLiteral("day.pdf"));
    for (auto _ : state) {
        // The setting is built inside the loop, so its cost is timed with the print.
        const SheetSetting setting = sheetSetting(s.tdm(), s.competitionKey(), s.competition(),
                                                  s.name1(), s.name2(), false, {});
        const ScoresheetPrint print = scoresheetsOfSlots(
            s.tdm(), setting, daySlots(s.tdm(), s.competitionKey(), day), 0, s.reportContext());
        // Each iteration overwrites the same PDF file.
        writePdf(print.report, pdf);
        state.counters["sheets"] = print.sheets;
    }
}
// Fixed at three iterations, since one run is measured in seconds.
BENCHMARK(BM_AllScoresheetsOfADayToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ColourTimetable(benchmark::State& state) {
    Competition& c = competition();
    SessionState& s = *c.session;
    const QDate day = competitionDays(s.competition()).first().date;
    for (auto _ : state) {
        const RenderedReport r = printColourTimetable(
            s.tdm(), daySlots(s.tdm(), s.competitionKey(), day), false, s.reportContext());
        state.counters["pages"] = double(r.pages.size());
    }
}
BENCHMARK(BM_ColourTimetable)->Unit(benchmark::kMillisecond);

void BM_TimetableWithShooters(benchmark::State& state) {
    Competition& c = competition();
    SessionState& s = *c.session;
    const QDate day = competitionDays(s.competition()).first().date;
    for (auto _ : state) {
        const TimetableWithShooters print = printTimetableWithShooters(
            s.tdm(), s.competitionKey(), s.competition(),
            daySlots(s.tdm(), s.competitionKey(), day), kFirstSixRanges, s.reportContext());
        state.counters["pages"] = double(print.report.pages.size());
    }
}
BENCHMARK(BM_TimetableWithShooters)->Unit(benchmark::kMillisecond);

void BM_OpenTimetableAndSwitchDays(benchmark::State& state) {
    Competition& c = competition();
    for (auto _ : state) {
        // Built, shown and destroyed in each iteration, so construction and the first paint are
        // timed.
        TF_SQUAD window(*c.session, *c.session->openCompetition(),
                        prepareTimetable(c.session->tdm(), c.session->competitionKey()), nullptr);
        window.resize(1400, 900);
        window.show();
        QApplication::processEvents();
        // Events are processed after each day change, so the window's update is part of the
        // timing.
        window.chooseDay(1);
        QApplication::processEvents();
        window.chooseDay(2);
        QApplication::processEvents();
        // Called in each iteration before the window leaves scope at the end of the loop body.
        c.session->setCloseAllowed(true);
    }
}
BENCHMARK(BM_OpenTimetableAndSwitchDays)->Unit(benchmark::kMillisecond);

void BM_SwitchDay(benchmark::State& state) {
    Competition& c = competition();
    // Opened once before the loop, so only the day switches are timed.
    TF_SQUAD window(*c.session, *c.session->openCompetition(),
                    prepareTimetable(c.session->tdm(), c.session->competitionKey()), nullptr);
    window.resize(1400, 900);
    window.show();
    QApplication::processEvents();
    int d = 1;
    for (auto _ : state) {
        window.chooseDay(d);
        QApplication::processEvents();
        // d alternates 1, 2, 1 …: 3 - 1 is 2 and 3 - 2 is 1.
        d = 3 - d;
    }
    c.session->setCloseAllowed(true);
}
BENCHMARK(BM_SwitchDay)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication is used, as the benchmarks build a widget window; the platform is set to
    // offscreen beforehand.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
