#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace tallyvex {

class Cursor;

/// A cell of a workbook row. Numbers stay numbers, so the office can add and sort them in its
/// spreadsheet program; dates are day counts shown with a date format.
struct WorkbookCell {
    enum class Kind { Empty, Text, Number, Date, Time, DateTime };
    Kind kind = Kind::Empty;
    QString text;
    double number = 0; ///< numbers; dates and times as days since 30 December 1899
};

/// A workbook of one sheet: row 1 the column titles, the rows below from row 2, from column 1.
struct Workbook {
    QString sheetName;
    QStringList titles;
    std::vector<std::vector<WorkbookCell>> rows;
};

/// The rows a cursor shows, in its filter and order, with the fields given: numbers as numbers,
/// dates and times as such, booleans as the cursor shows them ("*" / "-"), texts as texts. The
/// cursor stands on its row again afterwards.
Workbook workbookOfCursor(Cursor& cursor, const QStringList& fields, const QString& sheetName);

/// The name a workbook of the competition is saved under in the data folder: the competition's
/// name, what the workbook holds and the moment, cleaned like every file name built from typed
/// texts ("Grand Prix 2025 Teams 2026-06-14 17-05-09.xlsx").
QString workbookFileName(const QString& competitionName, const QString& what, const QDateTime& now);

/// What the office is told once a workbook is written: its path, and when the desktop has no
/// program for workbooks, that it must open the file itself.
QString workbookNotice(const QString& path, bool opened, bool english);

/// Said instead of writing a workbook when the window or the command shows no rows.
QString nothingToExportMessage(bool english);

/// Writes the workbook as an .xlsx file, whole or not at all: it is written beside the target
/// under another name and takes the target's name only when complete. Raises FileError naming
/// the path when it cannot be written.
void writeWorkbook(const Workbook& workbook, const QString& path);

} // namespace tallyvex
