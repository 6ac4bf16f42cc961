#pragma once

#include "filter.h"
#include "schema.h"

#include <QStringList>
#include <QVariant>
#include <optional>

namespace tallyvex {

/// A piece of SQL and the values of its placeholders, in order.
struct SqlPart {
    QString text;
    QVariantList params;
};

/// Where a row stands in an order: the values of the order's sort keys, then its row id, which
/// decides between rows equal in every key.
struct RowKey {
    QVariantList keys;
    qint64 rowid = 0;
};

/// The SQL of what one cursor sees of a table: the rows its filter and master link let
/// through, in its named order, and the conditions that cut that order at a row. It only
/// writes SQL text; the row window runs it.
class OrderSql {
public:
    /// index: nullptr for the natural order. filter: the filter in force, empty for none; a
    /// filter that cannot be turned into SQL raises here. linkField: the field a master link
    /// holds to the master's value, empty for none.
    OrderSql(const TableDef& table, const IndexDef* index, const Filter& filter,
             bool filterIgnoresCase, const QString& linkField);

    const TableDef& table() const { return table_; }
    const IndexDef* index() const { return index_; }

    /// The expressions the rows are sorted by, before the row id. Leading keys that the filter
    /// or the master link hold to one value order nothing and are left out, so the stored
    /// index delivers the order (the planner does not see through an ORDER BY term it holds
    /// constant).
    const QStringList& keyExpressions() const { return keys_; }

    /// The rows in view. linkValue is the master's value, nothing when the master stands on no
    /// row (then no row is in view); without a link it is not looked at.
    SqlPart scope(const std::optional<QVariant>& linkValue) const;
    /// True when every row of the table is in view.
    bool seesWholeTable() const { return filterSql_.isEmpty() && linkField_.isEmpty(); }

    /// Rows after, or before, the row in the order.
    SqlPart after(const RowKey& row) const;
    SqlPart before(const RowKey& row) const;
    /// Rows before the row that share its first key, bounded on the stored index by that key
    /// and the next one (or the row id): counting them reads only those rows.
    SqlPart tiesBefore(const RowKey& row) const;
    /// Rows whose first field of the named order lies at or after the value in the order
    /// (find nearest). The value is the field's sort key when the order ignores case.
    SqlPart fromFirstField(const QVariant& value) const;

    /// The rows of the scope passing the cut (empty: no cut), in the order or against it,
    /// with the row id first and then every field; LIMIT and OFFSET bind last.
    QString selectRows(const QString& scope, const QString& cut, bool reversed) const;
    /// The same, with the row id only: read from the stored index alone.
    QString selectIds(const QString& scope, const QString& cut, bool reversed) const;
    QString countRows(const QString& scope, const QString& cut) const;
    /// An UPDATE giving the field of every row of the scope its position in the order,
    /// counted from 1, and writing only the rows whose value differs. The positions are taken
    /// from the order as it stands before the first row is written.
    QString numberRows(const QString& field, const QString& scope) const;
    /// One row by its id (the only placeholder), within the scope given, or anywhere.
    QString selectRowById(const QString& scope = {}) const;
    /// Rows by their ids, a fixed number of placeholders (unused ones bound to -1).
    QString selectRowsByIds(int count) const;
    /// The sort keys of a row by its id; empty for the natural order.
    QString selectKeysOfRow() const;
    /// The sort keys a row with these field values would have (placeholders: the values of
    /// keyFields(), in order).
    QString selectKeysOfValues() const;
    /// The fields behind keyExpressions(), by their position in the table.
    const QVector<int>& keyFields() const { return keyFields_; }

    /// A new value of the field (by its position) may move the row to another place in the
    /// order, or to another master's rows.
    bool writeMayMove(int field) const { return moves_.value(field); }
    /// A new value of the field may take the row out of the filter.
    bool writeMayHide(int field) const { return hides_.value(field); }

private:
    SqlPart cut(bool after, const RowKey& row, qsizetype fromKey) const;
    QString select(const QString& columns, const QString& scope, const QString& cut,
                   bool reversed) const;
    QString orderBy(bool reversed) const;

    const TableDef& table_;
    const IndexDef* index_;
    QString filterSql_;
    QVariantList filterParams_;
    QString linkField_;
    QString linkCondition_;
    QStringList keys_;
    QVector<int> keyFields_;
    QString columns_; ///< "rowid", then every field
    QVector<bool> moves_, hides_;
};

} // namespace tallyvex
