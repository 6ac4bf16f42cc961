/*
 * Sorts a list cursor by a column's field the way a click on that column's title does, and refuses
 * fields that the list hides or lacks.
 */
#include "column_order.h"

#include "cursor.h"

namespace tallyvex {

QStringList shownFields(const QVector<ListColumn>& columns) {
    QStringList shown;
    for (const ListColumn& c : columns)
        if (!c.hidden)
            shown << c.field;
    return shown;
}

bool orderByColumnTitle(Cursor& cursor, const QVector<ListColumn>& columns, const QString& field) {
    if (!shownFields(columns).contains(field, Qt::CaseInsensitive))
        return false;
    const QString order = orderOfColumn(columns, field);
    // When there is no order, the cursor keeps its current index, and refresh only reads the rows
    // again.
    if (!order.isEmpty())
        cursor.setIndexName(order);
    cursor.refresh();
    return true;
}

} // namespace tallyvex
