/*
 * Holds the column tables of the shooter and club lists and opens their cursors in each window's
 * first order. It also parses birth dates typed with a four-digit year. The names I_Nachname and
 * I_N, which the prepare functions set, also stand in the first entry of each table, so a title
 * click on that column and the opening order agree. typedBirthDate only checks the shape of the
 * text and leaves the conversion itself to typedDateValue.
 */
#include "masterdata_lists.h"

#include "data/cursor.h"
#include "data/errors.h"
#include "data/tdm.h"
#include "data/values.h"

#include <QRegularExpression>

namespace tallyvex {

const QVector<ListColumn>& shooterListColumns() {
    // The table is built once on first call, and the returned reference stays valid for the whole
    // run.
    static const QVector<ListColumn> columns{
        {"Nachname", "Nachname", "Last name:", "I_Nachname", 150},
        {"Vorname", "Vorname", "First name:", "I_Vorname", 130},
        {"TITEL", "Titel", "B.N°:", {}, 70},
        {"Geburtsdatum", "Geburtsdatum", "Date of Birth", {}, 100},
        {"Strasse", "Strasse", "Street", {}, 160},
        {"Postleitzahl", "Postleitzahl", "ZIP", "I_PLZ", 85},
        {"Ort", "Ort:", "Town", "I_Ort", 130},
        {"Land", "Land", "Country", "I_LAND", 60},
        {"WK_BUNDESLAND", "Bundesland", "State", "I_BUNDESLAND", 85},
        {"WK_VERBANDSNUMMER", "Verbandsnummer", "Reg.N°", "I_WETTKAMPF", 110},
        {"WK_VEREIN", "Verein", "Club", "I_Verein", 170},
    };
    return columns;
}

const QVector<ListColumn>& clubListColumns() {
    static const QVector<ListColumn> columns{
        {"Vereinsname", "Vereinsname", "Club name:", "I_N", 280},
        {"Ansprechperson", "Ansprechperson", "Attn:", {}, 200},
        {"Abkuerzung", "Land", "Country", "I_A", 90},
        {"Postleitzahl", "Postleitzahl", "Zip-Code:", "I_P", 90},
        {"Ort", "Ort:", "Town:", {}, 200},
        {"Strasse", "Strasse", "Street:", {}, 200},
    };
    return columns;
}

namespace {
Cursor& prepareList(Cursor& c, const QString& order) {
    // The cursor is opened only if it is closed, so reopening a window reuses the open cursor.
    if (!c.isOpen())
        c.open();
    c.setIndexName(order);
    // The refresh comes after the order is set, so the rows are read again in that order before
    // the cursor moves to the first row.
    c.refresh();
    c.first();
    return c;
}
} // namespace

Cursor& prepareShooterList(TDM& tdm) {
    return prepareList(tdm.T_TEILNEHMER(), QStringLiteral("I_Nachname"));
}

Cursor& prepareClubList(TDM& tdm) {
    return prepareList(tdm.Vereine(), QStringLiteral("I_N"));
}

QVariant typedBirthDate(const QString& text, const QString& field) {
    // Empty or blank text gives a null value instead of an error.
    if (text.trimmed().isEmpty())
        return {};
    // Accepts one or two digits for day and month, any of the separators '.', '/' or '-', and
    // exactly four year digits, with blanks allowed around the date. For example "3.7.1958" passes
    // and "03.07.58" raises.
    static const QRegularExpression fullYear(
        QStringLiteral("^\\s*\\d{1,2}[./-]\\d{1,2}[./-]\\d{4}\\s*$"));
    if (!fullYear.match(text).hasMatch())
        throw ConversionError(
            inMessageLanguage(QStringLiteral("'%1' ist kein gültiges Datum für das Feld "
                                             "'{field}'. Geben Sie Tag, Monat und das Jahr "
                                             "vierstellig ein (tt.mm.jjjj)."),
                              QStringLiteral("'%1' is no valid date for field '{field}'. Type "
                                             "day, month and the year in four digits "
                                             "(dd.mm.yyyy)."))
                .arg(text),
            field);
    // Only the shape has been checked so far; whether the day and month exist is left to
    // typedDateValue.
    return typedDateValue(text, field);
}

} // namespace tallyvex
