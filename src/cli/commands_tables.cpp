/*
 * Implements the "tables" commands, which list, export and import whole tables of the database by
 * their schema definitions. namedTable and namedField turn user-typed names into schema entries,
 * and every command resolves names through them. Export builds an ANDed equality filter from the
 * --where options and prints the cursor through a listing. Import first converts the whole file
 * into ImportRow values, either a JSON list or CSV. It then checks and inserts each row in turn,
 * collects every refused row, and throws a single refusal at the end if any row was refused.
 */
#include "arguments.h"
#include "cli_app.h"
#include "command_groups.h"
#include "exit_codes.h"
#include "field_values.h"
#include "listing.h"

#include "data/csv_text.h"
#include "data/cursor.h"
#include "data/errors.h"
#include "data/filter.h"
#include "data/sql_text.h"
#include "data/tdm.h"
#include "data/values.h"
#include "masterdata/address_export.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace tallyvex::cli {

namespace {

// Compares case-insensitively and returns the first schema table that matches. It collects the
// names it passes so the error for an unknown name can list every table in schema order.
const TableDef& namedTable(const QString& name) {
    QStringList names;
    for (const TableDef& t : schemaTables()) {
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return t;
        names << t.name;
    }
    throw noSuch(QStringLiteral("table"), name, names);
}

// Lookup is delegated to t.field, whose matching rules decide spelling. On failure the error lists
// the table's fields in schema order, joined by ", ".
const FieldDef& namedField(const TableDef& t, const QString& name) {
    if (const FieldDef* f = t.field(name))
        return *f;
    QStringList names;
    for (const FieldDef& f : t.fields)
        names << f.name;
    throw UsageError(QStringLiteral("The table %1 has no field \"%2\". Its fields: %3.")
                         .arg(t.name, name, names.join(QStringLiteral(", "))));
}

// Builds one row per schema table, with the row count and the number of fields defined in the
// schema. The listing's column keys are the English words, and the titles follow the run's
// language.
int list(Run& run) {
    Listing listing({QStringLiteral("table"), QStringLiteral("rows"), QStringLiteral("fields")},
                    {run.tr(QStringLiteral("Tabelle"), QStringLiteral("Table")),
                     run.tr(QStringLiteral("Zeilen"), QStringLiteral("Rows")),
                     run.tr(QStringLiteral("Felder"), QStringLiteral("Fields"))});
    for (const TableDef& t : schemaTables()) {
        // Each table gets a fresh cursor that is opened unfiltered, so recordCount is the number
        // of rows in the whole table.
        Cursor c(run.tdm().db(), t.name, QStringLiteral("tableList"));
        c.open();
        const int rows = c.recordCount();
        const int fields = int(t.fields.size());
        listing.addRow({{t.name, t.name, t.name},
                        {QString::number(rows), rows, QString::number(rows), true},
                        {QString::number(fields), fields, QString::number(fields), true}});
    }
    listing.print(run, run.format());
    return Done;
}

int exportTable(Run& run) {
    // The command definition demands exactly one word, so first() always holds the table name.
    const TableDef& t = namedTable(run.args().words.first());
    Cursor c(run.tdm().db(), t.name, QStringLiteral("tableExport"));
    Filter filter;
    // Each --where FIELD=VALUE becomes one equality condition, and further conditions are ANDed
    // on. For example, --where a=1 --where b=x gives a=1 && b=x. The first condition replaces the
    // empty filter instead of being combined with it.
    for (const auto& [field, value] : assignments(run.args().values(QStringLiteral("where")))) {
        // Values are written as the export writes them ("2025-05-03" for a date).
        const FieldDef& f = namedField(t, field);
        const Filter one = Filter::equals(f.name, inputFromPlain(f, value));
        filter = filter.isEmpty() ? one : (filter && one);
    }
    c.setFilter(filter);
    // Filtering is switched on only when at least one --where was given; otherwise the cursor
    // shows every row.
    c.setFiltered(!filter.isEmpty());
    c.open();
    QVector<ListColumn> columns;
    for (const FieldDef& f : t.fields)
        columns.append({f.name, f.name, f.name});
    // Unlike list, which uses the run's format, export defaults to JSON unless --format names
    // another.
    const QString format = run.args().has(QStringLiteral("format"))
                               ? run.args().value(QStringLiteral("format"))
                               : QStringLiteral("json");
    cursorListing(c, columns, run.english()).print(run, format);
    return Done;
}

/// A row of an import file: its number (the line of a CSV file, the place in a JSON list) and
/// the values by field.
struct ImportRow {
    int number = 0;
    QVector<QPair<const FieldDef*, QVariant>> values;
};

// Reads every row before anything is inserted, so a malformed file fails as a whole. Row numbers
// are 1-based: the position in a JSON list, or the file line that csv.lines reports for a CSV
// record.
QVector<ImportRow> readRows(const TableDef& t, const QByteArray& bytes) {
    QVector<ImportRow> rows;
    // The first non-blank byte decides the format: '[' means a JSON list, and anything else,
    // including a top-level JSON object, is read as CSV.
    if (bytes.trimmed().startsWith('[')) {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
        if (error.error != QJsonParseError::NoError)
            throw ConversionError(QStringLiteral("The file is no JSON list of rows: %1 (at "
                                                 "character %2).")
                                      .arg(error.errorString())
                                      .arg(error.offset));
        // Parsing succeeded on text starting with '[', so the document holds an array.
        const QJsonArray list = doc.array();
        for (qsizetype i = 0; i < list.size(); ++i) {
            // Each element must be an object whose keys are field names. An unknown key throws the
            // UsageError from namedField and aborts the read.
            if (!list[i].isObject())
                throw ConversionError(
                    QStringLiteral("Row %1 of the file is no object of fields.").arg(i + 1));
            ImportRow row{int(i + 1), {}};
            const QJsonObject o = list[i].toObject();
            for (auto it = o.begin(); it != o.end(); ++it) {
                const FieldDef& f = namedField(t, it.key());
                row.values.append({&f, inputFromJson(f, it.value())});
            }
            rows << row;
        }
        return rows;
    }
    const CsvTable csv = readCsv(fromOfficeBytes(bytes));
    QVector<const FieldDef*> fields;
    // The header fixes the field for each column position. An unknown header name throws
    // UsageError, which importTable does not turn into a refusal.
    for (const QString& name : csv.header)
        fields << &namedField(t, name);
    for (qsizetype r = 0; r < csv.records.size(); ++r) {
        ImportRow row{csv.lines[r], {}};
        if (csv.records[r].size() > fields.size())
            throw ConversionError(QStringLiteral("Line %1 has %2 values; the header names %3 "
                                                 "fields.")
                                      .arg(csv.lines[r])
                                      .arg(csv.records[r].size())
                                      .arg(fields.size()));
        for (qsizetype i = 0; i < csv.records[r].size(); ++i)
            row.values.append({fields[i], inputFromPlain(*fields[i], csv.records[r][i])});
        rows << row;
    }
    return rows;
}

// The command definition demands two words: the table name and the file path. Conversion errors
// from reading the file become a refusal prefixed with the path.
int importTable(Run& run) {
    const TableDef& t = namedTable(run.args().words.at(0));
    const QString path = run.args().words.at(1);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(
            QStringLiteral("The file %1 cannot be read: %2").arg(path, file.errorString()));
    QVector<ImportRow> rows;
    try {
        rows = readRows(t, file.readAll());
    } catch (const ConversionError& e) {
        throw Refusal(QStringLiteral("%1: %2 %3")
                          .arg(path, e.message(),
                               run.tr(QStringLiteral("Nichts wurde übernommen."),
                                      QStringLiteral("Nothing was imported."))));
    }

    Database& db = run.tdm().db();
    // With --replace, the table is emptied before any row is checked or inserted.
    if (run.args().has(QStringLiteral("replace"))) {
        Cursor c(db, t.name, QStringLiteral("tableImport"));
        c.open();
        c.emptyTable();
    }
    // The keys set holds the keys already taken by earlier rows of this file, so a key repeated
    // within the file is caught as well as one already stored in the table.
    const FieldDef* key = t.keyField();
    const bool cut = run.args().has(QStringLiteral("cut"));
    const QString rowWord = run.tr(QStringLiteral("Zeile"), QStringLiteral("Row"));
    QStringList refused;
    QSet<qint64> keys;
    int texts = 0;
    bool tooLong = false;
    for (const ImportRow& row : std::as_const(rows)) {
        QStringList columns, marks;
        QVariantList params;
        try {
            for (const auto& [f, input] : row.values) {
                // A name cut without a word would be found by nobody under the name it had.
                if (cutsText(*f, input)) {
                    if (!cut) {
                        tooLong = true;
                        throw RangeError(run.tr(QStringLiteral("der Text für das Feld '%1' hat %2 "
                                                               "Zeichen, das Feld fasst %3."),
                                                QStringLiteral("the text for field '%1' has %2 "
                                                               "characters; the field holds %3."))
                                             .arg(f->name)
                                             .arg(input.toString().size())
                                             .arg(f->width));
                    }
                    ++texts;
                }
                // Conversion and range checks throw Error subclasses, which the catch below turns
                // into a refusal of this row only.
                const QVariant stored = toStoredValue(*f, input);
                checkRange(*f, stored);
                // A non-null key is checked against the table's rowid. Keys below 1 are refused
                // with the same message as taken ones, so key 0 yields "the key 0 is taken
                // already." A null key leaves numbering to the table.
                if (f == key && !stored.isNull()) {
                    const qint64 k = stored.toLongLong();
                    const bool exists = keys.contains(k) ||
                                        db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE rowid = ?")
                                                      .arg(sql::ident(t.name)),
                                                  {k})
                                            .isValid();
                    if (k < 1 || exists)
                        throw RangeError(run.tr(QStringLiteral("der Schlüssel %1 ist schon "
                                                               "vergeben."),
                                                QStringLiteral("the key %1 is taken already."))
                                             .arg(k));
                    keys.insert(k);
                }
                columns << sql::ident(f->name);
                marks << QStringLiteral("?");
                params << stored;
            }
        } catch (const Error& e) {
            // Produces lines like "Row 3: the key 5 is taken already." The loop continues so every
            // refused row is reported together.
            refused << QStringLiteral("%1 %2: %3").arg(rowWord).arg(row.number).arg(e.message());
            continue;
        }
        // Keys are kept as given; rows without one are numbered by the table.
        db.run(columns.isEmpty()
                   ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(sql::ident(t.name))
                   : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(sql::ident(t.name), columns.join(QStringLiteral(", ")),
                              marks.join(QStringLiteral(", "))),
               params);
    }
    // Any refused row turns the whole command into a refusal that lists each refused row and ends
    // with "Nothing was imported."
    if (!refused.isEmpty()) {
        QString text = refused.join(QLatin1Char('\n')) + QLatin1Char('\n') +
                       run.tr(QStringLiteral("Nichts wurde übernommen."),
                              QStringLiteral("Nothing was imported."));
        if (tooLong)
            text += QLatin1Char(' ') +
                    run.tr(QStringLiteral("Mit --cut werden zu lange Texte auf die Breite ihres "
                                          "Feldes gekürzt."),
                           QStringLiteral("With --cut, texts too long are cut to the width of "
                                          "their field."));
        throw Refusal(text);
    }
    // Reached only when no row was refused, so rows.size() is the number of rows inserted.
    run.notice(run.tr(QStringLiteral("%1 Zeilen in %2 übernommen."),
                      QStringLiteral("%1 rows imported into %2."))
                   .arg(rows.size())
                   .arg(t.name));
    if (texts > 0)
        run.notice(run.tr(QStringLiteral("Texte auf die Breite ihres Feldes gekürzt: %1."),
                          QStringLiteral("Texts cut to the width of their field: %1."))
                       .arg(texts));
    return Done;
}

} // namespace

// Each entry gives the noun, the verb, the argument words, the help text, the allowed options, the
// minimum and maximum number of words, the needs, a flag, and the handler.
std::vector<CommandDef> tableCommands() {
    using N = CommandDef::Needs;
    const QString noun = QStringLiteral("tables");
    return {
        {noun,
         "list",
         {},
         "list the tables of the database with their rows",
         {},
         0,
         0,
         N::Database,
         false,
         list},
        {noun,
         "export",
         "NAME",
         "write the whole rows of a table (JSON by default, or CSV)",
         {"format", "where"},
         1,
         1,
         N::Database,
         false,
         exportTable},
        {noun,
         "import",
         "NAME FILE",
         "add rows from a JSON or CSV file, keys kept; all or nothing",
         {"replace", "cut"},
         2,
         2,
         N::Database,
         true,
         importTable},
    };
}

} // namespace tallyvex::cli
