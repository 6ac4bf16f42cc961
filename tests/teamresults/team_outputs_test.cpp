/*
 * Tests the team result outputs built from an evaluated ranking: the HTML page against a stored
 * golden file, where that page is written and what happens when it cannot be, and the rendered
 * printed list. The fixture builds one small competition that every test evaluates first and
 * closes at its end.
 */
#include "data/competition_copy.h"
#include "data/cursor.h"
#include "team_fixture.h"
#include "teamresults/team_outputs.h"
#include "teamresults/team_ranking.h"

#include <QDir>
#include <QFile>

using namespace tallyvex;
using namespace tallyvex::test;

namespace {

class TeamOutputsTest : public TeamTest {
protected:
    /// Two ranked teams with members and one without; the first team's place typed over.
    std::unique_ptr<TeamRanking> smallCompetition() {
        // With two counted rounds, Müller scores 25 + 0 minus 1 penalty in round 2 = 24 and Weiß
        // 24 + 23 = 47, so the first team totals 71, ahead of Nowak's 42.
        setTeamCount(2);
        // The team names hold HTML-special characters and letters outside Latin-1, so the
        // byte-for-byte page comparison also covers how such names are written.
        const qint64 a = team("Jagd & Sport <Süd>"), b = team("Łódź");
        // A team without members, so the outputs must show a team with total 0.
        team("Ohne");
        db().run("UPDATE C_TEAM SET BUNDESLAND = 'BY'");
        member(a, entry("Müller", {25, 0, 25}, 1, 2));
        member(a, entry("Weiß", {24, 23}));
        member(b, entry("Nowak", {20, 22}));
        db().run("UPDATE C_TEAMS2 SET LAND = 'GER', BUNDESLAND = 'BY'");
        // Nowak gets a different country and an empty state.
        db().run("UPDATE C_TEAMS2 SET LAND = 'POL', BUNDESLAND = '' WHERE NACHNAME = 'Nowak'");
        auto ranking = prepareTeamResults(tdm(), competition);
        ranking->evaluate();
        return ranking;
    }

    static OpenCompetition pageCompetition() {
        OpenCompetition c;
        c.name1 = "Großer Preis";
        c.name2 = "Trap 125";
        c.setup.WETTER = "sonnig";
        c.setup.JURY = "A. Köhler, R. Lefèvre";
        return c;
    }
    static ReportContext pageContext() {
        ReportContext c;
        c.webAddress = "www.example.org";
        c.printedAt = QDateTime(QDate(2026, 6, 14), QTime(15, 30, 12));
        return c;
    }
};

TEST_F(TeamOutputsTest, TheTeamPageIsWrittenByteForByte) {
    auto ranking = smallCompetition();
    const QByteArray page = teamHtmlPage(*ranking, pageCompetition(), pageContext()).bytes();
    QFile golden(QStringLiteral(TEAMRESULTS_GOLDEN_DIR "/team_page.html"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(page, golden.readAll());

    // Written into the folder under the day's name; a second export that day replaces it.
    const QString path = writeTeamHtml(*ranking, pageCompetition(), pageContext(), dir.path());
    // The expected file name carries the printed-at day from pageContext in German day format.
    EXPECT_EQ(QFileInfo(path).fileName(), "Wettkampf 14.06.2026-Teams.html");
    db().run("UPDATE C_TEAM SET TEAMNAME = 'Neu' WHERE TEAMNAME = 'Ohne'");
    // The cursor is refreshed so the renamed team reaches the second export, whose content proves
    // the file was replaced rather than a new one added.
    ranking->teams().refresh();
    writeTeamHtml(*ranking, pageCompetition(), pageContext(), dir.path());
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("&nbsp;Neu</font>"));
    EXPECT_EQ(QDir(dir.path()).entryList({"*.html"}).size(), 1);
    ranking->close();
}

TEST_F(TeamOutputsTest, ThePageCannotBeWrittenIntoAMissingFolder) {
    auto ranking = smallCompetition();
    const QString folder = dir.filePath("missing");
    // FAIL only runs when no error is thrown; the caught FileError must name the folder in the
    // platform's separators.
    try {
        writeTeamHtml(*ranking, pageCompetition(), pageContext(), folder);
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(folder)))
            << e.message().toStdString();
    }
    ranking->close();
}

TEST_F(TeamOutputsTest, TheTeamListPrintsTeamsWithTheirMembersAsTheWindowShowsThem) {
    auto ranking = smallCompetition();
    // A place typed into the grid is printed as typed.
    Cursor& teams = ranking->teams();
    teams.first();
    teams.edit();
    // The grid's place is set by hand to a value no evaluation would give, so the printed "7" can
    // only come from the typed field.
    teams.setValue("Showplatz", 7);
    teams.post();
    CompetitionCopy competition;
    competition.WETTER = "sonnig";
    competition.RICHTER = "J. Weiß";
    ReportContext context;
    context.language = "EN";
    // An English context switches the printed labels, while values such as the referee's name are
    // printed unchanged.
    const RenderedReport list = renderTeamResultList(*ranking, competition, context);
    ASSERT_EQ(list.pages.size(), 1u);
    const RenderedPage& page = list.pages[0];
    QStringList rows;
    for (const TextItem* t : page.all<TextItem>())
        if (t->name == "Showplatz" || t->name == "TEAMNAME" || t->name == "MNACHNAME" ||
            t->name == "TOTAL" || t->name == "S3")
            rows << t->text;
    // Per team the place, name, a blank item and total, then its members best first: Weiß's 47
    // before Müller's 24.
    EXPECT_EQ(rows, QStringList({"7", "Jagd & Sport <Süd>", "", "71", "Weiß", "Müller", "2", "Łódź",
                                 "", "42", "Nowak", "3", "Ohne", "", "0"}));
    EXPECT_EQ(page.text("Heading")->text, "Team results:");
    EXPECT_EQ(page.text("Wetter")->text, "Weather:");
    EXPECT_EQ(page.text("RichterValue")->text, "J. Weiß");
    EXPECT_TRUE(page.text("Signature")->text.startsWith("Signature classification referee:"));
    // The window's cursor stands on its team again.
    EXPECT_EQ(teams.asString("TEAMNAME"), "Jagd & Sport <Süd>");
    ranking->close();
}

} // namespace
