#pragma once

#include "data/competition_key.h"

#include <QObject>

namespace tallyvex {

/// Where a stored score came from: typed in the office, or sent by a referee's device.
enum class ScoreSource { Office, Range };

/// The one place in a process that says a score was stored. Every path that stores scores (the
/// score grid, the series panel, the command line, the range server and the resolution of a
/// conflict) announces it here after its commit, so that open windows, the live standings and
/// published pages follow without polling the database.
class ScoreEvents final : public QObject {
    Q_OBJECT
public:
    static ScoreEvents& instance();

    /// Announces a stored score; call only after the commit that stored it.
    static void announce(CompetitionKey competitionKey, qint64 entryKey, ScoreSource source) {
        Q_EMIT instance().scoreStored(competitionKey, entryKey, source);
    }

Q_SIGNALS:
    void scoreStored(tallyvex::CompetitionKey competitionKey, qint64 entryKey,
                     tallyvex::ScoreSource source);

private:
    ScoreEvents() = default;
};

} // namespace tallyvex

Q_DECLARE_METATYPE(tallyvex::ScoreSource)
