#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

namespace tallyvex {

class Database;

/// Copies the log file into DBX.db while the program runs, at quiet moments: when a look finds
/// nothing committed since the look before, and at the latest `longestMs` after the first change
/// not yet copied, should changes never pause (devices scoring all day). Each commit is on the
/// disk already; this only keeps DBX.db alone close to what is stored, for anyone who copies
/// the file while the program runs or after it was killed. The longest wait is short on
/// purpose: a log of a few seconds is copied in a few milliseconds, while one left to grow is
/// copied by the database itself inside some commit, where the office waits for it. The
/// database looked at is asked for at every look, so it may come and go with the data module.
class QuietCheckpoints final : public QObject {
    Q_OBJECT
public:
    explicit QuietCheckpoints(std::function<Database*()> database, QObject* parent = nullptr,
                              int lookMs = 1000, int longestMs = 2000);

    /// One look, as the timer makes it. True when it copied the log into the file.
    bool look();

private:
    std::function<Database*()> database_;
    int longestMs_;
    QTimer timer_;
    const Database* seen_ = nullptr;
    qint64 lastLook_ = -1;  ///< the generation at the look before
    qint64 copied_ = -1;    ///< the generation the file was last brought up to
    QElapsedTimer waiting_; ///< since the first change not yet copied
};

} // namespace tallyvex
