#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

namespace tallyvex {

class Database;

/// The folder of the backups the window program makes by itself: the data folder's backup/.
QString backupFolder(const QString& dataFolder);

/// The moments the window program makes a backup by itself; the word names the file.
namespace occasion {
inline const QString ProgramEnd = QStringLiteral("end");
inline const QString SecondDay = QStringLiteral("second-day");
inline const QString ClassSplit = QStringLiteral("class-split");
inline const QString BeforeRestore = QStringLiteral("before-restore");
inline const QString DeleteCompetition = QStringLiteral("delete-competition");
} // namespace occasion

/// The occasion in the office's language ("Programmende", "before a class split", ...).
QString occasionText(const QString& occasion, bool english);

/// One backup of backup/, as its name and a check of the file tell.
struct BackupInfo {
    QString path;
    QString fileName;
    qint64 size = 0;
    QDateTime madeAt;
    QString occasion;
    QString problem; ///< why it cannot be restored; empty when it is sound
};

/// The backups of backup/, newest first, each checked (integrity and schema). Reads only.
QVector<BackupInfo> listBackups(const QString& dataFolder);

/// Writes a backup of the open database into backup/, named by date, time and occasion
/// ("DBX-2026-12-13_17-05-42-end.db"), checks it, and removes the oldest ones beyond `keep`.
/// Returns the new file's path. A backup that cannot be written or fails its check raises
/// FileError and leaves no file; older backups stay.
QString makeAutomaticBackup(Database& db, const QString& dataFolder, const QString& occasion,
                            int keep, const QDateTime& at = QDateTime::currentDateTime());

/// What a backup holds, for the office to choose one.
struct BackupContents {
    int competitions = 0;
    int entries = 0;
    QString newestCompetition; ///< the name lines of the competition with the latest first day
    QDateTime lastChange;      ///< when the file was last written
};
/// Reads a backup's contents without changing it; raises FileError when it cannot be read.
BackupContents readBackupContents(const QString& path);

/// Replaces the contents of the open database by those of a checked backup of the same schema
/// version, in one step: the connection stays open, and a failure leaves the database as it
/// was. Raises FileError naming the cause.
void restoreIntoOpenDatabase(Database& db, const QString& backupPath);

} // namespace tallyvex
