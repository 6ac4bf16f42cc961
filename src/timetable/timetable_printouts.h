#pragma once

#include "data/competition_key.h"
#include "reports/primitives.h"
#include "reports/report_context.h"
#include "reports/report_layout.h"
#include "timetable/timetable_operations.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>

namespace tallyvex {

class Cursor;
class TDM;
struct CompetitionCopy;

/// The one-letter code a round is kept under in the colour timetable ("B" for round 1 …
/// "W" for round 8); empty for anything else.
QString roundColourCode(int round);
/// The background of a code: the round's colour, or no colour for "W" and unknown codes.
QColor roundColourOfCode(const QString& code);

/// Empties the colour timetable's work table (`C_COL`) and writes one row per slot, in slot
/// order: date, time, and for every cell that reads as squad:round its code and squad. Cells
/// that do not read are left empty.
void buildColourTimetable(TDM& tdm, const QVector<TimetableSlot>& slots);
/// The colour timetable `TZEITPLANCOL`: one line per slot, the twelve ranges as squads on the
/// colour of their round, and the legend of the colours at the foot of every page. With the
/// competition's own round names the English printout keeps the German range headers.
std::unique_ptr<ReportLayout> colourTimetableLayout(const ReportContext& context,
                                                    bool ownRoundNames);
/// Builds the work table and renders the colour timetable over it.
RenderedReport printColourTimetable(TDM& tdm, const QVector<TimetableSlot>& slots,
                                    bool ownRoundNames, const ReportContext& context);

/// The six columns of the timetable with shooters: a range 1 … 12, or 0 for a column that is
/// not printed.
using PrintColumns = std::array<int, 6>;
/// What the range dialog offers first: ranges 1 … 6.
constexpr PrintColumns kFirstSixRanges{1, 2, 3, 4, 5, 6};

/// "[0007] Huber,Anna-AUT": the start number to four digits, the name cut to 17 characters
/// when it runs beyond 20.
QString shooterEntryText(qint64 startNumber, const QString& lastName, const QString& firstName,
                         const QString& nation);
/// "Rotte: 12 / Runde:3" / "SQUAD: 12 / ROUND:3".
QString squadRoundHeader(int squad, int round, bool english);

/// Empties the work table of the timetable with shooters (`C_SQUADTABLE`) and writes seven rows
/// per slot, in slot order: the slot's header row with date and time and the squad/round of
/// each filled range, then six rows with the shooters of each range in shooting order. Each
/// range is written into the block of its own slot, so slots with the same start time keep
/// their shooters apart. Returns the warnings about squads with more than six shooters.
QStringList buildTimetableWithShooters(TDM& tdm, CompetitionKey competitionKey,
                                       const CompetitionCopy& copy,
                                       const QVector<TimetableSlot>& slots, bool english);
/// The timetable with shooters `TZPE` over its work table (the database's `TSQT`, built by
/// buildTimetableWithShooters), with the six columns chosen.
RenderedReport renderTimetableWithShooters(Cursor& table, const PrintColumns& columns,
                                           const ReportContext& context);
/// The layout of the timetable with shooters, with the six columns chosen.
std::unique_ptr<ReportLayout> timetableWithShootersLayout(const ReportContext& context,
                                                          const PrintColumns& columns);

/// A timetable with shooters and the warnings the office sees before the preview.
struct TimetableWithShooters {
    RenderedReport report;
    QStringList warnings;
};
TimetableWithShooters printTimetableWithShooters(TDM& tdm, CompetitionKey competitionKey,
                                                 const CompetitionCopy& copy,
                                                 const QVector<TimetableSlot>& slots,
                                                 const PrintColumns& columns,
                                                 const ReportContext& context);

/// The items of a list of the range dialog: "kein Ausdruck" / "Do not print", then the twelve
/// ranges.
QStringList rangeChoiceItems(bool english);
/// The print column of a list's position: item n is range n; the first item ("do not print")
/// and a position that is no item (nothing chosen) print nothing.
int printColumnOfItem(int position);

} // namespace tallyvex
