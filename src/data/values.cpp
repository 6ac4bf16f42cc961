/*
 * Converts between what the user types or code passes, what the database stores, and the text
 * shown back. Dates and times become day counts from dayZero, with the time of day as the fraction
 * of a day, and typed numbers take either a comma or a dot as the decimal separator. toStoredValue
 * is the gate for writes: it turns a QVariant into a field's stored form, or throws
 * ConversionError or RangeError with a message in the message language. checkRange then applies
 * the field's range, and displayText reverses the conversion. The number locale and the money unit
 * are process-wide settings read by formatMoney and displayText.
 */
#include "values.h"

#include "control_characters.h"
#include "errors.h"
#include "money_unit.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <optional>

namespace tallyvex {

// dateToDays of 1 January 1900 is therefore 2.
QDate dayZero() {
    return QDate(1899, 12, 30);
}

// An invalid date stores 0, which reads back as dayZero.
double dateToDays(const QDate& date) {
    return date.isValid() ? double(dayZero().daysTo(date)) : 0;
}

// The fraction is floored away, so -0.25 lies on 29 December 1899, not on day zero.
QDate daysToDate(double days) {
    return dayZero().addDays(qint64(std::floor(days)));
}

double timeToDayFraction(const QTime& time) {
    return time.isValid() ? time.msecsSinceStartOfDay() / 86400000.0 : 0;
}

// Only the fraction is used, so negative counts still give a time of day: -0.25 gives 0.75, which
// is 18:00.
QTime dayFractionToTime(double days) {
    double frac = days - std::floor(days);
    qint64 ms = qint64(std::llround(frac * 86400000.0));
    // Rounding a fraction just below 1 can give a whole day, which QTime cannot hold; it becomes
    // 23:59:59.999 instead.
    if (ms >= 86400000)
        ms = 86400000 - 1;
    return QTime::fromMSecsSinceStartOfDay(int(ms));
}

double dateTimeToDays(const QDateTime& dt) {
    if (!dt.isValid())
        return 0;
    return dateToDays(dt.date()) + timeToDayFraction(dt.time());
}

QDateTime daysToDateTime(double days) {
    return QDateTime(daysToDate(days), dayFractionToTime(days));
}

std::optional<double> parseNumber(const QString& text) {
    QString s = text.trimmed();
    // Spaces are dropped anywhere, so "1 234,5" reads as 1234.5.
    s.remove(QLatin1Char(' '));
    if (s.isEmpty())
        return std::nullopt;
    const int lastComma = s.lastIndexOf(QLatin1Char(','));
    const int lastDot = s.lastIndexOf(QLatin1Char('.'));
    if (lastComma >= 0 && lastDot >= 0) {
        // Both present: the last one separates the decimals, the other groups thousands.
        const QChar group = lastComma > lastDot ? QLatin1Char('.') : QLatin1Char(',');
        // For "1.234,56" the comma is last, so the dots go and 1234.56 remains; "1,234.56" drops
        // the comma instead.
        s.remove(group);
    }
    // A lone comma separates the decimals: "1,234" reads as 1.234, not 1234.
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    // Only plain decimals pass: several dots, letters and exponents such as 1e3 are refused, while
    // "5." and ".5" are accepted.
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    if (!number.match(s).hasMatch())
        return std::nullopt;
    bool ok = false;
    double v = s.toDouble(&ok);
    // A number too large for a double is refused rather than stored as infinity.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<QDate> parseDate(const QString& text) {
    const QString s = text.trimmed();
    if (s == QLatin1String("."))
        return QDate::currentDate();
    static const QRegularExpression re(
        QStringLiteral("^(\\d{1,2})[./-](\\d{1,2})[./-](\\d{2}|\\d{4})$"));
    const auto m = re.match(s);
    if (!m.hasMatch())
        return std::nullopt;
    int day = m.captured(1).toInt();
    int month = m.captured(2).toInt();
    int year = m.captured(3).toInt();
    // A two-digit year always lands in 2000 to 2099, so "1.2.99" is 1 February 2099.
    if (m.captured(3).size() == 2)
        year += 2000;
    QDate d(year, month, day);
    // QDate refuses impossible days, so 31.4.2024 fails rather than rolling over.
    if (!d.isValid())
        return std::nullopt;
    return d;
}

std::optional<QTime> parseTime(const QString& text) {
    // Hours and minutes are split by a colon or a dot, with optional seconds: "9.05" and
    // "09:05:30" both pass, while QTime refuses 24:00.
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2})[:.](\\d{2})(?::(\\d{2}))?$"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    QTime t(m.captured(1).toInt(), m.captured(2).toInt(),
            m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
    if (!t.isValid())
        return std::nullopt;
    return t;
}

// Unlike parseDate, the year may be left out, even after a trailing separator: "12.3." is 12 March
// of today's year. Both this default and "." come from the passed day.
std::optional<QDate> readTypedDate(const QString& text, const QDate& today) {
    const QString s = text.trimmed();
    if (s == QLatin1String("."))
        return today;
    static const QRegularExpression re(
        QStringLiteral("^(\\d{1,2})[./-](\\d{1,2})(?:[./-](\\d{2}|\\d{4})?)?$"));
    const auto m = re.match(s);
    if (!m.hasMatch())
        return std::nullopt;
    int year = today.year();
    if (const QString y = m.captured(3); !y.isEmpty())
        year = y.size() == 2 ? 2000 + y.toInt() : y.toInt();
    const QDate d(year, m.captured(2).toInt(), m.captured(1).toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

std::optional<QTime> readTypedTime(const QString& text) {
    // Only a colon and no seconds: "9.05", which parseTime accepts, is refused here.
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2}):(\\d{2})$"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const QTime t(m.captured(1).toInt(), m.captured(2).toInt());
    if (!t.isValid())
        return std::nullopt;
    return t;
}

// Blank input clears the field; any other text yields a QDate or throws, with the field name
// passed beside the message.
QVariant typedDateValue(const QString& text, const QString& field) {
    if (text.trimmed().isEmpty())
        return QVariant();
    const auto d = readTypedDate(text, QDate::currentDate());
    if (!d)
        throw ConversionError(
            inMessageLanguage(QStringLiteral("'%1' ist kein gültiges Datum für das Feld "
                                             "'{field}'. Geben Sie Tag und Monat ein "
                                             "(tt.mm.jjjj) oder \".\" für heute."),
                              QStringLiteral("'%1' is no valid date for field '{field}'. Type "
                                             "day and month (dd.mm.yyyy), or \".\" for today."))
                .arg(text),
            field);
    return *d;
}

// A time follows the same rules: blank clears, anything but hours and minutes throws.
QVariant typedTimeValue(const QString& text, const QString& field) {
    if (text.trimmed().isEmpty())
        return QVariant();
    const auto t = readTypedTime(text);
    if (!t)
        throw ConversionError(
            inMessageLanguage(QStringLiteral("'%1' ist keine gültige Uhrzeit für das Feld "
                                             "'{field}'. Geben Sie Stunden und Minuten als "
                                             "hh:mm ein."),
                              QStringLiteral("'%1' is no valid time for field '{field}'. Type "
                                             "hours and minutes as hh:nn."))
                .arg(text),
            field);
    return *t;
}

namespace {

/// What a field holds, as the message names it: "'abc' is no valid whole number".
QString kindOfValue(const QString& what) {
    struct Name {
        const char* what;
        const char* german;
        const char* english;
    };
    static const Name names[] = {
        {"integer", "keine gültige ganze Zahl", "no valid whole number"},
        {"floating point", "keine gültige Zahl", "no valid number"},
        {"date", "kein gültiges Datum", "no valid date"},
        {"time", "keine gültige Uhrzeit", "no valid time"},
        {"date and time", "keine gültige Angabe von Datum und Uhrzeit", "no valid date and time"},
        {"boolean", "kein gültiger Ja/Nein-Wert", "no valid yes/no value"},
    };
    // An unknown kind is returned unchanged, so the message shows the raw word.
    for (const Name& n : names)
        if (what == QLatin1String(n.what))
            return inMessageLanguage(QString::fromUtf8(n.german), QString::fromUtf8(n.english));
    return what;
}

// A field with the format "dd.mm.yyyy" reports a date, while one with "hh:nn" or no format keeps
// "date and time".
[[noreturn]] void notA(const FieldDef& f, const QString& what, const QVariant& v) {
    // A date-and-time field shown as a date (a birth date) is a date to the office.
    const QString shown =
        what == QLatin1String("date and time") &&
                !f.displayFormat.contains(QLatin1String("h"), Qt::CaseInsensitive) &&
                !f.displayFormat.isEmpty()
            ? QStringLiteral("date")
            : what;
    throw ConversionError(inMessageLanguage(QStringLiteral("'%1' ist %2 für das Feld '{field}'."),
                                            QStringLiteral("'%1' is %2 for field '{field}'."))
                              .arg(v.toString(), kindOfValue(shown)),
                          f.name);
}

[[noreturn]] void outOfRange(const FieldDef& f, const QString& value, const QString& min,
                             const QString& max) {
    throw RangeError(inMessageLanguage(QStringLiteral("%1 ist kein gültiger Wert für das Feld "
                                                      "'{field}'. Erlaubt ist %2 bis %3."),
                                       QStringLiteral("%1 is not a valid value for field "
                                                      "'{field}'. The allowed range is %2 to %3."))
                         .arg(value, min, max),
                     f.name);
}

// Boolean and numeric variants are taken as they are; anything else is read as text by
// parseNumber, so a QString "12,5" gives 12.5, and a failure throws naming the kind.
double numberOf(const FieldDef& f, const QVariant& v, const char* what) {
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return v.toDouble();
    default: {
        auto n = parseNumber(v.toString());
        if (!n)
            notA(f, QString::fromLatin1(what), v);
        return *n;
    }
    }
}

/// A name with a NUL or a line break in it would be cut or split by every page and list it is
/// written to; a memo keeps its lines.
void refuseControlCharacters(const FieldDef& f, const QString& text) {
    // The memo flag is passed so that a memo may keep its line breaks; a negative position means
    // nothing was found.
    const qsizetype at = controlCharacterAt(text, f.type == FieldType::Memo);
    if (at < 0)
        return;
    // The character shows as four upper-case hex digits and its position counts from 1, so a line
    // feed at the start reads U+000A at position 1.
    const QString code =
        QStringLiteral("%1").arg(int(text[at].unicode()), 4, 16, QLatin1Char('0')).toUpper();
    throw ConversionError(
        inMessageLanguage(QStringLiteral("Der Text für das Feld '{field}' enthält ein "
                                         "Steuerzeichen (U+%1 an Stelle %2); Steuerzeichen außer "
                                         "dem Tabulator werden nicht gespeichert."),
                          QStringLiteral("The text for field '{field}' holds a control character "
                                         "(U+%1 at position %2); control characters other than "
                                         "tab are not stored."))
            .arg(code)
            .arg(at + 1),
        f.name);
}

// Only null, invalid or zero-length text counts as empty; blank text "  " or a number 0 is a
// value.
bool isEmptyInput(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return true;
    if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray)
        return v.toString().isEmpty();
    return false;
}

} // namespace

// Empty input stores NULL for every field type, before any type rule or range is checked.
QVariant toStoredValue(const FieldDef& f, const QVariant& v) {
    if (isEmptyInput(v))
        return QVariant();
    switch (f.type) {
    case FieldType::Text:
        refuseControlCharacters(f, v.toString());
        // This is checked on the uncut text, so a name that is too long is refused instead of
        // saved shortened.
        if (f.refuseLongerThan > 0 && v.toString().size() > f.refuseLongerThan)
            throw RangeError(
                inMessageLanguage(QStringLiteral("'%1' ist zu lang für das Feld '{field}': "
                                                 "höchstens %2 Zeichen."),
                                  QStringLiteral("'%1' is too long for field '{field}': at most "
                                                 "%2 characters."))
                    .arg(v.toString())
                    .arg(f.refuseLongerThan),
                f.name);
        // Otherwise the text is cut silently at the width; cutsText tells a caller beforehand.
        return f.width > 0 ? v.toString().left(f.width) : v.toString();
    case FieldType::Memo:
        refuseControlCharacters(f, v.toString());
        return v.toString();
    case FieldType::AutoInc:
    case FieldType::Int16:
    case FieldType::Int32: {
        // For example, "40000" in an Int16 field passes the whole-number test, then exceeds 32767,
        // so the RangeError names the range -32768 to 32767.
        double d = numberOf(f, v, "integer");
        // A typed "12,0" is a whole number; "12,5" is not one.
        if (d != std::floor(d))
            notA(f, QStringLiteral("integer"), v);
        const double limit = f.type == FieldType::Int16 ? 32767.0 : 2147483647.0;
        if (d > limit || d < -limit - 1)
            outOfRange(f, v.toString(), QString::number(qint64(-limit - 1)),
                       QString::number(qint64(limit)));
        // d is whole and in range here, so the conversion to qint64 is exact.
        return QVariant(qint64(d));
    }
    case FieldType::Float: {
        const double d = numberOf(f, v, f.wholeNumber ? "integer" : "floating point");
        if (f.wholeNumber && d != std::floor(d))
            notA(f, QStringLiteral("integer"), v);
        return QVariant(d);
    }
    case FieldType::Boolean: {
        // Booleans are stored as the integers 1 and 0.
        if (v.typeId() == QMetaType::Bool)
            return QVariant(qint64(v.toBool() ? 1 : 0));
        const QString s = v.toString().trimmed().toLower();
        static const QStringList yes{"true", "1", "y", "j", "yes", "ja", "*", "t"};
        static const QStringList no{"false", "0", "n", "no", "nein", "-", "f"};
        if (yes.contains(s))
            return QVariant(qint64(1));
        if (no.contains(s))
            return QVariant(qint64(0));
        // Any other number is true unless it is zero: "2" stores 1 and "0,0" stores 0.
        if (auto n = parseNumber(s))
            return QVariant(qint64(*n != 0 ? 1 : 0));
        notA(f, QStringLiteral("boolean"), v);
    }
    case FieldType::Date:
        // A QDateTime keeps only its day; other non-text values are day counts whose fraction is
        // dropped, so 45000.75 stores 45000.
        if (v.typeId() == QMetaType::QDate)
            return QVariant(dateToDays(v.toDate()));
        if (v.typeId() == QMetaType::QDateTime)
            return QVariant(dateToDays(v.toDateTime().date()));
        if (v.typeId() != QMetaType::QString)
            return QVariant(std::floor(numberOf(f, v, "date")));
        if (auto d = parseDate(v.toString()))
            return QVariant(dateToDays(*d));
        notA(f, QStringLiteral("date"), v);
    case FieldType::Time:
        // A time stores a fraction of a day, so 12:00 becomes 0.5; a non-text number is stored as
        // it is.
        if (v.typeId() == QMetaType::QTime)
            return QVariant(timeToDayFraction(v.toTime()));
        if (v.typeId() == QMetaType::QDateTime)
            return QVariant(timeToDayFraction(v.toDateTime().time()));
        if (v.typeId() != QMetaType::QString)
            return QVariant(numberOf(f, v, "time"));
        if (auto t = parseTime(v.toString()))
            return QVariant(timeToDayFraction(*t));
        notA(f, QStringLiteral("time"), v);
    case FieldType::DateTime: {
        if (v.typeId() == QMetaType::QDateTime)
            return QVariant(dateTimeToDays(v.toDateTime()));
        if (v.typeId() == QMetaType::QDate)
            return QVariant(dateToDays(v.toDate()));
        if (v.typeId() == QMetaType::QTime)
            return QVariant(timeToDayFraction(v.toTime()));
        if (v.typeId() != QMetaType::QString)
            return QVariant(numberOf(f, v, "date and time"));
        // The order of the tries is a time alone, stored on day zero so "14:30" is 0.6041..., then
        // a date alone, then a date and a time split at the first space, as in "1.2.2024 14:30".
        const QString s = v.toString().trimmed();
        if (auto t = parseTime(s))
            return QVariant(timeToDayFraction(*t));
        if (auto d = parseDate(s))
            return QVariant(dateToDays(*d));
        const int space = s.indexOf(QLatin1Char(' '));
        if (space > 0) {
            auto d = parseDate(s.left(space));
            auto t = parseTime(s.mid(space + 1));
            if (d && t)
                return QVariant(dateToDays(*d) + timeToDayFraction(*t));
        }
        notA(f, QStringLiteral("date and time"), v);
    }
    }
    return QVariant();
}

// Mirrors the cut in toStoredValue: true for a text field with a width whose non-empty input is
// longer; refuseLongerThan plays no part.
bool cutsText(const FieldDef& f, const QVariant& v) {
    return f.type == FieldType::Text && f.width > 0 && !isEmptyInput(v) &&
           v.toString().size() > f.width;
}

// The stored double is compared, so dates and times are checked as day counts; both ends are
// allowed, and sharedCursorOnly is not read here.
void checkRange(const FieldDef& f, const QVariant& stored) {
    if (!f.range || stored.isNull())
        return;
    const double d = stored.toDouble();
    if (d < f.range->min || d > f.range->max)
        outOfRange(f, QString::number(d), QString::number(f.range->min),
                   QString::number(f.range->max));
}

namespace {
// This is empty until setNumberLocale is called, and the setting holds for the whole process.
std::optional<QLocale>& replacedNumberLocale() {
    static std::optional<QLocale> locale;
    return locale;
}
} // namespace

QLocale numberLocale() {
    const auto& replaced = replacedNumberLocale();
    return replaced ? *replaced : QLocale::system();
}

void setNumberLocale(const QLocale& locale) {
    replacedNumberLocale() = locale;
}

// Always two decimals: 1234.5 reads 1,234.50 in the C locale and 1.234,50 in a German one.
QString formatMoney(double value) {
    QLocale loc = numberLocale();
    // Thousands are grouped on every system, the C locale's included.
    loc.setNumberOptions(loc.numberOptions() & ~QLocale::OmitGroupSeparator);
    return loc.toString(value, 'f', 2);
}

namespace {
QString& unitOfMoney() {
    static QString unit = QStringLiteral("\u20ac");
    return unit;
}
} // namespace

void setMoneyUnit(const QString& unit) {
    // A blank unit restores the default; any other unit is stored trimmed.
    unitOfMoney() = unit.trimmed().isEmpty() ? QStringLiteral("\u20ac") : unit.trimmed();
}

QString moneyUnit() {
    return unitOfMoney();
}

// Captions come from boolCaptions, else the field's format, else True;False. A set value shows the
// part before the semicolon, while zero or NULL shows the part after it, which is empty when there
// is no semicolon.
QString displayText(const FieldDef& f, const QVariant& stored, const QString& boolCaptions) {
    if (f.type == FieldType::Boolean) {
        const QString caps = !boolCaptions.isEmpty()      ? boolCaptions
                             : !f.displayFormat.isEmpty() ? f.displayFormat
                                                          : QStringLiteral("True;False");
        const QStringList parts = caps.split(QLatin1Char(';'));
        const bool on = !stored.isNull() && stored.toLongLong() != 0;
        return on ? parts.value(0) : parts.value(1);
    }
    // Other empty values show as empty text, not as day zero or 0.
    if (stored.isNull())
        return {};
    const QString& fmt = f.displayFormat;
    switch (f.type) {
    case FieldType::Text:
    case FieldType::Memo:
        return stored.toString();
    case FieldType::Date:
        return daysToDate(stored.toDouble()).toString(QStringLiteral("dd.MM.yyyy"));
    case FieldType::Time:
        // Seconds are not shown.
        return dayFractionToTime(stored.toDouble()).toString(QStringLiteral("hh:mm"));
    case FieldType::DateTime:
        // Only the exact formats hh:nn and dd.mm.yyyy pick the time or the date; any other format
        // shows both.
        if (fmt == QLatin1String("hh:nn"))
            return dayFractionToTime(stored.toDouble()).toString(QStringLiteral("hh:mm"));
        if (fmt == QLatin1String("dd.mm.yyyy"))
            return daysToDate(stored.toDouble()).toString(QStringLiteral("dd.MM.yyyy"));
        return daysToDateTime(stored.toDouble()).toString(QStringLiteral("dd.MM.yyyy hh:mm"));
    case FieldType::Float:
        // Any text after "#,##.00" only switches the unit on; the unit shown comes from moneyUnit,
        // not from the format.
        if (fmt.startsWith(QLatin1String("#,##.00")))
            return formatMoney(stored.toDouble()) +
                   (fmt.mid(7).trimmed().isEmpty() ? QString() : QLatin1Char(' ') + moneyUnit());
        // Other floats ignore the number locale and use the C locale with up to 15 significant
        // digits, so 2.5 shows as 2.5 everywhere.
        return QLocale::c().toString(stored.toDouble(), 'g', 15);
    default:
        // Integer and auto-increment fields show plain digits without grouping.
        return QString::number(stored.toLongLong());
    }
}

} // namespace tallyvex
