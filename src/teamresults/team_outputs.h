#pragma once

#include "data/open_competition.h"
#include "reports/html_page.h"
#include "reports/primitives.h"
#include "reports/report_context.h"
#include "reports/report_layout.h"
#include "reports/xlsx_workbook.h"

#include <QDateTime>
#include <QString>
#include <QVariantHash>
#include <QVector>
#include <memory>

namespace tallyvex {

class TeamRanking;
struct CompetitionCopy;

/// The team result list `TTEL`: the teams in the window's order and filter, each with its
/// members by total; the footer names weather, referees and jury of the competition.
std::unique_ptr<ReportLayout> teamResultListLayout(const CompetitionCopy& competition,
                                                   const ReportContext& context);
/// Renders the list over the ranking's rows; the team cursor stands on the team it stood on
/// before, also when rendering fails.
RenderedReport renderTeamResultList(TeamRanking& ranking, const CompetitionCopy& competition,
                                    const ReportContext& context);

/// What the team page prints besides the teams.

/// The team page: the teams in the window's order and filter, each with its members by total.
HtmlPage teamHtmlPage(TeamRanking& ranking, const OpenCompetition& competition,
                      const ReportContext& context);

/// A team as the team page prints it: its fields and its members' by name (Showplatz,
/// TEAMNAME, S1..S8, ABZUG, TOTAL; NACHNAME, VORNAME, LAND, BUNDESLAND, R1..R8, ABZUG, TOTAL).
struct TeamPageRow {
    QVariantHash team;
    QVector<QVariantHash> members;
};
/// The team page of teams ranked elsewhere (the live standings), in the given order.
HtmlPage teamHtmlPage(const QVector<TeamPageRow>& rows, const OpenCompetition& competition,
                      const ReportContext& context);

/// "Wettkampf dd.mm.yyyy-Teams.html": one page a day; a second export that day replaces it.
QString teamHtmlFileName(const QDate& day);

/// Writes the team page into the folder and returns its path.
QString writeTeamHtml(TeamRanking& ranking, const OpenCompetition& competition,
                      const ReportContext& context, const QString& folder);

/// The teams the team results window shows (its filter and order) with every field of the
/// team table, as a workbook.
Workbook teamWorkbook(TeamRanking& ranking);

/// Writes the teams the team results window shows (its filter and order) with every field of
/// the team table into a workbook at the path. The members are not exported; nothing in the
/// database changes.
void writeTeamWorkbook(TeamRanking& ranking, const QString& path);
/// The same into a new workbook in the folder, named after the competition and the moment;
/// returns its path.
QString exportTeamWorkbook(TeamRanking& ranking, const QString& folder,
                           const QString& competitionName, const QDateTime& now);

} // namespace tallyvex
