#pragma once

#include "data/competition_key.h"
#include "entries/entry_printouts.h"
#include "reports/primitives.h"
#include "reports/report_context.h"
#include "result_operations.h"
#include "timetable/scoresheet_layouts.h"

#include <QString>
#include <vector>

namespace tallyvex {

class Cursor;
class Database;

/// The three scoresheets of the results grid's pop-up menu, by the flag that picks the shooters.
enum class FinalSheet { ShootOffBeforeFinal, Final, ShootOffAfterFinal };

EntryFlag sheetFlag(FinalSheet sheet);
/// The text of the sheet's squad field, the same in both languages.
QString sheetSquadText(FinalSheet sheet);

/// "12 Berger,Anna (AUT) Res.:118": a shooter's line on the sheet; an empty field gives nothing.
QString finalSheetLine(const QVariant& startNumber, const QString& lastName,
                       const QString& firstName, const QString& nation, const QVariant& total);

/// The sheets for the rows the cursor shows whose flag is set, in the cursor's order: six to a
/// sheet, as many sheets as needed, and one empty sheet when nobody is flagged. The cursor does
/// not move.
std::vector<ScoresheetValues> finalSheetValues(Cursor& entries, FinalSheet sheet,
                                               const QString& competitionName, bool fiftyClays);

/// True when the competition shoots 50 clays a round: the sheets draw their dividing lines.
bool fiftyClaysPerRound(Database& db, CompetitionKey competitionKey);

/// Fills the standard scoresheet once for every sheet and gives all pages in one printout.
RenderedReport renderFinalSheets(const std::vector<ScoresheetValues>& sheets,
                                 const ReportContext& context);

/// The finalists' back numbers: the rows the cursor shows flagged for the final, in its
/// order. The first of n finalists (at most six) wears n and the last 1; a seventh and
/// further finalists wear their place. Computed here only: no place is written.
std::vector<BackNumber> finalistBackNumbers(Cursor& entries);

/// Prints the finalists' back numbers in the final back-number layout.
RenderedReport renderFinalistBackNumbers(Cursor& entries, const ReportContext& context);

} // namespace tallyvex
