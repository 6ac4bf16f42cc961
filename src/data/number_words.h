#pragma once

#include <QString>
#include <optional>

namespace tallyvex {

/// The one reading of a number typed as a word (on the command line, as a printout's option):
/// the word with spaces around it ignored, within low … high. None when it is no such number,
/// so "12abc", "1.5" for a whole number and numbers out of range are refused alike everywhere;
/// the caller words the refusal.
std::optional<qint64> wholeNumberOf(const QString& word, qint64 low, qint64 high);
/// The same for a number that may have decimals (seconds to wait, a resolution).
std::optional<double> decimalNumberOf(const QString& word, double low, double high);

} // namespace tallyvex
