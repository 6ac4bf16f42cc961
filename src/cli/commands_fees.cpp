/*
 * Handles the commands about classes and fees: giving an entry a class, splitting the entries into
 * 2 to 4 classes by result, the fee walk, and the fee summary. Every handler first opens the
 * numbered entry list of the open competition. The split then works on a cursor from
 * prepareClassSplit and, unless --dry-run is given, writes the new classes after a --yes question
 * when final results are held. feeCommands registers the four commands under three nouns.
 */
#include "arguments.h"
#include "command_groups.h"
#include "entry_list.h"
#include "exit_codes.h"
#include "field_values.h"
#include "listing.h"

#include "data/cursor.h"
#include "data/field_names.h"
#include "data/tdm.h"
#include "entries/class_split.h"
#include "entries/entry_operations.h"
#include "entries/fee_operations.h"

namespace tallyvex::cli {

namespace {

int setClass(Run& run, const OpenCompetition& competition) {
    Cursor& entries = openNumberedEntryList(run, competition);
    onEntry(run, entries, run.args().words.at(0));
    // The key is read after onEntry has moved the cursor to the ENTRY word.
    const qint64 key = entries.asInt(fields::entry::AUTOINCREASE);
    // Any text is taken, as in the class column; the fee follows at the next fee walk.
    const QString typed = run.args().words.at(1);
    setEntryClass(entries, typed);
    run.notice(run.tr(QStringLiteral("Eintrag %1: Klasse \"%2\"."),
                      QStringLiteral("Entry %1: class \"%2\"."))
                   .arg(key)
                   .arg(entries.asString(fields::entry::Klasse)));
    if (const QString cut =
            cutNotice(*entries.table().field(fields::entry::Klasse), typed, run.english());
        !cut.isEmpty())
        run.notice(cut);
    return Done;
}

/// The number of classes of the split (--into).
int classesOfSplit(const Run& run) {
    const Invocation& a = run.args();
    if (!a.has(QStringLiteral("into")))
        throw UsageError(QStringLiteral("classes split needs --into 2, 3 or 4."));
    // Values outside 2 to 4 are refused with this message: --into 5 fails, while a missing --into
    // is a usage error raised above.
    return int(wholeNumber(a.value(QStringLiteral("into")), 2, 4,
                           QStringLiteral("--into takes 2, 3 or 4 classes.")));
}

int split(Run& run, const OpenCompetition& competition) {
    const Invocation& a = run.args();
    const int k = classesOfSplit(run);
    // The split is opened from the entry list, which numbers the entries as it opens.
    openNumberedEntryList(run, competition);
    Cursor& entries = prepareClassSplit(run.tdm(), competition.key, competition.setup.REDO);
    const ClassSplitOverview o = classSplitOverview(entries);
    const bool en = run.english();
    run.notice(
        (en ? QStringLiteral("Number of shooters ") : QStringLiteral(" Anzahl Schützen:  ")) +
        QString::number(o.entries));
    run.notice(QStringLiteral(" High-Score: ") + o.best);
    run.notice(QStringLiteral(" Low-Score:") + o.worst);
    const auto sizes = classSplitSizes(o.entries, k);
    // A dry run returns before the final-results question and applyClassSplit, so it only prints
    // the preview.
    if (a.has(QStringLiteral("dry-run"))) {
        const auto lists = classSplitPreview(entries, sizes);
        for (int c = 0; c < k; ++c) {
            run.notice(QString());
            run.notice(splitClassName(c, en));
            // The preview lists are indexed by class, 0 to k-1, and each list is printed under its
            // class name.
            for (const QString& line : lists[size_t(c)])
                run.notice(line);
        }
        return Done;
    }
    // The --yes question is asked only when the entries hold final results; otherwise the split
    // goes ahead without it.
    if (holdsFinalResults(entries)) {
        const QuestionText ask = splitOverFinalResultsQuestion();
        run.requireYes(ask.title, ask.text);
    }
    applyClassSplit(entries, sizes, en);
    run.notice(splitDoneText(sizes, en));
    return Done;
}

int recompute(Run& run, const OpenCompetition& competition) {
    Cursor& entries = openNumberedEntryList(run, competition);
    // walk.entries is the number of entries the walk gave a fee, and the notice reports it.
    const FeeWalkResult walk = feeWalk(entries, competition.setup);
    run.notice(run.tr(QStringLiteral("Nenngeld von %1 Einträgen neu berechnet."),
                      QStringLiteral("Entry fee of %1 entries recomputed."))
                   .arg(walk.entries));
    return Done;
}

int summary(Run& run, const OpenCompetition& competition) {
    Cursor& entries = openNumberedEntryList(run, competition);
    const FeeAccount account = accountFees(entries, competition.key, competition.setup);
    const bool en = run.english();
    // feeSummaryTexts is used here only for the column headers, which are trimmed for the listing.
    const FeeSummaryTexts heads = feeSummaryTexts({}, en);
    Listing listing(
        {QStringLiteral("Klasse"), QStringLiteral("count"), QStringLiteral("NG")},
        {heads.header.klasse.trimmed(), heads.header.count.trimmed(), heads.header.sum.trimmed()});
    // Count and fees are right-aligned, and the fees keep several forms: amountText for the table,
    // two decimals for csv and jsonMoney for json, so fees 12.5 give "12.50" in csv.
    const auto row = [&](const QString& klasse, int count, double fees) {
        const QString sum = amountText(fees);
        listing.addRow({{klasse, klasse, klasse},
                        {QString::number(count), count, QString::number(count), true},
                        {sum, fees, QString::number(fees, 'f', 2), true, jsonMoney(fees)}});
    };
    // Every class is listed here; the tab shows the first six and counts the rest in the total.
    const FeeSummary& s = account.summary;
    for (const FeeGroup& g : s.groups)
        row(g.className, g.entries, g.fees);
    // The Teams row appears only when there is at least one team.
    if (s.teams > 0)
        row(QStringLiteral("Teams"), s.teams, s.teamFees);
    // The total row comes last and takes its numbers from the summary's totals.
    row(en ? QStringLiteral("Total") : QStringLiteral("Summe"), s.totalEntries, s.totalFees);
    listing.print(run, run.format());
    return Done;
}

} // namespace

// set-class is filed under the noun entries, split under classes, and recompute and summary under
// fees.
std::vector<CommandDef> feeCommands() {
    using N = CommandDef::Needs;
    return {
        {QStringLiteral("entries"),
         "set-class",
         "ENTRY NAME",
         "give an entry another class (any name; the fee follows at the next fee walk)",
         {},
         2,
         2,
         N::Database,
         true,
         setClass},
        {QStringLiteral("classes"),
         "split",
         {},
         "split the entries by result into 2, 3 or 4 classes (--into K; --dry-run shows the "
         "preview lists and changes nothing)",
         {"into", "dry-run"},
         0,
         0,
         N::Database,
         true,
         {split, classesOfSplit}},
        {QStringLiteral("fees"),
         "recompute",
         {},
         "give every entry the fee of its class (the fee walk)",
         {},
         0,
         0,
         N::Database,
         true,
         recompute},
        {QStringLiteral("fees"),
         "summary",
         {},
         "the fee walk, then the fees by class, the teams and the total",
         {},
         0,
         0,
         N::Database,
         true,
         summary},
    };
}

} // namespace tallyvex::cli
