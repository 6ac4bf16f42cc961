/*
 * Computes and stores the team results of one competition, then numbers the teams by place. The
 * constructor points the shared team and member cursors from the TDM at the competition.
 * evaluate() reads TEAMCOUNT, writes each member's counted rounds, penalty and total from its
 * entry, sums them into its team row, and calls rankingPass() before its transaction commits.
 * rankingPass() numbers the teams that pass the current filter in the order of the TEAMS_TOTAL
 * index, and applyFilter() and clearFilter() only change that filter and run it again. close()
 * stores a pending team edit and closes both cursors.
 */
#include "team_ranking.h"

#include "data/cursor.h"
#include "data/cursor_guards.h"
#include "data/database.h"
#include "data/field_names.h"
#include "data/tdm.h"

#include <array>

namespace tallyvex {

namespace t = fields::team;
namespace m = fields::member;

namespace {

// Index names set on the cursors: teams by total for numbering, teams by their stored place
// afterwards, and members by total within their team.
const QString kTeamsTotal = QStringLiteral("TEAMS_TOTAL");
const QString kRank = QStringLiteral("rank");
const QString kTeamTotal = QStringLiteral("TEAMTOTAL");

// Builds eight assignments with placeholders, e.g. prefix "S" gives "S1" = ? through "S8" = ?; the
// statements bind the eight rounds first, in that order, before the other values.
QString seriesAssignments(const char* prefix) {
    QStringList sets;
    for (int k = 1; k <= 8; ++k)
        sets << QStringLiteral("\"%1%2\" = ?").arg(QLatin1String(prefix)).arg(k);
    return sets.join(QStringLiteral(", "));
}

// An empty QVariant instead of 0, so a round that is not counted, or a team without members,
// stores no number rather than a zero.
QVariant numberOrEmpty(bool present, qint64 value) {
    return present ? QVariant(value) : QVariant();
}

} // namespace

// LAND is matched against the country text and Klasse against the class text; rankingPass() asks
// isEmpty() on the result to decide whether to add it to the competition filter.
Filter teamFilter(const TeamFilterInput& input) {
    return typedTextsFilter(
        {{QString(t::LAND), input.country}, {QString(t::Klasse), input.klasse}});
}

// Example: 5 gives 5; 0 (an empty TEAMCOUNT), 9 or -1 give 8.
int roundsCounted(int teamCount) {
    return teamCount >= 1 && teamCount <= 8 ? teamCount : 8;
}

// Both cursors are shared through the TDM, so they are opened only when not open yet; the teams
// start in INOREF order at the first row, with nothing computed.
TeamRanking::TeamRanking(TDM& tdm, CompetitionKey competitionKey)
    : tdm_(tdm), key_(competitionKey) {
    Cursor& teams = tdm_.T_TEAMS();
    if (!teams.isOpen())
        teams.open();
    teams.setFilter(competitionFilter(key_));
    teams.setFiltered(true);
    teams.setIndexName(QStringLiteral("INOREF"));
    teams.refresh();
    teams.first();
    Cursor& members = tdm_.T_TEAM2();
    if (!members.isOpen())
        members.open();
    // The link keeps the members to their team; the order within it is by total.
    members.setIndexName(kTeamTotal);
    members.refresh();
}

TeamRanking::~TeamRanking() = default;

Cursor& TeamRanking::teams() {
    return tdm_.T_TEAMS();
}
Cursor& TeamRanking::members() {
    return tdm_.T_TEAM2();
}

void TeamRanking::evaluate() {
    Cursor& teamCursor = teams();
    Cursor& memberCursor = members();
    // Edits typed into either grid are stored first, so the SQL updates below and the refreshes at
    // the end do not meet an unsaved row.
    teamCursor.storePendingEdit();
    memberCursor.storePendingEdit();
    ControlsHeld holdTeams(teamCursor);
    ControlsHeld holdMembers(memberCursor);

    Database& db = tdm_.db();
    // A missing or empty TEAMCOUNT converts to 0, which roundsCounted() turns into all eight
    // rounds.
    teamCount_ = int(db.scalar(QStringLiteral("SELECT \"TEAMCOUNT\" FROM \"C_COMPETE\" WHERE "
                                              "\"LFN\" = ?"),
                               {key_.value()})
                         .toLongLong());
    const int n = roundsCounted(teamCount_);
    // An evaluation ranks the whole competition, whatever filter was set before.
    input_ = {};

    Transaction tx(db);
    // The team keys are all read and the statement reset before the loop prepares its own
    // statements.
    QVector<qint64> teamKeys;
    {
        Statement& s = db.prepare(
            QStringLiteral("SELECT \"LFN\" FROM \"C_TEAM\" WHERE \"INOREF\" = ? ORDER BY \"LFN\""));
        s.bindAll({key_.value()});
        while (s.step())
            teamKeys << s.columnInt64(0);
        s.reset();
    }
    const QString memberSql =
        QStringLiteral("SELECT rowid, \"Shooter\" FROM \"C_TEAMS2\" WHERE \"INOREF\" = ? ORDER BY "
                       "rowid");
    const QString entrySql = QStringLiteral(
        "SELECT \"R1\", \"R2\", \"R3\", \"R4\", \"R5\", \"R6\", \"R7\", \"R8\", \"ABZUG\", "
        "\"ABZUGWO\" FROM \"C_COMPDATA\" WHERE \"AUTOINCREASE\" = ? AND \"INOREF\" = ?");
    const QString storeMember =
        QStringLiteral("UPDATE \"C_TEAMS2\" SET %1, \"ABZUG\" = ?, \"TOTAL\" = ? WHERE rowid = ?")
            .arg(seriesAssignments("R"));
    const QString storeTeam =
        QStringLiteral("UPDATE \"C_TEAM\" SET %1, \"ABZUG\" = ?, \"TOTAL\" = ?, \"PLATZIERUNG\" = "
                       "NULL, \"Showplatz\" = NULL, \"Hideplatz\" = NULL WHERE \"LFN\" = ?")
            .arg(seriesAssignments("S"));

    for (const qint64 team : teamKeys) {
        QVector<std::pair<qint64, qint64>> memberRows; // rowid, entry key
        Statement& ms = db.prepare(memberSql);
        ms.bindAll({team});
        while (ms.step())
            memberRows.append({ms.columnInt64(0), ms.columnInt64(1)});
        ms.reset();

        std::array<qint64, 8> sums{};
        qint64 teamPenalty = 0;
        // Each member's entry is looked up by its Shooter value within this competition; a key
        // below 1 skips the lookup and counts as a missing entry.
        for (const auto& [rowid, entryKey] : memberRows) {
            Statement& es = db.prepare(entrySql);
            es.bindAll({entryKey, key_.value()});
            QVariantList values;
            if (entryKey >= 1 && es.step())
                values = es.columns(0, 10);
            es.reset();
            QVariantList stored;
            if (values.isEmpty()) {
                // The entry is gone: the member counts nothing and shows nothing.
                for (int i = 0; i < 10; ++i)
                    stored << QVariant();
            } else {
                qint64 total = 0;
                for (int k = 1; k <= 8; ++k) {
                    // Rounds past n are stored empty and add nothing: with n = 5, R6..R8 become
                    // empty and the total is R1..R5.
                    const QVariant r = k <= n ? values[k - 1] : QVariant();
                    stored << r;
                    total += r.toLongLong();
                    sums[size_t(k - 1)] += r.toLongLong();
                }
                // A penalty given in a round that is not counted is no penalty here; one
                // without a round always counts.
                const bool counts = values[9].toLongLong() <= n;
                // Example: ABZUGWO 7 with n = 5 stores 0 as ABZUG; ABZUGWO 3 keeps the penalty.
                const QVariant penalty = counts ? values[8] : QVariant(qint64(0));
                stored << penalty;
                // Example: counted rounds 95 and 97 with a penalty of 2 store 190.
                stored << total - penalty.toLongLong();
                teamPenalty += penalty.toLongLong();
            }
            // The rowid goes last to match the statement's WHERE; each row binds eleven values,
            // including the ten empties for a missing entry.
            stored << rowid;
            db.run(storeMember, stored);
        }
        QVariantList teamValues;
        qint64 total = 0;
        // A team whose members all lost their entries still has members: its rounds and penalty
        // store 0, not empty. A team with no members stores empty rounds and penalty, and a total
        // of 0.
        const bool hasMembers = !memberRows.isEmpty();
        for (int k = 1; k <= 8; ++k) {
            teamValues << numberOrEmpty(hasMembers && k <= n, sums[size_t(k - 1)]);
            total += k <= n ? sums[size_t(k - 1)] : 0;
        }
        // The team total is the counted round sums minus the sum of the members' counted
        // penalties; the places are emptied here and refilled by rankingPass().
        teamValues << numberOrEmpty(hasMembers, teamPenalty) << total - teamPenalty << team;
        db.run(storeTeam, teamValues);
    }
    // The sums and the places are one change: a team never stands with new sums and old
    // places.
    rankingPass();
    tx.commit();
    evaluated_ = true;
    // rankingPass() left the teams in place order; after an evaluation they are listed by the
    // total index instead.
    teamCursor.setIndexName(kTeamsTotal);
    teamCursor.refresh();
    teamCursor.first();
    memberCursor.refresh();
    memberCursor.first();
}

void TeamRanking::applyFilter(const TeamFilterInput& input) {
    input_ = input;
    rankingPass();
}

void TeamRanking::clearFilter() {
    input_ = {};
    rankingPass();
}

void TeamRanking::rankingPass() {
    Cursor& c = teams();
    c.storePendingEdit();
    ControlsHeld held(c);
    const Filter rest = teamFilter(input_);
    // The competition condition always stays; the typed conditions are only added to it, so a
    // filter never shows teams of another competition.
    c.setFilter(rest.isEmpty() ? competitionFilter(key_) : competitionFilter(key_) && rest);
    c.setFiltered(true);
    c.setIndexName(kTeamsTotal);
    // The keys in their order, read before anything is written, so numbering cannot move the
    // teams under the walk.
    QVector<qint64> keys;
    // recordCount() sees only the teams that pass the filter, so the teams outside are not
    // renumbered.
    const int count = c.recordCount();
    const int lfn = c.table().fieldIndex(QString(t::LFN));
    for (int i = 0; i < count; ++i)
        keys << c.valueAt(i, lfn).toLongLong();

    Database& db = c.database();
    Transaction tx(db);
    const QString place = QStringLiteral("UPDATE \"C_TEAM\" SET \"PLATZIERUNG\" = ?, "
                                         "\"Showplatz\" = ?, \"Hideplatz\" = ? WHERE \"LFN\" = ?");
    // Each team gets the same number in all three place columns: the third key gets 3, 3, 3. Equal
    // totals still get consecutive numbers, in the index order.
    for (int i = 0; i < keys.size(); ++i)
        db.run(place, {qint64(i + 1), qint64(i + 1), qint64(i + 1), keys[i]});
    tx.commit();

    // The cursor is refreshed to read the new places, and the members are refreshed to follow the
    // team the cursor now stands on.
    c.setIndexName(kRank);
    c.refresh();
    c.first();
    members().refresh();
}

void TeamRanking::close() {
    teams().storePendingEdit();
    // The members are closed before the teams.
    members().close();
    teams().close();
}

std::unique_ptr<TeamRanking> prepareTeamResults(TDM& tdm, CompetitionKey competitionKey) {
    return std::make_unique<TeamRanking>(tdm, competitionKey);
}

std::unique_ptr<TeamRanking> evaluatedTeams(TDM& tdm, CompetitionKey competitionKey,
                                            const TeamFilterInput& filter) {
    auto ranking = prepareTeamResults(tdm, competitionKey);
    ranking->evaluate();
    // evaluate() has already ranked the whole competition, so an empty filter needs no second
    // pass.
    if (!filter.isEmpty())
        ranking->applyFilter(filter);
    return ranking;
}

QString countedRoundsLabel(int teamCount) {
    // Takes the raw TEAMCOUNT, not roundsCounted(): 5 gives "Wertung über:5 Runden", while an
    // empty TEAMCOUNT shows 0 although all eight rounds count.
    return QStringLiteral("Wertung über:%1 Runden").arg(teamCount);
}

const QVector<ListColumn>& teamResultColumns() {
    // The fourth value is the index a click on the column's title sorts by: Hideplatz sorts by
    // place, Total by the total index, and the other columns name none.
    static const QVector<ListColumn> columns{
        {t::Showplatz, "SP", "SP", {}, 30},
        {"Hideplatz", "HP", "HP", kRank, 30},
        {"PLATZIERUNG", "Platz:", "Rank:", {}, 45},
        {t::TEAMNAME, "Team:", "Team:", {}, 160},
        {t::Klasse, "Klasse", "Class:", {}, 90},
        {t::LAND, "Land", "Countr.:", {}, 50},
        {t::TOTAL, "Total:", "Total:", kTeamsTotal, 50},
    };
    return columns;
}

const QVector<ListColumn>& memberResultColumns() {
    // Built once: five name columns, R1..R8, the penalty and the total, fifteen in all; the total
    // stays last because the window aligns the last column to the left.
    static const QVector<ListColumn> columns = [] {
        QVector<ListColumn> c{
            {m::Shooter, "Lfn.:", "Lfn.:", {}, 45},
            {m::NACHNAME, "Nachname", "Last name:", {}, 110},
            {m::VORNAME, "Vorname", "First name:", {}, 100},
            {m::LAND, "Land", "Countr.:", {}, 45},
            {m::BUNDESLAND, "State", "State", {}, 45},
        };
        for (int k = 1; k <= 8; ++k) {
            const QString r = QStringLiteral("R%1").arg(k);
            c.append({r, r, r, {}, 30});
        }
        c.append({m::ABZUG, "-", "-", {}, 30});
        c.append({m::TOTAL, "Erg.", "Erg.", {}, 45});
        return c;
    }();
    return columns;
}

} // namespace tallyvex
