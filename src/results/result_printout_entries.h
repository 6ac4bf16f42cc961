#pragma once

#include "final_sheets.h"
#include "reports/printout_entry.h"
#include "result_lists.h"

namespace tallyvex {

/// The printouts of the results window: the result lists, and the shoot-off and final sheets
/// and the finalists' back numbers of its grid's pop-up menu.
const PrintoutEntries& resultPrintouts();

/// The printout of a result list.
const PrintoutEntry& resultListPrintout(ResultList list);
/// The printout of a sheet of the pop-up menu, with the option that names the sheet added.
const PrintoutEntry& finalSheetPrintout(FinalSheet sheet, PrintoutOptions& options);

} // namespace tallyvex
