#pragma once

#include "data/competition_key.h"

#include <QSet>
#include <QString>
#include <QVector>
#include <array>
#include <memory>
#include <optional>

namespace tallyvex {

class Database;

/// A result field as stored: empty until something was typed, so a round not yet shot shows
/// nothing rather than 0.
using LiveValue = std::optional<qint64>;

/// One entry as the live standings show it.
struct LiveEntry {
    qint64 key = 0; ///< AUTOINCREASE of the entry
    int place = 0;  ///< within its class, 1..n, in the results window's order
    QString startNumber;
    QString surname, firstName, nation;
    QString state;                   ///< LBK
    QString shooterId;               ///< VBN
    std::array<LiveValue, 8> rounds; ///< R1..R8
    LiveValue penalty, shootOff, final, finalShootOff;
    qint64 total = 0;       ///< TOTAL; empty or below 0 counts as 0, as in the results window
    qint64 total3 = 0;      ///< TOTAL3, the final's total, counted the same way
    qint64 total4 = 0;      ///< TOTAL4, with the shoot-off after the final: a tie-break
    LiveValue penaltyRound; ///< ABZUGWO, the round the penalty was given in (for the teams)

    bool operator==(const LiveEntry&) const = default;
};

struct LiveClass {
    QString name;
    QVector<LiveEntry> entries; ///< in place order

    bool operator==(const LiveClass&) const = default;
};

struct LiveTeamMember {
    QString surname, firstName, nation, state; ///< as the team list holds them
    std::array<LiveValue, 8> rounds;           ///< the counted rounds only
    qint64 penalty = 0, total = 0;

    bool operator==(const LiveTeamMember&) const = default;
};

struct LiveTeam {
    qint64 key = 0; ///< LFN of the team
    int place = 0;
    QString name, nation, klasse;
    std::array<LiveValue, 8> rounds; ///< team sums of the counted rounds
    qint64 penalty = 0, total = 0;
    QVector<LiveTeamMember> members; ///< best total first

    bool operator==(const LiveTeam&) const = default;
};

/// The standings of one competition as they stand after the last stored score: every class in
/// the order the all-classes list takes them, each in the results window's ranking order, and
/// the teams as the team evaluation would rank them. Computed from the stored rounds and
/// totals alone; nothing is written, so showing standings never moves a stored place.
struct LiveStandings {
    QString name1, name2;
    QString weather, jury; ///< WETTER and JURY, for the foot of the published pages
    int rounds = 0;        ///< ROUNDS of the competition: the round columns worth showing
    bool redo = false;     ///< repeated series: smallest rounds first
    QVector<LiveClass> classes;
    QVector<LiveTeam> teams;

    bool operator==(const LiveStandings&) const = default;
};

/// Reads the competition's entries and teams and ranks them in memory.
LiveStandings computeLiveStandings(Database& db, CompetitionKey competitionKey);

/// The standings of one competition kept in memory while they are shown, and brought up to
/// date from the rows written since: a stored score reads that entry's row alone and moves it
/// to its new place in its class (and sums its teams again), so that the standings follow each
/// score at once however many entries the competition holds. Anything else the standings
/// depend on (an entry registered, deleted or moved to another class, the competition, the
/// teams, the class list, a rollback) has them read again in full. Always equal to what
/// computeLiveStandings reads at the same moment.
class LiveStandingsKeeper final {
public:
    LiveStandingsKeeper(Database& db, CompetitionKey competitionKey);
    ~LiveStandingsKeeper();
    LiveStandingsKeeper(const LiveStandingsKeeper&) = delete;
    LiveStandingsKeeper& operator=(const LiveStandingsKeeper&) = delete;

    /// The standings as they are stored now.
    const LiveStandings& current();
    /// Moves on whenever current() gives other standings than before.
    qint64 revision() const { return revision_; }
    /// How many times the standings were read in full (for the benchmark and the tests).
    qint64 fullReads() const { return fullReads_; }

private:
    struct State;
    friend LiveStandings computeLiveStandings(Database& db, CompetitionKey competitionKey);
    void rowWritten(const char* table, qint64 rowid, bool insertedOrDeleted);

    Database& db_;
    CompetitionKey key_;
    int watcher_ = 0;
    std::unique_ptr<State> state_;
    qint64 revision_ = 0;
    qint64 fullReads_ = 0;
};

/// The entries whose results differ between two standings (a new round, penalty, shoot-off or
/// final): the rows a board marks as just changed. A row that only moved because another
/// overtook it is not news. Entries new in `after` count as changed.
QSet<qint64> changedEntries(const LiveStandings& before, const LiveStandings& after);

} // namespace tallyvex
