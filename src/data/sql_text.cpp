/*
 * Builds the SQL text the storage layer runs for the schema's tables: quoted names, sort
 * expressions, CREATE TABLE and CREATE INDEX statements, and the statements that keep the sort-key
 * columns in step with their texts. keyExpression is the one source of every sort term, so the
 * ORDER BY clauses of orderBy and the stored indexes of createIndexes match term for term, and a
 * reading order can use its index. Rows written through this program's connection get their keys
 * from the temporary triggers of createSortKeyTriggers. Rows written by other tools are found with
 * staleSortKeys and rewritten with refreshSortKeys.
 */
#include "sql_text.h"

#include "collation.h"

namespace tallyvex::sql {

// Embedded double quotes are doubled, so a name holding one stays a single identifier: a"b becomes
// "a""b".
QString ident(const QString& name) {
    QString n = name;
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

QString keyExpression(const FieldDef& f, bool ignoreCase, const QString& column) {
    const QString c = column.isEmpty() ? ident(f.name) : column;
    if (f.isText()) {
        // The stored key column is read only for the field's own column and only when the field
        // has one; a NULL key becomes the empty blob.
        if (ignoreCase && column.isEmpty() && f.hasSortKey)
            return QStringLiteral("coalesce(%1,x'')").arg(ident(sortKeyColumn(f.name)));
        const QString e = QStringLiteral("coalesce(%1,'')").arg(c);
        // Any other text of an order ignoring case has its key computed by the collation's
        // function, which is how the triggers fill the key columns, so computed and stored keys
        // agree.
        return ignoreCase
                   ? QLatin1String(kSortKeyFunction) + QLatin1Char('(') + e + QLatin1Char(')')
                   : e;
    }
    // Numbers, dates, times and booleans treat an empty value as 0, so an empty date sorts with
    // day zero.
    return QStringLiteral("coalesce(%1,0)").arg(c);
}

QString orderBy(const TableDef& t, const IndexDef* ix) {
    QStringList parts;
    if (ix) {
        for (const auto& name : ix->fields) {
            const FieldDef* f = t.field(name);
            parts << keyExpression(*f, ix->ignoreCase) +
                         (ix->descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
        }
    }
    // The row id stays ascending even in a descending order, so rows equal in every key keep their
    // stored order both ways.
    parts << QStringLiteral("rowid ASC");
    return QStringLiteral(" ORDER BY ") + parts.join(QStringLiteral(", "));
}

namespace {
// Dates and times become REAL day counts; booleans and both integer widths share INTEGER.
QString sqlType(FieldType t) {
    switch (t) {
    case FieldType::Text:
    case FieldType::Memo:
        return QStringLiteral("TEXT");
    case FieldType::Float:
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
        return QStringLiteral("REAL");
    default:
        return QStringLiteral("INTEGER");
    }
}
} // namespace

QString createTable(const TableDef& t) {
    QStringList cols;
    for (const auto& f : t.fields) {
        // An INTEGER PRIMARY KEY is the table's rowid, so the key field is the tiebreak that
        // orderBy appends.
        if (f.type == FieldType::AutoInc)
            cols << ident(f.name) + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
        else
            cols << ident(f.name) + QLatin1Char(' ') + sqlType(f.type);
    }
    // Key columns come after every field, as storedColumns lists them, and are BLOBs because the
    // keys are bytes.
    for (const auto& f : t.fields)
        if (f.hasSortKey)
            cols << ident(sortKeyColumn(f.name)) + QStringLiteral(" BLOB");
    return QStringLiteral("CREATE TABLE %1 (%2)")
        .arg(ident(t.name), cols.join(QStringLiteral(", ")));
}

// The parts are not quoted here; createIndexes quotes the whole name.
QString indexName(const TableDef& t, const IndexDef& ix) {
    return QStringLiteral("ix_%1_%2").arg(t.name, ix.name);
}

QStringList createIndexes(const TableDef& t) {
    QStringList out;
    for (const auto& ix : t.indexes) {
        QStringList cols;
        // Orders that do not begin with the competition key still serve one competition's
        // rows: the stored index leads with the key, which the competition filter fixes.
        if (!t.storedIndexPrefix.isEmpty() && !ix.acrossCompetitions &&
            ix.fields.value(0).compare(t.storedIndexPrefix, Qt::CaseInsensitive) != 0)
            cols << keyExpression(*t.field(t.storedIndexPrefix), false);
        // The prefix column, when added, is ascending and never ignores case; the order's own
        // terms follow, built exactly as orderBy builds them.
        for (const auto& name : ix.fields)
            cols << keyExpression(*t.field(name), ix.ignoreCase) +
                        (ix.descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
        out << QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                   .arg(ident(indexName(t, ix)), ident(t.name), cols.join(QStringLiteral(", ")));
    }
    return out;
}

namespace {
/// The sort key a text would have, computed by this program's function.
QString computedKey(const FieldDef& f, const QString& row) {
    // row is a qualifier such as NEW. or empty; the result computes the key from the text itself
    // and never reads the key column.
    return keyExpression(f, true, row + ident(f.name));
}
} // namespace

QStringList createSortKeyTriggers(const TableDef& t) {
    QStringList out, sets;
    for (const auto& f : t.fields) {
        if (!f.hasSortKey)
            continue;
        // The update trigger's inner UPDATE writes only the key column, so it does not fire the
        // UPDATE OF trigger on the text again.
        const QString key = ident(sortKeyColumn(f.name));
        sets << key + QStringLiteral(" = ") + computedKey(f, QStringLiteral("NEW."));
        // Only when the key is not what the text asks for: a changed name re-sorts, a
        // changed score leaves the name orders alone.
        out << QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS %1 AFTER UPDATE OF %2 ON main.%3 "
                              "WHEN NEW.%4 IS NOT %5 BEGIN UPDATE %3 SET %4 = %5 WHERE rowid = "
                              "NEW.rowid; END")
                   .arg(ident(QStringLiteral("sortkey_%1_%2").arg(t.name, f.name)), ident(f.name),
                        ident(t.name), key, computedKey(f, QStringLiteral("NEW.")));
    }
    // The insert trigger is put first and exists only when the table has a key column; IF NOT
    // EXISTS lets the statements run again on the same connection.
    if (!sets.isEmpty())
        out.prepend(QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS %1 AFTER INSERT ON main.%2 "
                                   "BEGIN UPDATE %2 SET %3 WHERE rowid = NEW.rowid; END")
                        .arg(ident(QStringLiteral("sortkey_%1").arg(t.name)), ident(t.name),
                             sets.join(QStringLiteral(", "))));
    return out;
}

// IS NOT also compares NULLs, so a row whose key column was never set counts as stale.
QString staleSortKeys(const TableDef& t) {
    QStringList stale;
    for (const auto& f : t.fields)
        if (f.hasSortKey)
            stale << ident(sortKeyColumn(f.name)) + QStringLiteral(" IS NOT ") +
                         computedKey(f, QString());
    return stale.join(QStringLiteral(" OR "));
}

QString refreshSortKeys(const TableDef& t) {
    QStringList sets;
    for (const auto& f : t.fields)
        if (f.hasSortKey)
            sets << ident(sortKeyColumn(f.name)) + QStringLiteral(" = ") +
                        computedKey(f, QString());
    // An empty statement tells the caller there is nothing to run; only stale rows are rewritten,
    // so a second run changes nothing.
    if (sets.isEmpty())
        return {};
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3")
        .arg(ident(t.name), sets.join(QStringLiteral(", ")), staleSortKeys(t));
}

} // namespace tallyvex::sql
