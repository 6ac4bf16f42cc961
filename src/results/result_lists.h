#pragma once

#include "reports/primitives.h"
#include "reports/report_context.h"
#include "reports/report_layout.h"

#include <QString>
#include <memory>

namespace tallyvex {

class IndividualRanking;
struct CompetitionCopy;

/// The three result lists of the results window.
enum class ResultList {
    ClassA4,    ///< the chosen class on A4 (`TR_ELIST`, or `TR_E_SPLIST` for Sporting)
    ClassA3,    ///< the chosen class on A3 (`TR_ELISTA3`, every kind of competition)
    AllClasses, ///< every class on A4, with the class column and a line at each new class
};

/// What a result list prints besides its rows.
struct ResultListTexts {
    QString klasse; ///< the chosen class (class lists)
    QString nation; ///< the text of the nation field
};

/// The layout of a list for the competition, filled with the filter captions, the footer and
/// the captions of the context's language; the rows are the results cursor as it stands.
std::unique_ptr<ReportLayout> resultListLayout(ResultList list, const CompetitionCopy& competition,
                                               const ResultListTexts& texts,
                                               const ReportContext& context);

/// A class list needs a chosen class; this is what the office is told otherwise.
bool resultListNeedsClass(ResultList list);

/// Renders a list over the ranking's rows. The all-classes list first runs the all-classes
/// pass, which leaves the ranking showing the whole competition grouped by class. The cursor
/// stands on the row it stood on before, also when rendering fails.
RenderedReport renderResultList(IndividualRanking& ranking, ResultList list,
                                const CompetitionCopy& competition, const ResultListTexts& texts,
                                const ReportContext& context);

} // namespace tallyvex
