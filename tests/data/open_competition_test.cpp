/*
 * Tests readOpenCompetition on a temporary database. Rows are written to C_COMPETE through a
 * Cursor and then read back by key. The tests check that only the keyed row's fields reach the
 * result and that a key with no row gives an empty optional. They also check that an empty ROUNDS
 * is refused with a ConversionError naming the field. The static assertions stop a CompetitionKey
 * from being built from a double or turned into a qint64 implicitly.
 */
#include "data/errors.h"
#include "data/open_competition.h"
#include "test_db.h"

#include <type_traits>

using namespace tallyvex;
using tallyvex::test::TempDb;

namespace {

// A key that travelled as a floating-point value must not become a competition key again.
static_assert(!std::is_constructible_v<CompetitionKey, double>);
static_assert(!std::is_convertible_v<CompetitionKey, qint64>);

class OpenCompetitionTest : public TempDb {
protected:
    // Opens the cursor, then appends and posts one row with the given fields, and returns the LFN
    // the cursor holds afterwards, which is the key readOpenCompetition takes.
    qint64 competition(std::initializer_list<std::pair<const char*, QVariant>> values) {
        Cursor c(*db, QStringLiteral("C_COMPETE"));
        c.open();
        add(c, values);
        return c.asInt(QStringLiteral("LFN"));
    }
};

TEST_F(OpenCompetitionTest, ReadsTheCompetitionOfTheKeyOnly) {
    // This row differs in every field checked below, so a read that took the wrong row or mixed
    // two rows would fail.
    competition({{"BEZEICHNUNG1", "Other"}, {"ROUNDS", 2}, {"klasse1", "Damen"}});
    const qint64 key = competition({{"BEZEICHNUNG1", "Grand Prix"},
                                    {"BEZEICHNUNG2", "Kreismeisterschaft"},
                                    {"MODE", "Trap"},
                                    {"ROUNDS", 5},
                                    {"klasse1", "Herren"},
                                    {"ng1", 35.5},
                                    {"REDO", true},
                                    {"DATUM1", QDate(2024, 5, 18)}});

    // Passing "EN" is what makes english() true, and the currency comes back as it was passed.
    const auto open = readOpenCompetition(*db, key, QStringLiteral("EN"), QStringLiteral("CHF"));
    ASSERT_TRUE(open.has_value());
    EXPECT_EQ(open->key, key);
    EXPECT_EQ(open->name1, QStringLiteral("Grand Prix"));
    EXPECT_EQ(open->name2, QStringLiteral("Kreismeisterschaft"));
    EXPECT_EQ(open->mode, QStringLiteral("Trap"));
    EXPECT_EQ(open->setup.ROUNDS, 5);
    EXPECT_EQ(open->setup.klasse[0], QStringLiteral("Herren"));
    EXPECT_DOUBLE_EQ(open->setup.ng[0], 35.5);
    EXPECT_TRUE(open->setup.REDO);
    EXPECT_EQ(open->setup.DATUM[0], QDate(2024, 5, 18));
    EXPECT_TRUE(open->english());
    EXPECT_EQ(open->currency, QStringLiteral("CHF"));

    // A key with no row gives an empty optional rather than throwing.
    EXPECT_FALSE(readOpenCompetition(*db, key + 1, QStringLiteral("DE"), {}).has_value());
}

TEST_F(OpenCompetitionTest, AnEmptyNumberOfRoundsIsRefusedNamingTheField) {
    // Only the name is set, so ROUNDS stays empty and the read has to fail.
    const qint64 key = competition({{"BEZEICHNUNG1", "Ohne Runden"}});
    try {
        readOpenCompetition(*db, key, QStringLiteral("DE"), {});
        FAIL() << "no ConversionError";
    } catch (const ConversionError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("ROUNDS"))) << e.message().toStdString();
    }
}

} // namespace
