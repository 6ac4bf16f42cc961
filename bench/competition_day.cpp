// One competition day of the office, 1,000 entries in ten classes over two days of five
// rounds, driven step by step through the operations the windows and the command line use:
// drawing, squads of six, the timetable of both days, the first day's scoresheets as one PDF,
// every round's hits through the totals rule, the ranking of every class, the all-classes list
// as PDF, the team evaluation, both statistics and the results workbook. Each step's wall time
// is printed, then the total. Budget: the whole day under 10 s and no step over 5 s; the exit
// code is 1 when the day is over budget.
//
// The steps that store row after row (the timetable's cells, the hits) wait for the disk once
// a row, as the office's machine does; with TMPDIR on a memory file system (/dev/shm) the same
// day shows the program's own work without the disk.

#include "bench_competition.h"

#include "data/competition_copy.h"
#include "data/cursor.h"
#include "data/errors.h"
#include "data/tdm.h"
#include "entries/demo_data.h"
#include "entries/entry_operations.h"
#include "entries/squad_operations.h"
#include "reports/painter_backend.h"
#include "results/html_export.h"
#include "results/result_lists.h"
#include "results/result_operations.h"
#include "results/results_workbook.h"
#include "scoring/score_operations.h"
#include "scoring/totals_rule.h"
#include "shell/selection_copy.h"
#include "shell/session_state.h"
#include "statistics/competition_statistics.h"
#include "teamresults/team_ranking.h"
#include "timetable/timetable_operations.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

using namespace tallyvex;

namespace {

constexpr int kEntries = 1000;
constexpr qint64 kDayBudgetMs = 10000;
constexpr qint64 kStepBudgetMs = 5000;
constexpr quint32 kSeed = 20260613;

struct Step {
    QString name;
    qint64 ms = 0;
    QString note;
};

/// The competition of the day: the demo data set at full size with its drawing, squads and
/// teams undone, so that the day starts where the office starts it.
struct Competition {
    QTemporaryDir dir;
    SessionState session;
    double key = 0;

    Competition() : session(dir.path()) {
        session.setDataModule(TDM::open(dir.filePath(QStringLiteral("DBX.db"))));
        TDM& tdm = session.tdm();
        key = fillDemoData(tdm, DemoOptions{10, 1200, kEntries, 1}).competitionKey;
        Database& db = tdm.db();
        bench::spreadOverTenClasses(db);
        // Club teams as a large competition has them, counting all five rounds.
        bench::formTeamsOfFour(db, key, 100);
        db.run(QStringLiteral("UPDATE C_COMPETE SET TEAMCOUNT = 5 WHERE LFN = ?"), {key});
        db.run(QStringLiteral("UPDATE C_COMPDATA SET R1 = NULL, R2 = NULL, R3 = NULL, ABZUG = "
                              "NULL, ABZUGWO = NULL, TOTAL = 0 WHERE INOREF = ?"),
               {key});
        Cursor& entries = prepareEntryList(tdm, key);
        clearSquadField(entries, SquadField::StartNumbers);
        clearSquadField(entries, SquadField::Squads);
        clearSquadField(entries, SquadField::SquadPositions);

        Cursor& competitions = tdm.T_COMPETITION();
        competitions.open();
        competitions.locate(QStringLiteral("LFN"), key);
        selectionCopy(competitions, session);
    }
};

/// Lays out the squads' rounds of the day into the day's slots, twelve ranges a slot, round by
/// round and squad by squad. A cell holds two digits of squad: the squads the program refuses
/// are counted, not placed.
struct Placement {
    int cells = 0;
    int refused = 0;
};
Placement placeRounds(TDM& tdm, const QVector<TimetableSlot>& slots, int highestSquad,
                      int firstRound, int lastRound) {
    Placement p;
    for (int round = firstRound; round <= lastRound; ++round)
        for (int squad = 1; squad <= highestSquad; ++squad) {
            const qsizetype slot = p.cells / 12;
            if (slot >= slots.size())
                throw RangeError(QStringLiteral("the day has %1 slots only").arg(slots.size()));
            try {
                setSlotCell(tdm, slots[slot].key, p.cells % 12 + 1, squad, round, false);
                ++p.cells;
            } catch (const RangeError&) {
                ++p.refused;
            }
        }
    return p;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);

    QElapsedTimer clock;
    clock.start();
    Competition c;
    SessionState& s = c.session;
    TDM& tdm = s.tdm();
    const CompetitionCopy& copy = s.competition();
    const ReportContext context = s.reportContext();
    out << QStringLiteral("set-up (not counted): %1 ms, %2 entries, %3 days, %4 rounds\n")
               .arg(clock.elapsed())
               .arg(kEntries)
               .arg(competitionDays(copy).size())
               .arg(copy.ROUNDS);
    out.flush();

    std::vector<Step> steps;
    const auto timed = [&](const QString& name, const std::function<QString()>& work) {
        QElapsedTimer t;
        t.start();
        const QString note = work();
        steps.push_back({name, t.elapsed(), note});
        out << QStringLiteral("%1 %2 ms  %3\n")
                   .arg(name.leftJustified(34, QLatin1Char('.')))
                   .arg(steps.back().ms, 6)
                   .arg(note);
        out.flush();
    };

    DrawingLots lots(kSeed);
    timed(QStringLiteral("draw start numbers"), [&] {
        Cursor& entries = prepareEntryList(tdm, c.key);
        s.setEntryCount(renumberEntries(entries));
        const SquadingSummary d = drawStartNumbers(entries, lots);
        return QStringLiteral("%1 numbers").arg(d.numbersGiven);
    });

    timed(QStringLiteral("squads of six"), [&] {
        Cursor& entries = prepareEntryList(tdm, c.key);
        s.setEntryCount(renumberEntries(entries));
        const SquadingSummary d = positionSquadsOfSix(entries, lots);
        return QStringLiteral("%1 squads").arg(d.squads);
    });

    const QVector<CompetitionDay> days = competitionDays(copy);
    timed(QStringLiteral("timetable of both days"), [&] {
        const TimetableOpening opening = checkTimetableOpening(tdm, c.key, false);
        if (opening.outcome != TimetableOpening::Outcome::Ready)
            throw RangeError(opening.message);
        Placement placed;
        for (const CompetitionDay& day : days.mid(0, 2)) {
            prepareTimetableDay(tdm, c.key, day.date, day.start, copy.Rundendauer);
            const QVector<TimetableSlot> slots = daySlots(tdm, c.key, day.date);
            const Placement p = day.number == 1
                                    ? placeRounds(tdm, slots, opening.highestSquad, 1, 3)
                                    : placeRounds(tdm, slots, opening.highestSquad, 4, 5);
            placed.cells += p.cells;
            placed.refused += p.refused;
        }
        return QStringLiteral("%1 cells; %2 squad rounds refused (squad above 99)")
            .arg(placed.cells)
            .arg(placed.refused);
    });

    timed(QStringLiteral("scoresheets of day 1 to PDF"), [&] {
        const SheetSetting setting =
            sheetSetting(tdm, c.key, copy, s.name1(), s.name2(), copy.ISSPORTING);
        QElapsedTimer part;
        part.start();
        const ScoresheetPrint print =
            scoresheetsOfSlots(tdm, setting, daySlots(tdm, c.key, days.first().date), 0, context);
        const qint64 laidOut = part.restart();
        writePdf(print.report, c.dir.filePath(QStringLiteral("scoresheets-day1.pdf")));
        return QStringLiteral("%1 sheets (laid out in %2 ms, PDF written in %3 ms)")
            .arg(print.sheets)
            .arg(laidOut)
            .arg(part.elapsed());
    });

    timed(QStringLiteral("scores of every round"), [&] {
        // Round by round, as the sheets come back from the ranges: each value typed into the
        // entry's row runs the totals rule and is stored with the row.
        std::mt19937 random(kSeed);
        std::uniform_int_distribution<int> hits(15, 25);
        auto t44 = prepareScoreEntry(tdm, c.key);
        TotalsOnChange rule(*t44);
        int values = 0;
        for (int round = 1; round <= copy.ROUNDS; ++round) {
            const QString field = QStringLiteral("R%1").arg(round);
            for (t44->first(); !t44->eof(); t44->next(), ++values) {
                t44->edit();
                t44->setValue(field, hits(random));
                t44->post();
            }
        }
        return QStringLiteral("%1 values").arg(values);
    });

    IndividualRanking ranking(tdm, c.key, copy.REDO);
    timed(QStringLiteral("ranking of every class"), [&] {
        ranking.open();
        const QStringList classes = ranking.classesToRank();
        for (const QString& klasse : classes)
            ranking.applyFilter({klasse, {}, {}});
        return QStringLiteral("%1 classes").arg(classes.size());
    });

    timed(QStringLiteral("all-classes result list to PDF"), [&] {
        QElapsedTimer part;
        part.start();
        const RenderedReport report =
            renderResultList(ranking, ResultList::AllClasses, copy, {}, context);
        const qint64 laidOut = part.restart();
        writePdf(report, c.dir.filePath(QStringLiteral("results-all.pdf")));
        return QStringLiteral("%1 pages (laid out in %2 ms, PDF written in %3 ms)")
            .arg(report.pages.size())
            .arg(laidOut)
            .arg(part.elapsed());
    });

    timed(QStringLiteral("all-classes HTML page"), [&] {
        const ResultPageTexts texts{s.name1(), s.name2(),      copy.WETTER,
                                    copy.JURY, s.webAddress(), QDateTime::currentDateTime(),
                                    false};
        const QString path = writeAllClassesHtml(ranking, texts, c.dir.path());
        // The page leaves the window on the last class; the office clears the filter again.
        ranking.clearFilter();
        return QStringLiteral("%1 bytes").arg(QFileInfo(path).size());
    });

    timed(QStringLiteral("team evaluation"), [&] {
        auto teams = prepareTeamResults(tdm, c.key);
        teams->evaluate();
        const int n = teams->teams().recordCount();
        teams->close();
        return QStringLiteral("%1 teams").arg(n);
    });

    timed(QStringLiteral("class and nation statistics"), [&] {
        const ClassStatistics classes = computeClassStatistics(tdm.db(), qint64(c.key));
        const RenderedReport first = renderClassStatistics(classes, context);
        const NationStatistics nations = computeNationStatistics(tdm.db(), qint64(c.key));
        const RenderedReport second = renderNationStatistics(nations, context);
        return QStringLiteral("%1 + %2 pages").arg(first.pages.size()).arg(second.pages.size());
    });

    timed(QStringLiteral("results workbook"), [&] {
        const QString path = exportResultsWorkbook(ranking.entries(), c.dir.path(), s.name1(),
                                                   QDateTime::currentDateTime());
        return QStringLiteral("%1 bytes").arg(QFileInfo(path).size());
    });

    qint64 total = 0;
    const Step* slowest = &steps.front();
    for (const Step& step : steps) {
        total += step.ms;
        if (step.ms > slowest->ms)
            slowest = &step;
    }
    out << QStringLiteral("%1 %2 ms\n")
               .arg(QStringLiteral("total").leftJustified(34, QLatin1Char('.')))
               .arg(total, 6);
    QStringList over;
    if (total >= kDayBudgetMs)
        over << QStringLiteral("the day takes %1 ms of %2").arg(total).arg(kDayBudgetMs);
    for (const Step& step : steps)
        if (step.ms > kStepBudgetMs)
            over << QStringLiteral("%1 takes %2 ms of %3")
                        .arg(step.name)
                        .arg(step.ms)
                        .arg(kStepBudgetMs);
    if (over.isEmpty()) {
        out << QStringLiteral("within budget (slowest: %1)\n").arg(slowest->name);
        return 0;
    }
    out << QStringLiteral("OVER BUDGET: %1\n").arg(over.join(QStringLiteral("; ")));
    return 1;
}
