#pragma once

#include <QString>

namespace tallyvex {

/// Where a restore puts the database it brings in while it is checked: beside DBX.db.
QString incomingDatabasePath(const QString& dataFolder);

/// Where a restore keeps the database it replaces: DBX.db.before-restore, or with a number
/// (DBX.db.before-restore-2, -3, ...) when an earlier restore's copy is there already, so no
/// restore ever overwrites the state before an earlier one.
QString keptDatabasePath(const QString& dataFolder);

/// Puts right a folder that a restore ended halfway left behind (a kill, a power cut): with
/// DBX.db missing, a checked incoming copy is brought in, else the kept database of the last
/// restore is put back; with DBX.db present, a left-over incoming copy is removed. Returns
/// what it did, for the office (empty when there was nothing to do). Raises FileError when the
/// folder cannot be put right.
QString finishInterruptedRestore(const QString& dataFolder);

} // namespace tallyvex
