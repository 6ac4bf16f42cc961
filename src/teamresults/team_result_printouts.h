#pragma once

#include "reports/printout_entry.h"

namespace tallyvex {

/// The team result list of the team results window, after an evaluation.
const PrintoutEntries& teamResultPrintouts();

} // namespace tallyvex
