#pragma once

#include "data/competition_key.h"
#include "data/filter.h"
#include "data/list_columns.h"

#include <QString>
#include <memory>

namespace tallyvex {

class Cursor;
class TDM;

/// What the office typed into the filter group of the team results window. Each text is
/// matched exactly, case included; an empty text does not filter.
struct TeamFilterInput {
    QString country; ///< against the team's LAND
    QString klasse;  ///< against the team's Klasse

    bool isEmpty() const { return country.isEmpty() && klasse.isEmpty(); }
};

/// The team filter as conditions with bound values: a country typed with a quote is a value,
/// never a piece of filter text.
Filter teamFilter(const TeamFilterInput& input);

/// The rounds a team result counts when the competition counts n (TEAMCOUNT): n when it lies in
/// 1..8, else all eight, for the rounds and the penalties alike.
int roundsCounted(int teamCount);

/// The team results of one competition on the shared team cursors: the teams (`T_TEAMS`) and
/// the members of the current team (`T_TEAM2`, linked to it and ordered by their total, best
/// first). The window, the command line, the tests and the benchmarks all drive it.
class TeamRanking final {
public:
    TeamRanking(TDM& tdm, CompetitionKey competitionKey);
    ~TeamRanking();
    TeamRanking(const TeamRanking&) = delete;
    TeamRanking& operator=(const TeamRanking&) = delete;

    Cursor& teams();
    Cursor& members();
    CompetitionKey competitionKey() const { return key_; }

    /// The team evaluation: every team's rounds, penalty and total from its members' entries
    /// over the counted rounds, then a ranking pass over the whole competition. A member whose
    /// entry is gone contributes nothing and shows nothing.
    void evaluate();
    bool evaluated() const { return evaluated_; }
    /// TEAMCOUNT as read by the last evaluation (empty counts as 0).
    int teamCount() const { return teamCount_; }

    /// Takes the filter inputs and re-ranks within the teams they select.
    void applyFilter(const TeamFilterInput& input);
    /// Empties the inputs and re-ranks the whole competition.
    void clearFilter();
    const TeamFilterInput& filterInput() const { return input_; }

    /// Numbers the teams that pass the filter 1..n by total with countback from the last round
    /// (PLATZIERUNG, Showplatz, Hideplatz) and lists them in that order. Teams equal in every
    /// round keep the order in which they were formed. Teams outside keep their places.
    void rankingPass();

    /// Stores what was typed into a team and closes the team cursors.
    void close();

private:
    TDM& tdm_;
    CompetitionKey key_;
    bool evaluated_ = false;
    int teamCount_ = 0;
    TeamFilterInput input_;
};

/// The team results window's cursors as it opens: the competition's teams in the order they
/// hold, nothing computed yet.
std::unique_ptr<TeamRanking> prepareTeamResults(TDM& tdm, CompetitionKey competitionKey);

/// The team results window after "Starte Auswertung", ranked within the filter typed (an empty
/// filter ranks the whole competition).
std::unique_ptr<TeamRanking> evaluatedTeams(TDM& tdm, CompetitionKey competitionKey,
                                            const TeamFilterInput& filter);

/// "Wertung über:" + n + " Runden": the label of the counted rounds (German in both languages).
QString countedRoundsLabel(int teamCount);

const QVector<ListColumn>& teamResultColumns();
const QVector<ListColumn>& memberResultColumns();

} // namespace tallyvex
