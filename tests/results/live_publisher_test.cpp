/*
 * Checks LivePublisher, which rewrites the results and team pages in a folder after an announced
 * score, at most once per interval, and reports a folder it cannot write through its failed
 * signal. The fixture holds a two-round competition, two Herren entries, one team containing both
 * and a temporary folder. storeScore changes R2 and TOTAL by plain SQL and then announces, so the
 * publisher learns of the change only through that event. Further tests compare the team page with
 * teamHtmlPage built from a TeamRanking, check that publishing writes no row, and check that a
 * failure is reported again only after a success.
 */
#include "data/cursor.h"
#include "data/database.h"
#include "data/tdm.h"
#include "results/live_publisher.h"
#include "results/live_standings.h"
#include "scoring/score_events.h"
#include "session_fixture.h"
#include "teamresults/team_outputs.h"
#include "teamresults/team_ranking.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace tallyvex;
using namespace tallyvex::test;

namespace {

/// A competition with two entries in a team, and a folder the office publishes into.
class LivePublisherTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        add(tdm().T_COMPETITION(), {{"BEZEICHNUNG1", "Cup"},
                                    {"BEZEICHNUNG2", "Tag 1"},
                                    {"ROUNDS", 2},
                                    {"WETTER", "sonnig"}});
        Cursor& e = tdm().T_CD();
        add(e, {{"INOREF", 1.0},
                {"NACHNAME", "Adler"},
                {"Klasse", "Herren"},
                {"R1", 20},
                {"TOTAL", 20}});
        // The key is read while the cursor still stands on the row just added.
        adler = e.asInt(QStringLiteral("AUTOINCREASE"));
        add(e, {{"INOREF", 1.0},
                {"NACHNAME", "Berger"},
                {"Klasse", "Herren"},
                {"R1", 22},
                {"TOTAL", 22}});
        Database& db = tdm().db();
        db.run(QStringLiteral(
            "INSERT INTO C_TEAM (INOREF, TEAMNAME, LAND) VALUES (1, 'Club', 'GER')"));
        // Every entry is copied into the team, so Adler and Berger both belong to Club.
        db.run(QStringLiteral("INSERT INTO C_TEAMS2 (INOREF, Shooter, NACHNAME, VORNAME, LAND) "
                              "SELECT 1, AUTOINCREASE, NACHNAME, VORNAME, LLANDK FROM C_COMPDATA"));
        ASSERT_TRUE(out.isValid());
    }

    static QByteArray read(const QString& path) {
        QFile f(path);
        // An unreadable file gives empty bytes, so content checks fail instead of throwing.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void storeScore(int r2) {
        // TOTAL is rebuilt from R1: Adler's 20 plus 25 gives 45, plus 24 gives 44.
        tdm().db().run(QStringLiteral("UPDATE C_COMPDATA SET R2 = ?, TOTAL = R1 + ? WHERE "
                                      "AUTOINCREASE = ?"),
                       {r2, r2, adler});
        ScoreEvents::announce(1, adler, ScoreSource::Office);
    }

    qint64 adler = 0;
    QTemporaryDir out;
};

TEST_F(LivePublisherTest, AStoredScoreRewritesBothPagesWholeAndAtMostOnceAnInterval) {
    // An hour's interval lets the first score publish but holds back the second within this test.
    LivePublisher publisher(tdm().db(), 1, out.path(), 3600,
                            {QStringLiteral("www.example.org"), false});
    QSignalSpy published(&publisher, &LivePublisher::published);
    storeScore(25);
    // Publishing is not immediate, so the spy waits up to two seconds for the signal.
    ASSERT_TRUE(published.wait(2000));
    const QByteArray page = read(QDir(out.path()).filePath(publishedResultsFileName()));
    EXPECT_TRUE(page.startsWith("<html>\r\n"));
    EXPECT_TRUE(page.endsWith("</html>\r\n"));
    EXPECT_TRUE(page.contains("&nbsp;45</font>")); // Adler's new total
    EXPECT_TRUE(read(QDir(out.path()).filePath(publishedTeamsFileName())).contains("Club"));
    // Nothing half written is left beside the pages.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{publishedResultsFileName(), publishedTeamsFileName()}));

    // The next score waits for the interval.
    storeScore(24);
    // After 200 ms there is still one publish, and the page still shows 45, not 44.
    QTest::qWait(200);
    EXPECT_EQ(published.size(), 1);
    EXPECT_FALSE(
        read(QDir(out.path()).filePath(publishedResultsFileName())).contains("&nbsp;44</font>"));
    // Writing the pages writes no row: no stored place moves.
    const qint64 generation = tdm().db().generation();
    // publishNow ignores the interval, returns true on success and signals again, while the
    // generation proves no row was written.
    EXPECT_TRUE(publisher.publishNow());
    EXPECT_EQ(tdm().db().generation(), generation);
    EXPECT_EQ(published.size(), 2);
}

TEST_F(LivePublisherTest, TheTeamPageEqualsTheTeamResultsWindowsPage) {
    // One fixed time serves both pages so their printed stamps match.
    const QDateTime now(QDate(2026, 6, 14), QTime(9, 5));
    publishLivePages(computeLiveStandings(tdm().db(), 1),
                     {QStringLiteral("www.example.org"), false}, now, out.path());
    // The team page is rebuilt independently through TeamRanking, and both byte strings must
    // agree.
    TeamRanking ranking(tdm(), 1);
    ranking.evaluate();
    OpenCompetition competition;
    competition.name1 = "Cup";
    competition.name2 = "Tag 1";
    competition.setup.WETTER = "sonnig";
    ReportContext context;
    context.webAddress = "www.example.org";
    context.printedAt = now;
    EXPECT_EQ(read(QDir(out.path()).filePath(publishedTeamsFileName())),
              teamHtmlPage(ranking, competition, context).bytes());
}

TEST_F(LivePublisherTest, AFolderThatIsGoneIsReportedOnceAndScoringGoesOn) {
    const QString gone = QDir(out.path()).filePath(QStringLiteral("gone"));
    // With an interval of 0 and default options, the missing folder fails on the first score.
    LivePublisher publisher(tdm().db(), 1, gone, 0, {});
    QSignalSpy failed(&publisher, &LivePublisher::failed);
    storeScore(25);
    ASSERT_TRUE(failed.wait(2000));
    EXPECT_TRUE(failed.first().first().toString().contains(QDir::toNativeSeparators(gone)));
    storeScore(24);
    QTest::qWait(100);
    // A second failure on the same folder raises no second report, and the score itself is stored
    // as 20 + 24 = 44.
    EXPECT_EQ(failed.size(), 1);
    EXPECT_EQ(tdm().db().scalar(
                  QStringLiteral("SELECT TOTAL FROM C_COMPDATA WHERE AUTOINCREASE = ?"), {adler}),
              QVariant(44));
    // Once the folder is back, the pages go out again, and a later failure is told again.
    ASSERT_TRUE(QDir().mkpath(gone));
    // A successful publish resets the report, so the next failure signals again and the count
    // reaches two.
    EXPECT_TRUE(publisher.publishNow());
    ASSERT_TRUE(QDir(gone).removeRecursively());
    EXPECT_FALSE(publisher.publishNow());
    EXPECT_EQ(failed.size(), 2);
}

} // namespace
