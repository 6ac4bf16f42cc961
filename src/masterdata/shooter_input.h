#pragma once

#include <QString>
#include <QVariant>

namespace tallyvex {

/// A birth date as the office types it, in the details, the grid or on the command line. A
/// birth date lies in the past century as often as in this one, so the year is never guessed:
/// "12.05.65" or "12.05" would store a date in the future. Day, month and the year in four
/// digits (dd.mm.yyyy); an empty text is no date (a null value). Anything else raises
/// ConversionError naming the field.
QVariant readBirthDate(const QString& typed, const QString& field);

} // namespace tallyvex
