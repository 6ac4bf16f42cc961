#include "cli_fixture.h"

#include <QJsonDocument>

namespace tallyvex::test {
namespace {

class CliResultsTest : public CliTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        demo();
    }
};

TEST_F(CliResultsTest, RankFlagAndPrintAsTheWindowDoes) {
    expectAnswers({
        {{"results", "rank", "--class", "Damen", "--nation", "GER", "--format", "csv"},
         0,
         "AUTOINCREASE,PLATZIERUNG,S1,F1,SF1,NACHNAME",
         ""},
        {{"results", "flag", "3", "F1"}, 0, "F1 *", ""},
        {{"results", "flag", "3", "F1", "--off"}, 0, "F1 -", ""},
        {{"results", "flag", "3", "X1"}, 2, "", "S1, F1 or SF1"},
        {{"results", "flag", "999", "S1"}, 1, "", "keinen Eintrag mit dem Schlüssel 999"},
        {{"print", "results-a4", "--json", "-"}, 1, "", "Bitte Klasse festlegen!"},
        {{"--lang", "EN", "print", "results-a3", "--json", "-"}, 1, "", "Please select a class!"},
        {{"print", "results-a4", "--class", "Damen", "--json", "-"}, 0, "Klasse:Damen", ""},
        {{"print", "results-all", "--json", "-"}, 0, "Alle Klassen", ""},
    });
    // Within a class the places count from 1; the whole list numbers every entry once.
    EXPECT_EQ(stored("SELECT MIN(PLATZIERUNG) FROM C_COMPDATA WHERE Klasse = 'Damen'").toInt(), 1);
    EXPECT_EQ(stored("SELECT COUNT(DISTINCT realfinalpos) FROM C_COMPDATA").toInt(),
              stored("SELECT COUNT(*) FROM C_COMPDATA").toInt());
}

} // namespace
} // namespace tallyvex::test
