#include "data/cursor.h"
#include "data/database.h"
#include "data/tdm.h"
#include "results/live_standings.h"
#include "results/result_operations.h"
#include "session_fixture.h"
#include "teamresults/team_ranking.h"

using namespace tallyvex;
using namespace tallyvex::test;

namespace {

using Fields = std::vector<std::pair<const char*, QVariant>>;

class LiveStandingsTest : public SessionTest {
protected:
    double competition(Values values = {}) {
        Cursor& c = tdm().T_COMPETITION();
        add(c, values);
        c.edit();
        c.setValue(QStringLiteral("ROUNDS"), 8);
        c.post();
        return c.value(QStringLiteral("LFN")).toDouble();
    }

    /// An entry of the competition with the given values; returns its AUTOINCREASE.
    qint64 entry(double key, const QString& surname, const QString& klasse, const Fields& values) {
        Cursor& c = tdm().T_CD();
        add(c, {{"INOREF", key}, {"NACHNAME", surname}, {"Klasse", klasse}});
        c.edit();
        for (const auto& [f, v] : values)
            c.setValue(QString::fromLatin1(f), v);
        c.post();
        return c.asInt(QStringLiteral("AUTOINCREASE"));
    }

    /// "class: surname surname ..." per class, in the live order.
    static QStringList liveOrder(const LiveStandings& s) {
        QStringList out;
        for (const LiveClass& c : s.classes) {
            QStringList names;
            for (const LiveEntry& e : c.entries)
                names << QStringLiteral("%1.%2").arg(e.place).arg(e.surname);
            out << c.name + QStringLiteral(": ") + names.join(QLatin1Char(' '));
        }
        return out;
    }

    /// The same, as the results window ranks each class when the office chooses it.
    QStringList windowOrder(double key, bool redo, const QStringList& classes) {
        IndividualRanking ranking(tdm(), key, redo);
        ranking.open();
        QStringList out;
        for (const QString& klasse : classes) {
            ranking.applyFilter({klasse, {}, {}});
            Cursor& c = ranking.entries();
            QStringList names;
            for (c.first(); !c.eof(); c.next())
                names << QStringLiteral("%1.%2")
                             .arg(c.asInt("PLATZIERUNG"))
                             .arg(c.asString("NACHNAME"));
            out << klasse + QStringLiteral(": ") + names.join(QLatin1Char(' '));
        }
        return out;
    }
};

struct Row {
    const char* surname;
    const char* klasse;
    Fields values;
};

TEST_F(LiveStandingsTest, OrderEqualsTheResultsWindowWithoutWritingARow) {
    // Entries are stored in an order that neither natural order nor the alphabet would give.
    struct Case {
        const char* what;
        std::vector<Row> rows;
        QStringList expected;
        bool redo = false;
    } cases[] = {
        {"equal totals: countback from the last round, then the surname",
         {{"Cramer", "H", {{"TOTAL", 70}, {"R2", 35}, {"R1", 35}}},
          {"Berger", "H", {{"TOTAL", 70}, {"R2", 36}, {"R1", 34}}},
          {"adler", "H", {{"TOTAL", 70}, {"R2", 35}, {"R1", 35}}}},
         {"H: 1.Berger 2.adler 3.Cramer"}},
        {"a shoot-off decides equal totals before the rounds",
         {{"Adler", "H", {{"TOTAL", 70}, {"R8", 25}}},
          {"Berger", "H", {{"TOTAL", 70}, {"STECHEN", 3}}}},
         {"H: 1.Berger 2.Adler"}},
        {"a final beats any total; equal finals by the shoot-off after it",
         {{"Adler", "H", {{"TOTAL", 99}}},
          {"Berger", "H", {{"TOTAL", 60}, {"TOTAL3", 80}}},
          {"Cramer", "H", {{"TOTAL", 50}, {"TOTAL3", 80}, {"STECHENFINALE", 2}}}},
         {"H: 1.Cramer 2.Berger 3.Adler"}},
        {"rounds not shot count as 0; a negative total as 0",
         {{"Adler", "H", {{"TOTAL", -3}, {"R1", 2}}},
          {"Berger", "H", {{"R1", 3}}},
          {"Cramer", "H", {{"TOTAL", 24}, {"R1", 24}}}},
         {"H: 1.Cramer 2.Berger 3.Adler"}},
        {"several classes: stored classes first, then those typed, each numbered from 1",
         {{"Adler", "Typed", {{"TOTAL", 90}}},
          {"Berger", "Damen", {{"TOTAL", 50}}},
          {"Cramer", "Herren", {{"TOTAL", 40}}},
          {"Dorn", "Damen", {{"TOTAL", 60}}}},
         {"Herren: 1.Cramer", "Damen: 1.Dorn 2.Berger", "Typed: 1.Adler"}},
        {"repeated series: smallest first round first",
         {{"Adler", "H", {{"R1", 5}}},
          {"Berger", "H", {{"R1", 3}, {"R2", 2}}},
          {"Cramer", "H", {{"R1", 3}, {"R2", 1}}}},
         {"H: 1.Cramer 2.Berger 3.Adler"},
         true},
    };
    add(tdm().T_CLASSES(), {{"Klasse", "Herren"}});
    add(tdm().T_CLASSES(), {{"Klasse", "Damen"}});
    for (const Case& c : cases) {
        const double key = competition({{"REDO", c.redo}});
        for (const Row& r : c.rows)
            entry(key, QString::fromUtf8(r.surname), QString::fromUtf8(r.klasse), r.values);
        const qint64 before = tdm().db().generation();
        const LiveStandings live = computeLiveStandings(tdm().db(), key);
        EXPECT_EQ(tdm().db().generation(), before) << c.what;
        EXPECT_EQ(liveOrder(live), c.expected) << c.what;

        QStringList classes;
        for (const LiveClass& lc : live.classes)
            classes << lc.name;
        EXPECT_EQ(windowOrder(key, c.redo, classes), c.expected) << c.what;
    }
}

TEST_F(LiveStandingsTest, RowsShowRoundsNotShotAsEmptyAndChangesAreFound) {
    const double key = competition();
    const qint64 adler = entry(key, "Adler", "H", {{"R1", 0}, {"TOTAL", 0}, {"STARTNUMMER", 12.0}});
    const qint64 berger = entry(key, "Berger", "H", {{"R1", 20}, {"TOTAL", 20}});
    const LiveStandings before = computeLiveStandings(tdm().db(), key);
    const LiveEntry& a = before.classes[0].entries[1];
    EXPECT_EQ(a.key, adler);
    EXPECT_EQ(a.startNumber, "12");
    EXPECT_EQ(a.rounds[0], LiveValue(0)); // typed 0: shot and missed everything
    EXPECT_EQ(a.rounds[1], std::nullopt);

    tdm().db().run(
        QStringLiteral("UPDATE C_COMPDATA SET R2 = 25, TOTAL = 25 WHERE AUTOINCREASE = ?"),
        {adler});
    const LiveStandings after = computeLiveStandings(tdm().db(), key);
    EXPECT_EQ(after.classes[0].entries[0].surname, "Adler");
    // Adler has a new round; Berger only a new place, which is no news on a board.
    EXPECT_EQ(after.classes[0].entries[1].key, berger);
    EXPECT_EQ(changedEntries(before, after), QSet<qint64>{adler});
    EXPECT_TRUE(changedEntries(after, after).isEmpty());
}

TEST_F(LiveStandingsTest, TeamsRankAsTheTeamEvaluationDoes) {
    // Two counted rounds: round 3 and its penalty do not count; a penalty without a round does.
    const double key = competition({{"TEAMCOUNT", 2}});
    const auto member = [&](qint64 team, qint64 entryKey) {
        tdm().db().run(
            QStringLiteral("INSERT INTO C_TEAMS2 (INOREF, Shooter, NACHNAME) VALUES (?, "
                           "?, (SELECT NACHNAME FROM C_COMPDATA WHERE AUTOINCREASE = ?))"),
            {team, entryKey, entryKey});
    };
    const auto team = [&](const char* name) {
        tdm().db().run(QStringLiteral("INSERT INTO C_TEAM (INOREF, TEAMNAME) VALUES (?, ?)"),
                       {key, QString::fromLatin1(name)});
        return tdm().db().lastInsertRowId();
    };
    const qint64 first = team("First");
    member(first, entry(key, "A", "H", {{"R1", 20}, {"R2", 20}, {"R3", 25}}));
    member(first, entry(key, "B", "H", {{"R1", 20}, {"R2", 21}, {"ABZUG", 1}, {"ABZUGWO", 3}}));
    const qint64 second = team("Second");
    member(second, entry(key, "C", "H", {{"R1", 19}, {"R2", 22}}));
    member(second, entry(key, "D", "H", {{"R1", 21}, {"R2", 20}, {"ABZUG", 1}}));
    member(second, 9999); // an entry that is gone counts nothing
    team("Empty");

    const LiveStandings live = computeLiveStandings(tdm().db(), key);
    TeamRanking ranking(tdm(), key);
    ranking.evaluate();
    QStringList stored, computed;
    Cursor& t = ranking.teams();
    for (t.first(); !t.eof(); t.next())
        stored << QStringLiteral("%1.%2 %3")
                      .arg(t.asInt("PLATZIERUNG"))
                      .arg(t.asString("TEAMNAME"))
                      .arg(t.asInt("TOTAL"));
    for (const LiveTeam& lt : live.teams)
        computed << QStringLiteral("%1.%2 %3").arg(lt.place).arg(lt.name).arg(lt.total);
    // Equal totals: the last counted round decides (42 against 41).
    EXPECT_EQ(computed, (QStringList{"1.Second 81", "2.First 81", "3.Empty 0"}));
    EXPECT_EQ(computed, stored);
    EXPECT_EQ(live.teams[0].rounds[1], LiveValue(42));
    EXPECT_EQ(live.teams[0].rounds[2], std::nullopt);
    EXPECT_EQ(live.teams[0].members.size(), 3);
    // B's penalty lies in a round not counted: 41, ahead of A's 40.
    EXPECT_EQ(live.teams[1].members[0].surname, "B");
}

} // namespace
