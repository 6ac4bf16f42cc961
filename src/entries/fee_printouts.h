#pragma once

#include "entries/fee_operations.h"
#include "reports/primitives.h"
#include "reports/report_context.h"
#include "reports/report_layout.h"

#include <memory>

namespace tallyvex {

class Cursor;

/// The fee receipt `TQR_NG`: one A4 page per entry confirming the entry fee received, with the
/// fee, start number, name, nation, state, licence number and class, and the confirmation
/// picture.
std::unique_ptr<ReportLayout> receiptLayout(const ReportContext& context);

/// The receipts over the entries the cursor shows, in its order, the fee written in the office's
/// amount format with the currency of the settings. The cursor is walked.
RenderedReport renderReceipts(Cursor& entries, const ReportContext& context,
                              const QString& currency);

/// The starter list with fees `TQR_STARTNG`: the entries in the cursor's order with squad,
/// position, start number, name, nation, state, class, the stored fee and an empty "paid" mark.
std::unique_ptr<ReportLayout> starterListWithFeesLayout(const ReportContext& context);
/// The starter list with fees over the entries the cursor shows, in its order.
RenderedReport renderStarterListWithFees(Cursor& entries, const ReportContext& context);

/// The fee account: the summary of the fee tab on one page, drawn as the office's printer has
/// always drawn it (no banded layout; fonts sized by measuring a test text). The page's origin
/// is the top-left corner of the printable area, which lies kPrintableInset millimetres in from
/// the paper's edges.
RenderedReport feeAccountPage(const FeeSummaryTexts& summary, const ReportContext& context);
inline constexpr double kPrintableInset = 5.0;

/// The point size at which "TestString" is as wide as target (in 0.1 mm) in that font, found
/// the way the fee account always sized its fonts: size := round(size × target / width),
/// starting from the size given.
int measuredFontSize(const ReportFont& font, int startSize, double target);

} // namespace tallyvex
