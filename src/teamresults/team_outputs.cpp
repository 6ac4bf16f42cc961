/*
 * Turns a team ranking into three outputs: the printed team list (layout TTEL, with a band per
 * team and a sub-detail band per member), an HTML page and a workbook of the team table. The
 * printed list and the HTML page both move the ranking's team cursor, so each holds a TeamWalk
 * that puts the cursor back on the team it stood on before. The HTML page is built in two steps:
 * team and member values are first copied out of the cursors into TeamPageRow hashes, then a
 * separate overload formats those rows. The file writers return the path they used, or an empty
 * path when the workbook export finds no teams.
 */
#include "team_outputs.h"

#include "data/competition_copy.h"
#include "data/cursor.h"
#include "data/cursor_guards.h"
#include "data/field_names.h"
#include "reports/report_engine.h"
#include "reports/row_source.h"
#include "reports/xlsx_workbook.h"
#include "team_ranking.h"

#include <QDir>

namespace tallyvex {

namespace {

// Background of the team band and of the page footer.
const QColor kSilver(0xC0, 0xC0, 0xC0);
// Full band width in pixels; the logo, the centred title lines and the banner span it, and the
// print time ends 4 px inside its right edge (698 − 164 + 160 = 694), as the page number starts 4
// px inside the left edge.
constexpr double kBandWidth = 698;
// Left edges in pixels of the eight round columns, shared by the team sums S1..S8 and the member
// scores R1..R8 so that they line up; each column is 20 px wide, so the last one ends at 535,
// before the deduction at 540.
constexpr std::array<double, 8> kRoundLeft{344, 370, 395, 420, 445, 470, 490, 515};

// Italic is set separately because the call here passes only the size and the boldness.
ReportFont font(const char* family, double pixels, bool bold = false, bool italic = false) {
    ReportFont f = ReportFont::pixels(pixels, bold).withFamily(QLatin1String(family));
    f.italic = italic;
    return f;
}

// Builds a series name, e.g. series('S', 3) gives "S3"; the same text names both the report
// element and the cursor field it shows.
QString series(char prefix, int k) {
    return QStringLiteral("%1%2").arg(QLatin1Char(prefix)).arg(k);
}

/// Walks the teams of the ranking as they stand and puts the cursor back on its team after.
class TeamWalk final {
public:
    // Remembers the current team by its LFN, or 0 when the cursor stands on no row (row id 0).
    // Fields are initialised in declaration order, so teams_ is bound before held_ and team_ use
    // it. When the walk ends, back_ locates that LFN again and falls back to the first team when
    // none was remembered or it can no longer be found.
    explicit TeamWalk(TeamRanking& ranking)
        : teams_(ranking.teams()), held_(teams_),
          team_(teams_.currentRowId() != 0 ? teams_.asInt(fields::team::LFN) : 0), back_([this] {
              if (team_ == 0 || !teams_.locate(fields::team::LFN, team_))
                  teams_.first();
          }) {}

private:
    Cursor& teams_;
    ControlsHeld held_;
    qint64 team_;
    // Declared last, so it is destroyed first: the cursor is put back while held_ still exists.
    ScopeExit back_;
};

} // namespace

// Builds the layout TTEL: a framed title band with logo and both name lines, an empty page header,
// a silver detail band per team, a sub-detail band per member and a framed footer with weather,
// referees, jury, signature line, page number and print time.
std::unique_ptr<ReportLayout> teamResultListLayout(const CompetitionCopy& competition,
                                                   const ReportContext& context) {
    auto layout = std::make_unique<ReportLayout>(QStringLiteral("TTEL"), QStringLiteral("TTEL"));
    ReportLayout& l = *layout;
    l.title = QStringLiteral("Teamwertung");
    l.titleEnglish = QStringLiteral("Team results");
    l.namesCompetition = true;

    ReportBand& title = l.addBand(ReportBand::Kind::Title, px(212), QStringLiteral("Title"));
    title.frame = {true, true, true, true};
    title.add(ReportElement::picture(QStringLiteral("Logo"), pxRect(0, 0, kBandWidth, 105),
                                     context.logo));
    // Labels that span the whole band width, centred, each as high as its font's line.
    const auto centred = [&](const char* name, const QString& text, double top,
                             const ReportFont& f) {
        title
            .add(ReportElement::label(QLatin1String(name),
                                      mmRect(0, px(top), px(kBandWidth), f.lineHeight()), text, f,
                                      Align::Center))
            .across();
    };
    centred("Name1", context.nameLine1, 120, font("Arial", 27, true));
    centred("Name2", context.nameLine2, 152, font("Arial", 21, true));
    centred("Heading", context.tr(QStringLiteral("Teamwertung:"), QStringLiteral("Team results:")),
            184, font("Arial", 19));

    // The list has no column captions: an empty band keeps the teams off the page head.
    l.addBand(ReportBand::Kind::PageHeader, px(8), QStringLiteral("Gap"));

    ReportBand& team = l.addBand(ReportBand::Kind::Detail, px(29), QStringLiteral("Team"));
    team.colour = kSilver;
    team.frame.bottom = true;
    // White strip over the top 8 px of the silver band, drawn with no outline colour; the team's
    // texts start at 9, just below it.
    team.add(ReportElement::rect(QStringLiteral("Bar"), pxRect(0, 0, kBandWidth, 8), Qt::white,
                                 QColor()));
    const ReportFont big = font("Arial", 16, true, true);
    const ReportFont narrow = font("Arial Narrow", 11);
    // Adds a field bound to the current row, as high as the font's line.
    const auto value = [](ReportBand& band, const QString& name, const QString& field, double left,
                          double top, double width, const ReportFont& f, Align align) {
        band.add(ReportElement::fieldText(
            name, mmRect(px(left), px(top), px(width), f.lineHeight()), field, f, align));
    };
    value(team, QStringLiteral("Showplatz"), QStringLiteral("Showplatz"), 8, 9, 33, big,
          Align::Right);
    // The place is right-aligned in 8..41 px and followed by a separate dot at 48, so the dot
    // stays in one column however wide the place is.
    team.add(ReportElement::label(QStringLiteral("Dot"),
                                  mmRect(px(48), px(9), px(8), big.lineHeight()),
                                  QStringLiteral("."), big));
    value(team, QStringLiteral("TEAMNAME"), QStringLiteral("TEAMNAME"), 64, 9, 166, big,
          Align::Left);
    value(team, QStringLiteral("LAND"), QStringLiteral("LAND"), 232, 9, 36, narrow, Align::Left);
    value(team, QStringLiteral("BUNDESLAND"), QStringLiteral("BUNDESLAND"), 270, 9, 70, narrow,
          Align::Left);
    // S1..S8 sit in the round columns; the deduction at 540 and the total at 565..595 follow the
    // last column.
    for (int k = 1; k <= 8; ++k)
        value(team, series('S', k), series('S', k), kRoundLeft[size_t(k - 1)], 9, 20, narrow,
              Align::Center);
    value(team, QStringLiteral("ABZUG"), QStringLiteral("ABZUG"), 540, 9, 20, narrow,
          Align::Center);
    value(team, QStringLiteral("TOTAL"), QStringLiteral("TOTAL"), 565, 9, 30, narrow, Align::Right);

    ReportBand& member = l.addBand(ReportBand::Kind::SubDetail, px(16), QStringLiteral("Member"));
    // Member elements get an "M" prefix (MLAND, MTOTAL) so their names differ from the team band's
    // elements, while the field names stay plain; member names start at 32 px, indented under the
    // team name.
    const auto memberValue = [&](const char* name, double left, double width,
                                 Align align = Align::Left) {
        value(member, QStringLiteral("M") + QLatin1String(name), QLatin1String(name), left, 1,
              width, narrow, align);
    };
    memberValue("NACHNAME", 32, 102);
    memberValue("VORNAME", 136, 94);
    memberValue("LAND", 232, 36);
    memberValue("BUNDESLAND", 270, 70);
    for (int k = 1; k <= 8; ++k) {
        const double left = kRoundLeft[size_t(k - 1)];
        value(member, series('R', k), series('R', k), left, 1, 20, narrow, Align::Center);
        // A vertical rule over the full 16 px band height at the right edge of each round column
        // (left + 20).
        member.add(ReportElement::line(QStringLiteral("L") + series('R', k), {px(left + 20), 0},
                                       {px(left + 20), px(16)}));
    }
    memberValue("ABZUG", 540, 20, Align::Center);
    memberValue("TOTAL", 565, 30, Align::Right);

    ReportBand& foot = l.addBand(ReportBand::Kind::PageFooter, px(88), QStringLiteral("Footer"));
    foot.colour = kSilver;
    foot.frame = {true, true, true, true};
    const ReportFont small = font("Arial", 13);
    // Caption in the 64 px column at 8 and the value from 72, in a label named after the caption
    // plus "Value"; the three rows lie 16 px apart at 0, 16 and 32.
    const auto line = [&](const char* name, const QString& caption, const QString& text,
                          double top) {
        foot.add(ReportElement::label(QLatin1String(name), pxRect(8, top, 64, 16), caption, small));
        foot.add(ReportElement::label(QLatin1String(name) + QStringLiteral("Value"),
                                      pxRect(72, top, 600, 16), text, small));
    };
    line("Wetter", context.tr(QStringLiteral("Wetter:"), QStringLiteral("Weather:")),
         competition.WETTER, 0);
    line("Richter", context.tr(QStringLiteral("Richter:"), QStringLiteral("Referees:")),
         competition.RICHTER, 16);
    // The jury caption is the same in both languages.
    line("Jury", QStringLiteral("Jury:"), competition.JURY, 32);
    foot.add(ReportElement::label(
        QStringLiteral("Signature"), pxRect(8, 48, 600, 16),
        context.tr(QStringLiteral("Unterschrift Hauptrichter:.:_________________________"),
                   QStringLiteral("Signature classification "
                                  "referee:_________________________________________")),
        small));
    foot.add(ReportElement::label(QStringLiteral("Banner"), pxRect(0, 64, kBandWidth, 18),
                                  QStringLiteral("Quorvane Tallyvex - ") + context.webAddress,
                                  font("Arial", 13, true), Align::Center))
        .across();
    // Page number and print time share the line at 70, at the left and the right end of the band.
    foot.add(ReportElement::systemValue(
        QStringLiteral("Page"), pxRect(4, 70, 120, 16), ReportElement::SystemValue::PageNumber,
        context.tr(QStringLiteral("Seite :"), QStringLiteral("Page:")), small));
    foot.add(
        ReportElement::systemValue(QStringLiteral("Printed"), pxRect(kBandWidth - 164, 70, 160, 16),
                                   ReportElement::SystemValue::DateTime, {}, small, Align::Right));
    return layout;
}

// The walk is created first so that it is destroyed last, after renderReport has moved the team
// cursor, and then restores the team the ranking stood on.
RenderedReport renderTeamResultList(TeamRanking& ranking, const CompetitionCopy& competition,
                                    const ReportContext& context) {
    TeamWalk walk(ranking);
    auto layout = teamResultListLayout(competition, context);
    // The members follow the team the list stands on.
    auto members = std::make_shared<CursorRows>(ranking.members());
    // Every team gets the same member rows, relying on the members cursor following the team
    // cursor; the shared pointer keeps those rows alive as long as the lambda copy held by the
    // layout.
    layout->childRows = [members](const RowSource&) -> RowSource* { return members.get(); };
    CursorRows teams(ranking.teams());
    return renderReport(*layout, &teams, context);
}

// Copies the ranking into plain rows and passes them to the formatting overload: for each team its
// listed fields and, nested, every row the members cursor shows while the team cursor stands on
// that team. The walk restores the team cursor afterwards.
HtmlPage teamHtmlPage(TeamRanking& ranking, const OpenCompetition& competition,
                      const ReportContext& context) {
    TeamWalk walk(ranking);
    // Takes only the named fields of the cursor's current row; any other field is absent from the
    // hash and reads as an invalid QVariant when the page is formatted.
    const auto rowOf = [](Cursor& c, const QStringList& fieldNames) {
        QVariantHash row;
        for (const QString& f : fieldNames)
            row.insert(f, c.value(f));
        return row;
    };
    QStringList teamFields{QString(fields::team::Showplatz), QString(fields::team::TEAMNAME),
                           QString(fields::team::ABZUG), QString(fields::team::TOTAL)};
    QStringList memberFields{QString(fields::member::NACHNAME), QString(fields::member::VORNAME),
                             QString(fields::member::LAND),     QString(fields::member::BUNDESLAND),
                             QString(fields::member::ABZUG),    QString(fields::member::TOTAL)};
    for (int k = 1; k <= 8; ++k) {
        teamFields << series('S', k);
        memberFields << series('R', k);
    }
    QVector<TeamPageRow> rows;
    Cursor& teams = ranking.teams();
    Cursor& members = ranking.members();
    for (teams.first(); !teams.eof(); teams.next()) {
        TeamPageRow row{rowOf(teams, teamFields), {}};
        for (members.first(); !members.eof(); members.next())
            row.members << rowOf(members, memberFields);
        rows << std::move(row);
    }
    return teamHtmlPage(rows, competition, context);
}

// Formats the rows as one centred table of 14 columns: place, team name over three columns,
// R1..R8, deduction and total. A team row fills them with place, name (colspan 3), nine cells for
// S1..S8 and ABZUG, and a red total; a member row fills them with an empty place cell, the name,
// LAND, BUNDESLAND and ten cells for R1..R8, ABZUG and TOTAL.
HtmlPage teamHtmlPage(const QVector<TeamPageRow>& rows, const OpenCompetition& competition,
                      const ReportContext& context) {
    HtmlPage page;
    // Header cell with the fixed 40 px width used by the score columns.
    const auto head = [](const QString& caption) {
        return QStringLiteral("<th align=\"middle\" width=\"40\" bgcolor=\"#D0D0D0\"><font "
                              "size=\"4\" color=\"#000000\" face=\"Arial "
                              "Narrow\">&nbsp;%1&nbsp;</font>")
            .arg(caption);
    };
    htmlPageHead(page, competition.name1, competition.name2);
    page.line(QStringLiteral(
        "<p align=\"center\"><font face=\"Arial\" size=\"3\"><b>Teams</b></font></p>"));
    page.line(QStringLiteral(
        "<table align=\"center\" border=\"1\" cellspacing=\"0\" cellpadding=\"0\">"));
    page.line(QStringLiteral("<tbody>"));
    page.line(QStringLiteral("<tr bgColor=\"#D0D0D0\">"));
    page.line(QStringLiteral("<th align=\"right\" bgcolor=\"#D0D0D0\"><font size=\"4\" "
                             "color=\"#000000\" face=\"Arial Narrow\">&nbsp;Platz:&nbsp;</font>"));
    page.line(QStringLiteral("<th align=\"left\" bgcolor=\"#D0D0D0\"colspan=\"3\"><font "
                             "size=\"4\" color=\"#000000\" face=\"Arial "
                             "Narrow\">&nbsp;Team&nbsp;</font>"));
    for (int k = 1; k <= 8; ++k)
        page.line(head(QStringLiteral("R%1:").arg(k)));
    page.line(head(QStringLiteral("Abz.:")));
    page.line(head(QStringLiteral("Total:")));

    // %1 takes the text colour: black for the round sums and the deduction, red for the total.
    const QString teamCell =
        QStringLiteral("<th align=\"middle\" width=\"40\" bgcolor=\"#D0D0D0\"><font size=\"4\" "
                       "color=\"%1\" face=\"Arial Narrow\">&nbsp;");
    const QString memberCell = QStringLiteral("<th align=\"middle\" bgcolor=\"#E0E0E0\"><font "
                                              "size=\"3\" color=\"#000000\" face=\"Arial "
                                              "Narrow\">&nbsp;");
    for (const TeamPageRow& row : rows) {
        const QVariantHash& team = row.team;
        page.line(QStringLiteral("<tr bgColor=\"#D0D0D0\">"));
        // A missing place prints as the bare dot; otherwise it prints as a whole number, e.g. 3
        // becomes "3.".
        const QVariant place = team.value(QString(fields::team::Showplatz));
        page.line(QStringLiteral("<th align=\"right\" bgcolor=\"#D0D0D0\"><font size=\"4\" "
                                 "color=\"#FF0000\" face=\"Arial Narrow\">") +
                  (place.isNull() ? QString() : QString::number(place.toLongLong())) +
                  QStringLiteral(".</font>"));
        page.line(QStringLiteral("<th align=\"left\" bgcolor=\"#D0D0D0\"colspan=\"3\"><font "
                                 "size=\"4\" color=\"#FF0000\" face=\"Arial Narrow\">&nbsp;") +
                  htmlText(team.value(QString(fields::team::TEAMNAME)).toString()) +
                  QStringLiteral("</font>"));
        // k = 1..8 reads S1..S8 and k = 9 reads the deduction.
        for (int k = 1; k <= 9; ++k) {
            const QString f = k <= 8 ? series('S', k) : QString(fields::team::ABZUG);
            page.line(teamCell.arg(QStringLiteral("#000000")) + htmlResult(team.value(f)) +
                      QStringLiteral("</font>"));
        }
        page.line(teamCell.arg(QStringLiteral("#FF0000")) +
                  htmlResult(team.value(QString(fields::team::TOTAL))) + QStringLiteral("</font>"));

        for (const QVariantHash& member : row.members) {
            page.line(QStringLiteral("<tr bgColor=\"#E0E0E0\">"));
            page.line(QStringLiteral("<th align=\"right\" bgcolor=\"#E0E0E0\"><font size=\"3\" "
                                     "color=\"#000000\" face=\"Arial Narrow\">&nbsp;</font>"));
            // Last and first name share one cell, separated by a non-breaking space.
            page.line(QStringLiteral("<th align=\"left\" bgcolor=\"#E0E0E0\"><font size=\"3\" "
                                     "color=\"#000000\" face=\"Arial Narrow\">&nbsp;") +
                      htmlText(member.value(QString(fields::member::NACHNAME)).toString()) +
                      QStringLiteral("&nbsp;") +
                      htmlText(member.value(QString(fields::member::VORNAME)).toString()) +
                      QStringLiteral("&nbsp;</font>"));
            page.line(memberCell +
                      htmlText(member.value(QString(fields::member::LAND)).toString()) +
                      QStringLiteral("&nbsp;</font>"));
            page.line(memberCell +
                      htmlText(member.value(QString(fields::member::BUNDESLAND)).toString()) +
                      QStringLiteral("&nbsp;</font>"));
            for (int k = 1; k <= 10; ++k) {
                const QString f = k <= 8   ? series('R', k)
                                  : k == 9 ? QString(fields::member::ABZUG)
                                           : QString(fields::member::TOTAL);
                page.line(memberCell + htmlResult(member.value(f)) + QStringLiteral("</font>"));
            }
        }
    }
    page.line(QStringLiteral("</tbody>"));
    page.line(QStringLiteral("</table>"));
    // Footer lines under the table; date and time come from context.printedAt, formatted as
    // dd.MM.yyyy and hh:mm.
    const auto foot = [&page](const QString& text) {
        page.line(QStringLiteral("<p align=\"center\"><font face=\"Arial\" size=\"2\"><b>") + text +
                  QStringLiteral("</b></font></p>"));
    };
    foot(QStringLiteral("Wetter:") + htmlText(competition.setup.WETTER));
    foot(QStringLiteral("Jury:") + htmlText(competition.setup.JURY));
    foot(QStringLiteral("Datum:") +
         context.printedAt.date().toString(QStringLiteral("dd.MM.yyyy")) +
         QStringLiteral(" Zeit:") + context.printedAt.time().toString(QStringLiteral("hh:mm")));
    foot(QStringLiteral("Scoring: ") + htmlText(context.webAddress));
    page.line(QStringLiteral("</body>"));
    page.line(QStringLiteral("</html>"));
    return page;
}

// The name carries only the day, so pages written on the same day get the same name; cleanFileName
// receives the whole name, date dots included.
QString teamHtmlFileName(const QDate& day) {
    return cleanFileName(QStringLiteral("Wettkampf ") + day.toString(QStringLiteral("dd.MM.yyyy")) +
                         QStringLiteral("-Teams.html"));
}

QString writeTeamHtml(TeamRanking& ranking, const OpenCompetition& competition,
                      const ReportContext& context, const QString& folder) {
    const QString path = QDir(folder).filePath(teamHtmlFileName(context.printedAt.date()));
    teamHtmlPage(ranking, competition, context).save(path);
    return path;
}

// Exports every field of the team table, in the table's field order, to a sheet named Teams;
// member rows are not included.
Workbook teamWorkbook(TeamRanking& ranking) {
    Cursor& teams = ranking.teams();
    QStringList fields;
    for (const FieldDef& f : teams.table().fields)
        fields << f.name;
    return workbookOfCursor(teams, fields, QStringLiteral("Teams"));
}

void writeTeamWorkbook(TeamRanking& ranking, const QString& path) {
    writeWorkbook(teamWorkbook(ranking), path);
}

QString exportTeamWorkbook(TeamRanking& ranking, const QString& folder,
                           const QString& competitionName, const QDateTime& now) {
    // With no teams no file is written, and the empty path tells the caller so.
    if (ranking.teams().isEmpty())
        return {};
    const QString path =
        QDir(folder).filePath(workbookFileName(competitionName, QStringLiteral("Teams"), now));
    writeTeamWorkbook(ranking, path);
    return path;
}

} // namespace tallyvex
