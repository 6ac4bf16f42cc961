#include "folder_lock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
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

QString dataFolderLockPath(const QString& dataFolder) {
    return QDir::temp().filePath(dataFolderKey(dataFolder) + QStringLiteral(".lock"));
}

} // namespace tallyvex
