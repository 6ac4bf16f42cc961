/*
 * Tests IndividualRanking, which ranks the entries of one competition, together with its helpers
 * for entry flags and list columns. Each test stores entries through the T_CD cursor and opens a
 * ranking for one competition. It then reads PLATZIERUNG and NACHNAME from the entries cursor, or
 * reads C_COMPDATA directly to see what opening, filters and passes wrote. The tie-break cases go
 * in this order: final result, shoot-off after the final, total, shoot-off, rounds from the last
 * back, then surname. Shoot-off order and repeated series each change that order.
 */
#include "data/competition_copy.h"
#include "data/cursor.h"
#include "data/tdm.h"
#include "results/result_operations.h"
#include "session_fixture.h"

using namespace tallyvex;
using namespace tallyvex::test;

namespace {

class RankingTest : public SessionTest {
protected:
    /// An entry of the competition with the given values; returns its row id.
    qint64 entry(CompetitionKey competition, const char* surname, Values values) {
        // Returns the cursor's current row id rather than a field value.
        Cursor& c = tdm().T_CD();
        add(c, {{"INOREF", competition}, {"NACHNAME", surname}});
        c.edit();
        for (const auto& [f, v] : values)
            c.setValue(QString::fromLatin1(f), v);
        c.post();
        return c.currentRowId();
    }

    /// Surnames as the ranking cursor shows them, with the place each holds.
    static QStringList shown(Cursor& c) {
        // Walks the cursor from first to end, so it leaves the cursor at eof.
        QStringList rows;
        for (c.first(); !c.eof(); c.next())
            rows << QStringLiteral("%1 %2").arg(c.asInt("PLATZIERUNG")).arg(c.asString("NACHNAME"));
        return rows;
    }

    // The field name is quoted into the SQL, so mixed-case names such as Internalpos work.
    // Surnames are unique within each test, so one row is found.
    QVariant stored(const char* field, const char* surname) {
        return tdm().db().scalar(QStringLiteral("SELECT \"%1\" FROM C_COMPDATA WHERE NACHNAME = ?")
                                     .arg(QLatin1String(field)),
                                 {QString::fromLatin1(surname)});
    }
};

TEST_F(RankingTest, TiesAreBrokenByTheResultOrder) {
    // The entry expected first is stored second, so natural order cannot decide.
    struct Case {
        const char* what;
        Values first;
        Values second;
        bool shootOffOrder = false;
        bool redo = false;
        // By default Berger is expected first, but it is stored second.
        const char* firstName = "Berger";
        const char* secondName = "Adler";
    } cases[] = {
        {"equal in everything: the surname decides",
         {{"TOTAL", 70}},
         {{"TOTAL", 70}},
         false,
         false,
         "Adler",
         "Berger"},
        {"a final result beats any total", {{"TOTAL", 60}, {"TOTAL3", 80}}, {{"TOTAL", 75}}},
        {"equal finals: the shoot-off after the final",
         {{"TOTAL3", 80}, {"STECHENFINALE", 3}},
         {{"TOTAL3", 80}, {"STECHENFINALE", 2}, {"TOTAL", 72}}},
        {"a shoot-off after the final without a final counts for nothing",
         {{"TOTAL", 72}},
         {{"TOTAL", 70}, {"STECHENFINALE", 5}}},
        {"equal totals: the shoot-off for the final",
         {{"TOTAL", 70}, {"STECHEN", 5}},
         {{"TOTAL", 70}, {"STECHEN", 4}, {"R8", 25}}},
        {"then the last round",
         {{"TOTAL", 70}, {"R8", 25}},
         {{"TOTAL", 70}, {"R8", 24}, {"R7", 25}}},
        {"then the round before",
         {{"TOTAL", 70}, {"R7", 25}},
         {{"TOTAL", 70}, {"R7", 24}, {"R1", 25}}},
        {"shoot-off order: the final no longer counts",
         {{"TOTAL", 75}},
         {{"TOTAL", 60}, {"TOTAL3", 80}},
         true},
        {"shoot-off order: equal totals by the shoot-off",
         {{"TOTAL", 70}, {"STECHEN", 2}},
         {{"TOTAL", 70}, {"STECHEN", 1}, {"TOTAL3", 90}},
         true},
        {"repeated series: the smallest first round first", {{"R1", 3}}, {{"R1", 5}}, false, true},
        {"repeated series: no series at all ranks after every series",
         {{"R1", 9}},
         {{"TOTAL", 0}},
         false,
         true},
        {"repeated series: equal first rounds by the second",
         {{"R1", 3}, {"R2", 1}},
         {{"R1", 3}, {"R2", 2}},
         false,
         true},
    };
    // Raised once per case, so each case ranks its own competition 1, 2, and so on.
    qint64 competition = 0;
    for (const Case& c : cases) {
        ++competition;
        // The entry expected second is stored first, so natural order would put it on top.
        entry(competition, c.secondName, c.second);
        entry(competition, c.firstName, c.first);
        IndividualRanking ranking(tdm(), competition, c.redo);
        ranking.open();
        if (c.shootOffOrder)
            ranking.setShootOffOrder(true);
        EXPECT_EQ(shown(ranking.entries()),
                  (QStringList{QStringLiteral("1 ") + QLatin1String(c.firstName),
                               QStringLiteral("2 ") + QLatin1String(c.secondName)}))
            << c.what;
    }
}

TEST_F(RankingTest, OpeningCleansTheTotalsExceptWithRepeatedSeries) {
    entry(1, "Adler", {{"TOTAL", -4}, {"TOTAL3", 0}});
    entry(1, "Berger", {{"TOTAL", 50}});
    entry(2, "Cramer", {{"TOTAL", -4}});
    // Competition 1 opens normally and competition 2 under repeated series; only the first has its
    // totals cleaned.
    IndividualRanking(tdm(), 1, false).open();
    IndividualRanking(tdm(), 2, true).open();
    // The negative total was stored back as 0.
    EXPECT_EQ(stored("TOTAL", "Adler"), QVariant(0));
    EXPECT_EQ(stored("TOTAL2", "Berger"), QVariant(0)); // was empty
    // Under repeated series the -4 is kept.
    EXPECT_EQ(stored("TOTAL", "Cramer"), QVariant(-4));
    // The tie-break key follows the surnames of the competition.
    EXPECT_GT(stored("Internalpos", "Adler").toDouble(),
              stored("Internalpos", "Berger").toDouble());
}

TEST_F(RankingTest, AFilteredPassNumbersOnlyItsRowsAndClearingRestoresTheWholeOrder) {
    entry(1, "Adler", {{"TOTAL", 90}, {"Klasse", "Herren"}, {"LLANDK", "AUT"}});
    entry(1, "Berger", {{"TOTAL", 80}, {"Klasse", "Damen"}, {"LLANDK", "GER"}});
    entry(1, "Cramer", {{"TOTAL", 70}, {"Klasse", "Herren"}, {"LLANDK", "GER"}});
    entry(1, "Dorn", {{"TOTAL", 60}, {"Klasse", "Damen"}, {"LLANDK", "AUT"}});
    IndividualRanking ranking(tdm(), 1, false);
    ranking.open();
    const QStringList whole = shown(ranking.entries());
    EXPECT_EQ(whole, (QStringList{"1 Adler", "2 Berger", "3 Cramer", "4 Dorn"}));

    // Only the Damen rows are numbered again from 1. Rows outside the filter keep the places the
    // whole ranking stored.
    ranking.applyFilter({QStringLiteral("Damen"), {}, {}});
    EXPECT_EQ(shown(ranking.entries()), (QStringList{"1 Berger", "2 Dorn"}));
    EXPECT_EQ(stored("PLATZIERUNG", "Cramer"), QVariant(3)); // outside the filter: as it was

    ranking.applyFilter({QStringLiteral("Herren"), QStringLiteral("GER"), {}});
    EXPECT_EQ(shown(ranking.entries()), (QStringList{"1 Cramer"}));
    // "ger" matches no "GER" entry, so the list is empty.
    ranking.applyFilter({{}, QStringLiteral("ger"), {}}); // exact, case included
    EXPECT_EQ(shown(ranking.entries()), QStringList{});
    // Dorn keeps place 2 from the Damen pass.
    EXPECT_EQ(stored("PLATZIERUNG", "Dorn"), QVariant(2));

    ranking.setShootOffOrder(true);
    ranking.clearFilter();
    // Clearing the filter also switches shoot-off order off again.
    EXPECT_FALSE(ranking.shootOffOrder());
    EXPECT_EQ(shown(ranking.entries()), whole);
}

TEST_F(RankingTest, AQuoteInAClassOrNationIsAValueNotFilterText) {
    entry(1, "Adler", {{"TOTAL", 90}, {"Klasse", "Damen 'Elite'"}});
    entry(1, "Berger", {{"TOTAL", 80}, {"Klasse", "Damen"}});
    entry(1, "Cramer", {{"TOTAL", 70}, {"Klasse", "Damen 'Elite'"}});
    IndividualRanking ranking(tdm(), 1, false);
    ranking.open();
    ranking.applyFilter({QStringLiteral("Damen 'Elite'"), {}, {}});
    EXPECT_EQ(shown(ranking.entries()), (QStringList{"1 Adler", "2 Cramer"}));
    // The quote-laden nation text matches no entry, so it was compared as a value, and nothing is
    // renumbered.
    ranking.applyFilter({QStringLiteral("Damen"), QStringLiteral("x' or 'a'='a"), {}});
    EXPECT_EQ(shown(ranking.entries()), QStringList{});
    // Berger keeps place 2 from the whole ranking.
    EXPECT_EQ(stored("PLATZIERUNG", "Berger"), QVariant(2));
}

TEST_F(RankingTest, AllClassesNumbersEveryEntryOnceInStoredClassOrder) {
    Cursor& classes = tdm().T_CLASSES();
    add(classes, {{"Klasse", "Herren"}});
    add(classes, {{"Klasse", "Damen"}});
    add(classes, {{"Klasse", "Junioren"}}); // nobody shoots in it
    entry(1, "Adler", {{"TOTAL", 60}, {"Klasse", "Damen"}});
    // A split class the class table does not know, with a place from an earlier list.
    entry(1, "Berger", {{"TOTAL", 95}, {"Klasse", "Klasse A"}, {"realfinalpos", 1}});
    entry(1, "Cramer", {{"TOTAL", 70}, {"Klasse", "Herren"}});
    entry(1, "Dorn", {{"TOTAL", 80}, {"Klasse", "Herren"}, {"LLANDK", "AUT"}});
    entry(1, "Engel", {{"TOTAL", 75}, {"Klasse", "Damen"}});
    entry(2, "Fuchs", {{"TOTAL", 75}, {"Klasse", "Damen"}, {"realfinalpos", 7}});

    IndividualRanking ranking(tdm(), 1, false);
    ranking.open();
    // Nation texts typed before do not narrow the list.
    ranking.applyFilter({{}, QStringLiteral("AUT"), {}});
    // The all-classes pass ignores the nation typed before it, ranks each class on its own and
    // writes realfinalpos running across classes.
    ranking.allClassesPass(IndividualRanking::AllClasses::List);

    // Stored classes come first, in stored order, including Junioren with no entry. Classes known
    // only from entries follow.
    EXPECT_EQ(ranking.classesToRank(), (QStringList{"Herren", "Damen", "Junioren", "Klasse A"}));
    QStringList rows;
    Cursor& c = ranking.entries();
    for (c.first(); !c.eof(); c.next())
        rows << QStringLiteral("%1 %2 %3")
                    .arg(c.asInt("realfinalpos"))
                    .arg(c.asInt("PLATZIERUNG"))
                    .arg(c.asString("NACHNAME"));
    // PLATZIERUNG restarts at 1 in each class, while realfinalpos runs on across classes (2 to 6
    // here).
    EXPECT_EQ(rows,
              (QStringList{"2 1 Dorn", "3 2 Cramer", "4 1 Engel", "5 2 Adler", "6 1 Berger"}));
    // After the pass the filter input is empty.
    EXPECT_TRUE(ranking.filterInput().isEmpty());
    EXPECT_EQ(stored("realfinalpos", "Fuchs"), QVariant(7)); // another competition
}

TEST_F(RankingTest, FlagsToggleAndAreStoredAtOnce) {
    entry(1, "Adler", {{"TOTAL", 60}});
    IndividualRanking ranking(tdm(), 1, false);
    ranking.open();
    Cursor& c = ranking.entries();
    // Each toggle or set is written to the row at once. Toggling the shoot-off flag twice returns
    // S1 to 0.
    toggleEntryFlag(c, EntryFlag::Final);
    toggleEntryFlag(c, EntryFlag::ShootOffForFinal);
    toggleEntryFlag(c, EntryFlag::ShootOffForFinal);
    setEntryFlag(c, EntryFlag::ShootOffAfterFinal, true);
    EXPECT_EQ(stored("F1", "Adler").toInt(), 1);
    EXPECT_EQ(stored("S1", "Adler").toInt(), 0);
    EXPECT_EQ(stored("SF1", "Adler").toInt(), 1);
    // A set flag displays as "*" and an unset one as "-".
    EXPECT_EQ(c.displayText("F1"), QStringLiteral("*"));
    EXPECT_EQ(c.displayText("S1"), QStringLiteral("-"));
}

} // namespace

// Under repeated series only place, name, start number, class and rounds stay visible, and the
// rounds widen to 65. Without it every column keeps width 0.
TEST(ResultColumnsTest, RepeatedSeriesShowTheShooterClassAndWiderRounds) {
    const auto shown = [](bool repeats) {
        CompetitionCopy competition;
        competition.REDO = repeats;
        QStringList fields;
        for (const ListColumn& c : resultColumns(competition))
            if (!c.hidden)
                fields << QStringLiteral("%1:%2").arg(c.field).arg(c.width);
        return fields.join(u' ');
    };
    EXPECT_EQ(shown(false), "PLATZIERUNG:0 S1:0 F1:0 SF1:0 NACHNAME:0 VORNAME:0 STARTNUMMER:0 "
                            "LBK:0 LLANDK:0 Klasse:0 R1:0 R2:0 R3:0 R4:0 R5:0 R6:0 R7:0 R8:0 "
                            "ABZUG:0 TOTAL:0 STECHEN:0 TOTAL2:0 FINALE:0 TOTAL3:0 "
                            "STECHENFINALE:0 TOTAL4:0 FINALPOS:0");
    EXPECT_EQ(shown(true), "PLATZIERUNG:0 NACHNAME:0 VORNAME:0 STARTNUMMER:0 Klasse:0 R1:65 "
                           "R2:65 R3:65 R4:65 R5:65 R6:65 R7:65 R8:65");
}
