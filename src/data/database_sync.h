#pragma once

#include <QObject>
#include <QString>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace tallyvex {

class Database;

/// Lets the commits made while it is held go without waiting for the disk: their changes are
/// written into the log file beside DBX.db, but not synced. The caller must not tell anyone
/// that such a change is stored before a LogSync has brought the log file to the disk. Outside
/// a transaction only (the database allows the change of the setting nowhere else); every other
/// commit, the office's own saves, waits for the disk as always.
class CommitsWithoutSync final {
public:
    explicit CommitsWithoutSync(Database& db);
    /// Back to commits that wait for the disk; a failure is logged.
    ~CommitsWithoutSync();
    CommitsWithoutSync(const CommitsWithoutSync&) = delete;
    CommitsWithoutSync& operator=(const CommitsWithoutSync&) = delete;

private:
    Database& db_;
};

/// Brings the database's log file to the disk on a thread of its own, so that the program's
/// event loop (the office's typing) does not wait for the disk. Each afterSync() is answered,
/// in the order asked, on the thread that owns this object, once everything written into the
/// log file before the call is on the disk; one sync serves every call that came while the one
/// before ran.
///
/// Why this is as safe as a commit that waits: the changes are in the log file when afterSync
/// is called; the file is synced afterwards. The log file is only ever overwritten from its
/// start after a checkpoint has copied every change in it into DBX.db, and a checkpoint syncs
/// the log file before it copies and DBX.db after it, so what was written is on the disk in
/// one file or the other. Closing the database checkpoints the same way.
///
/// Once a sync has failed, every later one is answered as failed too: the system may have
/// dropped what it could not write and would report the next sync as good. The program must be
/// started again; the database then holds what reached the disk.
class LogSync final : public QObject {
public:
    /// Syncs the log file of the database at this path (the file with "-wal" after the name).
    explicit LogSync(const QString& databasePath, QObject* parent = nullptr);
    /// Finishes the syncs asked for and answers them (finish()), then ends the thread.
    ~LogSync() override;

    /// `done(true)` once what the log file holds now is on the disk, `done(false)` when the
    /// disk refused.
    void afterSync(std::function<void(bool synced)> done);
    /// Waits for every sync asked for and answers them here and now (at the program's end, or
    /// when serving stops).
    void finish();
    /// True once a sync has failed.
    bool failed() const;
    /// What a sync does (tests make it fail); runs on the sync thread.
    void setSyncStep(std::function<bool()> step);

private:
    void run();
    void answerSynced();

    QString logPath_;
    mutable std::mutex lock_;
    std::condition_variable wake_;
    std::function<bool()> step_;
    std::deque<std::pair<qint64, std::function<void(bool)>>> waiting_; ///< by ticket, in order
    qint64 asked_ = 0;                                                 ///< the last ticket given
    qint64 synced_ = 0;     ///< every ticket up to this one has had its sync
    qint64 failedFrom_ = 0; ///< the first ticket whose sync failed (0: none)
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace tallyvex
