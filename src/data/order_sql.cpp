/*
 * Generates the SQL a cursor needs to page through one table in the order of an index, limited to
 * a filter and optionally to the rows linked to one value. The constructor does the fixed work
 * once: it renders the filter with its parameters, keeps the key expressions that still vary
 * within that scope, and marks which fields take part in order or filtering. scope, the cut
 * builders and the select, count and number methods then combine these pieces, each giving text
 * whose "?" marks line up with the params returned or bound alongside. Every order ends in rowid,
 * so rows with equal keys keep one fixed order that cut reproduces.
 */
#include "order_sql.h"

#include "sql_text.h"

namespace tallyvex {

OrderSql::OrderSql(const TableDef& table, const IndexDef* index, const Filter& filter,
                   bool filterIgnoresCase, const QString& linkField)
    : table_(table), index_(index), linkField_(linkField) {
    if (!filter.isEmpty())
        filterSql_ = filter.toSql(table_, filterIgnoresCase, filterParams_);
    // coalesce(?,0) makes a null link value match rows whose key is 0.
    if (!linkField_.isEmpty())
        linkCondition_ = sql::keyExpression(*table_.field(linkField_), false) +
                         QStringLiteral(" = coalesce(?,0)");
    if (index_) {
        // Leading index fields held to one value by a top-level equality or by the link are the
        // same for every row in scope, so they are left out of keys_. With index (A, B, C) and
        // filter "A = '1'" the keys are B and C; a field is skipped only while every earlier one
        // was skipped.
        QStringList fixed = filter.equalityFields();
        if (!linkField_.isEmpty())
            fixed << linkField_;
        qsizetype i = 0;
        while (i < index_->fields.size() && fixed.contains(index_->fields[i], Qt::CaseInsensitive))
            ++i;
        for (; i < index_->fields.size(); ++i) {
            // keyFields_ keeps the table positions of the kept fields for selectKeysOfValues.
            const int f = table_.fieldIndex(index_->fields[i]);
            keyFields_ << f;
            keys_ << sql::keyExpression(table_.fields[size_t(f)], index_->ignoreCase);
        }
    }
    // rowid is always the first column, ahead of every table field in table order.
    QStringList cols{QStringLiteral("rowid")};
    for (const auto& f : table_.fields)
        cols << sql::ident(f.name);
    columns_ = cols.join(QStringLiteral(", "));

    // moves_ marks the index fields and the link field, hides_ the fields the filter compares;
    // names fieldIndex cannot find (below 0) are left unmarked.
    moves_ = hides_ = QVector<bool>(qsizetype(table_.fields.size()), false);
    const auto mark = [&](QVector<bool>& flags, const QString& field) {
        const int f = table_.fieldIndex(field);
        if (f >= 0)
            flags[f] = true;
    };
    if (index_)
        for (const QString& f : index_->fields)
            mark(moves_, f);
    if (!linkField_.isEmpty())
        mark(moves_, linkField_);
    for (const QString& f : filter.fieldNames())
        mark(hides_, f);
}

SqlPart OrderSql::scope(const std::optional<QVariant>& linkValue) const {
    SqlPart s;
    QStringList parts;
    if (!filterSql_.isEmpty()) {
        parts << filterSql_;
        s.params << filterParams_;
    }
    // Without a link value the link part becomes "0", so the scope selects no rows; filter params
    // go first to match the order of the text.
    if (!linkField_.isEmpty()) {
        if (linkValue) {
            parts << linkCondition_;
            s.params << *linkValue;
        } else {
            parts << QStringLiteral("0");
        }
    }
    s.text = parts.isEmpty() ? QStringLiteral("1") : parts.join(QStringLiteral(" AND "));
    return s;
}

SqlPart OrderSql::after(const RowKey& row) const {
    return cut(true, row, 0);
}

SqlPart OrderSql::before(const RowKey& row) const {
    return cut(false, row, 0);
}

// Rows before the row that share its first key: the first key fixed by equality, then the usual
// cut over the remaining keys.
SqlPart OrderSql::tiesBefore(const RowKey& row) const {
    if (keys_.isEmpty())
        return cut(false, row, 0);
    const SqlPart rest = cut(false, row, 1);
    return {keys_[0] + QStringLiteral(" = ? AND ") + rest.text,
            QVariantList{row.keys.value(0)} + rest.params};
}

// Built from the last key back to keys_[from] around the rowid test. For keys k0, k1, ascending
// and after, it gives "k0 >= ? AND (k0 > ? OR (k0 = ? AND (k1 > ? OR (k1 = ? AND rowid > ?))))"
// with params v0, v0, v0, v1, v1, rowid.
SqlPart OrderSql::cut(bool after, const RowKey& row, qsizetype from) const {
    const bool desc = index_ && index_->descending;
    // Rows after the row: a greater key (smaller, in a descending order), or an equal one and
    // rows after it by the next key, down to the row id.
    const bool greater = after != desc;
    const QString strict = greater ? QStringLiteral(" > ?") : QStringLiteral(" < ?");
    QString cond = after ? QStringLiteral("rowid > ?") : QStringLiteral("rowid < ?");
    QVariantList params{row.rowid};
    for (qsizetype i = keys_.size() - 1; i >= from; --i) {
        cond = QStringLiteral("(%1%2 OR (%1 = ? AND %3))").arg(keys_[i], strict, cond);
        // Each level puts two marks in front of the inner condition, so its two values go in front
        // of the inner params.
        QVariantList p{row.keys.value(i), row.keys.value(i)};
        p << params;
        params = p;
    }
    if (from < keys_.size()) {
        // A plain range on the first key lets the stored index find the cut at once.
        cond = keys_[from] + (greater ? QStringLiteral(" >= ?") : QStringLiteral(" <= ?")) +
               QStringLiteral(" AND ") + cond;
        params.prepend(row.keys.value(from));
    }
    return {cond, params};
}

SqlPart OrderSql::fromFirstField(const QVariant& value) const {
    // Without an index there is no first field, and the empty part sets no starting point.
    if (!index_)
        return {};
    const FieldDef& f = *table_.field(index_->fields.first());
    return {sql::keyExpression(f, index_->ignoreCase) +
                (index_->descending ? QStringLiteral(" <= ?") : QStringLiteral(" >= ?")),
            {value}};
}

QString OrderSql::selectRows(const QString& scope, const QString& cut, bool reversed) const {
    return select(columns_, scope, cut, reversed);
}

QString OrderSql::selectIds(const QString& scope, const QString& cut, bool reversed) const {
    return select(QStringLiteral("rowid"), scope, cut, reversed);
}

// The index's descending flag and the reversed request cancel out; rowid follows only the reversed
// request, matching the rowid test in cut.
QString OrderSql::orderBy(bool reversed) const {
    QStringList order;
    const bool desc = index_ && index_->descending;
    for (const auto& k : keys_)
        order << k + ((desc != reversed) ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    order << (reversed ? QStringLiteral("rowid DESC") : QStringLiteral("rowid ASC"));
    return order.join(QStringLiteral(", "));
}

QString OrderSql::select(const QString& columns, const QString& scope, const QString& cut,
                         bool reversed) const {
    QString text =
        QStringLiteral("SELECT %1 FROM %2 WHERE (%3)").arg(columns, sql::ident(table_.name), scope);
    if (!cut.isEmpty())
        text += QStringLiteral(" AND (") + cut + QLatin1Char(')');
    // The LIMIT and OFFSET marks come last, so their two values are bound after the scope and cut
    // params.
    return text + QStringLiteral(" ORDER BY ") + orderBy(reversed) +
           QStringLiteral(" LIMIT ? OFFSET ?");
}

QString OrderSql::numberRows(const QString& field, const QString& scope) const {
    // UPDATE ... FROM computes the positions of every row before it writes the first one, so
    // numbering an order by the number itself cannot move rows under the numbering.
    const QString table = sql::ident(table_.name);
    // The IS NOT test also treats a NULL number as different, so only rows whose number changes
    // are written.
    const QString target = sql::ident(field);
    return QStringLiteral("UPDATE %1 SET %2 = o.n FROM (SELECT rowid AS id, row_number() OVER "
                          "(ORDER BY %3) AS n FROM %1 WHERE (%4)) AS o WHERE %1.rowid = o.id "
                          "AND %1.%2 IS NOT o.n")
        .arg(table, target, orderBy(false), scope);
}

QString OrderSql::countRows(const QString& scope, const QString& cut) const {
    QString text =
        QStringLiteral("SELECT count(*) FROM %1 WHERE (%2)").arg(sql::ident(table_.name), scope);
    if (!cut.isEmpty())
        text += QStringLiteral(" AND (") + cut + QLatin1Char(')');
    return text;
}

QString OrderSql::selectRowById(const QString& scope) const {
    // No ORDER BY: with one row there is nothing to order, and an order would tempt the
    // planner to walk the whole index instead of going to the row.
    QString text =
        QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(columns_, sql::ident(table_.name));
    if (!scope.isEmpty())
        text += QStringLiteral(" AND (") + scope + QLatin1Char(')');
    return text;
}

// One mark per id, so the caller binds exactly count ids.
QString OrderSql::selectRowsByIds(int count) const {
    QStringList marks;
    for (int i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("SELECT %1 FROM %2 WHERE rowid IN (%3)")
        .arg(columns_, sql::ident(table_.name), marks.join(QLatin1Char(',')));
}

QString OrderSql::selectKeysOfRow() const {
    // Without keys there is nothing to read, and the empty text tells the caller so.
    if (keys_.isEmpty())
        return {};
    return QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
        .arg(keys_.join(QStringLiteral(", ")), sql::ident(table_.name));
}

QString OrderSql::selectKeysOfValues() const {
    if (keys_.isEmpty())
        return {};
    QStringList exprs;
    // Each key expression is given "?" as its operand and the query has no FROM, so the keys come
    // from bound values, one per field in keyFields_, in the same form as the stored keys.
    for (int f : keyFields_)
        exprs << sql::keyExpression(table_.fields[size_t(f)], index_->ignoreCase,
                                    QStringLiteral("?"));
    return QStringLiteral("SELECT ") + exprs.join(QStringLiteral(", "));
}

} // namespace tallyvex
