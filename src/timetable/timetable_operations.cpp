/*
 * Timetable operations for one competition. Each C_SQUADTIMING slot holds, for one day and start
 * time, twelve range cells whose text is "squad:round", and scoresheets are printed from those
 * cells. prepareTimetable and prepareTimetableDay set up the shared slot cursor that a grid shows,
 * creating a day's slots on first use. Cells are checked with slotCellRefusal and written with
 * setSlotCell or clearSlotCell, both through changeSlot on that same cursor. For printing,
 * daySlots reads a day on a private cursor, sheetSetting gathers the competition-wide values, and
 * addSheet turns each cell into its squad's shooting order and one filled, rendered scoresheet
 * appended to a ScoresheetPrint.
 */
#include "timetable_operations.h"

#include "data/competition_copy.h"
#include "data/cursor.h"
#include "data/cursor_guards.h"
#include "data/database.h"
#include "data/errors.h"
#include "data/field_names.h"
#include "data/filter.h"
#include "data/tdm.h"

#include <QRegularExpression>
#include <QUrl>
#include <cmath>
#include <functional>
#include <memory>

namespace tallyvex {

namespace {

namespace e = fields::entry;

const QString kSlotTable = QStringLiteral("C_SQUADTIMING");
const QString kWettkampf = QStringLiteral("WETTKAMPF");
const QString kDatum = QStringLiteral("DATUM");
const QString kBeginn = QStringLiteral("BEGINN");
const QString kLfn = QStringLiteral("LFN");

// The cell field of range 1 … 12, named S1 … S12.
QString rangeField(int range) {
    return QStringLiteral("S%1").arg(range);
}

// Ranges outside 1 … 12 throw RangeError, since only S1 … S12 exist.
void requireRange(int range) {
    if (range < 1 || range > 12)
        throw RangeError(inMessageLanguage(QStringLiteral("Stand %1 gibt es nicht (1 … 12)."),
                                           QStringLiteral("There is no range %1 (1 … 12)."))
                             .arg(range));
}

// A numeric field as a whole number: null gives 0, and a fractional value is rounded, so 2.6 gives
// 3.
qint64 whole(const QVariant& v) {
    return v.isNull() ? 0 : qint64(std::llround(v.toDouble()));
}

// The slots of one competition on one date.
Filter dayFilter(CompetitionKey competitionKey, QDate day) {
    return competitionFilter(competitionKey, kWettkampf) && Filter::equals(kDatum, day);
}

/// The competition's entries on a private cursor in start-number order.
std::unique_ptr<Cursor> entriesInStartOrder(TDM& tdm, CompetitionKey competitionKey,
                                            std::optional<int> squad = std::nullopt) {
    auto c = tdm.privateCursor(QStringLiteral("C_COMPDATA"), QStringLiteral("timetableEntries"));
    c->open();
    Filter f = competitionFilter(competitionKey);
    // Given a squad, the filter narrows to that squad's entries.
    if (squad)
        f = f && Filter::equals(e::ROTTE, *squad);
    c->setFilter(f);
    c->setFiltered(true);
    c->setIndexName(QStringLiteral("I_SS"));
    return c;
}

/// Stores the slot with that key after `change` has set its fields, on the slot cursor; the
/// cursor keeps its filter and order for the grid that shows it. StorageError when there is
/// no such slot.
void changeSlot(TDM& tdm, qint64 slotKey, const std::function<void(Cursor&)>& change) {
    Cursor& slots = tdm.T_SQUADT();
    if (!slots.isOpen())
        slots.open();
    // Any pending edit is posted before the cursor is moved to locate the slot.
    slots.post();
    // The cursor may stand on another day: the slot is looked up among all of them, and the
    // grid is shown its day again afterwards, whatever happens in between.
    std::optional<FilterSwap> allDays;
    if (!slots.locate(kLfn, slotKey)) {
        allDays.emplace(slots, slots.filter(), false);
        if (!slots.locate(kLfn, slotKey))
            throw StorageError(
                inMessageLanguage(QStringLiteral("Die Zeile %1 des Zeitplans gibt es nicht mehr."),
                                  QStringLiteral("Timetable slot %1 no longer exists."))
                    .arg(slotKey));
    }
    slots.edit();
    change(slots);
    slots.post();
}

} // namespace

// Up to 50 start times from `start`, `minutes` apart, with negative intervals counting as 0.
// Starting at 22:30 every 20 minutes gives 22:30, 22:50 and 23:10, because the first time in hour
// 23 ends the list.
QVector<QTime> slotTimes(QTime start, int minutes) {
    QVector<QTime> times;
    const int first = start.hour() * 60 + start.minute();
    for (int i = 0; i < 50; ++i) {
        const int at = first + i * std::max(minutes, 0);
        // Past midnight the times would start again at 00:00 on the same date.
        if (at >= 24 * 60)
            break;
        times.append(QTime(at / 60, at % 60));
        if (at / 60 == 23)
            break;
    }
    return times;
}

// Sets up the shared slot cursor for the competition in INOREF order. Any pending edit is posted
// before the filter changes.
Cursor& prepareTimetable(TDM& tdm, CompetitionKey competitionKey) {
    Cursor& slots = tdm.T_SQUADT();
    if (!slots.isOpen())
        slots.open();
    slots.post();
    slots.setIndexName(QStringLiteral("INOREF"));
    // No slot has the key 0: the grid stays empty until a day is chosen.
    slots.setFilter(competitionFilter(competitionKey, kWettkampf) && Filter::equals(kLfn, 0));
    slots.setFiltered(true);
    return slots;
}

// Switches the shared slot cursor to one day of the competition. When that day has no slots yet,
// it creates one per time of slotTimes(start, minutes), then stands on the first slot.
Cursor& prepareTimetableDay(TDM& tdm, CompetitionKey competitionKey, QDate day, QTime start,
                            int minutes) {
    Cursor& slots = tdm.T_SQUADT();
    if (!slots.isOpen())
        slots.open();
    slots.post();
    slots.setIndexName(QStringLiteral("INOREF"));
    slots.setFilter(dayFilter(competitionKey, day));
    slots.setFiltered(true);
    // Only an empty day gets new slots, so calling this again for the same day keeps its cells and
    // times.
    if (slots.isEmpty()) {
        {
            ControlsHeld held(slots);
            Transaction t(tdm.db());
            for (const QTime& at : slotTimes(start, minutes)) {
                slots.append();
                slots.setValue(kWettkampf, competitionKey.value());
                slots.setValue(kDatum, day);
                slots.setValue(kBeginn, at);
                slots.post();
            }
            t.commit();
        }
        slots.refresh();
    }
    slots.first();
    return slots;
}

// Days 1 … 4 of the competition copy that have a valid date, where a date in year 1899 counts as
// no day. Day numbers keep their position: with only days 1 and 3 set, the result holds days 1 and
// 3.
QVector<CompetitionDay> competitionDays(const CompetitionCopy& copy) {
    QVector<CompetitionDay> days;
    for (int d = 0; d < 4; ++d) {
        const QDate date = copy.DATUM[size_t(d)];
        if (date.isValid() && date.year() != 1899)
            days.append({d + 1, date, copy.Zeit[size_t(d)]});
    }
    return days;
}

// "12:3" gives squad 12, round 3. Squads run 1 … 9999 with no leading zero, rounds run 1 … 8, and
// nothing else may be in the text, so "012:3", "12:9" and " 12:3" give nothing.
std::optional<SlotCell> readSlotCell(const QString& text) {
    static const QRegularExpression cell(QStringLiteral("^([1-9][0-9]{0,3}):([1-8])$"));
    const QRegularExpressionMatch m = cell.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    return SlotCell{m.captured(1).toInt(), m.captured(2).toInt()};
}

// The inverse of readSlotCell for valid values: squad 12 and round 3 give "12:3".
QString slotCellText(int squad, int round) {
    return QStringLiteral("%1:%2").arg(squad).arg(round);
}

// Checks that every entry has a start number and a squad before the timetable opens. The first
// entry lacking either decides the message, and a missing start number takes precedence over a
// missing squad.
TimetableOpening checkTimetableOpening(TDM& tdm, CompetitionKey competitionKey, bool english) {
    TimetableOpening opening;
    auto entries = entriesInStartOrder(tdm, competitionKey);
    const int squadField = entries->table().fieldIndex(e::ROTTE);
    const int startField = entries->table().fieldIndex(e::STARTNUMMER);
    const int n = entries->recordCount();
    for (int i = 0; i < n; ++i) {
        const qint64 squad = whole(entries->valueAt(i, squadField));
        const bool noStart = whole(entries->valueAt(i, startField)) < 1;
        // A squad of 0 or below, or a start number below 1, stops the check at once with
        // MissingNumbers.
        if (squad < 1 || noStart) {
            opening.outcome = TimetableOpening::Outcome::MissingNumbers;
            if (noStart)
                opening.message =
                    english ? QStringLiteral(" Not all of the shooters have valid starting "
                                             "numbers! Correct this first in the \"entry of "
                                             "shooters\" section.")
                            : QStringLiteral("Nicht alle Schützen haben eine gültige Startnummer! "
                                             "Bitte zuerst in der Teilnehmererfassung "
                                             "korrigieren.");
            else
                opening.message =
                    english ? QStringLiteral("Not all of the shooters are in a squad! Correct "
                                             "this first in the \"entry of shooters\" section.")
                            : QStringLiteral("Nicht alle Schützen sind in einer Rotte! Bitte "
                                             "zuerst in der Teilnehmererfassung korrigieren.");
            return opening;
        }
        // The largest squad, not the last entry's: squads set by hand need not follow the
        // start numbers.
        opening.highestSquad = std::max<int>(opening.highestSquad, int(squad));
    }
    // Reached with 0 only when the competition has no entries, because any entry without a squad
    // already returned above.
    if (opening.highestSquad == 0) {
        opening.outcome = TimetableOpening::Outcome::NoSquads;
        opening.message =
            english ? QStringLiteral("Shooters entry has not been completed. There are shooters "
                                     "without bib or squad/pos.assignment. pls correct and try "
                                     "again")
                    : QStringLiteral("Sie haben die Teilnehmererfassung noch nicht komplettiert; "
                                     "Sie haben Schützen ohne Rotte/Startnummer/Rottenposition! "
                                     "-> Abbruch");
    }
    return opening;
}

// Reads all the slots of a day, in INOREF order, on a private cursor, so the shared grid cursor is
// not moved.
QVector<TimetableSlot> daySlots(TDM& tdm, CompetitionKey competitionKey, QDate day) {
    auto c = tdm.privateCursor(kSlotTable, QStringLiteral("timetableDay"));
    c->open();
    c->setIndexName(QStringLiteral("INOREF"));
    c->setFilter(dayFilter(competitionKey, day));
    c->setFiltered(true);
    const TableDef& t = c->table();
    const int lfn = t.fieldIndex(kLfn);
    std::array<int, 12> cellFields{};
    for (int r = 0; r < 12; ++r)
        cellFields[size_t(r)] = t.fieldIndex(rangeField(r + 1));
    QVector<TimetableSlot> slots;
    const int n = c->recordCount();
    slots.reserve(n);
    for (int i = 0; i < n; ++i) {
        TimetableSlot s;
        s.key = whole(c->valueAt(i, lfn));
        // Date and time come through the typed accessors of the current row, so the cursor is
        // moved to row i first.
        c->moveTo(i);
        s.date = c->asDate(kDatum);
        s.start = c->asTime(kBeginn);
        for (int r = 0; r < 12; ++r)
            s.cells[size_t(r)] = c->valueAt(i, cellFields[size_t(r)]).toString();
        slots.append(s);
    }
    return slots;
}

// A ROUNDS value outside 1 … 8 counts as 8, the most a cell can name.
int competitionRounds(const CompetitionCopy& copy) {
    return copy.ROUNDS >= 1 && copy.ROUNDS <= 8 ? copy.ROUNDS : 8;
}

// Squads holding at least one entry, in ascending order and without duplicates. The query rounds a
// fractional squad number first.
QVector<int> squadsWithEntries(TDM& tdm, CompetitionKey competitionKey) {
    Statement& q = tdm.db().prepare(
        QStringLiteral("SELECT DISTINCT CAST(round(ROTTE) AS INTEGER) AS squad FROM C_COMPDATA "
                       "WHERE INOREF = ? AND ROTTE >= 1 ORDER BY squad"));
    q.bindAll({competitionKey.value()});
    QVector<int> squads;
    while (q.step())
        squads.append(int(q.columnInt64(0)));
    return squads;
}

namespace {

/// Every filled cell of the competition's timetable with where it stands.
QHash<QString, CellPlace> placedCells(TDM& tdm, CompetitionKey competitionKey) {
    // One query over the competition's slots on every day. Day and start are left empty, so only
    // the slot key and the range identify a place.
    Statement& q = tdm.db().prepare(QStringLiteral(
        "SELECT LFN, S1, S2, S3, S4, S5, S6, S7, S8, S9, S10, S11, S12 FROM C_SQUADTIMING "
        "WHERE WETTKAMPF = ?"));
    q.bindAll({competitionKey.value()});
    QHash<QString, CellPlace> placed;
    while (q.step()) {
        const QVariantList cells = q.columns(1, 12);
        for (int r = 0; r < 12; ++r) {
            const QString text = cells[r].toString();
            // When two cells hold the same text, the row read later wins.
            if (!text.isEmpty())
                placed.insert(text, CellPlace{q.columnInt64(0), {}, {}, r + 1});
        }
    }
    return placed;
}

// The day, start and range of a cell, as used in refusal messages.
QString cellName(const CellPlace& place, bool english) {
    return (english ? QStringLiteral("Cell %1 %2 range %3") : QStringLiteral("Feld %1 %2 Stand %3"))
        .arg(place.day.toString(QStringLiteral("dd.MM.yyyy")),
             place.start.toString(QStringLiteral("hh:mm")))
        .arg(place.range);
}

} // namespace

// Squads with entries that the given round does not yet place anywhere in the timetable. With
// squad 3 already in a cell as "3:2", round 2 no longer offers squad 3.
QVector<int> squadsOffered(TDM& tdm, CompetitionKey competitionKey, int round) {
    const QHash<QString, CellPlace> placed = placedCells(tdm, competitionKey);
    QVector<int> squads;
    for (int n : squadsWithEntries(tdm, competitionKey))
        if (!placed.contains(slotCellText(n, round)))
            squads.append(n);
    return squads;
}

// The list text of a squad, such as "4.Squad".
QString squadItemText(int squad, bool english) {
    return QString::number(squad) + (english ? QStringLiteral(".Squad") : QStringLiteral(".Rotte"));
}

// Returns empty when the text may go into the cell at `place`. Otherwise it returns a message
// naming the cell and the first check that failed, in this order: length, format, round count,
// squad with entries, then whether that squad and round already stand in another cell.
QString slotCellRefusal(TDM& tdm, CompetitionKey competitionKey, int rounds, const CellPlace& place,
                        const QString& text, bool english) {
    // An empty text clears the cell and is never refused.
    if (text.isEmpty())
        return {};
    const QString cell = cellName(place, english) + QStringLiteral(" (\"%1\"): ").arg(text);
    if (text.size() > kSlotCellWidth)
        return cell + (english ? QStringLiteral("a cell holds at most %1 characters (squad:round, "
                                                "up to 9999:8).")
                               : QStringLiteral("ein Feld fasst höchstens %1 Zeichen (Rotte:Runde, "
                                                "bis 9999:8)."))
                          .arg(kSlotCellWidth);
    const std::optional<SlotCell> read = readSlotCell(text);
    if (!read)
        return cell + (english ? QStringLiteral("write squad:round, such as 12:3.")
                               : QStringLiteral("bitte Rotte:Runde eingeben, etwa 12:3."));
    if (read->round > rounds)
        return cell + (english ? QStringLiteral("the competition has %1 rounds.")
                               : QStringLiteral("der Wettkampf hat %1 Runden."))
                          .arg(rounds);
    if (!squadsWithEntries(tdm, competitionKey).contains(read->squad))
        return cell + (english ? QStringLiteral("squad %1 has no shooters.")
                               : QStringLiteral("Rotte %1 hat keine Schützen."))
                          .arg(read->squad);
    const QHash<QString, CellPlace> placed = placedCells(tdm, competitionKey);
    const auto other = placed.constFind(slotCellText(read->squad, read->round));
    // The same text already in this very cell is no conflict, so saving a cell unchanged passes.
    if (other != placed.cend() && (other->slotKey != place.slotKey || other->range != place.range))
        return cell + (english ? QStringLiteral("squad %1 round %2 is in the timetable already.")
                               : QStringLiteral("Rotte %1 Runde %2 steht schon im Zeitplan."))
                          .arg(read->squad)
                          .arg(read->round);
    return {};
}

// Range, squad and round are checked before anything is written. The text stored is slotCellText.
void setSlotCell(TDM& tdm, qint64 slotKey, int range, int squad, int round, bool english) {
    requireRange(range);
    if (squad < 1 || squad > kHighestSquad)
        throw RangeError((english ? QStringLiteral("Squad %1 does not exist (1 … %2).")
                                  : QStringLiteral("Rotte %1 gibt es nicht (1 … %2)."))
                             .arg(squad)
                             .arg(kHighestSquad));
    if (round < 1 || round > 8)
        throw RangeError(english ? QStringLiteral("Round %1 does not exist (1 … 8).").arg(round)
                                 : QStringLiteral("Runde %1 gibt es nicht (1 … 8).").arg(round));
    changeSlot(tdm, slotKey, [&](Cursor& slots) {
        slots.setValue(rangeField(range), slotCellText(squad, round));
    });
}

// Stores an empty text in the range's cell, which frees its squad and round for another cell.
void clearSlotCell(TDM& tdm, qint64 slotKey, int range) {
    requireRange(range);
    changeSlot(tdm, slotKey, [&](Cursor& slots) { slots.setValue(rangeField(range), QString()); });
}

// A shooting sequence as ranks by place: "216543" gives {2, 1, 6, 5, 4, 3}, so place 1 is shot by
// the second member in start order. A sequence not in the list gives all zeros, which fills no
// place.
std::array<int, 6> sequenceRanks(const QString& sequence) {
    static const QStringList known{
        QStringLiteral("123456"), QStringLiteral("216543"), QStringLiteral("234561"),
        QStringLiteral("321654"), QStringLiteral("341256"), QStringLiteral("345612"),
        QStringLiteral("432165"), QStringLiteral("456123"), QStringLiteral("561234"),
        QStringLiteral("563412"), QStringLiteral("564321"), QStringLiteral("612345"),
        QStringLiteral("654321")};
    std::array<int, 6> ranks{};
    if (!known.contains(sequence))
        return ranks;
    for (int k = 0; k < 6; ++k)
        ranks[size_t(k)] = sequence.at(k).digitValue();
    return ranks;
}

// Start number 17 gives "17 Last,First (Nation)".
QString shooterLine(qint64 startNumber, const QString& lastName, const QString& firstName,
                    const QString& nation) {
    return QStringLiteral("%1 %2,%3 (%4)").arg(startNumber).arg(lastName, firstName, nation);
}

namespace {

/// Reads the entries of a cursor in its order as squad members, each with its squad.
template <class Take> void readMembers(Cursor& entries, Take take) {
    // Field indexes are looked up once and values are read by row index, so the cursor is not
    // moved.
    const TableDef& t = entries.table();
    const int key = t.fieldIndex(e::AUTOINCREASE), start = t.fieldIndex(e::STARTNUMMER),
              last = t.fieldIndex(e::NACHNAME), first = t.fieldIndex(e::VORNAME),
              nation = t.fieldIndex(QStringLiteral("LLANDK")), squad = t.fieldIndex(e::ROTTE);
    const int n = entries.recordCount();
    for (int i = 0; i < n; ++i)
        take(int(whole(entries.valueAt(i, squad))),
             SquadMember{whole(entries.valueAt(i, key)),
                         shooterLine(whole(entries.valueAt(i, start)),
                                     entries.valueAt(i, last).toString(),
                                     entries.valueAt(i, first).toString(),
                                     entries.valueAt(i, nation).toString())});
}

} // namespace

// The shooting order of one squad for one sequence, built from its entries in start-number order.
ShootingOrder shootingOrder(TDM& tdm, CompetitionKey competitionKey, int squad,
                            const QString& sequence) {
    auto entries = entriesInStartOrder(tdm, competitionKey, squad);
    std::vector<SquadMember> members;
    readMembers(*entries, [&](int, SquadMember m) { members.push_back(std::move(m)); });
    return shootingOrderOf(members, sequence);
}

// The members of every squad by squad number, each list in start-number order. Entries whose squad
// rounds to 0 land under key 0.
QHash<int, std::vector<SquadMember>> squadMembers(TDM& tdm, CompetitionKey competitionKey) {
    auto entries = entriesInStartOrder(tdm, competitionKey);
    QHash<int, std::vector<SquadMember>> squads;
    readMembers(*entries, [&](int squad, SquadMember m) { squads[squad].push_back(std::move(m)); });
    return squads;
}

// The first six members take ranks 1 … 6, and any beyond them go to leftOff. Places are filled
// from the front in sequence order, skipping ranks with no member or with key 0. Four members with
// "216543" give members 2, 1, 4 and 3, followed by two empty places.
ShootingOrder shootingOrderOf(const std::vector<SquadMember>& members, const QString& sequence) {
    std::array<const SquadMember*, 7> byRank{}; // rank 1 … 6; index 0 stays empty
    ShootingOrder order;
    for (size_t i = 0; i < members.size(); ++i) {
        if (i < 6)
            byRank[i + 1] = &members[i];
        else
            order.leftOff << members[i].line;
    }
    int filled = 0;
    for (int rank : sequenceRanks(sequence)) {
        const SquadMember* m = byRank[size_t(rank)];
        // Rank 0 from an unknown sequence points at the empty index 0 and is skipped too.
        if (rank > 0 && m && m->key != 0) {
            order.places[size_t(filled)] = m->key;
            order.lines[size_t(filled)] = m->line;
            ++filled;
        }
    }
    return order;
}

// Only a non-sporting sheet in a sporting competition takes its range names from the copy, and
// only for ranges 1 … 8. Every other case gives "Stand N".
QString rangeLabel(const CompetitionCopy& copy, int range, bool sporting) {
    if (!sporting && copy.ISSPORTING && range >= 1 && range <= 8)
        return copy.R[size_t(range - 1)];
    return QStringLiteral("Stand %1").arg(range);
}

// The setting keeps a pointer to `copy`, which must outlive it. fiftyClays is true when the
// competition's clay count rounds to 50.
SheetSetting sheetSetting(TDM& tdm, CompetitionKey competitionKey, const CompetitionCopy& copy,
                          const QString& name1, const QString& name2, bool sporting,
                          const QString& rangeAddress) {
    SheetSetting s;
    s.rangeAddress = rangeAddress;
    s.competitionKey = competitionKey;
    s.copy = &copy;
    // Both name lines, joined by one space.
    s.competitionName = name1 + QLatin1Char(' ') + name2;
    s.fiftyClays = whole(tdm.db().scalar(
                       QStringLiteral("SELECT Anzahlwurfscheiben FROM C_COMPETE WHERE LFN = ?"),
                       {competitionKey.value()})) == 50;
    s.sporting = sporting;
    return s;
}

// Sets the address's fragment to the squad and round, replacing any fragment it had: squad 3 and
// round 2 give "#squad=3&round=2".
QString deviceLink(const QString& rangeAddress, int squad, int round) {
    QUrl url(rangeAddress);
    url.setFragment(QStringLiteral("squad=%1&round=%2").arg(squad).arg(round));
    return url.toString();
}

namespace {

/// Fills and renders the sheet of one cell onto the end of the print; false for an empty cell.
bool addSheet(TDM& tdm, Scoresheet& sheet, const SheetSetting& setting, const TimetableSlot& slot,
              int range, const ReportContext& context, ScoresheetPrint& print) {
    // An empty or unreadable cell adds nothing. scoresheetsOfSlots reports the unreadable ones
    // separately.
    const std::optional<SlotCell> cell = readSlotCell(slot.cells[size_t(range - 1)]);
    if (!cell)
        return false;
    // The round's sequence comes from the copy's SAR at index round - 1. The cell format limits
    // round to 1 … 8.
    const ShootingOrder order = shootingOrder(tdm, setting.competitionKey, cell->squad,
                                              setting.copy->SAR[size_t(cell->round - 1)]);
    ScoresheetValues v;
    v.round = QString::number(cell->round);
    v.squad = QString::number(cell->squad);
    v.stand = rangeLabel(*setting.copy, range, setting.sporting);
    v.date = slot.date.toString(QStringLiteral("dd.MM.yyyy"));
    v.time = slot.start.toString(QStringLiteral("hh:mm"));
    v.shooters = order.lines;
    v.compname = setting.competitionName;
    // Sporting sheets and 50-clay competitions show the dividing lines.
    v.dividingLines = setting.sporting || setting.fiftyClays;
    if (!setting.rangeAddress.isEmpty())
        v.deviceLink = deviceLink(setting.rangeAddress, cell->squad, cell->round);
    sheet.fill(v, context);
    RenderedReport pages = sheet.render(context);
    // The first sheet's report becomes the print's report as a whole, and later sheets only add
    // their pages.
    if (print.report.pages.empty()) {
        print.report = std::move(pages);
    } else {
        for (RenderedPage& p : pages.pages)
            print.report.pages.push_back(std::move(p));
    }
    ++print.sheets;
    // Squad members beyond six are not on the sheet, and the warning lists them.
    if (!order.leftOff.isEmpty())
        print.warnings << seventhShooterWarning(cell->squad, order.leftOff, context.english());
    return true;
}

// The Compak Sporting layout for sporting, otherwise the standard layout.
std::unique_ptr<Scoresheet> makeSheet(bool sporting) {
    if (sporting)
        return std::make_unique<TCPS>();
    return std::make_unique<TScoresheet>();
}

} // namespace

// One cell of one slot. An empty or unreadable cell gives a print with no sheets.
ScoresheetPrint scoresheetOfCell(TDM& tdm, const SheetSetting& setting, const TimetableSlot& slot,
                                 int range, const ReportContext& context) {
    requireRange(range);
    ScoresheetPrint print;
    auto sheet = makeSheet(setting.sporting);
    addSheet(tdm, *sheet, setting, slot, range, context, print);
    return print;
}

// Range 0 prints every range of every slot, slot by slot, with ranges 1 … 12 in turn within each
// slot. Any other range prints only that range's cell of each slot. One sheet object serves all
// cells.
ScoresheetPrint scoresheetsOfSlots(TDM& tdm, const SheetSetting& setting,
                                   const QVector<TimetableSlot>& slots, int range,
                                   const ReportContext& context) {
    if (range != 0)
        requireRange(range);
    ScoresheetPrint print;
    // Cells that are neither empty nor squad:round are listed in print.unread before any sheet is
    // made.
    print.unread = unreadCells(slots, range);
    auto sheet = makeSheet(setting.sporting);
    for (const TimetableSlot& slot : slots) {
        if (range != 0) {
            addSheet(tdm, *sheet, setting, slot, range, context, print);
            continue;
        }
        for (int r = 1; r <= 12; ++r)
            addSheet(tdm, *sheet, setting, slot, r, context, print);
    }
    return print;
}

// Lists the members left off a squad's sheet, joined by "; ".
QString seventhShooterWarning(int squad, const QStringList& leftOff, bool english) {
    return (english ? QStringLiteral("Squad %1 has more than six shooters; not on the sheet: %2")
                    : QStringLiteral("Rotte %1 hat mehr als sechs Schützen; nicht auf dem Zettel: "
                                     "%2"))
        .arg(squad)
        .arg(leftOff.join(QStringLiteral("; ")));
}

QString emptyCellMessage(bool english) {
    return english ? QStringLiteral("The cell holds no squad:round (1 … 9999 : 1 … 8); no "
                                    "scoresheet printed.")
                   : QStringLiteral("Das Feld enthält keine Rotte:Runde (1 … 9999 : 1 … 8); "
                                    "kein Rottenzettel gedruckt.");
}

// Range 0 covers all twelve ranges.
QVector<UnreadCell> unreadCells(const QVector<TimetableSlot>& slots, int range) {
    QVector<UnreadCell> out;
    for (const TimetableSlot& slot : slots)
        for (int r = 1; r <= 12; ++r) {
            const QString& text = slot.cells[size_t(r - 1)];
            if ((range == 0 || r == range) && !text.isEmpty() && !readSlotCell(text))
                out.append({slot.date, slot.start, r, text});
        }
    return out;
}

// An empty list gives an empty text. Otherwise the result is a heading line and one line per cell,
// joined by newlines.
QString unreadCellsMessage(const QVector<UnreadCell>& cells, bool english) {
    if (cells.isEmpty())
        return {};
    QStringList lines{english ? QStringLiteral("These cells hold no squad:round and were left "
                                               "out:")
                              : QStringLiteral("Diese Felder enthalten keine Rotte:Runde und "
                                               "wurden ausgelassen:")};
    for (const UnreadCell& c : cells)
        lines << (english ? QStringLiteral("%1 %2 range %3: \"%4\"")
                          : QStringLiteral("%1 %2 Stand %3: \"%4\""))
                     .arg(c.day.toString(QStringLiteral("dd.MM.yyyy")),
                          c.start.toString(QStringLiteral("hh:mm")))
                     .arg(c.range)
                     .arg(c.text);
    return lines.join(QLatin1Char('\n'));
}

QString invalidRangeMessage(bool english) {
    return english ? QStringLiteral("Invalid row/range selected - abort")
                   : QStringLiteral("Ungültiger Stand ausgewählt-Abbruch");
}

} // namespace tallyvex
