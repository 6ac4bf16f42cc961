#pragma once

#include "command_run.h"

#include "data/list_columns.h"

#include <QJsonValue>

namespace tallyvex {
class Cursor;
} // namespace tallyvex

namespace tallyvex::cli {

/// A listing being written: rows of cells under columns that have a field name (the key of CSV
/// and JSON) and a title (the table's heading in the office's language).
class Listing {
public:
    struct Cell {
        QString shown;   ///< the text the window shows
        QJsonValue json; ///< the value for scripts
        QString plain;   ///< the same as CSV text
        bool right = false;
        QString jsonLiteral{}; ///< JSON text written in place of json (money); empty: json
    };

    Listing(QStringList fields, QStringList titles)
        : fields_(std::move(fields)), titles_(std::move(titles)) {}

    void addRow(QVector<Cell> cells) { rows_ << std::move(cells); }
    int rowCount() const { return int(rows_.size()); }
    /// Writes the listing in the run's format.
    void print(const Run& run, const QString& format) const;

private:
    QStringList fields_;
    QStringList titles_;
    QVector<QVector<Cell>> rows_;
};

/// A cell of a stored field, shown as the cursor shows it.
Listing::Cell fieldCell(const Cursor& cursor, const QString& field);

/// Every row of the cursor, in its order and filter, under the visible columns of a list.
Listing cursorListing(Cursor& cursor, const QVector<ListColumn>& columns, bool english);

} // namespace tallyvex::cli
