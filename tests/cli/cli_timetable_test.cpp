/*
 * Builds day 1 of the demo's timetable through the command-line tool, sets and clears single range
 * slots, and prints scoresheets from it, checking each refusal's exit code and message. The cases
 * run in order on one database. Later cases rely on the slots generated first, on squad 3 round 1
 * placed on range 2 of slot 1, and on squad 10 round 1 on range 2 of slot 2.
 */
#include "cli_fixture.h"

namespace tallyvex::test {
namespace {

class CliTimetableTest : public CliTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        demo();
    }
};

// The demo competition: 60 entries in ten squads of six, day 1 from 09:00 in 25-minute slots.
TEST_F(CliTimetableTest, LayOutADayAndPrintItsScoresheets) {
    // A second generate produces nothing, and day 3 is refused because it has no date. A
    // squad:round may appear once per day, the squad needs shooters and the round must exist;
    // those refusals exit 1. A squad of 10000 or range 13 fails argument parsing instead (2).
    // Range 2 then holds two slots and its scoresheets report two pages. After slot 1 on range 2
    // is cleared, printing the whole day reports one page.
    expectAnswers({
        {{"--lang", "EN", "timetable", "generate", "--day", "1"}, 0, "35 slots generated", ""},
        {{"--lang", "EN", "timetable", "generate", "--day", "1"}, 0, "nothing generated", ""},
        {{"timetable", "generate", "--day", "3"}, 1, "", "Tag 3 hat kein Datum"},
        {{"timetable", "set", "--day", "1", "--slot", "1", "--range", "2", "--squad", "3",
          "--round", "1"},
         0,
         "S2 = 3:1",
         ""},
        {{"timetable", "set", "--day", "1", "--slot", "2", "--range", "2", "--squad", "10",
          "--round", "1"},
         0,
         "",
         ""},
        // A squad shoots a round once; the squad must have shooters, the competition the round.
        {{"--lang", "EN", "timetable", "set", "--day", "1", "--slot", "3", "--range", "1",
          "--squad", "3", "--round", "1"},
         1,
         "",
         "range 1 (\"3:1\"): squad 3 round 1 is in the timetable already"},
        {{"--lang", "EN", "timetable", "set", "--day", "1", "--slot", "3", "--range", "1",
          "--squad", "100", "--round", "1"},
         1,
         "",
         "squad 100 has no shooters"},
        {{"--lang", "EN", "timetable", "set", "--day", "1", "--slot", "3", "--range", "1",
          "--squad", "1", "--round", "6"},
         1,
         "",
         "the competition has 5 rounds"},
        {{"timetable", "set", "--day", "1", "--slot", "3", "--range", "1", "--squad", "10000",
          "--round", "1"},
         2,
         "",
         "--squad takes"},
        {{"timetable", "set", "--day", "1", "--slot", "3", "--range", "13", "--squad", "1",
          "--round", "1"},
         2,
         "",
         "--range takes"},
        {{"timetable", "show", "--day", "1", "--format", "csv"}, 0, "3:1", ""},
        {{"timetable", "order", "--squad", "3", "--round", "1", "--format", "csv"}, 0, "6,", ""},
        // The demo competition shoots five rounds in ten squads.
        {{"--lang", "EN", "timetable", "order", "--squad", "3", "--round", "6"},
         1,
         "",
         "There is no round 6, the competition has 5 rounds."},
        {{"timetable", "order", "--squad", "50", "--round", "1"},
         1,
         "",
         "Rotte 50 hat keine Schützen."},
        {{"print", "scoresheet", "--day", "1", "--slot", "1", "--range", "2", "--compak", "--json",
          "-"},
         0,
         "\"Squad\"",
         ""},
        {{"--lang", "EN", "print", "scoresheet", "--day", "1", "--slot", "3", "--range", "2",
          "--pdf", path("one.pdf")},
         1,
         "",
         "holds no squad:round"},
        {{"print", "scoresheets", "--day", "1", "--range", "2", "--pdf", path("column.pdf")},
         0,
         "(Seiten: 2)",
         ""},
        {{"timetable", "clear", "--day", "1", "--slot", "1", "--range", "2"}, 0, "S2 =", ""},
        {{"print", "scoresheets", "--day", "1", "--pdf", path("day.pdf")}, 0, "(Seiten: 1)", ""},
    });
}

} // namespace
} // namespace tallyvex::test
