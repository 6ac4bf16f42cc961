/*
 * Keeps what one cursor has fetched of its order over one database: a stretch of row ids and a
 * cache of row values, both read through the SQL an OrderSql writes for the current scope. reset()
 * installs that SQL and scope. extendForward and extendBackward grow the stretch with cuts past
 * the sort keys of its end rows, while loadAt and loadLast start a new stretch by offset or from
 * the end. The stretch's position in the order is set when reads start from the beginning or at a
 * position, and is otherwise counted only when asked for. Values are held by row id and dropped
 * when the database's generation moves on, except across the owner's own writes reported through
 * wroteOwnRow.
 */
#include "row_window.h"

#include <algorithm>

namespace tallyvex {

namespace {
// The chunk doubles after every extension, up to kLargestChunk: 64, 128, 256, and so on, until it
// reaches 4096.
constexpr int kFirstChunk = 64;
constexpr int kLargestChunk = 4096;
constexpr int kBlock = 64; // rows read at once by row id for a grid
// Caps the value cache: when it already holds this many rows, hold() empties it before inserting,
// so it never holds more than this.
constexpr int kValueLimit = 20000;
} // namespace

// sql_ stays null until reset(), so no read may come before it.
RowWindow::RowWindow(Database& db, const TableDef& table)
    : db_(db), table_(table), chunk_(kFirstChunk) {}

// Keeps count_ and values_. The chunk falls back to the first size so that a new walk starts
// small.
void RowWindow::clearRows() {
    ids_.clear();
    start_.reset();
    firstKeys_.clear();
    lastKeys_.clear();
    atBegin_ = atEnd_ = false;
    chunk_ = kFirstChunk;
}

void RowWindow::reset(std::shared_ptr<const OrderSql> sql, SqlPart scope) {
    sql_ = std::move(sql);
    scope_ = std::move(scope);
    // Taken here so that untouchedByOthers() holds until someone else moves the generation.
    trackedGeneration_ = db_.generation();
    clearRows();
    count_.reset();
    values_.clear();
}

void RowWindow::detach() {
    sql_ = nullptr;
    scope_ = {};
    clearRows();
    count_.reset();
    values_.clear();
}

// The hint is checked in constant time; otherwise the stretch is searched row by row.
int RowWindow::indexOf(qint64 rowid, int hint) const {
    if (hint >= 0 && hint < ids_.size() && ids_[hint] == rowid)
        return hint;
    return int(ids_.indexOf(rowid));
}

// Held values belong to one generation. Any change, including the owner's, clears them, unless
// wroteOwnRow() has already adopted the new generation.
void RowWindow::forgetValuesIfChanged() {
    const qint64 now = db_.generation();
    if (now != valuesGeneration_) {
        values_.clear();
        valuesGeneration_ = now;
    }
}

// Adopting the generation reached by the write keeps the other rows' values past the next
// forgetValuesIfChanged(). This only holds because the caller cleared older values before writing.
// Without values, the row's old entry is dropped so that its next read goes to the database.
void RowWindow::wroteOwnRow(qint64 rowid, const QVariantList* values, bool wasUntouched) {
    valuesGeneration_ = db_.generation();
    if (wasUntouched)
        trackedGeneration_ = valuesGeneration_;
    if (values)
        hold(rowid, *values);
    else
        values_.remove(rowid);
}

void RowWindow::remember(qint64 rowid, const QVariantList& values) {
    forgetValuesIfChanged();
    hold(rowid, values);
}

const QVariantList* RowWindow::heldValues(qint64 rowid) {
    forgetValuesIfChanged();
    auto it = values_.constFind(rowid);
    return it != values_.constEnd() ? &*it : nullptr;
}

// The cap is enforced by emptying the whole cache rather than evicting rows one by one.
void RowWindow::hold(qint64 rowid, const QVariantList& values) {
    if (values_.size() >= kValueLimit)
        values_.clear();
    values_.insert(rowid, values);
}

QVector<qint64> RowWindow::fetchIds(const SqlPart& cut, bool reversed, int limit, int offset) {
    // A walk that only writes never looks at its rows: their ids come from the stored index
    // alone. Once rows are looked at (a grid, a walk that reads), the next chunk brings their
    // values along, which is cheaper than reading them by id afterwards.
    const bool withValues = looked_;
    // Cleared on each fetch, so the chunk after this one carries values only if values() is called
    // again in between.
    looked_ = false;
    // Placeholders bind in the order scope, cut, LIMIT, OFFSET, matching the SQL text, where LIMIT
    // and OFFSET come last.
    QVariantList params = scope_.params;
    params << cut.params << limit << offset;
    // These values will be held under the current generation, so older ones must go first.
    if (withValues)
        forgetValuesIfChanged();
    Statement& st = db_.prepare(withValues ? sql_->selectRows(scope_.text, cut.text, reversed)
                                           : sql_->selectIds(scope_.text, cut.text, reversed))
                        .bindAll(params);
    const int nf = int(table_.fields.size());
    QVector<qint64> ids;
    while (st.step()) {
        ids << st.columnInt64(0);
        // Columns 1 to nf are the fields that follow the row id in the selected columns.
        if (withValues)
            hold(ids.last(), st.columns(1, nf));
    }
    st.reset();
    return ids;
}

int RowWindow::countWith(const SqlPart& cut) {
    // Scope parameters come first, then the cut's, in the same order as their text.
    QVariantList params = scope_.params;
    params << cut.params;
    return int(db_.scalar(sql_->countRows(scope_.text, cut.text), params).toLongLong());
}

int RowWindow::count() {
    if (!count_) {
        // When both ends are held, the stretch is the whole view, so its size is the count without
        // a query. The count is cached until reset() or detach(); clear() keeps it.
        if (atBegin_ && atEnd_)
            count_ = size();
        else
            count_ = countWith({});
    }
    return *count_;
}

int RowWindow::countedStart() {
    // With 1000 rows in view and 64 held that reach the end, the stretch starts at 1000 − 64 =
    // 936. Only a stretch reached by a jump needs counting.
    if (!start_) {
        if (ids_.isEmpty() || atBegin_)
            start_ = 0;
        else if (atEnd_)
            start_ = count() - size();
        else
            start_ = countBefore({firstKeys_, ids_.first()});
    }
    return *start_;
}

// In the natural order, the rows before are those with a smaller row id.
int RowWindow::countBefore(const RowKey& row) {
    const QStringList& exprs = sql_->keyExpressions();
    if (exprs.isEmpty())
        return countWith({QStringLiteral("rowid < ?"), {row.rowid}});
    // Rows with a first key before this row's, counted on the stored index as a plain range,
    // plus the few rows that share its first key and come before it.
    const bool desc = sql_->index()->descending;
    const int wholeRange = countWith(
        {exprs[0] + (desc ? QStringLiteral(" > ?") : QStringLiteral(" < ?")), {row.keys.value(0)}});
    return wholeRange + countWith(sql_->tiesBefore(row));
}

bool RowWindow::extendForward(int minRows) {
    if (atEnd_)
        return false;
    // At least minRows, so that a far position is reached in one fetch. The larger chunk applies
    // from the next call on.
    const int limit = std::max(chunk_, minRows);
    chunk_ = std::min(chunk_ * 2, kLargestChunk);
    const bool empty = ids_.isEmpty();
    const QVector<qint64> ids = empty
                                    ? fetchIds({}, false, limit)
                                    : fetchIds(sql_->after({lastKeys_, ids_.last()}), false, limit);
    // A stretch that starts empty is read with no cut, from the first row, so its position is 0.
    if (empty) {
        start_ = 0;
        atBegin_ = true;
    }
    // A short result marks the end. An exactly full one leaves atEnd_ false; the next call then
    // fetches nothing and sets it.
    if (ids.size() < limit)
        atEnd_ = true;
    if (ids.isEmpty())
        return false;
    // Only the new end rows need their keys, each read with one query by keysOf().
    if (empty)
        firstKeys_ = keysOf(ids.first());
    ids_ << ids;
    lastKeys_ = keysOf(ids.last());
    return true;
}

int RowWindow::extendBackward() {
    if (atBegin_ || ids_.isEmpty())
        return 0;
    if (start_ && *start_ <= 0) {
        atBegin_ = true;
        return 0;
    }
    // A known start caps the request at the rows that exist before it: with start 10 and chunk 64,
    // the limit is 10.
    const int limit = start_ ? std::min(chunk_, *start_) : chunk_;
    chunk_ = std::min(chunk_ * 2, kLargestChunk);
    QVector<qint64> ids = fetchIds(sql_->before({firstKeys_, ids_.first()}), true, limit);
    // With the start unknown, a short result means the beginning was reached, so the stretch
    // started at ids.size(). The subtraction below brings this to 0.
    if (!start_ && ids.size() < limit)
        start_ = int(ids.size()); // the beginning came into reach
    if (ids.isEmpty()) {
        atBegin_ = true;
        start_ = 0;
        return 0;
    }
    // The reversed read returns the nearest row first; reversing puts the rows back in order ahead
    // of the stretch.
    std::reverse(ids.begin(), ids.end());
    firstKeys_ = keysOf(ids.first());
    ids_ = ids + ids_;
    if (start_) {
        start_ = std::max(0, *start_ - int(ids.size()));
        atBegin_ = *start_ == 0;
    }
    return int(ids.size());
}

bool RowWindow::loadAt(int position) {
    const int limit = chunk_;
    // Read before clearRows(), so a position past the end leaves the current stretch as it was.
    const QVector<qint64> ids = fetchIds({}, false, limit, position);
    if (ids.isEmpty())
        return false;
    clearRows();
    // Restores the chunk that clearRows() just set back to the first size.
    chunk_ = limit;
    ids_ = ids;
    start_ = position;
    atBegin_ = position == 0;
    atEnd_ = ids.size() < limit;
    firstKeys_ = keysOf(ids.first());
    lastKeys_ = keysOf(ids.last());
    return true;
}

int RowWindow::indexAtPosition(int position) {
    if (position < 0 || (count_ && position >= *count_))
        return -1;
    // Positions within four chunks of the stretch are reached by extending it; farther ones get a
    // new stretch via OFFSET. With chunk 64 and rows 0–63 held, position 200 extends the stretch,
    // while position 1000 loads at 1000.
    const int reach = 4 * chunk_;
    if (ids_.isEmpty()) {
        if (position < reach) {
            while (position >= size() && extendForward(position - size() + 1)) {
            }
            return position < size() ? position : -1;
        }
        return loadAt(position) ? 0 : -1;
    }
    // May run counting queries. Afterwards start_ is set, which the dereferences below rely on.
    const int s = countedStart();
    if (position >= s && position < s + size())
        return position - s;
    if (position >= s + size() && position - (s + size()) < reach) {
        while (position >= *start_ + size() && extendForward(position - (*start_ + size()) + 1)) {
        }
        return position < *start_ + size() ? position - *start_ : -1;
    }
    if (position < s && s - position < reach) {
        while (position < *start_ && extendBackward() > 0) {
        }
        return position >= *start_ ? position - *start_ : -1;
    }
    // Far away: a new stretch at that position.
    return loadAt(position) ? 0 : -1;
}

bool RowWindow::loadLast() {
    // Reads the order backwards, so the last rows come first. The start stays unknown unless a
    // short result shows that the whole view is held.
    QVector<qint64> ids = fetchIds({}, true, kFirstChunk);
    if (ids.isEmpty())
        return false;
    clearRows();
    std::reverse(ids.begin(), ids.end());
    ids_ = ids;
    atEnd_ = true;
    if (ids.size() < kFirstChunk) {
        atBegin_ = true;
        start_ = 0;
    }
    firstKeys_ = keysOf(ids.first());
    lastKeys_ = keysOf(ids.last());
    return true;
}

void RowWindow::startAt(const RowKey& row, const QVariantList& values,
                        std::optional<int> position) {
    // A stretch of one row; atEnd_ stays false, so the next extendForward() reads what follows it.
    clearRows();
    ids_ << row.rowid;
    firstKeys_ = lastKeys_ = row.keys;
    start_ = position;
    atBegin_ = position == 0;
    if (!values.isEmpty())
        remember(row.rowid, values);
}

const QVariantList* RowWindow::values(int i) {
    // Makes the next chunk fetch bring values along.
    looked_ = true;
    forgetValuesIfChanged();
    const qint64 rid = ids_[i];
    auto it = values_.constFind(rid);
    if (it != values_.constEnd())
        return &*it;
    // Read a block of rows not held yet: onwards from this one, as a walk or a grid goes on,
    // then back from it, as a walk backwards goes on.
    QVariantList ids;
    // Collects up to kBlock rows not held yet, scanning at most 2·kBlock rows forward from i, then
    // backward from i − 1.
    for (int r = i; r < std::min(size(), i + 2 * kBlock) && ids.size() < kBlock; ++r)
        if (!values_.contains(ids_[r]))
            ids << ids_[r];
    for (int r = i - 1; r >= std::max(0, i - 2 * kBlock) && ids.size() < kBlock; --r)
        if (!values_.contains(ids_[r]))
            ids << ids_[r];
    // Padding to kBlock placeholders keeps the statement text the same on every call.
    while (ids.size() < kBlock)
        ids << qint64(-1);
    Statement& st = db_.prepare(sql_->selectRowsByIds(kBlock)).bindAll(ids);
    const int nf = int(table_.fields.size());
    while (st.step())
        hold(st.columnInt64(0), st.columns(1, nf));
    st.reset();
    // Still missing when the row is no longer stored; nullptr then.
    it = values_.constFind(rid);
    return it != values_.constEnd() ? &*it : nullptr;
}

FetchedRow RowWindow::firstRow(const SqlPart& cut) {
    forgetValuesIfChanged();
    QVariantList params = scope_.params;
    // LIMIT 1 OFFSET 0: only the first row passing the cut. A result with row id 0 means no row
    // passed.
    params << cut.params << 1 << 0;
    Statement& st = db_.prepare(sql_->selectRows(scope_.text, cut.text, false)).bindAll(params);
    FetchedRow r;
    if (st.step()) {
        r.rowid = st.columnInt64(0);
        r.values = st.columns(1, int(table_.fields.size()));
    }
    st.reset();
    return r;
}

FetchedRow RowWindow::rowById(qint64 rowid, bool onlyInView) {
    forgetValuesIfChanged();
    // The row id binds first, then the scope's parameters, when the read is limited to the view.
    QVariantList params{rowid};
    if (onlyInView)
        params << scope_.params;
    Statement& st =
        db_.prepare(sql_->selectRowById(onlyInView ? scope_.text : QString())).bindAll(params);
    FetchedRow r;
    if (st.step()) {
        r.rowid = st.columnInt64(0);
        r.values = st.columns(1, int(table_.fields.size()));
    }
    st.reset();
    return r;
}

bool RowWindow::inView(qint64 rowid) {
    // Skips the query when neither a filter nor a link limits the view.
    if (sql_->seesWholeTable())
        return true;
    return countWith({QStringLiteral("rowid = ?"), {rowid}}) > 0;
}

QVariantList RowWindow::keysOf(qint64 rowid) {
    // Only the rows at the ends of a stretch need their keys; reading them apart keeps the
    // sort keys from being worked out for every row fetched.
    const QString text = sql_->selectKeysOfRow();
    // Empty text means the natural order, which has no keys. A row that is gone also yields an
    // empty list.
    if (text.isEmpty())
        return {};
    Statement& st = db_.prepare(text).bindAll({rowid});
    QVariantList keys;
    if (st.step())
        for (int i = 0; i < st.columnCount(); ++i)
            keys << st.column(i);
    st.reset();
    return keys;
}

QVariantList RowWindow::keysOfValues(const QVariantList& values) {
    const QString text = sql_->selectKeysOfValues();
    if (text.isEmpty())
        return {};
    QVariantList params;
    // One parameter per key field, taken from the given values by field position, in the order
    // keyFields() lists them.
    for (int f : sql_->keyFields())
        params << values.value(f);
    Statement& st = db_.prepare(text).bindAll(params);
    QVariantList keys;
    if (st.step())
        for (int i = 0; i < st.columnCount(); ++i)
            keys << st.column(i);
    st.reset();
    return keys;
}

} // namespace tallyvex
