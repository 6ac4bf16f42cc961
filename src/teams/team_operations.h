#pragma once

#include "data/competition_key.h"
#include "data/list_columns.h"

#include <QString>
#include <QtGlobal>
#include <memory>

namespace tallyvex {

class Cursor;
class TDM;

/// The team window's work on the teams of one competition: the teams (`T_TEAMS`, in the order
/// they were formed), the members of the selected team (`T_TEAM2`, linked to it) and the
/// entries not yet in a team (`T_CD`, by last name). Membership is kept twice, as the member
/// row and as the entry's MANSCHAFT; every command here changes both in one transaction.
///
/// Each command acts on the team that is selected and on the member or entry it is given; with
/// none it changes nothing and says so by its result.
class TeamAdministration final {
public:
    TeamAdministration(TDM& tdm, CompetitionKey competitionKey);
    ~TeamAdministration();
    TeamAdministration(const TeamAdministration&) = delete;
    TeamAdministration& operator=(const TeamAdministration&) = delete;

    Cursor& teams();
    Cursor& members();
    Cursor& unassigned();
    CompetitionKey competitionKey() const { return key_; }

    /// Stores what was typed into the selected team and closes the cursors of the window.
    void close();

    /// Selects the team with that key; false (and no move) when the competition has none.
    bool selectTeam(qint64 teamKey);
    /// Key (LFN) of the selected team; 0 when none is selected.
    qint64 selectedTeam() const;

    /// Appends an empty team to the competition, stores it and selects it.
    void newTeam();

    enum class Assignment { Done, NoTeam, NoEntry, InTeam, TeamFull };
    /// Puts the entry with that key into the selected team: a member row with the entry's
    /// names, nation, state and start number, and the entry's MANSCHAFT. Refused without a
    /// selected team, for a key that is no entry of the competition, for an entry already in a
    /// team and for a team of four.
    Assignment assign(qint64 entryKey);

    /// Takes the selected member out of its team; its entry is offered again. False when no
    /// member is selected.
    bool removeMember();
    /// Takes the entry with that key out of its team; false when it is in none.
    bool removeEntry(qint64 entryKey);

    /// Deletes the selected team with its members; their entries are offered again. False when
    /// no team is selected.
    bool deleteTeam();

private:
    void refreshAfterChange();

    TDM& tdm_;
    CompetitionKey key_;
};

/// The team window's cursors as it opens.
std::unique_ptr<TeamAdministration> prepareTeamAdministration(TDM& tdm,
                                                              CompetitionKey competitionKey);

/// The most members a team has.
constexpr int kMaxTeamMembers = 4;

/// The window's texts; the command-line program prints the same.
QString teamFullMessage(bool english);
QString assignmentRefusal(TeamAdministration::Assignment result, bool english);
QString noTeamSelectedMessage(bool english);
QString noMemberSelectedMessage(bool english);

/// Grid and listing columns of the team window.
const QVector<ListColumn>& teamColumns();
const QVector<ListColumn>& memberColumns();
const QVector<ListColumn>& unassignedColumns();

/// Gives the demo competition a few teams: three teams of clubs with three or four members
/// each, taken from the entries of that club, in a club of their own. Used by the demo data.
void formDemoTeams(TDM& tdm, CompetitionKey competitionKey);

} // namespace tallyvex
