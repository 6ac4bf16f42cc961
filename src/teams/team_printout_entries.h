#pragma once

#include "reports/printout_entry.h"

namespace tallyvex {

/// The printouts of the team window: the team list and the receipts of the team fee.
const PrintoutEntries& teamPrintouts();

/// Refused: the competition has no team with that key.
QString noSuchTeamMessage(qint64 teamKey, bool english);

} // namespace tallyvex
