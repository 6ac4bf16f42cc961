#include "arguments.h"
#include "cli_app.h"
#include "command_groups.h"
#include "exit_codes.h"

#include "data/cursor_guards.h"
#include "data/errors.h"
#include "data/whole_file.h"
#include "printouts/printout_catalogue.h"
#include "reports/painter_backend.h"
#include "reports/report_json.h"
#include "shell/settings.h"

#include <QBuffer>
#include <QDir>
#include <cerrno>

namespace tallyvex::cli {

namespace {

/// The options of print itself: where the printout goes.
const QStringList& outputOptions() {
    static const QStringList names{"pdf", "png", "json", "dpi"};
    return names;
}

/// Refuses an option the printout does not take, so a mistyped or misplaced choice is never
/// silently ignored.
void checkPrintoutOptions(const Run& run, const PrintoutEntry& entry) {
    QStringList given;
    for (const QString& name : run.args().options.uniqueKeys())
        if (!isGlobalOption(name) && !outputOptions().contains(name))
            given << name;
    given.sort();
    const QStringList refused = entry.optionsNotTaken(given);
    if (refused.isEmpty())
        return;
    const QString takes = entry.options.isEmpty() ? QStringLiteral("it takes none")
                                                  : QStringLiteral("it takes --") +
                                                        entry.options.join(QStringLiteral(", --"));
    throw UsageError(QStringLiteral("print %1 does not take --%2; %3.")
                         .arg(entry.name, refused.join(QStringLiteral(", --")), takes));
}

/// The printout made as its entry says, for the competition of the run when it needs one.
RenderedReport makePrintout(Run& run, const CompetitionIfAny& competition,
                            const PrintoutEntry& entry) {
    PrintoutRequest request{run.tdm()};
    request.competition = competition.get();
    request.takeCompetition = [&competition]() -> const OpenCompetition& {
        return competition.need();
    };
    // A picture that cannot be read leaves its place empty; the printout is made all the same.
    for (const FileError& problem : run.session().loadPictures())
        run.complain(errorText(problem));
    request.context = run.session().reportContext();
    request.options = PrintoutOptions(run.args().options);
    request.rangeAddress = readRangeAddress(run.folder());
    request.warn = [&run](const QString& warning) { run.complain(warning); };
    return entry.render(request);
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

/// The resolution of the PNG pictures (--dpi).
double resolution(const Invocation& a) {
    return a.has(QStringLiteral("dpi"))
               ? decimalNumber(a.value(QStringLiteral("dpi")), 10, 1200,
                               QStringLiteral("--dpi takes a resolution of 10 to 1200."))
               : 150;
}

/// The printout named on the command line, checked with its options and where it goes, before
/// the competition is read; none when print only lists the printouts.
const PrintoutEntry* checkPrint(const Run& run) {
    const Invocation& a = run.args();
    if (a.words.isEmpty())
        return nullptr;
    const QString wanted = a.words.first();
    const PrintoutEntry* found = findPrintout(wanted);
    if (!found) {
        QStringList names;
        for (const PrintoutEntry& p : printoutCatalogue())
            names << p.name;
        throw noSuch(QStringLiteral("printout"), wanted, names);
    }
    checkPrintoutOptions(run, *found);
    if (!a.has(QStringLiteral("pdf")) && !a.has(QStringLiteral("png")) &&
        !a.has(QStringLiteral("json")))
        throw UsageError(QStringLiteral("print needs --pdf FILE, --png DIR or --json FILE."));
    resolution(a);
    return found;
}

/// What the printout named does with the competition, as its entry says.
CompetitionUse competitionOfPrintout(const Invocation& a) {
    using C = PrintoutEntry::Competition;
    const PrintoutEntry* entry = a.words.isEmpty() ? nullptr : findPrintout(a.words.first());
    if (!entry || entry->competition == C::NotUsed)
        return CompetitionUse::None;
    return entry->competition == C::Needed ? CompetitionUse::Needed : CompetitionUse::IfAny;
}

int print(Run& run, const CompetitionIfAny& competition) {
    const Invocation& a = run.args();
    if (a.words.isEmpty()) {
        for (const PrintoutEntry& p : printoutCatalogue())
            run.notice(p.name.leftJustified(22) + p.summary);
        return Done;
    }
    // Its name, options and --dpi were checked before the competition was read.
    const PrintoutEntry* found = findPrintout(a.words.first());
    const double dpi = resolution(a);

    // The printout is made, and what its passes store (places, tie-break keys) is committed,
    // before any file is written: a file never shows what the database does not hold.
    auto report = std::make_shared<const RenderedReport>(makePrintout(run, competition, *found));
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
    QStringList names;
    for (const PrintoutEntry& p : printoutCatalogue())
        names << p.name;
    return {{"print",
             {},
             "[NAME]",
             QStringLiteral("make a printout as PDF, PNG pictures or JSON data; NAME: %1 "
                            "(without NAME: list them with what each takes)")
                 .arg(names.join(QStringLiteral(", "))),
             outputOptions() + printoutOptionNames(),
             0,
             1,
             CommandDef::Needs::Database,
             true,
             {print, checkPrint, competitionOfPrintout}}};
}

} // namespace tallyvex::cli
