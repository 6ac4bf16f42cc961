/*
 * Checks that the scores commands store round results for the demo's entry 1, recompute the totals
 * after each change and refuse values the competition cannot hold. SetUp loads the demo. entry1
 * reads any SQL expression over the row with AUTOINCREASE 1, so one string can compare several
 * columns after the commands have run. The last test switches the competition to sporting and to
 * repeated series through the competitions command and checks how the scores commands follow.
 */
#include "cli_fixture.h"

namespace tallyvex::test {
namespace {

class CliScoresTest : public CliTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        demo();
    }
    // fields is put into the SQL text as it stands, so callers pass expressions. Joining a NULL
    // column with || makes the whole result NULL, which is why callers wrap columns that may be
    // NULL in quote().
    QString entry1(const char* fields) const {
        return stored(QStringLiteral("SELECT %1 FROM C_COMPDATA WHERE AUTOINCREASE = 1")
                          .arg(QLatin1String(fields)))
            .toString();
    }
};

TEST_F(CliScoresTest, EachChangeRunsTheTotalsRuleInTheOrderGiven) {
    // Worked totals: R1 to R3 of 24, 25 and 23 give TOTAL 72. FINALE 23 makes TOTAL3 95, and
    // STECHENFINALE 2 makes TOTAL4 97. Clearing FINALE zeroes TOTAL3 and TOTAL4, after which a
    // shoot-off final is refused because the final result is missing. Unknown columns, values that
    // are not numbers and unknown keys are refused with 1. So is a series command when the
    // competition has no repetition.
    expectAnswers({
        {{"scores", "set", "1", "ABZUG=", "R1=24", "R2=25", "R3=23", "R4=", "R5="},
         0,
         "TOTAL 72, TOTAL2 0, TOTAL3 0, TOTAL4 0",
         ""},
        {{"scores", "set", "1", "FINALE=23", "STECHENFINALE=2"},
         0,
         "TOTAL 72, TOTAL2 0, TOTAL3 95, TOTAL4 97",
         ""},
        {{"scores", "set", "1", "FINALE="}, 0, "TOTAL3 0, TOTAL4 0", ""},
        {{"scores", "set", "1", "STECHENFINALE=3"}, 1, "", "fehlt das Finalergebnis"},
        {{"scores", "set", "1", "NUMBER=3"}, 1, "", "NUMBER ist keine Spalte"},
        {{"scores", "set", "1", "R1=x"}, 1, "", "ConversionError ==>"},
        {{"scores", "set", "999", "R1=1"}, 1, "", "keinen Eintrag mit dem Schlüssel 999"},
        {{"scores", "series", "1", "7"}, 1, "", "nur in einem Wettkampf mit Wiederholung"},
        {{"scores", "list", "--format", "csv", "--order", "Klasse"},
         0,
         "AUTOINCREASE,NUMBER,NACHNAME,VORNAME,STARTNUMMER,ROTTE,LLANDK,VBN,R1,",
         ""},
    });
    // Only accepted commands changed the row: FINALE was cleared to NULL, and STECHENFINALE keeps
    // 2 because setting it to 3 was refused.
    EXPECT_EQ(entry1("TOTAL || '/' || quote(FINALE) || '/' || STECHENFINALE"),
              QStringLiteral("72/NULL/2"));
}

// The demo competition shoots five rounds of 25 clays: what it cannot hold is refused, and the
// first refusal leaves the whole command undone.
TEST_F(CliScoresTest, ValuesTheCompetitionDoesNotHaveAreRefused) {
    // A deduction of 125, five full rounds, is accepted and 126 is refused. With R1 24 and R2 25
    // the last case gives TOTAL 49 − 125 = −76 and TOTAL3 −76 + 25 = −51. ABZUGWO must name an
    // existing round. TOTAL and TOTAL3 cannot be set at all. The empty R6= is taken in the last
    // case.
    expectAnswers({
        {{"scores", "set", "1", "R1=24", "R2=25",
          "R3=", "R4=", "R5=", "ABZUG=", "STECHEN=", "FINALE=", "STECHENFINALE="},
         0,
         "TOTAL 49,",
         ""},
        {{"scores", "set", "1", "R1=20", "R6=20"},
         1,
         "",
         "R6: Runde 6 gibt es nicht, der Wettkampf hat 5 Runden."},
        {{"--lang", "EN", "scores", "set", "1", "R6=20"},
         1,
         "",
         "R6: There is no round 6, the competition has 5 rounds."},
        {{"scores", "set", "1", "R4=30"}, 1, "", "R4: 30 Treffer sind nicht möglich"},
        {{"scores", "set", "1", "R4=-3"}, 1, "", "R4: -3 Treffer sind nicht möglich"},
        {{"scores", "set", "1", "TOTAL=500"}, 1, "", "TOTAL wird aus Runden"},
        {{"scores", "set", "1", "TOTAL3="}, 1, "", "TOTAL3 wird aus Runden"},
        {{"scores", "set", "1", "ABZUG=126"}, 1, "", "ABZUG: ein Abzug von 126"},
        {{"scores", "set", "1", "ABZUGWO=6"}, 1, "", "ABZUGWO: Runde 6 gibt es nicht"},
        {{"scores", "set", "1", "STECHEN=-1"}, 1, "", "STECHEN: -1 Treffer"},
        {{"scores", "set", "1", "FINALE=26"}, 1, "", "FINALE: 26 Treffer"},
        {{"scores", "set", "1", "STECHENFINALE=26"}, 1, "", "STECHENFINALE: 26 Treffer"},
        {{"scores", "set", "1", "R6=", "ABZUG=125", "ABZUGWO=5", "FINALE=25"},
         0,
         "TOTAL -76, TOTAL2 0, TOTAL3 -51, TOTAL4 0",
         ""},
    });
    // R1 is still 24 although a refused command had set it to 20, and R6 and R4 stay NULL.
    EXPECT_EQ(entry1("R1 || '/' || quote(R6) || '/' || quote(R4)"), QStringLiteral("24/NULL/NULL"));
}

TEST_F(CliScoresTest, SeriesAndSportingNamesFollowTheCompetition) {
    // A round name set on a sporting competition shows in the English list. Once REDO is on,
    // scores set is refused with a pointer to the series command. Series values are named M1, M2
    // and so on in messages, and nine values are a usage error. The accepted series answers with
    // R1 to R8.
    expectAnswers({
        {{"competitions", "set", "1", "ISSPORTING=true", "R2=Hochhaus"}, 0, "", ""},
        {{"--lang", "EN", "scores", "list"}, 0, "Hochhaus:", ""},
        {{"competitions", "set", "1", "REDO=true"}, 0, "", ""},
        {{"scores", "set", "1", "R1=3"}, 1, "", "scores series ENTRY"},
        {{"scores", "series", "1", "7", "", "9", "0", "7"},
         0,
         "R1 9, R2 7, R3 7, R4 , R5 , R6 , R7 , R8",
         ""},
        {{"scores", "series", "1", "8", "9", "x"}, 1, "", "Eingabe fehlerhaft (M3: \"x\")"},
        {{"scores", "series", "1", "8", "26"}, 1, "", "M2: 26 Treffer sind nicht möglich"},
        {{"scores", "series", "1", "1", "2", "3", "4", "5", "6", "7", "8", "9"},
         2,
         "",
         "Usage: tallyvex-cli scores series"},
    });
    // The refused series commands after the accepted one left R1 9, R3 7 and R4 NULL as that one
    // stored them.
    EXPECT_EQ(entry1("R1 || '/' || R3 || '/' || quote(R4)"), QStringLiteral("9/7/NULL"));
}

} // namespace
} // namespace tallyvex::test
