/*
 * Registers and runs the individual-results commands "results rank", "results all-classes" and
 * "results flag", and the "export xlsx" and "export html" commands. Most handlers open the ranking
 * through openRanking and narrow it by the --class, --nation and --state filter where one is
 * given. They then either print a listing of the ranked entries or build a workbook or HTML page.
 * Workbooks and pages are written only inside run.afterCommit callbacks, so the file shows the
 * places the ranking stores once the command's transaction is in. checkFlag and checkPageChoice
 * sit beside their handlers in the command table and run the same argument checks without opening
 * a ranking.
 */
#include "arguments.h"
#include "command_groups.h"
#include "exit_codes.h"
#include "listing.h"

#include "data/cursor.h"
#include "data/field_names.h"
#include "data/tdm.h"
#include "reports/xlsx_workbook.h"
#include "results/html_export.h"
#include "results/result_operations.h"
#include "results/results_workbook.h"

#include <QDir>

namespace tallyvex::cli {

namespace {

/// The columns of a ranking listing: place, flags, name and totals, as the grid titles them.
QVector<ListColumn> rankColumns(const OpenCompetition& competition) {
    namespace f = fields::entry;
    // Only membership in this list counts: the kept columns come out in the order resultColumns
    // gives them, not in this list's order, and a listed column the grid hides is dropped.
    static const QStringList shown{"PLATZIERUNG", "S1",      "F1",      "SF1",    f::NACHNAME,
                                   f::VORNAME,    f::Klasse, "LLANDK",  "LBK",    f::TOTAL,
                                   f::STECHEN,    f::TOTAL2, f::TOTAL3, f::TOTAL4};
    QVector<ListColumn> columns;
    for (const ListColumn& c : resultColumns(competition.setup))
        if (shown.contains(c.field) && !c.hidden)
            columns << c;
    // The key column always comes first and carries the AUTOINCREASE value that "results flag"
    // takes as its ENTRY word.
    return QVector<ListColumn>{{fields::entry::AUTOINCREASE, "Schlüssel", "Key"}} + columns;
}

/// The results window as it opens: tie-break key, totals cleaned, a pass in the default order.
std::unique_ptr<IndividualRanking> openRanking(Run& run, const OpenCompetition& competition) {
    return prepareIndividualResults(run.tdm(), competition.key, competition.setup.REDO);
}

int rank(Run& run, const OpenCompetition& competition) {
    const Invocation& a = run.args();
    auto ranking = openRanking(run, competition);
    // Set before any filter is applied, so the filtered entries already follow the shoot-off
    // order.
    if (a.has(QStringLiteral("shoot-off-order")))
        ranking->setShootOffOrder(true);
    const ResultFilterInput in{a.value(QStringLiteral("class")), a.value(QStringLiteral("nation")),
                               a.value(QStringLiteral("state"))};
    // With no filter option at all, applyFilter is skipped and the listing shows the ranking
    // exactly as openRanking left it.
    if (!in.isEmpty())
        ranking->applyFilter(in);
    const QVector<ListColumn> columns = rankColumns(competition);
    cursorListing(ranking->entries(), columns, run.english()).print(run, run.format());
    return Done;
}

int allClasses(Run& run, const OpenCompetition& competition) {
    auto ranking = openRanking(run, competition);
    // The List mode of the all-classes pass ranks class by class; the entries cursor then holds
    // the whole competition grouped by class.
    ranking->allClassesPass(IndividualRanking::AllClasses::List);
    // The running number of the pass is the list's order; the grid has no column for it.
    const QVector<ListColumn> columns =
        rankColumns(competition) +
        QVector<ListColumn>{{"realfinalpos", "realfinalpos", "realfinalpos"}};
    cursorListing(ranking->entries(), columns, run.english()).print(run, run.format());
    return Done;
}

/// The result filter typed with the command: --class, --nation, --state.
ResultFilterInput filterInput(const Invocation& a) {
    return {a.value(QStringLiteral("class")), a.value(QStringLiteral("nation")),
            a.value(QStringLiteral("state"))};
}

/// The folder of the result page: --out, else the data folder.
QString pageFolder(const Run& run) {
    const Invocation& a = run.args();
    // --out is taken as given; checkPageChoice is what refuses a folder that does not exist.
    return a.has(QStringLiteral("out")) ? a.value(QStringLiteral("out")) : run.folder();
}

/// The choice of the page (one class or all) and its folder, before any ranking is opened.
void checkPageChoice(const Run& run) {
    const Invocation& a = run.args();
    const bool all = a.has(QStringLiteral("all-classes"));
    const ResultFilterInput in = filterInput(a);
    // Exactly one of --class and --all-classes is required: both together is a usage error, and
    // neither is a refusal asking for a class.
    if (all && !in.klasse.isEmpty())
        throw UsageError(QStringLiteral("export html takes --class C or --all-classes, not both."));
    if (!all && in.klasse.isEmpty())
        throw Refusal(selectClassFirst(run.english()));
    const QString folder = pageFolder(run);
    // The folder is only checked, never created.
    if (!QDir(folder).exists())
        throw Refusal(run.tr(QStringLiteral("Den Ordner %1 gibt es nicht."),
                             QStringLiteral("The folder %1 does not exist."))
                          .arg(QDir::toNativeSeparators(folder)));
}

int exportHtml(Run& run, const OpenCompetition& competition) {
    const Invocation& a = run.args();
    const bool all = a.has(QStringLiteral("all-classes"));
    const ResultFilterInput in = filterInput(a);
    const QString folder = pageFolder(run);
    auto ranking = openRanking(run, competition);
    ReportContext context = run.session().reportContext();
    // The session's report context is copied and stamped with the current time, and both the page
    // and its file name are built from this copy.
    context.printedAt = QDateTime::currentDateTime();
    QString path;
    // The page is built now, while the ranking is alive; the callback only holds this pointer to a
    // const page and the path, both captured by value.
    std::shared_ptr<const HtmlPage> page;
    if (all) {
        // For all classes the class part of the filter is left empty, so only nation and state
        // narrow the entries.
        ranking->applyFilter({{}, in.nation, in.state});
        page = std::make_shared<const HtmlPage>(allClassesHtmlPage(*ranking, competition, context));
        path = QDir(folder).filePath(allClassesHtmlFileName(competition, context));
    } else {
        ranking->applyFilter(in);
        page = std::make_shared<const HtmlPage>(
            classHtmlPage(ranking->entries(), in.klasse, competition, context));
        path = QDir(folder).filePath(classHtmlFileName(competition, context, in.klasse));
    }
    // The page shows the places the ranking stores: it is written once they are committed.
    run.afterCommit([&run, page, path] {
        page->save(path);
        run.notice(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
    });
    return Done;
}

/// The flag of the command line (its second word).
EntryFlag flagArgument(const Run& run) {
    // The word is upper-cased, so "s1" and "S1" both match; the error message echoes the word as
    // it was typed.
    const QString which = run.args().words[1].toUpper();
    if (which == QLatin1String("S1"))
        return EntryFlag::ShootOffForFinal;
    if (which == QLatin1String("F1"))
        return EntryFlag::Final;
    if (which == QLatin1String("SF1"))
        return EntryFlag::ShootOffAfterFinal;
    throw UsageError(
        QStringLiteral("The flag is S1, F1 or SF1, not \"%1\".").arg(run.args().words[1]));
}

/// The entry and the flag, read before the ranking is opened.
void checkFlag(const Run& run) {
    // Both results are thrown away: these calls are made only for the errors they throw on a bad
    // ENTRY or flag.
    keyArgument(run.args().words[0], QStringLiteral("ENTRY"));
    flagArgument(run);
}

int flag(Run& run, const OpenCompetition& competition) {
    const Invocation& a = run.args();
    const qint64 key = keyArgument(a.words[0], QStringLiteral("ENTRY"));
    const EntryFlag f = flagArgument(run);
    // A plain IndividualRanking is built here, not the prepared one openRanking returns, because
    // the command only needs to locate and change one entry.
    IndividualRanking ranking(run.tdm(), competition.key, competition.setup.REDO);
    Cursor& t44 = ranking.entries();
    if (!t44.locate(fields::entry::AUTOINCREASE, key))
        throw Refusal(run.tr(QStringLiteral("Der Wettkampf hat keinen Eintrag mit dem Schlüssel "
                                            "%1."),
                             QStringLiteral("The competition has no entry with the key %1."))
                          .arg(key));
    // Without --off the flag is set; with --off it is cleared.
    setEntryFlag(t44, f, !a.has(QStringLiteral("off")));
    // The notice prints all three flags after the change, so the one just set or cleared can be
    // seen next to the other two.
    run.notice(QStringLiteral("%1 %2, %3: S1 %4, F1 %5, SF1 %6")
                   .arg(t44.asString(fields::entry::NACHNAME), t44.asString(fields::entry::VORNAME))
                   .arg(key)
                   .arg(t44.displayText(QStringLiteral("S1")),
                        t44.displayText(QStringLiteral("F1")),
                        t44.displayText(QStringLiteral("SF1"))));
    return Done;
}

/// The results as the window shows them after opening, or after a filter, into a workbook.
int exportWorkbook(Run& run, const OpenCompetition& competition) {
    const Invocation& a = run.args();
    auto ranking = openRanking(run, competition);
    const ResultFilterInput in{a.value(QStringLiteral("class")), a.value(QStringLiteral("nation")),
                               a.value(QStringLiteral("state"))};
    if (!in.isEmpty())
        ranking->applyFilter(in);
    // An empty result, for example a filter that matches no entry, is refused before any file name
    // is chosen or anything is written.
    if (ranking->entries().isEmpty())
        throw Refusal(nothingToExportMessage(run.english()));
    // Here --out names the workbook file itself, unlike export html, where it names a folder;
    // without it the file goes into the data folder under a name stamped with the current time.
    const QString path =
        a.has(QStringLiteral("out"))
            ? a.value(QStringLiteral("out"))
            : QDir(run.folder())
                  .filePath(workbookFileName(competition.name1, {}, QDateTime::currentDateTime()));
    // The workbook's contents are taken from the entries now; only the write to disk waits for the
    // commit.
    auto book = std::make_shared<const Workbook>(resultsWorkbook(ranking->entries()));
    // The workbook shows the places the ranking stores: it is written once they are committed.
    run.afterCommit([&run, book, path] {
        writeWorkbook(*book, path);
        run.notice(workbookNotice(path, true, run.english()));
    });
    return Done;
}

} // namespace

// Each entry gives the noun, the verb, the word pattern, the help text, the options, the least and
// most positional words, what the command needs, a flag and the handler, optionally paired with a
// check function; "flag" takes 2 and 2, so exactly ENTRY and one flag.
std::vector<CommandDef> resultCommands() {
    using N = CommandDef::Needs;
    const QString noun = QStringLiteral("results");
    return {
        {noun,
         "rank",
         {},
         "open the individual results: rank the competition, or one class, nation or state",
         {"class", "nation", "state", "shoot-off-order"},
         0,
         0,
         N::Database,
         true,
         rank},
        {noun,
         "all-classes",
         {},
         "rank class by class and list the whole competition grouped by class",
         {},
         0,
         0,
         N::Database,
         true,
         allClasses},
        {noun,
         "flag",
         "ENTRY S1|F1|SF1",
         "mark an entry for the shoot-off (S1), the final (F1) or the shoot-off after the "
         "final (SF1); --off clears the mark",
         {"off"},
         2,
         2,
         N::Database,
         true,
         {flag, checkFlag}},
        {"export",
         "xlsx",
         {},
         "write the individual results (the whole competition, or one class, nation or state) "
         "into an Excel workbook in the data folder, or the file --out names",
         {"class", "nation", "state", "out"},
         0,
         0,
         N::Database,
         true,
         exportWorkbook},
        {"export",
         "html",
         {},
         "write the result page of a class (--class C) or of all classes (--all-classes) into "
         "the data folder, or into --out DIR; --nation X and --state Y filter as in the window; "
         "prints the path written",
         {"class", "all-classes", "nation", "state", "out"},
         0,
         0,
         N::Database,
         true,
         {exportHtml, checkPageChoice}},
    };
}

} // namespace tallyvex::cli
