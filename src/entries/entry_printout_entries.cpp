#include "entry_printout_entries.h"

#include "data/cursor.h"
#include "data/tdm.h"
#include "entry_operations.h"
#include "entry_printouts.h"
#include "fee_operations.h"
#include "fee_printouts.h"

namespace tallyvex {

namespace {

/// The entry list as the window opens it: the competition's entries in last-name order,
/// numbered 1..N.
Cursor& numberedEntryList(PrintoutRequest& request) {
    Cursor& entries = prepareEntryList(request.tdm, request.open().key);
    renumberEntries(entries);
    return entries;
}

/// The entry of --entry KEY on the list, or a refusal naming the key.
qint64 chosenEntry(PrintoutRequest& request, Cursor& entries, const QString& german,
                   const QString& english) {
    const qint64 key = request.options.key(QStringLiteral("entry"));
    if (!goToEntry(entries, key))
        throw PrintoutRefused(request.tr(german, english).arg(key));
    return key;
}

/// Every entry's back number by start number, or with --entry K the one of that entry, printed
/// the way the entry list's context menu prints it. The entry list prints from its rows as
/// they stand.
RenderedReport backNumbers(PrintoutRequest& request) {
    const BackNumberPaper paper = request.options.has(QStringLiteral("landscape"))
                                      ? BackNumberPaper::Landscape
                                      : BackNumberPaper::Portrait;
    Cursor* shown = request.heldRows<Cursor>();
    Cursor& entries = shown ? *shown : prepareEntryList(request.tdm, request.open().key);
    if (!request.options.has(QStringLiteral("entry")))
        return printBackNumbers(entries, paper, request.context);
    const qint64 key =
        chosenEntry(request, entries, QStringLiteral("Der Wettkampf hat keinen Teilnehmer %1."),
                    QStringLiteral("The competition has no entry %1."));
    RenderedReport report;
    withOnlyEntry(entries, key, [&] {
        report = renderBackNumbers(backNumbersOf(entries), paper, request.context);
    });
    return report;
}

RenderedReport starterList(PrintoutRequest& request) {
    Cursor* shown = request.heldRows<Cursor>();
    return printStarterList(shown ? *shown : prepareEntryList(request.tdm, request.open().key),
                            request.context);
}

/// The fee account of the fee tab, after the fee walk; the tab prints the account it shows.
RenderedReport feeAccount(PrintoutRequest& request) {
    if (const FeeSummaryTexts* shown = request.heldRows<const FeeSummaryTexts>())
        return feeAccountPage(*shown, request.context);
    Cursor& entries = numberedEntryList(request);
    const OpenCompetition& competition = request.open();
    const FeeAccount account = accountFees(entries, competition.key, competition.setup);
    return feeAccountPage(feeSummaryTexts(account.summary, request.english()), request.context);
}

/// The receipts after the fee walk, by start number; with --entry K the one of that entry. The
/// entry list has walked and ordered its rows itself and prints them as they stand.
RenderedReport receipts(PrintoutRequest& request) {
    const OpenCompetition& competition = request.open();
    if (Cursor* shown = request.heldRows<Cursor>())
        return renderReceipts(*shown, request.context, competition.currency);
    Cursor& entries = numberedEntryList(request);
    if (request.options.has(QStringLiteral("entry"))) {
        const qint64 key =
            chosenEntry(request, entries,
                        QStringLiteral("Der Wettkampf hat keinen Eintrag mit dem Schlüssel %1."),
                        QStringLiteral("The competition has no entry with the key %1."));
        feeWalk(entries, competition.setup);
        RenderedReport report;
        withOnlyEntryVisible(entries, key, [&] {
            report = renderReceipts(entries, request.context, competition.currency);
        });
        return report;
    }
    feeWalk(entries, competition.setup);
    orderByStartNumber(entries);
    return renderReceipts(entries, request.context, competition.currency);
}

/// The starter list with fees by start number; the entry list prints its rows as they stand.
RenderedReport starterListWithFees(PrintoutRequest& request) {
    if (Cursor* shown = request.heldRows<Cursor>())
        return renderStarterListWithFees(*shown, request.context);
    Cursor& entries = numberedEntryList(request);
    orderByStartNumber(entries);
    return renderStarterListWithFees(entries, request.context);
}

} // namespace

const PrintoutEntries& entryPrintouts() {
    using C = PrintoutEntry::Competition;
    static const PrintoutEntries entries{
        {"back-numbers",
         "the back numbers by start number ([--landscape] [--entry KEY])",
         {"landscape", "entry"},
         C::Needed,
         backNumbers},
        {"starter-list",
         "every entry by start number, squad under squad",
         {},
         C::Needed,
         starterList},
        {"fee-account",
         "the fee account of the fee tab (after the fee walk)",
         {},
         C::Needed,
         feeAccount},
        {"receipts",
         "the fee receipts, one page per entry (--entry K: that entry only)",
         {"entry"},
         C::Needed,
         receipts},
        {"starter-list-fees",
         "the starter list with the stored fees",
         {},
         C::Needed,
         starterListWithFees},
    };
    return entries;
}

} // namespace tallyvex
