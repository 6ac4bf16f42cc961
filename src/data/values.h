#pragma once

#include "schema.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>
#include <QVariant>

namespace tallyvex {

/// Day 0 of the stored date count: 30 December 1899. An empty date reads as this day, and
/// windows test for "no date set" by its year 1899.
QDate dayZero();
double dateToDays(const QDate& date);
QDate daysToDate(double days);
double timeToDayFraction(const QTime& time);
QTime dayFractionToTime(double days);
double dateTimeToDays(const QDateTime& dt);
QDateTime daysToDateTime(double days);

/// Reads a number typed by a person: blanks around it are ignored; "," or "." is the decimal
/// separator, and where both occur the last one is. Returns nullopt when it is no number.
std::optional<double> parseNumber(const QString& text);

/// Reads a date typed as "dd.mm.yyyy" or "dd.mm.yy" (a two-digit year lies in the 2000s); "."
/// alone is today. Slashes and dashes are accepted as separators too.
std::optional<QDate> parseDate(const QString& text);

/// Reads a time typed as "hh:nn" (or "hh:nn:ss", or "hh.nn").
std::optional<QTime> parseTime(const QString& text);

/// Reads a date as the office types it into a date field (in a window or on the command
/// line): day and month are required ("24.12" is this year's
/// 24 December), a two-digit year is a year of the 2000s, "." is today and an empty text is no
/// date. Returns nullopt for anything else.
std::optional<QDate> readTypedDate(const QString& text, const QDate& today);
/// Reads a start time typed as "hh:nn" ("9:05" too); nullopt when it is none.
std::optional<QTime> readTypedTime(const QString& text);
/// The value of a date field for the typed text: null for the empty text, else the date read
/// by readTypedDate. Raises ConversionError naming the text and the field.
QVariant typedDateValue(const QString& text, const QString& field);
/// The value of a start-time field for the typed text, by readTypedTime; null for the empty
/// text. Raises ConversionError naming the text and the field.
QVariant typedTimeValue(const QString& text, const QString& field);

/// Turns a value handed to a field into what is stored for it: texts cut to the field's width
/// (a text with a control character other than the tab raises ConversionError naming the
/// field; a memo takes line breaks), numbers checked to be numbers (a text that is none raises
/// ConversionError naming field and value), dates and times counted in days, booleans 0/1.
/// Null and the empty text are stored as empty (null). The range is not checked here; see
/// checkRange.
QVariant toStoredValue(const FieldDef& field, const QVariant& value);

/// True when toStoredValue keeps fewer characters of the value than it holds: a text longer
/// than its field's width.
bool cutsText(const FieldDef& field, const QVariant& value);

/// Raises RangeError when a stored value lies outside the field's range.
void checkRange(const FieldDef& field, const QVariant& stored);

/// The text a field's value shows in a grid or an edit field, by its display format.
/// Booleans use "true;false" captions from the format, or the override given.
QString displayText(const FieldDef& field, const QVariant& stored,
                    const QString& boolCaptions = {});

/// The number format amounts and averages are written in: the system's, whatever language
/// the windows speak (the command line's follows LC_NUMERIC and LANG). Tests put in their own.
QLocale numberLocale();
void setNumberLocale(const QLocale& locale);

/// Formats money as "#,##.00": grouping by thousands, two decimals, the separators of the
/// number format ("1.234,50" on a German system, "1,234.50" on a British one).
QString formatMoney(double value);

} // namespace tallyvex
