#pragma once

#include "reports/printout_entry.h"
#include "timetable_operations.h"
#include "timetable_printouts.h"

namespace tallyvex {

/// The printouts of the timetable: the scoresheets (of the values given, of a cell, a range
/// column or a whole day), the colour timetable and the timetable with shooters.
const PrintoutEntries& timetablePrintouts();

/// The six print columns as --ranges takes them ("1,2,0,0,0,0").
QString printColumnsWord(const PrintColumns& columns);

/// The competition day of --day (1 … 4), which must have a date in the competition's setup.
CompetitionDay dayOption(const PrintoutOptions& options, const CompetitionCopy& setup,
                         bool english);

/// The slot of --slot among the day's.
TimetableSlot slotOption(const PrintoutOptions& options, const QVector<TimetableSlot>& slots,
                         bool english);

} // namespace tallyvex
