#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace tallyvex {

class Cursor;
struct FieldDef;

/// The input rules of a competition's setup, the same in the setup window and on the command
/// line: which fields the office edits, how typed text becomes a value, and which values are
/// refused when the field is left.
namespace competition_setup {

/// The thirteen shooting sequences offered for every round.
const QStringList& sequences();

/// The fields of C_COMPETE the setup edits, in the order the window shows them. ISISSF is
/// shown but never changed there, so it is not among them.
const QStringList& setupFields();
/// True for a field of setupFields() (names ignore case).
bool isSetupField(const QString& field);

/// Raises RangeError, in the office's language, for a stored value the setup refuses: ROUNDS
/// outside 1..8 (the rounds of a competition), SHOOTINGDAYS outside 1..4, Rundendauer below one
/// minute, a sequence SAR1..SAR8 that is neither empty nor one of the thirteen. An empty value
/// passes; the other fields have only the ranges of their table.
void checkSetupValue(const FieldDef& field, const QVariant& stored, bool english);
/// The same for a value as typed: converted for the field first (raising its ConversionError or
/// RangeError), then checked.
void checkSetupInput(const FieldDef& field, const QVariant& typed, bool english);

/// Writes text typed for a setup field into the competition row being edited, by the window's
/// input rules: dates as day and month with an optional year ("." is today), start times as
/// "hh:nn", the clays per round 25 or 50, switches as true or false, everything else as the
/// field takes it. Raises ConversionError or RangeError and leaves the row as it was.
void writeSetupField(Cursor& competitions, const QString& field, const QString& text, bool english);

/// The notice when the setup is closed with no number of rounds.
QString emptyRoundsMessage(bool english);

} // namespace competition_setup
} // namespace tallyvex
