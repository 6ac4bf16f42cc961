/*
 * Tests the team administration: commands that have nothing to act on, assigning, removing and
 * deleting with member rows and entries kept in step, the member limit, the team printouts and the
 * demo data's teams. Most tests write their rows straight into the tables, open an administration
 * on the competition, compare a snapshot of all team-related rows before and after a command, and
 * close the administration.
 */
#include "data/cursor.h"
#include "data/field_names.h"
#include "demo/demo_data.h"
#include "reports/report_engine.h"
#include "team_fixture.h"
#include "teams/team_operations.h"
#include "teams/team_printouts.h"

using namespace tallyvex;
using namespace tallyvex::test;

namespace {

using A = TeamAdministration::Assignment;

class TeamAdministrationTest : public TeamTest {
protected:
    // Each call prepares a new administration over the fixture's competition.
    std::unique_ptr<TeamAdministration> open() {
        return prepareTeamAdministration(tdm(), competition);
    }

    // Reads one field of every row, leaving the cursor at its end.
    static QStringList surnames(Cursor& c, const char* field = "NACHNAME") {
        QStringList names;
        for (c.first(); !c.eof(); c.next())
            names << c.asString(QLatin1String(field));
        return names;
    }
};

TEST_F(TeamAdministrationTest, CommandsWithNothingToActOnWriteNothing) {
    const qint64 adler = entry("Adler");
    // An entry in a second competition, which this administration must not assign.
    const qint64 other = entry("Fremd", {}, 0, 0, competitionRow(QVariant()));
    const qint64 berger = entry("Berger");
    const struct {
        const char* what;
        bool withTeam;
        std::function<bool(TeamAdministration&)> command; ///< true when it claims to have acted
    } cases[] = {
        {"assign without a team", false,
         [&](TeamAdministration& a) { return a.assign(adler) == A::Done; }},
        {"assign no entry", true, [](TeamAdministration& a) { return a.assign(0) == A::Done; }},
        {"assign a key that is no entry", true,
         [](TeamAdministration& a) { return a.assign(999) == A::Done; }},
        {"assign an entry of another competition", true,
         [&](TeamAdministration& a) { return a.assign(other) == A::Done; }},
        {"remove from a team without members", true,
         [](TeamAdministration& a) { return a.removeMember(); }},
        {"remove an entry in no team", true,
         [&](TeamAdministration& a) { return a.removeEntry(berger); }},
        {"delete without a team", false, [](TeamAdministration& a) { return a.deleteTeam(); }},
    };
    for (const auto& c : cases) {
        // Every case starts without teams, and only cases with withTeam get one.
        db().run(QStringLiteral("DELETE FROM C_TEAM"));
        if (c.withTeam)
            team(QStringLiteral("Adler"));
        auto admin = open();
        // The unassigned grid stands on an entry: nothing may be done to it.
        admin->unassigned().first();
        const QStringList before = snapshot();
        // Each command must claim nothing and leave team rows, member rows and entry team fields
        // as they were.
        EXPECT_FALSE(c.command(*admin)) << c.what;
        EXPECT_EQ(snapshot(), before) << c.what;
        admin->close();
    }
}

TEST_F(TeamAdministrationTest, AssignRemoveAndDeleteKeepMemberRowsAndEntriesTogether) {
    const qint64 adler = entry("Adler"), berger = entry("Berger"), cramer = entry("Cramer");
    // MANNSCHAFTREF is set on every entry so that deleting the team can be seen to empty it too.
    db().run(QStringLiteral("UPDATE C_COMPDATA SET MANNSCHAFTREF = 5"));
    auto admin = open();
    admin->newTeam();
    const qint64 teamA = admin->selectedTeam();
    ASSERT_GT(teamA, 0);
    EXPECT_EQ(admin->assign(adler), A::Done);
    EXPECT_EQ(admin->assign(berger), A::Done);
    EXPECT_EQ(surnames(admin->members()), QStringList({"Adler", "Berger"}));
    EXPECT_EQ(surnames(admin->unassigned()), QStringList{"Cramer"});
    // The member carries the entry's state as the entry list shows it (LBK, not LBL).
    admin->members().first();
    // The fixture writes state 'BY' into LBK and 'Bayern' into LBL, so "BY" shows that LBK was
    // copied.
    EXPECT_EQ(admin->members().asString(fields::member::BUNDESLAND), "BY");
    EXPECT_EQ(admin->members().asInt(fields::member::Shooter), adler);

    // An entry is in one team only, also when the key is typed rather than picked.
    admin->newTeam();
    const QStringList before = snapshot();
    EXPECT_EQ(admin->assign(adler), A::InTeam);
    EXPECT_EQ(snapshot(), before);

    // Removing one member offers its entry again and leaves the other.
    ASSERT_TRUE(admin->selectTeam(teamA));
    ASSERT_TRUE(admin->members().locate(fields::member::Shooter, berger));
    // Only the member the cursor stands on is removed, and Berger's entry loses its team.
    EXPECT_TRUE(admin->removeMember());
    EXPECT_EQ(surnames(admin->members()), QStringList{"Adler"});
    EXPECT_EQ(surnames(admin->unassigned()), QStringList({"Berger", "Cramer"}));
    EXPECT_TRUE(teamOf(berger).isNull());
    EXPECT_EQ(teamOf(adler).toLongLong(), teamA);

    // Deleting the team empties its entries' team fields and drops its members.
    EXPECT_EQ(admin->assign(cramer), A::Done);
    ASSERT_TRUE(admin->selectTeam(teamA));
    EXPECT_TRUE(admin->deleteTeam());
    // No member rows remain, since the second team never had any.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM C_TEAMS2").toInt(), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM C_TEAM WHERE LFN = ?", {teamA}).toInt(), 0);
    for (const qint64 e : {adler, berger, cramer})
        EXPECT_TRUE(teamOf(e).isNull()) << e;
    EXPECT_TRUE(db().scalar("SELECT MANNSCHAFTREF FROM C_COMPDATA WHERE AUTOINCREASE = ?", {adler})
                    .isNull());
    EXPECT_EQ(surnames(admin->unassigned()).size(), 3);
    admin->close();
}

TEST_F(TeamAdministrationTest, AFifthMemberIsRefusedAndNothingStored) {
    const qint64 t = team(QStringLiteral("Voll"));
    // Three members are written directly, then the administration adds a fourth.
    for (const char* name : {"A", "B", "C"})
        member(t, entry(QLatin1String(name)));
    const qint64 fourth = entry("D"), fifth = entry("E");
    auto admin = open();
    ASSERT_TRUE(admin->selectTeam(t));
    EXPECT_EQ(admin->assign(fourth), A::Done);
    const QStringList before = snapshot();
    // A fifth entry is refused with TeamFull, and nothing is written.
    EXPECT_EQ(admin->assign(fifth), A::TeamFull);
    EXPECT_EQ(snapshot(), before);
    // The bool picks the English text; false gives the German one.
    EXPECT_EQ(assignmentRefusal(A::TeamFull, false), "Mannschaft hat bereits 3 bzw. 4 Schützen!");
    EXPECT_EQ(assignmentRefusal(A::TeamFull, true), "Team already has 3/4 shooters!");
    admin->close();
}

TEST_F(TeamAdministrationTest, RemovingAMemberWithoutAnEntryLeavesOtherEntriesAlone) {
    const qint64 a = team(QStringLiteral("A")), b = team(QStringLiteral("B"));
    const qint64 inB = entry("Berger");
    member(b, inB);
    // Key 0 stands for a member row with no entry behind it.
    member(a, 0, QStringLiteral("Verwaist")); // a member row with no entry behind it
    auto admin = open();
    ASSERT_TRUE(admin->selectTeam(a));
    // With the unassigned grid on an entry, removal must still act on the member row alone.
    admin->unassigned().first();
    EXPECT_TRUE(admin->removeMember());
    // Removing the entry-less member must not clear Berger's team, and only Berger's member row
    // remains.
    EXPECT_EQ(teamOf(inB).toLongLong(), b);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM C_TEAMS2").toInt(), 1);
    admin->close();
}

TEST_F(TeamAdministrationTest, PrintoutsListTeamsWithTheirMembers) {
    const qint64 a = team(QStringLiteral("Alpha")), b = team(QStringLiteral("Beta"));
    team(QStringLiteral("Leer"));
    const qint64 adler = entry("Adler");
    member(a, adler);
    member(b, entry("Berger"));
    member(b, entry("Cramer"));
    ReportContext context;

    // The list shows each team name followed by its members' surnames.
    const RenderedReport list = renderTeamList(tdm(), competition, context);
    ASSERT_EQ(list.pages.size(), 1u);
    QStringList lines;
    for (const TextItem* t : list.pages[0].all<TextItem>())
        if (t->name == QLatin1String("TEAMNAME") || t->name == QLatin1String("NACHNAME"))
            lines << t->text;
    // The team without members is a single line.
    EXPECT_EQ(lines, QStringList({"Alpha", "Adler", "Beta", "Berger", "Cramer", "Leer"}));

    // The start number drawn after the team was formed is the one printed.
    db().run("UPDATE C_COMPDATA SET STARTNUMMER = 77 WHERE AUTOINCREASE = ?", {adler});
    const RenderedReport receipts =
        renderTeamReceipts(tdm(), competition, teamFeeText(1234.5, QStringLiteral("EUR")), context);
    // One receipt page per team, in team order: Alpha, Beta, Leer.
    ASSERT_EQ(receipts.pages.size(), 3u);
    EXPECT_EQ(receipts.pages[0].text("AmountValue")->text, "1.234,50 EUR");
    EXPECT_EQ(receipts.pages[0].text("STARTNUMMER")->text, "77");
    // Beta has one more member than Alpha, and that member line adds four text items.
    EXPECT_EQ(receipts.pages[1].all<TextItem>().size() - receipts.pages[0].all<TextItem>().size(),
              4u) // one more member line
        << receipts.pages[1].texts().join('|').toStdString();
    // The team without members still gets its page with one empty member line.
    EXPECT_TRUE(receipts.pages[2].text("Shooter"));
    // Giving a team key renders only that team's page, here with no fee text.
    EXPECT_EQ(renderTeamReceipts(tdm(), competition, {}, context, b).pages.size(), 1u);
}

TEST(DemoTeams, TheDemoCompetitionHasClubTeamsOfThreeOrFourMembers) {
    QTemporaryDir dir;
    auto tdm = TDM::open(dir.filePath("DBX.db"));
    const DemoSummary demo = fillDemoData(*tdm);
    Database& db = tdm->db();
    // Per team of the demo competition with members: its member count, and how many of those
    // members' entries name that team in MANSCHAFT.
    Statement& s = db.prepare(
        "SELECT t.LFN, COUNT(m.rowid), SUM(e.MANSCHAFT = t.LFN) FROM C_TEAM t JOIN C_TEAMS2 m ON "
        "m.INOREF = t.LFN JOIN C_COMPDATA e ON e.AUTOINCREASE = m.Shooter WHERE t.INOREF = ? "
        "GROUP BY t.LFN");
    s.bindAll({demo.competitionKey});
    int teams = 0;
    while (s.step()) {
        ++teams;
        EXPECT_GE(s.columnInt64(1), 3);
        EXPECT_LE(s.columnInt64(1), 4);
        EXPECT_EQ(s.columnInt64(2), s.columnInt64(1)); // every member's entry names its team
    }
    s.reset();
    EXPECT_GE(teams, 2);
    // Distinct names across the whole team table must match the number of teams counted above.
    EXPECT_EQ(db.scalar("SELECT COUNT(DISTINCT TEAMNAME) FROM C_TEAM").toInt(), teams);
}

} // namespace
