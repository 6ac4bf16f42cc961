#pragma once

#include "reports/printout_entry.h"

namespace tallyvex {

/// The printouts of the results window: the result lists, and the shoot-off and final sheets
/// and the finalists' back numbers of its grid's pop-up menu.
const PrintoutEntries& resultPrintouts();

} // namespace tallyvex
