#pragma once

#include "competition_copy.h"
#include "competition_key.h"

#include <QString>
#include <optional>

namespace tallyvex {

class Cursor;
class Database;

/// The competition the office works on, as one value: its key, the two name lines and the
/// discipline shown beside them, the copy of its setup the windows read, and the currency and
/// language its pages are shown in. Operations, windows and commands take it as an argument.
struct OpenCompetition {
    CompetitionKey key;
    QString name1; ///< BEZEICHNUNG1
    QString name2; ///< BEZEICHNUNG2
    QString mode;  ///< MODE
    CompetitionCopy setup;
    QString currency;
    QString language = QStringLiteral("DE");

    bool english() const { return language == QLatin1String("EN"); }
};

/// The setup copy of the competition on the cursor's current row, every field of it.
CompetitionCopy readCompetitionSetup(const Cursor& competitions);

/// Reads the competition on the cursor's current row (the row as stored, or the edit buffer
/// while editing). An empty ROUNDS raises ConversionError naming the competition: its setup
/// is not finished.
OpenCompetition readOpenCompetition(const Cursor& competitions, const QString& language,
                                    const QString& currency);

/// Reads the competition with that key from the database; none when it is not stored. An
/// empty ROUNDS raises ConversionError as above.
std::optional<OpenCompetition> readOpenCompetition(Database& db, CompetitionKey key,
                                                   const QString& language,
                                                   const QString& currency);

} // namespace tallyvex
