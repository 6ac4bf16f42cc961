/*
 * Turns a typed birth date into a QDate: empty text gives a null value, "d.m.yyyy" with ".", "/"
 * or "-" separators is checked by QDate, and anything else throws.
 */
#include "shooter_input.h"

#include "data/errors.h"

#include <QDate>
#include <QRegularExpression>

namespace tallyvex {

QVariant readBirthDate(const QString& typed, const QString& field) {
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return QVariant();
    static const QRegularExpression fullDate(
        QStringLiteral("^(\\d{1,2})[./-](\\d{1,2})[./-](\\d{4})$"));
    const auto m = fullDate.match(text);
    // The groups are day, month and year, so 31.02.1965 matches but builds an invalid date and
    // throws.
    const QDate date =
        m.hasMatch() ? QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt())
                     : QDate();
    if (!date.isValid())
        throw ConversionError(
            QStringLiteral("'%1' is not a valid date of birth for field '%2'. Type day, "
                           "month and the year in four digits (dd.mm.yyyy).")
                .arg(typed, field));
    return date;
}

} // namespace tallyvex
