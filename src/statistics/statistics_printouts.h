#pragma once

#include "reports/printout_entry.h"

namespace tallyvex {

/// The class statistics and the nation statistics of the open competition, counted afresh.
const PrintoutEntries& statisticsPrintouts();

} // namespace tallyvex
