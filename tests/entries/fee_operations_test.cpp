/*
 * Tests for the fee helpers. amountText formats with the system number locale, and feeAmountText
 * adds two trailing spaces. The FeeTest fixture gives competition A the class fees Junioren 20 and
 * Allgemein 35 and a team fee of 50. feeWalk sets each entry's NG from its class fee, switches the
 * cursor to I_NN and reports the count and last class. feeSummary groups the entries by class with
 * counts and sums and adds teams times the team fee. feeSummaryTexts turns that into row texts.
 * withOnlyEntryVisible shows one entry for a callback and then restores the list.
 */
#include "data/values.h"
#include "entries/fee_operations.h"
#include "entries_fixture.h"

#include <stdexcept>

using namespace tallyvex;
using namespace tallyvex::test;

namespace {

// The separators are the system's, not the language of the windows.
TEST(FeeAmountText, OfficeFormatWithNoDigitBeforeTheSeparatorBelowOne) {
    struct Case {
        QLocale system;
        double amount;
        const char* text;
    };
    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale british(QLocale::English, QLocale::UnitedKingdom);
    // German writes 0.5 as ",50" and -0.25 as "-,25", with no digit before the separator. The C
    // locale groups and separates like British English.
    const Case cases[] = {
        {german, 0, ",00"},           {british, 0, ".00"},
        {german, 0.5, ",50"},         {german, 70, "70,00"},
        {german, 1234.5, "1.234,50"}, {british, 1234.5, "1,234.50"},
        {german, -0.25, "-,25"},      {QLocale::c(), 1234.5, "1,234.50"},
    };
    for (const Case& c : cases) {
        setNumberLocale(c.system);
        EXPECT_EQ(amountText(c.amount), QString::fromUtf8(c.text)) << c.amount;
        EXPECT_EQ(feeAmountText(c.amount), QString::fromUtf8(c.text) + "  ");
    }
    setNumberLocale(german);
}

/// Entries of competition A with a class and a fee typed earlier; the competition charges
/// Junioren 20 and Allgemein 35.
class FeeTest : public EntriesTest {
protected:
    void SetUp() override {
        EntriesTest::SetUp();
        // klasse and ng are parallel six-slot arrays; slots 2 to 5 stay empty with fee 0.
        // Nenngeldmanschaft is the team fee, so 2 teams add 100.
        CompetitionCopy& copy = session->setupToChange();
        copy.klasse = {QStringLiteral("Junioren"),
                       QStringLiteral("Allgemein"),
                       QString(),
                       QString(),
                       QString(),
                       QString()};
        copy.ng = {20, 35, 0, 0, 0, 0};
        copy.Nenngeldmanschaft = 50;
    }
    // The default fee of 99 shows whether feeWalk overwrote NG. A competition of 0 is not valid,
    // so the entry goes to competition A.
    qint64 entry(const QString& name, const QString& klasse, double fee = 99,
                 CompetitionKey competition = 0) {
        const qint64 key = addEntry(competition.isValid() ? competition : competitionA, name,
                                    QStringLiteral("Linz"));
        tdm().db().run(
            QStringLiteral("UPDATE C_COMPDATA SET Klasse = ?, NG = ? WHERE AUTOINCREASE = ?"),
            {klasse, fee, key});
        return key;
    }
    /// The list as the window opens it: numbered 1..N in last-name order.
    Cursor& openedList() {
        Cursor& cd = preparedEntries();
        renumberEntries(cd);
        return cd;
    }
    void addTeam(CompetitionKey competition) { add(tdm().T_TEAMS(), {{"INOREF", competition}}); }
    FeeSummary summary(Cursor& cd) {
        return feeSummary(cd, tdm().db(), competitionA, session->competition().Nenngeldmanschaft);
    }
};

// A1 goes from 99 to 35, A2 from 0 to 20, and A3's hand-typed 12.5 becomes 35. A4's "allgemein"
// matches no class exactly, so its 8 stays, and X in competition B keeps 99. The total is
// 35+20+35+8 = 98. lastClass is A4's class because A4 is numbered last.
TEST_F(FeeTest, WalkChargesEachClassItsFeeAndGroupsInRunningNumberOrder) {
    entry(QStringLiteral("A1"), QStringLiteral("Allgemein"));
    entry(QStringLiteral("A2"), QStringLiteral("Junioren"), 0);
    entry(QStringLiteral("A3"), QStringLiteral("Allgemein"), 12.5); // typed by hand
    entry(QStringLiteral("A4"), QStringLiteral("allgemein"), 8);    // no fee line: kept
    entry(QStringLiteral("X"), QStringLiteral("Allgemein"), 99, competitionB);
    Cursor& cd = openedList();
    // Setting I_KL shows that feeWalk switches the list to I_NN whatever its order was.
    cd.setIndexName(QStringLiteral("I_KL")); // whatever order the list shows

    const FeeWalkResult walk = feeWalk(cd, session->competition());
    EXPECT_EQ(walk.entries, 4);
    EXPECT_EQ(walk.lastClass, QStringLiteral("allgemein"));
    EXPECT_EQ(cd.indexName(), QStringLiteral("I_NN"));
    EXPECT_EQ(rows(cd, "NACHNAME", "NG"), (QStringList{"A1 35", "A2 20", "A3 35", "A4 8"}));
    EXPECT_EQ(tdm().db().scalar(QStringLiteral("SELECT NG FROM C_COMPDATA WHERE INOREF = ?"),
                                {competitionB}),
              99.0);

    const FeeSummary s = summary(cd);
    ASSERT_EQ(s.groups.size(), 3u);
    EXPECT_EQ(s.groups[0].className, QStringLiteral("Allgemein"));
    EXPECT_EQ(s.groups[0].entries, 2);
    EXPECT_EQ(s.groups[0].fees, 70.0);
    EXPECT_EQ(s.groups[1].className, QStringLiteral("Junioren"));
    EXPECT_EQ(s.totalEntries, 4);
    EXPECT_EQ(s.totalFees, 98.0);
    EXPECT_EQ(s.teams, 0);

    // Class labels get a leading space, and sums get two trailing spaces. The total label is "
    // Summe:" in German and "  Total:" in English.
    const FeeSummaryTexts t = feeSummaryTexts(s, false);
    ASSERT_EQ(t.classRows.size(), 3u);
    EXPECT_EQ(t.classRows[0].klasse, QStringLiteral(" Allgemein"));
    EXPECT_EQ(t.classRows[0].count, QStringLiteral("2"));
    EXPECT_EQ(t.classRows[0].sum, QStringLiteral("70,00  "));
    EXPECT_EQ(t.classRows[2].sum, QStringLiteral("8,00  "));
    EXPECT_FALSE(t.hasTeams);
    EXPECT_EQ(t.total.klasse, QStringLiteral("  Summe:"));
    EXPECT_EQ(t.total.sum, QStringLiteral("98,00  "));
    EXPECT_EQ(feeSummaryTexts(s, true).total.klasse, QStringLiteral("  Total:"));
}

// Two of the three teams belong to competition A. They add 2 × 50 to the fees but nothing to the
// entry count, so the total is 99+20+100 = 219. The entry without a class forms its own group,
// labelled " ".
TEST_F(FeeTest, TeamsAddTheirFeeButNotTheirCountAndAnEmptyClassIsAGroup) {
    entry(QStringLiteral("A1"), QString());
    entry(QStringLiteral("A2"), QStringLiteral("Junioren"));
    addTeam(competitionA);
    addTeam(competitionA);
    addTeam(competitionB);
    Cursor& cd = openedList();
    feeWalk(cd, session->competition());
    const FeeSummary s = summary(cd);
    EXPECT_EQ(s.teams, 2);
    EXPECT_EQ(s.totalEntries, 2);
    EXPECT_EQ(s.totalFees, 219.0) << "the entry without a class keeps its 99";
    const FeeSummaryTexts t = feeSummaryTexts(s, false);
    EXPECT_EQ(t.classRows[0].klasse, QStringLiteral(" "));
    ASSERT_TRUE(t.hasTeams);
    EXPECT_EQ(t.teams.klasse, QStringLiteral(" Teams:"));
    EXPECT_EQ(t.teams.count, QStringLiteral("2"));
    EXPECT_EQ(t.teams.sum, QStringLiteral("100,00  "));
}

TEST_F(FeeTest, EveryClassCountsInTheTotalHoweverManyThereAre) {
    // 25 classes, the first six with fees from the competition, the others without a fee line
    // and so keeping the 7 they were charged; every class has two entries.
    CompetitionCopy& copy = session->setupToChange();
    // Classes K00 to K05 get fees 10 to 60.
    for (int i = 0; i < 6; ++i) {
        copy.klasse[size_t(i)] = QStringLiteral("K%1").arg(i, 2, 10, QLatin1Char('0'));
        copy.ng[size_t(i)] = 10 * (i + 1);
    }
    // Entries are added for K00 to K24, two per class, each first charged 7.
    for (int i = 0; i < 25; ++i)
        for (int j = 0; j < 2; ++j)
            entry(QStringLiteral("N%1%2").arg(i, 2, 10, QLatin1Char('0')).arg(j),
                  QStringLiteral("K%1").arg(i, 2, 10, QLatin1Char('0')), 7);
    Cursor& cd = openedList();
    feeWalk(cd, copy);
    const FeeSummary s = summary(cd);
    ASSERT_EQ(s.groups.size(), 25u);
    EXPECT_EQ(s.groups[24].className, QStringLiteral("K24"));
    EXPECT_EQ(s.totalEntries, 50);
    // The total is 2 × 210 = 420 for the six priced classes plus 19 × 2 × 7 = 266 for the rest,
    // giving 686. The texts show only kFeeRowsShown class rows, but the total still counts all 50
    // entries.
    EXPECT_EQ(s.totalFees, 2 * (10 + 20 + 30 + 40 + 50 + 60) + 19 * 2 * 7);
    const FeeSummaryTexts t = feeSummaryTexts(s, false);
    EXPECT_EQ(t.classRows.size(), size_t(kFeeRowsShown));
    EXPECT_EQ(t.total.count, QStringLiteral("50"));
    EXPECT_EQ(t.total.sum, QStringLiteral("686,00  "));
}

TEST_F(FeeTest, OnlyOneEntryVisibleForTheWorkAndTheListAsBeforeEvenWhenItFails) {
    entry(QStringLiteral("A1"), QStringLiteral("Allgemein"));
    const qint64 chosen = entry(QStringLiteral("A2"), QStringLiteral("Junioren"));
    entry(QStringLiteral("A3"), QStringLiteral("Allgemein"));
    Cursor& cd = openedList();
    const QString before = cd.filterText();
    // Runs the work once cleanly and once throwing. In both runs the work sees only A2 as one
    // record, and afterwards the filter, the count of 3 and the row on the chosen entry are back.
    const auto visibleDuringWork = [&](bool fail) {
        int seen = -1;
        QString name;
        const auto work = [&] {
            seen = cd.recordCount();
            name = cd.asString(QStringLiteral("NACHNAME"));
            if (fail)
                throw std::runtime_error("printer gone");
        };
        if (fail)
            EXPECT_THROW(withOnlyEntryVisible(cd, chosen, work), std::runtime_error);
        else
            EXPECT_TRUE(withOnlyEntryVisible(cd, chosen, work));
        EXPECT_EQ(seen, 1);
        EXPECT_EQ(name, QStringLiteral("A2"));
        EXPECT_EQ(cd.filterText(), before);
        EXPECT_EQ(cd.recordCount(), 3);
        EXPECT_EQ(cd.asInt(QStringLiteral("AUTOINCREASE")), chosen);
        // The next renumbering counts every entry again.
        EXPECT_EQ(renumberEntries(cd), 3);
    };
    visibleDuringWork(false);
    visibleDuringWork(true);
    // For a key with no entry the call returns false, and the work, which would fail the test,
    // never runs.
    EXPECT_FALSE(withOnlyEntryVisible(cd, 9999, [] { FAIL() << "ran for a missing entry"; }));
}

} // namespace
