#include "quiet_checkpoints.h"

#include "database.h"

namespace tallyvex {

QuietCheckpoints::QuietCheckpoints(std::function<Database*()> database, QObject* parent, int lookMs,
                                   int longestMs)
    : QObject(parent), database_(std::move(database)), longestMs_(longestMs), timer_(this) {
    connect(&timer_, &QTimer::timeout, this, [this] { look(); });
    timer_.start(lookMs);
}

bool QuietCheckpoints::look() {
    Database* db = database_();
    if (db != seen_) {
        // Another database (or none): what it holds is its own, so the next look starts afresh.
        seen_ = db;
        lastLook_ = copied_ = -1;
        waiting_.invalidate();
    }
    // In the middle of a walk nothing can be copied; the walk's end is the next chance.
    if (!db || db->transactionDepth() > 0)
        return false;
    const qint64 now = db->generation();
    const qint64 before = std::exchange(lastLook_, now);
    if (now == copied_)
        return false;
    if (!waiting_.isValid())
        waiting_.start();
    if (now != before && waiting_.elapsed() < longestMs_)
        return false;
    db->checkpoint();
    copied_ = now;
    waiting_.invalidate();
    return true;
}

} // namespace tallyvex
