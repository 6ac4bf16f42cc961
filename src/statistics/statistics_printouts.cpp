/*
 * Offers the class statistics and the nation statistics as two printout entries. Each entry counts
 * the open competition afresh from the database when it is requested, so the printout always shows
 * the current entries, and then renders the result in the request's context.
 */
#include "statistics_printouts.h"

#include "competition_statistics.h"
#include "data/tdm.h"

namespace tallyvex {

const PrintoutEntries& statisticsPrintouts() {
    using C = PrintoutEntry::Competition;
    // Built once, on the first call, and shared by every later caller; the lambdas capture
    // nothing, so the table holds no state between requests.
    static const PrintoutEntries entries{
        {"class-statistics",
         "the class statistics of the competition (Wettkampfstatistik I.)",
         {},
         C::Needed,
         [](PrintoutRequest& r) {
             return renderClassStatistics(computeClassStatistics(r.tdm.db(), r.open().key),
                                          r.context);
         }},
        {"nation-statistics",
         "the nation statistics of the competition (Wettkampfstatistik II.)",
         {},
         C::Needed,
         [](PrintoutRequest& r) {
             return renderNationStatistics(computeNationStatistics(r.tdm.db(), r.open().key),
                                           r.context);
         }},
    };
    return entries;
}

} // namespace tallyvex
