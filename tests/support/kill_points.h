#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace tallyvex::test {

/// Kills a program at a point the test chooses: on entering its n-th call of a system call
/// (fdatasync: a commit of the database; fsync: a file flushed; rename: a file given its
/// name). The kill comes from outside, as from a power button or kill -9, through strace.
class KillPoints {
public:
    /// Empty when kills can be made here; else why not, for the test to skip with.
    static QString why() {
        return strace().isEmpty() ? QStringLiteral("strace is not installed") : QString();
    }

    struct Run {
        bool killed = false; ///< false: it ran to its end before the point was reached
        int code = -1;
        QByteArray out, err;
    };

    /// The program run with the arguments, killed on entering the n-th call of the system
    /// call (rename stands for rename, renameat and renameat2).
    static Run killedAt(const QString& program, const QStringList& args, const QString& call,
                        int n) {
        const QString calls =
            call == QLatin1String("rename") ? QStringLiteral("rename,renameat,renameat2") : call;
        QProcess p;
        p.start(strace(),
                QStringList{"-f", "-o", "/dev/null", "-e", "trace=" + calls, "-e",
                            QStringLiteral("inject=%1:signal=SIGKILL:when=%2").arg(calls).arg(n),
                            program} +
                    args);
        Run r;
        if (!p.waitForFinished(60000))
            return r;
        r.out = p.readAllStandardOutput();
        r.err = p.readAllStandardError();
        // strace ends with the signal that ended the program it ran.
        r.killed = p.exitStatus() == QProcess::CrashExit || p.exitCode() == 128 + 9;
        r.code = p.exitCode();
        return r;
    }

private:
    static QString strace() { return QStandardPaths::findExecutable(QStringLiteral("strace")); }
};

} // namespace tallyvex::test
