/*
 * Runs the commands that draw start numbers, form squads, clear squad fields and reorganise the
 * second day. Each handler opens the numbered entry list through openNumberedEntryList and hands
 * that cursor to one operation. It then reports the counts of the returned SquadingSummary, or the
 * bare number of entries cleared. lotsOf supplies the random source for drawing, sixes and
 * reorganising, and it is repeatable under --seed. The clearing and reorganising commands call
 * run.requireYes before changing anything.
 */
#include "arguments.h"
#include "command_groups.h"
#include "entry_list.h"
#include "exit_codes.h"

#include "data/cursor.h"
#include "data/tdm.h"
#include "entries/entry_operations.h"
#include "entries/squad_operations.h"

namespace tallyvex::cli {

namespace {

/// The lots of the command: --seed makes the drawing repeatable, else the clock seeds them.
DrawingLots lotsOf(const Run& run) {
    // Without --seed the default DrawingLots is used, so two runs can draw differently.
    if (!run.args().has(QStringLiteral("seed")))
        return DrawingLots();
    const qint64 seed =
        keyArgument(run.args().value(QStringLiteral("seed")), QStringLiteral("--seed"));
    // The seed must fit in 32 bits: 4294967295 is accepted, and 4294967296 is a usage error before
    // the cast.
    if (seed > 0xffffffffLL)
        throw UsageError(QStringLiteral("--seed takes a whole number up to 4294967295."));
    return DrawingLots(quint32(seed));
}

/// True (after saying so) when the competition has no entries to work on.
bool noEntries(Run& run, const SquadingSummary& s) {
    // A competition with no entries is not an error: the command prints a notice and still returns
    // Done.
    if (s.entries > 0)
        return false;
    run.notice(noEntriesMessage(run.english()));
    return true;
}

int drawCommand(Run& run, const OpenCompetition& competition) {
    Cursor& entries = openNumberedEntryList(run, competition);
    DrawingLots lots = lotsOf(run);
    // The drawing runs before the empty check, which reads its count from the summary the drawing
    // returns.
    const SquadingSummary s = drawStartNumbers(entries, lots);
    if (noEntries(run, s))
        return Done;
    run.notice(run.tr(QStringLiteral("Startnummern ausgelost: %1 von %2 Schützen erhielten eine "
                                     "Startnummer."),
                      QStringLiteral("Start numbers drawn: %1 of %2 shooters got a start "
                                     "number."))
                   .arg(s.numbersGiven)
                   .arg(s.entries));
    return Done;
}

/// The squad size of --size.
int squadSize(const Run& run) {
    if (!run.args().has(QStringLiteral("size")))
        throw UsageError(QStringLiteral("squads form needs --size K (shooters per squad, 1..6)."));
    // Any whole number is read; one the squads cannot take gets the window's refusal.
    const QString word = run.args().value(QStringLiteral("size"));
    // The full qint64 range is accepted here, so "--size 7" reaches the range refusal below, while
    // "--size x" gets the whole-number message.
    const qint64 size =
        wholeNumber(word, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(),
                    QStringLiteral("--size takes a whole number, not \"%1\".").arg(word));
    if (size < 1 || size > 6)
        throw Refusal(squadSizeRangeMessage());
    return int(size);
}

int formCommand(Run& run, const OpenCompetition& competition) {
    // The size is read before the entry list is opened, and squadSize is also this command's check
    // function.
    const int k = squadSize(run);
    Cursor& entries = openNumberedEntryList(run, competition);
    // Squads follow start-number order, so every entry needs a start number before any squad is
    // formed.
    if (!everyEntryHasAStartNumber(entries))
        throw Refusal(missingStartNumberMessage(run.english()));
    const SquadingSummary s = formSquads(entries, k);
    if (noEntries(run, s))
        return Done;
    run.notice(squadsFormedMessage(run.english()));
    run.notice(run.tr(QStringLiteral("%1 Rotten zu höchstens %2 Schützen."),
                      QStringLiteral("%1 squads of up to %2 shooters."))
                   .arg(s.squads)
                   .arg(k));
    return Done;
}

int sixesCommand(Run& run, const OpenCompetition& competition) {
    Cursor& entries = openNumberedEntryList(run, competition);
    DrawingLots lots = lotsOf(run);
    const SquadingSummary s = positionSquadsOfSix(entries, lots);
    if (noEntries(run, s))
        return Done;
    run.notice(run.tr(QStringLiteral("%1 Rotten zu sechs mit Rottenpositionen; %2 fehlende "
                                     "Startnummern vergeben."),
                      QStringLiteral("%1 squads of six with positions; %2 missing start "
                                     "numbers given."))
                   .arg(s.squads)
                   .arg(s.numbersGiven));
    return Done;
}

int clearCommand(Run& run, const OpenCompetition& competition, SquadField field) {
    Cursor& entries = openNumberedEntryList(run, competition);
    const QuestionText ask = clearQuestion(field);
    // The clear happens only after requireYes returns.
    run.requireYes(ask.title, ask.text);
    const int n = clearSquadField(entries, field);
    // The window's status line shows the bare number of entries cleared.
    run.notice(QString::number(n));
    return Done;
}

int reorganiseCommand(Run& run, const OpenCompetition& competition) {
    Cursor& entries = openNumberedEntryList(run, competition);
    const QuestionText ask = reorganisationQuestion();
    run.requireYes(ask.title, ask.text);
    run.notice(reorganisationStartsMessage());
    DrawingLots lots = lotsOf(run);
    // The notice that reorganisation starts is printed after the confirmation and before the lots
    // are drawn; with --seed the same lots repeat.
    reorganiseSecondDay(entries, lots);
    run.notice(reorganisationDoneMessage());
    return Done;
}

} // namespace

std::vector<CommandDef> squadCommands() {
    using N = CommandDef::Needs;
    // Builds one handler per SquadField, with the field captured by value, so the three clear
    // commands share clearCommand.
    const auto clear = [](SquadField field) {
        return [field](Run& run, const OpenCompetition& competition) {
            return clearCommand(run, competition, field);
        };
    };
    // The same layout as the other command tables; "squads form" pairs its handler with squadSize,
    // so a missing or bad --size fails before the entry list is opened.
    return {
        {"draw",
         "start-numbers",
         {},
         "draw the start numbers of the entries (presets above 0 are kept)",
         {"seed"},
         0,
         0,
         N::Database,
         true,
         drawCommand},
        {"squads",
         "form",
         {},
         "form squads of K shooters in start-number order (clears squad positions)",
         {"size"},
         0,
         0,
         N::Database,
         true,
         {formCommand, squadSize}},
        {"squads",
         "sixes",
         {},
         "squads of six with positions in start-number order (missing numbers drawn first)",
         {"seed"},
         0,
         0,
         N::Database,
         true,
         sixesCommand},
        {"clear",
         "start-numbers",
         {},
         "empty every start number (asks; answer with --yes)",
         {},
         0,
         0,
         N::Database,
         true,
         clear(SquadField::StartNumbers)},
        {"clear",
         "squad-positions",
         {},
         "empty every squad position (asks; answer with --yes)",
         {},
         0,
         0,
         N::Database,
         true,
         clear(SquadField::SquadPositions)},
        {"clear",
         "squads",
         {},
         "empty every squad number (asks; answer with --yes)",
         {},
         0,
         0,
         N::Database,
         true,
         clear(SquadField::Squads)},
        {"reorganise-second-day",
         {},
         {},
         "start numbers and squads of six by the first day's results (asks; --yes)",
         {"seed"},
         0,
         0,
         N::Database,
         true,
         reorganiseCommand},
    };
}

} // namespace tallyvex::cli
