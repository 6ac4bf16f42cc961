/*
 * Registers a single printout, "team-results", which needs a competition and takes a country and a
 * class option. When the request holds the window's ranking, the list is rendered over it
 * unchanged. Otherwise a fresh ranking is evaluated and filtered, rendered and then closed.
 */
#include "team_result_printouts.h"

#include "team_outputs.h"
#include "team_ranking.h"

namespace tallyvex {

const PrintoutEntries& teamResultPrintouts() {
    static const PrintoutEntries entries{
        {"team-results",
         "the team result list after an evaluation ([--country X] [--class C])",
         {"country", "class"},
         PrintoutEntry::Competition::Needed,
         [](PrintoutRequest& r) {
             const OpenCompetition& competition = r.open();
             // The window prints its teams in its own order and filter.
             if (TeamRanking* shown = r.heldRows<TeamRanking>())
                 return renderTeamResultList(*shown, competition.setup, r.context);
             // A fresh evaluation writes the sums and places of the whole competition before the
             // options' filter is applied; the ranking's cursors are closed once the report is
             // rendered.
             auto ranking = evaluatedTeams(r.tdm, competition.key,
                                           {r.options.value(QStringLiteral("country")),
                                            r.options.value(QStringLiteral("class"))});
             RenderedReport report = renderTeamResultList(*ranking, competition.setup, r.context);
             ranking->close();
             return report;
         }},
    };
    return entries;
}

} // namespace tallyvex
