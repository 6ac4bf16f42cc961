/*
 * Checks that the final-sheet builders read flagged shooters from a prepared individual ranking.
 * finalSheetLine formats one referee line. finalSheetValues splits the rows flagged S1, SF1 or F1
 * into sheets of six in rank order. finalistBackNumbers gives finalists their back numbers. The
 * fixture fills the competitor table through entries(), which then runs prepareIndividualResults,
 * so each test reads ranked rows through ranking->entries(). The helpers reduce sheet lines to
 * surnames and snapshot stored places, so tests can show that building sheets moves neither the
 * grid row nor PLATZIERUNG.
 */
#include "data/cursor.h"
#include "data/tdm.h"
#include "reports/report_engine.h"
#include "results/final_sheets.h"
#include "results/result_operations.h"
#include "session_fixture.h"

using namespace tallyvex;
using namespace tallyvex::test;

namespace {

class FinalSheetTest : public SessionTest {
protected:
    /// Entries ranked by total, the best first: "S1" .. "Sn" with totals 100-i, each with the
    /// flags named for it.
    void entries(int n, const std::function<QStringList(int)>& flags) {
        // Every row gets INOREF 1 so the ranking of competition 1 takes them all; for n=3 the rows
        // are S1 (start 11, total 99), S2 (12, 98) and S3 (13, 97), so rank order equals insertion
        // order.
        Cursor& c = tdm().T_CD();
        for (int i = 1; i <= n; ++i) {
            add(c, {{"INOREF", 1},
                    {"Klasse", "Herren"},
                    {"NACHNAME", QStringLiteral("S%1").arg(i)},
                    {"VORNAME", "V"},
                    {"LLANDK", "GER"},
                    {"STARTNUMMER", 10 + i},
                    {"TOTAL", 100 - i}});
            // Flags are set in a second edit of the row just added; each named flag column becomes
            // true and the others keep their default.
            c.edit();
            for (const QString& f : flags(i))
                c.setValue(f, true);
            c.post();
        }
        // The ranking is rebuilt only after every row and flag is stored, replacing any earlier
        // one, so it sees the finished table.
        ranking = prepareIndividualResults(tdm(), 1, false);
    }

    // A line reads "number surname,first (country) Res.:total", so the second space-separated
    // field up to the comma is the surname; "11 S1,V (GER) Res.:99" gives "S1", and an unfilled
    // slot gives an empty name.
    static QStringList surnames(const ScoresheetValues& v) {
        QStringList out;
        for (const QString& line : v.shooters)
            out << line.section(QLatin1Char(' '), 1, 1).section(QLatin1Char(','), 0, 0);
        return out;
    }

    // Places come back in insertion order as strings, so a null place compares as an empty string.
    QStringList storedPlaces() {
        QStringList out;
        Statement& s = tdm().db().prepare("SELECT PLATZIERUNG FROM C_COMPDATA ORDER BY rowid");
        s.bindAll({});
        while (s.step())
            out << s.column(0).toString();
        return out;
    }

    std::unique_ptr<IndividualRanking> ranking;
};

TEST(FinalSheetLine, ReadsAsTheRefereeExpects) {
    // The leading number drops a zero fraction (12.0 gives "12", 12.5 stays), and null values
    // leave their fields blank while the fixed punctuation remains.
    EXPECT_EQ(finalSheetLine(12.0, "Berger", "Anna", "AUT", 118), "12 Berger,Anna (AUT) Res.:118");
    EXPECT_EQ(finalSheetLine(12.5, "Berger", "Anna", "AUT", 0), "12.5 Berger,Anna (AUT) Res.:0");
    EXPECT_EQ(finalSheetLine({}, "Berger", "Anna", {}, {}), " Berger,Anna () Res.:");
}

// With S1 on places 1-8, eight shooters fill one sheet of six and a second sheet of two plus four
// blanks; SF1 on 4, 5 and 9 fits one sheet; only S2 carries F1.
TEST_F(FinalSheetTest, EachSheetTakesItsFlaggedShootersInRankOrderSixToASheet) {
    // Eight for the shoot-off before the final, three for the one after, places 4, 5 and 9.
    entries(10, [](int i) {
        QStringList f;
        if (i <= 8)
            f << "S1";
        if (i == 4 || i == 5 || i == 9)
            f << "SF1";
        if (i == 2)
            f << "F1";
        return f;
    });
    Cursor& c = ranking->entries();
    c.moveTo(6);
    const auto before = finalSheetValues(c, FinalSheet::ShootOffBeforeFinal, "Cup", false);
    ASSERT_EQ(before.size(), 2u);
    EXPECT_EQ(surnames(before[0]), QStringList({"S1", "S2", "S3", "S4", "S5", "S6"}));
    EXPECT_EQ(surnames(before[1]), QStringList({"S7", "S8", "", "", "", ""}));
    EXPECT_EQ(before[0].shooters[0], "11 S1,V (GER) Res.:99");
    EXPECT_EQ(before[1].squad, "Stechen für Finale");
    EXPECT_EQ(c.recNo(), 6); // the grid's row stays where it was

    // This call passes true as the last argument, and its sheet reports dividingLines.
    const auto after = finalSheetValues(c, FinalSheet::ShootOffAfterFinal, "Cup", true);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(surnames(after[0]), QStringList({"S4", "S5", "S9", "", "", ""}));
    EXPECT_EQ(after[0].squad, "Shoot off");
    EXPECT_EQ(after[0].round, "-");
    EXPECT_EQ(after[0].stand, "-");
    EXPECT_EQ(after[0].compname, "Cup");
    EXPECT_TRUE(after[0].dividingLines);

    const auto final = finalSheetValues(c, FinalSheet::Final, "Cup", false);
    EXPECT_EQ(surnames(final[0]), QStringList({"S2", "", "", "", "", ""}));
    EXPECT_EQ(final[0].squad, "Finale");

    ReportContext context;
    // Rendering gives one page per sheet.
    EXPECT_EQ(renderFinalSheets(before, context).pages.size(), 2u);

    // Only the rows of the result filter count.
    ranking->applyFilter({"Damen", {}, {}});
    const auto none = finalSheetValues(ranking->entries(), FinalSheet::Final, "Cup", false);
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(surnames(none[0]), QStringList({"", "", "", "", "", ""}));
}

// Finalists count down from their number, so the best gets the highest; a finalist beyond the
// sixth keeps his qualification place, as place 8 does in the last case.
TEST_F(FinalSheetTest, FinalistsWearTheirPlaceInReverseAndNoPlaceIsWritten) {
    const struct {
        const char* what;
        QVector<int> finalists; ///< qualification places flagged F1
        QStringList numbers;
    } cases[] = {
        {"six finalists", {1, 2, 3, 4, 5, 6}, {"6", "5", "4", "3", "2", "1"}},
        {"five", {1, 2, 3, 4, 5}, {"5", "4", "3", "2", "1"}},
        {"three", {2, 4, 6}, {"3", "2", "1"}},
        {"places 1-5 and 7", {1, 2, 3, 4, 5, 7}, {"6", "5", "4", "3", "2", "1"}},
        {"a seventh keeps his place", {1, 2, 3, 4, 5, 6, 8}, {"6", "5", "4", "3", "2", "1", "8"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The old ranking is dropped before its rows are deleted, and entries() then builds a
        // fresh one.
        ranking.reset();
        tdm().db().run("DELETE FROM C_COMPDATA");
        entries(9,
                [&](int i) { return c.finalists.contains(i) ? QStringList{"F1"} : QStringList{}; });
        const QStringList places = storedPlaces();

        const std::vector<BackNumber> numbers = finalistBackNumbers(ranking->entries());
        QStringList got;
        for (const BackNumber& n : numbers)
            got << n.number;
        EXPECT_EQ(got, c.numbers);
        // The first number belongs to the best-ranked finalist, whose hits equal his total of 100
        // minus his place.
        EXPECT_EQ(numbers.front().lastName, QStringLiteral("S%1").arg(c.finalists.front()));
        EXPECT_EQ(numbers.front().hits, QString::number(100 - c.finalists.front()));

        ReportContext context;
        const RenderedReport r = renderFinalistBackNumbers(ranking->entries(), context);
        // Each back number gets its own page; the first page prints its number and then the
        // caption "FINALE".
        ASSERT_EQ(r.pages.size(), size_t(c.numbers.size()));
        QStringList printed;
        for (const TextItem* t : r.pages.front().all<TextItem>())
            if (t->name == QLatin1String("SquadCaption") || t->name == QLatin1String("Number"))
                printed << t->text;
        EXPECT_EQ(printed, QStringList({c.numbers.front(), "FINALE"}));
        EXPECT_EQ(storedPlaces(), places);
    }
}

} // namespace
