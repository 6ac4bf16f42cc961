#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

namespace tallyvex {

/// A table read from a CSV text: the header row and the records below it, each with the line of
/// the file it starts on (a quoted value may run over several lines).
struct CsvTable {
    QStringList header;
    QVector<QStringList> records;
    QVector<int> lines;
};

/// Reads a CSV text as spreadsheet programs write it: values separated by commas or by
/// semicolons (whichever the header row uses), a value in double quotes may hold separators,
/// line breaks and doubled quotes; lines may end in CR LF. The first non-empty row is the
/// header; empty rows are skipped.
CsvTable readCsv(const QString& text);

/// One CSV line of the values (each as oneLineText: one record is one line), separated by sep
/// and ended by a line feed; a value holding the separator or a quote is quoted, its quotes
/// doubled.
QString csvLine(const QStringList& values, QChar sep = QLatin1Char(','));

} // namespace tallyvex
