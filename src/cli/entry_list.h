#pragma once

#include "command_run.h"

#include "data/open_competition.h"

#include <QString>

namespace tallyvex {
class Cursor;
} // namespace tallyvex

namespace tallyvex::cli {

/// The entry list as the window opens it: the competition's entries in last-name order,
/// numbered 1..N, the entry count N.
Cursor& openNumberedEntryList(Run& run, const OpenCompetition& competition);
/// The entry list on the entry with that key (a word of the command line), or a refusal.
Cursor& onEntry(Run& run, Cursor& entries, const QString& word);

} // namespace tallyvex::cli
