/*
 * Carries out the entry list's start-number and squad commands on the rows a Cursor shows, and
 * supplies the texts those commands show. Each command runs through walkEntries, which stores a
 * pending edit, holds the views, opens one transaction and rereads the cursor at the end. Inside a
 * walk, readEntries takes a snapshot of row id, running number and start number before any
 * RowWriter issues its UPDATEs by row id, so writing never moves rows under the loop. HeldNumbers
 * and DrawingLots together pick free start numbers, and squadsOfSix serves both the squads-of-six
 * command and the second-day reorganisation. Several walks switch the cursor's index with orderBy,
 * and that order stays afterwards.
 */
#include "squad_operations.h"

#include "data/cursor.h"
#include "data/cursor_guards.h"
#include "data/database.h"
#include "data/errors.h"
#include "data/field_names.h"

#include <QDateTime>
#include <QSet>
#include <QVector>
#include <algorithm>
#include <cmath>

namespace tallyvex {

namespace {

namespace f = fields::entry;

/// One entry as a walk sees it: its row, running number and start number.
struct EntryRow {
    qint64 rowid = 0;
    qint64 number = 0;
    qint64 start = 0; ///< 0 for an empty start number
};

// A null value reads as 0, so an empty field counts as no number. Other values are rounded to the
// nearest whole number: 3.6 gives 4, and 2.5 gives 3 because llround rounds halves away from zero.
qint64 wholeNumber(const QVariant& v) {
    return v.isNull() ? 0 : qint64(std::llround(v.toDouble()));
}

/// Every entry the cursor shows, in its current order, read before anything is written so the
/// walk cannot move rows under itself.
QVector<EntryRow> readEntries(Cursor& entries) {
    // The field indexes are looked up once, and the loop then reads by index for every row i in
    // 0..n-1.
    const int numberField = entries.table().fieldIndex(f::NUMBER);
    const int startField = entries.table().fieldIndex(f::STARTNUMMER);
    const int n = entries.recordCount();
    QVector<EntryRow> rows;
    rows.reserve(n);
    for (int i = 0; i < n; ++i)
        rows.append({entries.rowIdAt(i), wholeNumber(entries.valueAt(i, numberField)),
                     wholeNumber(entries.valueAt(i, startField))});
    return rows;
}

/// Writes values of some fields into rows by their row ids, the statement built once.
class RowWriter {
public:
    // For two fields this builds UPDATE "table" SET "A" = ?, "B" = ? WHERE rowid = ?, so write
    // must pass its values in fieldNames order.
    RowWriter(Cursor& entries, const QStringList& fieldNames) : db_(entries.database()) {
        QStringList sets;
        for (const QString& name : fieldNames)
            sets << QStringLiteral("\"%1\" = ?").arg(name);
        sql_ = QStringLiteral("UPDATE \"%1\" SET %2 WHERE rowid = ?")
                   .arg(entries.table().name, sets.join(QStringLiteral(", ")));
    }
    void write(qint64 rowid, QVariantList values) {
        // The row id fills the last placeholder, the one in WHERE, which is why the list is taken
        // by value and extended here.
        values << rowid;
        db_.run(sql_, values);
    }

private:
    Database& db_;
    QString sql_;
};

/// The numbers the entries hold, for the free start-number search.
class HeldNumbers {
public:
    // Only start numbers above 0 count as held; an empty (0) or negative start number leaves that
    // entry free to receive one.
    explicit HeldNumbers(const QVector<EntryRow>& rows) {
        for (const EntryRow& r : rows)
            if (r.start > 0)
                held_.insert(r.start);
    }
    bool holds(qint64 number) const { return held_.contains(number); }
    // Callers take each number right after writing it, so the next search in the same walk skips
    // it.
    void take(qint64 number) { held_.insert(number); }

    /// The first number from the candidate upwards, wrapping from N to 1, that no entry holds.
    /// The entry searching holds none, so among N entries one of 1..N is always free.
    qint64 freeFrom(qint64 candidate, int n) const {
        // Example with n = 5 and 4 and 5 held: candidate 4 is held, then 5 is held, then the count
        // wraps to 1, which is returned.
        qint64 c = candidate;
        for (int step = 0; step < n; ++step) {
            if (!held_.contains(c))
                return c;
            if (++c > n)
                c = 1;
        }
        // Not reached while the entry count is right; a number above all is free in any case.
        qint64 highest = n;
        for (qint64 h : held_)
            highest = std::max(highest, h);
        return highest + 1;
    }

private:
    QSet<qint64> held_;
};

/// Walks the entries in their current order after a pending edit was stored, with the views
/// held back and everything written in one transaction. The views are told once at the end,
/// also when the walk fails.
template <class Walk> auto walkEntries(Cursor& entries, Walk&& walk) {
    // The pending edit is stored before the transaction opens, so it is part of what the walk
    // reads.
    entries.post();
    ControlsHeld held(entries);
    // A failed walk leaves the rows as stored before it (the transaction is rolled back
    // first); the cursor reads them again.
    ScopeExit reread([&entries] { entries.refresh(); });
    // Declared after reread, so on a throw the transaction is destroyed, and rolled back, before
    // reread refreshes the cursor. ControlsHeld, made first, is released last, which tells the
    // views only once.
    Transaction tx(entries.database());
    auto result = walk();
    tx.commit();
    // On success the fallback reread is dismissed, and the refresh is done here followed by a move
    // to the first entry.
    reread.dismiss();
    entries.refresh();
    entries.first();
    return result;
}

// Switching the index changes the cursor's order for the rest of the walk and afterwards; the
// refresh makes the new order visible to the next readEntries.
void orderBy(Cursor& entries, const char* index) {
    entries.setIndexName(QLatin1String(index));
    entries.refresh();
    entries.first();
}

/// Squads of six with positions over the entries in the cursor's start-number order; the gaps
/// are filled first. Runs inside a walk.
SquadingSummary squadsOfSix(Cursor& entries, DrawingLots& lots) {
    SquadingSummary s;
    // In start-number order; entries without a number are numbered first, and only then are the
    // ranks assigned.
    orderBy(entries, "I_SS");
    QVector<EntryRow> rows = readEntries(entries);
    const int n = int(rows.size());
    s.entries = n;
    if (n == 0)
        return s;

    HeldNumbers held(rows);
    RowWriter startWriter(entries, {f::STARTNUMMER});
    for (const EntryRow& r : std::as_const(rows)) {
        if (r.start > 0)
            continue;
        // draw(n) gives 0..n-1 and 0 becomes 1, so the start point lies in 1..n-1 with 1 twice as
        // likely. For n = 1, draw returns 0 and the start point is 1.
        qint64 c = lots.draw(n);
        if (c == 0)
            c = 1;
        c = held.freeFrom(c, n);
        startWriter.write(r.rowid, {double(c)});
        held.take(c);
        ++s.numbersGiven;
    }
    // Newly given numbers change the I_SS order, so the snapshot is read again before ranks are
    // assigned; otherwise the squads would follow the old order.
    if (s.numbersGiven > 0) {
        entries.refresh();
        rows = readEntries(entries);
    }

    RowWriter squadWriter(entries, {f::ROTTE, f::STARTNUMMERNEU});
    for (int p = 0; p < n; ++p)
        squadWriter.write(rows[p].rowid, {qint64(p / 6 + 1), double(p % 6 + 1)});
    // This rounds up: 13 entries give (13+5)/6 = 3 squads, the last one holding a single shooter.
    s.squads = (n + 5) / 6;
    return s;
}

} // namespace

// Without a seed, the clock's milliseconds cut to 32 bits seed the generator, so separate drawings
// differ; the same seed repeats the same draws.
DrawingLots::DrawingLots(std::optional<quint32> seed)
    : generator_(seed ? *seed : quint32(QDateTime::currentMSecsSinceEpoch())) {}

int DrawingLots::draw(int m) {
    // An m of 1 or less returns 0 without touching the generator, so such calls do not shift later
    // draws.
    if (m <= 1)
        return 0;
    return std::uniform_int_distribution<int>(0, m - 1)(generator_);
}

SquadingSummary drawStartNumbers(Cursor& entries, DrawingLots& lots) {
    return walkEntries(entries, [&] {
        SquadingSummary s;
        orderBy(entries, "I_N");
        const QVector<EntryRow> rows = readEntries(entries);
        const int n = int(rows.size());
        s.entries = n;
        if (n == 0)
            return s;
        HeldNumbers held(rows);
        RowWriter writer(entries, {f::STARTNUMMER});
        // Holds the rows already given the top number. The snapshot still shows them without a
        // number, so the second loop must skip them.
        QSet<qint64> numbered;

        // The top number first, to a random entry of running number 1..N-1; never over a
        // number an entry holds, and never a second N.
        if (!held.holds(n)) {
            // Top-number candidates have running numbers 1..N-1. For N = 1 that range would be
            // empty, so it is widened to 1.
            const qint64 highestRunning = std::max(1, n - 1);
            QVector<const EntryRow*> candidates;
            for (const EntryRow& r : rows)
                if (r.start <= 0 && r.number >= 1 && r.number <= highestRunning)
                    candidates << &r;
            // Sorting by running number fixes which entry sits at each drawn index, independent of
            // the last-name order the rows arrive in.
            std::sort(candidates.begin(), candidates.end(),
                      [](const EntryRow* a, const EntryRow* b) { return a->number < b->number; });
            if (!candidates.isEmpty()) {
                // The pointers point into rows, which is const and never resized, so they stay
                // valid here.
                const EntryRow* top = candidates[lots.draw(int(candidates.size()))];
                writer.write(top->rowid, {double(n)});
                held.take(n);
                numbered.insert(top->rowid);
                s.topNumberGiven = true;
                ++s.numbersGiven;
            }
        }

        for (const EntryRow& r : rows) {
            if (r.start > 0 || numbered.contains(r.rowid))
                continue;
            // draw(n - 1) + 1 gives a start point in 1..n-1 (1 when n is 1 or 2), and freeFrom
            // climbs from there. Example with n = 4, 4 given as the top number, start point 3 and
            // 3 free: 3 is returned and taken.
            const qint64 c = held.freeFrom(lots.draw(n - 1) + 1, n);
            writer.write(r.rowid, {double(c)});
            held.take(c);
            ++s.numbersGiven;
        }
        return s;
    });
}

bool everyEntryHasAStartNumber(Cursor& entries) {
    entries.post();
    // Leaves the cursor in I_SS order, the order formSquads also works in.
    orderBy(entries, "I_SS");
    for (const EntryRow& r : readEntries(entries))
        if (r.start < 1)
            return false;
    return true;
}

SquadingSummary formSquads(Cursor& entries, int shootersPerSquad) {
    // Checked before the walk, so a bad size throws without storing the pending edit or opening a
    // transaction.
    if (shootersPerSquad < 1 || shootersPerSquad > 6)
        throw RangeError(squadSizeRangeMessage());
    return walkEntries(entries, [&] {
        SquadingSummary s;
        orderBy(entries, "I_SS");
        const QVector<EntryRow> rows = readEntries(entries);
        s.entries = int(rows.size());
        RowWriter writer(entries, {f::ROTTE, f::STARTNUMMERNEU});
        for (int p = 0; p < rows.size(); ++p)
            writer.write(rows[p].rowid, {qint64(p / shootersPerSquad + 1), QVariant()});
        // Rounded up: 10 entries with k = 4 give 3 squads, the last holding two.
        s.squads = (s.entries + shootersPerSquad - 1) / shootersPerSquad;
        return s;
    });
}

SquadingSummary positionSquadsOfSix(Cursor& entries, DrawingLots& lots) {
    return walkEntries(entries, [&] { return squadsOfSix(entries, lots); });
}

int clearSquadField(Cursor& entries, SquadField field,
                    const std::function<void(qint64)>& progress) {
    return walkEntries(entries, [&] {
        QString name = f::STARTNUMMER;
        if (field == SquadField::SquadPositions)
            name = f::STARTNUMMERNEU;
        else if (field == SquadField::Squads)
            name = f::ROTTE;
        // Only start numbers are cleared in last-name order; the other two fields keep the
        // cursor's current index.
        if (field == SquadField::StartNumbers)
            orderBy(entries, "I_N");
        const QVector<EntryRow> rows = readEntries(entries);
        RowWriter writer(entries, {name});
        for (const EntryRow& r : rows) {
            // A null value empties the field rather than writing 0, so everyEntryHasAStartNumber
            // afterwards sees no number.
            writer.write(r.rowid, {QVariant()});
            if (progress)
                progress(r.rowid); // the entry's key is its row id
        }
        // Counts the rows walked, whether or not their field held anything.
        return int(rows.size());
    });
}

SquadingSummary reorganiseSecondDay(Cursor& entries, DrawingLots& lots) {
    return walkEntries(entries, [&] {
        // This snapshot is in whatever order the cursor has, which does not matter because every
        // row is emptied.
        RowWriter clear(entries, {f::STARTNUMMER, f::STARTNUMMERNEU, f::ROTTE});
        for (const EntryRow& r : readEntries(entries))
            clear.write(r.rowid, {QVariant(), QVariant(), QVariant()});
        orderBy(entries, "I_TOTAL");
        const QVector<EntryRow> byResult = readEntries(entries);
        RowWriter starts(entries, {f::STARTNUMMER});
        // Counts down: the first row in I_TOTAL order gets N, the next N-1 and the last 1; with 8
        // entries they get 8 down to 1.
        qint64 number = byResult.size();
        for (const EntryRow& r : byResult)
            starts.write(r.rowid, {double(number--)});
        // Every entry now has a number, so squadsOfSix hands out none and only forms the squads in
        // I_SS order.
        SquadingSummary s = squadsOfSix(entries, lots);
        // squadsOfSix reported 0 numbers given, so the count is replaced by the numbers handed out
        // by result.
        s.numbersGiven = int(byResult.size());
        return s;
    });
}

QString missingStartNumberMessage(bool english) {
    return english ? QStringLiteral("Here the back number is missing! Action aborted!")
                   : QStringLiteral("Hier fehlt eine Startnummer! Rottenzuteilung abgebrochen!");
}

QString squadsFormedMessage(bool english) {
    return english ? QStringLiteral("Squading has been done - now define squad position manually!")
                   : QStringLiteral("Rotten wurden eingeteilt; Legen Sie nun die Rottenpositionen "
                                    "manuell fest!");
}

QString squadSizeRangeMessage() {
    return QStringLiteral("Eingabe muss zwischen 1 und 6 liegen!");
}

QString squadSizeCaption() {
    return QStringLiteral("Tallyvex");
}

QString squadSizeLabel(bool english) {
    return english ? QStringLiteral("# of shooters/squad:")
                   : QStringLiteral("Anzahl Schützen pro Rotte:");
}

QString squadSizeButton(bool english) {
    return english ? QStringLiteral("Close") : QStringLiteral("SCHLIESSEN");
}

std::optional<int> squadSizeFromText(const QString& typed, bool english) {
    bool ok = false;
    // Surrounding spaces are dropped and only base 10 is read, so " 4 " gives 4 and "0x4" fails.
    const int k = typed.trimmed().toInt(&ok, 10);
    if (!ok)
        throw ConversionError((english
                                   ? QStringLiteral("'%1' is not a valid integer value.")
                                   : QStringLiteral("'%1' ist kein gültiger ganzzahliger Wert."))
                                  .arg(typed));
    // A whole number outside 1..6 is not an error here; nullopt tells the dialog to show the range
    // message.
    if (k < 1 || k > 6)
        return std::nullopt;
    return k;
}

QuestionText clearQuestion(SquadField field) {
    const QString title = QStringLiteral("Löschen?");
    // Squads breaks out to the shared return below, which also answers any value outside the three
    // cases.
    switch (field) {
    case SquadField::StartNumbers:
        return {title, QStringLiteral("Wollen Sie die Startnummern wirklich löschen (Machen Sie "
                                      "es nicht, wenn der Wettkampf schon begonnen hat!)?")};
    case SquadField::SquadPositions:
        return {title, QStringLiteral("Wollen Sie die Rottenpositionen wirklich löschen ?")};
    case SquadField::Squads:
        break;
    }
    return {title, QStringLiteral("Wollen Sie die Rottenzuteilung wirklich löschen ?")};
}

QString drawingDoneText(const SquadingSummary& summary, bool english) {
    return (english ? QStringLiteral("Start numbers drawn: %1 new numbers, %2 shooters.")
                    : QStringLiteral("Startnummern ausgelost: %1 neue Nummern, %2 Schützen."))
        .arg(summary.numbersGiven)
        .arg(summary.entries);
}

QString squadsOfSixDoneText(const SquadingSummary& summary, bool english) {
    return (english ? QStringLiteral("Squads of six with positions: %1 squads, %2 shooters.")
                    : QStringLiteral("Rotten zu sechs mit Positionen: %1 Rotten, %2 Schützen."))
        .arg(summary.squads)
        .arg(summary.entries);
}

QString noEntriesMessage(bool english) {
    return english ? QStringLiteral("No shooters are entered for this competition.")
                   : QStringLiteral("Für diesen Wettkampf sind keine Schützen angemeldet.");
}

QuestionText reorganisationQuestion() {
    return {QStringLiteral("Abfrage?"),
            QStringLiteral("Nachfolgende Aufgaben müssen Sie nach Beendigung der letzten Runde "
                           "des ersten Wettkampftages durchgeführt haben: Ausdruck der "
                           "Ergebnislisten aller Klassen, Ausdruck der eventuellen Teamwertung. "
                           "Haben Sie dies erledigt?")};
}

QString reorganisationCancelledMessage() {
    return QStringLiteral("Abgebrochen!");
}

QString reorganisationStartsMessage() {
    return QStringLiteral("los gehts!");
}

QString reorganisationDoneMessage() {
    return QStringLiteral("Daten sind nun reorganisiert; Drucken Sie nun die neuen Startlisten "
                          "und Startnummern aus!");
}

} // namespace tallyvex
