#pragma once

#include "data/competition_key.h"
#include "data/list_columns.h"
#include "data/question_text.h"

#include <QString>
#include <array>
#include <optional>

namespace tallyvex {

class Cursor;
class Database;
class TDM;

/// The shared entry cursor as the entry list opens on it: the entries of the competition in
/// last-name order (`I_N`), read afresh. The main window, the command line, the tests and the
/// benchmarks all start from here.
Cursor& prepareEntryList(TDM& tdm, CompetitionKey competitionKey);

/// The columns of the entry list, with the order a click on each title chooses.
const QVector<ListColumn>& entryListColumns();

/// The named order a click on an entry-list column title chooses; empty for the columns that
/// only refresh (squad position, ID card number, fee).
QString entryOrderForField(const QString& field);

/// The fields of an entry the details dialog edits, with their labels, in its order.
const QVector<ListColumn>& entryDetailFields();

/// The notice when a shooter is registered a second time for the competition.
QString alreadyRegisteredMessage(bool english);

/// The question before an entry is deleted.
QuestionText deleteEntryQuestion(bool english);

/// The status line of the entry list: "Anzahl Schützen:" and the count. After a registration the
/// English line reads "N° of shooters:", as the office has always seen it.
QString entryCountText(bool english, int count, bool afterRegistration = false);
/// The status line when the class choice of a registration was closed without a class.
QString noClassChosenText(bool english);

/// The fee of a class: each of the competition's six classes with that name sets the fee to its
/// own amount, so with a name given twice the later one counts; a class the competition does
/// not list costs nothing.
double feeOfClass(const std::array<QString, 6>& classes, const std::array<double, 6>& fees,
                  const QString& className);
/// True when the class is one of the competition's six fee lines (an empty name is none).
bool hasFeeLine(const std::array<QString, 6>& classes, const QString& className);

/// Gives the entries the cursor shows their running numbers 1..N in its current order and
/// returns N. Pending edits are stored first; the grids bound to the cursor are told once at
/// the end. The numbers are written in one transaction, only where they change. The cursor
/// ends on its first row.
int renumberEntries(Cursor& entries);

/// Writes one field of the rows with those ids (the cursor's table) in one transaction: a walk
/// reads its whole order first and writes afterwards, so the values written cannot move rows
/// under it. Nothing is written when no row changes.
void storeFieldOfRows(Cursor& entries, const QString& field, const QVector<qint64>& rowIds,
                      const QVariantList& values);

/// True when the shooter already has an entry in that competition; entries of other
/// competitions do not count.
bool shooterIsRegistered(Database& db, CompetitionKey competitionKey, qint64 shooterKey);

/// Appends an entry for the shooter the shooter cursor stands on: the personal fields are copied
/// (cut to the entry's widths, the birth date as "dd.mm.yyyy"), the class and fee set, the result
/// flags cleared. Stores a pending edit of the entries cursor first. Returns the new entry's key
/// and leaves the cursor on it.
qint64 appendEntry(Cursor& entries, const Cursor& shooter, CompetitionKey competitionKey,
                   const QString& className, double fee);

/// Deletes the entry the cursor stands on together with its team member rows, so no team keeps a
/// member whose entry is gone. One transaction. False (and nothing deleted) when the cursor
/// stands on no stored entry.
bool deleteEntry(Cursor& entries);

/// A registration as the office makes it: the entry appended (appendEntry) and the list
/// renumbered, stored as one, so that there is never an entry without its number and the office
/// waits for the disk once. The cursor ends on its first row.
struct RegisteredEntry {
    qint64 entryKey = 0;
    int entryCount = 0;
};
RegisteredEntry registerEntry(Cursor& entries, const Cursor& shooter, CompetitionKey competitionKey,
                              const QString& className, double fee);

/// Deletes the entry the cursor stands on (deleteEntry) and renumbers the list, stored as one.
/// The number of entries left, or none when the cursor stood on no stored entry.
std::optional<int> deleteEntryAndRenumber(Cursor& entries);

/// Moves the cursor to the entry with that key; false and no move when it does not show it.
bool goToEntry(Cursor& entries, qint64 entryKey);

} // namespace tallyvex
