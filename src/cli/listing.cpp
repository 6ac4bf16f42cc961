/*
 * Builds and prints listings of stored rows. fieldCell turns one field of the cursor's current row
 * into a cell holding the shown text, the JSON value, the CSV text, the alignment and an exact
 * money text. cursorListing walks the whole cursor and collects one row of cells per record for
 * the visible columns. print writes the rows as JSON, CSV or an aligned table. Cells must line up
 * by index with fields_ and titles_, and cursorListing builds all three from the same column list.
 */
#include "listing.h"

#include "data/csv_text.h"
#include "data/cursor.h"
#include "field_values.h"

namespace tallyvex::cli {

Listing::Cell fieldCell(const Cursor& cursor, const QString& field) {
    const FieldDef& f = *cursor.table().field(field);
    const QVariant v = cursor.value(field);
    // Numbers stand right in the table, but date, time, date-time and boolean fields are kept left
    // even where isNumeric accepts them.
    const bool number = f.isNumeric() && f.type != FieldType::Date && f.type != FieldType::Time &&
                        f.type != FieldType::DateTime && f.type != FieldType::Boolean;
    return {cursor.displayText(field), jsonValue(f, v), plainValue(f, v), number,
            isMoney(f) && !v.isNull() ? jsonMoney(v.toDouble()) : QString()};
}

Listing cursorListing(Cursor& cursor, const QVector<ListColumn>& columns, bool english) {
    QStringList fields, titles;
    for (const ListColumn& c : columns) {
        if (c.hidden)
            continue;
        // The key is the name from the table's FieldDef, not the column's spelling of it.
        fields << cursor.table().field(c.field)->name;
        titles << c.title(english);
    }
    Listing listing(fields, titles);
    // Walks from the first row to the end, and leaves the cursor at eof.
    for (cursor.first(); !cursor.eof(); cursor.next()) {
        QVector<Listing::Cell> cells;
        for (const QString& f : std::as_const(fields))
            cells << fieldCell(cursor, f);
        listing.addRow(std::move(cells));
    }
    return listing;
}

void Listing::print(const Run& run, const QString& format) const {
    if (format == QLatin1String("json")) {
        QString text = QStringLiteral("[");
        for (qsizetype r = 0; r < rows_.size(); ++r) {
            QStringList values;
            for (const Cell& c : rows_[r])
                values << (c.jsonLiteral.isEmpty() ? jsonText(c.json) : c.jsonLiteral);
            text += (r ? QStringLiteral(",\n  ") : QStringLiteral("\n  ")) +
                    jsonObject(fields_, values);
        }
        // An empty listing prints "[]". Otherwise each object stands on its own indented line, and
        // the bracket closes on a line of its own.
        run.write(text + (rows_.isEmpty() ? QStringLiteral("]\n") : QStringLiteral("\n]\n")));
        return;
    }
    if (format == QLatin1String("csv")) {
        QString text = csvLine(fields_);
        for (const auto& row : rows_) {
            QStringList values;
            for (const Cell& c : row)
                values << c.plain;
            text += csvLine(values);
        }
        run.write(text);
        return;
    }
    // An aligned table for a terminal; a value never spans lines.
    QVector<qsizetype> widths;
    // Each column is as wide as its title or its widest shown value, measured after line breaks
    // become spaces.
    for (const QString& t : titles_)
        widths << t.size();
    auto oneLine = [](QString s) {
        s.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
        return s;
    };
    for (const auto& row : rows_)
        for (qsizetype i = 0; i < row.size(); ++i)
            widths[i] = std::max(widths[i], oneLine(row[i].shown).size());
    auto line = [&](const QStringList& texts, const QVector<bool>& right) {
        QString out;
        for (qsizetype i = 0; i < texts.size(); ++i) {
            const QString t = oneLine(texts[i]);
            const bool last = i + 1 == texts.size();
            if (i)
                out += QStringLiteral("  ");
            // The last left-aligned column is not padded, and trailing spaces are cut afterwards,
            // so no line ends in blanks.
            out += right.value(i) ? t.rightJustified(widths[i])
                                  : (last ? t : t.leftJustified(widths[i]));
        }
        while (out.endsWith(QLatin1Char(' ')))
            out.chop(1);
        return out + QLatin1Char('\n');
    };
    QVector<bool> rightCols(titles_.size(), false);
    // A column's alignment comes from its cells, and the last row decides; a listing without rows
    // stays left-aligned throughout.
    for (const auto& row : rows_)
        for (qsizetype i = 0; i < row.size(); ++i)
            rightCols[i] = row[i].right;
    QString text = line(titles_, rightCols);
    QStringList rule;
    for (const qsizetype w : std::as_const(widths))
        rule << QString(w, QLatin1Char('-'));
    // The dashes under the titles are all left-aligned.
    text += line(rule, {});
    for (const auto& row : rows_) {
        QStringList texts;
        for (const Cell& c : row)
            texts << c.shown;
        text += line(texts, rightCols);
    }
    run.write(text);
}

} // namespace tallyvex::cli
