#include "folder_hold.h"

#include "data/database.h"
#include "data/errors.h"
#include "data/tdm.h"
#include "shell/data_folder.h"
#include "shell/folder_lock.h"

#include <QDir>
#include <QThread>
#include <algorithm>
#include <climits>

namespace tallyvex::cli {

namespace {

/// Said before the database, and with it the stored language, can be read: in the language of
/// --lang, else German like every run that names none.
QString heldMessage(const Run& run, const QString& folder, qint64 pid) {
    QString who;
    if (pid > 0)
        who = run.tr(QStringLiteral(" (Prozess %1)"), QStringLiteral(" (process %1)")).arg(pid);
    return run
        .tr(QStringLiteral("Der Datenordner %1 wird vom Tallyvex-Fensterprogramm oder einem "
                           "anderen tallyvex-cli%2 benutzt. Schließen Sie es und versuchen Sie es "
                           "noch einmal, oder geben Sie --wait SEKUNDEN an. Nichts wurde "
                           "geändert."),
            QStringLiteral("The data folder %1 is in use by the Tallyvex window program or "
                           "another tallyvex-cli%2. Close it and try again, or give --wait "
                           "SECONDS. Nothing was changed."))
        .arg(QDir::toNativeSeparators(folder), who);
}

} // namespace

/// Claims the folder as the window program does, so neither starts on it while the other works.
std::unique_ptr<QLockFile> holdFolder(const Run& run, const QString& folder,
                                      const QDeadlineTimer& deadline) {
    auto lock = std::make_unique<QLockFile>(dataFolderLockPath(folder));
    if (claimFolderLock(*lock, int(std::min<qint64>(deadline.remainingTime(), INT_MAX))))
        return lock;
    if (lock->error() == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString host, app;
        lock->getLockInfo(&pid, &host, &app);
        throw FolderHeld(heldMessage(run, folder, pid));
    }
    // The lock cannot be made at all (no temporary folder): the database's own lock still
    // keeps two programs apart.
    return nullptr;
}

std::unique_ptr<TDM> openDatabase(const Run& run, const QString& folder,
                                  const QDeadlineTimer& deadline) {
    Database::Options options;
    options.busyTimeoutMs = 200;
    for (;;) {
        try {
            return std::make_unique<TDM>(Database::open(databasePath(folder), options));
        } catch (const DatabaseInUseError&) {
            if (deadline.hasExpired())
                throw FolderHeld(heldMessage(run, folder, 0));
            QThread::msleep(200);
        }
    }
}

} // namespace tallyvex::cli
