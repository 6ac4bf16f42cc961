#pragma once

#include "data/competition_key.h"
#include "reports/primitives.h"
#include "reports/report_context.h"
#include "timetable/scoresheet_layouts.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVector>
#include <array>
#include <optional>
#include <vector>

namespace tallyvex {

class Cursor;
class TDM;
struct CompetitionCopy;

/// The times of a day's slots from the day's start time, `minutes` apart. Generation stops after
/// the first slot in hour 23 or after 50 slots, and before a time would run past midnight: the
/// slots of one date never repeat or run out of order.
QVector<QTime> slotTimes(QTime start, int minutes);

/// The timetable cursor (`T_SQUADT`) as the window opens it: in slot order, showing no slots
/// until a day is chosen.
Cursor& prepareTimetable(TDM& tdm, CompetitionKey competitionKey);

/// The timetable cursor (`T_SQUADT`) on the day's slots of the competition in slot order. A day
/// without slots gets them first, from its start time and the minutes per round; a day that has
/// slots keeps them as they are. The one preparation of the window, the command line and tests.
Cursor& prepareTimetableDay(TDM& tdm, CompetitionKey competitionKey, QDate day, QTime start,
                            int minutes);

/// The competition days that exist (a date is set) with their number 1 … 4 and start time.
struct CompetitionDay {
    int number = 0;
    QDate date;
    QTime start;
};
QVector<CompetitionDay> competitionDays(const CompetitionCopy& copy);

/// A timetable cell read strictly as squad:round, squad 1 … 9999 without a leading zero and
/// round 1 … 8. Anything else, typed by hand into the grid, is an empty cell.
struct SlotCell {
    int squad = 0;
    int round = 0;
};
std::optional<SlotCell> readSlotCell(const QString& text);
QString slotCellText(int squad, int round);
/// The most characters a cell holds ("9999:8").
constexpr int kSlotCellWidth = 7;
constexpr int kHighestSquad = 9999;

/// What opening the timetable finds in the entries.
struct TimetableOpening {
    enum class Outcome { Ready, MissingNumbers, NoSquads } outcome = Outcome::Ready;
    int highestSquad = 0; ///< the largest squad among the entries
    /// The refusal the office sees, empty when the timetable may open.
    QString message;
};
TimetableOpening checkTimetableOpening(TDM& tdm, CompetitionKey competitionKey, bool english);

/// The rounds a cell may name: the competition's `ROUNDS`, all eight while it has none set.
int competitionRounds(const CompetitionCopy& copy);
/// The squads that hold entries of the competition, in ascending order.
QVector<int> squadsWithEntries(TDM& tdm, CompetitionKey competitionKey);
/// The squads the squad/round dialog offers for a round: those with entries, except those whose
/// cell squad:round already stands anywhere in the competition's timetable (a squad shoots each
/// round once, whatever the day).
QVector<int> squadsOffered(TDM& tdm, CompetitionKey competitionKey, int round);
/// "3.Rotte" / "3.Squad".
QString squadItemText(int squad, bool english);

/// The cell a text is meant for, to name it in a refusal.
struct CellPlace {
    qint64 slotKey = 0; ///< `LFN`
    QDate day;
    QTime start;
    int range = 0; ///< 1 … 12
};
/// Why the text cannot stand in that cell, named in the message; empty when it can. An empty
/// text (clearing the cell) always can. Refused: text longer than a cell, text that is no
/// squad:round, a round beyond the competition's rounds, a squad without entries, and a
/// squad:round that stands in another cell of the competition already.
QString slotCellRefusal(TDM& tdm, CompetitionKey competitionKey, int rounds, const CellPlace& place,
                        const QString& text, bool english);
/// Writes squad:round into range 1 … 12 of the slot (by its `LFN`) and stores it. Refuses
/// squads outside 1 … 9999, rounds outside 1 … 8 and unknown slots.
void setSlotCell(TDM& tdm, qint64 slotKey, int range, int squad, int round, bool english);
/// Empties range 1 … 12 of the slot.
void clearSlotCell(TDM& tdm, qint64 slotKey, int range);

/// The squad ranks (1 … 6, 0 for none) a sequence puts on places 1 … 6; all 0 for a sequence
/// that is not one of the thirteen the setup offers.
std::array<int, 6> sequenceRanks(const QString& sequence);

/// The six places of a squad for a round: entry keys (`AUTOINCREASE`, 0 for an empty place),
/// the filled places moved to the front, and the shooter lines of the entries the squad holds
/// beyond six, which no sheet shows.
struct ShootingOrder {
    std::array<qint64, 6> places{};
    std::array<QString, 6> lines;
    QStringList leftOff;
};
ShootingOrder shootingOrder(TDM& tdm, CompetitionKey competitionKey, int squad,
                            const QString& sequence);

/// A shooter of a squad as the shooting order takes him: his entry key and sheet line.
struct SquadMember {
    qint64 key = 0;
    QString line;
};
/// The shooting order of a squad whose members are given in start-number order.
ShootingOrder shootingOrderOf(const std::vector<SquadMember>& members, const QString& sequence);
/// The members of every squad of the competition in start-number order, read in one walk, for
/// printouts that need the order of many squads.
QHash<int, std::vector<SquadMember>> squadMembers(TDM& tdm, CompetitionKey competitionKey);

/// "12 Huber,Anna (AUT)".
QString shooterLine(qint64 startNumber, const QString& lastName, const QString& firstName,
                    const QString& nation);

/// The range label of a sheet: "Stand k", or round name k on the standard sheet when the
/// competition uses its own round names.
QString rangeLabel(const CompetitionCopy& copy, int range, bool sporting);

/// One slot of a day as the sheets read it.
struct TimetableSlot {
    qint64 key = 0; ///< `LFN`
    QDate date;
    QTime start;
    std::array<QString, 12> cells;
};
QVector<TimetableSlot> daySlots(TDM& tdm, CompetitionKey competitionKey, QDate day);

/// A cell that holds text but no squad:round, which the sheets and printouts pass over.
struct UnreadCell {
    QDate day;
    QTime start;
    int range = 0;
    QString text;
};
/// The cells of the slots that are not empty and do not read, slot by slot, for one range
/// (1 … 12) or all ranges (0).
QVector<UnreadCell> unreadCells(const QVector<TimetableSlot>& slots, int range);
/// One message listing the cells passed over (day, time, range, text); empty when there are none.
QString unreadCellsMessage(const QVector<UnreadCell>& cells, bool english);

/// Scoresheets of cells: the rendered pages, one per filled cell in slot order, the warnings
/// about squads with more than six shooters and the cells passed over as unreadable.
struct ScoresheetPrint {
    RenderedReport report;
    int sheets = 0;
    QStringList warnings;
    QVector<UnreadCell> unread;
};

/// What a sheet needs from the competition beyond the cell.
struct SheetSetting {
    CompetitionKey competitionKey;
    const CompetitionCopy* copy = nullptr;
    QString competitionName;
    bool fiftyClays = false;
    bool sporting = false; ///< the Compak Sporting design
    /// The address the referees' devices open for range scoring; while set, every sheet
    /// carries the QR code of its squad and round there. Empty: the sheets have no QR code.
    QString rangeAddress;
};
SheetSetting sheetSetting(TDM& tdm, CompetitionKey competitionKey, const CompetitionCopy& copy,
                          const QString& name1, const QString& name2, bool sporting,
                          const QString& rangeAddress);
/// The address that opens a squad and round on a device: the range address with
/// "#squad=Q&round=R", which the page reads once it is paired.
QString deviceLink(const QString& rangeAddress, int squad, int round);

/// The sheet of one cell; no pages when the cell is empty or unreadable.
ScoresheetPrint scoresheetOfCell(TDM& tdm, const SheetSetting& setting, const TimetableSlot& slot,
                                 int range, const ReportContext& context);
/// The sheets of every readable cell of the slots, in slot order, for one range (1 … 12) or all
/// ranges (0: slot by slot, range by range).
ScoresheetPrint scoresheetsOfSlots(TDM& tdm, const SheetSetting& setting,
                                   const QVector<TimetableSlot>& slots, int range,
                                   const ReportContext& context);

/// The warning about squads with more than six shooters, one line per squad.
QString seventhShooterWarning(int squad, const QStringList& leftOff, bool english);
/// Said when a single sheet is asked for an empty or unreadable cell.
QString emptyCellMessage(bool english);
/// Said when a column batch is asked for the date or time column.
QString invalidRangeMessage(bool english);

} // namespace tallyvex
