/*
 * Handles the competitions commands: listing, showing, creating, deleting and choosing
 * competitions, and changing a competition's setup. Every handler works on the competition cursor,
 * which competitionList opens, sets to no index and refreshes, and which onCompetition moves to a
 * key or refuses on. A setup change goes through writeSetup, which checks each FIELD=VALUE word,
 * writes it and finally posts the row, and then takeSetup, which copies the row into the session.
 * The chosen competition is written to the folder's settings only after the commit, through
 * chooseAfterCommit. competitionCommands ties each command name to its handler, its word counts
 * and what it needs.
 */
#include "arguments.h"
#include "command_groups.h"
#include "exit_codes.h"
#include "field_values.h"
#include "listing.h"

#include "competitions/competition_setup.h"
#include "competitions/competition_store.h"
#include "data/cursor.h"
#include "data/errors.h"
#include "data/field_names.h"
#include "data/tdm.h"
#include "shell/selection_copy.h"
#include "shell/settings.h"

namespace tallyvex::cli {

namespace {

// Clearing the index name and refreshing means every caller starts from a freshly read list,
// whatever order or position an earlier step left on this shared cursor.
Cursor& competitionList(Run& run) {
    Cursor& c = run.tdm().T_COMPETITION();
    if (!c.isOpen())
        c.open();
    c.setIndexName({});
    c.refresh();
    return c;
}

/// The competition cursor on the row with that key; refuses when there is none.
Cursor& onCompetition(Run& run, qint64 key) {
    Cursor& c = competitionList(run);
    // A false result means no row has that key; the key is added to the stored message, so key 7
    // gives a refusal ending in "(competition 7)".
    if (!competition_store::moveToCompetition(c, key))
        throw Refusal(competition_store::noLongerStoredMessage(run.english()) +
                      run.tr(QStringLiteral(" (Wettkampf %1)"), QStringLiteral(" (competition %1)"))
                          .arg(key));
    return c;
}

// An empty second part leaves no trailing space, because the joined text is trimmed: "Club" and ""
// give "Club".
QString nameOf(const Cursor& c) {
    return QStringList{c.asString(fields::competition::BEZEICHNUNG1),
                       c.asString(fields::competition::BEZEICHNUNG2)}
        .join(QLatin1Char(' '))
        .trimmed();
}

/// Writes FIELD=VALUE words into the competition row by the setup's input rules.
void writeSetup(Run& run, Cursor& c, const QStringList& words) {
    for (const auto& [field, value] : assignments(words)) {
        // ISISSF is tested before the setup-field test so that it gets its own refusal; show still
        // lists it.
        if (field.compare(QLatin1String("ISISSF"), Qt::CaseInsensitive) == 0)
            throw Refusal(run.tr(QStringLiteral("ISISSF wird in den Wettkampfdaten nicht "
                                                "geändert; der gespeicherte Wert bleibt."),
                                 QStringLiteral("ISISSF is not changed in the competition setup; "
                                                "its stored value stays.")));
        if (!competition_setup::isSetupField(field))
            throw Refusal(
                run.tr(QStringLiteral("%1 ist kein Feld der Wettkampfdaten. Die Felder: "
                                      "%2."),
                       QStringLiteral("%1 is no field of the competition setup. The "
                                      "fields: %2."))
                    .arg(field, competition_setup::setupFields().join(QStringLiteral(", "))));
        // Each word is written as soon as it passes both tests; a refusal on a later word means
        // post below is never reached.
        competition_setup::writeSetupField(c, field, value, run.english());
        // Like every notice, this waits in the run's held output and is printed only once the
        // whole run has succeeded.
        if (const QString cut = cutNotice(*c.table().field(field), value, run.english());
            !cut.isEmpty())
            run.notice(cut);
    }
    // The row is posted once, after every word has been written.
    c.post();
}

/// Closing the setup: the row becomes the session's copy; no number of rounds refuses.
void takeSetup(Run& run, Cursor& c) {
    // By the time this check runs, writeSetup has already posted the row; the refusal comes
    // afterwards.
    if (c.isNull(fields::competition::ROUNDS))
        throw Refusal(
            errorText(ConversionError(competition_setup::emptyRoundsMessage(run.english()))));
    selectionCopy(c, run.session());
}

// Folder and key are captured by value because the step runs later, after the commit; remove
// passes 0 here so that a deleted competition is no longer chosen.
void chooseAfterCommit(Run& run, qint64 key) {
    const QString folder = run.folder();
    run.afterCommit([folder, key] { storeLastCompetition(folder, key); });
}

int list(Run& run) {
    const auto& columns = competition_store::competitionListColumns();
    cursorListing(competitionList(run), columns, run.english()).print(run, run.format());
    return Done;
}

int show(Run& run, const CompetitionIfAny& current) {
    // With no KEY word the key comes from the current competition; otherwise the first word is
    // read as KEY.
    const qint64 key = run.args().words.isEmpty()
                           ? current.need().key.value()
                           : keyArgument(run.args().words.first(), QStringLiteral("KEY"));
    Cursor& c = onCompetition(run, key);
    QStringList fields{tallyvex::fields::competition::LFN};
    fields += competition_setup::setupFields();
    // ISISSF is not a setup field, and writeSetup refuses it, yet show lists it, placed just
    // before REDO.
    fields.insert(fields.indexOf(QStringLiteral("REDO")), QStringLiteral("ISISSF"));
    Listing listing({QStringLiteral("field"), QStringLiteral("value")},
                    {run.tr(QStringLiteral("Feld"), QStringLiteral("Field")),
                     run.tr(QStringLiteral("Wert"), QStringLiteral("Value"))});
    // For json the competition becomes a single object keyed by field name, instead of the
    // field/value rows used for table and csv.
    if (run.format() == QLatin1String("json")) {
        // One object of the competition, by field name.
        Listing one(fields, fields);
        QVector<Listing::Cell> cells;
        for (const QString& f : fields)
            cells << fieldCell(c, f);
        one.addRow(cells);
        one.print(run, run.format());
        return Done;
    }
    for (const QString& f : fields) {
        Listing::Cell value = fieldCell(c, f);
        // In the field/value listing every value is left-aligned, whatever alignment fieldCell
        // chose.
        value.right = false;
        listing.addRow({{f, f, f}, value});
    }
    listing.print(run, run.format());
    return Done;
}

int create(Run& run) {
    Cursor& c = competitionList(run);
    // The key of the new row is taken before the setup is written, so the notice and the stored
    // choice both name it.
    const qint64 key = competition_store::createCompetition(c);
    writeSetup(run, c, run.args().words);
    takeSetup(run, c);
    // The choice is stored only after the commit, so a run that fails never leaves the settings
    // naming a competition the database does not hold.
    chooseAfterCommit(run, key);
    run.notice(run.tr(QStringLiteral("Wettkampf %1 angelegt und ausgewählt: %2"),
                      QStringLiteral("Competition %1 created and chosen: %2"))
                   .arg(key)
                   .arg(nameOf(c)));
    return Done;
}

int remove(Run& run) {
    // The command definition demands exactly one word, so first() always has a word to return.
    const qint64 key = keyArgument(run.args().words.first(), QStringLiteral("KEY"));
    Cursor& c = onCompetition(run, key);
    const QuestionText ask = competition_store::deleteCompetitionQuestion(run.english());
    // Without --yes the run stops here, before deleteCompetition is reached.
    run.requireYes(ask.title, ask.text);
    competition_store::deleteCompetition(c);
    // A competition deleted is chosen no more; its entries stay under a key never given again.
    if (readLastCompetition(run.folder()) == key)
        chooseAfterCommit(run, 0);
    run.notice(
        run.tr(QStringLiteral("Wettkampf %1 gelöscht."), QStringLiteral("Competition %1 deleted."))
            .arg(key));
    return Done;
}

int use(Run& run) {
    const qint64 key = keyArgument(run.args().words.first(), QStringLiteral("KEY"));
    Cursor& c = onCompetition(run, key);
    // use posts nothing: it copies the row into the session and stores the choice after the
    // commit.
    selectionCopy(c, run.session());
    chooseAfterCommit(run, key);
    run.notice(run.tr(QStringLiteral("Ausgewählter Wettkampf: %1 (%2)"),
                      QStringLiteral("Competition selected: %1 (%2)"))
                   .arg(nameOf(c))
                   .arg(key));
    return Done;
}

int set(Run& run) {
    QStringList words = run.args().words;
    // takeFirst leaves only the FIELD=VALUE words; the command demands at least two words, so
    // there is always a KEY.
    const qint64 key = keyArgument(words.takeFirst(), QStringLiteral("KEY"));
    if (!competition_store::prepareCompetitionSetup(run.tdm(), key))
        onCompetition(run, key); // refuses
    // After a successful preparation the competition cursor is used as it is, without the refresh
    // that competitionList does.
    Cursor& c = run.tdm().T_COMPETITION();
    writeSetup(run, c, words);
    takeSetup(run, c);
    run.notice(run.tr(QStringLiteral("Wettkampf %1 gespeichert."),
                      QStringLiteral("Competition %1 stored."))
                   .arg(key));
    return Done;
}

} // namespace

// Each definition gives the noun, the verb, the argument synopsis, the help text, the options, the
// fewest and most words, what the command needs, a flag and the handler.
std::vector<CommandDef> competitionCommands() {
    using N = CommandDef::Needs;
    const QString noun = QStringLiteral("competitions");
    return {
        {noun, "list", {}, "list the stored competitions", {}, 0, 0, N::Database, false, list},
        {noun,
         "show",
         "[KEY]",
         "show the setup of a competition (default: the current one)",
         {},
         0,
         1,
         N::Database,
         false,
         // Without a KEY it shows the current competition.
         {show,
          {},
          [](const Invocation& a) {
              // show needs the current competition only when no KEY word is given.
              return a.words.isEmpty() ? CompetitionUse::Needed : CompetitionUse::None;
          }}},
        {noun,
         "create",
         "FIELD=VALUE...",
         "create a competition with its setup (ROUNDS is needed) and choose it",
         {},
         1,
         -1,
         N::Database,
         true,
         create},
        {noun,
         "delete",
         "KEY",
         "delete a competition (asks; answer with --yes)",
         {},
         1,
         1,
         N::Database,
         true,
         remove},
        {noun,
         "use",
         "KEY",
         "choose the competition the commands work on",
         {},
         1,
         1,
         N::Database,
         false,
         use},
        {noun,
         "set",
         "KEY FIELD=VALUE...",
         "change the setup of a competition",
         {},
         2,
         -1,
         N::Database,
         true,
         set},
    };
}

} // namespace tallyvex::cli
