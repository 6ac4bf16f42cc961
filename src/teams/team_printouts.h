#pragma once

#include "data/competition_key.h"
#include "reports/primitives.h"
#include "reports/report_context.h"
#include "reports/report_layout.h"

#include <QString>
#include <memory>

namespace tallyvex {

class TDM;

/// The team list of the team window: every team of the competition in the order they were
/// formed, each followed by its members.
std::unique_ptr<ReportLayout> teamListLayout(const ReportContext& context);
RenderedReport renderTeamList(TDM& tdm, CompetitionKey competitionKey,
                              const ReportContext& context);

/// The receipt of the team fee, one page per team with its members. The amount is the team
/// fee in money format followed by the currency code, as it stands at the head of the page.
QString teamFeeText(double fee, const QString& currency);
std::unique_ptr<ReportLayout> teamReceiptLayout(const QString& amount,
                                                const ReportContext& context);
/// The receipts of every team of the competition, or of one team (onlyTeam > 0). Each member
/// shows the start number its entry holds now, so a number drawn after the team was formed
/// is the one printed.
RenderedReport renderTeamReceipts(TDM& tdm, CompetitionKey competitionKey, const QString& amount,
                                  const ReportContext& context, qint64 onlyTeam = 0);

} // namespace tallyvex
