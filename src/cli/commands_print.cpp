#include "cli_app.h"
#include "cli_context.h"

#include "data/cursor.h"
#include "data/cursor_guards.h"
#include "data/errors.h"
#include "data/tdm.h"
#include "data/whole_file.h"
#include "entries/entry_operations.h"
#include "entries/entry_printouts.h"
#include "masterdata/address_labels.h"
#include "masterdata/masterdata_lists.h"
#include "masterdata/shooter_history.h"
#include "reports/painter_backend.h"
#include "reports/report_engine.h"
#include "reports/report_json.h"
#include "reports/row_source.h"
#include "results/final_sheets.h"
#include "results/result_lists.h"
#include "results/result_operations.h"
#include "statistics/competition_statistics.h"
#include "timetable/scoresheet_layouts.h"

#include <QBuffer>
#include <QDir>
#include <cerrno>

namespace tallyvex::cli {

namespace {

/// What every printout takes from the run: language, pictures, name lines, web address.
ReportContext printContext(Run& run) {
    // A picture that cannot be read leaves its place empty; the printout is made all the same.
    for (const FileError& problem : run.session().loadPictures())
        run.complain(errorText(problem));
    return run.session().reportContext();
}

/// The context of a printout headed by the competition's name lines.
ReportContext competitionContext(Run& run) {
    const OpenCompetition& competition = run.competition();
    ReportContext context = printContext(run);
    context.nameLine1 = competition.name1;
    context.nameLine2 = competition.name2;
    return context;
}

RenderedReport addressLabels(Run& run, AddressList list) {
    Cursor& c =
        list == AddressList::Shooters ? prepareShooterList(run.tdm()) : prepareClubList(run.tdm());
    applyOrder(run, c, list == AddressList::Shooters ? shooterListColumns() : clubListColumns());
    auto layout = addressLabelLayout(list);
    const ReportContext context = printContext(run);
    CursorRows rows(c);
    return renderReport(*layout, &rows, context);
}

RenderedReport scoresheet(Run& run, bool sporting) {
    const Invocation& a = run.args();
    // With a day the sheet comes from the timetable's cell; without, from the values given.
    if (a.has(QStringLiteral("day")))
        return timetableScoresheets(run, printContext(run), true);
    const QStringList shooters = a.values(QStringLiteral("shooter"));
    if (shooters.size() > 6)
        throw UsageError(QStringLiteral("A scoresheet has six places; --shooter was given %1 "
                                        "times.")
                             .arg(shooters.size()));
    // The competition name is the current competition's, when one is chosen and none given.
    QString name = a.value(QStringLiteral("name"));
    if (!a.has(QStringLiteral("name")))
        if (const OpenCompetition* competition = run.competitionIfAny())
            name = QStringList{competition->name1, competition->name2}
                       .join(QLatin1Char(' '))
                       .trimmed();
    ScoresheetValues v;
    v.round = a.value(QStringLiteral("round"));
    v.squad = a.value(QStringLiteral("squad"));
    v.stand = a.value(QStringLiteral("stand"));
    v.date = a.value(QStringLiteral("date"));
    v.time = a.value(QStringLiteral("time"));
    for (qsizetype i = 0; i < shooters.size(); ++i)
        v.shooters[size_t(i)] = shooters[i];
    v.compname = name;
    v.dividingLines = a.has(QStringLiteral("lines"));
    const ReportContext context = printContext(run);
    std::unique_ptr<Scoresheet> sheet;
    if (sporting)
        sheet = std::make_unique<TCPS>();
    else
        sheet = std::make_unique<TScoresheet>();
    sheet->fill(v, context);
    return sheet->render(context);
}

/// A result list as the results window prints it: the window opened, ranked within the class
/// (and nation) given, and the list made over its rows.
RenderedReport resultList(Run& run, ResultList list) {
    const Invocation& a = run.args();
    const CompetitionKey key = run.competition().key;
    const ResultListTexts texts{a.value(QStringLiteral("class")),
                                a.value(QStringLiteral("nation"))};
    if (resultListNeedsClass(list) && texts.klasse.isEmpty())
        throw Refusal(selectClassFirst(run.english()));
    IndividualRanking ranking(run.tdm(), key, run.competition().setup.REDO);
    ranking.open();
    if (resultListNeedsClass(list))
        ranking.applyFilter({texts.klasse, texts.nation, a.value(QStringLiteral("state"))});
    const ReportContext context = printContext(run);
    return renderResultList(ranking, list, run.competition().setup, texts, context);
}

/// The results window as it opens, ranked within the class, nation and state given.
std::unique_ptr<IndividualRanking> rankedEntries(Run& run) {
    const Invocation& a = run.args();
    auto ranking = std::make_unique<IndividualRanking>(run.tdm(), run.competition().key,
                                                       run.competition().setup.REDO);
    ranking->open();
    const ResultFilterInput in{a.value(QStringLiteral("class")), a.value(QStringLiteral("nation")),
                               a.value(QStringLiteral("state"))};
    if (!in.isEmpty())
        ranking->applyFilter(in);
    return ranking;
}

/// A sheet of the results grid's pop-up menu over the ranked rows.
RenderedReport finalSheet(Run& run, FinalSheet sheet) {
    auto ranking = rankedEntries(run);
    const ReportContext context = printContext(run);
    return renderFinalSheets(
        finalSheetValues(ranking->entries(), sheet, run.competition().name1,
                         fiftyClaysPerRound(run.tdm().db(), run.competition().key)),
        context);
}

RenderedReport shootOffSheet(Run& run) {
    const QString which = run.args().value(QStringLiteral("flag")).toUpper();
    if (which == QLatin1String("S1"))
        return finalSheet(run, FinalSheet::ShootOffBeforeFinal);
    if (which == QLatin1String("SF1"))
        return finalSheet(run, FinalSheet::ShootOffAfterFinal);
    throw UsageError(QStringLiteral("print shoot-off-sheet needs --flag S1 (before the final) or "
                                    "--flag SF1 (after the final)."));
}

RenderedReport finalBackNumbers(Run& run) {
    auto ranking = rankedEntries(run);
    const ReportContext context = printContext(run);
    return renderFinalistBackNumbers(ranking->entries(), context);
}

/// The entries as the entry list shows them: the competition's entries on the shared cursor.
Cursor& entryList(Run& run) {
    return prepareEntryList(run.tdm(), run.competition().key);
}

/// Every entry's back number by start number, or with --entry K the one of that entry, printed
/// the way the entry list's context menu prints it.
RenderedReport backNumbers(Run& run) {
    const Invocation& a = run.args();
    const BackNumberPaper paper =
        a.has(QStringLiteral("landscape")) ? BackNumberPaper::Landscape : BackNumberPaper::Portrait;
    Cursor& entries = entryList(run);
    const ReportContext context = printContext(run);
    if (!a.has(QStringLiteral("entry")))
        return printBackNumbers(entries, paper, context);
    const qint64 key = keyArgument(a.value(QStringLiteral("entry")), "--entry");
    if (!goToEntry(entries, key))
        throw Refusal(run.tr(QStringLiteral("Der Wettkampf hat keinen Teilnehmer %1."),
                             QStringLiteral("The competition has no entry %1."))
                          .arg(key));
    RenderedReport report;
    withOnlyEntry(entries, key,
                  [&] { report = renderBackNumbers(backNumbersOf(entries), paper, context); });
    return report;
}

RenderedReport starterList(Run& run) {
    Cursor& entries = entryList(run);
    return printStarterList(entries, printContext(run));
}

/// The history of the shooter with the key of --shooter KEY.
RenderedReport shooterHistory(Run& run) {
    if (!run.args().has(QStringLiteral("shooter")))
        throw UsageError(QStringLiteral("print shooter-history needs --shooter KEY."));
    const qint64 key = keyArgument(run.args().value(QStringLiteral("shooter")), "--shooter");
    const ShooterHistory history = readShooterHistory(run.tdm().db(), key);
    if (!history.shooterFound && history.lines.isEmpty())
        throw Refusal(run.tr(QStringLiteral("Es gibt keinen Schützen %1 und keine Meldung mit "
                                            "diesem Schlüssel."),
                             QStringLiteral("There is no shooter %1 and no entry with that "
                                            "key."))
                          .arg(key));
    return renderShooterHistory(history, printContext(run));
}

struct Printout {
    QString name;
    QString summary;
    std::function<RenderedReport(Run&)> render;
};

const std::vector<Printout>& printouts() {
    static const std::vector<Printout> list{
        {"shooter-labels", "address labels of the shooter database (--order FIELD)",
         [](Run& r) { return addressLabels(r, AddressList::Shooters); }},
        {"club-labels", "address labels of the clubs (--order FIELD)",
         [](Run& r) { return addressLabels(r, AddressList::Clubs); }},
        {"shooter-history", "a shooter's results over every competition (--shooter KEY)",
         shooterHistory},
        {"scoresheet", "the standard scoresheet with the values given, or of a timetable cell",
         [](Run& r) { return scoresheet(r, false); }},
        {"sporting-scoresheet", "the Compak Sporting scoresheet with the values given",
         [](Run& r) { return scoresheet(r, true); }},
        {"results-a4", "the result list of a class on A4 (--class C [--nation X] [--state S])",
         [](Run& r) { return resultList(r, ResultList::ClassA4); }},
        {"results-a3", "the result list of a class on A3 (--class C [--nation X] [--state S])",
         [](Run& r) { return resultList(r, ResultList::ClassA3); }},
        {"results-all", "the result list of all classes on A4",
         [](Run& r) { return resultList(r, ResultList::AllClasses); }},
        {"scoresheets", "the scoresheets of a day's timetable (--day D [--range N] [--compak])",
         [](Run& r) { return timetableScoresheets(r, printContext(r), false); }},
        {"colour-timetable",
         "the day's timetable with squads on the colours of their rounds "
         "(--day D)",
         [](Run& r) { return colourTimetable(r, competitionContext(r)); }},
        {"timetable-shooters",
         "the day's timetable with the shooters of up to six ranges "
         "(--day D [--ranges 1,2,0,0,0,0])",
         [](Run& r) { return timetableWithShooters(r, competitionContext(r)); }},
        {"back-numbers", "the back numbers by start number ([--landscape] [--entry KEY])",
         backNumbers},
        {"starter-list", "every entry by start number, squad under squad", starterList},
        {"shoot-off-sheet",
         "the scoresheet of the shoot-off before (--flag S1) or after (--flag SF1) the final "
         "([--class C] [--nation X] [--state Y])",
         shootOffSheet},
        {"final-sheet", "the scoresheet of the finalists (flag F1) ([--class C] ...)",
         [](Run& r) { return finalSheet(r, FinalSheet::Final); }},
        {"final-back-numbers",
         "the finalists' back numbers, the best qualifier wearing the highest ([--class C] ...)",
         finalBackNumbers},
        {"class-statistics", "the class statistics of the competition (Wettkampfstatistik I.)",
         [](Run& r) {
             const ClassStatistics s = computeClassStatistics(r.tdm().db(), r.competition().key);
             return renderClassStatistics(s, printContext(r));
         }},
        {"nation-statistics", "the nation statistics of the competition (Wettkampfstatistik II.)",
         [](Run& r) {
             const NationStatistics s = computeNationStatistics(r.tdm().db(), r.competition().key);
             return renderNationStatistics(s, printContext(r));
         }},
        {"team-list", "the teams with their members",
         [](Run& r) { return teamListPrintout(r, competitionContext(r)); }},
        {"team-receipt", "the receipts of the team fee, one page a team (--team TEAM: one)",
         [](Run& r) { return teamReceiptPrintout(r, competitionContext(r)); }},
        {"team-results", "the team result list after an evaluation ([--country X] [--class C])",
         [](Run& r) { return teamResultsPrintout(r, competitionContext(r)); }},
        {"fee-account", "the fee account of the fee tab (after the fee walk)",
         [](Run& r) { return feeAccountPrintout(r, competitionContext(r)); }},
        {"receipts", "the fee receipts, one page per entry (--entry K: that entry only)",
         [](Run& r) { return receiptsPrintout(r, competitionContext(r)); }},
        {"starter-list-fees", "the starter list with the stored fees",
         [](Run& r) { return starterListWithFeesPrintout(r, competitionContext(r)); }},
    };
    return list;
}

/// The pages as PNG pictures in dir, named after the printout and numbered. Every page is
/// written and flushed under a temporary name first and they get their names only when all
/// are on the disk, so a full disk leaves no cut page under a page's name.
void writePngPages(const RenderedReport& report, const QString& name, const QString& dir,
                   double dpi) {
    if (!QDir().mkpath(dir))
        throw notWritten(dir, fileErrorCause(errno));
    std::vector<std::pair<QString, QString>> written; // part, final name
    ScopeExit removeParts([&written] {
        for (const auto& [part, path] : written)
            QFile::remove(part);
    });
    for (int i = 0; i < int(report.pages.size()); ++i) {
        const QString path = QDir(dir).filePath(
            QStringLiteral("%1-%2.png").arg(name).arg(i + 1, 3, 10, QLatin1Char('0')));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!pageImage(report, i, dpi).save(&buffer, "PNG"))
            throw notWritten(path, inMessageLanguage(QStringLiteral("das Bild ließ sich nicht "
                                                                    "anlegen"),
                                                     QStringLiteral("the picture could not be "
                                                                    "made")));
        writePart(partPath(path), png, path);
        written.emplace_back(partPath(path), path);
    }
    for (const auto& [part, path] : written)
        replaceWithPart(part, path);
    removeParts.dismiss();
}

int print(Run& run) {
    const Invocation& a = run.args();
    if (a.words.isEmpty()) {
        for (const Printout& p : printouts())
            run.notice(p.name.leftJustified(22) + p.summary);
        return Done;
    }
    QStringList names;
    for (const Printout& p : printouts())
        names << p.name;
    const QString wanted = a.words.first();
    const auto found = std::find_if(printouts().begin(), printouts().end(),
                                    [&](const Printout& p) { return p.name == wanted; });
    if (found == printouts().end())
        throw noSuch(QStringLiteral("printout"), wanted, names);
    if (!a.has(QStringLiteral("pdf")) && !a.has(QStringLiteral("png")) &&
        !a.has(QStringLiteral("json")))
        throw UsageError(QStringLiteral("print needs --pdf FILE, --png DIR or --json FILE."));
    double dpi = 150;
    if (a.has(QStringLiteral("dpi"))) {
        bool ok = false;
        dpi = a.value(QStringLiteral("dpi")).toDouble(&ok);
        if (!ok || dpi < 10 || dpi > 1200)
            throw UsageError(QStringLiteral("--dpi takes a resolution of 10 to 1200."));
    }

    // The printout is made, and what its passes store (places, tie-break keys) is committed,
    // before any file is written: a file never shows what the database does not hold.
    auto report = std::make_shared<const RenderedReport>(found->render(run));
    // A printout without pages would still write one blank page.
    if (report->pages.empty())
        throw Refusal(
            run.tr(QStringLiteral("Nichts zu drucken: %1 hat keine Seiten; es wurde keine "
                                  "Datei geschrieben."),
                   QStringLiteral("Nothing to print: %1 has no pages; no file was "
                                  "written."))
                .arg(found->name));
    const QString name = found->name;
    run.afterCommit([&run, report, name, dpi] {
        const Invocation& a = run.args();
        const int pages = int(report->pages.size());
        const QString written = run.tr(QStringLiteral("%1 geschrieben: %2 (Seiten: %3)"),
                                       QStringLiteral("%1 written: %2 (pages: %3)"));
        if (a.has(QStringLiteral("pdf"))) {
            const QString path = a.value(QStringLiteral("pdf"));
            writePdf(*report, path);
            run.notice(written.arg(QStringLiteral("PDF"), path).arg(pages));
        }
        if (a.has(QStringLiteral("png"))) {
            const QString dir = a.value(QStringLiteral("png"));
            writePngPages(*report, name, dir, dpi);
            run.notice(written.arg(QStringLiteral("PNG"), dir).arg(pages));
        }
        if (a.has(QStringLiteral("json"))) {
            const QString path = a.value(QStringLiteral("json"));
            const QByteArray json = reportJson(*report);
            if (path == QLatin1String("-")) {
                run.write(QString::fromUtf8(json));
            } else {
                writeWholeFile(path, json);
                run.notice(written.arg(QStringLiteral("JSON"), path).arg(pages));
            }
        }
    });
    return Done;
}

} // namespace

std::vector<CommandDef> printCommands() {
    return {
        {"print",
         {},
         "[NAME]",
         "make a printout as PDF, PNG pictures or JSON data; NAME: shooter-labels, "
         "club-labels, shooter-history, scoresheet (of a timetable cell with --day --slot --range "
         "[--compak]), "
         "sporting-scoresheet, scoresheets, results-a4, results-a3, results-all, "
         "colour-timetable, timetable-shooters, back-numbers, starter-list, shoot-off-sheet, "
         "final-sheet, final-back-numbers, class-statistics, nation-statistics, team-list, "
         "team-receipt, team-results, fee-account, receipts, starter-list-fees (without NAME: "
         "list them)",
         {"pdf",    "png",     "json",      "dpi",   "order", "round",   "squad", "stand", "date",
          "time",   "shooter", "name",      "lines", "class", "nation",  "day",   "slot",  "range",
          "compak", "ranges",  "landscape", "entry", "team",  "country", "state", "flag"},
         0,
         1,
         CommandDef::Needs::Database,
         true,
         print}};
}

} // namespace tallyvex::cli
