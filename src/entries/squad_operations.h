#pragma once

#include "data/question_text.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <random>

namespace tallyvex {

class Cursor;

/// The lots of a drawing: draw(m) is a whole number in 0..m-1, every one equally likely, and 0
/// when m is 0 or 1. Seeded from the clock, as every drawing of the office is, or from a seed
/// when a drawing must come out the same again (tests, the demo data set).
class DrawingLots {
public:
    explicit DrawingLots(std::optional<quint32> seed = std::nullopt);
    int draw(int m);

private:
    std::mt19937 generator_;
};

/// What a drawing, squading or reorganisation did.
struct SquadingSummary {
    int entries = 0;             ///< the entries walked (the competition's count)
    int numbersGiven = 0;        ///< start numbers handed out
    bool topNumberGiven = false; ///< the drawing gave N to a random entry first
    int squads = 0;              ///< squads formed
};

/// Draws the start numbers of the entries the cursor shows (the competition's), in last-name
/// order, which the cursor keeps afterwards. N is the number of entries. First the top number N
/// goes to a random entry among those with running number 1..N-1 (1 when N is 1) that hold no
/// number yet, but only while no entry holds N; then every entry without a number above 0 gets
/// the first number at or above a random start point in 1..N-1 that no entry holds, counting up
/// and wrapping from N to 1. Presets above 0 are kept, no number is given twice, and without
/// presets the numbers are 1..N. One transaction; a pending edit is stored first; the cursor
/// ends on its first entry. With no entries nothing changes.
SquadingSummary drawStartNumbers(Cursor& entries, DrawingLots& lots);

/// Puts the cursor in start-number order (`I_SS`) on its first entry and tells whether every
/// entry has a start number of at least 1, as squading requires.
bool everyEntryHasAStartNumber(Cursor& entries);

/// Squads of k shooters (1..6) in start-number order: k entries a squad, the last one takes the
/// rest; every squad position is cleared. Ask everyEntryHasAStartNumber first: squading needs
/// them. One transaction; the cursor ends in start-number order on its first entry. A size
/// outside 1..6 raises RangeError.
SquadingSummary formSquads(Cursor& entries, int shootersPerSquad);

/// Squads of six with positions: entries without a start number first get a free one (a random
/// start point in 1..N-1, 1 twice as likely, then the free-number search of the drawing); then,
/// in start-number order, the entry of rank p gets squad (p-1)/6+1 and position (p-1)%6+1.
/// Earlier squads are overwritten. One transaction; the cursor ends in start-number order on
/// its first entry. With no entries nothing changes.
SquadingSummary positionSquadsOfSix(Cursor& entries, DrawingLots& lots);

/// The fields the clearing commands empty.
enum class SquadField { StartNumbers, SquadPositions, Squads };

/// Empties (not 0) that field of every entry the cursor shows. Clearing start numbers puts the
/// list in last-name order first and reports each entry's key to progress while it works; the
/// other two clear in the current order. One transaction; the cursor ends on its first entry.
/// Returns the number of entries.
int clearSquadField(Cursor& entries, SquadField field,
                    const std::function<void(qint64 entryKey)>& progress = {});

/// The reorganisation for the second day: start numbers, squads and positions are emptied,
/// then the entries get start numbers by result (`I_TOTAL`: the best total N, the weakest 1;
/// equal totals are decided by R8, then R7 ... R1), and the squads of six are formed on them,
/// the weakest six in squad 1. One transaction; the cursor ends in start-number order.
SquadingSummary reorganiseSecondDay(Cursor& entries, DrawingLots& lots);

// The office's texts of these commands.

/// Squading refused: an entry has no start number.
QString missingStartNumberMessage(bool english);
/// After squads of k were formed.
QString squadsFormedMessage(bool english);
/// The shooters-per-squad dialog's refusal of a number outside 1..6 (German in both languages).
QString squadSizeRangeMessage();
/// The dialog's caption, label and button.
QString squadSizeCaption();
QString squadSizeLabel(bool english);
QString squadSizeButton(bool english);
/// The shooters per squad typed into the dialog: 1..6, or nothing (with the range message for
/// a whole number outside it). A text that is no whole number raises ConversionError, worded
/// in the UI language.
std::optional<int> squadSizeFromText(const QString& typed, bool english);

/// The question before a field is cleared in every entry; asked in German in both languages.
QuestionText clearQuestion(SquadField field);

/// The status line after a drawing, and after squads of six were formed with positions.
QString drawingDoneText(const SquadingSummary& summary, bool english);
QString squadsOfSixDoneText(const SquadingSummary& summary, bool english);

/// Said when a drawing or squading finds no entries to work on.
QString noEntriesMessage(bool english);

/// The reorganisation's question (Yes/No), its answers and its closing notice; the command is
/// offered in German only.
QuestionText reorganisationQuestion();
QString reorganisationCancelledMessage();
QString reorganisationStartsMessage();
QString reorganisationDoneMessage();

} // namespace tallyvex
