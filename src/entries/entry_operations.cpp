/*
 * Provides the data side of the entry list: opening the competition-filtered entry cursor, the
 * column and detail field tables, message texts, fee lookup, bulk field stores, the duplicate
 * check, and registration and deletion of entries. registerEntry and deleteEntryAndRenumber each
 * pair a row change with renumberEntries inside one Transaction. The running numbers and the
 * returned count are therefore committed together with the change. The window and the other entry
 * commands call these functions on the same entry cursor.
 */
#include "entry_operations.h"

#include "data/cursor.h"
#include "data/cursor_guards.h"
#include "data/database.h"
#include "data/field_names.h"
#include "data/filter.h"
#include "data/tdm.h"
#include "data/values.h"

#include <QHash>
#include <QMap>
#include <algorithm>

namespace tallyvex {

// The cursor is opened only when it is still closed. It is then filtered to the competition,
// ordered by I_N and refreshed so that the filter and the order take effect.
Cursor& prepareEntryList(TDM& tdm, CompetitionKey competitionKey) {
    Cursor& entries = tdm.T_CD();
    if (!entries.isOpen())
        entries.open();
    entries.setFilter(competitionFilter(competitionKey));
    entries.setFiltered(true);
    entries.setIndexName(QStringLiteral("I_N"));
    entries.refresh();
    return entries;
}

namespace {

const QString kNumber = fields::entry::NUMBER;

} // namespace

// Each column gives a field, a German title, an English title, the index used when its title is
// clicked (empty: none) and a width.
const QVector<ListColumn>& entryListColumns() {
    static const QVector<ListColumn> columns{
        {"NUMBER", "N°.:", "N°.:", "I_NN", 40},
        {"STARTNUMMER", "Start-#:", "Start-N°:", "I_SS", 56},
        {"STARTNUMMERNEU", "Rot.Pos.", "Sq.pos:", {}, 56},
        {"ROTTE", "Rotte", "Squad:", "I_ROT", 48},
        {"NACHNAME", "Nachname", "Last name:", "I_N", 130},
        {"VORNAME", "Vorname", "First name:", "I_V", 110},
        {"Klasse", "Klasse:", "Class:", "I_KL", 90},
        {"VBN", "WK-Ausweis", "Comp.ID", {}, 90},
        {"TOTAL", "Ergebniss:", "Result", "I_TOTAL", 64},
        {"PLZ", "Postleitzahl:", "Zip-Code", "I_P", 72},
        {"GEBDAT", "Geburtsdatum:", "Date of birth", "I_GEB", 88},
        {"ORT", "Ort:", "Town:", "I_O", 140},
        {"LLANDK", "Land:", "Country", "I_LK", 48},
        {"TITEL", "Titel", "Title:", "I_TT", 56},
        {"NG", "Nenngeld:", "entry fee", {}, 80},
    };
    return columns;
}

QString entryOrderForField(const QString& field) {
    return orderOfColumn(entryListColumns(), field);
}

// The same field and title layout as the list columns, without an index or width.
const QVector<ListColumn>& entryDetailFields() {
    static const QVector<ListColumn> fields{
        {"NACHNAME", "Nachname:", "Last name:"},
        {"VORNAME", "Vorname:", "First name:"},
        {"TITEL", "Titel", "Titel:"},
        {"PLZ", "Postleitzahl:", "Zip-Code:"},
        {"ORT", "Stadt:", "City:"},
        {"LLANDK", "Land:", "Country:"},
        {"GEBDAT", "Geburtsdatum", "Day of birth:"},
        {"LBK", "Bundesland:", "State:"},
        {"VBN", "WK-Ausweis-N°:", "Competition license #:"},
        {"Klasse", "Klasse:", "Class:"},
        {"STARTNUMMER", "Startnummer:", "Back number:"},
        {"STARTNUMMERNEU", "Rottenposition:", "Squad position:"},
        {"ROTTE", "Rotte:", "Squad:"},
    };
    return fields;
}

QString alreadyRegisteredMessage(bool english) {
    return english ? QStringLiteral("Shooter has already been assigned to competition!")
                   : QStringLiteral("ACHTUNG! Dieser Schütze ist bereits für diesen Wettkampf "
                                    "angemeldet!");
}

QuestionText deleteEntryQuestion(bool english) {
    if (english)
        return {QStringLiteral("Delete?"),
                QStringLiteral("Do you realy want to delete this shooter?")};
    return {QStringLiteral("Löschen?"),
            QStringLiteral("Wollen Sie wirklich diesen Schützen aus dem Wettkampf löschen ? ")};
}

// The number follows the prefix with no space, for example "Anzahl Schützen:7".
QString entryCountText(bool english, int count, bool afterRegistration) {
    QString prefix = QStringLiteral("Anzahl Schützen:");
    if (english)
        prefix = afterRegistration ? QStringLiteral("N° of shooters:")
                                   : QStringLiteral("Number of shooters:");
    return prefix + QString::number(count);
}

QString noClassChosenText(bool english) {
    return english ? QStringLiteral("No class chosen: nobody was added.")
                   : QStringLiteral("Keine Klasse gewählt: niemand wurde angemeldet.");
}

// The last slot whose name equals className wins, and no match gives 0. For example, with
// className found in slot 1 only, the result is fees[1].
double feeOfClass(const std::array<QString, 6>& classes, const std::array<double, 6>& fees,
                  const QString& className) {
    double fee = 0;
    for (size_t i = 0; i < classes.size(); ++i)
        if (classes[i] == className)
            fee = fees[i];
    return fee;
}

// An empty class name never counts, even if a slot is empty.
bool hasFeeLine(const std::array<QString, 6>& classes, const QString& className) {
    return !className.isEmpty() &&
           std::find(classes.begin(), classes.end(), className) != classes.end();
}

namespace {

/// Runs an update whose "%1" stands for the row ids, with `value` as its first parameter, over
/// the rows a few hundred at a time.
void updateRowsInChunks(Database& db, const QString& update, const QVariant& value,
                        const QVector<qint64>& rowIds) {
    // Each statement carries at most 500 ids plus the value as its first parameter. For example,
    // 1200 ids give statements of 500, 500 and 200.
    constexpr qsizetype kRowsPerStatement = 500;
    for (qsizetype from = 0; from < rowIds.size(); from += kRowsPerStatement) {
        const qsizetype n = std::min(kRowsPerStatement, rowIds.size() - from);
        QVariantList params{value};
        for (qsizetype i = 0; i < n; ++i)
            params << rowIds[from + i];
        // The "%1" becomes one placeholder per id; for n = 3 it becomes "?,?,?".
        db.run(update.arg(QStringList(n, QStringLiteral("?")).join(QLatin1Char(','))), params);
    }
}

} // namespace

// The pending row is posted first, so a new or edited entry takes part in the numbering. The
// returned record count is the N of the numbers 1..N.
int renumberEntries(Cursor& entries) {
    ControlsHeld held(entries);
    entries.post();
    // One statement in the database: a registration moves only the numbers after the new
    // entry, and only those are written; the list is not read into the program for it.
    entries.numberRows(kNumber);
    return entries.recordCount();
}

// values must hold at least one element per row id. Rows are grouped by type id plus text, so an
// int 5 and a string "5" stay apart, and groups are written in order of first appearance. For
// example, rows {10,11,12} with values {50,50,30} give two statements, all in one transaction.
void storeFieldOfRows(Cursor& entries, const QString& field, const QVector<qint64>& rowIds,
                      const QVariantList& values) {
    if (rowIds.isEmpty())
        return;
    // Rows getting the same value (a fee, a class) are written by one statement per few hundred
    // rows: a walk over every entry of a big competition then costs little more than one plain
    // statement. Running numbers, all different, are written one by one.
    QHash<QString, QVector<qint64>> rowsOfValue;
    QVector<QString> valueOrder;
    QHash<QString, QVariant> valueOfKey;
    for (qsizetype i = 0; i < rowIds.size(); ++i) {
        const QVariant& v = values[i];
        const QString key = QString::number(v.typeId()) + QLatin1Char(':') + v.toString();
        auto it = rowsOfValue.find(key);
        if (it == rowsOfValue.end()) {
            it = rowsOfValue.insert(key, {});
            valueOrder << key;
            valueOfKey.insert(key, v);
        }
        it->append(rowIds[i]);
    }
    Database& db = entries.database();
    Transaction tx(db);
    // The %3 is filled with "%1" again, so that updateRowsInChunks can put its placeholders there.
    const QString update = QStringLiteral("UPDATE \"%1\" SET \"%2\" = ? WHERE rowid IN (%3)")
                               .arg(entries.table().name, field, QStringLiteral("%1"));
    for (const QString& key : std::as_const(valueOrder))
        updateRowsInChunks(db, update, valueOfKey[key], rowsOfValue[key]);
    tx.commit();
}

// Any entry of this competition that carries the shooter's key counts as a duplicate.
bool shooterIsRegistered(Database& db, CompetitionKey competitionKey, qint64 shooterKey) {
    Cursor probe(db, QStringLiteral("C_COMPDATA"), QStringLiteral("duplicateCheck"));
    probe.setFilter(competitionFilter(competitionKey) &&
                    Filter::equals(fields::entry::SHOOTER, shooterKey));
    probe.setFiltered(true);
    probe.open();
    return !probe.isEmpty();
}

// The pending row is posted and the cursor moves to the last row before the new row is appended.
// The shooter's fields are copied by name into the entry's fields. The returned key is read after
// the post.
qint64 appendEntry(Cursor& entries, const Cursor& shooter, CompetitionKey competitionKey,
                   const QString& className, double fee) {
    entries.post();
    entries.last();
    entries.append();
    static const std::pair<const char*, const char*> copied[] = {
        {"Nachname", "NACHNAME"}, {"Vorname", "VORNAME"},   {"TITEL", "TITEL"},
        {"Land", "LLANDK"},       {"Postleitzahl", "PLZ"},  {"WK_VERBANDSNUMMER", "VBN"},
        {"Ort", "ORT"},           {"WK_BUNDESLAND", "LBK"},
    };
    for (const auto& [from, to] : copied)
        entries.setValue(QLatin1String(to), shooter.asString(QLatin1String(from)));
    const QDate born = shooter.asDate(fields::shooter::Geburtsdatum);
    // A null birth date or dayZero() is stored as empty text; any other date is stored as
    // "dd.MM.yyyy".
    entries.setValue(QStringLiteral("GEBDAT"),
                     shooter.isNull(fields::shooter::Geburtsdatum) || born == dayZero()
                         ? QString()
                         : born.toString(QStringLiteral("dd.MM.yyyy")));
    entries.setValue(fields::entry::SHOOTER, shooter.asInt(fields::shooter::Autoincrease));
    entries.setValue(fields::entry::Klasse, className);
    entries.setValue(QStringLiteral("NG"), fee);
    for (const char* flag : {"S1", "S2", "F1"})
        entries.setValue(QLatin1String(flag), false);
    entries.setValue(fields::entry::INOREF, competitionKey.value());
    entries.post();
    return entries.asInt(fields::entry::AUTOINCREASE);
}

// The append and the renumbering commit together in one transaction, so the new entry and its
// running number are stored as one step.
RegisteredEntry registerEntry(Cursor& entries, const Cursor& shooter, CompetitionKey competitionKey,
                              const QString& className, double fee) {
    Transaction together(entries.database());
    RegisteredEntry done;
    done.entryKey = appendEntry(entries, shooter, competitionKey, className, fee);
    done.entryCount = renumberEntries(entries);
    together.commit();
    return done;
}

// When deleteEntry declines, nullopt is returned before commit and the count stays as it was.
std::optional<int> deleteEntryAndRenumber(Cursor& entries) {
    Transaction together(entries.database());
    if (!deleteEntry(entries))
        return std::nullopt;
    const int count = renumberEntries(entries);
    together.commit();
    return count;
}

// A row still being inserted is only cancelled and reports false, as does a cursor with no current
// row. Otherwise the entry's team member rows in C_TEAMS2 go first, then the entry itself, in one
// transaction.
bool deleteEntry(Cursor& entries) {
    if (entries.state() == Cursor::State::Insert) {
        entries.cancel();
        return false;
    }
    if (entries.recNo() < 0)
        return false;
    const qint64 key = entries.asInt(fields::entry::AUTOINCREASE);
    Database& db = entries.database();
    Transaction tx(db);
    Cursor members(db, QStringLiteral("C_TEAMS2"), QStringLiteral("entryMembers"));
    members.setFilter(Filter::equals(fields::member::Shooter, key));
    members.setFiltered(true);
    members.open();
    // Each pass removes the first remaining member until the filtered cursor is empty.
    while (!members.isEmpty()) {
        members.first();
        members.remove();
    }
    entries.remove();
    tx.commit();
    return true;
}

// True when a row with that key was found; the cursor then stands on it.
bool goToEntry(Cursor& entries, qint64 entryKey) {
    return entries.locate(fields::entry::AUTOINCREASE, entryKey);
}

} // namespace tallyvex
