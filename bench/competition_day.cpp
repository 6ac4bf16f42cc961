// The office's work on a competition, driven step by step through the operations the windows
// and the command line use: drawing, squads of six, the timetable with every squad placed for
// every round, the first day's scoresheets as one PDF, every round's hits through the totals
// rule, the ranking of every class, the all-classes list as PDF and HTML page, the team
// evaluation, both statistics and the results workbook. Each step's wall time is printed, then
// the total. Two sizes:
//   1,000 entries in ten classes, five rounds over two days: the whole day under 10 s, no step
//     over 5 s;
//   5,000 entries (834 squads of six), a championship over four days on twelve ranges: the
//     whole day under 30 s, no step over 10 s. Four days of at most 50 slots on twelve ranges
//     hold 2,400 squad rounds, so 834 squads shoot two rounds.
// `bench_competition_day` runs both, `bench_competition_day 1000` or `... 5000` one of them; the
// exit code is 1 when a size is over budget.
//
// The steps that store row after row (the timetable's cells, the hits) wait for the disk once
// a row, as the office's machine does; the score step also times as many plain single-row
// commits of the same table on the same disk, in blocks taking turns with the typing, as the
// yardstick of that cost: typed values within 1.2 times as long (exit code 1 otherwise). With
// TMPDIR on a memory file system (/dev/shm) the same day shows the program's own work without
// the disk.

#include "bench_competition.h"

#include "data/competition_copy.h"
#include "data/cursor.h"
#include "data/errors.h"
#include "data/tdm.h"
#include "demo/demo_data.h"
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
#include <QFile>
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

/// One size of the benchmark.
struct DaySize {
    int entries = 0;
    int days = 0;   ///< competition days, the demo's two and more
    int rounds = 0; ///< rounds of the competition
    int teams = 0;  ///< club teams of four
    qint64 dayBudgetMs = 0;
    qint64 stepBudgetMs = 0;
};
constexpr DaySize kSizes[] = {
    {1000, 2, 5, 100, 10000, 5000},
    {5000, 4, 2, 500, 30000, 10000},
};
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
    CompetitionKey key;

    explicit Competition(const DaySize& size) : session(dir.path()) {
        session.setDataModule(TDM::open(dir.filePath(QStringLiteral("DBX.db"))));
        TDM& tdm = session.tdm();
        key = fillDemoData(tdm, DemoOptions{10, size.entries * 6 / 5, size.entries, 1})
                  .competitionKey;
        Database& db = tdm.db();
        bench::spreadOverTenClasses(db);
        // Club teams as a large competition has them, counting all its rounds.
        bench::formTeamsOfFour(db, key, size.teams);
        db.run(QStringLiteral("UPDATE C_COMPETE SET TEAMCOUNT = ?, ROUNDS = ? WHERE LFN = ?"),
               {size.rounds, size.rounds, key});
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
        // Days beyond the demo's two start at 08:00 on the days after.
        const QDate first = competitions.asDate(QStringLiteral("DATUM1"));
        competitions.edit();
        if (size.days >= 3) {
            competitions.setValue(QStringLiteral("DATUM3"), first.addDays(2));
            competitions.setValue(QStringLiteral("Zeit3"),
                                  QDateTime(first.addDays(2), QTime(8, 0)));
        }
        if (size.days >= 4) {
            competitions.setValue(QStringLiteral("Datum4"), first.addDays(3));
            competitions.setValue(QStringLiteral("Zeit4"), QTime(8, 0));
        }
        competitions.post();
        selectionCopy(competitions, session);
    }
};

/// Lays out every squad's rounds into the slots of the days, twelve ranges a slot, round by
/// round and squad by squad, going on to the next day when a day is full.
int placeRounds(TDM& tdm, CompetitionKey key, const QVector<CompetitionDay>& days, int minutes,
                const QVector<int>& squads, int rounds) {
    QVector<TimetableSlot> slots;
    for (const CompetitionDay& day : days) {
        prepareTimetableDay(tdm, key, day.date, day.start, minutes);
        slots += daySlots(tdm, key, day.date);
    }
    int cells = 0;
    for (int round = 1; round <= rounds; ++round)
        for (int squad : squads) {
            const qsizetype slot = cells / 12;
            if (slot >= slots.size())
                throw RangeError(QStringLiteral("the days have %1 slots only").arg(slots.size()));
            setSlotCell(tdm, slots[slot].key, cells % 12 + 1, squad, round, false);
            ++cells;
        }
    return cells;
}

/// The yardsticks of a typed score: durable single-row commits of the entries by plain SQL,
/// each its own transaction, on a copy of the competition's file beside it (the same disk, the
/// same journal and synchronisation), so that they leave the typed rows alone. `sameChange`: a
/// round and the total, as a typed value writes them (the same rows of the same indexes);
/// otherwise one field that no order holds.
class PlainCommits {
public:
    PlainCommits(Database& db, const QString& copyPath, CompetitionKey key) {
        db.checkpoint(true);
        QFile::remove(copyPath);
        if (!QFile::copy(db.path(), copyPath))
            throw StorageError(QStringLiteral("cannot copy %1 to %2").arg(db.path(), copyPath));
        copy_ = Database::open(copyPath);
        Statement& ids = copy_->prepare(QStringLiteral(
            "SELECT rowid FROM C_COMPDATA WHERE INOREF = ? ORDER BY STARTNUMMER, rowid"));
        ids.bindAll({key});
        while (ids.step())
            rows_ << ids.columnInt64(0);
    }

    /// Commits that many rows, one by one; returns the nanoseconds they took.
    qint64 run(int count, bool sameChange) {
        const QString update =
            sameChange ? QStringLiteral("UPDATE C_COMPDATA SET R8 = ?, TOTAL = ? WHERE rowid = ?")
                       : QStringLiteral("UPDATE C_COMPDATA SET ABZUGWO = ? WHERE rowid = ?");
        int& next = sameChange ? nextSame_ : nextField_;
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < count; ++i, ++next) {
            const int hits = 15 + next % 11;
            const qint64 row = rows_[next % rows_.size()];
            copy_->run(update,
                       sameChange ? QVariantList{hits, hits, row} : QVariantList{hits % 2, row});
        }
        return t.nsecsElapsed();
    }

private:
    std::unique_ptr<Database> copy_;
    QVector<qint64> rows_;
    int nextSame_ = 0, nextField_ = 0;
};

/// The office typing every round's hits, round by round as the sheets come back from the
/// ranges, in pieces: each value typed into the entry's row runs the totals rule and is stored
/// with the row.
class Typing {
public:
    Typing(TDM& tdm, CompetitionKey key, int rounds)
        : rounds_(rounds), random_(kSeed), hits_(15, 25) {
        t44_ = prepareScoreEntry(tdm, key);
        rule_ = std::make_unique<TotalsOnChange>(*t44_);
        total_ = t44_->recordCount() * rounds;
    }

    int typed() const { return typed_; }
    int left() const { return total_ - typed_; }

    /// Types the next values, at most that many; returns the nanoseconds they took.
    qint64 run(int count) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < count && left() > 0; ++i) {
            t44_->edit();
            t44_->setValue(QStringLiteral("R%1").arg(round_), hits_(random_));
            t44_->post();
            ++typed_;
            t44_->next();
            if (t44_->eof()) {
                ++round_;
                t44_->first();
            }
        }
        return t.nsecsElapsed();
    }

private:
    std::unique_ptr<Cursor> t44_;
    std::unique_ptr<TotalsOnChange> rule_;
    int rounds_;
    int round_ = 1;
    int typed_ = 0;
    int total_ = 0;
    std::mt19937 random_;
    std::uniform_int_distribution<int> hits_;
};

/// Typed values at most this many times as long as plain commits of a round and the total.
constexpr double kTypingBudget = 1.2;

/// Runs the day of one size; false when it is over budget.
bool runDay(const DaySize& size, QTextStream& out) {
    QElapsedTimer clock;
    clock.start();
    Competition c(size);
    SessionState& s = c.session;
    TDM& tdm = s.tdm();
    const CompetitionCopy& copy = s.competition();
    const ReportContext context = s.reportContext();
    out << QStringLiteral("set-up (not counted): %1 ms, %2 entries, %3 days, %4 rounds\n")
               .arg(clock.elapsed())
               .arg(size.entries)
               .arg(competitionDays(copy).size())
               .arg(copy.ROUNDS);
    out.flush();

    std::vector<Step> steps;
    const auto report = [&](const Step& step) {
        out << QStringLiteral("%1 %2 ms  %3\n")
                   .arg(step.name.leftJustified(34, QLatin1Char('.')))
                   .arg(step.ms, 6)
                   .arg(step.note);
        out.flush();
    };
    const auto timed = [&](const QString& name, const std::function<QString()>& work) {
        QElapsedTimer t;
        t.start();
        const QString note = work();
        steps.push_back({name, t.elapsed(), note});
        report(steps.back());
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
    timed(QStringLiteral("timetable of all days"), [&] {
        const TimetableOpening opening = checkTimetableOpening(tdm, c.key, false);
        if (opening.outcome != TimetableOpening::Outcome::Ready)
            throw RangeError(opening.message);
        const QVector<int> squads = squadsWithEntries(tdm, c.key);
        const int cells = placeRounds(tdm, c.key, days, copy.Rundendauer, squads, copy.ROUNDS);
        return QStringLiteral("%1 squads x %2 rounds = %3 cells over %4 days")
            .arg(squads.size())
            .arg(copy.ROUNDS)
            .arg(cells)
            .arg(days.size());
    });

    timed(QStringLiteral("scoresheets of day 1 to PDF"), [&] {
        const SheetSetting setting =
            sheetSetting(tdm, c.key, copy, s.name1(), s.name2(), copy.ISSPORTING, {});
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

    // The score step, and beside it its yardsticks (not counted in the day), in alternating
    // blocks of one run so that a change of the machine's load falls on all of them alike; the
    // figure is the ratio of their sums. Every other block takes them in the reverse order.
    QString typingOver;
    {
        constexpr int kBlock = 250;
        PlainCommits plain(tdm.db(), c.dir.filePath(QStringLiteral("yardstick.db")), c.key);
        qint64 typedNs = 0, sameNs = 0, fieldNs = 0;
        QElapsedTimer t;
        t.start();
        Typing typing(tdm, c.key, copy.ROUNDS);
        typedNs += t.nsecsElapsed();
        double lowest = 1e9, highest = 0;
        int blocks = 0;
        while (typing.left() > 0) {
            const int n = std::min(kBlock, typing.left());
            qint64 typedBlock = 0, sameBlock = 0;
            if (blocks % 2 == 0) {
                sameBlock = plain.run(n, true);
                fieldNs += plain.run(n, false);
                typedBlock = typing.run(n);
            } else {
                typedBlock = typing.run(n);
                fieldNs += plain.run(n, false);
                sameBlock = plain.run(n, true);
            }
            const double r = double(typedBlock) / double(std::max<qint64>(sameBlock, 1));
            lowest = std::min(lowest, r);
            highest = std::max(highest, r);
            typedNs += typedBlock;
            sameNs += sameBlock;
            ++blocks;
        }
        const int values = typing.typed();
        const double sameRatio = double(typedNs) / double(std::max<qint64>(sameNs, 1));
        const double fieldRatio = double(typedNs) / double(std::max<qint64>(fieldNs, 1));
        steps.push_back({QStringLiteral("scores of every round"), typedNs / 1000000,
                         QStringLiteral("%1 values").arg(values)});
        report(steps.back());
        out << QStringLiteral("  yardstick, as many plain single-row commits in %1 alternating "
                              "blocks of %2: typing costs %3x of those writing a round and the "
                              "total (blocks %4x to %5x), %6x of those writing one unindexed "
                              "field; %7 ms a typed value, %8 ms a plain commit\n")
                   .arg(blocks)
                   .arg(kBlock)
                   .arg(sameRatio, 0, 'f', 2)
                   .arg(lowest, 0, 'f', 2)
                   .arg(highest, 0, 'f', 2)
                   .arg(fieldRatio, 0, 'f', 2)
                   .arg(double(typedNs) / 1e6 / values, 0, 'f', 3)
                   .arg(double(sameNs) / 1e6 / values, 0, 'f', 3);
        out.flush();
        if (sameRatio > kTypingBudget)
            typingOver = QStringLiteral("typing costs %1x of plain commits, budget %2x")
                             .arg(sameRatio, 0, 'f', 2)
                             .arg(kTypingBudget);
    }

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
        ReportContext context = s.reportContext();
        context.printedAt = QDateTime::currentDateTime();
        const QString path = writeAllClassesHtml(
            ranking, s.openCompetition().value_or(OpenCompetition()), context, c.dir.path());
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
        const ClassStatistics classes = computeClassStatistics(tdm.db(), c.key);
        const RenderedReport first = renderClassStatistics(classes, context);
        const NationStatistics nations = computeNationStatistics(tdm.db(), c.key);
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
    if (total >= size.dayBudgetMs)
        over << QStringLiteral("the day takes %1 ms of %2").arg(total).arg(size.dayBudgetMs);
    if (!typingOver.isEmpty())
        over << typingOver;
    for (const Step& step : steps)
        if (step.ms > size.stepBudgetMs)
            over << QStringLiteral("%1 takes %2 ms of %3")
                        .arg(step.name)
                        .arg(step.ms)
                        .arg(size.stepBudgetMs);
    if (over.isEmpty()) {
        out << QStringLiteral("within budget (slowest: %1)\n\n").arg(slowest->name);
        return true;
    }
    out << QStringLiteral("OVER BUDGET: %1\n\n").arg(over.join(QStringLiteral("; ")));
    return false;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    const int only = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 0;
    bool within = true;
    for (const DaySize& size : kSizes)
        if (only == 0 || only == size.entries)
            within = runDay(size, out) && within;
    return within ? 0 : 1;
}
