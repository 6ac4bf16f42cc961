#include "folder_lock.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QThread>
#include <unistd.h>

namespace tallyvex {

QString dataFolderKey(const QString& dataFolder) {
    // The folder as it really is: reached through a symbolic link it is still the same folder,
    // and two copies must not both take it.
    const QString canonical = QFileInfo(dataFolder).canonicalFilePath();
    const QByteArray folder =
        (canonical.isEmpty() ? QDir::cleanPath(QDir(dataFolder).absolutePath()) : canonical)
            .toUtf8();
    const QByteArray hash =
        QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(16);
    return QStringLiteral("tallyvex-%1-%2").arg(uint(::getuid())).arg(QString::fromLatin1(hash));
}

bool claimFolderLock(QLockFile& lock, int timeoutMs) {
    // No age makes a lock stale: the window program holds it for a whole day's work.
    lock.setStaleLockTime(0);
    QDeadlineTimer deadline(std::max(timeoutMs, 0));
    for (;;) {
        if (lock.tryLock(0))
            return true;
        if (lock.error() != QLockFile::LockFailedError)
            return false;
        qint64 pid = 0;
        QString host, app;
        const QFileInfo file(lock.fileName());
        if (!lock.getLockInfo(&pid, &host, &app) && file.exists()) {
            // Half written: its program was killed while writing it, or is writing it now.
            if (file.lastModified().msecsTo(QDateTime::currentDateTime()) > 2000) {
                if (!lock.removeStaleLockFile())
                    return false;
            } else
                QThread::msleep(50);
            continue;
        }
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
}

QString dataFolderLockPath(const QString& dataFolder) {
    return QDir::temp().filePath(dataFolderKey(dataFolder) + QStringLiteral(".lock"));
}

} // namespace tallyvex
