#pragma once

#include "data/competition_key.h"

#include <QString>
#include <QVariant>

namespace tallyvex {

class Database;

/// What a competition can hold in the score fields of its entries.
struct ScoreLimits {
    int rounds = 8;         ///< ROUNDS; a value outside 1..8 counts as 8, as the result lists do
    int claysPerRound = 25; ///< Anzahlwurfscheiben; 25 when none is set

    /// The most a penalty can take: every clay of the competition.
    int claysOfCompetition() const { return rounds * claysPerRound; }
};

/// The limits of the competition with that key, as it is stored now.
ScoreLimits scoreLimitsOf(Database& db, CompetitionKey competitionKey);

/// Why the competition cannot take the value into that score field of an entry; empty when it
/// can. This is the one check of a score wherever it comes from: the score grid, the series
/// panel, `scores set` and `scores series`, and the scorecards of the range.
/// - TOTAL .. TOTAL4 are the totals rule's: they are never typed, not even emptied.
/// - R1 .. R8 take nothing in a round the competition does not shoot, else 0 .. the clays of a
///   round; ABZUG 0 .. every clay of the competition, ABZUGWO one of its rounds.
/// - STECHEN, FINALE and STECHENFINALE are shot on one scoresheet row: 0 .. the clays of a
///   round.
/// An empty value empties the field and is always right outside the totals; a text that is no
/// whole number is left to the field's conversion, and fields that hold no score are no
/// concern of this check. The text names the field by Error::fieldMark(), so that each
/// caller names it as the office sees it there (a column title, R3, a series field).
QString scoreRefusal(const ScoreLimits& limits, const QString& field, const QVariant& value,
                     bool english);

/// Raises RangeError about the field with scoreRefusal's text when there is one.
void checkScore(const ScoreLimits& limits, const QString& field, const QVariant& value,
                bool english);

/// True for TOTAL .. TOTAL4, which only the totals rule writes. Names ignore case.
bool isComputedTotal(const QString& field);

} // namespace tallyvex
