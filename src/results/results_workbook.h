#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace tallyvex {

class Cursor;
struct Workbook;

/// The fields of the results workbook, in the order of its columns.
const QStringList& resultWorkbookFields();

/// The rows the results window shows (its filter and order) as a workbook. Nothing in the
/// database changes, and the window's row stays current.
Workbook resultsWorkbook(Cursor& entries);

/// Writes the rows the results window shows (its filter and order) into a workbook at the
/// path. Nothing in the database changes, and the window's row stays current.
void writeResultsWorkbook(Cursor& entries, const QString& path);

/// The same into a new workbook in the folder, named after the competition and the moment;
/// returns its path. With no rows shown nothing is written and the path is empty.
QString exportResultsWorkbook(Cursor& entries, const QString& folder,
                              const QString& competitionName, const QDateTime& now);

} // namespace tallyvex
