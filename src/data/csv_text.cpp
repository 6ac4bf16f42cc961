/*
 * Parses and writes CSV text. readCsv drops a byte order mark and picks the separator from the
 * header row. It then walks the text one character at a time with a quoted flag, ending values at
 * separators and records at line feeds. csvLine goes the other way and quotes only where it must.
 */
#include "csv_text.h"

#include "control_characters.h"

namespace tallyvex {

namespace {

/// The separator of a header row: the one of comma and semicolon that occurs more often outside
/// quotes; a comma when neither does.
QChar separatorOf(const QString& text) {
    // Example: the header a;b,c counts one of each, and a tie gives the comma.
    int commas = 0, semicolons = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && (c == QLatin1Char('\n') || c == QLatin1Char('\r')))
            break;
        else if (!quoted && c == QLatin1Char(','))
            ++commas;
        else if (!quoted && c == QLatin1Char(';'))
            ++semicolons;
    }
    return semicolons > commas ? QLatin1Char(';') : QLatin1Char(',');
}

} // namespace

CsvTable readCsv(const QString& text) {
    CsvTable table;
    QString body = text;
    // Removes a leading byte order mark so it does not become part of the first header name.
    if (body.startsWith(QChar(0xFEFF)))
        body.remove(0, 1);
    const QChar sep = separatorOf(body.trimmed());

    QStringList record;
    QString value;
    bool quoted = false, wasQuoted = false;
    int line = 1, recordLine = 1;
    auto endValue = [&] {
        // Only unquoted values are trimmed; a quoted value keeps its blanks.
        record << (wasQuoted ? value : value.trimmed());
        value.clear();
        wasQuoted = false;
    };
    auto endRecord = [&] {
        endValue();
        // A line with nothing on it gives one empty value; it is skipped and never becomes the
        // header.
        const bool empty = record.size() == 1 && record.first().isEmpty();
        if (!empty) {
            if (table.header.isEmpty()) {
                table.header = record;
            } else {
                table.records << record;
                table.lines << recordLine;
            }
        }
        record.clear();
    };
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // A doubled quote inside quotes stands for one quote and uses up both characters.
                if (i + 1 < body.size() && body[i + 1] == QLatin1Char('"')) {
                    value += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else if (c == QLatin1Char('\r') && i + 1 < body.size() &&
                       body[i + 1] == QLatin1Char('\n')) {
                // A line break inside a value is kept as a plain line feed.
            } else {
                if (c == QLatin1Char('\n'))
                    ++line;
                value += c;
            }
        } else if (c == QLatin1Char('"') && value.trimmed().isEmpty()) {
            value.clear();
            quoted = wasQuoted = true;
        } else if (c == sep) {
            endValue();
        } else if (c == QLatin1Char('\r')) {
            // part of a CR LF line end
        } else if (c == QLatin1Char('\n')) {
            endRecord();
            ++line;
            recordLine = line;
        } else {
            value += c;
        }
    }
    // A last record with no closing line feed is still ended here.
    if (!value.isEmpty() || wasQuoted || !record.isEmpty())
        endRecord();
    return table;
}

QString csvLine(const QStringList& values, QChar sep) {
    QStringList cells;
    for (const QString& value : values) {
        const QString v = oneLineText(value);
        // Example: He said "hi" becomes "He said ""hi""".
        if (v.contains(sep) || v.contains(QLatin1Char('"'))) {
            QString q = v;
            q.replace(QLatin1Char('"'), QLatin1String("\"\""));
            cells << QLatin1Char('"') + q + QLatin1Char('"');
        } else {
            cells << v;
        }
    }
    return cells.join(sep) + QLatin1Char('\n');
}

} // namespace tallyvex
