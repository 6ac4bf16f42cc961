#include "cli_fixture.h"
#include "xlsx_reader.h"

namespace tallyvex::test {
namespace {

class CliPrintoutsTest : public CliTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        demo();
    }
};

// The demo competition: 60 entries in ten squads of six; entry keys follow the shooters.
TEST_F(CliPrintoutsTest, TimetablesBackNumbersAndStarterList) {
    expectAnswers({
        {{"timetable", "set", "--day", "1", "--slot", "1", "--range", "2", "--squad", "3",
          "--round", "1"},
         0,
         "",
         ""},
        {{"print", "colour-timetable", "--day", "1", "--json", "-"}, 0, "\"A02SQ\"", ""},
        {{"--lang", "EN", "print", "timetable-shooters", "--day", "1", "--ranges", "0,2", "--json",
          "-"},
         0,
         "SQUAD: 3 / ROUND:1",
         ""},
        {{"print", "timetable-shooters", "--day", "1", "--ranges", "1,13", "--pdf", path("t.pdf")},
         2,
         "",
         "--ranges takes"},
        {{"print", "timetable-shooters", "--day", "5", "--pdf", path("t.pdf")},
         2,
         "",
         "--day takes"},
        {{"print", "back-numbers", "--pdf", path("all.pdf")}, 0, "(Seiten: 60)", ""},
        {{"print", "back-numbers", "--landscape", "--entry", "5", "--pdf", path("one.pdf")},
         0,
         "(Seiten: 1)",
         ""},
        {{"--lang", "EN", "print", "back-numbers", "--entry", "999", "--pdf", path("none.pdf")},
         1,
         "",
         "no entry 999"},
        {{"--lang", "EN", "print", "starter-list", "--json", "-"}, 0, "\"Entry list:\"", ""},
    });
}

// The demo competition has five classes from seven nations.
TEST_F(CliPrintoutsTest, Statistics) {
    expectAnswers({
        {{"print", "class-statistics", "--json", "-"}, 0, "\"Veteranen\"", ""},
        {{"--lang", "EN", "print", "class-statistics", "--json", "-"}, 0, "\"Class:\"", ""},
        {{"print", "nation-statistics", "--json", "-"}, 0, "\"SUI\"", ""},
    });
}

// A competition without entries has nothing to print or export: no blank page, no empty book.
TEST_F(CliPrintoutsTest, AnEmptyCompetitionWritesNoFile) {
    ASSERT_EQ(cli({"competitions", "create", "ROUNDS=3", "BEZEICHNUNG1=Leer"}).code, 0);
    expectAnswers({
        {{"print", "back-numbers", "--pdf", path("empty.pdf")}, 1, "", "Nichts zu drucken"},
        {{"print", "receipts", "--pdf", path("empty.pdf")}, 1, "", "Nichts zu drucken"},
        {{"export", "xlsx", "--out", path("empty.xlsx")}, 1, "", "nichts zu exportieren"},
    });
    EXPECT_FALSE(QFile::exists(path("empty.pdf")));
    EXPECT_FALSE(QFile::exists(path("empty.xlsx")));
}

// The workbooks hold what the windows show: one class of entries, the demo's three teams.
TEST_F(CliPrintoutsTest, Workbooks) {
    const QString entries = path("entries.xlsx"), teams = path("teams.xlsx");
    expectAnswers({
        {{"export", "xlsx", "--class", "Damen", "--out", entries}, 0, "entries.xlsx", ""},
        {{"--lang", "EN", "export", "team-xlsx", "--out", teams},
         0,
         "The workbook was written",
         ""},
        {{"export", "xlsx", "--out", path("missing/x.xlsx")}, 4, "", "missing/x.xlsx"},
    });
    const XlsxReader e(entries);
    ASSERT_TRUE(e.ok());
    EXPECT_EQ(e.cell("G1").value, "Klasse");
    int rows = 0;
    for (int r = 2; e.cells().contains(QStringLiteral("G%1").arg(r)); ++r, ++rows)
        EXPECT_EQ(e.cell(QStringLiteral("G%1").arg(r)).value, "Damen");
    EXPECT_EQ(rows, 16);
    const XlsxReader t(teams);
    ASSERT_TRUE(t.ok());
    EXPECT_EQ(t.sheetNames(), QStringList{"Teams"});
    EXPECT_EQ(t.cell("C1").value, "TEAMNAME");
    EXPECT_TRUE(t.cells().contains("C4"));
    EXPECT_FALSE(t.cells().contains("C5"));
}

} // namespace
} // namespace tallyvex::test
