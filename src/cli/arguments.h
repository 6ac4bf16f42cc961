#pragma once

#include "command_run.h"

#include "data/list_columns.h"

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

namespace tallyvex {
class Cursor;
} // namespace tallyvex

namespace tallyvex::cli {

/// FIELD=VALUE words as pairs; a word without "=" or with no field is wrong usage.
QVector<QPair<QString, QString>> assignments(const QStringList& words);

/// The one reading of a whole number from the command line: WORD (spaces around it ignored)
/// within low … high, else wrong usage with the message `wrong`. Every
/// number a command takes (keys, sizes, ports, seconds) goes through it, so "12abc", "1.5" and
/// numbers out of range are refused alike everywhere.
qint64 wholeNumber(const QString& word, qint64 low, qint64 high, const QString& wrong);
/// The same for a number that may have decimals (seconds to wait, a resolution).
double decimalNumber(const QString& word, double low, double high, const QString& wrong);

/// A whole number given for a key; wrong usage when the word is none.
qint64 keyArgument(const QString& word, const QString& what);

/// Chooses the order of a column title click on the cursor (--order FIELD): fields of the list
/// whose title does not sort leave the order as it is; a field the list does not show is wrong
/// usage.
void applyOrder(Run& run, Cursor& cursor, const QVector<ListColumn>& columns);

} // namespace tallyvex::cli
