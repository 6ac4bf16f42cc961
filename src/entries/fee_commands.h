#pragma once

namespace tallyvex {

class Session;
class TF_I_LIST;

/// Wires the class commands of the entry list: the class column's edit mode with the class
/// drop-down ("Klassenzuordnung ändern", also in the context menu) and the class split window
/// ("Automatisierte Klasseneinteilung").
void wireClassCommands(TF_I_LIST& list, Session& session);

/// Wires the fee accounting of the entry list: the fee tab (fee walk and summary each time it
/// is shown) with its fee account printout, the receipts of all entries and of the selected
/// one, and the starter list with fees.
void wireFeeCommands(TF_I_LIST& list, Session& session);

} // namespace tallyvex
