#pragma once

#include "data/competition_key.h"
#include "reports/primitives.h"
#include "reports/report_context.h"
#include "reports/report_layout.h"

#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace tallyvex {

class Database;

/// One class of the class statistics: how many entries it has and how often each round score
/// was shot by them.
struct ClassStatisticsRow {
    int slot = 0; ///< `LFN` of the class's row in c_stat: 1 for the first class met
    QString klasse;
    int starters = 0;
    /// hits[v]: rounds with exactly v hits (1..clays per round); rounds with no hit or more hits
    /// than clays count nowhere, in the counters and the averages alike.
    std::array<int, 51> hits{};

    /// All hits of the class: the sum of v × hits[v].
    int hitsTotal() const;
};

/// The class statistics of a competition ("Wettkampfstatistik I."), in the order the classes
/// were first met in the entry list's last-name order.
struct ClassStatistics {
    int rounds = 0;
    bool fiftyClays = false; ///< 50 clays per round: the columns run 50 .. 37, else 25 .. 12
    std::vector<ClassStatisticsRow> rows;

    /// The highest score column: 50 or 25.
    int top() const { return fiftyClays ? 50 : 25; }
    /// The average total per starter and the average per round; nothing where the divisor is 0
    /// (a class without starters, a competition without rounds).
    std::optional<double> averageTotal(const ClassStatisticsRow& row) const;
    std::optional<double> averagePerRound(const ClassStatisticsRow& row) const;
};

/// Counts the entries of the competition class by class into the work table c_stat (emptied
/// first, its numbering from 1) and returns the counts with the score counters of every class.
ClassStatistics computeClassStatistics(Database& db, CompetitionKey competitionKey);

/// The seven class columns of the nation statistics: a slot is taken by the first class met
/// that has none yet; an entry without a class takes one like any other class.
struct ClassSlot {
    bool used = false;
    QString name;
    int entries = 0;
};

struct NationStatisticsRow {
    QString nation;
    int entries = 0;              ///< `n1`
    std::array<int, 7> perSlot{}; ///< `n2` .. `n8`
};

/// The nation statistics of a competition ("Wettkampfstatistik II."): entries per nation and,
/// for the first seven classes met, per class; nations in alphabetical order.
struct NationStatistics {
    int total = 0;
    std::array<ClassSlot, 7> slots;
    std::vector<NationStatisticsRow> rows;
};

/// Counts the entries of the competition nation by nation into the work table c_stat_1
/// (emptied first). A nation code is compared as the table stores it: cut to its width.
NationStatistics computeNationStatistics(Database& db, CompetitionKey competitionKey);

/// The printouts `TRSTATS` and `TRSTATS1`, in the context's language.
std::unique_ptr<ReportLayout> classStatisticsLayout(const ClassStatistics& statistics,
                                                    const ReportContext& context);
std::unique_ptr<ReportLayout> nationStatisticsLayout(const NationStatistics& statistics,
                                                     const ReportContext& context);
RenderedReport renderClassStatistics(const ClassStatistics& statistics,
                                     const ReportContext& context);
RenderedReport renderNationStatistics(const NationStatistics& statistics,
                                      const ReportContext& context);

/// An average as the statistics print it ("#,##.00": grouped thousands, two decimals, no
/// leading zero below 1: ",50"); the empty text for nothing.
QString statisticsAverage(std::optional<double> value);

} // namespace tallyvex
