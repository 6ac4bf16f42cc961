#pragma once

#include "reports/printout_entry.h"

namespace tallyvex {

/// The printouts of the entry list: the back numbers and the starter list, and those of the fee
/// tab: the fee account, the receipts and the starter list with the fees.
const PrintoutEntries& entryPrintouts();

} // namespace tallyvex
