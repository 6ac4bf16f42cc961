/*
 * Writes an automatic backup of the open database for an occasion and turns any failure into a
 * message for the office instead of letting it propagate.
 */
#include "automatic_backups.h"

#include "session_state.h"
#include "settings.h"

#include "data/backups.h"
#include "data/cursor_guards.h"
#include "data/errors.h"
#include "data/tdm.h"

namespace tallyvex {

QString backUpForOccasion(SessionState& session, const QString& occasion) {
    // Without a data module nothing is written and nothing is reported.
    if (!session.hasDataModule())
        return {};
    try {
        // The number of backups to keep is read from the data folder on each call.
        makeAutomaticBackup(session.tdm().db(), session.dataFolder(), occasion,
                            readBackupsKept(session.dataFolder()));
        return {};
    } catch (const std::exception& e) {
        logFailure(e);
        return session
            .inLanguage(QStringLiteral("Die Sicherung (%1) konnte nicht geschrieben "
                                       "werden: %2"),
                        QStringLiteral("The backup (%1) could not be written: %2"))
            .arg(occasionText(occasion, session.english()), errorText(e));
    }
}

} // namespace tallyvex
