/*
 * Tests the automatic backups of the open database: how each backup file is named, how listBackups
 * reports and checks it, how older backups are pruned, and how restoreIntoOpenDatabase swaps a
 * backup's contents into the live connection. BackupsTest builds on TempDb, using its open db and
 * its temporary dir. Its helpers write backups into that dir at a fixed time and read back the
 * club names or the listed file names. Each test starts from a fresh database, adds a club, makes
 * backups, and then checks the listing, the files on disk or the restored rows.
 */
#include "data/backups.h"
#include "data/errors.h"
#include "test_db.h"

#include <QDir>
#include <QFile>

namespace tallyvex::test {

namespace {

class BackupsTest : public TempDb {
protected:
    // Joins all club names with commas through SQLite's group_concat. The tests expect them in
    // insertion order. An empty table gives NULL, which reads as an empty QString.
    QString clubs() {
        return db
            ->scalar(QStringLiteral("SELECT group_concat(\"Vereinsname\", ',') FROM "
                                    "\"C_Vereine\""))
            .toString();
    }
    void addClub(const char* name) {
        db->run(QStringLiteral("INSERT INTO \"C_Vereine\" (\"Vereinsname\") VALUES (?1)"),
                {QString::fromUtf8(name)});
    }
    // Keeps at most keep backups, 20 unless a test asks for fewer, and returns the path of the
    // file it wrote.
    QString backup(const QString& occasion, const QDateTime& at, int keep = 20) {
        return makeAutomaticBackup(*db, dir.path(), occasion, keep, at);
    }
    // Returns the file names in the order listBackups yields them; the pruning test expects newest
    // first.
    QStringList names() {
        QStringList out;
        for (const BackupInfo& b : listBackups(dir.path()))
            out << b.fileName;
        return out;
    }
    // A fixed moment, so the expected file names can be written out in full.
    const QDateTime noon{QDate(2026, 12, 13), QTime(12, 0, 0)};
};

} // namespace

TEST_F(BackupsTest, ABackupIsNamedByTimeAndOccasionAndCheckedSound) {
    addClub("SG Au");
    const QString path = backup(occasion::ClassSplit, noon);
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("DBX-2026-12-13_12-00-00-class-split.db"));
    // Two in one second keep both.
    backup(occasion::ClassSplit, noon);
    // The second backup made in the same second gets its own name and is listed first, ahead of
    // the plain name.
    const QVector<BackupInfo> list = listBackups(dir.path());
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[1].fileName, QStringLiteral("DBX-2026-12-13_12-00-00-class-split.db"));
    EXPECT_EQ(list[0].occasion, occasion::ClassSplit);
    EXPECT_EQ(list[0].madeAt, noon);
    // An empty problem text means the check of the backup found nothing wrong; the text is printed
    // if the check fails.
    EXPECT_TRUE(list[0].problem.isEmpty()) << list[0].problem.toStdString();
    EXPECT_GT(list[0].size, 0);
    const BackupContents c = readBackupContents(path);
    // Only a club was added, so the backup holds no competitions and no entries.
    EXPECT_EQ(c.competitions, 0);
    EXPECT_EQ(c.entries, 0);
    EXPECT_EQ(occasionText(occasion::ProgramEnd, false), QStringLiteral("Programmende"));
}

TEST_F(BackupsTest, TheNewestAreKeptAndFilesOfTheOfficeAreLeftAlone) {
    // A file without the backup naming pattern, put into the backup folder by hand.
    QFile own(QDir(backupFolder(dir.path())).filePath(QStringLiteral("before-the-final.db")));
    // The folder must exist before the file is opened, or the open fails.
    QDir().mkpath(backupFolder(dir.path()));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("kept by the office");
    own.close();
    // Five backups a minute apart with keep 3: the ones made at 12:00 and 12:01 are pruned, and
    // 12:04, 12:03 and 12:02 remain, newest first.
    for (int minute = 0; minute < 5; ++minute)
        backup(occasion::ProgramEnd, noon.addSecs(60 * minute), 3);
    EXPECT_EQ(names(),
              (QStringList{"DBX-2026-12-13_12-04-00-end.db", "DBX-2026-12-13_12-03-00-end.db",
                           "DBX-2026-12-13_12-02-00-end.db"}));
    // Pruning deletes only backups it made itself; the hand-made file survives.
    EXPECT_TRUE(own.exists());
}

TEST_F(BackupsTest, ARestoreReplacesTheContentsOfTheOpenDatabase) {
    addClub("SG Au");
    const QString path = backup(occasion::ProgramEnd, noon);
    addClub("SC Berg");
    // Opened before the restore, so the test can check that an existing cursor sees the restored
    // rows after refresh.
    Cursor clubCursor(*db, QStringLiteral("C_Vereine"), QStringLiteral("t"));
    clubCursor.open();
    EXPECT_EQ(clubCursor.recordCount(), 2);
    // The backup was taken when only the first club existed, so the later club disappears.
    restoreIntoOpenDatabase(*db, path);
    EXPECT_EQ(clubs(), QStringLiteral("SG Au"));
    clubCursor.refresh();
    EXPECT_EQ(clubCursor.recordCount(), 1) << "a cursor reads the restored rows";
    // The connection goes on working as before.
    addClub("SC Berg");
    EXPECT_EQ(clubs(), QStringLiteral("SG Au,SC Berg"));
}

TEST_F(BackupsTest, ADamagedBackupIsListedAsDamagedAndRefusedForRestore) {
    addClub("SG Au");
    const QString path = backup(occasion::ProgramEnd, noon);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(4096);
    // The list still has one entry, so a damaged file is reported with a problem text and not left
    // out.
    f.write(QByteArray(8192, '\x5a')); // pages of the tables overwritten
    f.close();
    const QVector<BackupInfo> list = listBackups(dir.path());
    ASSERT_EQ(list.size(), 1);
    EXPECT_FALSE(list[0].problem.isEmpty());
    addClub("SC Berg");
    // The restore throws FileError before touching the live data, so the club added after the
    // backup is still there.
    EXPECT_THROW(restoreIntoOpenDatabase(*db, path), FileError);
    EXPECT_EQ(clubs(), QStringLiteral("SG Au,SC Berg")) << "the database is left as it was";
}

} // namespace tallyvex::test
