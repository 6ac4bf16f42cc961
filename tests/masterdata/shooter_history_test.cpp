/*
 * Checks readShooterHistory, which finds a shooter's competition entries by key, lists them newest
 * first, and counts same-name entries without a key apart. It also sums them up per discipline.
 * The fixture writes raw rows: one shooter with key 7 into C_SHOOTERS, competitions into C_COMPETE
 * and entries into C_COMPDATA. Further tests check that the lookup uses the shooter index and that
 * the printed report carries the lines and headings in German and English.
 */
#include "data/database.h"
#include "data/values.h"
#include "masterdata/shooter_history.h"
#include "reports/report_json.h"
#include "session_fixture.h"

namespace tallyvex::test {

namespace {

/// Three competitions of one shooter (key 7): two trap matches a year apart and a sporting one;
/// a namesake's entry without a shooter key; another shooter's entry.
class ShooterHistoryTest : public SessionTest {
protected:
    // Shooter 7 is inserted straight into C_SHOOTERS, so the stored key is known without reading
    // it back.
    void SetUp() override {
        SessionTest::SetUp();
        Database& db = tdm().db();
        db.run(QStringLiteral("INSERT INTO \"C_SHOOTERS\" (\"Autoincrease\", \"Nachname\", "
                              "\"Vorname\", \"WK_VEREIN\") VALUES (7, 'Bauer', 'Eva', 'SG Au')"));
        // The arguments are key, day, two name lines, the sporting flag and the number of rounds.
        // Competition 2 has an empty second line, and competition 3 is sporting with four rounds.
        competition(1, QDate(2025, 5, 1), "Frühjahrscup", "Trap", false, 5);
        competition(2, QDate(2026, 6, 1), "Sommercup", "", false, 5);
        competition(3, QDate(2026, 9, 1), "Compak Open", "Sporting 100", true, 4);
        // The arguments are competition, shooter key, class, rounds, total, finale, class place,
        // list line and start number.
        entry(1, 7, "Damen", {20, 21, 22, 23, 24}, 110, {}, 3, 17, 12);
        // Round 2 was never shot; the final was.
        entry(2, 7, "Damen", {25, {}, 24, 23, 22}, 94, 23, 2, 5, 40);
        entry(3, 7, "Damen", {18, 19, 20, 21}, 78, {}, 0, 0, 3);
        // This entry belongs to shooter 8 and must not appear in shooter 7's history.
        entry(2, 8, "Herren", {25, 25, 25, 25, 25}, 125, {}, 1, 1, 1);
        // Key 0 is stored as NULL, and the row carries the same Bauer Eva name as every entry.
        entry(1, 0, "Damen", {10, 10, 10, 10, 10}, 50, {}, 9, 30, 44); // no key, same name
    }

    // DATUM1 is stored as the day number from dateToDays, and every competition gets 25 targets.
    void competition(int key, QDate day, const char* name1, const char* name2, bool sporting,
                     int rounds) {
        tdm().db().run(QStringLiteral("INSERT INTO \"C_COMPETE\" (\"LFN\", \"DATUM1\", "
                                      "\"BEZEICHNUNG1\", \"BEZEICHNUNG2\", \"ISSPORTING\", "
                                      "\"ROUNDS\", \"Anzahlwurfscheiben\") VALUES (?1, ?2, ?3, ?4, "
                                      "?5, ?6, 25)"),
                       {key, dateToDays(day), QString::fromUtf8(name1), QString::fromUtf8(name2),
                        sporting ? 1 : 0, rounds});
    }

    void entry(int competition, qint64 shooter, const char* klasse,
               std::vector<std::optional<int>> rounds, int total, std::optional<int> finale,
               int place, int listLine, int startNumber) {
        // The values follow ?1 to ?8. A shooter of 0 and a missing finale become NULL.
        QVariantList v{competition,
                       shooter == 0 ? QVariant() : QVariant(shooter),
                       QString::fromUtf8(klasse),
                       total,
                       finale ? QVariant(*finale) : QVariant(),
                       place,
                       listLine,
                       startNumber};
        // Exactly eight round values are appended for R1 to R8. Rounds beyond the given ones and
        // empty rounds become NULL, so an unshot round is never stored as 0.
        for (size_t i = 0; i < 8; ++i)
            v << (i < rounds.size() && rounds[i] ? QVariant(*rounds[i]) : QVariant());
        // Every entry row carries the same last and first name, which is why the keyless namesake
        // matches by name.
        tdm().db().run(
            QStringLiteral(
                "INSERT INTO \"C_COMPDATA\" (\"INOREF\", \"SHOOTER\", \"Klasse\", "
                "\"TOTAL\", \"FINALE\", \"PLATZIERUNG\", \"realfinalpos\", "
                "\"STARTNUMMER\", \"R1\", \"R2\", \"R3\", \"R4\", \"R5\", \"R6\", \"R7\", "
                "\"R8\", \"NACHNAME\", \"VORNAME\") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, "
                "?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, 'Bauer', 'Eva')"),
            v);
    }
};

} // namespace

// The dates of competitions 3, 2 and 1 give Compak Open, Sommercup and Frühjahrscup from newest to
// oldest.
TEST_F(ShooterHistoryTest, ListsEveryCompetitionNewestFirstAsItsEntryStoresIt) {
    const ShooterHistory h = readShooterHistory(tdm().db(), 7);
    EXPECT_TRUE(h.shooterFound);
    EXPECT_EQ(h.displayName(), QStringLiteral("Bauer Eva"));
    ASSERT_EQ(h.lines.size(), 3);
    EXPECT_EQ(h.lines[0].name1, QStringLiteral("Compak Open"));
    EXPECT_EQ(h.lines[1].name1, QStringLiteral("Sommercup"));
    EXPECT_EQ(h.lines[2].name1, QStringLiteral("Frühjahrscup"));
    const HistoryLine& summer = h.lines[1];
    EXPECT_EQ(summer.date, QDate(2026, 6, 1));
    EXPECT_FALSE(summer.round[1].has_value()) << "a round not shot stays empty, not 0";
    // Four of the five rounds hold a score, so roundsShot counts 4.
    EXPECT_EQ(summer.roundsShot(), 4);
    EXPECT_EQ(summer.finale, std::optional<int>(23));
    EXPECT_EQ(summer.classPlace, 2);
    EXPECT_EQ(summer.listPosition, 5);
    EXPECT_EQ(summer.startNumber, 40);
    EXPECT_FALSE(h.lines[2].finale.has_value());
    // The namesake without a key is counted, not mixed in.
    EXPECT_EQ(h.entriesWithoutKey, 1);
    EXPECT_FALSE(entriesWithoutKeyNote(h, true).isEmpty());
}

// Competitions 1 ("Trap") and 2 (empty second line) both count as Trap, and the sporting
// competition 3 as Sporting. Sporting comes first in the list.
TEST_F(ShooterHistoryTest, SumsUpEachDisciplineOverTheRoundsShot) {
    const ShooterHistory h = readShooterHistory(tdm().db(), 7);
    ASSERT_EQ(h.disciplines.size(), 2);
    // Sporting where the competition uses its own round names; Trap for an empty second line
    // beside "Trap" typed there.
    const DisciplineSummary& sporting = h.disciplines[0];
    EXPECT_EQ(sporting.discipline, QStringLiteral("Sporting"));
    EXPECT_EQ(sporting.competitions, 1);
    // 78 over 4 rounds is 19.5 per round.
    EXPECT_DOUBLE_EQ(*sporting.meanPerRound, 78.0 / 4);
    const DisciplineSummary& trap = h.disciplines[1];
    EXPECT_EQ(trap.discipline, QStringLiteral("Trap"));
    EXPECT_EQ(trap.competitions, 2);
    EXPECT_EQ(trap.bestTotal, 110);
    // Nine rounds shot (five and four): the empty one does not pull the mean down.
    EXPECT_DOUBLE_EQ(*trap.meanPerRound, (110.0 + 94.0) / 9);
    EXPECT_EQ(trap.trend, (QVector<int>{110, 94})) << "oldest first";
}

// With the C_SHOOTERS row gone, shooterFound is false, but the name still comes from the entries.
// An unknown key gives no lines.
TEST_F(ShooterHistoryTest, AShooterDeletedFromTheDatabaseIsStillFoundByHisKey) {
    tdm().db().run(QStringLiteral("DELETE FROM \"C_SHOOTERS\" WHERE \"Autoincrease\" = 7"));
    const ShooterHistory h = readShooterHistory(tdm().db(), 7);
    EXPECT_FALSE(h.shooterFound);
    EXPECT_EQ(h.displayName(), QStringLiteral("Bauer Eva"));
    EXPECT_EQ(h.lines.size(), 3);
    EXPECT_TRUE(readShooterHistory(tdm().db(), 99).lines.isEmpty());
}

// The query applies coalesce to SHOOTER as the history lookup does. The plan must still use
// ix_C_COMPDATA_I_SHOOTER.
TEST_F(ShooterHistoryTest, TheEntriesOfAShooterAreFoundThroughTheirOwnIndex) {
    // Across every competition: the index must not lead with the competition key.
    Statement& s = tdm().db().prepare(QStringLiteral(
        "EXPLAIN QUERY PLAN SELECT * FROM \"C_COMPDATA\" e WHERE coalesce(e.\"SHOOTER\",0) = 7"));
    QString plan;
    // In SQLite's EXPLAIN QUERY PLAN output, column 3 is the text of each plan step.
    while (s.step())
        plan += s.column(3).toString() + QLatin1Char('\n');
    // Resets the prepared statement after its last step.
    s.reset();
    EXPECT_TRUE(plan.contains(QStringLiteral("ix_C_COMPDATA_I_SHOOTER"))) << plan.toStdString();
}

// Renders the report in both languages and searches the JSON. The checks cover the two joined name
// lines, the summer entry's rounds as printed, the name with the club, the Trap trend 110 then 94,
// and the title and column heads in the chosen language.
TEST_F(ShooterHistoryTest, ThePrintoutListsTheCompetitionsAndTheDisciplines) {
    const ShooterHistory h = readShooterHistory(tdm().db(), 7);
    for (const char* language : {"DE", "EN"}) {
        ReportContext context;
        context.language = QString::fromLatin1(language);
        const QByteArray json = reportJson(renderShooterHistory(h, context));
        const bool en = context.english();
        for (const char* text : {"Compak Open - Sporting 100", "Sommercup", "25 - 24 23 22",
                                 "Bauer Eva (SG Au)", "110 94"})
            EXPECT_TRUE(json.contains(text)) << language << " " << text;
        EXPECT_TRUE(json.contains(en ? "Shooter history" : "Schützenhistorie")) << language;
        // The column heads above the competitions, and the heads of the disciplines.
        for (const char* head : {en ? "\"Competition\"" : "\"Wettkampf\"",
                                 en ? "\"Last five\"" : "\"Letzte fünf\""})
            EXPECT_TRUE(json.contains(head)) << language << " " << head;
    }
}

} // namespace tallyvex::test
