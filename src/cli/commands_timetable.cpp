/*
 * Implements the "timetable" commands for one competition's shooting slots: generating a day's
 * slots, showing them, setting or clearing a range cell, and listing a squad's shooting order for
 * a round. Every command except order first runs the timetable opening checks and resolves --day
 * against the competition setup. They then go through dayWithSlots, so show, set and clear also
 * create the day's slots when it has none. Options are checked in the order each handler reads
 * them, and any failed check throws before the database is changed.
 */
#include "arguments.h"
#include "command_groups.h"
#include "exit_codes.h"
#include "listing.h"

#include "data/competition_rounds.h"
#include "data/cursor.h"
#include "data/errors.h"
#include "data/field_names.h"
#include "data/tdm.h"
#include "timetable/timetable_operations.h"
#include "timetable/timetable_printout_entries.h"

#include <QJsonArray>

namespace tallyvex::cli {

namespace {

/// A whole-number option within limits; wrong usage when it is missing or no such number.
int numberOption(const Run& run, const QString& name, int low, int high) {
    // A missing option is a usage error that names the allowed range. A value out of range or not
    // a whole number also fails, for example "--range takes a whole number of 1 … 12, not "13"."
    if (!run.args().has(name))
        throw UsageError(QStringLiteral("--%1 is needed (%2 … %3).").arg(name).arg(low).arg(high));
    return int(wholeNumber(run.args().value(name), low, high,
                           QStringLiteral("--%1 takes a whole number of %2 … %3, not \"%4\".")
                               .arg(name)
                               .arg(low)
                               .arg(high)
                               .arg(run.args().value(name))));
}

/// The competition day of --day, which must exist in the setup.
CompetitionDay dayOption(const Run& run, const OpenCompetition& competition) {
    // The day is resolved by the shared printout option code against the setup's competition days.
    return tallyvex::dayOption(PrintoutOptions(run.args().options), competition.setup,
                               run.english());
}

/// The checks of opening the timetable; the highest squad when it may open.
int openTimetable(Run& run, const OpenCompetition& competition) {
    // Any outcome other than Ready refuses the command with the trimmed message from the check.
    const TimetableOpening opening =
        checkTimetableOpening(run.tdm(), competition.key, run.english());
    if (opening.outcome != TimetableOpening::Outcome::Ready)
        throw Refusal(opening.message.trimmed());
    return opening.highestSquad;
}

/// The day's slots, generated first when the day has none, as the window shows them.
QVector<TimetableSlot> dayWithSlots(Run& run, const OpenCompetition& competition,
                                    const CompetitionDay& day) {
    // Creates the day's slots from the day's start and the setup's round duration (Rundendauer)
    // when it has none. The slots are then read back.
    prepareTimetableDay(run.tdm(), competition.key, day.date, day.start,
                        competition.setup.Rundendauer);
    return daySlots(run.tdm(), competition.key, day.date);
}

/// The slot of --slot among the day's.
TimetableSlot slotOption(Run& run, const QVector<TimetableSlot>& slots) {
    return tallyvex::slotOption(PrintoutOptions(run.args().options), slots, run.english());
}

int generate(Run& run, const OpenCompetition& competition) {
    openTimetable(run, competition);
    const CompetitionDay day = dayOption(run, competition);
    // Checked before dayWithSlots may create slots, so the notice can tell an existing day from a
    // newly filled one.
    const bool had = !daySlots(run.tdm(), competition.key, day.date).isEmpty();
    const int n = int(dayWithSlots(run, competition, day).size());
    run.notice((had ? run.tr(QStringLiteral("%1 hat schon %2 Zeilen; nichts erzeugt."),
                             QStringLiteral("%1 already has %2 slots; nothing generated."))
                    : run.tr(QStringLiteral("%1: %2 Zeilen erzeugt."),
                             QStringLiteral("%1: %2 slots generated.")))
                   .arg(day.date.toString(QStringLiteral("dd.MM.yyyy")))
                   .arg(n));
    return Done;
}

int show(Run& run, const OpenCompetition& competition) {
    openTimetable(run, competition);
    const CompetitionDay day = dayOption(run, competition);
    QStringList fields{QStringLiteral("LFN"), QStringLiteral("DATUM"), QStringLiteral("BEGINN")};
    QStringList titles{QStringLiteral("LFN"), run.tr(QStringLiteral("Datum:"), "Date:"),
                       run.tr(QStringLiteral("Zeit:"), "Time:")};
    // Twelve range columns, keyed S1…S12, follow the key, date and time.
    for (int r = 1; r <= 12; ++r) {
        fields << QStringLiteral("S%1").arg(r);
        titles << run.tr(QStringLiteral("Stand %1"), QStringLiteral("Range%1:")).arg(r);
    }
    Listing listing(fields, titles);
    for (const TimetableSlot& s : dayWithSlots(run, competition, day)) {
        const QString key = QString::number(s.key);
        const QString date = s.date.toString(QStringLiteral("dd.MM.yyyy"));
        const QString time = s.start.toString(QStringLiteral("hh:mm"));
        QVector<Listing::Cell> cells{
            {key, s.key, key, true}, {date, date, date}, {time, time, time}};
        // One cell is appended per entry of s.cells, in order, after the three fixed cells.
        for (const QString& c : s.cells)
            cells.append({c, c, c});
        listing.addRow(cells);
    }
    listing.print(run, run.format());
    return Done;
}

int set(Run& run, const OpenCompetition& competition) {
    openTimetable(run, competition);
    const CompetitionDay day = dayOption(run, competition);
    const TimetableSlot slot = slotOption(run, dayWithSlots(run, competition, day));
    // Ranges run from 1 to 12, rounds from 1 to 8, and squads up to kHighestSquad. They are read
    // in this order, so the first bad option is the one reported.
    const int range = numberOption(run, QStringLiteral("range"), 1, 12);
    const int round = numberOption(run, QStringLiteral("round"), 1, 8);
    const int squad = numberOption(run, QStringLiteral("squad"), 1, kHighestSquad);
    // The same checks as a cell typed into the window's grid.
    const QString refusal =
        slotCellRefusal(run.tdm(), competition.key, competitionRounds(competition.setup),
                        CellPlace{slot.key, slot.date, slot.start, range},
                        slotCellText(squad, round), run.english());
    if (!refusal.isEmpty())
        throw Refusal(refusal);
    // Reached only when slotCellRefusal returned empty text, meaning the cell passed every check.
    setSlotCell(run.tdm(), slot.key, range, squad, round, run.english());
    // The notice reads "date time S<range> = <cell text>", with the same text that was stored.
    run.notice(QStringLiteral("%1 %2 S%3 = %4")
                   .arg(slot.date.toString(QStringLiteral("dd.MM.yyyy")),
                        slot.start.toString(QStringLiteral("hh:mm")))
                   .arg(range)
                   .arg(slotCellText(squad, round)));
    return Done;
}

int clear(Run& run, const OpenCompetition& competition) {
    openTimetable(run, competition);
    const CompetitionDay day = dayOption(run, competition);
    const TimetableSlot slot = slotOption(run, dayWithSlots(run, competition, day));
    const int range = numberOption(run, QStringLiteral("range"), 1, 12);
    clearSlotCell(run.tdm(), slot.key, range);
    // The trailing "=" with nothing after it shows the cell is now empty.
    run.notice(QStringLiteral("%1 %2 S%3 =")
                   .arg(slot.date.toString(QStringLiteral("dd.MM.yyyy")),
                        slot.start.toString(QStringLiteral("hh:mm")))
                   .arg(range));
    return Done;
}

int order(Run& run, const OpenCompetition& competition) {
    const CompetitionKey key = competition.key;
    const int squad = numberOption(run, QStringLiteral("squad"), 1, kHighestSquad);
    const int round = numberOption(run, QStringLiteral("round"), 1, 8);
    // A round the competition does not shoot has no sequence, an empty squad no order.
    const int rounds = competitionRounds(competition.setup);
    if (round > rounds)
        throw Refusal(roundNotShotMessage(round, rounds, run.english()));
    // A squad without entries is refused before any order is computed.
    if (!squadsWithEntries(run.tdm(), key).contains(squad))
        throw Refusal(run.tr(QStringLiteral("Rotte %1 hat keine Schützen."),
                             QStringLiteral("Squad %1 has no shooters."))
                          .arg(squad));
    // The round's sequence comes from SAR at index round − 1, so round 3 reads SAR[2]. The check
    // above keeps round within the competition's rounds.
    const QString sequence = competition.setup.SAR[size_t(round - 1)];
    const ShootingOrder o = shootingOrder(run.tdm(), key, squad, sequence);
    Listing listing(
        {QStringLiteral("place"), fields::entry::AUTOINCREASE, QStringLiteral("shooter")},
        {run.tr(QStringLiteral("Platz"), QStringLiteral("Place")), fields::entry::AUTOINCREASE,
         run.tr(QStringLiteral("Schütze"), QStringLiteral("Shooter"))});
    // Always lists six places. An entry of 0 means an empty place, shown as empty text and JSON
    // null.
    for (int k = 0; k < 6; ++k) {
        const QString place = QString::number(k + 1);
        const qint64 entry = o.places[size_t(k)];
        const QString entryText = entry ? QString::number(entry) : QString();
        listing.addRow({{place, k + 1, place, true},
                        {entryText, entry ? QJsonValue(entry) : QJsonValue(), entryText, true},
                        {o.lines[size_t(k)], o.lines[size_t(k)], o.lines[size_t(k)]}});
    }
    listing.print(run, run.format());
    // The warning is given after the listing is printed, when the order left any shooter off.
    if (!o.leftOff.isEmpty())
        run.complain(seventhShooterWarning(squad, o.leftOff, run.english()));
    return Done;
}

} // namespace

// No timetable command takes words, and every value comes from options.
std::vector<CommandDef> timetableCommands() {
    using N = CommandDef::Needs;
    const QString noun = QStringLiteral("timetable");
    return {
        {noun,
         "generate",
         {},
         "make the slots of a competition day that has none (--day D)",
         {"day"},
         0,
         0,
         N::Database,
         true,
         generate},
        {noun,
         "show",
         {},
         "list the slots of a day with the squad:round of each range (--day D)",
         {"day"},
         0,
         0,
         N::Database,
         true,
         show},
        {noun,
         "set",
         {},
         "place squad Q round R on a range of a slot (--day D --slot LFN --range N --squad Q "
         "--round R)",
         {"day", "slot", "range", "squad", "round"},
         0,
         0,
         N::Database,
         true,
         set},
        {noun,
         "clear",
         {},
         "empty a range of a slot (--day D --slot LFN --range N)",
         {"day", "slot", "range"},
         0,
         0,
         N::Database,
         true,
         clear},
        {noun,
         "order",
         {},
         "the six places of a squad in a round (--squad Q --round R)",
         {"squad", "round"},
         0,
         0,
         N::Database,
         false,
         order},
    };
}

} // namespace tallyvex::cli
