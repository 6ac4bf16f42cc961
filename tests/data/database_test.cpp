#include "data/collation.h"
#include "data/cursor_guards.h"
#include "data/errors.h"
#include "data/sql_text.h"
#include "test_db.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <csignal>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tallyvex;
using tallyvex::test::TempDb;

namespace {

QByteArray fileHash(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

/// Expects opening to fail with a message containing the words, and the file to stay as it was.
void expectRefused(const QString& path, const QString& words) {
    const QByteArray before = fileHash(path);
    try {
        Database::open(path, Database::Options{200, true});
        ADD_FAILURE() << "opened";
    } catch (const StorageError& e) {
        EXPECT_TRUE(e.message().contains(words)) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(path));
    }
    EXPECT_EQ(fileHash(path), before);
}

/// Runs fn in a child process; returns its pid. The child ends with _exit.
template <typename Fn> pid_t child(Fn fn) {
    const pid_t pid = fork();
    if (pid == 0) {
        try {
            fn();
        } catch (...) {
            _exit(3);
        }
        _exit(0);
    }
    return pid;
}

} // namespace

using DatabaseTest = TempDb;

TEST_F(DatabaseTest, RunsInWalWithFullSyncAndKnowsItsVersion) {
    EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA synchronous")).toInt(), 2);
    EXPECT_EQ(db->schemaVersion(), Database::currentSchemaVersion());
    db.reset();
    EXPECT_NO_THROW(db = Database::open(path())); // reopening the own file works
}

TEST_F(DatabaseTest, FilesThatAreNoTallyvexDatabaseAreRefusedAndLeftAlone) {
    const QString garbage = dir.filePath(QStringLiteral("garbage.db"));
    writeFile(garbage, QByteArray("Schuetzenliste\r\nMeier;Hans\r\n").repeated(50));
    expectRefused(garbage, QStringLiteral("not a Tallyvex database"));

    // Another program's SQLite file.
    const QString foreign = dir.filePath(QStringLiteral("foreign.db"));
    sqlite3* raw = nullptr;
    sqlite3_open(foreign.toUtf8().constData(), &raw);
    sqlite3_exec(raw, "CREATE TABLE invoices(id INTEGER); INSERT INTO invoices VALUES (1);",
                 nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    expectRefused(foreign, QStringLiteral("not a Tallyvex database"));
}

TEST_F(DatabaseTest, ADamagedOrNewerDatabaseIsRefusedAndLeftAlone) {
    {
        Cursor c(*db, QStringLiteral("C_SHOOTERS"));
        c.open();
        Transaction tx(*db);
        for (int i = 0; i < 2000; ++i)
            add(c, {{"Nachname", QStringLiteral("Name %1").arg(i)}, {"Ort", "Suhl"}});
        tx.commit();
    }
    db.reset();
    const QString damaged = dir.filePath(QStringLiteral("damaged.db"));
    QFile::copy(path(), damaged);
    {
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        ASSERT_GT(bytes.size(), 20 * 4096);
        // Scribble over a stretch of the table's pages, leaving the header intact.
        for (int i = 8 * 4096; i < 14 * 4096; ++i)
            bytes[i] = char(i * 7);
        f.seek(0);
        f.write(bytes);
    }
    expectRefused(damaged, QStringLiteral("damaged"));

    sqlite3* raw = nullptr;
    sqlite3_open(path().toUtf8().constData(), &raw);
    sqlite3_exec(raw, "PRAGMA user_version=99", nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    expectRefused(path(), QStringLiteral("newer version"));
}

TEST_F(DatabaseTest, AFileOfTwoDigitSquadsIsCarriedOverWithItsCellsAsWritten) {
    // A file written before cells held squads above 99: opening it takes it to the current
    // version (which an older program refuses), and its cells stay exactly as typed.
    db->run(QStringLiteral("INSERT INTO C_SQUADTIMING (WETTKAMPF, S1, S2, S12) VALUES "
                           "(1, '99:8', '7:1', '')"));
    db.reset();
    sqlite3* raw = nullptr;
    sqlite3_open(path().toUtf8().constData(), &raw);
    sqlite3_exec(raw, "PRAGMA user_version=2", nullptr, nullptr, nullptr);
    sqlite3_close(raw);

    db = Database::open(path());
    EXPECT_GT(Database::currentSchemaVersion(), 2);
    EXPECT_EQ(db->schemaVersion(), Database::currentSchemaVersion());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT S1 || '|' || S2 || '|' || S12 FROM "
                                        "C_SQUADTIMING"))
                  .toString(),
              QStringLiteral("99:8|7:1|"));
}

TEST_F(DatabaseTest, ADatabaseInUseByAnotherProgramGivesAClearError) {
    db.reset();
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const QString p = path();
    const pid_t pid = child([&] {
        auto held = Database::open(p);
        const char ok = 'x';
        (void)!write(ready[1], &ok, 1);
        pause();
    });
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    try {
        Database::open(p, Database::Options{200, true});
        ADD_FAILURE() << "opened a database in use";
    } catch (const StorageError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("in use by another program")))
            << e.message().toStdString();
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    EXPECT_NO_THROW(Database::open(p)); // free again once the other program is gone
}

TEST_F(DatabaseTest, AWalkKilledHalfwayLeavesTheOldValuesEverywhere) {
    {
        Cursor c(*db, QStringLiteral("C_COMPDATA"));
        c.open();
        Transaction tx(*db);
        for (int i = 0; i < 10000; ++i)
            add(c, {{"INOREF", 1}, {"NUMBER", 1}});
        tx.commit();
    }
    db.reset();
    int halfway[2];
    ASSERT_EQ(pipe(halfway), 0);
    const QString p = path();
    const pid_t pid = child([&] {
        auto own = Database::open(p);
        Cursor c(*own, QStringLiteral("C_COMPDATA"));
        c.open();
        Transaction tx(*own);
        int n = 0;
        for (c.first(); !c.eof(); c.next()) {
            c.edit();
            c.setValue(QStringLiteral("NUMBER"), 2);
            c.post();
            if (++n == 5000) {
                const char ok = 'x';
                (void)!write(halfway[1], &ok, 1);
                pause(); // killed here, in the middle of the walk
            }
        }
        tx.commit();
    });
    char c;
    ASSERT_EQ(read(halfway[0], &c, 1), 1);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);

    db = Database::open(p);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM C_COMPDATA")).toInt(), 10000);
    EXPECT_EQ(
        db->scalar(QStringLiteral("SELECT count(*) FROM C_COMPDATA WHERE NUMBER = 1")).toInt(),
        10000);
}

// Killed before its data reached DBX.db itself, a program leaves them in the log file beside
// it, every commit whole: the next open reads them from there.
TEST_F(DatabaseTest, CommitsOfAKilledProgramAreFoundByTheNextOpen) {
    db.reset();
    int committed[2];
    ASSERT_EQ(pipe(committed), 0);
    const QString p = path();
    const pid_t pid = child([&] {
        auto own = Database::open(p);
        own->run(QStringLiteral("INSERT INTO C_Classes (Klasse) VALUES ('Herren')"));
        Transaction tx(*own);
        own->run(QStringLiteral("INSERT INTO C_Classes (Klasse) VALUES ('Damen')"));
        tx.commit();
        own->begin();
        own->run(QStringLiteral("INSERT INTO C_Classes (Klasse) VALUES ('Junioren')"));
        const char ok = 'x';
        (void)!write(committed[1], &ok, 1);
        pause(); // killed here, with two commits in the log file and a third under way
    });
    char c;
    ASSERT_EQ(read(committed[0], &c, 1), 1);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    EXPECT_TRUE(QFile::exists(p + QStringLiteral("-wal")));

    db = Database::open(p);
    EXPECT_EQ(
        db->scalar(QStringLiteral("SELECT group_concat(Klasse, ',') FROM C_Classes")).toString(),
        QStringLiteral("Herren,Damen"));
}

TEST_F(DatabaseTest, TransactionGuardRollsBackWhenLeftByAnError) {
    Cursor c(*db, QStringLiteral("C_Classes"));
    c.open();
    try {
        Transaction tx(*db);
        add(c, {{"Klasse", "Herren"}});
        add(c, {{"Klasse", "Damen"}});
        throw ConversionError(QStringLiteral("mid-walk"));
    } catch (const ConversionError&) {
    }
    c.refresh();
    EXPECT_TRUE(c.isEmpty());
    EXPECT_EQ(db->transactionDepth(), 0);
}

// Cursors trust what they read as long as the generation stands still: it must move with every
// write, commit and rollback, the rollback of a nested transaction and one SQLite makes itself
// included, and it must not move while the program only reads.
TEST_F(DatabaseTest, TheGenerationMovesWithEveryChangeButNotWithReading) {
    const QString insert = QStringLiteral("INSERT INTO C_Classes (Klasse) VALUES ('Herren')");
    qint64 seen = db->generation();
    qint64 rollbacks = db->rollbackCount();
    const auto moved = [&] {
        const qint64 now = db->generation();
        const bool m = now != seen;
        seen = now;
        return m;
    };
    const auto rolledBack = [&] {
        const bool r = db->rollbackCount() != rollbacks;
        rollbacks = db->rollbackCount();
        return r;
    };

    db->scalar(QStringLiteral("SELECT count(*) FROM C_Classes"));
    Cursor c(*db, QStringLiteral("C_Classes"));
    c.open();
    EXPECT_FALSE(moved());
    db->run(insert);
    EXPECT_TRUE(moved());
    {
        Transaction tx(*db);
        db->run(insert);
        moved();
    }
    EXPECT_TRUE(moved());
    EXPECT_TRUE(rolledBack());
    {
        Transaction outer(*db);
        {
            Transaction inner(*db);
            db->run(insert);
            moved();
        }
        EXPECT_TRUE(moved());
        EXPECT_TRUE(rolledBack());
        outer.commit();
    }
    db->exec(QStringLiteral("BEGIN"));
    db->run(insert);
    moved();
    db->exec(QStringLiteral("ROLLBACK")); // not through the guard
    EXPECT_TRUE(moved());
    EXPECT_TRUE(rolledBack());
    {
        Transaction tx(*db);
        tx.commit();
    }
    EXPECT_TRUE(moved());
    EXPECT_FALSE(rolledBack());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM C_Classes")).toInt(), 1);
    EXPECT_FALSE(moved());
}

namespace {

// A guard's rollback that fails is logged, and the guard around it still rolls back.
TEST_F(DatabaseTest, AFailedRollbackIsLoggedAndTheOuterWalkStillRollsBack) {
    QStringList logged;
    const FailureLog previous = setFailureLog([&logged](const QString& text) { logged << text; });
    {
        Transaction outer(*db);
        db->exec(QStringLiteral("INSERT INTO C_Classes (Klasse) VALUES ('Herren')"));
        {
            Transaction inner(*db);
            // The savepoint the inner guard would roll back to is gone.
            db->exec(QStringLiteral("RELEASE tv_1"));
        }
    }
    setFailureLog(previous);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM C_Classes")).toInt(), 0);
    // The statement's own line, then the guard's.
    ASSERT_EQ(logged.size(), 2) << logged.join('\n').toStdString();
    EXPECT_TRUE(logged[1].contains(QStringLiteral("tv_1"))) << logged[1].toStdString();
    EXPECT_FALSE(logged[1].contains(QStringLiteral("SQL:"))) << logged[1].toStdString();
}

// The office reads which table and what happened; the statement goes to the error log only.
TEST_F(DatabaseTest, AFailedStatementNamesItsTableAndLogsTheSql) {
    QStringList logged;
    const FailureLog previous = setFailureLog([&logged](const QString& text) { logged << text; });
    db->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON C_SHOOTERS "
                            "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    Cursor shooters(*db, QStringLiteral("C_SHOOTERS"));
    shooters.open();
    QString shown;
    try {
        add(shooters, {{"Nachname", "Huber"}});
    } catch (const StorageError& e) {
        shown = e.message();
    }
    setFailureLog(previous);
    EXPECT_FALSE(shown.contains(QStringLiteral("INSERT"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("C_SHOOTERS"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("disk full"))) << shown.toStdString();
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged[0].contains(QStringLiteral("INSERT INTO"))) << logged[0].toStdString();
}

} // namespace

// Opening as an office user who may not write there. The test usually runs as root, for whom
// permissions do not hold: the child then becomes the unprivileged user "nobody".
TEST_F(DatabaseTest, AReadOnlyFolderOrFileIsNamedInsteadOfADiskError) {
    db.reset();
    setMessageLanguage(QStringLiteral("EN"));
    const QString folder = dir.filePath(QStringLiteral("data"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/DBX.db");
    Database::open(file).reset();
    ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);

    struct Case {
        mode_t folderMode, fileMode;
        const char* words;
    };
    for (const Case& c : {Case{0555, 0666, "no permission to write to the folder"},
                          Case{0777, 0444, "no permission to write to the file"}}) {
        ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), c.folderMode), 0);
        ASSERT_EQ(chmod(QFile::encodeName(file).constData(), c.fileMode), 0);
        const QByteArray before = fileHash(file);
        int answer[2];
        ASSERT_EQ(pipe(answer), 0);
        const pid_t pid = child([&] {
            if (geteuid() == 0 &&
                (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0))
                _exit(4);
            QByteArray message = "opened";
            try {
                Database::open(file, Database::Options{200, true});
            } catch (const StorageError& e) {
                message = e.message().toUtf8();
            }
            (void)!write(answer[1], message.constData(), size_t(message.size()));
        });
        close(answer[1]);
        QByteArray message;
        char buffer[512];
        for (ssize_t n; (n = read(answer[0], buffer, sizeof buffer)) > 0;)
            message.append(buffer, n);
        close(answer[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_EQ(WEXITSTATUS(status), 0) << "the child could not become an unprivileged user";
        EXPECT_TRUE(message.contains(c.words)) << message.toStdString();
        EXPECT_TRUE(message.contains(QFile::encodeName(file))) << message.toStdString();
        EXPECT_EQ(fileHash(file), before);
    }
    chmod(QFile::encodeName(folder).constData(), 0755);
    setMessageLanguage(QStringLiteral("DE"));
}

// Files of the first schema sorted by indexes over the program's own sort-key function; they
// are moved to key columns when opened, and then need nothing of the program any more.
TEST_F(DatabaseTest, AFileOfTheFirstSchemaGetsItsSortKeysInColumnsOfTheirOwn) {
    {
        Cursor c(*db, QStringLiteral("C_SHOOTERS"));
        c.open();
        for (const char* name : {"Zürcher", "abel", "Ärmel"})
            add(c, {{"Nachname", QString::fromUtf8(name)}, {"Vorname", QStringLiteral("A")}});
    }
    db.reset();
    {
        // The file as the first schema left it.
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path()).constData(), &raw), SQLITE_OK);
        registerCollations(raw);
        QStringList statements;
        for (const TableDef& t : schemaTables()) {
            for (const IndexDef& ix : t.indexes) {
                statements
                    << QStringLiteral("DROP INDEX %1").arg(sql::ident(sql::indexName(t, ix)));
                QStringList keys;
                for (const QString& field : ix.fields)
                    keys << sql::keyExpression(*t.field(field), ix.ignoreCase, sql::ident(field));
                statements << QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                                  .arg(sql::ident(sql::indexName(t, ix)), sql::ident(t.name),
                                       keys.join(QLatin1Char(',')));
            }
            for (const FieldDef& f : t.fields)
                if (f.hasSortKey)
                    statements << QStringLiteral("ALTER TABLE %1 DROP COLUMN %2")
                                      .arg(sql::ident(t.name), sql::ident(sortKeyColumn(f.name)));
        }
        statements << QStringLiteral("PRAGMA user_version=1");
        for (const QString& s : statements)
            ASSERT_EQ(sqlite3_exec(raw, s.toUtf8().constData(), nullptr, nullptr, nullptr),
                      SQLITE_OK)
                << s.toStdString() << ": " << sqlite3_errmsg(raw);
        sqlite3_close(raw);
    }

    db = Database::open(path());
    EXPECT_EQ(db->schemaVersion(), Database::currentSchemaVersion());
    const TableDef& shooters = tableDef(QStringLiteral("C_SHOOTERS"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM C_SHOOTERS WHERE ") +
                         sql::staleSortKeys(shooters))
                  .toInt(),
              0);
    Cursor c(*db, QStringLiteral("C_SHOOTERS"));
    c.open();
    c.setIndexName(QStringLiteral("I_Nachname"));
    EXPECT_EQ(column(c, "Nachname"), QStringList({QStringLiteral("abel"), QStringLiteral("Ärmel"),
                                                  QStringLiteral("Zürcher")}));
    db.reset();

    sqlite3* stock = nullptr; // without the program's functions
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path()).constData(), &stock), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(stock, "PRAGMA integrity_check", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok");
    sqlite3_finalize(st);
    sqlite3_close(stock);
}
