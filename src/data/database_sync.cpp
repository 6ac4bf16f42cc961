/*
 * Switches commits to unsynced writes for a scope, and syncs the log file on a worker thread,
 * answering each request on the owner's thread. Each request takes a ticket from asked_. run()
 * syncs up to the newest ticket, raises synced_ and queues answerSynced(), which hands out every
 * callback whose ticket is covered. The counters and the queue are shared under lock_.
 */
#include "database_sync.h"

#include "cursor_guards.h"
#include "database.h"

#include <QFile>
#include <fcntl.h>
#include <unistd.h>

namespace tallyvex {

CommitsWithoutSync::CommitsWithoutSync(Database& db) : db_(db) {
    db_.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
}

CommitsWithoutSync::~CommitsWithoutSync() {
    try {
        db_.exec(QStringLiteral("PRAGMA synchronous=FULL"));
    } catch (const std::exception& error) {
        logFailure(error);
    }
}

namespace {

bool syncFile(const QString& path) {
    // Opened afresh each time: a database opened again (a backup put back) has a new log file.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fdatasync(fd) == 0;
    ::close(fd);
    return synced;
}

} // namespace

// thread_ is the last member, so every other member is set before run() starts.
LogSync::LogSync(const QString& databasePath, QObject* parent)
    : QObject(parent), logPath_(databasePath + QStringLiteral("-wal")), thread_([this] { run(); }) {
}

LogSync::~LogSync() {
    // finish() comes first, so every waiting callback is answered before the thread is told to
    // stop.
    finish();
    {
        std::lock_guard l(lock_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void LogSync::afterSync(std::function<void(bool)> done) {
    {
        std::lock_guard l(lock_);
        waiting_.emplace_back(++asked_, std::move(done));
    }
    wake_.notify_all();
}

void LogSync::finish() {
    {
        std::unique_lock l(lock_);
        wake_.wait(l, [this] { return synced_ == asked_; });
    }
    answerSynced();
}

bool LogSync::failed() const {
    std::lock_guard l(lock_);
    return failedFrom_ != 0;
}

void LogSync::setSyncStep(std::function<bool()> step) {
    std::lock_guard l(lock_);
    step_ = std::move(step);
}

void LogSync::run() {
    std::unique_lock l(lock_);
    for (;;) {
        wake_.wait(l, [this] { return stopping_ || asked_ > synced_; });
        if (asked_ == synced_)
            return; // stopping, and nothing left to sync
        const qint64 upTo = asked_;
        const bool failedBefore = failedFrom_ != 0;
        const std::function<bool()> step = step_;
        l.unlock();
        const bool synced = !failedBefore && (step ? step() : syncFile(logPath_));
        l.lock();
        if (!synced && failedFrom_ == 0)
            failedFrom_ = synced_ + 1;
        synced_ = upTo;
        wake_.notify_all();
        QMetaObject::invokeMethod(
            this, [this] { answerSynced(); }, Qt::QueuedConnection);
    }
}

void LogSync::answerSynced() {
    std::vector<std::pair<qint64, std::function<void(bool)>>> ready;
    qint64 failedFrom = 0;
    {
        std::lock_guard l(lock_);
        while (!waiting_.empty() && waiting_.front().first <= synced_) {
            ready.push_back(std::move(waiting_.front()));
            waiting_.pop_front();
        }
        failedFrom = failedFrom_;
    }
    // Callbacks run outside the lock, so one of them may call afterSync() again.
    for (auto& [ticket, done] : ready)
        done(failedFrom == 0 || ticket < failedFrom);
}

} // namespace tallyvex
