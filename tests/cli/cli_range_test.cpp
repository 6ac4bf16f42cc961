#include "cli_fixture.h"

namespace tallyvex::test {
namespace {

class CliRangeTest : public CliTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        demo();
    }
};

// A round is confirmed within the rounds the devices can send: the demo competition's five, and
// all eight once ROUNDS is 0, as the score grid and the server count them.
TEST_F(CliRangeTest, RoundsAreConfirmedWithinTheRoundsTheServerTakes) {
    expectAnswers({
        {{"--lang", "EN", "range", "lock", "2", "5"}, 0, "Squad 2, round 5 confirmed.", ""},
        {{"range", "lock", "2", "6"}, 2, "", "ROUND 1 to 5"},
        {{"range", "lock", "0", "1"}, 2, "", "SQUAD is 1 or more"},
    });
    // A competition stored with ROUNDS 0 (the setup window insists on 1 to 8, an imported table
    // does not) shoots all eight rounds wherever scores are counted.
    {
        Database::Options options;
        options.exclusive = false;
        Database::open(databasePath(dir.path()), options)
            ->run(QStringLiteral("UPDATE C_COMPETE SET ROUNDS = 0"));
    }
    expectAnswers({
        {{"range", "lock", "2", "8"}, 0, "Rotte 2, Runde 8 bestätigt.", ""},
        {{"range", "lock", "2", "9"}, 2, "", "ROUND 1 to 8"},
        {{"range", "unlock", "2", "5"}, 0, "Rotte 2, Runde 5 wieder offen.", ""},
    });
    EXPECT_EQ(stored("SELECT group_concat(SQUAD || ':' || ROUND) FROM RANGE_LOCKS").toString(),
              QStringLiteral("2:8"));
}

} // namespace
} // namespace tallyvex::test
