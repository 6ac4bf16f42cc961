/*
 * Takes one team through the teams commands on the demo: created, listed, given one entry,
 * evaluated, printed, exported, emptied and deleted, with each refusal's exit code. The keys of
 * one entry that is in no team and one that is in a team are read from C_COMPDATA first, since the
 * commands take entry keys and the demo decides which ones exist.
 */
#include "cli_fixture.h"

#include <QDir>

namespace tallyvex::test {
namespace {

class CliTeamsTest : public CliTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        demo();
    }
};

TEST_F(CliTeamsTest, FormEvaluateAndPrintTeamsAsTheWindowsDo) {
    // An entry of the demo that is in no team, and one that is.
    const qint64 free =
        stored("SELECT MIN(AUTOINCREASE) FROM C_COMPDATA WHERE COALESCE(MANSCHAFT, 0) < 1")
            .toLongLong();
    const qint64 taken =
        stored("SELECT MIN(AUTOINCREASE) FROM C_COMPDATA WHERE MANSCHAFT >= 1").toLongLong();
    const QString f = QString::number(free), t = QString::number(taken);
    // The new team is key 4, and deleting it leaves three, so the demo holds three teams. A name
    // with an apostrophe and an ampersand must come back unchanged in lists, prints and deletion.
    // A country argument full of quotes must still answer with exit 0 and a CSV header. A team key
    // is required for assign (2) and must exist (1).
    expectAnswers({
        {{"teams", "create", "TEAMNAME=O'Neill & Co", "LAND=IRL"}, 0, "O'Neill & Co", ""},
        {{"teams", "list", "--format", "csv"},
         0,
         "LFN,TEAMNAME,LAND,BUNDESLAND,Klasse,members",
         ""},
        {{"teams", "assign", f, "--team", "4"}, 0, "", ""},
        {{"teams", "assign", t, "--team", "4"}, 1, "", "bereits in einem Team"},
        {{"teams", "assign", f}, 2, "", "--team"},
        {{"teams", "assign", f, "--team", "99"}, 1, "", "kein Team mit dem Schlüssel 99"},
        {{"--lang", "EN", "teams", "evaluate", "--country", "IRL"},
         0,
         "team    1      O'Neill & Co",
         ""},
        {{"teams", "evaluate", "--country", "X' or '1'='1", "--format", "csv"}, 0, "kind,", ""},
        {{"print", "team-receipt", "--team", "4", "--json", "-"}, 0, "O'Neill & Co", ""},
        {{"print", "team-list", "--json", "-"}, 0, "Teamliste:", ""},
        {{"print", "team-results", "--json", "-"}, 0, "Teamwertung:", ""},
        {{"export", "team-html"}, 0, "-Teams.html", ""},
        {{"teams", "remove", f}, 0, "", ""},
        {{"teams", "remove", f}, 1, "", "in keinem Team"},
        {{"teams", "delete", "4"}, 0, "O'Neill & Co", ""},
    });
    // Deleting team 4 leaves the demo's three teams.
    EXPECT_EQ(stored("SELECT COUNT(*) FROM C_TEAM").toInt(), 3);
    // After remove, the free entry's MANSCHAFT is NULL, not 0.
    EXPECT_TRUE(stored("SELECT MANSCHAFT FROM C_COMPDATA WHERE AUTOINCREASE = ?", {free}).isNull());
    // Exactly one team page was written into the working directory.
    EXPECT_EQ(QDir(dir.path()).entryList({"*-Teams.html"}).size(), 1);
}

} // namespace
} // namespace tallyvex::test
