/*
 * Writes a file so that its name only ever points at complete contents. The bytes first go into a
 * ".part" file beside the target, are flushed to the disk, and only then is that file renamed over
 * the target and the folder entry flushed. Every failure removes the part file and raises a
 * FileError whose cause is the errno put into words. A caller either uses writeWholeFile, or
 * writes the part itself with writePart or another writer plus syncPart, and then calls
 * replaceWithPart.
 */
#include "whole_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace tallyvex {

// Gives the common causes an office can act on their own words. Any other errno falls back to the
// system's strerror text in the local 8-bit encoding.
QString fileErrorCause(int e) {
    switch (e) {
    case ENOSPC:
    case EDQUOT:
        return inMessageLanguage(QStringLiteral("die Festplatte ist voll"),
                                 QStringLiteral("the disk is full"));
    case EACCES:
    case EPERM:
    case EROFS:
        return inMessageLanguage(QStringLiteral("keine Berechtigung zum Schreiben"),
                                 QStringLiteral("no permission to write"));
    case EFBIG:
        return inMessageLanguage(QStringLiteral("die Datei ist zu groß geworden"),
                                 QStringLiteral("the file has grown too large"));
    case ENOENT:
    case ENOTDIR:
        return inMessageLanguage(QStringLiteral("den Ordner gibt es nicht"),
                                 QStringLiteral("the folder does not exist"));
    default:
        return QString::fromLocal8Bit(std::strerror(e));
    }
}

FileError notWritten(const QString& path, const QString& cause) {
    return FileError(inMessageLanguage(QStringLiteral("Die Datei %1 wurde nicht geschrieben: %2."),
                                       QStringLiteral("The file %1 was not written: %2."))
                         .arg(QDir::toNativeSeparators(path), cause));
}

QString partPath(const QString& path) {
    return path + QStringLiteral(".part");
}

namespace {

/// Flushes what was written to fd to the disk and closes it; the errno of the first failure,
/// 0 when all went well.
int syncAndClose(int fd) {
    int failure = 0;
    // EINVAL and EROFS from fsync mean the file system cannot flush this file; they are not
    // counted as a failure of the write.
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        failure = errno;
    // The descriptor is closed even when fsync failed, but only the first failure is reported.
    if (::close(fd) != 0 && failure == 0)
        failure = errno;
    return failure;
}

/// Makes the new name itself last across a power cut: the folder's entry is flushed too.
void syncFolderOf(const QString& path) {
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened or flushed is passed over; the rename has already happened by
    // then.
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

void writePart(const QString& part, const QByteArray& bytes, const QString& target) {
    const QByteArray name = QFile::encodeName(part);
    // O_TRUNC empties a part file left behind by an earlier run before writing.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        throw notWritten(target, fileErrorCause(errno));
    int failure = 0;
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        // A write interrupted by a signal before it wrote anything is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        // A write that returns 0 bytes makes no progress; it is reported as a full disk so that
        // the loop cannot spin forever.
        if (n <= 0) {
            failure = n < 0 ? errno : ENOSPC;
            break;
        }
        done += n;
    }
    // After a failed write the file is only closed, not flushed.
    if (failure != 0)
        ::close(fd);
    else
        failure = syncAndClose(fd);
    if (failure != 0) {
        ::unlink(name.constData());
        throw notWritten(target, fileErrorCause(failure));
    }
}

void syncPart(const QString& part, const QString& target) {
    const QByteArray name = QFile::encodeName(part);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    // A part that cannot even be opened is reported with the errno of the open.
    const int failure = fd < 0 ? errno : syncAndClose(fd);
    if (failure != 0) {
        ::unlink(name.constData());
        throw notWritten(target, fileErrorCause(failure));
    }
}

void replaceWithPart(const QString& part, const QString& path) {
    const QByteArray from = QFile::encodeName(part);
    // rename() replaces an existing file in one step; removing it first would leave a moment
    // with neither the old file nor the new one.
    if (std::rename(from.constData(), QFile::encodeName(path).constData()) != 0) {
        const int failure = errno;
        ::unlink(from.constData());
        throw notWritten(path, fileErrorCause(failure));
    }
    // The folder is flushed only after a successful rename.
    syncFolderOf(path);
}

void writeWholeFile(const QString& path, const QByteArray& bytes) {
    const QString part = partPath(path);
    writePart(part, bytes, path);
    replaceWithPart(part, path);
}

} // namespace tallyvex
