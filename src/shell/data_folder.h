#pragma once

#include <QString>

namespace tallyvex {

class TDM;

/// The data folder of the installation: the folder given with --data-dir, else $TALLYVEX_HOME,
/// else the user's XDG data location ".../Tallyvex". It holds the database, pictures, help
/// pages, exported files and the error log.
QString resolveDataFolder(const QString& commandLineDir);

/// The database file inside the data folder.
QString databasePath(const QString& dataFolder);

/// Prepares the data folder as an installation does: creates it, and writes the pictures of
/// gfx/, the pages of help/ and the settings file tallyvex.ini where they are missing. On the
/// first start (no database yet) it also creates an empty error log qtv.log; later starts leave
/// a removed log removed, so that logging stays off. Files already present are never touched.
/// Returns true on the first start. Raises FileError when the folder cannot be made.
bool prepareDataFolder(const QString& dataFolder);

/// Removes the files an earlier run left half-written in the data folder when it was ended in
/// the middle of writing (an export's "NAME.part", a backup's "NAME.part-journal"). Only
/// called while this run holds the folder, so none of them is still being written.
void removeLeftoverParts(const QString& dataFolder);

/// Prepares a database for its first use: a starter list of class names in C_Classes (unless
/// it holds classes already) and the settings row of GENERELL (currency "EUR", language "DE").
/// The settings row, written last in the same transaction, records inside the database that it
/// is prepared; a start that was ended halfway is completed by the next one. Returns true when
/// the database was prepared now.
bool prepareDatabase(TDM& tdm);

} // namespace tallyvex
