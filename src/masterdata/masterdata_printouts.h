#pragma once

#include "reports/printout_entry.h"

namespace tallyvex {

/// The printouts of the shooter database and the clubs: the address labels of either list and
/// a shooter's history.
const PrintoutEntries& masterDataPrintouts();

} // namespace tallyvex
