/*
 * Builds printout requests from the session or from a window's shown competition, then renders and
 * previews them. A PrintoutRefused becomes an information prompt and the printout simply does not
 * appear. Any other exception passes on to the application's event handler.
 */
#include "printout_preview.h"

#include "reports/print_dialogs.h"
#include "session.h"
#include "settings.h"
#include "wait_window.h"
#include "widgets/prompts.h"

namespace tallyvex {

// The competition is set only when the session has one open, and the range address is read from
// the data folder on every request.
PrintoutRequest sessionPrintoutRequest(SessionState& session, PrintoutOptions options) {
    PrintoutRequest request{session.tdm()};
    if (session.hasCompetition())
        request.competition = &*session.openCompetition();
    request.options = std::move(options);
    request.context = session.reportContext();
    request.rangeAddress = readRangeAddress(session.dataFolder());
    return request;
}

PrintoutRequest windowPrintoutRequest(SessionState& session, const OpenCompetition& shown,
                                      PrintoutOptions options) {
    // Starts from the session's request, then replaces its competition and context with the shown
    // one, so a window can print a competition other than the session's.
    PrintoutRequest request = sessionPrintoutRequest(session, std::move(options));
    request.competition = &shown;
    request.context = session.reportContext(shown);
    return request;
}

std::optional<RenderedReport> makeWindowPrintout(QWidget* window, const PrintoutEntry& entry,
                                                 PrintoutRequest& request) {
    try {
        // Only a refusal is caught here; nullopt tells the caller that nothing was made.
        return entry.render(request);
    } catch (const PrintoutRefused& refusal) {
        prompts().inform(window, refusal.message());
        return std::nullopt;
    }
}

void previewPrintout(QWidget* window, Session& session, const PrintoutEntry& entry,
                     PrintoutRequest request, bool underWaitWindow) {
    QStringList warnings;
    // Warnings raised while rendering are collected in this list and shown one by one only after
    // the preview.
    request.warn = [&warnings](const QString& warning) { warnings << warning; };
    RenderedReport report;
    try {
        // The wait window lives only inside the try, so it is gone before the preview or the
        // refusal prompt appears.
        std::optional<WaitGuard> wait;
        if (underWaitWindow)
            wait.emplace(session.waitWindow(), session.language());
        report = entry.render(request);
    } catch (const PrintoutRefused& refusal) {
        prompts().inform(window, refusal.message());
        return;
    }
    printDialogs().showPreview(report, request.context, window);
    for (const QString& warning : warnings)
        prompts().inform(window, warning);
}

void previewPrintout(QWidget* window, Session& session, const PrintoutEntry& entry,
                     PrintoutOptions options, bool underWaitWindow) {
    // This overload builds its request from the session alone, with no particular shown
    // competition.
    previewPrintout(window, session, entry, sessionPrintoutRequest(session, std::move(options)),
                    underWaitWindow);
}

} // namespace tallyvex
