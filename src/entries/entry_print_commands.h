#pragma once

namespace tallyvex {

class Session;
class TF_I_LIST;

/// Wires the entry list's printouts: the back numbers of all entries in portrait and
/// landscape, the back number of the selected entry from the context menu, and the starter
/// list. Each is shown in the print preview.
void wireEntryPrintCommands(TF_I_LIST& list, Session& session);

} // namespace tallyvex
