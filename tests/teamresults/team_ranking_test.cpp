/*
 * Tests the team evaluation on rows written straight into the database: how counted rounds and
 * penalties make the stored team and member results, how ties are broken, how filters rank within
 * the teams they keep, and how member rows follow the selected team. Each test builds its rows,
 * prepares and evaluates a ranking, reads the stored or shown results and closes the ranking.
 */
#include "data/cursor.h"
#include "data/field_names.h"
#include "team_fixture.h"
#include "teamresults/team_ranking.h"

using namespace tallyvex;
using namespace tallyvex::test;

namespace {

class TeamRankingTest : public TeamTest {
protected:
    std::unique_ptr<TeamRanking> evaluated() {
        auto r = prepareTeamResults(tdm(), competition);
        r->evaluate();
        return r;
    }

    /// Rounds, penalty and total of a team or member row, blank where empty.
    QString stored(const char* table, char round, const QString& name) {
        QStringList fields;
        for (int k = 1; k <= 8; ++k)
            fields << QStringLiteral("%1%2").arg(QLatin1Char(round)).arg(k);
        Statement& s =
            db().prepare(QStringLiteral("SELECT %1, ABZUG, TOTAL FROM %2 WHERE %3 = ?")
                             .arg(fields.join(", "), QLatin1String(table),
                                  QLatin1String(round == 'S' ? "TEAMNAME" : "NACHNAME")));
        s.bindAll({name});
        s.step();
        QStringList v;
        for (int i = 0; i < 10; ++i)
            v << s.column(i).toString();
        // The prepared statement is reset so a later call can bind and step it again.
        s.reset();
        return v.join(' ');
    }
    QString teamRow(const QString& name) { return stored("C_TEAM", 'S', name); }
    QString memberRow(const QString& surname) { return stored("C_TEAMS2", 'R', surname); }

    /// Place and name of each team the cursor shows, in its order.
    static QStringList places(Cursor& teams) {
        QStringList out;
        // Walks the cursor from its first row, leaving it at its end.
        for (teams.first(); !teams.eof(); teams.next())
            out << QStringLiteral("%1 %2")
                       .arg(teams.asInt("PLATZIERUNG"))
                       .arg(teams.asString("TEAMNAME"));
        return out;
    }
};

TEST_F(TeamRankingTest, TheTeamResultCountsTheCountedRoundsAndTheirPenalties) {
    const qint64 t = team("Adler");
    member(t, entry("Early", {20, 21, 22, 23, 24}, 1, 2)); // penalty in round 2
    member(t, entry("Late", {25, 25, 25, 25, 25}, 2, 5));  // penalty in round 5
    // Gone's entry is deleted below, so its member row points at nothing.
    member(t, entry("Gone", {25, 25, 25, 25, 25}, 3, 1));
    db().run("DELETE FROM C_COMPDATA WHERE NACHNAME = 'Gone'"); // its member row stays
    team("Leer");
    // Stale values that every evaluation must overwrite.
    db().run("UPDATE C_TEAMS2 SET R4 = 9, ABZUG = 7, TOTAL = 99");
    db().run("UPDATE C_TEAM SET S8 = 9, ABZUG = 5, TOTAL = 500");

    const struct {
        QVariant teamCount;
        const char* team;
        const char* early;
        const char* late;
    } cases[] = {
        {3, "45 46 47      1 137", "20 21 22      1 62", "25 25 25      0 75"},
        {5, "45 46 47 48 49    3 232", "20 21 22 23 24    1 109", "25 25 25 25 25    2 123"},
        // Empty, 0 and more than 8 count all eight rounds and every penalty.
        {QVariant(), "45 46 47 48 49 0 0 0 3 232", "20 21 22 23 24    1 109",
         "25 25 25 25 25    2 123"},
        {0, "45 46 47 48 49 0 0 0 3 232", "20 21 22 23 24    1 109", "25 25 25 25 25    2 123"},
        {9, "45 46 47 48 49 0 0 0 3 232", "20 21 22 23 24    1 109", "25 25 25 25 25    2 123"},
    };
    for (const auto& c : cases) {
        setTeamCount(c.teamCount);
        auto ranking = evaluated();
        const QString n = c.teamCount.toString();
        EXPECT_EQ(teamRow("Adler"), c.team) << n.toStdString();
        EXPECT_EQ(memberRow("Early"), c.early) << n.toStdString();
        EXPECT_EQ(memberRow("Late"), c.late) << n.toStdString();
        // The member whose entry is gone contributes nothing and shows nothing.
        EXPECT_EQ(memberRow("Gone"), "         ") << n.toStdString();
        EXPECT_EQ(teamRow("Leer"), "         0") << n.toStdString();
        // teamCount is compared to toInt of the stored value, so an empty count reads as 0.
        EXPECT_EQ(ranking->teamCount(), c.teamCount.toInt());
        ranking->close();
    }
    // The label is given in German, since each test starts in German.
    EXPECT_EQ(countedRoundsLabel(3), "Wertung über:3 Runden");
}

TEST_F(TeamRankingTest, TiesGoByTheLastRoundBackwardsThenByTheOrderTeamsWereFormed) {
    // Only three rounds count, so every team but Best totals 100 and the ties below decide their
    // order.
    setTeamCount(3);
    const struct {
        const char* team;
        QList<int> rounds;
    } teams[] = {
        {"Second-to-last round", {40, 30, 30}}, // 100, S3 30, S2 30
        {"Equal first", {35, 30, 35}},          // 100, S3 35
        {"Equal second", {35, 30, 35}},         // the same in every round: formed later
        {"Round two", {30, 40, 30}},            // 100, S3 30, S2 40
        {"Best", {40, 40, 40}},
    };
    for (const auto& t : teams)
        member(team(QLatin1String(t.team)), entry(QLatin1String(t.team), t.rounds));
    auto ranking = evaluated();
    const QStringList expected{"1 Best", "2 Equal first", "3 Equal second", "4 Round two",
                               "5 Second-to-last round"};
    EXPECT_EQ(places(ranking->teams()), expected);
    // The three places agree after a pass.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM C_TEAM WHERE Showplatz = PLATZIERUNG AND "
                          "Hideplatz = PLATZIERUNG")
                  .toInt(),
              5);
    // Running the evaluation twice gives the same numbers.
    ranking->evaluate();
    EXPECT_EQ(places(ranking->teams()), expected);
    ranking->close();
}

TEST_F(TeamRankingTest, FiltersRankWithinTheirTeamsAndTakeQuotesAsText) {
    // One counted round, so each team's total is its one member's score: Gamma 90, Beta 80, Alpha
    // 70, Delta 60.
    setTeamCount(1);
    member(team("Alpha", "GER", "Open"), entry("a", {70}));
    member(team("Beta", "O'L", "Open"), entry("b", {80}));
    member(team("Gamma", "GER", "Ladies"), entry("c", {90}));
    member(team("Delta", "O'L", "Ladies"), entry("d", {60}));
    auto ranking = evaluated();
    EXPECT_EQ(places(ranking->teams()), QStringList({"1 Gamma", "2 Beta", "3 Alpha", "4 Delta"}));

    // Filtering on country O'L ranks only Beta and Delta, giving them places 1 and 2.
    ranking->applyFilter({QStringLiteral("O'L"), {}});
    EXPECT_EQ(places(ranking->teams()), QStringList({"1 Beta", "2 Delta"}));
    ranking->applyFilter({{}, QStringLiteral("Open")});
    EXPECT_EQ(places(ranking->teams()), QStringList({"1 Beta", "2 Alpha"}));
    // Teams outside the filter keep their places.
    EXPECT_EQ(db().scalar("SELECT Showplatz FROM C_TEAM WHERE TEAMNAME = 'Delta'").toInt(), 2);
    ranking->applyFilter({QStringLiteral("O'L"), QStringLiteral("Ladies")});
    EXPECT_EQ(places(ranking->teams()), QStringList({"1 Delta"}));
    // The quotes are matched as part of the country text, so no team has that country and the list
    // is empty.
    ranking->applyFilter({QStringLiteral("X' or '1'='1"), {}});
    EXPECT_TRUE(places(ranking->teams()).isEmpty());
    ranking->clearFilter();
    EXPECT_EQ(places(ranking->teams()).size(), 4);
    ranking->close();
}

TEST_F(TeamRankingTest, MembersAreListedUnderTheirOwnTeamBestFirst) {
    setTeamCount(1);
    // B's single member scores 99 against A's 10 + 30 + 20 = 60 with one counted round, so B is
    // listed first.
    const qint64 a = team("A"), b = team("B");
    member(a, entry("A-low", {10}));
    member(b, entry("B-top", {99}));
    member(a, entry("A-high", {30}));
    member(a, entry("A-mid", {20}));
    auto ranking = evaluated();
    Cursor& teams = ranking->teams();
    Cursor& members = ranking->members();
    QStringList listed;
    for (teams.first(); !teams.eof(); teams.next()) {
        QStringList names;
        // The member cursor shows only the members of the team cursor's current row.
        for (members.first(); !members.eof(); members.next())
            names << members.asString("NACHNAME");
        listed << teams.asString("TEAMNAME") + ": " + names.join(", ");
    }
    EXPECT_EQ(listed, QStringList({"B: B-top", "A: A-high, A-mid, A-low"}));

    // What was typed into a member is stored when another team is chosen.
    teams.first();
    members.first();
    members.edit();
    members.setValue("VORNAME", "Getippt");
    // Moving the team cursor stores the unposted member edit.
    teams.next();
    EXPECT_EQ(db().scalar("SELECT VORNAME FROM C_TEAMS2 WHERE NACHNAME = 'B-top'").toString(),
              "Getippt");
    ranking->close();
}

} // namespace
