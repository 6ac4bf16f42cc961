/*
 * Registers the shooter and club commands: list, add, edit and export-addresses for both, and
 * history and import for shooters only. A MasterList value holds what differs between the two
 * lists: the address list kind, the key field, the column set and the function that prepares the
 * list cursor. Each command lambda receives one of the two constants by reference. Add and edit
 * both start from the prepared cursor, put it into append or edit state, and hand the FIELD=VALUE
 * words to writeFields, which checks them against the list's columns and posts the row.
 */
#include "arguments.h"
#include "command_groups.h"
#include "exit_codes.h"
#include "field_values.h"
#include "listing.h"

#include "data/cursor.h"
#include "data/errors.h"
#include "data/field_names.h"
#include "data/tdm.h"
#include "masterdata/address_export.h"
#include "masterdata/masterdata_lists.h"
#include "masterdata/shooter_history.h"
#include "masterdata/shooter_import.h"

#include <QFile>

namespace tallyvex::cli {

namespace {

/// What tells the shooter and the club commands apart.
struct MasterList {
    // Chooses the address file and format that export-addresses writes for this list.
    AddressList list;
    // The field holding a row's key: list shows it as the first column, add reports the new row's
    // key from it, and edit finds the row by it.
    QString keyField;
    // The list's columns. They set both what list shows after the key and the only fields that add
    // and edit accept.
    const QVector<ListColumn>& (*columns)();
    // Gives the cursor over the list; every command here starts from it.
    Cursor& (*prepare)(TDM&);
};

// Shooters are keyed by their autoincrement field, clubs by Lfn.
const MasterList kShooters{AddressList::Shooters, fields::shooter::Autoincrease, shooterListColumns,
                           prepareShooterList};
const MasterList kClubs{AddressList::Clubs, QStringLiteral("Lfn"), clubListColumns,
                        prepareClubList};

// Applies --order against the list's own columns, so list and export-addresses give their rows in
// the same order.
Cursor& openList(Run& run, const MasterList& m) {
    Cursor& c = m.prepare(run.tdm());
    applyOrder(run, c, m.columns());
    return c;
}

// Puts the key column, titled "Schlüssel" or "Key", in front of the list's columns so every row
// shows the key that edit and history take.
int list(Run& run, const MasterList& m) {
    const QVector<ListColumn> columns =
        QVector<ListColumn>{{m.keyField, QStringLiteral("Schlüssel"), QStringLiteral("Key")}} +
        m.columns();
    cursorListing(openList(run, m), columns, run.english()).print(run, run.format());
    return Done;
}

// The text doubles as the cell's JSON string; the cell is left-aligned unless right is set.
Listing::Cell textCell(const QString& text, bool right = false) {
    return {text, QJsonValue(text), text, right};
}

// An absent number gives an empty text and a JSON null instead of 0; number cells are always
// right-aligned, e.g. 7 gives "7" and JSON 7.
Listing::Cell numberCell(std::optional<int> n) {
    const QString text = n ? QString::number(*n) : QString();
    return {text, n ? QJsonValue(*n) : QJsonValue(), text, true};
}

// Zero or less counts as no value, so an unplaced entry shows an empty cell: placed(0) gives none,
// placed(3) gives 3.
std::optional<int> placed(int n) {
    return n > 0 ? std::optional<int>(n) : std::nullopt;
}

/// A shooter's competitions, newest first, with the same columns as the window.
int history(Run& run) {
    const qint64 key = keyArgument(run.args().words.first(), QStringLiteral("KEY"));
    const ShooterHistory h = readShooterHistory(run.tdm().db(), key);
    // Refuses only when there is neither a shooter row nor any entry line: entries that carry the
    // key without a shooter row are still listed.
    if (!h.shooterFound && h.lines.isEmpty())
        throw Refusal(run.tr(QStringLiteral("Es gibt keinen Schützen %1 und keine Meldung mit "
                                            "diesem Schlüssel."),
                             QStringLiteral("There is no shooter %1 and no entry with that "
                                            "key."))
                          .arg(key));
    // The field names stay the same in either language; only the titles change with --english.
    QStringList fields{"competition", "date", "name1", "name2", "discipline", "class"};
    QStringList titles =
        run.english() ? QStringList{"Competition", "Date", "Name", "Name 2", "Discipline", "Class"}
                      : QStringList{"Wettkampf", "Datum", "Name", "Name 2", "Disziplin", "Klasse"};
    // Always eight round columns R1 to R8, however many rounds a competition has.
    for (int i = 1; i <= 8; ++i) {
        fields << QStringLiteral("R%1").arg(i);
        titles << QStringLiteral("R%1").arg(i);
    }
    fields << "TOTAL"
           << "FINALE"
           << "PLATZIERUNG"
           << "realfinalpos"
           << "STARTNUMMER";
    titles << "Total" << (run.english() ? "Final" : "Finale") << (run.english() ? "Place" : "Platz")
           << (run.english() ? "List" : "Liste") << (run.english() ? "Bib" : "StNr.");
    Listing listing(fields, titles);
    for (const HistoryLine& l : h.lines) {
        QVector<Listing::Cell> cells{
            numberCell(int(l.competitionKey)),
            textCell(l.date.isValid() ? l.date.toString(QStringLiteral("dd.MM.yyyy")) : QString()),
            textCell(l.name1),
            textCell(l.name2),
            textCell(l.discipline),
            textCell(l.klasse)};
        // Rounds past the entry's count stay empty: with 6 rounds, R7 and R8 are blank.
        for (int i = 0; i < 8; ++i)
            cells << numberCell(i < l.rounds ? l.round[size_t(i)] : std::nullopt);
        // Place, list position and start number pass through placed, so a 0 shows as empty; total
        // and final are shown as they are.
        cells << numberCell(l.total) << numberCell(l.finale) << numberCell(placed(l.classPlace))
              << numberCell(placed(l.listPosition)) << numberCell(placed(l.startNumber));
        listing.addRow(cells);
    }
    listing.print(run, run.format());
    // The summaries per discipline and the note on entries without a key appear only in table
    // format, so CSV and JSON output holds the rows alone.
    if (run.format() == QLatin1String("table")) {
        for (const DisciplineSummary& d : h.disciplines) {
            QStringList trend;
            for (int t : d.trend)
                trend << QString::number(t);
            run.notice(
                run.tr(QStringLiteral("%1: %2 Wettkämpfe, bestes Total %3, Mittel je "
                                      "Serie %4, letzte fünf: %5"),
                       QStringLiteral("%1: %2 competitions, best total %3, mean per "
                                      "round %4, last five: %5"))
                    .arg(d.discipline)
                    .arg(d.competitions)
                    .arg(d.bestTotal)
                    .arg(historyMean(d.meanPerRound, run.english()), trend.join(QLatin1Char(' '))));
        }
        if (const QString note = entriesWithoutKeyNote(h, run.english()); !note.isEmpty())
            run.notice(note);
    }
    return Done;
}

/// Writes FIELD=VALUE words into the row being edited, as typed into the window's fields.
void writeFields(Run& run, Cursor& c, const MasterList& m, const QStringList& words) {
    // Only the list's columns can be written; any other field name refuses the whole command.
    QStringList editable;
    for (const ListColumn& col : m.columns())
        editable << col.field;
    for (const auto& [field, value] : assignments(words)) {
        // The name is compared without regard to case; the table's own spelling, f.name, is then
        // the one stored.
        if (!editable.contains(field, Qt::CaseInsensitive))
            throw Refusal(run.tr(QStringLiteral("%1 ist kein Feld der Liste. Die Felder: %2."),
                                 QStringLiteral("%1 is no field of the list. The fields: %2."))
                              .arg(field, editable.join(QStringLiteral(", "))));
        const FieldDef& f = *c.table().field(field);
        // A birth date is parsed by typedBirthDate; every other value is stored as typed.
        if (f.name == fields::shooter::Geburtsdatum)
            c.setValue(f.name, typedBirthDate(value, f.name));
        else
            c.setValue(f.name, value);
        // The notice from cutNotice is passed on while the value is still stored.
        if (const QString cut = cutNotice(f, value, run.english()); !cut.isEmpty())
            run.notice(cut);
    }
    // Posted only after every word is applied: a refused field throws before this, and nothing of
    // the row is posted.
    c.post();
}

// Appends a new row and writes the words into it; the key is read after posting, so the notice
// shows the key the row was stored under.
int add(Run& run, const MasterList& m) {
    Cursor& c = m.prepare(run.tdm());
    c.append();
    writeFields(run, c, m, run.args().words);
    run.notice(run.tr(QStringLiteral("Angelegt mit dem Schlüssel %1."),
                      QStringLiteral("Added with the key %1."))
                   .arg(c.asInt(m.keyField)));
    return Done;
}

// The first word is the key, and the rest are the assignments written into that row.
int edit(Run& run, const MasterList& m) {
    QStringList words = run.args().words;
    const qint64 key = keyArgument(words.takeFirst(), QStringLiteral("KEY"));
    Cursor& c = m.prepare(run.tdm());
    // Refuses before the edit starts when no row has that key.
    if (!c.locate(m.keyField, key))
        throw Refusal(run.tr(QStringLiteral("Die Liste hat keine Zeile mit dem Schlüssel %1."),
                             QStringLiteral("The list has no row with the key %1."))
                          .arg(key));
    c.edit();
    writeFields(run, c, m, words);
    run.notice(
        run.tr(QStringLiteral("Gespeichert: Schlüssel %1."), QStringLiteral("Stored: key %1."))
            .arg(key));
    return Done;
}

// Exports in the order list would show (through openList and --order) into the data folder file
// that addressFileDef names for this list.
int exportAddressesCommand(Run& run, const MasterList& m) {
    Cursor& c = openList(run, m);
    const QString path = run.session().dataFile(addressFileDef(m.list).fileName);
    exportAddresses(c, m.list, path);
    run.notice(addressExportMessage(m.list, path, run.english()));
    return Done;
}

// Reads the whole file and hands it to importShooters together with --strict.
int importShootersCommand(Run& run) {
    const QString path = run.args().words.first();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(
            QStringLiteral("The file %1 cannot be read: %2").arg(path, file.errorString()));
    const ShooterImport result = importShooters(
        run.tdm(), file.readAll(), run.args().has(QStringLiteral("strict")), run.english());
    const QString lineWord = run.tr(QStringLiteral("Zeile"), QStringLiteral("Line"));
    // Duplicates only produce notices, while refused lines are complaints; each shows the file's
    // line number.
    for (const ShooterImport::Line& l : result.duplicates)
        run.notice(QStringLiteral("%1 %2: %3").arg(lineWord).arg(l.line).arg(l.text));
    for (const ShooterImport::Line& l : result.refused)
        run.complain(QStringLiteral("%1 %2: %3").arg(lineWord).arg(l.line).arg(l.text));
    run.notice(shooterImportSummary(result, run.english()));
    // Any refused line makes the exit code Refused, even when other lines were added: 2 refused
    // out of 50 still gives Refused.
    return result.refused.isEmpty() ? Done : Refused;
}

} // namespace

std::vector<CommandDef> masterDataCommands() {
    using N = CommandDef::Needs;
    std::vector<CommandDef> commands;
    // The pairs point at the namespace-level constants, so the lambdas that capture ml by
    // reference stay valid after the loop.
    for (const auto& [noun, m] : {std::pair{QStringLiteral("shooters"), &kShooters},
                                  std::pair{QStringLiteral("clubs"), &kClubs}}) {
        const MasterList& ml = *m;
        const QString what =
            noun == QLatin1String("shooters") ? QStringLiteral("shooter") : QStringLiteral("club");
        commands.push_back({noun,
                            "list",
                            {},
                            QStringLiteral("list the %1s").arg(what),
                            {"order"},
                            0,
                            0,
                            N::Database,
                            false,
                            [&ml](Run& r) { return list(r, ml); }});
        commands.push_back({noun,
                            "add",
                            "FIELD=VALUE...",
                            QStringLiteral("add a %1").arg(what),
                            {},
                            1,
                            -1,
                            N::Database,
                            true,
                            [&ml](Run& r) { return add(r, ml); }});
        commands.push_back({noun,
                            "edit",
                            "KEY FIELD=VALUE...",
                            QStringLiteral("change a %1").arg(what),
                            {},
                            2,
                            -1,
                            N::Database,
                            true,
                            [&ml](Run& r) { return edit(r, ml); }});
        // History and import are added for shooters only; clubs get list, add, edit and
        // export-addresses.
        if (noun == QLatin1String("shooters"))
            commands.push_back({noun,
                                "history",
                                "KEY",
                                "a shooter's results over every competition, newest first, and "
                                "per discipline",
                                {},
                                1,
                                1,
                                N::Database,
                                false,
                                history});
        if (noun == QLatin1String("shooters"))
            commands.push_back({noun,
                                "import",
                                "FILE",
                                "add the shooters of a CSV file (UTF-8 or Windows-1252, comma or "
                                "semicolon, header row of column titles or field names)",
                                {"strict"},
                                1,
                                1,
                                N::Database,
                                true,
                                importShootersCommand});
        commands.push_back({noun,
                            "export-addresses",
                            {},
                            QStringLiteral("append the %1s' addresses to the address file of the "
                                           "data folder")
                                .arg(what),
                            {"order"},
                            0,
                            0,
                            N::Database,
                            false,
                            [&ml](Run& r) { return exportAddressesCommand(r, ml); }});
    }
    return commands;
}

} // namespace tallyvex::cli
