#pragma once

#include "schema.h"

#include <QString>

namespace tallyvex::sql {

/// A name quoted for SQL: "C_COMPDATA".
QString ident(const QString& name);

/// The expression an order sorts a field by: empty values count as 0 or the empty text, texts
/// of an order that ignores case sort by their sort key (see collation.h), read from the
/// field's key column. The stored indexes are built on exactly these expressions, so the
/// reading orders can use them. column: the SQL the field's value comes from, whose sort key
/// is then computed; empty for the field's own column.
QString keyExpression(const FieldDef& field, bool ignoreCase, const QString& column = {});

/// The ORDER BY clause of a named order (nullptr: natural order), with the row id as the last
/// key so that rows equal in every key keep the order in which they were stored.
QString orderBy(const TableDef& table, const IndexDef* index);

/// The name a named order's index is stored under: ix_C_COMPDATA_I_N.
QString indexName(const TableDef& table, const IndexDef& index);

/// CREATE TABLE and CREATE INDEX statements of a table.
QString createTable(const TableDef& table);
QStringList createIndexes(const TableDef& table);

/// The statements that keep a table's key columns in step with their texts: temporary
/// triggers, living only in this program's connection, that set a row's sort keys in the same
/// statement that writes its texts. The file itself holds no trigger, so a standard tool
/// writing into it needs nothing of this program; the keys of rows it writes are recomputed by
/// staleSortKeys/refreshSortKeys.
QStringList createSortKeyTriggers(const TableDef& table);

/// The condition a row with a key column out of step with its text fulfils (empty when the
/// table has no key columns).
QString staleSortKeys(const TableDef& table);
/// The statement setting every key column of the table's rows from their texts.
QString refreshSortKeys(const TableDef& table);

} // namespace tallyvex::sql
