/*
 * Drives the command-line tool against the demo competition and checks ranking, flagging, printing
 * of result lists and HTML export. Each test checks exit codes, printed text and the rows left in
 * C_COMPDATA. SetUp asserts that the fixture's directory is usable and then loads the demo, so
 * every test starts from the same data. expectAnswers runs its cases in order, and each case gives
 * the arguments, the expected exit code, the text expected on standard output and the text
 * expected on the error stream. Later cases therefore see what earlier ones changed.
 */
#include "cli_fixture.h"

#include <QDir>
#include <QJsonDocument>

namespace tallyvex::test {
namespace {

class CliResultsTest : public CliTest {
protected:
    void SetUp() override {
        // A failed ASSERT in SetUp ends the test before demo() runs, so no case runs on a missing
        // directory.
        ASSERT_TRUE(dir.isValid());
        demo();
    }
};

TEST_F(CliResultsTest, RankFlagAndPrintAsTheWindowDoes) {
    // Exit code 2 answers a malformed argument, such as the flag name X1. Exit code 1 answers a
    // request the data refuses, such as entry 999 or a print with no class. Flagging prints the
    // flag with '*' when set and with '-' after --off.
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
    // realfinalpos numbers each row once: the count of distinct values equals the row count only
    // when no number repeats.
    EXPECT_EQ(stored("SELECT COUNT(DISTINCT realfinalpos) FROM C_COMPDATA").toInt(),
              stored("SELECT COUNT(*) FROM C_COMPDATA").toInt());
}

// The list of a class ranks within the state given, and the all-classes listing shows the
// running number it is ordered by.
TEST_F(CliResultsTest, ResultListsHonourTheStateAndTheAllClassesListingItsOrder) {
    const Result list =
        cli({"print", "results-a4", "--class", "Damen", "--state", "ST", "--json", "-"});
    ASSERT_EQ(list.code, 0) << list.err;
    // With --state ST the JSON must not contain the nation GER.
    EXPECT_FALSE(list.out.contains("\"GER\"")) << "only the shooters of the state";
    const int inState =
        stored("SELECT count(*) FROM C_COMPDATA WHERE Klasse = 'Damen' AND LBK = 'ST'").toInt();
    ASSERT_GT(inState, 0);
    // Ranking within the state makes the highest place equal the number of Damen in ST; for
    // example, 7 such shooters give a top place of 7.
    EXPECT_EQ(stored("SELECT max(PLATZIERUNG) FROM C_COMPDATA WHERE Klasse = 'Damen' AND "
                     "LBK = 'ST'")
                  .toInt(),
              inState);

    const Result all = cli({"results", "all-classes", "--format", "csv"});
    ASSERT_EQ(all.code, 0) << all.err;
    // section with 0, 0 takes the first line, the CSV header, which must end with the
    // running-number column.
    EXPECT_TRUE(all.out.section(QLatin1Char('\n'), 0, 0).endsWith(",realfinalpos")) << all.out;
}

TEST_F(CliResultsTest, ExportHtmlWritesThePageAndPrintsItsPath) {
    QTemporaryDir out;
    // Naming both --class and --all-classes is a usage error (2). An --out directory that does not
    // exist fails with 1 and is named in the message.
    expectAnswers({
        {{"export", "html"}, 1, "", "Bitte Klasse festlegen!"},
        {{"export", "html", "--class", "Damen", "--all-classes"}, 2, "", "not both"},
        {{"export", "html", "--all-classes", "--out", path("missing")}, 1, "", "missing"},
        {{"export", "html", "--class", "Damen"}, 0, " Class Damen.html", ""},
        {{"--lang", "EN", "export", "html", "--all-classes", "--out", out.path()},
         0,
         "alle klassen.html",
         ""},
    });
    // The path printed is the file written.
    const Result r = cli({"export", "html", "--class", "Herren"});
    // The command prints the path of the page it wrote; trimmed() drops the line end so that QFile
    // gets the bare path.
    const QString written = r.out.trimmed();
    QFile page(written);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << written;
    EXPECT_TRUE(page.readAll().startsWith("<html>\r\n<head>\r\n"));
    // value(0) takes the first .html file in the temporary directory, which the English
    // all-classes export wrote. With no file the name is empty and the open below fails.
    QFile all(QDir(out.path()).filePath(QDir(out.path()).entryList({"*.html"}).value(0)));
    ASSERT_TRUE(all.open(QIODevice::ReadOnly));
    // The all-classes page exported with --lang EN carries the English weather label.
    EXPECT_TRUE(all.readAll().contains("<b>Weather:"));
}

TEST_F(CliResultsTest, SheetsAndFinalistsBackNumbersLeaveThePlacesAlone) {
    // Ranking first fills PLATZIERUNG, so the snapshot below holds real places.
    ASSERT_EQ(cli({"results", "rank"}).code, 0);
    // Snapshot of every place as one string, to compare after the prints.
    const QVariant places = stored("SELECT group_concat(PLATZIERUNG) FROM C_COMPDATA");
    for (const char* key : {"12", "3", "45"})
        ASSERT_EQ(cli({"results", "flag", key, "F1"}).code, 0);
    // The shoot-off sheet needs --flag and is a usage error (2) without it. The final back numbers
    // report three pages in the PDF.
    expectAnswers({
        {{"print", "shoot-off-sheet", "--json", "-"}, 2, "", "--flag S1"},
        {{"print", "shoot-off-sheet", "--flag", "SF1", "--json", "-"}, 0, "Shoot off", ""},
        {{"print", "final-sheet", "--json", "-"}, 0, "Res.:74", ""},
        {{"print", "final-back-numbers", "--pdf", path("bib.pdf")}, 0, "(Seiten: 3)", ""},
    });
    // Printing sheets and back numbers must not rewrite any place: the concatenation equals the
    // snapshot taken before.
    EXPECT_EQ(stored("SELECT group_concat(PLATZIERUNG) FROM C_COMPDATA").toString(),
              places.toString());
    expectAnswers(
        {{{"--lang", "EN", "print", "final-back-numbers", "--class", "Damen", "--json", "-"},
          0,
          "FINAL",
          ""}});
}

} // namespace
} // namespace tallyvex::test
