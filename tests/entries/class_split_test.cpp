/*
 * Tests splitting one competition's entries into classes by result. classSplitSizes shares n
 * entries over k classes, and prepareClassSplit puts the entries in split order.
 * classSplitOverview and classSplitPreview show the outcome, and applyClassSplit writes the class
 * names. The fixture writes TOTAL, STECHEN and rounds straight into C_COMPDATA, so each order can
 * be set up exactly. Further tests cover classPreviewLine, setEntryClass and classListNames.
 */
#include "data/errors.h"
#include "entries/class_split.h"
#include "entries_fixture.h"

using namespace tallyvex;
using namespace tallyvex::test;

namespace {

TEST(ClassSplitSizes, SharesOutEntriesAndNeverLeavesTheBestClassEmpty) {
    struct Case {
        int n, k;
        std::array<int, 4> sizes;
    };
    // Unused classes get 0 among the four slots. Remainders land differently by case: 9 in 4 gives
    // 3, 2, 2, 2, but 7 in 4 gives 1, 2, 2, 2.
    const Case cases[] = {
        {9, 2, {5, 4, 0, 0}},  {9, 3, {3, 3, 3, 0}},  {9, 4, {3, 2, 2, 2}},
        {10, 2, {5, 5, 0, 0}}, {10, 3, {4, 3, 3, 0}}, {10, 4, {4, 2, 2, 2}},
        {6, 2, {3, 3, 0, 0}},  {6, 3, {2, 2, 2, 0}},  {6, 4, {3, 1, 1, 1}}, // not 0, 2, 2, 2
        {2, 2, {1, 1, 0, 0}},  {2, 3, {0, 1, 1, 0}},  {2, 4, {2, 0, 0, 0}}, // fewer than k
        {7, 2, {3, 4, 0, 0}},  {7, 3, {3, 2, 2, 0}},  {7, 4, {1, 2, 2, 2}},
        {5, 2, {3, 2, 0, 0}},  {0, 3, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(classSplitSizes(c.n, c.k), c.sizes) << c.n << " in " << c.k;
    // Class counts from 2 to 4 are accepted, while 1 and 5 throw a RangeError.
    EXPECT_THROW(classSplitSizes(10, 5), RangeError);
    EXPECT_THROW(classSplitSizes(10, 1), RangeError);
}

TEST(ClassPreviewLine, PositionNameDotsAndTotal) {
    const QString dots31(31, QLatin1Char('.'));
    struct Case {
        int position;
        const char* last;
        QVariant total;
        QString line;
    };
    // Dots fill the line up to 50 characters, and the total follows in three places, padded on the
    // left with a dot. For example, "0001 MEIER Hans,AUT" is 19 characters, so 31 dots bring it to
    // 50 and 97 is written as ".97".
    const Case cases[] = {
        {1, "MEIER", 97, QStringLiteral("0001 MEIER Hans,AUT") + dots31 + QStringLiteral(".97")},
        {12, "MEIER", 100, QStringLiteral("0012 MEIER Hans,AUT") + dots31 + QStringLiteral("100")},
        {3, "MEIER", 99, QStringLiteral("0003 MEIER Hans,AUT") + dots31 + QStringLiteral(".99")},
        // No total: counted as 0 for the dot, printed as nothing.
        {2, "MEIER", QVariant(), QStringLiteral("0002 MEIER Hans,AUT") + dots31 + QLatin1Char('.')},
        // From 1000 on the position is left out.
        {1000, "MEIER", 120,
         QStringLiteral("MEIER Hans,AUT") + QString(36, QLatin1Char('.')) + QStringLiteral("120")},
        // A line already 50 long gets no dots.
        {1, "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJ", 105,
         QStringLiteral("0001 ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJ Hans,AUT105")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(classPreviewLine(c.position, QLatin1String(c.last), QStringLiteral("Hans"),
                                   QStringLiteral("AUT"), c.total),
                  c.line);
}

/// Entries of competition A with totals, shoot-off points and rounds set directly.
class ClassSplitTest : public EntriesTest {
protected:
    qint64 entry(const QString& name, QVariant total, QVariant stechen = {},
                 std::initializer_list<int> rounds = {}, CompetitionKey competition = 0) {
        // Unless a valid key is passed, the entry goes to competitionA.
        const qint64 key = addEntry(competition.isValid() ? competition : competitionA, name,
                                    QStringLiteral("Graz"));
        QVariantList values{total, stechen};
        // The rounds fill R1, R2 and so on in the order given, all in the same UPDATE, keyed by
        // AUTOINCREASE.
        QString sql = QStringLiteral("UPDATE C_COMPDATA SET TOTAL = ?, STECHEN = ?");
        int r = 1;
        for (int v : rounds) {
            sql += QStringLiteral(", R%1 = ?").arg(r++);
            values << v;
        }
        values << key;
        tdm().db().run(sql + QStringLiteral(" WHERE AUTOINCREASE = ?"), values);
        return key;
    }
    /// "name class" of the competition's entries in last-name order.
    QStringList classes() { return rows(preparedEntries(), "NACHNAME", "Klasse"); }
};

TEST_F(ClassSplitTest, SplitOrderBreaksEqualTotalsByShootOffThenLaterRounds) {
    // Three entries tie at 100: the shoot-off of 3 puts TieShootOff first, then the rounds decide,
    // and TieRounds2 falls behind because its last round is 0. The entry with no total comes last,
    // and competitionB's entry is neither counted nor given a class.
    entry(QStringLiteral("Best"), 120);
    entry(QStringLiteral("TieRounds1"), 100, 0, {20, 20, 20, 20, 20});
    entry(QStringLiteral("TieShootOff"), 100, 3);
    entry(QStringLiteral("TieRounds2"), 100, 0, {25, 25, 25, 25, 0}); // weaker last round
    entry(QStringLiteral("Empty"), QVariant());
    entry(QStringLiteral("Other"), 150, QVariant(), {}, competitionB); // not in this competition

    Cursor& cd = prepareClassSplit(tdm(), competitionA, false);
    const ClassSplitOverview o = classSplitOverview(cd);
    EXPECT_EQ(o.entries, 5);
    EXPECT_EQ(o.best, QStringLiteral("120"));
    EXPECT_EQ(o.worst, QString());

    // As in the table above, 5 entries in 2 classes give sizes of 3 and 2.
    const auto sizes = classSplitSizes(5, 2);
    const auto preview = classSplitPreview(cd, sizes);
    ASSERT_EQ(preview[0].size(), 3);
    ASSERT_EQ(preview[1].size(), 2);
    EXPECT_TRUE(preview[0][0].startsWith(QStringLiteral("0001 Best")));
    EXPECT_TRUE(preview[0][1].startsWith(QStringLiteral("0002 TieShootOff")));
    EXPECT_TRUE(preview[0][2].startsWith(QStringLiteral("0003 TieRounds1")));
    // Numbering starts again at 0001 in each class.
    EXPECT_TRUE(preview[1][0].startsWith(QStringLiteral("0001 TieRounds2")));
    EXPECT_TRUE(preview[1][1].startsWith(QStringLiteral("0002 Empty")));

    EXPECT_EQ(applyClassSplit(cd, sizes, false), 5);
    EXPECT_EQ(cd.indexName(), QStringLiteral("TOT")); // the list stays in split order
    // classes() lists the entries by last name, not in split order.
    EXPECT_EQ(classes(), (QStringList{"Best Klasse A", "Empty Klasse B", "TieRounds1 Klasse A",
                                      "TieRounds2 Klasse B", "TieShootOff Klasse A"}));
    EXPECT_EQ(tdm().db().scalar(QStringLiteral("SELECT Klasse FROM C_COMPDATA WHERE INOREF = ?"),
                                {competitionB}),
              QVariant());
}

TEST_F(ClassSplitTest, RepeatedSeriesSplitByTheSeriesAscendingAndEnglishNames) {
    entry(QStringLiteral("C"), 50, 0, {9, 9});
    entry(QStringLiteral("A"), 40, 0, {7, 8});
    entry(QStringLiteral("B"), 60, 0, {7, 9});
    entry(QStringLiteral("D"), 10, 0, {10});
    Cursor& cd = prepareClassSplit(tdm(), competitionA, true);
    // With the flag set, the totals do not decide. Ordered by R1 and then R2 ascending, A (7, 8)
    // comes before B (7, 9), C (9, 9) and D (10). So the best total is A's 40, and the class names
    // are in English.
    EXPECT_EQ(classSplitOverview(cd).best, QStringLiteral("40"));
    applyClassSplit(cd, classSplitSizes(4, 4), true);
    EXPECT_EQ(classes(), (QStringList{"A Class A", "B Class B", "C Class C", "D Class D"}));
}

TEST_F(ClassSplitTest, TwelveInAClassAreNumberedFromOneInEachClass) {
    for (int i = 0; i < 24; ++i)
        entry(QStringLiteral("E%1").arg(i, 2, 10, QLatin1Char('0')), 200 - i);
    Cursor& cd = prepareClassSplit(tdm(), competitionA, false);
    // Totals 200 down to 177 put E12 to E23 in the second class, numbered 0001 to 0012.
    const auto preview = classSplitPreview(cd, classSplitSizes(24, 2));
    ASSERT_EQ(preview[1].size(), 12);
    for (int p = 0; p < 12; ++p)
        EXPECT_TRUE(preview[1][p].startsWith(
            QStringLiteral("%1 E%2").arg(p + 1, 4, 10, QLatin1Char('0')).arg(p + 12)))
            << preview[1][p].toStdString();
}

TEST_F(ClassSplitTest, SettingAClassKeepsTheFeeAndAcceptsAnyName) {
    const qint64 key = entry(QStringLiteral("Huber"), 90);
    tdm().db().run(QStringLiteral("UPDATE C_COMPDATA SET NG = 60 WHERE AUTOINCREASE = ?"), {key});
    Cursor& cd = preparedEntries();
    ASSERT_TRUE(goToEntry(cd, key));
    // A class name with quotes is stored as typed, and the fee in NG is left as it was.
    EXPECT_TRUE(setEntryClass(cd, QStringLiteral("Senioren 'B'")));
    EXPECT_EQ(classes(), QStringList{"Huber Senioren 'B'"});
    EXPECT_EQ(tdm().db().scalar(QStringLiteral("SELECT NG FROM C_COMPDATA")).toDouble(), 60.0);
}

TEST_F(ClassSplitTest, ClassListNamesInTheListsOrderAndTheListClosedAgain) {
    Cursor& list = tdm().T_CLASSES();
    for (const char* name : {"Herren", "Damen", "Junioren"})
        add(list, {{"Klasse", name}});
    // The list is closed before the call, and the test checks that classListNames returns the
    // names in stored order and leaves the list closed again.
    list.close();
    EXPECT_EQ(classListNames(list), (QStringList{"Herren", "Damen", "Junioren"}));
    EXPECT_FALSE(list.isOpen());
}

} // namespace
