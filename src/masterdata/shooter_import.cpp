/*
 * Imports shooters from CSV bytes into the shooter database. First every header cell is mapped to
 * a shooter field, and an unknown or repeated column, or a missing last-name column, throws before
 * the database is touched. Then, inside one transaction, the person keys of all stored shooters
 * are collected, and each record is refused, passed over as a duplicate, or appended. Each added
 * key joins the set, so a repeat further down the file is also caught. In strict mode any refused
 * line discards the whole transaction.
 */
#include "shooter_import.h"

#include "address_export.h"
#include "data/csv_text.h"
#include "data/cursor.h"
#include "data/errors.h"
#include "data/field_names.h"
#include "data/tdm.h"
#include "data/values.h"
#include "masterdata_lists.h"

#include <QRegularExpression>
#include <QSet>

namespace tallyvex {

namespace {

// Removes only colons at the very end, together with surrounding blanks: " Nachname:: " becomes
// "Nachname".
QString withoutColon(const QString& caption) {
    QString c = caption.trimmed();
    while (c.endsWith(QLatin1Char(':')))
        c.chop(1);
    return c.trimmed();
}

/// The field a header cell names: a field name, or a column title in German or English.
QString fieldOfHeader(const QString& cell) {
    // A cell matches a column's field name, German title or English title, ignoring case and
    // trailing colons; the first matching column wins, and no match gives an empty string.
    const QString wanted = withoutColon(cell);
    for (const ListColumn& c : shooterListColumns())
        for (const QString& name : {c.field, c.german, c.english})
            if (withoutColon(name).compare(wanted, Qt::CaseInsensitive) == 0)
                return c.field;
    return {};
}

/// The title of the shooter list's column showing the field, without its colon.
QString columnTitle(const QString& field, bool english) {
    for (const ListColumn& c : shooterListColumns())
        if (c.field == field)
            return withoutColon(c.title(english));
    // Falls back to the field name when no list column shows the field.
    return field;
}

/// The federation's lists write birth dates as "yyyy-mm-dd"; the office types "dd.mm.yyyy".
QVariant birthDateOf(const QString& text) {
    static const QRegularExpression iso(QStringLiteral("^\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2})\\s*$"));
    // An impossible ISO date such as 2001-02-30, like any other text, goes on to typedBirthDate.
    if (const auto m = iso.match(text); m.hasMatch()) {
        const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        if (d.isValid())
            return d;
    }
    return typedBirthDate(text, fields::shooter::Geburtsdatum);
}

/// Same person: last and first name ignoring case and blanks around them, and the birth date.
QString personKey(const QString& last, const QString& first, const QVariant& born) {
    // The birth date enters the key as its stored value cut to an integer; a null date leaves that
    // part empty, so two people with equal names and no birth date share a key.
    return last.trimmed().toCaseFolded() + QLatin1Char('\n') + first.trimmed().toCaseFolded() +
           QLatin1Char('\n') +
           (born.isNull() ? QString() : QString::number(qint64(born.toDouble())));
}

QString tr(bool english, const QString& german, const QString& englishText) {
    return english ? englishText : german;
}

} // namespace

ShooterImport importShooters(TDM& tdm, const QByteArray& bytes, bool strict, bool english) {
    const CsvTable csv = readCsv(fromOfficeBytes(bytes));
    QStringList fields;
    for (const QString& cell : csv.header) {
        const QString field = fieldOfHeader(cell);
        // Thrown before the transaction opens, so a bad header writes nothing.
        if (field.isEmpty() || fields.contains(field))
            throw ConversionError(
                tr(english,
                   QStringLiteral("Die Spalte \"%1\" der Kopfzeile nennt kein Feld der "
                                  "Schützendatenbank (oder eines zum zweiten Mal). Nichts wurde "
                                  "angelegt.")
                       .arg(cell),
                   QStringLiteral("The column \"%1\" of the header names no field of the shooter "
                                  "database (or one a second time). Nothing was added.")
                       .arg(cell)));
        fields << field;
    }
    if (!fields.contains(fields::shooter::Nachname))
        throw ConversionError(tr(english,
                                 QStringLiteral("Die Kopfzeile nennt keine Spalte \"Nachname\". "
                                                "Nichts wurde angelegt."),
                                 QStringLiteral("The header names no column \"Last name\". "
                                                "Nothing was added.")));

    ShooterImport result;
    Database& db = tdm.db();
    // Everything below runs in this transaction; returning without commit keeps no row.
    Transaction tx(db);
    Cursor shooters(db, QStringLiteral("C_SHOOTERS"), QStringLiteral("shooterImport"));
    shooters.open();
    // Filled from every stored shooter before any line is read, so duplicates against the database
    // are found.
    QSet<QString> known;
    for (shooters.first(); !shooters.eof(); shooters.next())
        known.insert(personKey(shooters.asString(fields::shooter::Nachname),
                               shooters.asString(fields::shooter::Vorname),
                               shooters.value(fields::shooter::Geburtsdatum)));

    for (qsizetype r = 0; r < csv.records.size(); ++r) {
        const QStringList& cells = csv.records[r];
        const int line = csv.lines[r];
        auto refuse = [&](const QString& reason) { result.refused.push_back({line, reason}); };
        // Too many values are refused, but fewer are accepted: their missing fields stay out of
        // the text map and are never set.
        if (cells.size() > fields.size()) {
            refuse(tr(english,
                      QStringLiteral("%1 Werte, die Kopfzeile hat %2 Spalten.")
                          .arg(cells.size())
                          .arg(fields.size()),
                      QStringLiteral("%1 values, the header has %2 columns.")
                          .arg(cells.size())
                          .arg(fields.size())));
            continue;
        }
        QHash<QString, QString> text;
        for (qsizetype i = 0; i < cells.size(); ++i)
            text.insert(fields[i], cells[i]);
        const QString last = text.value(fields::shooter::Nachname).trimmed();
        if (last.isEmpty()) {
            refuse(tr(english, QStringLiteral("kein Nachname."), QStringLiteral("no last name.")));
            continue;
        }
        QVariant born;
        try {
            born = birthDateOf(text.value(fields::shooter::Geburtsdatum));
        } catch (const ConversionError& e) {
            refuse(e.message());
            continue;
        }
        const FieldDef& bornField = *shooters.table().field(fields::shooter::Geburtsdatum);
        // The parsed date is converted to its stored form, so the key compares equal to keys built
        // from stored rows.
        const QString key =
            personKey(last, text.value(fields::shooter::Vorname), toStoredValue(bornField, born));
        if (known.contains(key)) {
            const QString who =
                QStringLiteral("%1, %2").arg(last, text.value(fields::shooter::Vorname).trimmed());
            result.duplicates.push_back(
                {line, tr(english,
                          QStringLiteral("%1 steht schon in der Schützendatenbank und wurde "
                                         "nicht noch einmal angelegt.")
                              .arg(who),
                          QStringLiteral("%1 is already in the shooter database and was not "
                                         "added again.")
                              .arg(who))});
            continue;
        }
        shooters.append();
        // Hash order is arbitrary; the birth date is set from the parsed value and every other
        // field from trimmed text.
        try {
            for (auto it = text.cbegin(); it != text.cend(); ++it)
                shooters.setValue(it.key(), it.key() == fields::shooter::Geburtsdatum
                                                ? born
                                                : QVariant(it.value().trimmed()));
        } catch (const Error& e) {
            // A value the shooter database does not take (a control character in a name):
            // the line is refused, naming the column as the file's header does.
            shooters.cancel();
            refuse(e.messageNaming(columnTitle(e.field(), english)));
            continue;
        }
        shooters.post();
        // Added after posting, so a later line for the same person counts as a duplicate.
        known.insert(key);
        ++result.added;
    }
    if (strict && !result.refused.isEmpty()) {
        // Duplicates and refused lines are still reported; only the count of added shooters is
        // cleared.
        result.added = 0;
        return result; // the transaction rolls back
    }
    tx.commit();
    return result;
}

QString shooterImportSummary(const ShooterImport& r, bool english) {
    return tr(english,
              QStringLiteral("%1 Schützen angelegt, %2 schon vorhanden, %3 Zeilen abgelehnt.")
                  .arg(r.added)
                  .arg(r.duplicates.size())
                  .arg(r.refused.size()),
              QStringLiteral("%1 shooters added, %2 already there, %3 lines refused.")
                  .arg(r.added)
                  .arg(r.duplicates.size())
                  .arg(r.refused.size()));
}

} // namespace tallyvex
