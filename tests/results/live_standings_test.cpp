/*
 * Checks that the live standings computed straight from the database rank individuals and teams
 * exactly as the results window and the team evaluation do, and that computing them writes
 * nothing. The first fixture stores competitions and entries through the cursor layer. It then
 * compares a "place.surname" rendering of each class from computeLiveStandings with the same
 * rendering from an IndividualRanking filtered to that class. The second fixture fills demo data
 * and drives a LiveStandingsKeeper through a sequence of database changes. After each change it
 * checks that the kept standings equal a fresh full read, and that changes marked score-only
 * caused no full read.
 */
#include "data/cursor.h"
#include "data/database.h"
#include "data/tdm.h"
#include "demo/demo_data.h"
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
    // Adds the competition with the given values, then overwrites ROUNDS with 8 in a second edit,
    // so every case has eight rounds whatever was passed. Returns the LFN key that entries refer
    // to through INOREF.
    CompetitionKey competition(Values values = {}) {
        Cursor& c = tdm().T_COMPETITION();
        add(c, values);
        c.edit();
        c.setValue(QStringLiteral("ROUNDS"), 8);
        c.post();
        return c.value(QStringLiteral("LFN")).toLongLong();
    }

    /// An entry of the competition with the given values; returns its AUTOINCREASE.
    qint64 entry(CompetitionKey key, const QString& surname, const QString& klasse,
                 const Fields& values) {
        // The row is created with the competition key, surname and class, then edited for the
        // remaining fields. The returned AUTOINCREASE is the key that LiveEntry::key and
        // changedEntries report.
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
        // Place and surname are joined into one string per class, so a comparison checks the order
        // and the place numbers together; two entries sharing a place would show here.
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
    QStringList windowOrder(CompetitionKey key, bool redo, const QStringList& classes) {
        // Ranks the classes taken from the live result, in that order, so both sides cover the
        // same classes. Each applyFilter numbers only the chosen class, so places restart at 1 per
        // class as they do in the live standings.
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

// One entry of a case: its surname, its class and the extra fields stored on it.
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
        // Stored as REDO on the competition and also passed to IndividualRanking, where it
        // switches to the repeated-series order (smallest first round first).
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
    // Herren and Damen are stored classes, in that order. The "several classes" case expects them
    // first, in stored order, and then "Typed", which exists only on an entry.
    add(tdm().T_CLASSES(), {{"Klasse", "Herren"}});
    add(tdm().T_CLASSES(), {{"Klasse", "Damen"}});
    for (const Case& c : cases) {
        // Each case gets its own competition, so entries of earlier cases never join its classes.
        const CompetitionKey key = competition({{"REDO", c.redo}});
        for (const Row& r : c.rows)
            entry(key, QString::fromUtf8(r.surname), QString::fromUtf8(r.klasse), r.values);
        // The generation is read around the live computation and must not move, since computing
        // the standings may not write a row.
        const qint64 before = tdm().db().generation();
        const LiveStandings live = computeLiveStandings(tdm().db(), key);
        EXPECT_EQ(tdm().db().generation(), before) << c.what;
        EXPECT_EQ(liveOrder(live), c.expected) << c.what;

        QStringList classes;
        for (const LiveClass& lc : live.classes)
            classes << lc.name;
        // The window ranking runs after the live check and stores places. The live result
        // therefore cannot have taken its places from what the window wrote.
        EXPECT_EQ(windowOrder(key, c.redo, classes), c.expected) << c.what;
    }
}

TEST_F(LiveStandingsTest, RowsShowRoundsNotShotAsEmptyAndChangesAreFound) {
    const CompetitionKey key = competition();
    const qint64 adler = entry(key, "Adler", "H", {{"R1", 0}, {"TOTAL", 0}, {"STARTNUMMER", 12.0}});
    const qint64 berger = entry(key, "Berger", "H", {{"R1", 20}, {"TOTAL", 20}});
    const LiveStandings before = computeLiveStandings(tdm().db(), key);
    // With totals of 20 against 0, Berger is first, so Adler sits at index 1.
    const LiveEntry& a = before.classes[0].entries[1];
    EXPECT_EQ(a.key, adler);
    // The start number was stored as the double 12.0 and is shown as "12".
    EXPECT_EQ(a.startNumber, "12");
    EXPECT_EQ(a.rounds[0], LiveValue(0)); // typed 0: shot and missed everything
    // R2 was never set, so it stays empty (nullopt), unlike the typed 0 in R1.
    EXPECT_EQ(a.rounds[1], std::nullopt);

    // Adler's 25 now passes Berger's 20, so the two swap places.
    tdm().db().run(
        QStringLiteral("UPDATE C_COMPDATA SET R2 = 25, TOTAL = 25 WHERE AUTOINCREASE = ?"),
        {adler});
    const LiveStandings after = computeLiveStandings(tdm().db(), key);
    EXPECT_EQ(after.classes[0].entries[0].surname, "Adler");
    // Adler has a new round; Berger only a new place, which is no news on a board.
    EXPECT_EQ(after.classes[0].entries[1].key, berger);
    // Only Adler's shown values changed. Berger moved from place 1 to 2 but is not reported.
    EXPECT_EQ(changedEntries(before, after), QSet<qint64>{adler});
    // Standings compared with themselves yield no changed entries.
    EXPECT_TRUE(changedEntries(after, after).isEmpty());
}

TEST_F(LiveStandingsTest, TeamsRankAsTheTeamEvaluationDoes) {
    // Two counted rounds: round 3 and its penalty do not count; a penalty without a round does.
    const CompetitionKey key = competition({{"TEAMCOUNT", 2}});
    // Adds a team member whose surname is copied from the entry row. For an entry that does not
    // exist, the subquery yields no surname.
    const auto member = [&](qint64 team, qint64 entryKey) {
        tdm().db().run(
            QStringLiteral("INSERT INTO C_TEAMS2 (INOREF, Shooter, NACHNAME) VALUES (?, "
                           "?, (SELECT NACHNAME FROM C_COMPDATA WHERE AUTOINCREASE = ?))"),
            {team, entryKey, entryKey});
    };
    // Adds a team to the competition and returns its row id, which members use as INOREF.
    const auto team = [&](const char* name) {
        tdm().db().run(QStringLiteral("INSERT INTO C_TEAM (INOREF, TEAMNAME) VALUES (?, ?)"),
                       {key, QString::fromLatin1(name)});
        return tdm().db().lastInsertRowId();
    };
    const qint64 first = team("First");
    // A counts 20 + 20 = 40. The 25 in round 3 lies beyond TEAMCOUNT 2.
    member(first, entry(key, "A", "H", {{"R1", 20}, {"R2", 20}, {"R3", 25}}));
    // B counts 20 + 21 = 41. The penalty is tied to round 3 (ABZUGWO), which is not counted, so
    // nothing is taken off.
    member(first, entry(key, "B", "H", {{"R1", 20}, {"R2", 21}, {"ABZUG", 1}, {"ABZUGWO", 3}}));
    const qint64 second = team("Second");
    // C counts 19 + 22 = 41.
    member(second, entry(key, "C", "H", {{"R1", 19}, {"R2", 22}}));
    // D counts 21 + 20 - 1 = 40, since a penalty without a round is deducted. That makes 81 for
    // Second, equal to First's 81.
    member(second, entry(key, "D", "H", {{"R1", 21}, {"R2", 20}, {"ABZUG", 1}}));
    member(second, 9999); // an entry that is gone counts nothing
    // A team without members still ranks, with total 0, in last place.
    team("Empty");

    const LiveStandings live = computeLiveStandings(tdm().db(), key);
    // evaluate stores PLATZIERUNG and TOTAL on the team rows, so the stored list can be compared
    // with the live one line by line.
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
    // Second's round 2 is C's 22 plus D's 20 = 42, against First's 20 + 21 = 41.
    EXPECT_EQ(live.teams[0].rounds[1], LiveValue(42));
    // Round 3 is beyond TEAMCOUNT, so the team shows no value for it.
    EXPECT_EQ(live.teams[0].rounds[2], std::nullopt);
    // The member whose entry is gone is still listed, which makes three.
    EXPECT_EQ(live.teams[0].members.size(), 3);
    // B's penalty lies in a round not counted: 41, ahead of A's 40.
    EXPECT_EQ(live.teams[1].members[0].surname, "B");
}

} // namespace

namespace {

/// The demo competition (with the one of the year before beside it), its standings kept while
/// the office works on it.
class LiveStandingsKeeperTest : public LiveStandingsTest {
protected:
    // The demo data includes a competition from the year before. Changing its entries must leave
    // the kept standings of this one as they are.
    void SetUp() override {
        LiveStandingsTest::SetUp();
        DemoOptions options;
        options.earlierCompetition = true;
        const DemoSummary demo = fillDemoData(tdm(), options);
        key = demo.competitionKey;
        earlier = demo.earlierCompetitionKey;
    }

    Database& db() { return tdm().db(); }
    /// The entry at that place of the first class.
    qint64 atPlace(int place) {
        // Reads fresh standings each time, so the key reflects every step already applied. The
        // place is 1-based.
        const LiveStandings s = computeLiveStandings(db(), key);
        return s.classes[0].entries[place - 1].key;
    }
    // Any one member of a team of this competition, used for changes that affect team results.
    qint64 teamMember() {
        return db()
            .scalar("SELECT Shooter FROM C_TEAMS2 WHERE INOREF IN "
                    "(SELECT LFN FROM C_TEAM WHERE INOREF = ?) LIMIT 1",
                    {key})
            .toLongLong();
    }
    // The assignments are spliced into the SQL text as given, so they can refer to other columns,
    // as in TOTAL = TOTAL + 25. Only the entry key is bound.
    void score(qint64 entry, const char* assignments) {
        db().run(QStringLiteral("UPDATE C_COMPDATA SET %1 WHERE AUTOINCREASE = ?")
                     .arg(QLatin1String(assignments)),
                 {entry});
    }

    CompetitionKey key;
    CompetitionKey earlier;
    // Created in the test body once the steps are declared, so its first read is of the unchanged
    // demo data.
    std::unique_ptr<LiveStandingsKeeper> keeper;
};

// After every kind of change the kept standings are what a full read gives at that moment;
// scores are taken in row by row, without reading everything again.
TEST_F(LiveStandingsKeeperTest, TheKeptStandingsEqualAFullReadAfterEveryKindOfChange) {
    struct Step {
        const char* what;
        // For these steps fullReads must not grow; the other steps may read everything again.
        bool scoreOnly; ///< taken in without a full read
        std::function<void()> change;
    };
    const std::vector<Step> steps = {
        {"the last of a class shoots a full fourth round and moves up", true,
         [&] {
             const LiveStandings s = computeLiveStandings(db(), key);
             score(s.classes[0].entries.last().key, "R4 = 25, TOTAL = TOTAL + 25");
         }},
        {"two entries tie in every result: the surname decides", true,
         [&] {
             // Copies place 1's rounds and total onto place 3, so the two are equal in every
             // copied result and only the surname separates them.
             db().run("UPDATE C_COMPDATA SET (R1, R2, R3, R4, R5, TOTAL) = (SELECT R1, R2, R3, "
                      "R4, R5, TOTAL FROM C_COMPDATA WHERE AUTOINCREASE = ?) "
                      "WHERE AUTOINCREASE = ?",
                      {atPlace(1), atPlace(3)});
         }},
        {"the second of the two renamed: now the surname puts it first", true,
         [&] {
             // This rename goes through the cursor rather than plain SQL, and the step is still
             // expected to need no full read.
             Cursor& c = tdm().T_CD();
             c.open();
             ASSERT_TRUE(c.locate(QStringLiteral("AUTOINCREASE"), atPlace(2)));
             c.edit();
             c.setValue(QStringLiteral("NACHNAME"), QStringLiteral("Aaberg"));
             c.post();
         }},
        {"a penalty in a counted round on a team member", true,
         [&] { score(teamMember(), "ABZUG = 3, ABZUGWO = 1, TOTAL = TOTAL - 3"); }},
        {"a shoot-off and a final", true,
         [&] {
             // TOTAL3 becomes the total plus the final, so this entry's final result outranks any
             // plain total.
             score(atPlace(2), "STECHEN = 5, FINALE = 20, TOTAL3 = TOTAL + 20");
             score(atPlace(4), "STECHEN = 4");
         }},
        {"a round emptied again", true, [&] { score(atPlace(1), "R1 = NULL, TOTAL = R2 + R3"); }},
        {"a scorecard of six in one transaction", true,
         [&] {
             // Six rows of squad (ROTTE) 2 are changed in one committed transaction.
             Transaction tx(db());
             db().run("UPDATE C_COMPDATA SET R4 = 20, TOTAL = TOTAL + 20 WHERE INOREF = ? AND "
                      "ROTTE = 2",
                      {key});
             tx.commit();
         }},
        {"an entry of the other competition", true,
         [&] { db().run("UPDATE C_COMPDATA SET R1 = 0, TOTAL = 0 WHERE INOREF = ?", {earlier}); }},
        {"a score stored and rolled back", false,
         [&] {
             // The transaction is never committed, so its destruction undoes the score. The step
             // does not require the keeper to avoid a full read.
             Transaction tx(db());
             score(atPlace(6), "R5 = 25, TOTAL = TOTAL + 25");
         }},
        {"the standings read while a score is open, then rolled back", false,
         [&] {
             Transaction tx(db());
             score(atPlace(6), "R5 = 25, TOTAL = TOTAL + 25");
             // Read inside the open transaction, the kept standings must match a full read made on
             // the same connection at that moment.
             EXPECT_EQ(keeper->current(), computeLiveStandings(db(), key));
         }},
        {"an entry moved to another class", false,
         [&] {
             db().run("UPDATE C_COMPDATA SET Klasse = 'Senioren' WHERE AUTOINCREASE = ?",
                      {atPlace(1)});
         }},
        {"an entry registered", false,
         [&] {
             db().run("INSERT INTO C_COMPDATA (INOREF, NACHNAME, Klasse, R1, TOTAL) "
                      "VALUES (?, 'Neu', 'Gäste', 25, 25)",
                      {key});
         }},
        {"an entry deleted", false,
         [&] { db().run("DELETE FROM C_COMPDATA WHERE AUTOINCREASE = ?", {atPlace(2)}); }},
        {"a member taken out of a team", false,
         [&] { db().run("DELETE FROM C_TEAMS2 WHERE Shooter = ?", {teamMember()}); }},
        {"the competition counts two rounds for the teams", false,
         [&] { db().run("UPDATE C_COMPETE SET TEAMCOUNT = 2 WHERE LFN = ?", {key}); }},
        {"every entry walked over", false,
         [&] {
             // Changes every entry of the competition at once.
             db().run("UPDATE C_COMPDATA SET R5 = 10, TOTAL = TOTAL + 10 WHERE INOREF = ?", {key});
         }},
        {"every team member emptied at once", false, [&] { db().run("DELETE FROM C_TEAMS2"); }},
        {"repeated series", false,
         [&] { db().run("UPDATE C_COMPETE SET REDO = 1 WHERE LFN = ?", {key}); }},
        {"a series stored under repeated series", true,
         [&] { score(atPlace(1), "R1 = 1, TOTAL = 1"); }},
    };
    // After construction the keeper must already match a full read, before any step runs.
    keeper = std::make_unique<LiveStandingsKeeper>(db(), key);
    ASSERT_EQ(keeper->current(), computeLiveStandings(db(), key));
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Both counters are taken before the change, so the step's effect on them can be checked
        // afterwards.
        const qint64 fullReads = keeper->fullReads();
        const qint64 revision = keeper->revision();
        step.change();
        const LiveStandings& kept = keeper->current();
        EXPECT_EQ(liveOrder(kept).join('\n').toStdString(),
                  liveOrder(computeLiveStandings(db(), key)).join('\n').toStdString());
        EXPECT_EQ(kept, computeLiveStandings(db(), key));
        if (step.scoreOnly) {
            EXPECT_EQ(keeper->fullReads(), fullReads);
        }
        // Asked again with nothing written, the standings stand as they are.
        const qint64 now = keeper->revision();
        // A second call with nothing written in between must not raise the revision, and the
        // revision never goes below its value before the step.
        keeper->current();
        EXPECT_EQ(keeper->revision(), now);
        EXPECT_GE(now, revision);
    }
}

} // namespace
