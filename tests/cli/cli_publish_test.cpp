#include "cli_fixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

namespace tallyvex::test {
namespace {

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/// The demo competition and a folder a web server copies the pages from.
class PublishTest : public CliTest {
protected:
    void SetUp() override {
        demo();
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("www")));
        out = path(QStringLiteral("www"));
    }

    /// tallyvex-cli publish in a process of its own, as a script runs it.
    void startPublishing(QProcess& program, const QString& folder) const {
        program.start(QStringLiteral(TALLYVEX_CLI),
                      {"--data-dir", dir.path(), "publish", "--out", folder, "--every", "1"});
        ASSERT_TRUE(program.waitForStarted(10000));
    }

    QString out;
};

// Each page is whole: the table of every class and every team, to the end of the page, and
// nothing but the two pages is left in the folder.
TEST_F(PublishTest, OnceWritesBothPagesWhole) {
    const Result r = cli({"publish", "--out", out, "--once"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(r.out.contains("Published ergebnisse.html and teams.html")) << r.out;
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{"ergebnisse.html", "teams.html"}));
    const QByteArray results = contents(QDir(out).filePath("ergebnisse.html"));
    const QString surname =
        stored("SELECT NACHNAME FROM C_COMPDATA ORDER BY TOTAL DESC").toString();
    EXPECT_TRUE(results.contains(surname.toLatin1())) << surname;
    for (const QVariant& klasse : {stored("SELECT min(Klasse) FROM C_COMPDATA"),
                                   stored("SELECT max(Klasse) FROM C_COMPDATA")})
        EXPECT_TRUE(results.contains(klasse.toString().toLatin1())) << klasse.toString();
    EXPECT_TRUE(results.trimmed().endsWith("</html>"));
    const QByteArray teams = contents(QDir(out).filePath("teams.html"));
    EXPECT_TRUE(teams.contains(stored("SELECT TEAMNAME FROM C_TEAM").toString().toLatin1()));
    EXPECT_TRUE(teams.trimmed().endsWith("</html>"));
}

// Running until ended: a score stored meanwhile is on the page within the next look, and
// SIGTERM ends the command as done.
TEST_F(PublishTest, RunsUntilEndedAndFollowsAStoredScore) {
    QProcess program;
    startPublishing(program, out);
    QElapsedTimer clock;
    clock.start();
    while (!program.readAllStandardOutput().contains("Published") && clock.elapsed() < 10000)
        program.waitForReadyRead(200);
    const QString page = QDir(out).filePath("ergebnisse.html");
    const QByteArray before = contents(page);
    ASSERT_FALSE(before.isEmpty()) << program.readAllStandardError().toStdString();

    const QString entry = stored("SELECT AUTOINCREASE FROM C_COMPDATA LIMIT 1").toString();
    const Result typed = cli({"--wait", "5", "scores", "set", entry, "R4=25"});
    ASSERT_EQ(typed.code, 0) << typed.err;
    clock.restart();
    while (contents(page) == before && clock.elapsed() < 10000)
        QThread::msleep(100);
    EXPECT_NE(contents(page), before) << "the stored score never reached the page";

    program.terminate();
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
}

// A folder the pages cannot go into (gone; or a page's name taken by a folder, which no
// rights can overwrite) ends the command at once with one message naming it and exit code 4,
// in a single pass and in a running one alike.
TEST_F(PublishTest, AFolderThatCannotTakeThePagesEndsWithOneMessage) {
    ASSERT_TRUE(QDir(out).mkdir(QStringLiteral("ergebnisse.html")));
    const QString gone = path(QStringLiteral("gone"));
    for (const QString& folder : {gone, out}) {
        const Result once = cli({"publish", "--out", folder, "--once"});
        EXPECT_EQ(once.code, 4) << folder;
        EXPECT_EQ(once.err.count('\n'), 1) << once.err;
        EXPECT_TRUE(once.err.contains(QDir::toNativeSeparators(folder))) << once.err;
        EXPECT_FALSE(once.out.contains("Published")) << once.out;

        QProcess running;
        startPublishing(running, folder);
        ASSERT_TRUE(running.waitForFinished(10000)) << "it must not run on for nothing";
        EXPECT_EQ(running.exitCode(), 4);
        const QByteArray err = running.readAllStandardError();
        EXPECT_EQ(err.count('\n'), 1) << err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(gone));
    EXPECT_TRUE(contents(path("qtv.log")).contains(QDir::toNativeSeparators(gone).toUtf8()));
}

} // namespace
} // namespace tallyvex::test
