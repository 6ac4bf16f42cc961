#pragma once

#include "reports/report_context.h"
#include "reports/report_engine.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <array>
#include <memory>
#include <optional>

namespace tallyvex {

class Database;
class ReportLayout;

/// One competition a shooter entered, as its entry stores it.
struct HistoryLine {
    qint64 competitionKey = 0;
    qint64 entryKey = 0;
    QDate date;    ///< the first day; invalid when the competition has none (or is gone)
    QString name1; ///< the competition's first name line
    QString name2; ///< the competition's second name line
    QString discipline;
    QString klasse;
    int rounds = 0;                            ///< the competition's rounds
    int clays = 25;                            ///< clays of a round
    std::array<std::optional<int>, 8> round{}; ///< empty where the round was not shot
    int total = 0;
    std::optional<int> finale;
    int classPlace = 0;   ///< PLATZIERUNG as the last ranking pass stored it; 0: none
    int listPosition = 0; ///< realfinalpos: the line of the all-classes list; 0: none
    int startNumber = 0;

    /// The number of rounds shot (holding a value) within the competition's rounds.
    int roundsShot() const;
};

/// What one discipline's competitions add up to for the shooter.
struct DisciplineSummary {
    QString discipline;
    int competitions = 0;
    int bestTotal = 0;
    std::optional<double> meanPerRound; ///< empty when no round was shot
    QVector<int> trend;                 ///< totals of the last five, oldest first
};

/// A shooter's results over every competition the office has run.
struct ShooterHistory {
    qint64 shooterKey = 0;
    bool shooterFound = false; ///< the shooter is still in the shooter database
    QString lastName;
    QString firstName;
    QString club;
    QVector<HistoryLine> lines; ///< newest first
    QVector<DisciplineSummary> disciplines;
    /// Entries with this shooter's name that carry no shooter key (registered before keys were
    /// kept, or imported without them): they cannot be told apart from namesakes, so they are
    /// counted, not shown.
    int entriesWithoutKey = 0;

    QString displayName() const;
};

/// Reads the shooter's entries through their shooter key, newest competition first, and sums
/// them up per discipline (the second name line, or Sporting where the competition uses its own
/// round names; Trap when the line is empty). Only reads.
ShooterHistory readShooterHistory(Database& db, qint64 shooterKey);

/// The competition's name lines as one text ("Sommercup - Trap"), empty lines left out.
QString competitionName(const HistoryLine& line);
/// The rounds of the competition as shot ("25 - 24 23 22": "-" for a round not shot).
QString roundsText(const HistoryLine& line);
/// A place or start number as the history shows it: empty for none (0).
QString historyNumber(int n);

/// The note of the history about entries without a key; empty when there are none.
QString entriesWithoutKeyNote(const ShooterHistory& history, bool english);
/// A mean per round as the history prints it ("22,40"), empty for none.
QString historyMean(std::optional<double> mean, bool english);

/// The printout "Schützenhistorie" / "Shooter history": A4, the usual head and foot, one line
/// per competition, then the disciplines.
std::unique_ptr<ReportLayout> shooterHistoryLayout(const ShooterHistory& history,
                                                   const ReportContext& context);
RenderedReport renderShooterHistory(const ShooterHistory& history, const ReportContext& context);

} // namespace tallyvex
