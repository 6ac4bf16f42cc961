/*
 * Makes the competition cursor's current row the session's competition, taking its key before
 * reading the setup; when that read throws, the session announces its previous competition, now
 * under the new key, and rethrows.
 */
#include "selection_copy.h"

#include "data/cursor.h"
#include "data/field_names.h"
#include "data/open_competition.h"
#include "shell/session_state.h"

namespace tallyvex {

bool selectionCopy(Cursor& c, SessionState& session) {
    c.post();
    if (c.currentRowId() == 0)
        return false;

    session.setCompetitionKey(c.asInt(fields::competition::LFN));
    std::optional<OpenCompetition> open;
    try {
        open = readOpenCompetition(c, session.language(), session.currency());
    } catch (...) {
        session.announceCompetition();
        throw;
    }
    c.post();
    session.setOpenCompetition(std::move(*open));
    return true;
}

} // namespace tallyvex
