#pragma once

#include "address_export.h"
#include "reports/printout_entry.h"

namespace tallyvex {

/// The printouts of the shooter database and the clubs: the address labels of either list and
/// a shooter's history.
const PrintoutEntries& masterDataPrintouts();

/// The printout of the address labels of a list.
const PrintoutEntry& addressLabelPrintout(AddressList list);

} // namespace tallyvex
