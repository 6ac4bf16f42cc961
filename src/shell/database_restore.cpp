#include "database_restore.h"

#include "data_folder.h"

#include "data/database_care.h"
#include "data/database.h"
#include "data/errors.h"
#include "data/whole_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

namespace tallyvex {

namespace {
const QStringList& sideFiles() {
    static const QStringList sides{QStringLiteral("-wal"), QStringLiteral("-shm"),
                                   QStringLiteral("-journal")};
    return sides;
}

/// Gives a file of the folder another name; it stays where it is when that fails, for it may
/// be the only copy of the office's data.
void moveInto(const QString& from, const QString& to) {
    if (!QFile::exists(from))
        return;
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw FileError(QStringLiteral("The file %1 cannot be renamed to %2: %3.")
                            .arg(from, to, fileErrorCause(errno)));
}
} // namespace

QString incomingDatabasePath(const QString& dataFolder) {
    return databasePath(dataFolder) + QStringLiteral(".restoring");
}

namespace {
/// The n-th kept database: DBX.db.before-restore, then DBX.db.before-restore-2, -3, ...
QString keptCopy(const QString& dataFolder, int n) {
    const QString first = databasePath(dataFolder) + QStringLiteral(".before-restore");
    return n == 1 ? first : first + QStringLiteral("-%1").arg(n);
}
QString lastKeptCopy(const QString& dataFolder) {
    QString kept;
    for (int n = 1; QFile::exists(keptCopy(dataFolder, n)); ++n)
        kept = keptCopy(dataFolder, n);
    return kept;
}

bool sameFile(const QString& a, const QString& b) {
    struct stat sa {
    }, sb{};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}
} // namespace

QString keptDatabasePath(const QString& dataFolder) {
    int n = 1;
    while (QFile::exists(keptCopy(dataFolder, n)))
        ++n;
    return keptCopy(dataFolder, n);
}

QString finishInterruptedRestore(const QString& dataFolder) {
    const QString db = databasePath(dataFolder);
    const QString incoming = incomingDatabasePath(dataFolder);
    if (QFile::exists(db)) {
        // A restore ended before it brought its copy in: the database is the one before, and
        // a kept copy it made is only a second name of that very file.
        for (const QString& side : QStringList{QString()} + sideFiles())
            QFile::remove(incoming + side);
        if (const QString kept = lastKeptCopy(dataFolder); !kept.isEmpty() && sameFile(kept, db))
            QFile::remove(kept);
        return {};
    }
    if (QFile::exists(incoming) && backupFileProblem(incoming).isEmpty()) {
        for (const QString& side : QStringList{QString()} + sideFiles())
            moveInto(incoming + side, db + side);
        return inMessageLanguage(
                   QStringLiteral(
                       "Eine abgebrochene Rücksicherung wurde zu Ende geführt: %1 ist die "
                       "zurückgespielte Datenbank."),
                   QStringLiteral("A restore that was ended halfway has been finished: %1 is the "
                                  "restored database."))
            .arg(QDir::toNativeSeparators(db));
    }
    // The last kept copy is the database the interrupted restore replaced.
    const QString kept = lastKeptCopy(dataFolder);
    if (kept.isEmpty())
        return {};
    for (const QString& side : QStringList{QString()} + sideFiles())
        moveInto(kept + side, db + side);
    for (const QString& side : QStringList{QString()} + sideFiles())
        QFile::remove(incoming + side);
    return inMessageLanguage(
               QStringLiteral("Eine abgebrochene Rücksicherung wurde zurückgenommen: %1 ist wieder "
                              "die Datenbank von vorher."),
               QStringLiteral(
                   "A restore that was ended halfway has been undone: %1 is the database "
                   "from before it again."))
        .arg(QDir::toNativeSeparators(db));
}

} // namespace tallyvex
