#pragma once

#include "data/competition_key.h"
#include "data/filter.h"
#include "data/list_columns.h"

#include <QString>
#include <functional>
#include <memory>

namespace tallyvex {

class Cursor;
class Database;
class TDM;
struct CompetitionCopy;

/// What the office typed into the filter group of the results window. Each text is matched
/// exactly, case included; an empty text does not filter.
struct ResultFilterInput {
    QString klasse;
    QString nation; ///< against LLANDK
    QString state;  ///< against LBK

    bool isEmpty() const { return klasse.isEmpty() && nation.isEmpty() && state.isEmpty(); }
};

/// The result filter as conditions with bound values: a class named `Damen 'Elite'` is a value,
/// never a piece of filter text.
Filter resultFilter(const ResultFilterInput& input);

/// The flags the office sets by hand on the results grid.
enum class EntryFlag { ShootOffForFinal, Final, ShootOffAfterFinal };
QString flagField(EntryFlag flag); ///< S1, F1, SF1

/// Sets a flag of the entry the cursor stands on and stores the row at once.
void setEntryFlag(Cursor& entries, EntryFlag flag, bool on);
/// True becomes false, false or empty becomes true.
void toggleEntryFlag(Cursor& entries, EntryFlag flag);

/// The individual ranking of one competition on the results window's own cursor `t44`. Every
/// change of order or filter ends in a ranking pass, so the rows always show fresh places of
/// the current filter. The window, the command line, the tests and the benchmarks all drive it.
class IndividualRanking final {
public:
    /// Opens `t44` on the entries of the competition; nothing is ranked yet (see open()).
    IndividualRanking(TDM& tdm, CompetitionKey competitionKey, bool redo);
    ~IndividualRanking();
    IndividualRanking(const IndividualRanking&) = delete;
    IndividualRanking& operator=(const IndividualRanking&) = delete;

    /// The opening steps: the surname tie-break key and the cleaned totals (not with repeated
    /// series), then a ranking pass in the default order.
    void open();

    Cursor& entries() { return *t44_; }
    bool redo() const { return redo_; }
    QString order() const { return order_; }
    const ResultFilterInput& filterInput() const { return input_; }

    /// The order option: ranking by regular rounds and the first shoot-off (`TOT2_0`) or the
    /// default (`Results3`); re-ranks. Ignored with repeated series, which have their own order.
    void setShootOffOrder(bool on);
    bool shootOffOrder() const;

    /// Takes the filter inputs and re-ranks within the rows they select.
    void applyFilter(const ResultFilterInput& input);
    /// Empties the inputs, clears the order option and re-ranks the whole competition.
    void clearFilter();

    /// Numbers the rows that pass the filter 1..n in the active order (PLATZIERUNG and
    /// FINALPOS) and shows them in that order. Rows outside the filter keep their places.
    void rankingPass();

    enum class AllClasses {
        List, ///< fresh running numbers in realfinalpos; ends showing the whole competition
        Html, ///< keeps the typed nation and state; ends filtered to the last class
    };
    /// Ranks class by class: the classes of C_Classes in stored order, then every other class
    /// found among the entries, in order of first appearance. perClass runs after each class
    /// is ranked (the HTML page writes there).
    void allClassesPass(AllClasses variant,
                        const std::function<void(const QString& klasse)>& perClass = {});

    /// The class names the all-classes pass ranks, in its order.
    QStringList classesToRank();

private:
    void openingSteps();
    void rankWithin(const Filter& filter);

    TDM& tdm_;
    CompetitionKey key_;
    bool redo_;
    std::unique_ptr<Cursor> t44_;
    QString order_;
    ResultFilterInput input_;
};

/// The classes of a competition in the order the all-classes pass ranks them: those of
/// C_Classes in stored order, then every other class found among the entries, in order of
/// first appearance.
QStringList classesInRankingOrder(Database& db, CompetitionKey competitionKey);

/// The results window's ranking as it opens: the opening steps and a ranking pass done. The
/// main window, the command line, the tests and the benchmarks all start from here.
std::unique_ptr<IndividualRanking> prepareIndividualResults(TDM& tdm, CompetitionKey competitionKey,
                                                            bool redo);

/// The columns of the results grid; in a competition with repeated series the flags, state,
/// nation, penalty, totals and shoot-offs are hidden and the rounds wider.
QVector<ListColumn> resultColumns(const CompetitionCopy& competition);

// The window's texts.
QString resultsHeading(bool english);
QString selectClassFirst(bool english); ///< the refusal of a class list without a class

} // namespace tallyvex
