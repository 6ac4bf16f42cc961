/*
 * Keeps a competition's teams and their members in step with its entries. TeamAdministration sets
 * up the TDM's shared team, member and entry cursors when it is constructed. Each command then
 * works through those cursors and through direct SQL on the same Database, inside one Transaction,
 * and ends by refreshing all three cursors so that the unassigned list drops or regains an entry.
 * Commands first store any pending team edit, so that selectedTeam sees a posted row. The free
 * functions supply the window's texts and column sets, and formDemoTeams forms teams on private
 * cursors.
 */
#include "team_operations.h"

#include "data/cursor.h"
#include "data/cursor_guards.h"
#include "data/database.h"
#include "data/field_names.h"
#include "data/tdm.h"

#include <QSet>

namespace tallyvex {

namespace e = fields::entry;
namespace t = fields::team;
namespace m = fields::member;

namespace {

/// The entries the window offers: those of the competition in no team. An empty MANSCHAFT
/// compares as 0.
Filter unassignedFilter(CompetitionKey key) {
    // The bound of 1 agrees with assign, which refuses an entry whose MANSCHAFT is 1 or more, so
    // an entry shown here is one assign can accept.
    return competitionFilter(key) && Filter::compare(QString(e::MANSCHAFT), CompareOp::Less, 1);
}

// Counts straight from the table, so it sees member rows posted through any cursor, and not just
// the window's.
qint64 memberCount(Database& db, qint64 teamKey) {
    return db
        .scalar(QStringLiteral("SELECT COUNT(*) FROM \"C_TEAMS2\" WHERE \"INOREF\" = ?"), {teamKey})
        .toLongLong();
}

/// Empties the team of the entry, but only while it still names this team: an entry that has
/// since gone over to another team stays there.
void releaseEntry(Database& db, qint64 entryKey, qint64 teamKey, bool clearReference) {
    // The MANSCHAFT condition turns the update into a no-op once the entry names another team.
    // With clearReference set, MANNSCHAFTREF is cleared as well; removeMember passes false and
    // keeps it.
    db.run(QStringLiteral("UPDATE \"C_COMPDATA\" SET \"MANSCHAFT\" = NULL%1 WHERE "
                          "\"AUTOINCREASE\" = ? AND \"MANSCHAFT\" = ?")
               .arg(clearReference ? QStringLiteral(", \"MANNSCHAFTREF\" = NULL") : QString()),
           {entryKey, teamKey});
}

} // namespace

// Each cursor is given its index and filter before refresh, so the rows it shows already obey
// them. The member cursor gets an index but no filter here.
TeamAdministration::TeamAdministration(TDM& tdm, CompetitionKey competitionKey)
    : tdm_(tdm), key_(competitionKey) {
    Cursor& teams = tdm_.T_TEAMS();
    // The cursors belong to the TDM and may already be open from another window, so only a closed
    // one is opened.
    if (!teams.isOpen())
        teams.open();
    teams.setIndexName(QStringLiteral("INOREF"));
    teams.setFilter(competitionFilter(key_));
    teams.setFiltered(true);
    teams.refresh();
    // Moving to the first team gives selectedTeam a row to report as soon as the competition has
    // any team.
    teams.first();

    Cursor& members = tdm_.T_TEAM2();
    if (!members.isOpen())
        members.open();
    members.setIndexName(QStringLiteral("INOREF"));
    members.refresh();

    Cursor& entries = tdm_.T_CD();
    if (!entries.isOpen())
        entries.open();
    entries.setFilter(unassignedFilter(key_));
    entries.setFiltered(true);
    entries.setIndexName(QStringLiteral("I_N"));
    entries.refresh();
    entries.first();

    // The class cursor is only opened here; close() leaves it open.
    Cursor& classes = tdm_.T_CLASSES();
    if (!classes.isOpen())
        classes.open();
}

TeamAdministration::~TeamAdministration() = default;

// These accessors hand out the TDM's shared cursors rather than copies, so the window's grids and
// these commands move the same rows.
Cursor& TeamAdministration::teams() {
    return tdm_.T_TEAMS();
}
Cursor& TeamAdministration::members() {
    return tdm_.T_TEAM2();
}
Cursor& TeamAdministration::unassigned() {
    return tdm_.T_CD();
}

void TeamAdministration::close() {
    teams().storePendingEdit();
    // Closing stores what was typed; the entry cursor is prepared again by the next window
    // that needs it.
    unassigned().close();
    members().close();
    teams().close();
}

// Storing first keeps an edited team row from being lost when locate moves the cursor.
bool TeamAdministration::selectTeam(qint64 teamKey) {
    teams().storePendingEdit();
    return teams().locate(t::LFN, teamKey);
}

qint64 TeamAdministration::selectedTeam() const {
    Cursor& c = tdm_.T_TEAMS();
    // A closed cursor, a cursor with no current row and a row still being inserted have no usable
    // LFN, so each yields 0, which every command reads as no team.
    if (!c.isOpen() || c.currentRowId() == 0 || c.state() == Cursor::State::Insert)
        return 0;
    return c.asInt(t::LFN);
}

void TeamAdministration::newTeam() {
    Cursor& c = teams();
    c.storePendingEdit();
    // Posting at once takes the new row out of insert state, so selectedTeam reports it right
    // away; names are filled in by later edits.
    c.append();
    c.setValue(t::INOREF, key_.value());
    c.post();
}

TeamAdministration::Assignment TeamAdministration::assign(qint64 entryKey) {
    // Without this, a team still being inserted would make selectedTeam return 0 and the call end
    // with NoTeam.
    teams().storePendingEdit();
    const qint64 team = selectedTeam();
    if (team == 0)
        return Assignment::NoTeam;
    Database& db = tdm_.db();
    // The INOREF condition makes an entry of another competition fail the lookup, so it counts as
    // NoEntry just like an unknown key.
    Statement& find = db.prepare(
        QStringLiteral("SELECT \"NACHNAME\", \"VORNAME\", \"LLANDK\", \"LBK\", \"STARTNUMMER\", "
                       "\"MANSCHAFT\", \"ROTTE\" FROM \"C_COMPDATA\" WHERE \"AUTOINCREASE\" = ? "
                       "AND \"INOREF\" = ?"));
    find.bindAll({entryKey, key_.value()});
    // A key below 1, such as 0 from an empty entry grid, is refused without stepping.
    if (entryKey < 1 || !find.step())
        return Assignment::NoEntry;
    // The values come in SELECT order: index 5 is MANSCHAFT and 6 is ROTTE. They are taken before
    // the prepared statement is reset for reuse.
    const QVariantList entry = find.columns(0, 7);
    find.reset();
    // A NULL MANSCHAFT reads as 0 and passes. Any key of 1 or more means the entry is already in a
    // team.
    if (entry[5].toLongLong() >= 1)
        return Assignment::InTeam;
    // Counted before the transaction starts. With kMaxTeamMembers 4, a count of 3 lets the entry
    // in and a count of 4 gives TeamFull.
    if (memberCount(db, team) >= kMaxTeamMembers)
        return Assignment::TeamFull;

    // The member row and the entry's MANSCHAFT are both written before commit, so the two records
    // of membership change together.
    Transaction tx(db);
    Cursor& c = members();
    c.append();
    c.setValue(m::INOREF, team);
    c.setValue(m::Shooter, entryKey);
    c.setValue(m::NACHNAME, entry[0]);
    c.setValue(m::VORNAME, entry[1]);
    c.setValue(m::LAND, entry[2]);
    // The state the entry list shows (LBK); LBL is a long name nothing fills.
    c.setValue(m::BUNDESLAND, entry[3]);
    c.setValue(m::STARTNUMMER, entry[4]);
    c.setValue(m::ROTTE, entry[6]);
    c.post();
    // Setting MANSCHAFT takes the entry out of the unassigned filter; the refresh below makes the
    // list drop it.
    db.run(QStringLiteral("UPDATE \"C_COMPDATA\" SET \"MANSCHAFT\" = ? WHERE \"AUTOINCREASE\" = ?"),
           {team, entryKey});
    tx.commit();
    refreshAfterChange();
    return Assignment::Done;
}

bool TeamAdministration::removeMember() {
    teams().storePendingEdit();
    Cursor& c = members();
    const qint64 team = selectedTeam();
    // The member to remove is the member cursor's current row; with no row, or a row still being
    // inserted, there is nothing to take out.
    if (team == 0 || c.currentRowId() == 0 || c.state() == Cursor::State::Insert)
        return false;
    // Read before remove(), while the row still exists.
    const qint64 entryKey = c.asInt(m::Shooter);
    Database& db = tdm_.db();
    Transaction tx(db);
    c.remove();
    releaseEntry(db, entryKey, team, false);
    tx.commit();
    refreshAfterChange();
    // The cursor goes back to the first entry after the freed entry has rejoined the list.
    unassigned().first();
    return true;
}

bool TeamAdministration::removeEntry(qint64 entryKey) {
    // The join to C_TEAM limits the search to member rows of this competition's teams.
    const QVariant team = tdm_.db().scalar(
        QStringLiteral("SELECT m.\"INOREF\" FROM \"C_TEAMS2\" m JOIN \"C_TEAM\" t ON t.\"LFN\" = "
                       "m.\"INOREF\" WHERE m.\"Shooter\" = ? AND t.\"INOREF\" = ?"),
        {entryKey, key_.value()});
    // Finding the team and the member through the cursors lets removeMember do the work with its
    // own checks. As a result, the window's selection moves to that team and member.
    if (team.isNull() || !selectTeam(team.toLongLong()) || !members().locate(m::Shooter, entryKey))
        return false;
    return removeMember();
}

bool TeamAdministration::deleteTeam() {
    Cursor& c = teams();
    c.storePendingEdit();
    const qint64 team = selectedTeam();
    if (team == 0)
        return false;
    Database& db = tdm_.db();
    Transaction tx(db);
    // Members are deleted by SQL instead of through the member cursor, and the team row after
    // them, all within one transaction.
    db.run(QStringLiteral("DELETE FROM \"C_TEAMS2\" WHERE \"INOREF\" = ?"), {team});
    // Team keys are never handed out twice, so only entries of this competition name it.
    db.run(QStringLiteral("UPDATE \"C_COMPDATA\" SET \"MANSCHAFT\" = NULL, \"MANNSCHAFTREF\" = "
                          "NULL WHERE \"MANSCHAFT\" = ?"),
           {team});
    // The team row goes last, once no member row or entry refers to it any more.
    c.remove();
    tx.commit();
    refreshAfterChange();
    // The deleted team cannot stay selected, so the cursor moves to the first team left.
    teams().first();
    unassigned().first();
    return true;
}

// A membership change alters the member list and which entries pass the unassigned filter, so all
// three cursors are refreshed.
void TeamAdministration::refreshAfterChange() {
    teams().refresh();
    members().refresh();
    unassigned().refresh();
}

std::unique_ptr<TeamAdministration> prepareTeamAdministration(TDM& tdm,
                                                              CompetitionKey competitionKey) {
    return std::make_unique<TeamAdministration>(tdm, competitionKey);
}

QString teamFullMessage(bool english) {
    return english ? QStringLiteral("Team already has 3/4 shooters!")
                   : QStringLiteral("Mannschaft hat bereits 3 bzw. 4 Schützen!");
}

QString noTeamSelectedMessage(bool english) {
    return english ? QStringLiteral("Please select a team first.")
                   : QStringLiteral("Bitte zuerst ein Team wählen.");
}

QString noMemberSelectedMessage(bool english) {
    return english ? QStringLiteral("Please select a shooter of the team first.")
                   : QStringLiteral("Bitte zuerst einen Schützen des Teams wählen.");
}

// Done maps to an empty string, so an empty result means nothing was refused. The final return
// covers a value outside the enum.
QString assignmentRefusal(TeamAdministration::Assignment result, bool english) {
    using A = TeamAdministration::Assignment;
    switch (result) {
    case A::Done:
        return {};
    case A::NoTeam:
        return noTeamSelectedMessage(english);
    case A::NoEntry:
        return english
                   ? QStringLiteral("Please select a shooter who is not in a team yet.")
                   : QStringLiteral("Bitte einen Schützen wählen, der noch in keinem Team ist.");
    case A::InTeam:
        return english ? QStringLiteral("The shooter is already in a team.")
                       : QStringLiteral("Der Schütze ist bereits in einem Team.");
    case A::TeamFull:
        return teamFullMessage(english);
    }
    return {};
}

const QVector<ListColumn>& teamColumns() {
    // Built once on first call and returned by reference, so every caller shares the same vector.
    static const QVector<ListColumn> columns{
        {"TEAMNAME", "Teamname", "Team name:", {}, 150},
        {"LAND", "Land", "Country:", {}, 50},
        {"BUNDESLAND", "Bundesland", "State:", {}, 70},
        {"Klasse", "Klasse", "Class:", {}, 90},
    };
    return columns;
}

const QVector<ListColumn>& memberColumns() {
    static const QVector<ListColumn> columns{
        {"NACHNAME", "Nachname", "Last name:", {}, 110},
        {"VORNAME", "Vorname", "First name:", {}, 100},
        {"LAND", "Land", "Country:", {}, 50},
        {"BUNDESLAND", "Bundesland", "State:", {}, 70},
    };
    return columns;
}

const QVector<ListColumn>& unassignedColumns() {
    // Only these columns carry an index name, among them I_N, the index the constructor sets on
    // the entry cursor.
    static const QVector<ListColumn> columns{
        {"STARTNUMMER", "Start.Nr.:", "BiB:", "I_SS", 60},
        {"ROTTE", "Rotte", "Squad:", "I_ROT", 50},
        {"NACHNAME", "Nachname", "Last name:", "I_N", 120},
        {"VORNAME", "Vorname", "First name:", "I_V", 100},
        {"LLANDK", "Land", "Country:", "I_LK", 50},
        {"LBK", "Bundesland", "State:", {}, 70},
        {"VBN", "WK-Ausweis", "Comp.License:", {}, 100},
        {"Klasse", "Klasse", "Class:", "I_KL", 90},
    };
    return columns;
}

void formDemoTeams(TDM& tdm, CompetitionKey competitionKey) {
    Database& db = tdm.db();
    // The entries by their shooter's club, clubs with the most entries first; the team takes
    // the club's country and the state of a member from that country.
    // The clubs' entries are counted once, not once an entry: counting per entry grew with
    // the square of the field.
    Statement& byClub = db.prepare(QStringLiteral(
        "WITH n AS (SELECT s2.\"WK_VEREIN\" AS club, COUNT(*) AS entries FROM \"C_COMPDATA\" e2 "
        "JOIN \"C_SHOOTERS\" s2 ON s2.\"Autoincrease\" = e2.\"SHOOTER\" WHERE e2.\"INOREF\" = ? "
        "GROUP BY s2.\"WK_VEREIN\") "
        "SELECT s.\"WK_VEREIN\", e.\"AUTOINCREASE\", e.\"LLANDK\", e.\"LBK\", "
        "COALESCE(v.\"Abkuerzung\", '') FROM \"C_COMPDATA\" e JOIN \"C_SHOOTERS\" s ON "
        "s.\"Autoincrease\" = e.\"SHOOTER\" JOIN n ON n.club = s.\"WK_VEREIN\" LEFT JOIN "
        "\"C_Vereine\" v ON v.\"Vereinsname\" = s.\"WK_VEREIN\" WHERE e.\"INOREF\" = ? AND "
        "COALESCE(s.\"WK_VEREIN\", '') <> '' AND COALESCE(e.\"MANSCHAFT\", 0) < 1 ORDER BY "
        "n.entries DESC, s.\"WK_VEREIN\", e.\"NACHNAME\", e.\"AUTOINCREASE\""));
    // The key is bound twice: once for the club counts and once for the entries.
    byClub.bindAll({competitionKey.value(), competitionKey.value()});
    struct Team {
        QString club, country, state;
        QList<qint64> entries;
    };
    QList<Team> teams;
    while (byClub.step()) {
        const QString club = byClub.column(0).toString();
        // A change of club starts a new group. When a fourth club appears, the loop stops.
        if (teams.isEmpty() || teams.last().club != club) {
            if (teams.size() == 3)
                break;
            teams.append({club, byClub.column(4).toString(), {}, {}});
        }
        // Three teams of four, three and four shooters.
        Team& team = teams.last();
        // teams.size() is the current team's 1-based position, so the second team takes 3 entries
        // and the first and third take 4. For example, a first club with six entries keeps four
        // and skips two.
        if (team.entries.size() >= (teams.size() == 2 ? 3 : 4))
            continue;
        team.entries << byClub.columnInt64(1);
        // The state comes from the first member whose country equals the club's abbreviation; if
        // no member matches, it stays empty.
        if (team.state.isEmpty() && byClub.column(2).toString() == team.country)
            team.state = byClub.column(3).toString();
    }
    byClub.reset();

    // Cursors of its own, so the shared cursors of the windows are left as they are.
    Transaction tx(db);
    auto teamRows = tdm.privateCursor(QStringLiteral("C_TEAM"), QStringLiteral("demoTeams"));
    auto memberRows = tdm.privateCursor(QStringLiteral("C_TEAMS2"), QStringLiteral("demoMembers"));
    teamRows->open();
    memberRows->open();
    Statement& entryOf =
        db.prepare(QStringLiteral("SELECT \"NACHNAME\", \"VORNAME\", \"LLANDK\", \"LBK\", "
                                  "\"STARTNUMMER\", \"ROTTE\" FROM \"C_COMPDATA\" WHERE "
                                  "\"AUTOINCREASE\" = ?"));
    // Classes alternate by group index: groups 0 and 2 get the first class, group 1 the second.
    const QString classes[] = {QStringLiteral("Herren"), QStringLiteral("Senioren")};
    for (qsizetype i = 0; i < teams.size(); ++i) {
        const Team& team = teams[i];
        // A club with fewer than three entries forms no team, though it has already used up one of
        // the three groups.
        if (team.entries.size() < 3)
            continue;
        teamRows->append();
        teamRows->setValue(t::INOREF, competitionKey.value());
        teamRows->setValue(t::TEAMNAME, team.club);
        teamRows->setValue(t::LAND, team.country);
        teamRows->setValue(t::BUNDESLAND, team.state);
        teamRows->setValue(t::Klasse, classes[i % 2]);
        teamRows->post();
        // Read after post, so it is the key the new team row received.
        const qint64 teamKey = teamRows->asInt(t::LFN);
        for (const qint64 entry : team.entries) {
            entryOf.bindAll({entry});
            entryOf.step();
            const QVariantList v = entryOf.columns(0, 6);
            entryOf.reset();
            memberRows->append();
            memberRows->setValue(m::INOREF, teamKey);
            memberRows->setValue(m::Shooter, entry);
            memberRows->setValue(m::NACHNAME, v[0]);
            memberRows->setValue(m::VORNAME, v[1]);
            memberRows->setValue(m::LAND, v[2]);
            memberRows->setValue(m::BUNDESLAND, v[3]);
            memberRows->setValue(m::STARTNUMMER, v[4]);
            memberRows->setValue(m::ROTTE, v[5]);
            memberRows->post();
            // Each member row is paired with the entry's MANSCHAFT, the same two writes assign
            // makes.
            db.run(QStringLiteral(
                       "UPDATE \"C_COMPDATA\" SET \"MANSCHAFT\" = ? WHERE \"AUTOINCREASE\" = ?"),
                   {teamKey, entry});
        }
    }
    tx.commit();
}

} // namespace tallyvex
