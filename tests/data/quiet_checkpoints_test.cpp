#include "data/quiet_checkpoints.h"
#include "test_db.h"

#include <QFile>
#include <QThread>
#include <sqlite3.h>

using namespace tallyvex;

namespace {

/// The office's database and what a copy of DBX.db alone, without the log file beside it,
/// holds: what someone who copies the file while the program runs would take away.
class QuietCheckpointsTest : public test::TempDb {
protected:
    int classesInTheFileAlone() const {
        const QString copy = dir.filePath(QStringLiteral("alone.db"));
        QFile::remove(copy);
        EXPECT_TRUE(QFile::copy(path(), copy));
        sqlite3* raw = nullptr;
        sqlite3_open_v2(QFile::encodeName(copy).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw, "SELECT count(*) FROM C_Classes", -1, &st, nullptr);
        const int n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
        sqlite3_finalize(st);
        sqlite3_close(raw);
        return n;
    }
    void addClass(const char* name) {
        db->run(QStringLiteral("INSERT INTO C_Classes (Klasse) VALUES (?)"),
                {QString::fromLatin1(name)});
    }
};

// A commit waits for the log file only; DBX.db itself catches up at the first look that finds
// nothing new since the look before.
TEST_F(QuietCheckpointsTest, TheFileCatchesUpAtTheFirstQuietLook) {
    QuietCheckpoints checkpoints([this] { return db.get(); }, nullptr, 60000, 60000);
    db->checkpoint(); // the new file's tables, in the file alone
    addClass("Herren");
    {
        Transaction tx(*db);
        addClass("Damen");
        tx.commit();
    }
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM C_Classes")).toInt(), 2);
    EXPECT_EQ(classesInTheFileAlone(), 0) << "a commit waited for the file too";
    EXPECT_FALSE(checkpoints.look()) << "copied while changes were coming in";
    EXPECT_TRUE(checkpoints.look());
    EXPECT_EQ(classesInTheFileAlone(), 2);
    EXPECT_FALSE(checkpoints.look()) << "copied again with nothing new";

    // In the middle of a walk nothing is copied; its commit is caught up at the next quiet look.
    db->begin();
    addClass("Junioren");
    EXPECT_FALSE(checkpoints.look());
    EXPECT_FALSE(checkpoints.look());
    db->commit();
    EXPECT_FALSE(checkpoints.look());
    EXPECT_TRUE(checkpoints.look());
    EXPECT_EQ(classesInTheFileAlone(), 3);
}

// Devices scoring without a pause still see DBX.db brought up to date, after the longest wait.
TEST_F(QuietCheckpointsTest, ChangesThatNeverPauseAreCopiedAfterTheLongestWait) {
    QuietCheckpoints checkpoints([this] { return db.get(); }, nullptr, 60000, 300);
    db->checkpoint();
    addClass("Herren");
    EXPECT_FALSE(checkpoints.look());
    addClass("Damen");
    EXPECT_FALSE(checkpoints.look());
    QThread::msleep(350);
    addClass("Junioren");
    EXPECT_TRUE(checkpoints.look());
    EXPECT_EQ(classesInTheFileAlone(), 3);
}

} // namespace
