/*
 * Checks the class and nation statistics. computeClassStatistics counts how often each score was
 * hit per class, with averages, and writes its class rows to c_stat. computeNationStatistics
 * counts entries per nation across seven class slots. Each result is rendered as a report, and
 * cell() reads its text items by name and detail row.
 */
#include "data/cursor.h"
#include "data/tdm.h"
#include "session_fixture.h"
#include "statistics/competition_statistics.h"

using namespace tallyvex;
using namespace tallyvex::test;

namespace {

class StatisticsTest : public SessionTest {
protected:
    CompetitionKey kCompetition;

    // Keeps the LFN key, which entry() gives each entry as INOREF, so this must come first.
    void competition(int rounds, int clays) {
        Cursor& c = tdm().T_COMPETITION();
        add(c, {{"ROUNDS", rounds}, {"Anzahlwurfscheiben", clays}});
        kCompetition = c.asInt(QStringLiteral("LFN"));
    }
    void entry(const char* surname, const char* klasse, QVariantList rounds,
               const char* nation = "GER") {
        Cursor& c = tdm().T_CD();
        add(c, {{"INOREF", kCompetition},
                {"NACHNAME", surname},
                {"Klasse", QString::fromUtf8(klasse)},
                {"LLANDK", nation}});
        c.edit();
        for (int k = 0; k < rounds.size(); ++k)
            c.setValue(QStringLiteral("R%1").arg(k + 1), rounds[k]);
        c.post();
    }

    /// The texts of one detail row of a printout, by element name.
    static QString cell(const RenderedReport& r, int row, const QString& name) {
        int seen = -1;
        for (const TextItem* t : r.pages.at(0).all<TextItem>())
            if (t->name == name && ++seen == row)
                return t->text;
        return QStringLiteral("<none>");
    }
};

// Columns run from 25 hits down to 12. Class A has 97 hits, so D1 = 97/2 = 48,50 and D2 = 97/(2×2)
// = 24,25. Class G has 21 hits: 10,50 and 5,25.
TEST_F(StatisticsTest, ClassCountersAndAveragesForEveryClassRow) {
    competition(2, 25);
    entry("Adler", "A", {25, 24});
    entry("Berg", "A", {25, 23});
    // Six more classes: the seventh has counters of its own.
    for (const char* k : {"B", "C", "D", "E", "F"})
        entry("Cramer", k, {10, 10});
    entry("Dorn", "G", {20, 0});      // a round of 0 counts nowhere
    entry("Egger", "G", {60, 1, 30}); // 60 and 30 are more hits than 25 clays: no score at all
    const ClassStatistics s = computeClassStatistics(tdm().db(), kCompetition);
    ASSERT_EQ(s.rows.size(), 7u);
    // One c_stat row per class, holding running number, class and starters: 1A2 is class A with
    // two.
    EXPECT_EQ(tdm().db().scalar(QStringLiteral("SELECT group_concat(LFN || KLASSE || ANZAHL) "
                                               "FROM c_stat")),
              QStringLiteral("1A2,2B1,3C1,4D1,5E1,6F1,7G2"));

    ReportContext context;
    const RenderedReport r = renderClassStatistics(s, context);
    EXPECT_EQ(cell(r, 0, "HScore1"), "[25]");
    EXPECT_EQ(cell(r, 0, "HScore14"), "[12]");
    // Class A: 2 × 25, 1 × 24, 1 × 23; 97 hits over 2 starters and 2 rounds.
    EXPECT_EQ(cell(r, 0, "Score1"), "2");
    EXPECT_EQ(cell(r, 0, "Score2"), "1");
    EXPECT_EQ(cell(r, 0, "Score3"), "1");
    EXPECT_EQ(cell(r, 0, "D1"), "48,50");
    EXPECT_EQ(cell(r, 0, "D2"), "24,25");
    // Class G, the seventh: one 20 and one 1 (below the columns), 21 hits over 2 starters.
    EXPECT_EQ(cell(r, 6, "Score6"), "1");
    EXPECT_EQ(cell(r, 6, "D1"), "10,50");
    EXPECT_EQ(cell(r, 6, "D2"), "5,25");

    // The same again gives the same figures: every counter starts from 0.
    const ClassStatistics again = computeClassStatistics(tdm().db(), kCompetition);
    EXPECT_EQ(again.rows[0].hits, s.rows[0].hits);
    EXPECT_EQ(tdm().db().scalar(QStringLiteral("SELECT count(*) FROM c_stat")).toInt(), 7);
}

// Columns run from 50 down to 37. With no rounds D2 stays empty instead of dividing. Class B: 1
// hit over 2 starters prints as ,50.
TEST_F(StatisticsTest, FiftyClaysAverageFormatsAndEmptyDivisors) {
    competition(0, 50);
    entry("Adler", "A", {50, 37});
    entry("Berg", "B", {1});
    entry("Cramer", "B", {0});
    const ClassStatistics s = computeClassStatistics(tdm().db(), kCompetition);
    ReportContext english;
    english.language = QStringLiteral("EN");
    const RenderedReport r = renderClassStatistics(s, english);
    EXPECT_EQ(cell(r, 0, "HScore1"), "[50]");
    EXPECT_EQ(cell(r, 0, "HScore14"), "[37]");
    EXPECT_EQ(cell(r, 0, "Score1"), "1");
    EXPECT_EQ(cell(r, 0, "Score14"), "1");
    EXPECT_EQ(cell(r, 0, "D1"), "87,00") << "the system's separators, whatever the language";
    EXPECT_EQ(cell(r, 0, "D2"), "") << "no rounds: no average per round";
    EXPECT_EQ(cell(r, 1, "D1"), ",50") << "below 1 without a leading zero";
    EXPECT_EQ(cell(r, 0, "HClass"), "Class:");

    EXPECT_EQ(statisticsAverage(1234.5), "1.234,50");
    EXPECT_EQ(statisticsAverage(std::nullopt), "");
}

// Slots come out in the order the classes appear here. An eighth class gets none, so ITA's perSlot
// sums to 4 of its 5 entries. GERM counts as GER.
TEST_F(StatisticsTest, NationsByClassSlots) {
    competition(1, 25);
    entry("Adler", "Damen", {}, "GER");
    entry("Berg", "", {}, "AUT");          // no class: a slot like any other
    entry("Cramer", "Herren", {}, "GERM"); // stored as GER
    entry("Dorn", "", {}, "GER");
    for (const char* k : {"K4", "K5", "K6", "K7", "K8"})
        entry("Egger", k, {}, "ITA"); // K8 finds no slot: counted in the total only
    const NationStatistics s = computeNationStatistics(tdm().db(), kCompetition);
    EXPECT_EQ(s.total, 9);
    QStringList slots;
    for (const ClassSlot& c : s.slots)
        slots << QStringLiteral("%1=%2").arg(c.name).arg(c.entries);
    EXPECT_EQ(slots.join(','), "Damen=1,=2,Herren=1,K4=1,K5=1,K6=1,K7=1");
    ASSERT_EQ(s.rows.size(), 3u);
    EXPECT_EQ(s.rows[0].nation, "AUT");
    EXPECT_EQ(s.rows[1].nation, "GER");
    EXPECT_EQ(s.rows[1].entries, 3);
    EXPECT_EQ(s.rows[1].perSlot, (std::array<int, 7>{1, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(s.rows[2].entries, 5);
    EXPECT_EQ(s.rows[2].perSlot, (std::array<int, 7>{0, 0, 0, 1, 1, 1, 1}));

    const RenderedReport r = renderNationStatistics(s, ReportContext{});
    EXPECT_EQ(cell(r, 0, "RS1"), "Damen");
    EXPECT_EQ(cell(r, 0, "RS2"), "");
    // rx1 holds the total of 9, while rx3 and N3 hold figures of the second slot, the empty class.
    EXPECT_EQ(cell(r, 0, "rx1"), "9");
    EXPECT_EQ(cell(r, 0, "rx3"), "2");
    EXPECT_EQ(cell(r, 1, "N3"), "1") << "GER's entry without a class";
}

TEST_F(StatisticsTest, UnusedSlotsPrintNothing) {
    competition(1, 25);
    entry("Adler", "Damen", {}, "GER");
    const RenderedReport r =
        renderNationStatistics(computeNationStatistics(tdm().db(), kCompetition), {});
    EXPECT_EQ(cell(r, 0, "RS1"), "Damen");
    // With one slot used, the items of slots 2 to 7 are absent, not empty.
    for (const char* name : {"RS2", "N3", "rx3", "RS7", "N8", "rx8"})
        EXPECT_EQ(cell(r, 0, name), "<none>") << name;
}

} // namespace
