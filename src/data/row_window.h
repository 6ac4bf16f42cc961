#pragma once

#include "database.h"
#include "order_sql.h"

#include <QHash>
#include <QVector>
#include <memory>
#include <optional>

namespace tallyvex {

/// A row as read: its id (0: no row) and the values of every field, in the table's order.
struct FetchedRow {
    qint64 rowid = 0;
    QVariantList values;
};

/// The stretch of a cursor's order that it has fetched, and the values of rows read lately.
///
/// The stretch holds row ids, read from the stored index in chunks that grow as a walk goes
/// on, so a list over 100,000 shooters reads only what it shows. Values are read by blocks of
/// rows when a row is looked at; a walk that only writes never reads them. Where the stretch
/// starts in the order is known when it was fetched from the beginning or by position; after
/// a jump to a row found by its values (locate, find nearest) it is counted only when a
/// position is asked for, since counting grows with the table.
///
/// Values read before the database's generation moved on are read again. The stretch itself
/// stays as fetched until its owner starts it afresh.
class RowWindow {
public:
    RowWindow(Database& db, const TableDef& table);
    RowWindow(const RowWindow&) = delete;
    RowWindow& operator=(const RowWindow&) = delete;

    /// Forgets every row; from now on rows are read through this SQL and scope.
    void reset(std::shared_ptr<const OrderSql> sql, SqlPart scope);
    /// Forgets the stretch but keeps the count and the values read.
    void clear() { clearRows(); }
    /// Forgets every row and the SQL; nothing can be read until the next reset.
    void detach();

    int size() const { return int(ids_.size()); }
    bool isEmpty() const { return ids_.isEmpty(); }
    qint64 id(int i) const { return ids_[i]; }
    /// Index of the row in the stretch, looked for at hint first; -1 when it is not there.
    int indexOf(qint64 rowid, int hint = -1) const;
    /// The stretch ends with the last row of the order.
    bool reachesEnd() const { return atEnd_; }
    /// Position of the stretch's first row in the order, when it is known.
    std::optional<int> start() const { return start_; }
    /// Position of the stretch's first row, counted when it is not known yet.
    int countedStart();

    /// Fetches the chunk after the stretch, at least minRows (the first chunk of the order
    /// when the stretch is empty); false at the end.
    bool extendForward(int minRows = 1);
    /// Fetches the chunk before the stretch; returns how many rows came in front (0 at the
    /// beginning).
    int extendBackward();
    /// Index of the row at that position of the order, fetching what is needed; -1 when there
    /// is no such row.
    int indexAtPosition(int position);
    /// Starts the stretch with the last rows of the order; false when there are none.
    bool loadLast();
    /// Starts the stretch at one row, which may be gone meanwhile (then without values), at
    /// its position in the order when that is known.
    void startAt(const RowKey& row, const QVariantList& values,
                 std::optional<int> position = std::nullopt);

    /// Rows in view, counted once per stretch.
    int count();

    /// Values of the row at the index, read with the rows around it when they are not held;
    /// nullptr when that row is no longer stored.
    const QVariantList* values(int i);
    /// Forgets values older than the database's last change. Called before the owner writes,
    /// so that wroteOwnRow() can keep what is held.
    void forgetValuesIfChanged();
    /// Nobody but the owner wrote since the stretch was started: every row in it, and the
    /// owner's current row, is still stored.
    bool untouchedByOthers() const { return db_.generation() == trackedGeneration_; }
    /// The owner has just written one row, nothing else changed since
    /// forgetValuesIfChanged(): the values held for other rows stay valid, and so does the
    /// stretch when it was untouched before the write. values: the row as stored now, or
    /// nullptr when the owner does not know all of it.
    void wroteOwnRow(qint64 rowid, const QVariantList* values, bool wasUntouched);
    /// Values just read from the database.
    void remember(qint64 rowid, const QVariantList& values);
    /// The values held for a row, without reading; nullptr when none are held.
    const QVariantList* heldValues(qint64 rowid);

    // Reads through the scope that leave the stretch alone.
    /// The first row in the order that passes the cut.
    FetchedRow firstRow(const SqlPart& cut);
    FetchedRow rowById(qint64 rowid, bool onlyInView);
    bool inView(qint64 rowid);
    /// Sort keys of a stored row; empty for the natural order or a row that is gone.
    QVariantList keysOf(qint64 rowid);
    /// Sort keys a row with these field values has.
    QVariantList keysOfValues(const QVariantList& values);

private:
    /// Rows before the row in the order: grows with the table, so it is counted only when a
    /// position is needed.
    int countBefore(const RowKey& row);
    QVector<qint64> fetchIds(const SqlPart& cut, bool reversed, int limit, int offset = 0);
    int countWith(const SqlPart& cut);
    bool loadAt(int position);
    void clearRows();
    void hold(qint64 rowid, const QVariantList& values);

    Database& db_;
    const TableDef& table_;
    std::shared_ptr<const OrderSql> sql_;
    SqlPart scope_;

    QVector<qint64> ids_;
    std::optional<int> start_;
    QVariantList firstKeys_, lastKeys_;
    bool atBegin_ = false, atEnd_ = false;
    int chunk_;
    std::optional<int> count_;
    bool looked_ = false; ///< values were asked for since the last chunk was fetched

    QHash<qint64, QVariantList> values_;
    qint64 valuesGeneration_ = -1;  ///< the database's generation the values agree with
    qint64 trackedGeneration_ = -1; ///< the generation the stretch was started at, moved on
                                    ///< by the owner's own writes only
};

} // namespace tallyvex
