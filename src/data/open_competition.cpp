/*
 * Reads a competition row from a Cursor into plain values: readCompetitionSetup copies the setup
 * fields into a CompetitionCopy, and readOpenCompetition adds the key, names and mode after
 * refusing a row whose ROUNDS is empty. The Database overload opens a cursor on C_COMPETE filtered
 * to one key and hands its current row to the cursor overload.
 */
#include "open_competition.h"

#include "cursor.h"
#include "errors.h"
#include "field_names.h"

namespace tallyvex {

namespace {
// For example ("SAR", 3) gives "SAR3".
QString numbered(const char* prefix, int i) {
    return QString::fromLatin1(prefix) + QString::number(i);
}

} // namespace

CompetitionCopy readCompetitionSetup(const Cursor& c) {
    CompetitionCopy k;
    k.ROUNDS = int(c.asInt(fields::competition::ROUNDS));
    // Field names are numbered from 1 and array slots from 0, hence i - 1.
    for (int i = 1; i <= 8; ++i)
        k.SAR[size_t(i - 1)] = c.asString(numbered("SAR", i));
    k.Rundendauer = int(c.asInt(QStringLiteral("Rundendauer")));
    k.RICHTER = c.asString(QStringLiteral("RICHTER"));
    // The fourth date field is spelled unlike the first three, so these names are listed rather
    // than built with numbered.
    const char* dates[] = {"DATUM1", "DATUM2", "DATUM3", "Datum4"};
    for (int i = 0; i < 4; ++i)
        k.DATUM[size_t(i)] = c.asDate(QString::fromLatin1(dates[i]));
    for (int i = 1; i <= 4; ++i)
        k.Zeit[size_t(i - 1)] = c.asTime(numbered("Zeit", i));
    for (int i = 1; i <= 4; ++i)
        k.ROUNDSDAY[size_t(i - 1)] = int(c.asInt(numbered("ROUNDSDAY", i)));
    k.WETTER = c.asString(QStringLiteral("WETTER"));
    for (int i = 1; i <= 6; ++i)
        k.klasse[size_t(i - 1)] = c.asString(numbered("klasse", i));
    for (int i = 1; i <= 6; ++i)
        k.ng[size_t(i - 1)] = c.asFloat(numbered("ng", i));
    k.ISSPORTING = c.asBool(QStringLiteral("ISSPORTING"));
    k.ISISSF = c.asBool(QStringLiteral("ISISSF"));
    k.REPLAY = c.asBool(QStringLiteral("REPLAY"));
    for (int i = 1; i <= 8; ++i)
        k.R[size_t(i - 1)] = c.asString(numbered("R", i));
    k.REDO = c.asBool(QStringLiteral("REDO"));
    k.Nenngeld = c.asFloat(QStringLiteral("Nenngeld"));
    k.Nenngeldmanschaft = c.asFloat(QStringLiteral("Nenngeldmanschaft"));
    k.JURY = c.asString(QStringLiteral("JURY"));
    return k;
}

OpenCompetition readOpenCompetition(const Cursor& c, const QString& language,
                                    const QString& currency) {
    OpenCompetition open;
    open.key = c.asInt(fields::competition::LFN);
    // This check runs before any other field is read, so an unfinished setup yields no partial
    // value; the message carries the competition key and the field name goes as a separate
    // argument.
    if (c.isNull(fields::competition::ROUNDS))
        throw ConversionError(
            inMessageLanguage(QStringLiteral("Das Feld '{field}' des Wettkampfs %1 ist leer: "
                                             "\"\" ist keine gültige ganze Zahl."),
                              QStringLiteral("The field '{field}' of the competition %1 is "
                                             "empty: \"\" is no valid whole number."))
                .arg(open.key.value()),
            QString(fields::competition::ROUNDS));
    open.name1 = c.asString(fields::competition::BEZEICHNUNG1);
    open.name2 = c.asString(fields::competition::BEZEICHNUNG2);
    open.mode = c.asString(fields::competition::MODE);
    open.setup = readCompetitionSetup(c);
    open.currency = currency;
    open.language = language;
    return open;
}

std::optional<OpenCompetition> readOpenCompetition(Database& db, CompetitionKey key,
                                                   const QString& language,
                                                   const QString& currency) {
    Cursor c(db, QStringLiteral("C_COMPETE"));
    // The key is bound as a number through the filter, so key 12 matches only 12.
    c.setFilter(Filter::equals(QString(fields::competition::LFN), key.value()));
    c.setFiltered(true);
    c.open();
    // Empty means no stored competition has that key; otherwise the cursor stands on the matching
    // row.
    if (c.isEmpty())
        return std::nullopt;
    return readOpenCompetition(c, language, currency);
}

} // namespace tallyvex
