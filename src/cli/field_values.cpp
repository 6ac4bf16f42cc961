/*
 * Converts field values between their stored form and the texts scripts read and write. jsonValue
 * and plainValue turn a stored QVariant into JSON or CSV text according to the field's type.
 * inputFromJson and inputFromPlain turn script input back into a QVariant, which the storage layer
 * converts and checks further. Dates, times and date-times are read from doubles through
 * daysToDate, dayFractionToTime and daysToDateTime. The JSON helpers build compact texts with
 * members in the order given, and money is written with exactly two decimal places.
 */
#include "field_values.h"

#include "data/errors.h"
#include "data/values.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <cstdlib>

namespace tallyvex::cli {

namespace {
const QString kDate = QStringLiteral("yyyy-MM-dd");
const QString kTime = QStringLiteral("hh:mm");
const QString kDateTime = QStringLiteral("yyyy-MM-dd hh:mm");

// Raises ConversionError naming the text and the field; it never returns, so callers need no value
// after it.
[[noreturn]] void notFor(const FieldDef& f, const QString& text) {
    throw ConversionError(
        QStringLiteral("'%1' is not a valid value for field '%2'.").arg(text, f.name));
}
} // namespace

// Integer kinds become JSON integers through toLongLong, and a boolean is true for any nonzero
// number. Date kinds reuse plainValue, so JSON and CSV show the same text.
QJsonValue jsonValue(const FieldDef& f, const QVariant& v) {
    if (v.isNull())
        return QJsonValue::Null;
    switch (f.type) {
    case FieldType::AutoInc:
    case FieldType::Int16:
    case FieldType::Int32:
        return QJsonValue(v.toLongLong());
    case FieldType::Boolean:
        return QJsonValue(v.toLongLong() != 0);
    case FieldType::Float:
        return QJsonValue(v.toDouble());
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
        return QJsonValue(plainValue(f, v));
    case FieldType::Text:
    case FieldType::Memo:
        break;
    }
    return QJsonValue(v.toString());
}

QString plainValue(const FieldDef& f, const QVariant& v) {
    if (v.isNull())
        return {};
    switch (f.type) {
    case FieldType::Boolean:
        return v.toLongLong() != 0 ? QStringLiteral("true") : QStringLiteral("false");
    case FieldType::Float:
        // Fifteen significant digits: 0.1 prints as "0.1", not as the longer expansion of its
        // binary fraction.
        return QString::number(v.toDouble(), 'g', 15);
    case FieldType::Date:
        return daysToDate(v.toDouble()).toString(kDate);
    case FieldType::Time:
        return dayFractionToTime(v.toDouble()).toString(kTime);
    case FieldType::DateTime:
        return daysToDateTime(v.toDouble()).toString(kDateTime);
    case FieldType::AutoInc:
    case FieldType::Int16:
    case FieldType::Int32:
        return QString::number(v.toLongLong());
    case FieldType::Text:
    case FieldType::Memo:
        break;
    }
    return v.toString();
}

QVariant inputFromPlain(const FieldDef& f, const QString& text) {
    // An empty text becomes a null QVariant, which stands for no value rather than for an empty
    // string.
    if (text.isEmpty())
        return {};
    switch (f.type) {
    case FieldType::Date:
        if (const QDate d = QDate::fromString(text.trimmed(), kDate); d.isValid())
            return d;
        break; // the office's own form "dd.mm.yyyy" is read by the storage layer
    case FieldType::Time:
        if (const QTime t = QTime::fromString(text.trimmed(), kTime); t.isValid())
            return t;
        break;
    case FieldType::DateTime:
        // A date-time field accepts a bare date as well, and the storage layer then gets a QDate.
        if (const QDateTime dt = QDateTime::fromString(text.trimmed(), kDateTime); dt.isValid())
            return dt;
        if (const QDate d = QDate::fromString(text.trimmed(), kDate); d.isValid())
            return d;
        break;
    case FieldType::Float:
    case FieldType::AutoInc:
    case FieldType::Int16:
    case FieldType::Int32: {
        // A script writes "12.5"; the storage layer reads the office's "12,5" as well.
        bool ok = false;
        const double d = text.trimmed().toDouble(&ok);
        if (ok)
            return d;
        break;
    }
    default:
        break;
    }
    // Text that was not parsed goes to the storage layer as given, to be converted and checked
    // there.
    return text;
}

QVariant inputFromJson(const FieldDef& f, const QJsonValue& v) {
    switch (v.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return {};
    case QJsonValue::Bool:
        // A JSON true or false fits only a Boolean field; for any other field it is refused as the
        // text "true" or "false".
        if (f.type != FieldType::Boolean)
            notFor(f, v.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
        return v.toBool();
    case QJsonValue::Double:
        // A number sent to a text field is stored as its text, so 12 becomes "12".
        if (f.isText())
            return QString::number(v.toDouble(), 'g', 15);
        return v.toDouble();
    case QJsonValue::String:
        return inputFromPlain(f, v.toString());
    case QJsonValue::Array:
    case QJsonValue::Object:
        break;
    }
    // Arrays and objects are never a field value; the message shows them as compact JSON.
    notFor(f, jsonText(v));
}

QString cutNotice(const FieldDef& f, const QVariant& typed, bool english) {
    // cutsText decides whether the typed text is longer than the field. For a width of 5 and the
    // text "Hamburg", the notice reports 7 characters and the stored "Hambu".
    if (!cutsText(f, typed))
        return {};
    const QString text = typed.toString();
    return (english ? QStringLiteral("The text for field %1 had %2 characters; the field holds "
                                     "%3, so \"%4\" was stored.")
                    : QStringLiteral("Der Text für das Feld %1 hatte %2 Zeichen; das Feld fasst "
                                     "%3, gespeichert wurde \"%4\"."))
        .arg(f.name)
        .arg(text.size())
        .arg(f.width)
        .arg(text.left(f.width));
}

// Through a one-element array, since the library writes only documents.
QString jsonText(const QJsonValue& v) {
    // The compact document of [v] is v's text in brackets; dropping the first and last characters
    // leaves v's own text, so ["a"] gives "a" with its quotes.
    const QString doc =
        QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact));
    return doc.mid(1, doc.size() - 2);
}

QString jsonObject(const QStringList& keys, const QStringList& valueTexts) {
    QStringList members;
    // A key with no value text becomes null, so more keys than values still yield valid JSON.
    for (qsizetype i = 0; i < keys.size(); ++i)
        members << jsonText(keys[i]) + QStringLiteral(": ") +
                       valueTexts.value(i, QStringLiteral("null"));
    return QLatin1Char('{') + members.join(QStringLiteral(", ")) + QLatin1Char('}');
}

bool isMoney(const FieldDef& field) {
    return field.type == FieldType::Float &&
           field.displayFormat.startsWith(QLatin1String("#,##.00"));
}

QString jsonMoney(double amount) {
    // Rounds to whole cents first, so 1322.1999999999998 becomes 132220 cents and prints as
    // "1322.20". The sign is split off, so -0.05 prints as "-0.05" rather than "0.-5".
    const qint64 cents = qRound64(amount * 100.0);
    const qint64 whole = std::abs(cents);
    return (cents < 0 ? QStringLiteral("-") : QString()) + QString::number(whole / 100) +
           QLatin1Char('.') + QStringLiteral("%1").arg(whole % 100, 2, 10, QLatin1Char('0'));
}

} // namespace tallyvex::cli
