#include "cli_fixture.h"
#include "kill_points.h"
#include "small_disk.h"

#include "data/database_care.h"
#include "shell/database_restore.h"

#include <QDirIterator>
#include <QProcess>

namespace tallyvex::test {
namespace {

/// The command-line program run as a process of its own, as a script runs it: what it writes
/// to standard error is all of it, the lines of the libraries it uses included.
class CliReliabilityTest : public CliTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        demo();
        demoBytes = databaseBytes();
    }

    static Result program(const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral(TALLYVEX_CLI), args);
        Result r;
        if (!p.waitForFinished(60000))
            return r;
        r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }
    Result inFolder(const QStringList& args) const {
        return program(QStringList{QStringLiteral("--data-dir"), dir.path()} + args);
    }

    /// Puts the database back as a byte copy, without a log file beside it.
    void putBack(const QByteArray& bytes) const {
        const QString db = databasePath(dir.path());
        for (const char* side : {"-wal", "-shm"})
            QFile::remove(db + QLatin1String(side));
        QFile f(db);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    /// What a ranking or an evaluation stores: tie-break keys, places and totals of every
    /// entry, sums and places of every team.
    QString rankedState() const {
        const auto row = [](const char* fields) {
            QStringList quoted;
            for (const QString& f : QString::fromLatin1(fields).split(QLatin1Char(' ')))
                quoted << QStringLiteral("quote(%1)").arg(f);
            return quoted.join(QStringLiteral(" || ',' || "));
        };
        return stored(QStringLiteral("SELECT (SELECT group_concat(r, ';') FROM (SELECT %1 AS r "
                                     "FROM C_COMPDATA ORDER BY AUTOINCREASE)) || '|' || (SELECT "
                                     "group_concat(t, ';') FROM (SELECT %2 AS t FROM C_TEAM "
                                     "ORDER BY LFN))")
                          .arg(row("Internalpos PLATZIERUNG FINALPOS realfinalpos TOTAL TOTAL2 "
                                   "TOTAL3 TOTAL4"),
                               row("S1 S2 S3 TOTAL PLATZIERUNG Showplatz")))
            .toString();
    }

    int entryCount() const {
        return stored(QStringLiteral("SELECT count(*) FROM C_COMPDATA")).toInt();
    }

    QByteArray demoBytes;
};

/// The files below a folder, by relative path.
QStringList filesIn(const QString& folder) {
    QStringList names;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        names << QDir(folder).relativeFilePath(it.next());
    return names;
}

// On a disk filled to its last kilobytes a printout or an export fails as a whole: exit 4, one
// message that names the file and the full disk, no success line, and no file, cut or whole,
// under a name of its own.
TEST_F(CliReliabilityTest, AnOutputOnAFullDiskIsWholeOrAbsent) {
    SmallDisk disk(4096);
    if (!disk.why().isEmpty())
        GTEST_SKIP() << disk.why().toStdString();
    struct Case {
        QStringList args; // the file or folder written is the last argument
        QString target;
    };
    const Case cases[] = {
        {{"print", "back-numbers", "--entry", "12", "--pdf"}, "bib.pdf"},
        {{"print", "starter-list", "--pdf"}, "starters.pdf"},
        {{"print", "results-all", "--png"}, "pages"},
        {{"print", "starter-list", "--json"}, "starters.json"},
        {{"export", "xlsx", "--out"}, "results.xlsx"},
        {{"backup"}, "copy.db"},
    };
    // The size of each file or folder of pages when the disk has room.
    const auto bytesOf = [](const QString& target) {
        qint64 n = QFileInfo(target).isFile() ? QFileInfo(target).size() : 0;
        for (const QString& f : filesIn(target))
            n += QFileInfo(QDir(target).filePath(f)).size();
        return n;
    };
    for (const Case& c : cases) {
        const QString roomy = path(QStringLiteral("roomy-") + c.target);
        ASSERT_EQ(inFolder(c.args + QStringList{roomy}).code, 0);
        // Nearly nothing free, and just too little for the last pieces of the file.
        const int roomyKiB = int(bytesOf(roomy) / 1024);
        for (const int freeKiB : {4, 16, roomyKiB - 12, roomyKiB - 4}) {
            SCOPED_TRACE(c.target.toStdString() + " with " + std::to_string(freeKiB) + " KiB");
            disk.clear();
            disk.leaveFree(freeKiB);
            const Result r = inFolder(QStringList{"--lang", "EN"} + c.args +
                                      QStringList{disk.filePath(c.target)});
            if (r.code == 0) {
                // It fitted after all: then it is there whole, and said so.
                // (A workbook's time stamp packs a few bytes shorter or longer.)
                EXPECT_NEAR(bytesOf(disk.filePath(c.target)), bytesOf(roomy), 64);
                EXPECT_FALSE(r.out.isEmpty());
                continue;
            }
            EXPECT_EQ(r.code, 4) << r.err;
            EXPECT_TRUE(r.out.isEmpty()) << r.out;
            EXPECT_TRUE(r.err.contains("the disk is full")) << r.err;
            EXPECT_TRUE(r.err.contains(c.target)) << r.err;
            EXPECT_EQ(r.err.trimmed().count(QLatin1Char('\n')), 0) << "one message:\n" << r.err;
            EXPECT_EQ(disk.files(), QStringList()) << "nothing left under any name";
        }
    }
}

// With a data folder too full for the commit, a command says only that it failed: no
// success line, no workbook showing places the database does not hold, nobody added.
TEST_F(CliReliabilityTest, ACommandWhoseCommitFailsClaimsNoSuccess) {
    SmallDisk disk(8192);
    if (!disk.why().isEmpty())
        GTEST_SKIP() << disk.why().toStdString();
    const QString folder = disk.filePath(QStringLiteral("data"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::copy(databasePath(dir.path()), databasePath(folder)));
    QFile::copy(QDir(dir.path()).filePath("tallyvex.ini"), QDir(folder).filePath("tallyvex.ini"));
    QByteArray csv = "Nachname;Vorname;Geburtsdatum\n";
    for (int i = 0; i < 300; ++i)
        csv += "Neu" + QByteArray::number(i) + ";Anna;01.02.1990\n";
    const QString list = path(QStringLiteral("list.csv"));
    {
        QFile f(list);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(csv);
    }
    const QByteArray pristine = databaseBytes();
    for (const int freeKiB : {16, 24, 32, 48, 64, 96}) {
        SCOPED_TRACE(std::to_string(freeKiB) + " KiB free");
        QFile::remove(disk.filePath("filler"));
        for (const char* side : {"-wal", "-shm"})
            QFile::remove(databasePath(folder) + QLatin1String(side));
        {
            QFile db(databasePath(folder));
            ASSERT_TRUE(db.open(QIODevice::WriteOnly | QIODevice::Truncate));
            db.write(pristine);
        }
        for (const QString& name : QDir(folder).entryList({"*.xlsx"}, QDir::Files))
            QFile::remove(QDir(folder).filePath(name));
        disk.leaveFree(freeKiB);

        const Result exported = program({"--data-dir", folder, "export", "xlsx"});
        const QStringList books = QDir(folder).entryList({"*.xlsx"}, QDir::Files);
        const Result imported = program({"--data-dir", folder, "shooters", "import", list});
        const int added =
            Database::open(databasePath(folder))
                ->scalar(QStringLiteral("SELECT count(*) FROM C_SHOOTERS WHERE Nachname LIKE "
                                        "'Neu%'"))
                .toInt();
        if (exported.code == 0) {
            EXPECT_EQ(books.size(), 1);
            EXPECT_FALSE(exported.out.isEmpty());
        } else {
            EXPECT_EQ(exported.code, 4);
            EXPECT_TRUE(exported.out.isEmpty()) << exported.out;
            EXPECT_EQ(books, QStringList()) << "a workbook only of what was stored";
            EXPECT_EQ(exported.err.trimmed().count(QLatin1Char('\n')), 0) << exported.err;
        }
        if (imported.code == 0) {
            EXPECT_EQ(added, 300);
        } else {
            EXPECT_EQ(imported.code, 4);
            EXPECT_EQ(added, 0);
            EXPECT_TRUE(imported.out.isEmpty()) << imported.out;
            EXPECT_EQ(imported.err.trimmed().count(QLatin1Char('\n')), 0) << imported.err;
        }
    }
}

// Killed at any commit, flush or rename, a command leaves the database as it was before it
// or as it is after it, never new tie-break keys beside old places nor team sums without
// places; and its file has its name only once the database holds what it shows.
TEST_F(CliReliabilityTest, ACommandKilledAnywhereLeavesItsWorkWholeOrUndone) {
    if (!KillPoints::why().isEmpty())
        GTEST_SKIP() << KillPoints::why().toStdString();
    const QString out = path(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(out));
    const QString file = QDir(out).filePath(QStringLiteral("file"));
    // The final's back numbers need finalists: a printout without pages writes nothing.
    for (const char* entry : {"1", "2", "3"})
        ASSERT_EQ(cli({"results", "flag", entry, "F1"}).code, 0);
    demoBytes = databaseBytes();
    const QList<QStringList> commands{
        {"print", "results-a4", "--class", "Herren", "--json", file},
        {"print", "results-all", "--pdf", file},
        {"print", "shoot-off-sheet", "--flag", "S1", "--json", file},
        {"print", "final-back-numbers", "--json", file},
        {"print", "team-results", "--json", file},
        {"export", "xlsx", "--out", file},
        {"export", "html", "--class", "Herren", "--out", out},
    };
    const QString before = rankedState();
    for (const QStringList& command : commands) {
        SCOPED_TRACE(command.join(' ').toStdString());
        putBack(demoBytes);
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        ASSERT_EQ(inFolder(command).code, 0);
        const QString after = rankedState();
        ASSERT_NE(after, before) << "the command stores a ranking";
        for (const QString call : {"fdatasync", "fsync", "rename"}) {
            for (int n = 1; n < 40; ++n) {
                SCOPED_TRACE(call.toStdString() + " #" + std::to_string(n));
                putBack(demoBytes);
                QDir(out).removeRecursively();
                QDir().mkpath(out);
                const KillPoints::Run r =
                    KillPoints::killedAt(QStringLiteral(TALLYVEX_CLI),
                                         QStringList{"--data-dir", dir.path()} + command, call, n);
                if (!r.killed)
                    break;
                const QString state = rankedState();
                EXPECT_TRUE(state == before || state == after) << "a mix of before and after";
                if (!filesIn(out).isEmpty()) {
                    EXPECT_EQ(state, after) << "a file of what the database does not hold";
                }
            }
        }
    }
}

// A backup replaced, or a restore, killed at any flush or rename leaves a whole backup and a
// folder with its database, the one before or the one after; the next command finds it and
// leaves nothing half-written behind.
TEST_F(CliReliabilityTest, BackupAndRestoreKilledAnywhereStrandNothing) {
    if (!KillPoints::why().isEmpty())
        GTEST_SKIP() << KillPoints::why().toStdString();
    const QString copy = path(QStringLiteral("copy.db"));
    ASSERT_EQ(cli({"backup", copy}).code, 0);
    ASSERT_EQ(cli({"entries", "delete", "5", "--yes"}).code, 0);
    const QByteArray fewer = databaseBytes();
    QFile saved(copy);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray backupBytes = saved.readAll();
    saved.close();
    const auto leftovers = [this] {
        return QDir(dir.path())
            .entryList({"*.part", "*.part-journal", "*.restoring*"}, QDir::Files);
    };

    for (const QString call : {"fsync", "rename"}) {
        for (int n = 1; n < 20; ++n) {
            SCOPED_TRACE(call.toStdString() + " #" + std::to_string(n));
            {
                QFile f(copy);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write(backupBytes);
            }
            const KillPoints::Run r = KillPoints::killedAt(
                QStringLiteral(TALLYVEX_CLI), {"--data-dir", dir.path(), "backup", copy, "--force"},
                call, n);
            if (!r.killed)
                break;
            EXPECT_EQ(backupFileProblem(copy), QString()) << "the backup is whole";
            EXPECT_EQ(inFolder({"entries", "list"}).code, 0);
            EXPECT_EQ(leftovers(), QStringList());
        }
    }

    for (const QString call : {"fdatasync", "fsync", "rename"}) {
        for (int n = 1; n < 30; ++n) {
            SCOPED_TRACE("restore, " + call.toStdString() + " #" + std::to_string(n));
            putBack(fewer);
            for (const QString& kept :
                 QDir(dir.path()).entryList({"DBX.db.*"}, QDir::Files | QDir::Hidden))
                QFile::remove(QDir(dir.path()).filePath(kept));
            const KillPoints::Run r = KillPoints::killedAt(
                QStringLiteral(TALLYVEX_CLI), {"--data-dir", dir.path(), "restore", copy}, call, n);
            if (!r.killed)
                break;
            const Result next = inFolder({"entries", "list"});
            ASSERT_EQ(next.code, 0) << next.err;
            EXPECT_TRUE(entryCount() == 59 || entryCount() == 60) << entryCount();
            EXPECT_EQ(leftovers(), QStringList());
        }
    }
}

// A workbook written over the one of an earlier export and killed at any flush or rename: the
// file under its name is the old workbook or a new one, whole either way, and the next run on
// the folder leaves nothing half-written beside it.
TEST_F(CliReliabilityTest, AWorkbookReplacedAndKilledAnywhereIsTheOldOrANewOne) {
    if (!KillPoints::why().isEmpty())
        GTEST_SKIP() << KillPoints::why().toStdString();
    const QString book = path(QStringLiteral("results.xlsx"));
    ASSERT_EQ(cli({"export", "xlsx", "--out", book}).code, 0);
    const auto bytesOf = [&book] {
        QFile f(book);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray old = bytesOf();
    // A whole workbook is a zip archive that ends with its directory.
    const auto whole = [](const QByteArray& b) {
        return b.startsWith("PK\x03\x04") && b.lastIndexOf("PK\x05\x06") >= b.size() - 22;
    };
    ASSERT_TRUE(whole(old));
    int kills = 0;
    for (const QString call : {"fdatasync", "fsync", "rename"}) {
        for (int n = 1; n < 20; ++n) {
            SCOPED_TRACE(call.toStdString() + " #" + std::to_string(n));
            const KillPoints::Run r = KillPoints::killedAt(
                QStringLiteral(TALLYVEX_CLI),
                {"--data-dir", dir.path(), "export", "xlsx", "--out", book}, call, n);
            if (!r.killed)
                break;
            ++kills;
            const QByteArray now = bytesOf();
            EXPECT_TRUE(now == old || whole(now)) << "a cut workbook under its name";
            EXPECT_EQ(inFolder({"entries", "list"}).code, 0);
            EXPECT_EQ(QDir(dir.path()).entryList({"*.part*"}, QDir::Files), QStringList());
        }
    }
    EXPECT_GT(kills, 0) << "the export was never killed: no flush or rename was seen";
}

// A folder that a restore of an earlier version left halfway (the database moved aside, the
// checked copy beside it) is put right by the next start, with a notice: the copy brought in
// when it is sound, else the database before put back. An empty database is never made.
TEST_F(CliReliabilityTest, AFolderARestoreLeftHalfwayIsPutRightByTheNextStart) {
    const QString copy = path(QStringLiteral("copy.db"));
    ASSERT_EQ(cli({"backup", copy}).code, 0);
    ASSERT_EQ(cli({"entries", "delete", "5", "--yes"}).code, 0);
    const QString db = databasePath(dir.path());
    struct Case {
        const char* incoming; // what lies as DBX.db.restoring
        const char* command;
        int entries;
        const char* notice;
    };
    const Case cases[] = {
        {"copy", "entries", 60, "zu Ende geführt"},
        {"cut", "init", 59, "zurückgenommen"},
        {"none", "entries", 59, "zurückgenommen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.incoming);
        ASSERT_TRUE(QFile::rename(db, db + ".before-restore"));
        if (QByteArray(c.incoming) == "copy") {
            ASSERT_TRUE(QFile::copy(copy, db + ".restoring"));
        } else if (QByteArray(c.incoming) == "cut") {
            QFile cut(db + ".restoring");
            ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
            cut.write(QByteArray("SQLite format 3\0", 16) + QByteArray(3000, 'x'));
        }
        const Result r = QByteArray(c.command) == "init" ? cli({"init"}) : cli({"entries", "list"});
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_TRUE(r.out.contains(QString::fromUtf8(c.notice))) << r.out;
        EXPECT_EQ(entryCount(), c.entries);
        EXPECT_FALSE(QFile::exists(db + ".restoring"));
        // As it was for the next case: the folder with the 59 entries.
        if (c.entries == 60) {
            ASSERT_EQ(cli({"restore", db + ".before-restore"}).code, 0);
        }
        for (const QString& kept :
             QDir(dir.path()).entryList({"DBX.db.before-restore*"}, QDir::Files))
            QFile::remove(QDir(dir.path()).filePath(kept));
    }
}

// Each restore keeps the database it replaces under a name of its own: a second restore
// never overwrites the only copy of the state before the first.
TEST_F(CliReliabilityTest, EveryRestoreKeepsTheDatabaseItReplaces) {
    const QString copy = path(QStringLiteral("copy.db"));
    ASSERT_EQ(cli({"backup", copy}).code, 0);
    ASSERT_EQ(cli({"entries", "delete", "5", "--yes"}).code, 0);
    ASSERT_EQ(cli({"restore", copy}).code, 0);
    const Result second = cli({"restore", copy});
    ASSERT_EQ(second.code, 0) << second.err;
    const QString kept = databasePath(dir.path()) + ".before-restore";
    EXPECT_TRUE(second.out.contains(kept + "-2")) << second.out;
    EXPECT_EQ(Database::open(kept)->scalar("SELECT count(*) FROM C_COMPDATA").toInt(), 59);
    EXPECT_EQ(Database::open(kept + "-2")->scalar("SELECT count(*) FROM C_COMPDATA").toInt(), 60);
}

// A copy whose tables lack a field of this schema (here the entries' NG) is refused as
// "check" would find it, and the database stays as it was.
TEST_F(CliReliabilityTest, RestoreRefusesACopyThatLacksAField) {
    const QString copy = path(QStringLiteral("copy.db"));
    ASSERT_EQ(cli({"backup", copy}).code, 0);
    {
        auto db = Database::open(copy);
        db->exec(QStringLiteral("ALTER TABLE C_COMPDATA DROP COLUMN NG"));
    }
    ASSERT_EQ(cli({"entries", "delete", "5", "--yes"}).code, 0);
    const QByteArray before = databaseBytes();
    const Result r = cli({"--lang", "EN", "restore", copy});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("is not restored")) << r.err;
    EXPECT_TRUE(r.err.contains("C_COMPDATA")) << r.err;
    EXPECT_EQ(databaseBytes(), before);
    EXPECT_EQ(QDir(dir.path()).entryList({"DBX.db.*"}, QDir::Files), QStringList());
}

} // namespace
} // namespace tallyvex::test
