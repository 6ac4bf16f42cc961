#pragma once

#include "data/competition_key.h"
#include "data/question_text.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>

namespace tallyvex {

class Cursor;
class TDM;

/// The sizes of the classes A, B, C and D when N entries are split into k classes (2..4):
/// B, C and D (as far as used) get N / k each, rounded to the nearest whole number with an exact
/// half going to the even neighbour, and A takes what is left. Where that would leave A empty
/// although there are at least k entries (six entries in four classes), B, C and D get N div k
/// and A the rest instead, so the best shooters always have a class of their own. Unused classes
/// are 0. A k outside 2..4 raises RangeError.
std::array<int, 4> classSplitSizes(int entries, int classes);

/// Puts the shared entry cursor (filtered to the competition) in the split order and on its
/// first entry: best total first, ties broken by the shoot-off, then the later rounds, then the
/// ranking's position (`TOT`); a competition with repeated series orders by its series instead
/// (`Kugel`).
Cursor& prepareClassSplit(TDM& tdm, CompetitionKey competitionKey, bool redo);

/// What the split window shows before the choice: the number of entries and the totals of the
/// first and the last entry in split order (empty when the total is).
struct ClassSplitOverview {
    int entries = 0;
    QString best;
    QString worst;
};
ClassSplitOverview classSplitOverview(Cursor& entries);

/// One line of a class's preview list, for a fixed-width font: the position in the class as four
/// digits and a blank (nothing from 1000 on), "last first,country", dots up to 50 characters, one
/// more dot for a total below 100 (no total counts as 0), then the total.
QString classPreviewLine(int position, const QString& lastName, const QString& firstName,
                         const QString& country, const QVariant& total);

/// The four preview lists: the entries in the cursor's order handed out to A, B, C, D by size.
/// The cursor ends on its first entry.
std::array<QStringList, 4> classSplitPreview(Cursor& entries, const std::array<int, 4>& sizes);

/// "Klasse A".."Klasse D", or "Class A".."Class D" in English; index 0..3.
QString splitClassName(int index, bool english);

/// What a stored split did, for the status line and the command line: "Klassen aufgeteilt:
/// Klasse A: 3, Klasse B: 2" (the classes that got entries).
QString splitDoneText(const std::array<int, 4>& sizes, bool english);

/// Stores the split: the entries in the cursor's order get class A, B, C, D by size (every entry
/// beyond A + B + C lands in D). The fees stay as they are until the next fee walk. One
/// transaction, written only where the class changes; the cursor keeps its order and ends on
/// its first entry. Returns the number of entries.
int applyClassSplit(Cursor& entries, const std::array<int, 4>& sizes, bool english);

/// True when an entry the cursor shows holds a shoot-off or final result. Those results still
/// rank first after a split, so the office is asked before the classes change under them.
bool holdsFinalResults(Cursor& entries);
/// The question before such a split; German in both languages, like the clearing questions.
QuestionText splitOverFinalResultsQuestion();

/// Stores a class typed or picked for the entry the cursor stands on; the fee stays as it is.
/// False when the cursor stands on no entry.
bool setEntryClass(Cursor& entries, const QString& className);

/// The refusal of a class typed into an entry that the class list does not hold; "{field}"
/// stands where the field is named.
QString notInClassListMessage(const QString& typed);

/// The names of the class list, in the list's own order, for the class drop-down. The class
/// cursor is opened for the reading and closed again.
QStringList classListNames(Cursor& classes);

} // namespace tallyvex
