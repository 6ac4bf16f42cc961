/*
 * Handles the entries commands of the open competition: listing, registering a shooter, deleting,
 * editing and renumbering entries. Every handler first opens the entry list through openEntryList,
 * which numbers it as the window does and then sorts it by --order, and works on that cursor.
 * Commands that change how many entries there are pass the new count through showEntryCount, which
 * stores it in the session and adds a notice. The list command later reads that stored count for
 * its count line. entryCommands ties each command to its words, its options and its handler.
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
#include "entries/entry_operations.h"

namespace tallyvex::cli {

namespace {

// This column is added in front for listing only; applyOrder gets entryListColumns without it.
const ListColumn kKeyColumn{fields::entry::AUTOINCREASE, "Schlüssel", "Key"};

QVector<ListColumn> listedColumns() {
    return QVector<ListColumn>{kKeyColumn} + entryListColumns();
}

/// The entry list as the window opens it, then in the order asked for with --order (a title
/// click, which does not renumber).
Cursor& openEntryList(Run& run, const OpenCompetition& competition) {
    Cursor& entries = openNumberedEntryList(run, competition);
    applyOrder(run, entries, entryListColumns());
    return entries;
}

void showEntryCount(Run& run, int count, bool afterRegistration) {
    // The count is stored in the session because list prints its count line from there, not from
    // the cursor.
    run.session().setEntryCount(count);
    run.notice(entryCountText(run.english(), count, afterRegistration));
}

int list(Run& run, const OpenCompetition& competition) {
    Cursor& entries = openEntryList(run, competition);
    cursorListing(entries, listedColumns(), run.english()).print(run, run.format());
    // The count line goes out only for table, so csv and json output stays pure data.
    if (run.format() == QLatin1String("table"))
        run.notice(entryCountText(run.english(), run.session().entryCount()));
    return Done;
}

int registerShooter(Run& run, const OpenCompetition& competition) {
    Cursor& entries = openEntryList(run, competition);
    // The command takes exactly one word, the shooter's key.
    const qint64 shooterKey = keyArgument(run.args().words.first(), QStringLiteral("SHOOTER"));
    Cursor& shooters = run.tdm().T_TEILNEHMER();
    if (!shooters.isOpen())
        shooters.open();
    // Setting the index and clearing any filter lets locate find every shooter, whatever filter an
    // earlier step left on this shared cursor.
    shooters.setIndexName(QStringLiteral("I_NACHNAME"));
    shooters.clearFilter();
    if (!shooters.locate(fields::shooter::Autoincrease, shooterKey))
        throw Refusal(run.tr(QStringLiteral("Die Schützendatenbank hat keinen Schützen mit dem "
                                            "Schlüssel %1."),
                             QStringLiteral("The shooter database has no shooter with the key %1."))
                          .arg(shooterKey));
    // A shooter already registered is refused before the class is looked at.
    if (shooterIsRegistered(run.tdm().db(), competition.key, shooterKey))
        throw Refusal(alreadyRegisteredMessage(run.english()));

    // The class is chosen from the class list, as in the class choice; none given leaves the
    // class of a list just opened: empty.
    QString className;
    if (run.args().has(QStringLiteral("class"))) {
        className = run.args().value(QStringLiteral("class"));
        Cursor& classes = run.tdm().T_CLASSES();
        if (!classes.isOpen())
            classes.open();
        QStringList known;
        // The known classes are collected in list order for the refusal text; contains compares
        // case-sensitively, so --class jugend is refused when the list holds only Jugend.
        for (classes.first(); !classes.eof(); classes.next())
            known << classes.asString(fields::classes::Klasse);
        if (!known.contains(className))
            throw Refusal(run.tr(QStringLiteral("Die Klasse \"%1\" steht nicht in der "
                                                "Klassenliste (%2)."),
                                 QStringLiteral("The class \"%1\" is not in the class list (%2)."))
                              .arg(className, known.join(QStringLiteral(", "))));
    }
    const CompetitionCopy& comp = competition.setup;
    // The fee comes from the competition's classes and fees for the chosen class; with no --class
    // an empty class name is passed.
    const RegisteredEntry done = registerEntry(entries, shooters, competition.key, className,
                                               feeOfClass(comp.klasse, comp.ng, className));
    shooters.close();
    // The cursor is moved to the new entry so the notice below reads that entry's names.
    goToEntry(entries, done.entryKey);
    run.notice(run.tr(QStringLiteral("Eintrag %1 angelegt: %2, %3"),
                      QStringLiteral("Entry %1 added: %2, %3"))
                   .arg(done.entryKey)
                   .arg(entries.asString(fields::entry::NACHNAME),
                        entries.asString(fields::entry::VORNAME)));
    showEntryCount(run, done.entryCount, true);
    return Done;
}

int deleteEntryCommand(Run& run, const OpenCompetition& competition) {
    Cursor& entries = onEntry(run, openEntryList(run, competition), run.args().words.first());
    const QuestionText ask = deleteEntryQuestion(run.english());
    run.requireYes(ask.title, ask.text);
    // When the delete gives back no count, a renumbering runs and its count is shown instead.
    const std::optional<int> left = deleteEntryAndRenumber(entries);
    showEntryCount(run, left ? *left : renumberEntries(entries), false);
    return Done;
}

int edit(Run& run, const OpenCompetition& competition) {
    QStringList words = run.args().words;
    Cursor& entries = onEntry(run, openEntryList(run, competition), words.takeFirst());
    QStringList editable;
    for (const ListColumn& c : entryDetailFields())
        editable << c.field;
    // edit is called once before the loop, so all the values go into one edit that is posted once
    // below.
    entries.edit();
    for (const auto& [field, value] : assignments(words)) {
        // Field names are matched without regard to case.
        if (!editable.contains(field, Qt::CaseInsensitive))
            throw Refusal(run.tr(QStringLiteral("%1 ist kein Feld der Teilnehmerdetails. Die "
                                                "Felder: %2."),
                                 QStringLiteral("%1 is no field of the shooter's details. The "
                                                "fields: %2."))
                              .arg(field, editable.join(QStringLiteral(", "))));
        const FieldDef& f = *entries.table().field(field);
        // As typed into the details: an empty number field is empty.
        entries.setValue(f.name,
                         f.isNumeric() && value.trimmed().isEmpty() ? QVariant() : QVariant(value));
        if (const QString cut = cutNotice(f, value, run.english()); !cut.isEmpty())
            run.notice(cut);
    }
    // The key is read before post, so the notice names the entry that was just edited.
    const qint64 key = entries.asInt(fields::entry::AUTOINCREASE);
    entries.post();
    run.notice(run.tr(QStringLiteral("Eintrag %1 gespeichert."), QStringLiteral("Entry %1 stored."))
                   .arg(key));
    return Done;
}

int renumber(Run& run, const OpenCompetition& competition) {
    Cursor& entries = openEntryList(run, competition);
    // renumberEntries returns the number of entries it numbered, and that number is what is shown.
    showEntryCount(run, renumberEntries(entries), false);
    return Done;
}

} // namespace

// Only list, register, delete and renumber accept --order; edit takes none.
std::vector<CommandDef> entryCommands() {
    using N = CommandDef::Needs;
    const QString noun = QStringLiteral("entries");
    return {
        {noun,
         "list",
         {},
         "list the entries of the competition (numbered as the window does)",
         {"order"},
         0,
         0,
         N::Database,
         true,
         list},
        {noun,
         "register",
         "SHOOTER",
         "register a shooter (by the shooter's key) for the competition",
         {"class", "order"},
         1,
         1,
         N::Database,
         true,
         registerShooter},
        {noun,
         "delete",
         "ENTRY",
         "delete an entry (asks; answer with --yes)",
         {"order"},
         1,
         1,
         N::Database,
         true,
         deleteEntryCommand},
        {noun,
         "edit",
         "ENTRY FIELD=VALUE...",
         "change an entry's details for this competition",
         {},
         2,
         -1,
         N::Database,
         true,
         edit},
        {noun,
         "renumber",
         {},
         "number the entries 1..N in the order given (last name)",
         {"order"},
         0,
         0,
         N::Database,
         true,
         renumber},
    };
}

} // namespace tallyvex::cli
