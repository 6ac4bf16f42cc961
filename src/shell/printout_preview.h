#pragma once

#include "reports/printout_entry.h"

#include <optional>

class QWidget;

namespace tallyvex {

class Session;
class SessionState;

/// A printout request as the session makes it: its database, its open competition (if any),
/// its report context and the range address of its data folder; warnings are left to the
/// caller. A window adds the rows it holds (holdRows) or its choice as options.
PrintoutRequest sessionPrintoutRequest(SessionState& session, PrintoutOptions options);
/// The same for a window that shows a competition: its printouts are made for that one.
PrintoutRequest windowPrintoutRequest(SessionState& session, const OpenCompetition& shown,
                                      PrintoutOptions options);

/// Makes the printout of the entry from the window's request. A refusal is shown in a box over
/// the window and gives no printout; warnings go where the request sends them.
std::optional<RenderedReport> makeWindowPrintout(QWidget* window, const PrintoutEntry& entry,
                                                 PrintoutRequest& request);

/// Makes the printout of the entry from the window's request and shows it in the preview over
/// the window. Made under the wait window when asked. A refusal is shown in a box instead of
/// the preview; the warnings come after it.
void previewPrintout(QWidget* window, Session& session, const PrintoutEntry& entry,
                     PrintoutRequest request, bool underWaitWindow = false);
/// The same with the request the session makes with the options the window filled from what
/// it shows.
void previewPrintout(QWidget* window, Session& session, const PrintoutEntry& entry,
                     PrintoutOptions options = {}, bool underWaitWindow = false);

} // namespace tallyvex
