#include "cli_fixture.h"

#include "app/single_instance.h"
#include "data/tdm.h"
#include "shell/settings.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

namespace tallyvex::test {
namespace {

TEST_F(CliTest, AFolderWithoutDatabaseIsPreparedOnlyByInit) {
    const Result missing = cli({"competitions", "list"});
    EXPECT_EQ(missing.code, 4);
    EXPECT_TRUE(missing.err.contains("holds no database")) << missing.err;
    EXPECT_FALSE(QFile::exists(databasePath(dir.path())));

    ASSERT_EQ(cli({"init"}).code, 0);
    EXPECT_TRUE(QFile::exists(path("gfx/logo.jpg")));
    const Result none = cli({"entries", "list"});
    EXPECT_EQ(none.code, 1);
    EXPECT_TRUE(none.err.contains("Kein Wettkampf ausgewählt")) << none.err;

    // The choice is kept in the settings file beside the office's own lines.
    ASSERT_EQ(cli({"competitions", "create", "ROUNDS=2"}).code, 0);
    EXPECT_EQ(readLastCompetition(dir.path()), 1);
    QFile ini(settingsPath(dir.path()));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray text = ini.readAll();
    EXPECT_TRUE(text.startsWith("; Settings of this Tallyvex installation.")) << text.constData();
    EXPECT_TRUE(text.contains("webAddress=www.tallyvex.org\nlastCompetition=1\n"))
        << text.constData();
    ASSERT_EQ(cli({"competitions", "delete", "1", "--yes"}).code, 0);
    EXPECT_EQ(readLastCompetition(dir.path()), 0);
}

// A command line a command cannot take is refused as such before the competition is looked
// for; what does without a competition runs without one.
TEST_F(CliTest, WithoutACompetitionTheCommandLineIsCheckedFirst) {
    ASSERT_EQ(cli({"init"}).code, 0);
    const char* none = "Kein Wettkampf ausgewählt";
    expectAnswers({
        {{"classes", "split"}, 2, "", "needs --into"},
        {{"squads", "form", "--size", "9"}, 1, "", "Eingabe muss zwischen 1 und 6 liegen!"},
        {{"scores", "set", "x", "R1=1"}, 2, "", "ENTRY takes a whole number"},
        {{"teams", "assign", "3"}, 2, "", "needs --team"},
        {{"results", "flag", "3", "X1"}, 2, "", "S1, F1 or SF1"},
        {{"export", "html"}, 1, "", "Bitte Klasse festlegen!"},
        {{"print", "starter-list", "--day", "1", "--json", "-"}, 2, "", "does not take --day"},
        {{"print", "starter-list"}, 2, "", "print needs --pdf"},
        {{"print", "starter-list", "--json", "-", "--dpi", "5"}, 2, "", "--dpi takes"},
        {{"scores", "set", "3", "R1=1"}, 1, "", none},
        {{"teams", "assign", "3", "--team", "1"}, 1, "", none},
        {{"print", "starter-list", "--json", "-"}, 1, "", none},
        {{"competitions", "show"}, 1, "", none},
        {{"print", "scoresheet", "--day", "1", "--json", "-"}, 1, "", none},
        {{"--competition", "x", "print", "scoresheet", "--day", "1", "--json", "-"},
         2,
         "",
         "--competition takes a whole number"},
        // Read only by the commands that use it.
        {{"--competition", "x", "print", "shooter-labels", "--json", "-"}, 0, "\"pages\"", ""},
        {{"--competition", "x", "competitions", "list"}, 0, "", ""},
        {{"print", "scoresheet", "--squad", "4", "--json", "-"}, 0, "\"pages\"", ""},
    });
}

TEST_F(CliTest, AFolderTheWindowProgramHoldsIsRefusedAndLeftAlone) {
    demo();
    const QByteArray before = databaseBytes();
    {
        SingleInstanceGuard window(dir.path());
        ASSERT_TRUE(window.claim());
        const Result r = cli({"entries", "list"});
        EXPECT_EQ(r.code, 3);
        EXPECT_TRUE(r.err.contains("wird vom Tallyvex-Fensterprogramm oder einem anderen "
                                   "tallyvex-cli"))
            << r.err;
        EXPECT_TRUE(r.out.isEmpty());
        const Result english = cli({"--lang", "EN", "entries", "list"});
        EXPECT_EQ(english.code, 3);
        EXPECT_TRUE(english.err.contains("is in use by the Tallyvex window program"))
            << english.err;
    }
    EXPECT_EQ(databaseBytes(), before);
    EXPECT_EQ(cli({"entries", "list"}).code, 0);
}

// A database another program holds open (here this test, with the program in a process of its
// own): refused after the time given with --wait, and taken as soon as it is free.
TEST_F(CliTest, AHeldDatabaseIsWaitedForAsLongAsAsked) {
    demo();
    QProcess program;
    const QStringList args{"--data-dir", dir.path(), "--wait", "1", "entries", "list"};
    {
        auto held = Database::open(databasePath(dir.path()));
        QElapsedTimer clock;
        clock.start();
        program.start(QStringLiteral(TALLYVEX_CLI), args);
        ASSERT_TRUE(program.waitForFinished(30000));
        EXPECT_EQ(program.exitCode(), 3) << program.readAllStandardError().toStdString();
        EXPECT_GE(clock.elapsed(), 900);
    }
    program.start(QStringLiteral(TALLYVEX_CLI), args);
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    EXPECT_TRUE(program.readAllStandardOutput().contains("Anzahl Sch\xc3\xbctzen:60"));
}

} // namespace
} // namespace tallyvex::test

namespace tallyvex::test {
namespace {

// A first start killed at any moment is finished by the next start: the class list and the
// settings row are never missing for good. Each round kills `init` a little later.
TEST_F(CliTest, AFirstStartKilledAnywhereIsFinishedByTheNextStart) {
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE(round);
        QTemporaryDir folder;
        QProcess init;
        init.start(QStringLiteral(TALLYVEX_CLI),
                   {QStringLiteral("--data-dir"), folder.path(), QStringLiteral("init")});
        ASSERT_TRUE(init.waitForStarted());
        QThread::usleep(round * 4000);
        init.kill();
        init.waitForFinished();

        QProcess next; // the next start
        next.start(QStringLiteral(TALLYVEX_CLI),
                   {QStringLiteral("--data-dir"), folder.path(), QStringLiteral("init")});
        ASSERT_TRUE(next.waitForFinished(30000));
        ASSERT_EQ(next.exitCode(), 0) << next.readAllStandardError().constData();
        auto tdm = TDM::open(databasePath(folder.path()));
        EXPECT_EQ(tdm->db().scalar(QStringLiteral("SELECT count(*) FROM C_Classes")).toInt(), 6);
        EXPECT_EQ(tdm->db().scalar(QStringLiteral("SELECT count(*) FROM GENERELL")).toInt(), 1);
    }
}

} // namespace
} // namespace tallyvex::test
