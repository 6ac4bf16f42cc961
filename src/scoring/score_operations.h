#pragma once

#include "data/competition_key.h"
#include "data/list_columns.h"
#include "score_checks.h"

#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>

namespace tallyvex {

class Cursor;
class Database;
class TDM;
struct CompetitionCopy;

/// The score-entry window's own entry cursor `t44`: the entries of the competition in
/// start-number order (`I_SS`), on the first one. The main window, the command line, the tests
/// and the benchmarks all start from here.
std::unique_ptr<Cursor> prepareScoreEntry(TDM& tdm, CompetitionKey competitionKey);

/// The columns of the score-entry grid for the competition: the round columns carry the round
/// names of a Sporting competition; a competition with repeated series shows number, names and
/// rounds only. Each column with the order a click on its title chooses.
QVector<ListColumn> scoreEntryColumns(const CompetitionCopy& competition);

/// The named order a click on a score-entry column title chooses; empty for the columns that
/// only refresh (rounds, totals, penalty ...).
QString scoreOrderForField(const QString& field);

/// The fields typed into the score-entry grid (every column but the running number).
bool isScoreEntryField(const QString& field);

/// Clays per round of the competition (25 or 50; 25 when none is set): scoreLimitsOf's.
int targetsPerRound(Database& db, CompetitionKey competitionKey);

/// The refusal of a shoot-off after the final typed for the entry the cursor stands on while
/// it has no final result ("{field}" where the field is named); empty when the value may be
/// stored. A stray value there would rank the entry above every total.
QString finalShootOffRefusal(const Cursor& entry, const QString& typed, bool english);

/// The series of a competition with repeated series, as typed into M1..M8.
struct SeriesInput {
    int badField = -1; ///< 0-based field that cannot be taken; -1: all can
    QString refusal;   ///< why badField cannot: no whole number, or hits a round cannot hold
    std::array<qint64, 8> rounds{}; ///< R1..R8: the values above 0, largest first; 0: empty
};

/// Reads the eight series fields: an empty field is skipped, and the first field holding no
/// decimal whole number, or hits a round of the competition cannot hold (a negative number,
/// more than its clays), stops the reading there. Only values above 0 count. The values stand
/// in R1, R2 ... largest first, duplicates kept; the rounds after the last value are empty.
SeriesInput readSeries(const QStringList& texts, const ScoreLimits& limits, bool english);

/// The series fields of the cursor's entry: each round above 0 as a number, others empty.
QStringList seriesTexts(const Cursor& entries);

/// Stores a series read by readSeries into the entry the cursor stands on (0 empties the
/// round). The totals are not touched: the ranking of such a competition reads the rounds.
void storeSeries(Cursor& entries, const std::array<qint64, 8>& rounds);

// The window's texts.
QString scoreEntryHeading(bool english);
/// The grid's hint in a competition with repeated series.
QString seriesHint();
/// The series panel's refusal of a text that is no whole number (German in both languages).
QString seriesInputError();

} // namespace tallyvex
