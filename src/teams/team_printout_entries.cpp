/*
 * Registers the team window's two printouts, the team list and the team-fee receipts, as entries
 * that need an open competition. Each entry's callable turns a PrintoutRequest into a
 * RenderedReport through the renderers of team_printouts.
 */
#include "team_printout_entries.h"

#include "data/database.h"
#include "data/tdm.h"
#include "team_printouts.h"

namespace tallyvex {

namespace {

/// The receipts of the team fee, one page a team; with --team TEAM the one of that team.
RenderedReport teamReceipts(PrintoutRequest& request) {
    const OpenCompetition& competition = request.open();
    qint64 team = 0;
    // A given key is checked against this competition before rendering, so another competition's
    // team is refused with PrintoutRefused instead of printing an empty report.
    if (request.options.has(QStringLiteral("team"))) {
        team = request.options.key(QStringLiteral("team"));
        if (request.tdm.db()
                .scalar(QStringLiteral("SELECT COUNT(*) FROM \"C_TEAM\" WHERE \"LFN\" = ? AND "
                                       "\"INOREF\" = ?"),
                        {team, competition.key})
                .toLongLong() == 0)
            throw PrintoutRefused(noSuchTeamMessage(team, request.english()));
    }
    // The fee from the competition's setup is formatted once and shown the same on every page.
    const QString amount = teamFeeText(competition.setup.Nenngeldmanschaft, competition.currency);
    return renderTeamReceipts(request.tdm, competition.key, amount, request.context, team);
}

} // namespace

QString noSuchTeamMessage(qint64 teamKey, bool english) {
    return (english ? QStringLiteral("The competition has no team with the key %1.")
                    : QStringLiteral("Der Wettkampf hat kein Team mit dem Schlüssel %1."))
        .arg(teamKey);
}

const PrintoutEntries& teamPrintouts() {
    using C = PrintoutEntry::Competition;
    static const PrintoutEntries entries{
        {"team-list",
         "the teams with their members",
         {},
         C::Needed,
         [](PrintoutRequest& r) { return renderTeamList(r.tdm, r.open().key, r.context); }},
        {"team-receipt",
         "the receipts of the team fee, one page a team (--team TEAM: one)",
         {"team"},
         C::Needed,
         teamReceipts},
    };
    return entries;
}

} // namespace tallyvex
