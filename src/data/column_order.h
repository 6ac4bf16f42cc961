#pragma once

#include "list_columns.h"

#include <QStringList>

namespace tallyvex {

class Cursor;

/// The fields of the columns the list shows (the hidden ones left out).
QStringList shownFields(const QVector<ListColumn>& columns);

/// Orders the cursor as a click on the title of the column showing that field does (a title that
/// does not sort only reads the rows again). False, with the cursor untouched, when the list
/// shows no such column.
bool orderByColumnTitle(Cursor& cursor, const QVector<ListColumn>& columns, const QString& field);

} // namespace tallyvex
