/*
 * Makes, lists, inspects and restores SQLite copies of the open database in the data folder's
 * backup subfolder. makeAutomaticBackup writes a copy named by time stamp and occasion, checks it
 * and prunes its own oldest files; listBackups reads those names back through the same backupName
 * pattern. Backups are only opened through openReadOnly and queried with scalarOf.
 */
#include "backups.h"

#include "database.h"
#include "database_care.h"
#include "errors.h"
#include "values.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <sqlite3.h>

namespace tallyvex {

namespace {

// The stamp is fixed-width with the largest unit first, so comparing two stamps as text orders
// them in time, which the pruning sort relies on.
const QString kStampFormat = QStringLiteral("yyyy-MM-dd_HH-mm-ss");

// DBX-2026-12-13_17-05-42-end.db, with -2, -3 ... when two fall into one second.
const QRegularExpression& backupName() {
    // Capture 1 is the stamp, 2 the occasion word and 3 the optional duplicate number; a name
    // without the number gives an empty capture, which toInt turns into 0.
    static const QRegularExpression re(
        QStringLiteral(R"(^DBX-(\d{4}-\d{2}-\d{2}_\d{2}-\d{2}-\d{2})-([a-z-]+?)(?:-(\d+))?\.db$)"));
    return re;
}

/// Opens a backup file for reading as it lies: no locks, no journal, nothing written.
sqlite3* openReadOnly(const QString& path) {
    // The immutable URI parameter tells SQLite the file cannot change, so it takes no locks and
    // reads no journal.
    const QByteArray uri =
        QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded() + "?immutable=1";
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(uri.constData(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
        SQLITE_OK) {
        // The handle can exist even when opening fails, so its message is read before it is
        // closed.
        const QString m = QString::fromUtf8(sqlite3_errmsg(raw));
        sqlite3_close(raw);
        throw FileError(QStringLiteral("The backup %1 cannot be read: %2.").arg(path, m));
    }
    return raw;
}

// Returns the first column of the first row as an integer, double or text; it returns an invalid
// QVariant when the statement cannot be prepared, yields no row or gives NULL, which callers using
// toInt read as 0.
QVariant scalarOf(sqlite3* raw, const char* sqlText) {
    sqlite3_stmt* st = nullptr;
    QVariant out;
    if (sqlite3_prepare_v2(raw, sqlText, -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
        switch (sqlite3_column_type(st, 0)) {
        case SQLITE_INTEGER:
            out = qint64(sqlite3_column_int64(st, 0));
            break;
        case SQLITE_FLOAT:
            out = sqlite3_column_double(st, 0);
            break;
        case SQLITE_NULL:
            break;
        default:
            out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        }
    }
    sqlite3_finalize(st);
    return out;
}

} // namespace

QString backupFolder(const QString& dataFolder) {
    return QDir(dataFolder).filePath(QStringLiteral("backup"));
}

QString occasionText(const QString& occasion, bool english) {
    struct Text {
        const QString& word;
        const char* german;
        const char* english;
    };
    const Text texts[] = {
        {occasion::ProgramEnd, "Programmende", "program end"},
        {occasion::SecondDay, "vor der Neuordnung für den zweiten Tag",
         "before the second-day reorganisation"},
        {occasion::ClassSplit, "vor der Klassenteilung", "before a class split"},
        {occasion::BeforeRestore, "vor dem Zurückspielen einer Sicherung",
         "before a backup was restored"},
        {occasion::DeleteCompetition, "vor dem Löschen eines Wettkampfs",
         "before a competition was deleted"},
    };
    for (const Text& t : texts)
        if (t.word == occasion)
            return QString::fromUtf8(english ? t.english : t.german);
    return occasion;
}

QVector<BackupInfo> listBackups(const QString& dataFolder) {
    QVector<BackupInfo> out;
    const QDir dir(backupFolder(dataFolder));
    const QStringList names =
        dir.entryList({QStringLiteral("DBX-*.db")}, QDir::Files, QDir::Name | QDir::Reversed);
    for (const QString& name : names) {
        const auto m = backupName().match(name);
        if (!m.hasMatch())
            continue;
        BackupInfo b;
        b.path = dir.filePath(name);
        b.fileName = name;
        b.size = QFileInfo(b.path).size();
        b.madeAt = QDateTime::fromString(m.captured(1), kStampFormat);
        b.occasion = m.captured(2);
        // Each file is checked while it is listed, so a damaged backup still appears, with the
        // reason in problem.
        b.problem = backupFileProblem(b.path);
        out.push_back(b);
    }
    // Newest first; two of one second by their number, the later first.
    const auto number = [](const BackupInfo& b) {
        return backupName().match(b.fileName).captured(3).toInt();
    };
    // Example: the plain -end.db and the -end-2.db of one second get numbers 0 and 2, so the -2
    // file comes first.
    std::sort(out.begin(), out.end(), [&](const BackupInfo& a, const BackupInfo& b) {
        return a.madeAt != b.madeAt ? a.madeAt > b.madeAt : number(a) > number(b);
    });
    return out;
}

QString makeAutomaticBackup(Database& db, const QString& dataFolder, const QString& occasion,
                            int keep, const QDateTime& at) {
    const QDir dir(backupFolder(dataFolder));
    if (!QDir().mkpath(dir.path()))
        throw FileError(QStringLiteral("The backup folder %1 cannot be created.").arg(dir.path()));
    const QString stem = QStringLiteral("DBX-%1-%2").arg(at.toString(kStampFormat), occasion);
    QString path = dir.filePath(stem + QStringLiteral(".db"));
    // The first backup of a second keeps the plain name; later ones try -2, -3 and so on until a
    // name is free.
    for (int n = 2; QFile::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1-%2.db").arg(stem).arg(n));
    backupDatabase(db, path);
    // The failed file is deleted before the error is raised, so the pruning below never runs and
    // the older copies survive.
    if (const QString problem = backupFileProblem(path); !problem.isEmpty()) {
        QFile::remove(path);
        throw FileError(QStringLiteral("The backup %1 failed its check (%2) and was removed.")
                            .arg(path, problem));
    }
    // The newest `keep` stay; the others go, oldest first. Only our own names are counted,
    // so a file the office put into the folder by hand is never removed.
    QStringList ours;
    for (const QString& name : dir.entryList({QStringLiteral("DBX-*.db")}, QDir::Files, QDir::Name))
        if (backupName().match(name).hasMatch())
            ours << name;
    // Oldest first by stamp, then by number; the occasion words of one second are not compared.
    std::sort(ours.begin(), ours.end(), [](const QString& a, const QString& b) {
        const auto ma = backupName().match(a), mb = backupName().match(b);
        if (ma.captured(1) != mb.captured(1))
            return ma.captured(1) < mb.captured(1);
        return ma.captured(3).toInt() < mb.captured(3).toInt();
    });
    // The newest std::max(keep, 1) files stay, so a keep of 0 or less still keeps the backup just
    // made. Example: keep 3 with 5 files removes indexes 0 and 1.
    for (qsizetype i = 0; i + std::max(keep, 1) < ours.size(); ++i)
        QFile::remove(dir.filePath(ours[i]));
    return path;
}

BackupContents readBackupContents(const QString& path) {
    sqlite3* raw = openReadOnly(path);
    BackupContents c;
    c.competitions = scalarOf(raw, "SELECT count(*) FROM \"C_COMPETE\"").toInt();
    c.entries = scalarOf(raw, "SELECT count(*) FROM \"C_COMPDATA\"").toInt();
    // The competition with the latest DATUM1, with LFN breaking ties; an empty text when the table
    // has no rows.
    c.newestCompetition =
        scalarOf(raw, "SELECT trim(COALESCE(\"BEZEICHNUNG1\", '') || ' ' || "
                      "COALESCE(\"BEZEICHNUNG2\", '')) FROM \"C_COMPETE\" ORDER BY \"DATUM1\" "
                      "DESC, \"LFN\" DESC LIMIT 1")
            .toString();
    sqlite3_close(raw);
    c.lastChange = QFileInfo(path).lastModified();
    return c;
}

void restoreIntoOpenDatabase(Database& db, const QString& backupPath) {
    if (const QString problem = backupFileProblem(backupPath); !problem.isEmpty())
        throw FileError(QStringLiteral("The backup %1 is not restored: %2. The database was left "
                                       "unchanged.")
                            .arg(backupPath, problem));
    sqlite3* source = openReadOnly(backupPath);
    // The version is read from the backup itself before anything is written to the open database.
    const int version = scalarOf(source, "PRAGMA user_version").toInt();
    if (version != Database::currentSchemaVersion()) {
        sqlite3_close(source);
        throw FileError(QStringLiteral("The backup %1 has the schema of another program version "
                                       "(%2); restore it with \"tallyvex-cli restore\", which "
                                       "brings it up to date. The database was left unchanged.")
                            .arg(backupPath)
                            .arg(version));
    }
    // The copy runs as one write transaction on the open connection: all pages or none.
    sqlite3_backup* backup = sqlite3_backup_init(db.handle(), "main", source, "main");
    QString failure;
    if (!backup) {
        failure = QString::fromUtf8(sqlite3_errmsg(db.handle()));
    } else {
        // A page count of -1 copies every remaining page in one step; any result other than
        // SQLITE_DONE is a failure.
        const int rc = sqlite3_backup_step(backup, -1);
        if (rc != SQLITE_DONE)
            failure = QString::fromUtf8(sqlite3_errstr(rc));
        // finish releases the backup object in every case; its error is kept only when the step
        // reported none, so the first cause is the one named.
        if (sqlite3_backup_finish(backup) != SQLITE_OK && failure.isEmpty())
            failure = QString::fromUtf8(sqlite3_errmsg(db.handle()));
    }
    // The source is closed only after finish, because the backup object reads from it until then.
    sqlite3_close(source);
    // Every row may have changed under the cursors: an empty transaction rolled back tells
    // them to read afresh, as after any rollback.
    db.begin();
    // This runs before a failure is raised as well, so the cursors read again whether or not the
    // copy succeeded.
    db.rollback();
    if (!failure.isEmpty())
        throw FileError(QStringLiteral("The backup %1 could not be restored: %2. The database was "
                                       "left unchanged.")
                            .arg(backupPath, failure));
    db.checkpoint();
}

} // namespace tallyvex
