#pragma once

#include "data/list_columns.h"

#include <QDate>
#include <QVariant>

namespace tallyvex {

/// The columns of the shooter database, with the order a click on each title chooses. The
/// details dialog edits the same fields.
const QVector<ListColumn>& shooterListColumns();

/// The columns of the club list (the column titled "Land" shows `Abkuerzung`).
const QVector<ListColumn>& clubListColumns();

/// The shooters and the clubs as their windows open on them: in the first order of the window
/// (last name, club name), read afresh, on the first row.
class Cursor;
class TDM;
Cursor& prepareShooterList(TDM& tdm);
Cursor& prepareClubList(TDM& tdm);

/// A birth date as the office types it: day, month and the year in four digits, never
/// guessed, since a birth date lies in the past century as often as in this one. The empty text
/// is no date (a null value). Raises ConversionError naming the text and the field.
QVariant typedBirthDate(const QString& text, const QString& field);

} // namespace tallyvex
