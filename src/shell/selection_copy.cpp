#include "selection_copy.h"

#include "data/cursor.h"
#include "data/errors.h"
#include "data/field_names.h"
#include "data/open_competition.h"
#include "shell/session_state.h"

namespace tallyvex {

bool selectionCopy(Cursor& c, SessionState& session) {
    c.post();
    if (c.currentRowId() == 0)
        return false;

    session.setCompetitionKey(double(c.asInt(fields::competition::LFN)));
    if (c.isNull(fields::competition::ROUNDS)) {
        session.announceCompetition();
        throw ConversionError(
            inMessageLanguage(QStringLiteral("Das Feld '{field}' des Wettkampfs %1 ist leer: "
                                             "\"\" ist keine gültige ganze Zahl."),
                              QStringLiteral("The field '{field}' of the competition %1 is "
                                             "empty: \"\" is no valid whole number."))
                .arg(c.asInt(fields::competition::LFN)),
            QString(fields::competition::ROUNDS));
    }
    session.competition() = readCompetitionSetup(c);
    session.setNameLines(c.asString(QStringLiteral("BEZEICHNUNG1")),
                         c.asString(QStringLiteral("BEZEICHNUNG2")),
                         c.asString(QStringLiteral("MODE")));

    c.post();
    session.announceCompetition();
    return true;
}

} // namespace tallyvex
