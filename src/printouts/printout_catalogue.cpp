/*
 * Gathers the printout entries of every subsystem into one list, built once, and answers lookups
 * by name and the list of option names from it. Both functions below read that same cached list,
 * so the order of the subsystems decides which entry comes first.
 */
#include "printout_catalogue.h"

#include "entries/entry_printout_entries.h"
#include "masterdata/masterdata_printouts.h"
#include "results/result_printout_entries.h"
#include "statistics/statistics_printouts.h"
#include "teamresults/team_result_printouts.h"
#include "teams/team_printout_entries.h"
#include "timetable/timetable_printout_entries.h"

namespace tallyvex {

const PrintoutEntries& printoutCatalogue() {
    // Built on the first call only; every later call returns the same list.
    static const PrintoutEntries all = [] {
        PrintoutEntries list;
        for (auto subsystem :
             {masterDataPrintouts, timetablePrintouts, resultPrintouts, entryPrintouts,
              statisticsPrintouts, teamPrintouts, teamResultPrintouts})
            list.insert(list.end(), subsystem().begin(), subsystem().end());
        return list;
    }();
    return all;
}

const PrintoutEntry* findPrintout(const QString& name) {
    return findPrintout(printoutCatalogue(), name);
}

QStringList printoutOptionNames() {
    QStringList names;
    // An option named by several entries is kept once, where it is first seen.
    for (const PrintoutEntry& entry : printoutCatalogue())
        for (const QString& option : entry.options)
            if (!names.contains(option))
                names << option;
    return names;
}

} // namespace tallyvex
