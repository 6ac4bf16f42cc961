/*
 * Splits a competition's entries into two to four classes by result. prepareClassSplit orders the
 * shared entry cursor, and classSplitSizes derives how many entries each class gets.
 * classSplitPreview and applyClassSplit both walk the cursor in that order and map each position
 * to a class through classOfPosition, so the preview and the stored split agree. Texts for the
 * split window and a reader for the class list sit alongside.
 */
#include "class_split.h"

#include "data/cursor.h"
#include "data/cursor_guards.h"
#include "data/errors.h"
#include "data/field_names.h"
#include "data/tdm.h"
#include "entries/entry_operations.h"

namespace tallyvex {

namespace {

namespace f = fields::entry;

// Preview lines are padded with dots to this many characters before the total.
constexpr int kPreviewWidth = 50;

/// N / k to the nearest whole number, an exact half to the even neighbour.
int roundedShare(int n, int k) {
    // Worked cases: 10/4 gives q 2 and twiceRest 4, an exact half with q even, so 2; 14/4 gives q
    // 3, also an exact half, with q odd, so 4; 7/3 gives twiceRest 2, below 3, so 2. k is only
    // ever 2..4 here.
    const int q = n / k;
    const int twiceRest = 2 * (n % k);
    if (twiceRest > k || (twiceRest == k && q % 2 == 1))
        return q + 1;
    return q;
}

} // namespace

std::array<int, 4> classSplitSizes(int entries, int classes) {
    if (classes < 2 || classes > 4)
        throw RangeError(inMessageLanguage(
            QStringLiteral("Aufgeteilt wird in 2, 3 oder 4 Klassen, nicht in %1.").arg(classes),
            QStringLiteral("Entries are split in 2, 3 or 4 classes, not in %1.").arg(classes)));
    // A negative entry count is treated as none.
    const int n = std::max(0, entries);
    int share = roundedShare(n, classes);
    // A takes what is left. For 10 entries in 3 classes the share is 3, so A gets 1 and the sizes
    // are 1, 3, 3.
    int a = n - (classes - 1) * share;
    // For 6 entries in 4 classes the rounded share is 2, leaving A with 0; the fallback share is
    // 1, giving 3, 1, 1, 1. With fewer entries than classes the fallback is skipped: 2 entries in
    // 3 classes give 0, 1, 1.
    if (a <= 0 && n >= classes) {
        share = n / classes;
        a = n - (classes - 1) * share;
    }
    std::array<int, 4> sizes{std::max(0, a), 0, 0, 0};
    for (int i = 1; i < classes; ++i)
        sizes[size_t(i)] = share;
    return sizes;
}

Cursor& prepareClassSplit(TDM& tdm, CompetitionKey competitionKey, bool redo) {
    Cursor& entries = prepareEntryList(tdm, competitionKey);
    // With redo the cursor uses the "Kugel" index, otherwise "TOT".
    entries.setIndexName(redo ? QStringLiteral("Kugel") : QStringLiteral("TOT"));
    // The refresh applies the new index order before the cursor is placed on the first entry.
    entries.refresh();
    entries.first();
    return entries;
}

ClassSplitOverview classSplitOverview(Cursor& entries) {
    ClassSplitOverview o;
    o.entries = entries.recordCount();
    if (o.entries == 0)
        return o;
    const int total = entries.table().fieldIndex(f::TOTAL);
    const auto text = [](const QVariant& v) {
        return v.isNull() ? QString() : QString::number(v.toLongLong());
    };
    // Rows 0 and n-1 are the best and the worst total only because the cursor is in split order; a
    // null total shows as empty text.
    o.best = text(entries.valueAt(0, total));
    o.worst = text(entries.valueAt(o.entries - 1, total));
    return o;
}

bool holdsFinalResults(Cursor& entries) {
    const TableDef& t = entries.table();
    const int fields[] = {t.fieldIndex(f::STECHEN), t.fieldIndex(f::FINALE),
                          t.fieldIndex(f::STECHENFINALE)};
    const int n = entries.recordCount();
    // Any positive value in any of the three fields counts; a null value reads as 0 and does not
    // count.
    for (int i = 0; i < n; ++i)
        for (int field : fields)
            if (entries.valueAt(i, field).toLongLong() > 0)
                return true;
    return false;
}

QuestionText splitOverFinalResultsQuestion() {
    return {QStringLiteral("Klassen aufteilen?"),
            QStringLiteral("Schützen dieses Wettkampfs haben schon Ergebnisse im Stechen oder im "
                           "Finale; diese stehen auch nach der Aufteilung in der Ergebnisliste "
                           "vorn. Wollen Sie die Klassen trotzdem neu aufteilen?")};
}

QString splitDoneText(const std::array<int, 4>& sizes, bool english) {
    QStringList parts;
    for (int c = 0; c < 4; ++c)
        if (sizes[size_t(c)] > 0)
            parts << QStringLiteral("%1: %2").arg(splitClassName(c, english)).arg(sizes[size_t(c)]);
    return (english ? QStringLiteral("Classes split: ") : QStringLiteral("Klassen aufgeteilt: ")) +
           parts.join(QStringLiteral(", "));
}

QString notInClassListMessage(const QString& typed) {
    return inMessageLanguage(
               QStringLiteral("'%1' steht nicht in der Klassenliste; wählen Sie eine Klasse aus "
                              "der Liste für das Feld '{field}'."),
               QStringLiteral("'%1' is not in the class list; choose a class from the list for "
                              "field '{field}'."))
        .arg(typed);
}

QString classPreviewLine(int position, const QString& lastName, const QString& firstName,
                         const QString& country, const QVariant& total) {
    QString line;
    if (position < 1000)
        line = QStringLiteral("%1 ").arg(position, 4, 10, QLatin1Char('0'));
    line += lastName + QLatin1Char(' ') + firstName + QLatin1Char(',') + country;
    if (line.size() < kPreviewWidth)
        line += QString(kPreviewWidth - line.size(), QLatin1Char('.'));
    const qint64 value = total.isNull() ? 0 : total.toLongLong();
    // A total of 95 gets one extra dot before "95". A null total gets the dot and no number.
    if (value < 100)
        line += QLatin1Char('.');
    if (!total.isNull())
        line += QString::number(value);
    return line;
}

namespace {

/// The class (0..3) of the i-th entry (from 0) in split order.
int classOfPosition(int i, const std::array<int, 4>& sizes) {
    // The limits add up: for sizes 3, 2, 2, 0, positions 0..2 go to A, 3..4 to B and 5..6 to C.
    // Any later position lands in D, even when D's size is 0.
    int limit = 0;
    for (int c = 0; c < 3; ++c) {
        limit += sizes[size_t(c)];
        if (i < limit)
            return c;
    }
    return 3;
}

} // namespace

std::array<QStringList, 4> classSplitPreview(Cursor& entries, const std::array<int, 4>& sizes) {
    std::array<QStringList, 4> lists;
    const int n = entries.recordCount();
    const TableDef& t = entries.table();
    const int last = t.fieldIndex(f::NACHNAME), first = t.fieldIndex(f::VORNAME),
              country = t.fieldIndex(QStringLiteral("LLANDK")), total = t.fieldIndex(f::TOTAL);
    // Entries beyond the four sizes have no place in a preview list.
    const int shown = std::min(n, sizes[0] + sizes[1] + sizes[2] + sizes[3]);
    for (int i = 0; i < shown; ++i) {
        QStringList& list = lists[size_t(classOfPosition(i, sizes))];
        // list.size() + 1 numbers each class's entries from 1.
        list << classPreviewLine(int(list.size()) + 1, entries.valueAt(i, last).toString(),
                                 entries.valueAt(i, first).toString(),
                                 entries.valueAt(i, country).toString(), entries.valueAt(i, total));
    }
    entries.first();
    return lists;
}

QString splitClassName(int index, bool english) {
    // An index outside 0..3 is clamped, giving A or D.
    const QChar letter = QLatin1Char(char('A' + std::clamp(index, 0, 3)));
    return (english ? QStringLiteral("Class ") : QStringLiteral("Klasse ")) + letter;
}

int applyClassSplit(Cursor& entries, const std::array<int, 4>& sizes, bool english) {
    ControlsHeld held(entries);
    // A pending edit is stored first, so the rows read next hold the stored classes.
    entries.post();
    const int classField = entries.table().fieldIndex(f::Klasse);
    const int n = entries.recordCount();
    // The order is read whole before anything is written: the new class must not move rows
    // under the walk.
    QVector<qint64> rowIds;
    QVector<QString> before;
    rowIds.reserve(n);
    before.reserve(n);
    for (int i = 0; i < n; ++i) {
        rowIds << entries.rowIdAt(i);
        before << entries.valueAt(i, classField).toString();
    }
    QVector<qint64> changed;
    QVariantList names;
    // Only rows whose class differs are written; changed and names stay parallel, one name for
    // each row id.
    for (int i = 0; i < n; ++i) {
        const QString name = splitClassName(classOfPosition(i, sizes), english);
        if (before[i] != name) {
            changed << rowIds[i];
            names << name;
        }
    }
    storeFieldOfRows(entries, f::Klasse, changed, names);
    // The refresh shows the stored classes.
    entries.refresh();
    entries.first();
    return n;
}

bool setEntryClass(Cursor& entries, const QString& className) {
    // recNo below 0 means the cursor stands on no entry.
    if (entries.recNo() < 0)
        return false;
    entries.edit();
    entries.setValue(f::Klasse, className);
    entries.post();
    return true;
}

QStringList classListNames(Cursor& classes) {
    CursorOpenForScope open(classes);
    QStringList names;
    for (classes.first(); !classes.eof(); classes.next())
        names << classes.asString(fields::classes::Klasse);
    return names;
}

} // namespace tallyvex
