/*
 * Runs the "scores list", "scores set" and "scores series" commands on the score-entry cursor,
 * which prepareScoreEntry opens as the window does. The REDO setting of the competition decides
 * which writing command applies: set is refused when it is on, and series is refused when it is
 * off. Both writing commands locate the entry through onEntry and store the values on that cursor.
 * They then schedule a ScoreEvents announcement for after the commit and print a summary line of
 * the entry.
 */
#include "arguments.h"
#include "command_groups.h"
#include "exit_codes.h"
#include "listing.h"

#include "data/cursor.h"
#include "data/errors.h"
#include "data/field_names.h"
#include "data/tdm.h"
#include "data/values.h"
#include "scoring/score_checks.h"
#include "scoring/score_events.h"
#include "scoring/score_operations.h"
#include "scoring/totals_rule.h"

namespace tallyvex::cli {

namespace {

// Put in front of the listed score columns, so each row shows the key that set and series take as
// ENTRY.
const ListColumn kKeyColumn{fields::entry::AUTOINCREASE, "Schlüssel", "Key"};

/// The entry of the command line (its first word).
qint64 entryArgument(const Run& run) {
    // Also used as the check function of set and series in the command table, so a bad ENTRY word
    // fails before any cursor is opened.
    return keyArgument(run.args().words.first(), QStringLiteral("ENTRY"));
}

/// The score-entry cursor as the window opens it, on the entry of the command line.
std::unique_ptr<Cursor> onEntry(Run& run, const OpenCompetition& competition) {
    const qint64 key = entryArgument(run);
    auto t44 = prepareScoreEntry(run.tdm(), competition.key);
    // The cursor stays on the located entry; the caller edits that record.
    if (!t44->locate(fields::entry::AUTOINCREASE, key))
        throw Refusal(run.tr(QStringLiteral("Der Wettkampf hat keinen Eintrag mit dem Schlüssel "
                                            "%1."),
                             QStringLiteral("The competition has no entry with the key %1."))
                          .arg(key));
    return t44;
}

QString totalsLine(const Cursor& entry) {
    QStringList parts;
    for (const auto field : {fields::entry::TOTAL, fields::entry::TOTAL2, fields::entry::TOTAL3,
                             fields::entry::TOTAL4})
        parts << QStringLiteral("%1 %2").arg(QString(field)).arg(entry.asInt(field));
    return QStringLiteral("%1 %2, %3: %4")
        .arg(entry.asString(fields::entry::NACHNAME), entry.asString(fields::entry::VORNAME))
        .arg(entry.asInt(fields::entry::AUTOINCREASE))
        .arg(parts.join(QStringLiteral(", ")));
}

QString roundsLine(const Cursor& entry) {
    QStringList parts;
    // The round fields are R1 to R8, eight in all, matching the at most eight values series
    // accepts.
    for (int i = 1; i <= 8; ++i) {
        const QString f = QStringLiteral("R%1").arg(i);
        parts << f + QLatin1Char(' ') + entry.asString(f);
    }
    return parts.join(QStringLiteral(", "));
}

/// Tells the process's listeners about the stored score once the command's transaction is in.
void announceAfterCommit(Run& run, const OpenCompetition& open, const Cursor& entry) {
    const CompetitionKey competition = open.key;
    // The competition and the key are copied into the callback by value, so it does not depend on
    // the cursor still being open when the commit happens.
    const qint64 key = entry.asInt(fields::entry::AUTOINCREASE);
    run.afterCommit(
        [competition, key] { ScoreEvents::announce(competition, key, ScoreSource::Office); });
}

int list(Run& run, const OpenCompetition& competition) {
    auto t44 = prepareScoreEntry(run.tdm(), competition.key);
    const QVector<ListColumn> columns = scoreEntryColumns(competition.setup);
    // Sorting comes from applyOrder, which gets the run and so the --order option this command
    // accepts.
    applyOrder(run, *t44, columns);
    cursorListing(*t44, QVector<ListColumn>{kKeyColumn} + columns, run.english())
        .print(run, run.format());
    return Done;
}

int set(Run& run, const OpenCompetition& competition) {
    QStringList words = run.args().words;
    // The first word is ENTRY; what remains is the list of FIELD=VALUE assignments.
    words.removeFirst();
    auto t44 = onEntry(run, competition);
    if (competition.setup.REDO)
        throw Refusal(run.tr(QStringLiteral("In diesem Wettkampf mit Wiederholung werden die "
                                            "Runden als Serie erfasst: scores series ENTRY "
                                            "WERT..."),
                             QStringLiteral("This competition with repeated series takes its "
                                            "rounds as a series: scores series ENTRY VALUE...")));
    // Every change runs the totals rule at once, in the order given, as typing into the grid;
    // the first value the competition cannot hold refuses the whole command.
    TotalsOnChange rule(*t44);
    const ScoreLimits limits = scoreLimitsOf(run.tdm().db(), competition.key);
    // One edit spans the whole loop and a single post follows it, so a refusal part-way through
    // throws before post and none of the assignments is stored.
    t44->edit();
    for (const auto& [field, value] : assignments(words)) {
        // Only the columns of the result collection can be set.
        if (!isScoreEntryField(field))
            throw Refusal(run.tr(QStringLiteral("%1 ist keine Spalte der Ergebniserfassung."),
                                 QStringLiteral("%1 is no column of the result collection."))
                              .arg(field));
        const FieldDef& f = *t44->table().field(field);
        const QVariant typed =
            toStoredValue(f, value.trimmed().isEmpty() ? QVariant() : QVariant(value));
        checkScore(limits, f.name, typed, run.english());
        // The final shoot-off gets an extra check against the entry's current values; the field
        // marker in its message is replaced by the field's name.
        if (f.name == fields::entry::STECHENFINALE) {
            const QString refusal = finalShootOffRefusal(*t44, value, run.english());
            if (!refusal.isEmpty())
                throw Refusal(QString(refusal).replace(Error::fieldMark(), f.name));
        }
        t44->setValue(f.name, typed);
    }
    t44->post();
    announceAfterCommit(run, competition, *t44);
    run.notice(totalsLine(*t44));
    return Done;
}

int series(Run& run, const OpenCompetition& competition) {
    QStringList words = run.args().words;
    words.removeFirst();
    auto t44 = onEntry(run, competition);
    if (!competition.setup.REDO)
        throw Refusal(run.tr(QStringLiteral("Serien werden nur in einem Wettkampf mit "
                                            "Wiederholung erfasst; hier: scores set ENTRY R1=..."),
                             QStringLiteral("Series are taken only in a competition with "
                                            "repeated series; here: scores set ENTRY R1=...")));
    const SeriesInput in =
        readSeries(words, scoreLimitsOf(run.tdm().db(), competition.key), run.english());
    // badField indexes the values left after ENTRY was removed, so the message names the 1-based
    // position: a bad first value gives "(M1: "...")". Only the generic series error gets this
    // suffix; any other refusal is shown as readSeries wrote it.
    if (in.badField >= 0 && in.refusal == seriesInputError())
        throw Refusal(
            in.refusal +
            QStringLiteral(" (M%1: \"%2\")").arg(in.badField + 1).arg(words[in.badField]));
    if (in.badField >= 0)
        throw Refusal(in.refusal);
    storeSeries(*t44, in.rounds);
    announceAfterCommit(run, competition, *t44);
    run.notice(roundsLine(*t44));
    return Done;
}

} // namespace

// set takes at least ENTRY and one assignment with no upper bound (-1); series takes ENTRY and one
// to eight values, so from 2 to 9 words.
std::vector<CommandDef> scoreCommands() {
    using N = CommandDef::Needs;
    const QString noun = QStringLiteral("scores");
    return {
        {noun,
         "list",
         {},
         "list the results of the entries in start-number order",
         {"order"},
         0,
         0,
         N::Database,
         false,
         list},
        {noun,
         "set",
         "ENTRY FIELD=VALUE...",
         "type results into an entry; each change recomputes the totals (FIELD= empties)",
         {},
         2,
         -1,
         N::Database,
         true,
         {set, entryArgument}},
        {noun,
         "series",
         "ENTRY V1 [V2 ... V8]",
         "take a series of a competition with repeated series (stored largest first)",
         {},
         2,
         9,
         N::Database,
         true,
         {series, entryArgument}},
    };
}

} // namespace tallyvex::cli
