#pragma once

#include "reports/printout_entry.h"

class QWidget;

namespace tallyvex {

class Session;
class SessionState;

/// A printout request as the session makes it: its database, its open competition (if any),
/// its report context and the range address of its data folder; warnings are left to the
/// caller.
PrintoutRequest sessionPrintoutRequest(SessionState& session, PrintoutOptions options);

/// Makes the printout of the entry with the options the window filled from what it shows, and
/// shows it in the preview over the window. Made under the wait window when asked. A refusal
/// is shown in a box instead of the preview; the warnings come after it.
void previewPrintout(QWidget* window, Session& session, const PrintoutEntry& entry,
                     PrintoutOptions options = {}, bool underWaitWindow = false);

} // namespace tallyvex
