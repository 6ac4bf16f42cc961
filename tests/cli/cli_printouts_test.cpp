#include "cli_fixture.h"
#include "xlsx_reader.h"

#include "shell/settings.h"

#include <QDir>
#include <QProcess>
#include <QSettings>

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

// Each printout takes its own options only: one it would pass over is wrong usage naming what
// it does take, and nothing is written. The options of every command and those of the output
// are no printout's.
TEST_F(CliPrintoutsTest, AnOptionThePrintoutDoesNotTakeIsWrongUsage) {
    expectAnswers({
        {{"print", "starter-list", "--class", "Damen", "--pdf", path("s.pdf")},
         2,
         "",
         "print starter-list does not take --class; it takes none."},
        {{"print", "results-all", "--class", "Herren", "--json", "-"},
         2,
         "",
         "does not take --class"},
        {{"print", "team-list", "--team", "2", "--day", "1", "--json", "-"},
         2,
         "",
         "does not take --day, --team;"},
        {{"print", "colour-timetable", "--day", "1", "--entry", "3", "--json", "-"},
         2,
         "",
         "it takes --day."},
        {{"--lang", "EN", "--competition", "1", "print", "starter-list", "--dpi", "300", "--json",
          "-"},
         0,
         "\"Entry list:\"",
         ""},
        {{"print", "--help"}, 0, "--ranges R1,...,R6", ""},
    });
    EXPECT_FALSE(QFile::exists(path("s.pdf")));
}

// While the office has set the address its referees' devices open, the scoresheets of the
// timetable carry a QR code that opens their squad and round there: read from the printed
// picture as a phone reads it.
TEST_F(CliPrintoutsTest, TimetableScoresheetsCarryTheirSquadsDeviceLinkWhileRangeScoringIsSet) {
    ASSERT_EQ(cli({"timetable", "set", "--day", "1", "--slot", "1", "--range", "2", "--squad", "3",
                   "--round", "2"})
                  .code,
              0);
    int run = 0;
    const auto printedLink = [&](const QStringList& print) {
        const QString pages = path(QStringLiteral("pages%1").arg(++run));
        const Result r = cli(QStringList{"print"} + print +
                             QStringList{"--day", "1", "--range", "2", "--png", pages});
        EXPECT_EQ(r.code, 0) << r.err;
        const QString png = QDir(pages).filePath(QDir(pages).entryList({"*.png"}).value(0));
        QProcess zbar;
        zbar.start(QStringLiteral("zbarimg"), {"-q", "--raw", png});
        EXPECT_TRUE(zbar.waitForFinished(30000)) << "zbarimg (zbar-tools) runs";
        return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
    };
    const auto setAddress = [&](const QString& address) {
        QSettings ini(settingsPath(dir.path()), QSettings::IniFormat);
        ini.setValue(QStringLiteral("rangeAddress"), address);
    };
    const QStringList cell{"scoresheet", "--slot", "1"};
    EXPECT_EQ(printedLink(cell), QString()) << "not set: no QR code";
    setAddress(QStringLiteral("192.168.1.20:8080"));
    EXPECT_EQ(printedLink(cell), QString()) << "no web address: no QR code";

    setAddress(QStringLiteral("http://10.1.2.3:8080/"));
    const QString link = QStringLiteral("http://10.1.2.3:8080/#squad=3&round=2");
    EXPECT_EQ(printedLink(cell), link);
    EXPECT_EQ(printedLink(cell + QStringList{"--compak"}), link);
    EXPECT_EQ(printedLink({"scoresheets"}), link);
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

// A name stored with control characters (by an older version, or with the sqlite3 tool) reaches
// every page and list whole and on one line: its line break as a blank, the rest left out, and
// nothing cut short at its NUL.
TEST_F(CliPrintoutsTest, NamesStoredWithControlCharactersReachTheFilesOnOneLine) {
    const QVariant key =
        stored(QStringLiteral("SELECT min(AUTOINCREASE) FROM C_COMPDATA WHERE Klasse = 'Damen'"));
    {
        Database::Options options;
        options.exclusive = false;
        auto db = Database::open(databasePath(dir.path()), options);
        db->run(QStringLiteral("UPDATE C_COMPDATA SET NACHNAME = 'Zwöl' || char(0) || 'fling', "
                               "VORNAME = 'An' || char(13, 10) || 'na' || char(27, 127) WHERE "
                               "AUTOINCREASE = ?"),
                {key});
    }
    const QString out = path("out");
    ASSERT_TRUE(QDir().mkpath(out));
    ASSERT_EQ(cli({"export", "html", "--class", "Damen", "--out", out}).code, 0);
    ASSERT_EQ(cli({"export", "xlsx", "--class", "Damen", "--out", path("damen.xlsx")}).code, 0);
    QFile page(QDir(out).filePath(QDir(out).entryList({"*.html"}).value(0)));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromLatin1(page.readAll());
    const struct {
        const char* what;
        QString text;
        QString lineEnd;
    } outputs[] = {
        {"page", html, QStringLiteral("\r\n")},
        {"entry list", cli({"entries", "list", "--format", "csv"}).out, "\n"},
        {"table", cli({"tables", "export", "C_COMPDATA", "--format", "csv"}).out, "\n"},
    };
    for (const auto& o : outputs) {
        SCOPED_TRACE(o.what);
        EXPECT_TRUE(o.text.contains(QStringLiteral("Zwölfling"))) << o.text;
        EXPECT_TRUE(o.text.contains(QStringLiteral("An  na"))) << o.text;
        QString rest = o.text;
        rest.remove(o.lineEnd);
        for (const QChar c : rest)
            EXPECT_FALSE((c.unicode() < 0x20 && c != QLatin1Char('\t')) || c.unicode() == 0x7f)
                << "U+" << int(c.unicode());
    }
    const XlsxReader book(path("damen.xlsx"));
    ASSERT_TRUE(book.ok());
    QStringList names;
    for (const XlsxReader::Cell& cell : book.cells())
        names << cell.value;
    EXPECT_TRUE(names.contains(QStringLiteral("Zwölfling"))) << names.join(QLatin1Char('|'));
    EXPECT_TRUE(names.contains(QStringLiteral("An  na"))) << names.join(QLatin1Char('|'));
}

} // namespace
} // namespace tallyvex::test
