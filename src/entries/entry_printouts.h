#pragma once

#include "reports/primitives.h"
#include "reports/report_context.h"
#include "reports/report_layout.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace tallyvex {

class Cursor;

/// What one back number shows of a shooter, as printed texts. The entry list feeds it from the
/// entries; the final feeds it from its finalists, with the placing as the number.
struct BackNumber {
    QString number; ///< the start number (or a finalist's placing)
    QString lastName;
    QString firstName;
    QString squad;
    QString klasse;
    QString nation;
    QString hits; ///< final mode: the finalist's total
};

enum class BackNumberPaper { Portrait, Landscape };

/// The back-number layouts: `TQRSTNR` on A4 portrait and `TQRSTNRQUER` on A4 landscape, one
/// shooter per page. In final mode (portrait) the squad line reads "FINALE" and the class line
/// the finalist's hits.
std::unique_ptr<ReportLayout> backNumberLayout(BackNumberPaper paper, const ReportContext& context,
                                               bool finalMode = false);
/// One page per back number, in the order given; no page at all for none.
RenderedReport renderBackNumbers(const std::vector<BackNumber>& rows, BackNumberPaper paper,
                                 const ReportContext& context, bool finalMode = false);

/// The back numbers of the entries the cursor shows, in its order. The cursor comes back to the
/// entry it stood on.
std::vector<BackNumber> backNumbersOf(Cursor& entries);
/// The back numbers of every entry the cursor shows, in start-number order (`I_SS`); the
/// cursor's order and row come back afterwards.
RenderedReport printBackNumbers(Cursor& entries, BackNumberPaper paper,
                                const ReportContext& context);

/// Runs `work` while the entry cursor shows only the entry with that key (`AUTOINCREASE`). The
/// earlier filter and that entry as the current row come back afterwards, also when `work`
/// fails; the list is never left showing one entry.
void withOnlyEntry(Cursor& entries, qint64 entryKey, const std::function<void()>& work);

/// The starter list `TQRSTARTER`: every entry by start number, each squad from the second on
/// under a line. Prints its title and column header even for no entries.
std::unique_ptr<ReportLayout> starterListLayout(const ReportContext& context);
/// The starter list of the entries the cursor shows, in start-number order (`I_SS`); the
/// cursor's order and row come back afterwards.
RenderedReport printStarterList(Cursor& entries, const ReportContext& context);

} // namespace tallyvex
