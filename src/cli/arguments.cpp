/*
 * Reads command-line words into values: FIELD=VALUE pairs, bounded numbers, keys and a list order,
 * each refusing bad input with a UsageError that carries the office's message.
 */
#include "arguments.h"
#include "exit_codes.h"

#include "data/column_order.h"
#include "data/cursor.h"
#include "data/number_words.h"

#include <limits>

namespace tallyvex::cli {

QVector<QPair<QString, QString>> assignments(const QStringList& words) {
    QVector<QPair<QString, QString>> out;
    for (const QString& w : words) {
        // Splits at the first '=', so the value may hold more '='; eq -1 (no '=') and 0 ("=5", no
        // field) are refused; the field is trimmed, the value kept as typed ("a= b" gives "a", "
        // b").
        const qsizetype eq = w.indexOf(QLatin1Char('='));
        if (eq <= 0)
            throw UsageError(QStringLiteral("\"%1\" is no FIELD=VALUE.").arg(w));
        out.append({w.left(eq).trimmed(), w.mid(eq + 1)});
    }
    return out;
}

qint64 wholeNumber(const QString& word, qint64 low, qint64 high, const QString& wrong) {
    if (const auto n = wholeNumberOf(word, low, high))
        return *n;
    throw UsageError(wrong);
}

double decimalNumber(const QString& word, double low, double high, const QString& wrong) {
    if (const auto n = decimalNumberOf(word, low, high))
        return *n;
    throw UsageError(wrong);
}

qint64 keyArgument(const QString& word, const QString& what) {
    // Zero passes here; callers such as the competition reading refuse keys below 1 themselves.
    return wholeNumber(word, 0, std::numeric_limits<qint64>::max(),
                       QStringLiteral("%1 takes a whole number, not \"%2\".").arg(what, word));
}

void applyOrder(Run& run, Cursor& cursor, const QVector<ListColumn>& columns) {
    if (!run.args().has(QStringLiteral("order")))
        return;
    const QString field = run.args().value(QStringLiteral("order"));
    // Without --order the cursor keeps its order; a field that names no shown column is refused.
    if (!orderByColumnTitle(cursor, columns, field))
        throw UsageError(QStringLiteral("--order takes a field of the list (%1), not \"%2\".")
                             .arg(shownFields(columns).join(QStringLiteral(", ")), field));
}

} // namespace tallyvex::cli
