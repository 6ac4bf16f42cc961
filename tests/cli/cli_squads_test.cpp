/*
 * Runs the start-number and squad commands on the demo's 60 entries, checking exit codes, printed
 * answers and the numbers left in C_COMPDATA. startNumbers folds the count of distinct start
 * numbers with their minimum and maximum into one string, so a complete numbering from 1 to 60
 * reads 60/1.0/60.0.
 */
#include "cli_fixture.h"

namespace tallyvex::test {
namespace {

class CliSquadsTest : public CliTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        demo();
    }
    // The '.0' in the expected strings comes from STARTNUMMER being read back as a real number.
    QString startNumbers() const {
        return stored(QStringLiteral("SELECT count(DISTINCT STARTNUMMER) || '/' || "
                                     "min(STARTNUMMER) || '/' || max(STARTNUMMER) FROM C_COMPDATA"))
            .toString();
    }
};

TEST_F(CliSquadsTest, DrawingSquadingAndClearingWithTheirExitCodes) {
    // Without --yes each clear prints its question and exits 1. Squads cannot be formed while
    // start numbers are missing, so the draw must come before squads form. A size of 7 is refused
    // by the data (1), while a non-number or a missing --size is a usage error (2). The numbers
    // printed after a clear are the 60 entries it touched.
    expectAnswers({
        {{"clear", "start-numbers"},
         1,
         "",
         "\"Wollen Sie die Startnummern wirklich löschen (Machen Sie es nicht, wenn der "
         "Wettkampf schon begonnen hat!)?\" (Löschen?)"},
        {{"clear", "start-numbers", "--yes"}, 0, "60", ""},
        {{"squads", "form", "--size", "6"},
         1,
         "",
         "Hier fehlt eine Startnummer! Rottenzuteilung abgebrochen!"},
        {{"--lang", "EN", "draw", "start-numbers", "--seed", "7"},
         0,
         "Start numbers drawn: 60 of 60",
         ""},
        {{"squads", "form", "--size", "7"}, 1, "", "Eingabe muss zwischen 1 und 6 liegen!"},
        {{"squads", "form", "--size", "x"}, 2, "", "--size takes a whole number"},
        {{"squads", "form"}, 2, "", "needs --size K"},
        {{"squads", "form", "--size", "4"},
         0,
         "Rotten wurden eingeteilt; Legen Sie nun die Rottenpositionen manuell fest!",
         ""},
        {{"clear", "squad-positions"}, 1, "", "Rottenpositionen wirklich löschen"},
        {{"clear", "squads", "--yes"}, 0, "60", ""},
        {{"squads", "sixes", "--seed", "3"}, 0, "10 Rotten zu sechs", ""},
        {{"draw", "start-numbers", "--seed", "-1"}, 2, "", "--seed takes a whole number"},
    });
    // The negative seed is rejected as a usage error before any draw, so the numbering drawn with
    // seed 7 is still complete.
    EXPECT_EQ(startNumbers(), QStringLiteral("60/1.0/60.0"));
    // Squads of six over 60 entries give 10 squads with every entry placed, and the largest
    // STARTNUMMERNEU is 6.
    EXPECT_EQ(stored(QStringLiteral("SELECT count(*) || '/' || max(ROTTE) || '/' || "
                                    "max(STARTNUMMERNEU) FROM C_COMPDATA WHERE ROTTE IS NOT NULL"))
                  .toString(),
              QStringLiteral("60/10/6.0"));
}

TEST_F(CliSquadsTest, ReorganisationAsksThenNumbersByResult) {
    // Without --yes the reorganisation stops at its question with exit 1 and changes nothing.
    expectAnswers({
        {{"reorganise-second-day"}, 1, "", "Haben Sie dies erledigt?\" (Abfrage?)"},
        {{"reorganise-second-day", "--yes"},
         0,
         "Daten sind nun reorganisiert; Drucken Sie nun die neuen Startlisten",
         ""},
    });
    // Reorganising renumbers the entries but keeps a complete numbering from 1 to 60.
    EXPECT_EQ(startNumbers(), QStringLiteral("60/1.0/60.0"));
    // The best total holds the top number and shoots in the last squad.
    EXPECT_EQ(stored(QStringLiteral("SELECT STARTNUMMER || '/' || ROTTE FROM C_COMPDATA ORDER BY "
                                    "TOTAL DESC, R8 DESC, R7 DESC, R6 DESC, R5 DESC, R4 DESC, "
                                    "R3 DESC, R2 DESC, R1 DESC, AUTOINCREASE LIMIT 1"))
                  .toString(),
              QStringLiteral("60.0/10"));
}

} // namespace
} // namespace tallyvex::test
