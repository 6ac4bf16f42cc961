#include "app/single_instance.h"
#include "app/termination.h"
#include "data/database.h"
#include "scoring/score_entry_window.h"
#include "scoring/score_operations.h"
#include "session_fixture.h"
#include "widgets/data_grid.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

namespace tallyvex::test {
namespace {

/// A started copy of the program on a data folder, ended at the end of the test.
class Program {
public:
    explicit Program(const QString& folder) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process_.setProcessEnvironment(env);
        process_.start(
            QStringLiteral(TALLYVEX_PROGRAM),
            {QStringLiteral("--data-dir"), folder, QStringLiteral("--lang"), QStringLiteral("DE")});
    }
    ~Program() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    QProcess& process() { return process_; }

private:
    QProcess process_;
};

/// True once the copy on that folder answers later starts.
bool waitUntilListening(const QString& folder, int timeoutMs = 20000) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        QLocalSocket probe;
        probe.connectToServer(SingleInstanceGuard::keyFor(folder));
        if (probe.waitForConnected(200))
            return true;
        QThread::msleep(100);
    }
    return false;
}

TEST(SingleInstance, KeyDependsOnTheDataFolder) {
    EXPECT_EQ(SingleInstanceGuard::keyFor(QStringLiteral("/tmp/a")),
              SingleInstanceGuard::keyFor(QStringLiteral("/tmp/b/../a")));
    EXPECT_NE(SingleInstanceGuard::keyFor(QStringLiteral("/tmp/a")),
              SingleInstanceGuard::keyFor(QStringLiteral("/tmp/b")));

    // Reached through a symbolic link it is the same folder.
    QTemporaryDir tmp;
    ASSERT_TRUE(QDir(tmp.path()).mkdir(QStringLiteral("office")));
    ASSERT_TRUE(QFile::link(tmp.filePath(QStringLiteral("office")),
                            tmp.filePath(QStringLiteral("shortcut"))));
    EXPECT_EQ(SingleInstanceGuard::keyFor(tmp.filePath(QStringLiteral("office"))),
              SingleInstanceGuard::keyFor(tmp.filePath(QStringLiteral("shortcut"))));
}

TEST(SingleInstance, SecondStartRaisesTheFirstAndEnds) {
    QTemporaryDir dir;
    Program first(dir.path());
    ASSERT_TRUE(first.process().waitForStarted(10000));
    ASSERT_TRUE(waitUntilListening(dir.path()));

    Program second(dir.path());
    ASSERT_TRUE(second.process().waitForFinished(15000));
    EXPECT_EQ(second.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.process().exitCode(), 0);

    // The first copy reports that it came to the front, and keeps running.
    QByteArray said;
    QElapsedTimer t;
    t.start();
    while (!said.contains("brought the running window to the front") && t.elapsed() < 10000) {
        first.process().waitForReadyRead(200);
        said += first.process().readAllStandardError();
    }
    EXPECT_TRUE(said.contains("brought the running window to the front")) << said.constData();
    EXPECT_EQ(first.process().state(), QProcess::Running);
}

TEST(SingleInstance, TwoDataFoldersDoNotBlockEachOther) {
    QTemporaryDir a, b;
    Program first(a.path());
    ASSERT_TRUE(first.process().waitForStarted(10000));
    ASSERT_TRUE(waitUntilListening(a.path()));
    Program second(b.path());
    ASSERT_TRUE(second.process().waitForStarted(10000));
    EXPECT_TRUE(waitUntilListening(b.path()));
    EXPECT_EQ(second.process().state(), QProcess::Running);
}

} // namespace
} // namespace tallyvex::test

namespace tallyvex::test {
namespace {

// Ended from outside (log-out, shutdown, kill), the program leaves every change in DBX.db
// itself: a copy of that one file, without its log file, holds the office's data.
TEST(Termination, SigtermLeavesEveryChangeInTheDatabaseFile) {
    QTemporaryDir tmp;
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(TALLYVEX_PROGRAM),
                  {QStringLiteral("--data-dir"), tmp.path(), QStringLiteral("--demo")});
    // Ended while it starts: the demo data written, the window not yet waiting for the office.
    ASSERT_TRUE(program.waitForReadyRead(20000));
    ASSERT_TRUE(program.readAllStandardOutput().contains("tallyvex:"));
    program.terminate(); // SIGTERM
    ASSERT_TRUE(program.waitForFinished(10000));

    const QString copy = tmp.filePath(QStringLiteral("copy.db"));
    ASSERT_TRUE(QFile::copy(tmp.filePath(QStringLiteral("DBX.db")), copy));
    auto db = Database::open(copy);
    // The window program's demo: this year's competition and the finished one of the year before.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM C_COMPETE")).toInt(), 2);
    EXPECT_EQ(
        db->scalar(QStringLiteral("SELECT count(*) FROM C_COMPDATA WHERE INOREF = 1")).toInt(), 60);
    EXPECT_GT(
        db->scalar(QStringLiteral("SELECT count(*) FROM C_COMPDATA WHERE INOREF = 2")).toInt(), 0);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM GENERELL")).toInt(), 1);
}

} // namespace
} // namespace tallyvex::test

namespace tallyvex::test {
namespace {

class EndedFromOutside : public SessionTest {};

// Ended from outside while a round value is still in the score grid's open cell editor (typed
// and counted into the total on screen, not yet moved off), the program stores that value
// too, as closing the window does.
TEST_F(EndedFromOutside, TheValueInAnOpenCellEditorIsStored) {
    auto comp = tdm().privateCursor(QStringLiteral("C_COMPETE"), QStringLiteral("c"));
    add(*comp, {{"BEZEICHNUNG1", "Pokal"}, {"ROUNDS", 5}, {"Anzahlwurfscheiben", 25}});
    session->setCompetitionKey(1);
    auto e = tdm().privateCursor(QStringLiteral("C_COMPDATA"), QStringLiteral("e"));
    add(*e, {{"INOREF", 1.0}, {"NACHNAME", "Albers"}, {"STARTNUMMER", 1}, {"R1", 20}});
    TF_EDIT window(*session, *session->openCompetition(),
                   prepareScoreEntry(tdm(), session->competitionKey()), nullptr);
    window.show();
    QApplication::processEvents();
    DataGrid* grid = window.grid();
    const QModelIndex cell =
        grid->model()->index(0, grid->tableModel()->columnOfField(QStringLiteral("R2")));
    grid->setFocus();
    grid->setCurrentIndex(cell);
    if (!grid->indexWidget(cell))
        grid->edit(cell);
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(cell));
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("23"));

    storeBeforeTheEnd(*session);
    EXPECT_EQ(
        tdm().db().scalar(QStringLiteral("SELECT R2 || '/' || TOTAL FROM C_COMPDATA")).toString(),
        QStringLiteral("23/43"));
    session->setCloseAllowed(true);
}

} // namespace
} // namespace tallyvex::test
