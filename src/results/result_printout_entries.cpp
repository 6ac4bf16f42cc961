/*
 * Registers the results window's printouts by name and builds each from a PrintoutRequest. An
 * entry renders over the ranking the request holds when the window handed over its own; otherwise
 * it renders over a fresh IndividualRanking, opened on the competition and filtered by the class,
 * nation and state options. The shoot-off and final sheets and the back numbers make that choice
 * through RankedEntries, while resultList makes it inline. resultListPrintout and
 * finalSheetPrintout map the window's enums back to named entries; for shoot-off sheets the flag
 * option is set, which shootOffSheet reads back.
 */
#include "result_printout_entries.h"

#include "data/tdm.h"
#include "final_sheets.h"
#include "result_lists.h"
#include "result_operations.h"

namespace tallyvex {

namespace {

/// A result list as the results window prints it: over the window's ranking as it stands, or
/// the window opened and ranked within the class (and nation and state) given.
RenderedReport resultList(PrintoutRequest& request, ResultList list) {
    const PrintoutOptions& o = request.options;
    const OpenCompetition& competition = request.open();
    const ResultListTexts texts{o.value(QStringLiteral("class")),
                                o.value(QStringLiteral("nation"))};
    // The refusal comes before the held rows are looked at, so a class list without a class option
    // fails even when the window supplies its ranking.
    if (resultListNeedsClass(list) && texts.klasse.isEmpty())
        throw PrintoutRefused(selectClassFirst(request.english()));
    // Held rows are rendered as they stand. The class and nation options then only feed the
    // heading texts, and no filter is applied.
    if (IndividualRanking* shown = request.heldRows<IndividualRanking>())
        return renderResultList(*shown, list, competition.setup, texts, request.context);
    // This ranking lives only for this call. open() does the opening steps and the first pass
    // before any filter is applied.
    IndividualRanking ranking(request.tdm, competition.key, competition.setup.REDO);
    ranking.open();
    // Only class lists filter. The all-classes list renders the opened ranking unfiltered, and
    // state comes straight from the options because the texts carry none.
    if (resultListNeedsClass(list))
        ranking.applyFilter({texts.klasse, texts.nation, o.value(QStringLiteral("state"))});
    return renderResultList(ranking, list, competition.setup, texts, request.context);
}

/// The ranked rows of the results window: the window's own, or the window as it opens,
/// ranked within the class, nation and state given.
class RankedEntries {
public:
    // With held rows, opened_ stays empty and entries() reads the window's cursor.
    explicit RankedEntries(PrintoutRequest& request)
        : shown_(request.heldRows<IndividualRanking>()) {
        if (shown_)
            return;
        const PrintoutOptions& o = request.options;
        const OpenCompetition& competition = request.open();
        opened_ = std::make_unique<IndividualRanking>(request.tdm, competition.key,
                                                      competition.setup.REDO);
        opened_->open();
        const ResultFilterInput in{o.value(QStringLiteral("class")),
                                   o.value(QStringLiteral("nation")),
                                   o.value(QStringLiteral("state"))};
        // With no input the filter is skipped, so the rows stay as open() ranked them: the whole
        // competition in the default order.
        if (!in.isEmpty())
            opened_->applyFilter(in);
    }
    // Exactly one of shown_ and opened_ is set after construction.
    Cursor& entries() const { return (shown_ ? shown_ : opened_.get())->entries(); }

private:
    // Not owned; it belongs to whoever holds the request's rows.
    IndividualRanking* shown_;
    // Owns the ranking opened here, which goes with this object at the end of the printout.
    std::unique_ptr<IndividualRanking> opened_;
};

/// A sheet of the results grid's pop-up menu over the ranked rows.
RenderedReport finalSheet(PrintoutRequest& request, FinalSheet sheet) {
    const RankedEntries ranked(request);
    const OpenCompetition& competition = request.open();
    return renderFinalSheets(
        finalSheetValues(ranked.entries(), sheet, competition.name1,
                         fiftyClaysPerRound(request.tdm.db(), competition.key)),
        request.context);
}

RenderedReport shootOffSheet(PrintoutRequest& request) {
    // Upper-casing lets "s1" and "sf1" match too. Any other value, or none, throws an option error
    // naming both flags.
    const QString which = request.options.value(QStringLiteral("flag")).toUpper();
    if (which == QLatin1String("S1"))
        return finalSheet(request, FinalSheet::ShootOffBeforeFinal);
    if (which == QLatin1String("SF1"))
        return finalSheet(request, FinalSheet::ShootOffAfterFinal);
    throw PrintoutOptionError(QStringLiteral("print shoot-off-sheet needs --flag S1 (before the "
                                             "final) or --flag SF1 (after the final)."));
}

RenderedReport finalBackNumbers(PrintoutRequest& request) {
    const RankedEntries ranked(request);
    return renderFinalistBackNumbers(ranked.entries(), request.context);
}

} // namespace

const PrintoutEntries& resultPrintouts() {
    using C = PrintoutEntry::Competition;
    // The option names a class list or sheet accepts; results-all takes none, and shoot-off-sheet
    // adds flag.
    const QStringList filter{"class", "nation", "state"};
    // Built once on the first call and kept for the rest of the run.
    static const PrintoutEntries entries{
        {"results-a4", "the result list of a class on A4 (--class C [--nation X] [--state S])",
         filter, C::Needed, [](PrintoutRequest& r) { return resultList(r, ResultList::ClassA4); }},
        {"results-a3", "the result list of a class on A3 (--class C [--nation X] [--state S])",
         filter, C::Needed, [](PrintoutRequest& r) { return resultList(r, ResultList::ClassA3); }},
        {"results-all",
         "the result list of all classes on A4",
         {},
         C::Needed,
         [](PrintoutRequest& r) { return resultList(r, ResultList::AllClasses); }},
        {"shoot-off-sheet",
         "the scoresheet of the shoot-off before (--flag S1) or after (--flag SF1) the final "
         "([--class C] [--nation X] [--state Y])",
         filter + QStringList{"flag"}, C::Needed, shootOffSheet},
        {"final-sheet", "the scoresheet of the finalists (flag F1) ([--class C] ...)", filter,
         C::Needed, [](PrintoutRequest& r) { return finalSheet(r, FinalSheet::Final); }},
        {"final-back-numbers",
         "the finalists' back numbers, the best qualifier wearing the highest ([--class C] ...)",
         filter, C::Needed, finalBackNumbers},
    };
    return entries;
}

const PrintoutEntry& resultListPrintout(ResultList list) {
    switch (list) {
    case ResultList::ClassA4:
        return printoutNamed(resultPrintouts(), QStringLiteral("results-a4"));
    case ResultList::ClassA3:
        return printoutNamed(resultPrintouts(), QStringLiteral("results-a3"));
    // AllClasses leaves the switch so that the return below covers it.
    case ResultList::AllClasses:
        break;
    }
    return printoutNamed(resultPrintouts(), QStringLiteral("results-all"));
}

const PrintoutEntry& finalSheetPrintout(FinalSheet sheet, PrintoutOptions& options) {
    if (sheet == FinalSheet::Final)
        return printoutNamed(resultPrintouts(), QStringLiteral("final-sheet"));
    // Only the shoot-off sheets get here. ShootOffBeforeFinal sets S1 and ShootOffAfterFinal sets
    // SF1, which shootOffSheet maps back to the same sheet.
    options.set(QStringLiteral("flag"), sheet == FinalSheet::ShootOffBeforeFinal
                                            ? QStringLiteral("S1")
                                            : QStringLiteral("SF1"));
    return printoutNamed(resultPrintouts(), QStringLiteral("shoot-off-sheet"));
}

} // namespace tallyvex
