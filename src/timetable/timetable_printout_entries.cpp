#include "timetable_printout_entries.h"

#include "data/number_words.h"
#include "data/tdm.h"
#include "scoresheet_layouts.h"
#include "timetable_printouts.h"

namespace tallyvex {

namespace {

/// Names the cells a printout left out as unreadable, once.
void warnOfUnread(PrintoutRequest& request, const QVector<UnreadCell>& cells) {
    const QString message = unreadCellsMessage(cells, request.english());
    if (!message.isEmpty())
        request.warn(message);
}

/// The squads with more than six shooters, in one warning the office reads at once.
void warnOfOverfull(PrintoutRequest& request, const QStringList& warnings) {
    if (!warnings.isEmpty())
        request.warn(warnings.join(QLatin1Char('\n')));
}

/// The scoresheets of the timetable: one cell (--slot and --range) or a range column or the
/// whole day (--range left out). Warnings about overfull squads come once, at the end.
RenderedReport timetableScoresheets(PrintoutRequest& request, bool oneCell) {
    const OpenCompetition& competition = request.open();
    const PrintoutOptions& o = request.options;
    const CompetitionDay day = dayOption(o, competition.setup, request.english());
    const QVector<TimetableSlot> slots = daySlots(request.tdm, competition.key, day.date);
    const SheetSetting setting =
        sheetSetting(request.tdm, competition.key, competition.setup, competition.name1,
                     competition.name2, o.has(QStringLiteral("compak")), request.rangeAddress);
    ScoresheetPrint print;
    if (oneCell) {
        const TimetableSlot slot = slotOption(o, slots, request.english());
        print = scoresheetOfCell(request.tdm, setting, slot,
                                 o.number(QStringLiteral("range"), 1, 12), request.context);
        if (print.sheets == 0)
            throw PrintoutRefused(emptyCellMessage(request.english()));
    } else {
        const int range =
            o.has(QStringLiteral("range")) ? o.number(QStringLiteral("range"), 1, 12) : 0;
        print = scoresheetsOfSlots(request.tdm, setting, slots, range, request.context);
        if (print.sheets == 0) {
            // Cells that could not be read may be why nothing is filled: the office hears of
            // them with the refusal.
            warnOfUnread(request, print.unread);
            throw PrintoutRefused(
                range == 0
                    ? request.tr(QStringLiteral("Keine gefüllten Felder: kein Rottenzettel."),
                                 QStringLiteral("No filled cells: no scoresheet."))
                    : request.tr(QStringLiteral("Keine gefüllten Felder in diesem Stand."),
                                 QStringLiteral("No filled cells on this range.")));
        }
    }
    warnOfOverfull(request, print.warnings);
    warnOfUnread(request, print.unread);
    return print.report;
}

/// A scoresheet filled with the values given, or with --day the sheet of a timetable cell.
RenderedReport scoresheet(PrintoutRequest& request, bool sporting) {
    const PrintoutOptions& o = request.options;
    if (o.has(QStringLiteral("day")))
        return timetableScoresheets(request, true);
    const QStringList shooters = o.values(QStringLiteral("shooter"));
    if (shooters.size() > 6)
        throw PrintoutOptionError(QStringLiteral("A scoresheet has six places; --shooter was "
                                                 "given %1 times.")
                                      .arg(shooters.size()));
    // The competition name is the open competition's, when there is one and none is given.
    QString name = o.value(QStringLiteral("name"));
    if (!o.has(QStringLiteral("name")) && request.competition)
        name = QStringList{request.competition->name1, request.competition->name2}
                   .join(QLatin1Char(' '))
                   .trimmed();
    ScoresheetValues v;
    v.round = o.value(QStringLiteral("round"));
    v.squad = o.value(QStringLiteral("squad"));
    v.stand = o.value(QStringLiteral("stand"));
    v.date = o.value(QStringLiteral("date"));
    v.time = o.value(QStringLiteral("time"));
    for (qsizetype i = 0; i < shooters.size(); ++i)
        v.shooters[size_t(i)] = shooters[i];
    v.compname = name;
    v.dividingLines = o.has(QStringLiteral("lines"));
    std::unique_ptr<Scoresheet> sheet;
    if (sporting)
        sheet = std::make_unique<TCPS>();
    else
        sheet = std::make_unique<TScoresheet>();
    sheet->fill(v, request.context);
    return sheet->render(request.context);
}

/// The colour timetable of --day D; the cells left out as unreadable are named.
RenderedReport colourTimetable(PrintoutRequest& request) {
    const OpenCompetition& competition = request.open();
    const CompetitionDay day = dayOption(request.options, competition.setup, request.english());
    const QVector<TimetableSlot> slots = daySlots(request.tdm, competition.key, day.date);
    warnOfUnread(request, unreadCells(slots, 0));
    return printColourTimetable(request.tdm, slots, competition.setup.ISSPORTING, request.context);
}

/// The six print columns of --ranges (ranges 1 … 12, 0 for a column not printed), ranges 1 … 6
/// when it is left out, as the range dialog offers them.
PrintColumns printColumnsOption(const PrintoutOptions& options) {
    PrintColumns columns = kFirstSixRanges;
    if (!options.has(QStringLiteral("ranges")))
        return columns;
    const QString text = options.value(QStringLiteral("ranges"));
    const QStringList words = text.split(QLatin1Char(','));
    if (words.size() > 6)
        throw PrintoutOptionError(
            QStringLiteral("--ranges takes up to six ranges, not \"%1\".").arg(text));
    columns.fill(0);
    for (qsizetype k = 0; k < words.size(); ++k) {
        const auto range = wholeNumberOf(words[k], 0, 12);
        if (!range)
            throw PrintoutOptionError(QStringLiteral("--ranges takes ranges 0 … 12 separated by "
                                                     "commas (0: column not printed), not "
                                                     "\"%1\".")
                                          .arg(text));
        columns[size_t(k)] = int(*range);
    }
    return columns;
}

/// The timetable with shooters of --day D in the columns of --ranges, with the warnings about
/// overfull squads. The timetable window builds the work table itself (its warnings come
/// before the office chooses the columns) and hands it over built.
RenderedReport timetableWithShooters(PrintoutRequest& request) {
    const PrintColumns columns = printColumnsOption(request.options);
    const OpenCompetition& competition = request.open();
    const CompetitionDay day = dayOption(request.options, competition.setup, request.english());
    const QVector<TimetableSlot> slots = daySlots(request.tdm, competition.key, day.date);
    RenderedReport report;
    if (Cursor* built = request.heldRows<Cursor>()) {
        report = renderTimetableWithShooters(*built, columns, request.context);
    } else {
        TimetableWithShooters print = printTimetableWithShooters(
            request.tdm, competition.key, competition.setup, slots, columns, request.context);
        warnOfOverfull(request, print.warnings);
        report = std::move(print.report);
    }
    warnOfUnread(request, unreadCells(slots, 0));
    return report;
}

} // namespace

QString printColumnsWord(const PrintColumns& columns) {
    QStringList words;
    for (const int range : columns)
        words << QString::number(range);
    return words.join(QLatin1Char(','));
}

CompetitionDay dayOption(const PrintoutOptions& options, const CompetitionCopy& setup,
                         bool english) {
    const int d = options.number(QStringLiteral("day"), 1, 4);
    for (const CompetitionDay& day : competitionDays(setup))
        if (day.number == d)
            return day;
    throw PrintoutRefused(
        (english ? QStringLiteral("Day %1 has no date in the competition setup.")
                 : QStringLiteral("Tag %1 hat kein Datum in der Einrichtung des Wettkampfs."))
            .arg(d));
}

TimetableSlot slotOption(const PrintoutOptions& options, const QVector<TimetableSlot>& slots,
                         bool english) {
    const qint64 key = options.key(QStringLiteral("slot"));
    for (const TimetableSlot& s : slots)
        if (s.key == key)
            return s;
    throw PrintoutRefused((english ? QStringLiteral("The day has no slot %1.")
                                   : QStringLiteral("Der Tag hat keine Zeile %1."))
                              .arg(key));
}

const PrintoutEntries& timetablePrintouts() {
    using C = PrintoutEntry::Competition;
    const QStringList sheetValues{"round", "squad",   "stand", "date",
                                  "time",  "shooter", "name",  "lines"};
    static const PrintoutEntries entries{
        {"scoresheet",
         "the standard scoresheet with the values given, or of a timetable cell (--day D --slot "
         "LFN --range N [--compak])",
         sheetValues + QStringList{"day", "slot", "range", "compak"}, C::IfAny,
         [](PrintoutRequest& r) { return scoresheet(r, false); }},
        {"sporting-scoresheet", "the Compak Sporting scoresheet with the values given",
         sheetValues + QStringList{"day", "slot", "range", "compak"}, C::IfAny,
         [](PrintoutRequest& r) { return scoresheet(r, true); }},
        {"scoresheets",
         "the scoresheets of a day's timetable (--day D [--range N] [--compak])",
         {"day", "range", "compak"},
         C::Needed,
         [](PrintoutRequest& r) { return timetableScoresheets(r, false); }},
        {"colour-timetable",
         "the day's timetable with squads on the colours of their rounds (--day D)",
         {"day"},
         C::Needed,
         colourTimetable},
        {"timetable-shooters",
         "the day's timetable with the shooters of up to six ranges (--day D [--ranges "
         "1,2,0,0,0,0])",
         {"day", "ranges"},
         C::Needed,
         timetableWithShooters},
    };
    return entries;
}

} // namespace tallyvex
