#pragma once

#include <QString>
#include <QStringList>

namespace tallyvex {

class Database;

/// What a check of the database found, and what a repair did about it.
struct CheckReport {
    QStringList problems; ///< what is wrong now
    QStringList repaired; ///< what the repair put right
};

/// Checks the database: SQLite's full integrity check (which compares every stored index with
/// the rows), that every table and named order of the schema is stored as the schema writes it,
/// that every row's sort keys match its texts (a row written by another tool may carry none),
/// and that no table's numbering would hand out a key again. With repair set it computes stale
/// sort keys anew, rebuilds the indexes, makes missing tables and orders anew and sets the
/// numbering past the highest key. Damaged pages of the file are beyond repair: that needs a
/// backup.
CheckReport checkDatabase(Database& db, bool repair);

/// Writes a consistent copy of the open database to target through SQLite's online backup,
/// first under a temporary name beside it, so a copy cut short never carries the name. Raises
/// FileError when it cannot be written.
void backupDatabase(Database& db, const QString& target);

/// Why a file cannot serve as the office's database (not SQLite, not ours, of a newer schema,
/// missing tables, failing the integrity check); empty when it can. The file is only read.
QString backupFileProblem(const QString& path);

} // namespace tallyvex
