#pragma once

#include "reports/printout_entry.h"

namespace tallyvex {

/// Every printout of the office: the entries of each subsystem together, in the order the
/// command line lists them. The window program and tallyvex-cli both make their printouts
/// from these entries.
const PrintoutEntries& printoutCatalogue();

/// The printout of that name; none when there is no such printout.
const PrintoutEntry* findPrintout(const QString& name);

/// The options any printout takes, each once, in the order the entries name them.
QStringList printoutOptionNames();

} // namespace tallyvex
