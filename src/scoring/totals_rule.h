#pragma once

#include <QObject>
#include <QString>
#include <array>

namespace tallyvex {

class Cursor;

/// The values of an entry the totals are built from; an empty field counts as 0.
struct ScoreValues {
    std::array<qint64, 8> rounds{}; ///< R1 .. R8
    qint64 penalty = 0;             ///< ABZUG
    qint64 shootOff = 0;            ///< STECHEN, before the final
    qint64 final = 0;               ///< FINALE
    qint64 finalShootOff = 0;       ///< STECHENFINALE, after the final
};

/// The four totals of an entry.
struct Totals {
    qint64 total = 0;  ///< TOTAL: the rounds less the penalty
    qint64 total2 = 0; ///< TOTAL2: TOTAL plus the shoot-off, 0 without one
    qint64 total3 = 0; ///< TOTAL3: TOTAL plus the final, 0 without one
    qint64 total4 = 0; ///< TOTAL4: TOTAL3 plus the shoot-off after the final, 0 without both

    bool operator==(const Totals&) const = default;
};

/// The totals rule. A shoot-off, final or shoot-off after the final of 0 or less (or empty)
/// gives its total 0; it never falls back to TOTAL. TOTAL4 is built from the TOTAL3 of these
/// same values, and only when there is a final: a shoot-off after the final without a final
/// makes no total.
Totals totalsOf(const ScoreValues& values);

/// True for the fields whose change recomputes the totals: R1..R8, ABZUG, STECHEN, FINALE and
/// STECHENFINALE (ABZUGWO, the penalty's round, does not). Names ignore case.
bool changesTotals(const QString& field);

/// The score values of the cursor's current row (its edit buffer while it is edited).
ScoreValues scoreValuesOf(const Cursor& entries);

/// Puts the totals of the row being edited into TOTAL .. TOTAL4 of its edit buffer; they are
/// stored with the row. Only the totals that differ are set.
void applyTotalsRule(Cursor& entries);

/// Keeps the totals of a cursor's edited row up to date: every change of a field that changes
/// totals runs the totals rule on the edit buffer at once, whoever changes it (a grid cell, the
/// command line). Lives as long as its parent, or until deleted.
class TotalsOnChange final : public QObject {
    Q_OBJECT
public:
    explicit TotalsOnChange(Cursor& entries, QObject* parent = nullptr);

private:
    Cursor& entries_;
    bool applying_ = false;
};

} // namespace tallyvex
