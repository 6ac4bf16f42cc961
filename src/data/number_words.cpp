#include "number_words.h"

namespace tallyvex {

std::optional<qint64> wholeNumberOf(const QString& word, qint64 low, qint64 high) {
    bool ok = false;
    const qint64 n = word.trimmed().toLongLong(&ok);
    if (!ok || n < low || n > high)
        return std::nullopt;
    return n;
}

std::optional<double> decimalNumberOf(const QString& word, double low, double high) {
    bool ok = false;
    const double n = word.trimmed().toDouble(&ok);
    // Written so that a word read as "not a number" is out of every range.
    if (!ok || !(n >= low && n <= high))
        return std::nullopt;
    return n;
}

} // namespace tallyvex
