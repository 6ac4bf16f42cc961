#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace tallyvex::test {

/// A small disk of its own (a tmpfs mounted for the test), to fill up to the last kilobytes.
/// Mounting needs root, as CI runs; elsewhere the disk is missing and why() says so, for the
/// test to skip with that reason.
class SmallDisk {
public:
    explicit SmallDisk(int sizeKiB) {
        if (::geteuid() != 0) {
            why_ = QStringLiteral("a small disk needs root to be mounted");
            return;
        }
        const QByteArray options = "size=" + QByteArray::number(sizeKiB) + "k,mode=0755";
        if (::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0,
                    options.constData()) != 0) {
            why_ = QStringLiteral("no tmpfs could be mounted here");
            return;
        }
        mounted_ = true;
    }
    ~SmallDisk() {
        if (mounted_)
            ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    /// Empty when the disk is there; else why there is none.
    const QString& why() const { return why_; }
    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }

    qint64 freeBytes() const {
        struct statvfs s {};
        ::statvfs(QFile::encodeName(dir_.path()).constData(), &s);
        return qint64(s.f_bavail) * qint64(s.f_frsize);
    }

    /// Fills the disk until only freeKiB kilobytes are left (a filler file of its own).
    void leaveFree(int freeKiB) {
        QFile filler(filePath(QStringLiteral("filler")));
        const qint64 grow = freeBytes() - qint64(freeKiB) * 1024;
        if (grow <= 0 || !filler.open(QIODevice::Append))
            return;
        const QByteArray block(4096, 'x');
        for (qint64 left = grow; left > 0; left -= block.size())
            if (filler.write(block.constData(), std::min<qint64>(left, block.size())) < 0)
                break;
        filler.close();
    }

    /// Empties the disk, filler and all.
    void clear() {
        QDir d(path());
        for (const QString& name :
             d.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            QFileInfo info(d.filePath(name));
            if (info.isDir())
                QDir(info.filePath()).removeRecursively();
            else
                QFile::remove(info.filePath());
        }
    }

    /// The files on the disk besides the filler, also those in folders, by relative path.
    QStringList files() const {
        QStringList names;
        QDirIterator it(path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString name = QDir(path()).relativeFilePath(it.next());
            if (name != QLatin1String("filler"))
                names << name;
        }
        return names;
    }

private:
    QTemporaryDir dir_;
    QString why_;
    bool mounted_ = false;
};

} // namespace tallyvex::test
