#pragma once

#include "data/open_competition.h"
#include "reports/html_page.h"
#include "reports/report_context.h"

#include <QString>

namespace tallyvex {

class Cursor;
class IndividualRanking;
struct LiveStandings;

// What the result pages print besides the rows comes from the competition (its name lines,
// weather and jury) and from the report context: the web address, the moment printedAt (taken
// when the command starts: file name and foot) and the language of the all-classes page's foot.

/// The page of the chosen class: the rows the cursor shows, in its order, as they stand.
HtmlPage classHtmlPage(Cursor& entries, const QString& klasse, const OpenCompetition& competition,
                       const ReportContext& context);

/// "name1-name2 dd.mm.yyyy hh.nn.ss Class <class>.html", cleaned for the file system.
QString classHtmlFileName(const OpenCompetition& competition, const ReportContext& context,
                          const QString& klasse);
/// "name1-name2 dd.mm.yyyy hh.nn.ss alle klassen.html", cleaned for the file system.
QString allClassesHtmlFileName(const OpenCompetition& competition, const ReportContext& context);

/// Writes the page of the chosen class into the folder and returns its path. Raises FileError
/// naming the path when it cannot be written.
QString writeClassHtml(Cursor& entries, const QString& klasse, const OpenCompetition& competition,
                       const ReportContext& context, const QString& folder);

/// Ranks class by class (the all-classes pass that keeps the typed nation and state) and
/// makes one table for each class with entries; the ranking is left filtered to the last
/// class.
HtmlPage allClassesHtmlPage(IndividualRanking& ranking, const OpenCompetition& competition,
                            const ReportContext& context);

/// The same, written into the folder. Returns the path written.
QString writeAllClassesHtml(IndividualRanking& ranking, const OpenCompetition& competition,
                            const ReportContext& context, const QString& folder);

/// The all-classes page of the live standings: the same page as the one written above, with
/// the places computed in memory, so publishing it never moves a stored place.
HtmlPage allClassesHtmlPage(const LiveStandings& standings, const OpenCompetition& competition,
                            const ReportContext& context);

} // namespace tallyvex
