/*
 * Checks the score-entry rules. totalsOf turns rounds, penalty, shoot-offs and final into four
 * totals. readSeries and storeSeries turn typed series into rounds, largest first, and
 * scoreRefusal and checkScore hold values to what the competition allows. scoreEntryColumns builds
 * the entry grid. The cursor tests run these on stored rows: prepareScoreEntry opens one
 * competition's entries, a TotalsOnChange rule bound to that cursor recomputes totals while a
 * score is edited, and stored() reads the posted row back by SQL.
 */
#include "data/cursor.h"
#include "data/errors.h"
#include "data/tdm.h"
#include "scoring/score_checks.h"
#include "scoring/score_operations.h"
#include "scoring/totals_rule.h"
#include "session_fixture.h"

using namespace tallyvex;
using namespace tallyvex::test;

namespace {

// TOTAL is the rounds minus the penalty (24+25+23−1=71). TOTAL2 adds a positive shoot-off to it
// (49+3=52). TOTAL3 adds a positive final (110+23=133). TOTAL4 adds the later shoot-off to TOTAL3
// (133+2=135) and stays 0 without a final.
TEST(TotalsRule, EveryTotalFromItsOwnValues) {
    struct Case {
        const char* what;
        ScoreValues in;
        Totals out;
    } cases[] = {
        {"three rounds, no penalty", {{24, 25, 23}}, {72, 0, 0, 0}},
        {"a penalty lowers the total", {{24, 25, 23}, 1}, {71, 0, 0, 0}},
        {"a negative penalty raises it", {{24, 25, 23}, -1}, {73, 0, 0, 0}},
        {"a shoot-off of 0 gives TOTAL2 0, not TOTAL", {{24, 25}, 0, 0}, {49, 0, 0, 0}},
        {"shoot-off before the final", {{24, 25}, 0, 3}, {49, 52, 0, 0}},
        {"final", {{25, 25, 20, 20, 20}, 0, 0, 23}, {110, 0, 133, 0}},
        {"final and shoot-off after it", {{25, 25, 20, 20, 20}, 0, 0, 23, 2}, {110, 0, 133, 135}},
        // A shoot-off after the final without a final makes no total at all.
        {"shoot-off after the final alone", {{25, 25, 20, 20, 20}, 0, 0, 0, 2}, {110, 0, 0, 0}},
        {"a negative final counts as none", {{25}, 0, -2, -1, 4}, {25, 0, 0, 0}},
        {"all eight rounds", {{1, 2, 3, 4, 5, 6, 7, 8}, 2}, {34, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(totalsOf(c.in), c.out) << c.what;
}

// Empty texts and zeros are dropped and the rest sorted, so 7, empty, 9, 0, 7 becomes 9, 7, 7.
// badField is -1 when every text was taken.
TEST(SeriesInput, LargestFirstSkippingEmptyAndZero) {
    const ScoreLimits limits{5, 25};
    const SeriesInput in = readSeries({"7", "", "9", "0", "7", "", "", ""}, limits, false);
    EXPECT_EQ(in.badField, -1);
    EXPECT_EQ(in.rounds, (std::array<qint64, 8>{9, 7, 7, 0, 0, 0, 0, 0}));
    // More series than rounds: a repeated series is no round beyond the competition's.
    EXPECT_EQ(readSeries({"3", "4", " 12 ", "5", "6", "7", "", ""}, limits, false).rounds,
              (std::array<qint64, 8>{12, 7, 6, 5, 4, 3, 0, 0}));

    // A text that is no whole number stops there, whatever came before it.
    EXPECT_EQ(readSeries({"8", "9", "x", "", "", "", "", ""}, limits, false).badField, 2);
    const SeriesInput bad = readSeries({"", "", "", "", "", "", "", "2.5"}, limits, false);
    EXPECT_EQ(bad.badField, 7);
    EXPECT_EQ(bad.refusal, QStringLiteral("Eingabe fehlerhaft"));

    // So do hits a round cannot hold, named by the series field.
    EXPECT_EQ(readSeries({"3", "-4", "12"}, limits, false).badField, 1);
    // With true the refusal comes in English, with false in German as above. The series at index 1
    // is named M2 in the text.
    const SeriesInput tooMany = readSeries({"3", "26"}, limits, true);
    EXPECT_EQ(tooMany.badField, 1);
    EXPECT_EQ(tooMany.refusal,
              QStringLiteral("M2: 26 hits are not possible, a round has 25 clays."));
    EXPECT_EQ(readSeries({"50"}, ScoreLimits{5, 50}, false).badField, -1);
}

// scoreRefusal returns an empty text to accept and a message to refuse, and matches field names
// regardless of case. With five rounds of 25 clays, a penalty may reach 125, the penalty's round
// runs 1 to 5 and a shoot-off 0 to 25.
TEST(ScoreRefusal, ValuesTheCompetitionDoesNotHave) {
    const ScoreLimits five{5, 25};
    const struct {
        const char* field;
        QVariant value;
        bool refused;
    } cases[] = {
        {"R5", 25, false},
        {"R1", 0, false},
        {"R6", 20, true},          // a round the competition does not shoot
        {"r6", 0, true},           // not even a zero
        {"R6", QVariant(), false}, // emptying it is right
        {"R8", "", false},
        {"R1", 26, true},
        {"R1", -3, true},
        {"R2", "30", true},    // as the command line hands it over
        {"R2", "x", false},    // left to the field's conversion
        {"ABZUG", 125, false}, // every clay of the competition
        {"ABZUG", 126, true},
        {"ABZUG", -1, true},
        {"ABZUGWO", 5, false},
        {"ABZUGWO", 6, true},
        {"ABZUGWO", 0, true},
        {"STECHEN", -1, true},
        {"STECHEN", 25, false},
        {"STECHEN", 26, true},
        {"FINALE", 26, true},
        {"FINALE", -2, true},
        {"STECHENFINALE", 26, true},
        {"STECHENFINALE", 3, false},
        {"TOTAL", 500, true}, // the totals are computed, never typed
        {"TOTAL3", QVariant(), true},
        {"Klasse", 99, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!scoreRefusal(five, QLatin1String(c.field), c.value, false).isEmpty(), c.refused)
            << c.field << " " << c.value.toString().toStdString();

    EXPECT_FALSE(!scoreRefusal(ScoreLimits{5, 50}, "R2", 50, false).isEmpty());
    // The message keeps a {field} placeholder. checkScore below puts the field's name there and
    // throws RangeError instead of returning the text.
    EXPECT_EQ(scoreRefusal(five, "R6", 20, false),
              QStringLiteral("{field}: Runde 6 gibt es nicht, der Wettkampf hat 5 Runden."));
    EXPECT_EQ(scoreRefusal(five, "R6", 20, true),
              QStringLiteral("{field}: There is no round 6, the competition has 5 rounds."));
    EXPECT_EQ(scoreRefusal(five, "R1", 30, false),
              QStringLiteral("{field}: 30 Treffer sind nicht möglich, eine Runde hat 25 "
                             "Wurfscheiben."));
    try {
        checkScore(five, "ABZUG", 200, true);
        ADD_FAILURE() << "a penalty beyond every clay was taken";
    } catch (const RangeError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("ABZUG: a penalty of 200 is not possible, the "
                                              "competition has 125 clays (5 rounds of 25)."));
    }
}

// R1 to R8 sit at indexes 7 to 14. Sporting names from copy.R replace their titles with a colon
// added. REDO hides everything but the number, the names and the eight rounds.
TEST(ScoreEntryColumns, SportingNamesAndTheSeriesGrid) {
    CompetitionCopy copy;
    QVector<ListColumn> c = scoreEntryColumns(copy);
    ASSERT_EQ(c.size(), 31);
    EXPECT_EQ(c[7].title(false), QStringLiteral("R1"));
    EXPECT_EQ(c[22].title(true), QStringLiteral("S/o-2"));
    EXPECT_EQ(c[22].title(false), QStringLiteral("Shoot of Final"));

    copy.ISSPORTING = true;
    copy.R = {"Tor", "Hochhaus", "", "", "", "", "", "Platz 8"};
    c = scoreEntryColumns(copy);
    EXPECT_EQ(c[8].title(false), QStringLiteral("Hochhaus:"));
    EXPECT_EQ(c[14].title(true), QStringLiteral("Platz 8:"));
    EXPECT_EQ(c[7].width, 55);

    copy.REDO = true;
    QStringList shown;
    for (const ListColumn& col : scoreEntryColumns(copy))
        if (!col.hidden)
            shown << col.field;
    EXPECT_EQ(shown, (QStringList{"NUMBER", "NACHNAME", "VORNAME", "R1", "R2", "R3", "R4", "R5",
                                  "R6", "R7", "R8"}));

    // A computed total has no sort index. isScoreEntryField ignores case and refuses fields that
    // hold no score.
    EXPECT_EQ(scoreOrderForField(QStringLiteral("Klasse")), QStringLiteral("I_KL"));
    EXPECT_EQ(scoreOrderForField(QStringLiteral("STARTNUMMER")), QStringLiteral("I_SS"));
    EXPECT_TRUE(scoreOrderForField(QStringLiteral("TOTAL")).isEmpty());
    EXPECT_FALSE(isScoreEntryField(QStringLiteral("NUMBER")));
    EXPECT_TRUE(isScoreEntryField(QStringLiteral("r3")));
    EXPECT_FALSE(isScoreEntryField(QStringLiteral("NG")));
}

/// The score-entry cursor over a few entries of competition 1 (and one of competition 2).
class ScoreCursorTest : public SessionTest {
protected:
    // Stored on a private cursor so the score-entry cursor later finds the row. Returns the
    // AUTOINCREASE key that stored() selects by.
    qint64 addEntry(CompetitionKey competition, double start) {
        auto c = tdm().privateCursor(QStringLiteral("C_COMPDATA"), QStringLiteral("fixture"));
        add(*c, {{"INOREF", competition}, {"STARTNUMMER", start}});
        return c->asInt(QStringLiteral("AUTOINCREASE"));
    }
    // Reads through SQL, so a test sees what post wrote rather than what the cursor holds.
    QString stored(qint64 entry, const char* fields) {
        return tdm()
            .db()
            .scalar(QStringLiteral("SELECT %1 FROM C_COMPDATA WHERE AUTOINCREASE = ?")
                        .arg(QLatin1String(fields)),
                    {entry})
            .toString();
    }
};

TEST_F(ScoreCursorTest, TheRuleRunsOnEveryChangeOfAScoreAndIsStoredWithTheRow) {
    addEntry(1, 2);
    const qint64 entry = addEntry(1, 1);
    addEntry(2, 0);
    // Competition 2's entry is left out, and start-number order puts the cursor on start number 1
    // first.
    auto t44 = prepareScoreEntry(tdm(), 1);
    EXPECT_EQ(t44->recordCount(), 2);
    EXPECT_EQ(t44->asInt(QStringLiteral("AUTOINCREASE")), entry) << "start-number order";
    TotalsOnChange rule(*t44);

    const char* totals = "TOTAL || '/' || TOTAL2 || '/' || TOTAL3 || '/' || TOTAL4";
    t44->edit();
    for (const auto& [field, value] : {std::pair{"R1", 25},
                                       {"R2", 25},
                                       {"R3", 20},
                                       {"R4", 20},
                                       {"R5", 20},
                                       {"FINALE", 23},
                                       {"STECHENFINALE", 2}})
        t44->setValue(QLatin1String(field), value);
    // The rule has computed this during the edit, before post: 110+23=133, +2=135.
    EXPECT_EQ(t44->asInt(QStringLiteral("TOTAL4")), 135);
    t44->post();
    EXPECT_EQ(stored(entry, totals), QStringLiteral("110/0/133/135"));

    // Emptying the final empties both of its totals.
    t44->edit();
    t44->setValue(QStringLiteral("FINALE"), QVariant());
    t44->post();
    EXPECT_EQ(stored(entry, totals), QStringLiteral("110/0/0/0"));

    // A total typed by hand stays until a score changes; the penalty's round alone changes
    // nothing.
    t44->edit();
    t44->setValue(QStringLiteral("TOTAL"), 7);
    t44->setValue(QStringLiteral("ABZUGWO"), 3);
    t44->post();
    EXPECT_EQ(stored(entry, totals), QStringLiteral("7/0/0/0"));
    t44->edit();
    // A penalty change recomputes every total from the rounds, dropping the typed 7: 110−1=109.
    t44->setValue(QStringLiteral("ABZUG"), 1);
    t44->post();
    EXPECT_EQ(stored(entry, totals), QStringLiteral("109/0/0/0"));
}

// Stored zeros become NULL and TOTAL is left alone. seriesTexts shows a stored zero, as in R4, as
// an empty text.
TEST_F(ScoreCursorTest, ASeriesIsStoredLargestFirstAndLeavesTheTotals) {
    const qint64 entry = addEntry(1, 1);
    tdm().db().run(QStringLiteral("UPDATE C_COMPDATA SET R1 = 3, R4 = 0, R6 = 5, TOTAL = 44"));
    auto t44 = prepareScoreEntry(tdm(), 1);
    EXPECT_EQ(seriesTexts(*t44), (QStringList{"3", "", "", "", "", "5", "", ""}));
    storeSeries(*t44,
                readSeries({"7", "", "9", "0", "7", "", "", ""}, ScoreLimits{}, false).rounds);
    EXPECT_EQ(stored(entry, "R1 || '/' || R2 || '/' || R3 || '/' || quote(R4) || '/' || "
                            "quote(R8) || '/' || TOTAL"),
              QStringLiteral("9/7/7/NULL/NULL/44"));
}

} // namespace
