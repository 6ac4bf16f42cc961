/*
 * Opens a competition's entry list numbered as the window numbers it, and moves it to an entry
 * named on the command line, refusing with a message in two languages when no entry has that key.
 */
#include "entry_list.h"
#include "arguments.h"
#include "exit_codes.h"

#include "data/cursor.h"
#include "entries/entry_operations.h"

namespace tallyvex::cli {

Cursor& openNumberedEntryList(Run& run, const OpenCompetition& competition) {
    Cursor& entries = prepareEntryList(run.tdm(), competition.key);
    // The count that renumberEntries returns becomes the session's entry count, so numbering and
    // count come from the same pass over the list.
    run.session().setEntryCount(renumberEntries(entries));
    return entries;
}

Cursor& onEntry(Run& run, Cursor& entries, const QString& word) {
    const qint64 key = keyArgument(word, QStringLiteral("ENTRY"));
    // A key the list lacks throws Refusal, with the message in the run's language and the key
    // filled in.
    if (!goToEntry(entries, key))
        throw Refusal(run.tr(QStringLiteral("Der Wettkampf hat keinen Eintrag mit dem Schlüssel "
                                            "%1."),
                             QStringLiteral("The competition has no entry with the key %1."))
                          .arg(key));
    return entries;
}

} // namespace tallyvex::cli
