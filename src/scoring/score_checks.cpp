/*
 * Holds a competition's score limits and the one check of a typed score against them.
 * scoreLimitsOf reads the competition's ROUNDS and Anzahlwurfscheiben columns. scoreRefusal then
 * applies those limits by field name, ignoring case, and returns text with the {field} mark for
 * the caller to replace. checkScore throws that text as a RangeError.
 */
#include "score_checks.h"

#include "data/competition_rounds.h"
#include "data/database.h"
#include "data/errors.h"
#include "data/field_names.h"

namespace tallyvex {

namespace {

namespace f = fields::entry;

/// 1..8 for R1..R8 (any case), 0 for every other field.
int roundOf(const QString& field) {
    // Here "r3" counts as round 3. "R9" is turned away by the range check below, and "R10" by its
    // length.
    if (field.size() != 2 || field[0].toUpper() != QLatin1Char('R'))
        return 0;
    const int n = field[1].digitValue();
    return n >= 1 && n <= 8 ? n : 0;
}

bool is(const QString& field, QLatin1StringView name) {
    return field.compare(name, Qt::CaseInsensitive) == 0;
}

QString tr(bool english, const char* german, const char* englishText) {
    return QString::fromUtf8(english ? englishText : german);
}

QString hitsRefusal(qint64 hits, int clays, bool english, const char* germanWhat,
                    const char* englishWhat) {
    // %1 is the value, %2 the thing shot and %3 its clays. For example, 26 in R2 with 25 clays per
    // round gives "{field}: 26 hits are not possible, a round has 25 clays."
    return tr(english, "{field}: %1 Treffer sind nicht möglich, %2 hat %3 Wurfscheiben.",
              "{field}: %1 hits are not possible, %2 has %3 clays.")
        .arg(hits)
        .arg(tr(english, germanWhat, englishWhat))
        .arg(clays);
}

QString noSuchRound(qint64 round, int rounds, bool english) {
    return QStringLiteral("{field}: ") + roundNotShotMessage(round, rounds, english);
}

} // namespace

ScoreLimits scoreLimitsOf(Database& db, CompetitionKey competitionKey) {
    Statement& read = db.prepare(QStringLiteral("SELECT \"%1\", \"%2\" FROM \"C_COMPETE\" "
                                                "WHERE rowid = ?")
                                     .arg(QString(fields::competition::ROUNDS),
                                          QString(fields::competition::Anzahlwurfscheiben)));
    read.bindAll({competitionKey.value()});
    ScoreLimits limits;
    // With no row for the key, the defaults of ScoreLimits stay.
    if (read.step()) {
        limits.rounds = roundsShot(read.column(0).isNull() ? 0 : read.column(0).toInt());
        const int clays = read.column(1).isNull() ? 0 : read.column(1).toInt();
        // A missing, zero or negative clay count keeps the default of 25.
        if (clays > 0)
            limits.claysPerRound = clays;
    }
    // Resets the prepared statement so the next call can step it again.
    read.reset();
    return limits;
}

bool isComputedTotal(const QString& field) {
    return is(field, f::TOTAL) || is(field, f::TOTAL2) || is(field, f::TOTAL3) ||
           is(field, f::TOTAL4);
}

QString scoreRefusal(const ScoreLimits& limits, const QString& field, const QVariant& value,
                     bool english) {
    // Comes before the empty-value test, so even emptying a total is refused.
    if (isComputedTotal(field))
        return tr(english,
                  "{field} wird aus Runden, Abzug, Stechen und Finale berechnet und nicht "
                  "getippt.",
                  "{field} is computed from the rounds, penalty, shoot-offs and final; it is "
                  "not typed.");
    // A null or blank value empties the field, which every field outside the totals accepts.
    if (value.isNull() ||
        (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty()))
        return {};
    bool number = false;
    const qint64 v = value.toLongLong(&number);
    // Text that is not a whole number is left to the field's own conversion.
    if (!number)
        return {};
    const int clays = limits.claysPerRound;
    if (const int round = roundOf(field)) {
        // With 5 rounds, a value in R6 is refused whatever it is, even 0.
        if (round > limits.rounds)
            return noSuchRound(round, limits.rounds, english);
        if (v < 0 || v > clays)
            return hitsRefusal(v, clays, english, "eine Runde", "a round");
        return {};
    }
    if (is(field, f::ABZUG)) {
        // With 5 rounds of 25 clays, a penalty from 0 to 125 passes.
        if (v < 0 || v > limits.claysOfCompetition())
            return tr(english,
                      "{field}: ein Abzug von %1 ist nicht möglich, der Wettkampf hat %2 "
                      "Wurfscheiben (%3 Runden zu %4).",
                      "{field}: a penalty of %1 is not possible, the competition has %2 clays "
                      "(%3 rounds of %4).")
                .arg(v)
                .arg(limits.claysOfCompetition())
                .arg(limits.rounds)
                .arg(clays);
        return {};
    }
    // ABZUGWO holds a round number, not hits, so it must lie between 1 and the rounds shot.
    if (is(field, f::ABZUGWO))
        return v < 1 || v > limits.rounds ? noSuchRound(v, limits.rounds, english) : QString();
    if (is(field, f::FINALE))
        return v < 0 || v > clays ? hitsRefusal(v, clays, english, "ein Finale", "a final")
                                  : QString();
    if (is(field, f::STECHEN) || is(field, f::STECHENFINALE))
        return v < 0 || v > clays ? hitsRefusal(v, clays, english, "ein Stechen", "a shoot-off")
                                  : QString();
    // Fields that hold no score pass unchecked.
    return {};
}

void checkScore(const ScoreLimits& limits, const QString& field, const QVariant& value,
                bool english) {
    const QString refusal = scoreRefusal(limits, field, value, english);
    if (!refusal.isEmpty())
        throw RangeError(refusal, field);
}

} // namespace tallyvex
