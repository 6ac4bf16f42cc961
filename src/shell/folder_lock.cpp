#include "folder_lock.h"

#include <QCryptographicHash>
#include <QDir>
#include <unistd.h>

namespace tallyvex {

QString dataFolderKey(const QString& dataFolder) {
    const QByteArray folder = QDir::cleanPath(QDir(dataFolder).absolutePath()).toUtf8();
    const QByteArray hash =
        QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(16);
    return QStringLiteral("tallyvex-%1-%2").arg(uint(::getuid())).arg(QString::fromLatin1(hash));
}

QString dataFolderLockPath(const QString& dataFolder) {
    return QDir::temp().filePath(dataFolderKey(dataFolder) + QStringLiteral(".lock"));
}

} // namespace tallyvex
