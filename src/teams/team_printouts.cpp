/*
 * Builds and renders the two team printouts: a team list and one receipt page per team. readTeams
 * reads the teams and their members once into a shared TeamRows. attach gives the layout a
 * childRows callback that finds each team's members by LFN, and renderReport walks the teams as
 * detail rows and their members as sub-detail rows. The layout functions only place bands and
 * elements, while each render function pairs a fresh layout with freshly read rows.
 */
#include "team_printouts.h"

#include "data/database.h"
#include "data/tdm.h"
#include "data/values.h"
#include "reports/report_engine.h"
#include "reports/row_source.h"

#include <map>

namespace tallyvex {

namespace {

// The silver fill of title, footer, amount block and caption bands.
const QColor kSilver(0xC0, 0xC0, 0xC0);
constexpr double kWidth = 184.6; ///< A4 less the margins

/// The teams of the competition and the members of each, read once for one printout.
struct TeamRows {
    // Teams in LFN order, each row holding LFN, TEAMNAME, LAND, BUNDESLAND and Klasse.
    ListRows teams;
    // Member rows keyed by team LFN. Every team read has an entry here, even an empty one.
    std::map<qint64, ListRows> members;
};

// With onlyTeam 0, the "? = 0 OR LFN = ?" test passes for every team; with any other value it
// passes only for that team.
std::shared_ptr<TeamRows> readTeams(TDM& tdm, CompetitionKey key, qint64 onlyTeam) {
    auto rows = std::make_shared<TeamRows>();
    Database& db = tdm.db();
    Statement& teams = db.prepare(QStringLiteral(
        "SELECT \"LFN\", \"TEAMNAME\", \"LAND\", \"BUNDESLAND\", \"Klasse\" FROM \"C_TEAM\" "
        "WHERE \"INOREF\" = ? AND (? = 0 OR \"LFN\" = ?) ORDER BY \"LFN\""));
    teams.bindAll({key.value(), onlyTeam, onlyTeam});
    while (teams.step()) {
        const QVariantList v = teams.columns(0, 5);
        rows->teams.append({{"LFN", v[0]},
                            {"TEAMNAME", v[1]},
                            {"LAND", v[2]},
                            {"BUNDESLAND", v[3]},
                            {"Klasse", v[4]}});
        // operator[] creates an empty list for the team. The member loop below accepts only rows
        // whose team already has a list.
        rows->members[v[0].toLongLong()];
    }
    teams.reset();
    // The start number is the entry's as it stands now; a member whose entry is gone prints
    // none rather than a number it once had.
    Statement& members = db.prepare(QStringLiteral(
        "SELECT m.\"INOREF\", m.\"NACHNAME\", m.\"VORNAME\", m.\"LAND\", m.\"BUNDESLAND\", "
        "e.\"STARTNUMMER\" FROM \"C_TEAMS2\" m JOIN \"C_TEAM\" t ON t.\"LFN\" = m.\"INOREF\" "
        "LEFT JOIN \"C_COMPDATA\" e ON e.\"AUTOINCREASE\" = m.\"Shooter\" "
        "WHERE t.\"INOREF\" = ? ORDER BY m.rowid"));
    members.bindAll({key.value()});
    while (members.step()) {
        const QVariantList v = members.columns(0, 6);
        // Members are read for the whole competition even when only one team is asked for; rows of
        // teams not read are skipped here.
        const auto team = rows->members.find(v[0].toLongLong());
        if (team == rows->members.end())
            continue;
        // Appended in the member table's rowid order.
        team->second.append({{"NACHNAME", v[1]},
                             {"VORNAME", v[2]},
                             {"LAND", v[3]},
                             {"BUNDESLAND", v[4]},
                             {"STARTNUMMER", v[5]}});
    }
    members.reset();
    return rows;
}

void attach(ReportLayout& layout, const std::shared_ptr<TeamRows>& rows) {
    // The lambda holds its own shared_ptr, so the member lists stay alive as long as the layout
    // keeps the callback. A team missing from the map yields nullptr.
    layout.childRows = [rows](const RowSource& team) -> RowSource* {
        const auto found = rows->members.find(team.value(QStringLiteral("LFN")).toLongLong());
        return found == rows->members.end() ? nullptr : &found->second;
    };
}

// Only size and weight are passed on to ReportFont::pt.
ReportFont arial(double points, bool bold = false) {
    return ReportFont::pt(points, bold);
}

void centred(ReportBand& band, const char* name, const QString& text, double top, double points,
             bool bold) {
    // The box starts at 0 and spans kWidth with one line's height, so Align::Center centres the
    // text on the printable width.
    band.add(ReportElement::label(QLatin1String(name),
                                  mmRect(0, top, kWidth, arial(points).lineHeight()), text,
                                  arial(points, bold), Align::Center))
        .across();
}

/// The foot both team printouts share: silver, framed, page number, product line, printed at.
void addFooter(ReportLayout& l, double height, double points, const ReportContext& context) {
    ReportBand& f = l.addBand(ReportBand::Kind::PageFooter, height, QStringLiteral("Footer"));
    f.colour = kSilver;
    f.frame = {true, true, true, true};
    // Centres one line vertically in the band; for example, a 6.3 mm band with a 4 mm line puts it
    // 1.15 mm from the top.
    const double top = (height - arial(points).lineHeight()) / 2;
    f.add(ReportElement::systemValue(
        QStringLiteral("Page"), mmRect(1, top, 40, 5), ReportElement::SystemValue::PageNumber,
        context.tr(QStringLiteral("Seite "), QStringLiteral("Page ")), arial(points)));
    // The banner is always 12 pt bold, whatever size the rest of the footer uses, and is centred
    // on its own line height.
    centred(f, "Banner", QStringLiteral("Quorvane Tallyvex - ") + context.webAddress,
            (height - arial(12).lineHeight()) / 2, 12, true);
    // Placed at kWidth - 51 with width 50, the date box ends 1 mm short of the right edge.
    f.add(ReportElement::systemValue(QStringLiteral("Printed"), mmRect(kWidth - 51, top, 50, 5),
                                     ReportElement::SystemValue::DateTime, {}, arial(points),
                                     Align::Right));
}

void field(ReportBand& band, const char* name, double left, double top, double width,
           const ReportFont& font) {
    // The element takes the field's name and shows that field of the current row, one line high in
    // the given font.
    band.add(ReportElement::fieldText(QLatin1String(name),
                                      mmRect(left, top, width, font.lineHeight()),
                                      QLatin1String(name), font));
}

} // namespace

// A title band at the start, then a Team detail band per team and a Member sub-detail band per
// member, with the shared footer on each page.
std::unique_ptr<ReportLayout> teamListLayout(const ReportContext& context) {
    auto layout =
        std::make_unique<ReportLayout>(QStringLiteral("TTeamList"), QStringLiteral("TeamList"));
    ReportLayout& l = *layout;
    l.title = QStringLiteral("Teamliste");
    l.titleEnglish = QStringLiteral("Team list");
    l.namesCompetition = true;

    ReportBand& title = l.addBand(ReportBand::Kind::Title, 53.2, QStringLiteral("Title"));
    title.colour = kSilver;
    title.frame.bottom = true;
    title.add(
        ReportElement::picture(QStringLiteral("Logo"), mmRect(0, 0, 184.7, 27.8), context.logo));
    title.add(ReportElement::label(QStringLiteral("Web"), mmRect(1.1, 9.0, 120, 8),
                                   context.webAddress, arial(18)));
    centred(title, "Name1", context.nameLine1, 27.5, 20, true);
    centred(title, "Name2", context.nameLine2, 36.0, 16, true);
    centred(title, "Heading",
            context.tr(QStringLiteral("Teamliste:"), QStringLiteral("TEAM-ENTRIES:")), 42.3, 14,
            false);

    const ReportFont small = arial(8);
    ReportBand& team = l.addBand(ReportBand::Kind::Detail, 4.2, QStringLiteral("Team"));
    // Framing top and bottom sets each team off from the members listed under it.
    team.frame.top = team.frame.bottom = true;
    field(team, "TEAMNAME", 2.1, 0.3, 52, small);
    field(team, "LAND", 55.0, 0.3, 50, small);
    field(team, "BUNDESLAND", 105.8, 0.3, 42, small);
    field(team, "Klasse", 148.2, 0.3, 36, small);

    ReportBand& member = l.addBand(ReportBand::Kind::SubDetail, 4.0, QStringLiteral("Member"));
    // Member fields are indented to 21.2 mm, and their last two start at 105.8 and 148.2, the left
    // edges of the team's BUNDESLAND and Klasse.
    field(member, "NACHNAME", 21.2, 0.2, 42, small);
    field(member, "VORNAME", 63.5, 0.2, 42, small);
    field(member, "BUNDESLAND", 105.8, 0.2, 42, small);
    field(member, "LAND", 148.2, 0.2, 36, small);

    addFooter(l, 6.3, 8, context);
    return layout;
}

RenderedReport renderTeamList(TDM& tdm, CompetitionKey competitionKey,
                              const ReportContext& context) {
    auto layout = teamListLayout(context);
    // onlyTeam 0 reads every team.
    const auto rows = readTeams(tdm, competitionKey, 0);
    attach(*layout, rows);
    // The rows must outlive rendering; the shared_ptr held here and the copy in childRows keep
    // them alive across renderReport.
    return renderReport(*layout, &rows->teams, context);
}

QString teamFeeText(double fee, const QString& currency) {
    // For example, a fee of 25 with currency EUR gives formatMoney(25) followed by " EUR".
    return formatMoney(fee) + QLatin1Char(' ') + currency;
}

std::unique_ptr<ReportLayout> teamReceiptLayout(const QString& amount,
                                                const ReportContext& context) {
    auto layout = std::make_unique<ReportLayout>(QStringLiteral("TTeamReceipt"),
                                                 QStringLiteral("TeamReceipt"));
    ReportLayout& l = *layout;
    l.title = QStringLiteral("Nenngeld-Bestätigung Teams");
    l.titleEnglish = QStringLiteral("Team receipts");
    l.namesCompetition = true;
    const ReportFont bold = arial(12, true);

    // As a page header, the head is placed on each receipt page.
    ReportBand& head = l.addBand(ReportBand::Kind::PageHeader, 63.8, QStringLiteral("Head"));
    head.add(
        ReportElement::picture(QStringLiteral("Logo"), mmRect(0, 0, 184.7, 27.8), context.logo));
    head.add(ReportElement::label(QStringLiteral("Web"), mmRect(1.1, 9.0, 120, 8),
                                  context.webAddress, arial(18)));
    centred(head, "Name1", context.nameLine1, 29.6, 12, true);
    centred(head, "Name2", context.nameLine2, 40.2, 12, true);
    centred(head, "Heading",
            context.tr(QStringLiteral("NENNGELD-BESTÄTIGUNG TEAMS"),
                       QStringLiteral("CONFIRMATION OF TEAM ENTRY/RECEIPT:")),
            55.0, 12, true);

    // The amount block shows the already formatted fee text passed in, centred on the printable
    // width.
    ReportBand& columns = l.addBand(ReportBand::Kind::ColumnHeader, 29.6, QStringLiteral("Amount"));
    columns.colour = kSilver;
    columns.frame.bottom = true;
    columns.add(ReportElement::label(
        QStringLiteral("Received"), mmRect(0.3, 4.2, 180, bold.lineHeight()),
        context.tr(QStringLiteral("  Der Erhalt des Nenngeldes von:"),
                   QStringLiteral(" We hereby confirm to have received the amount of:")),
        bold));
    centred(columns, "AmountValue", amount, 12.7, 12, true);
    columns.add(ReportElement::label(
        QStringLiteral("ForTeam"), mmRect(0.3, 23.3, 180, bold.lineHeight()),
        context.tr(QStringLiteral("  für tieferstehende Mannschaft/Schützen wird bestätigt:"),
                   QStringLiteral(" as team entry fee from the below mentioned team:")),
        bold));

    ReportBand& team = l.addBand(ReportBand::Kind::Detail, 74.1, QStringLiteral("Team"));
    // Each team row starts its own page, which makes one receipt per team.
    team.newPagePerRow = true;
    // The captions share their left edge and width and get an opaque silver fill.
    const auto caption = [&](const char* name, const QString& text, double top) {
        team.add(ReportElement::label(QLatin1String(name),
                                      mmRect(4.0, top, 37.0, bold.lineHeight()), text, bold))
            .opaque(kSilver);
    };
    caption("CaptionName", QStringLiteral(" TEAM-NAME:"), 4.5);
    caption("CaptionNation", QStringLiteral(" NATION:"), 18.3);
    caption("CaptionState", context.tr(QStringLiteral(" BUNDESLAND:"), QStringLiteral("STATE:")),
            31.8);
    field(team, "TEAMNAME", 6.3, 10.6, 68, bold);
    field(team, "LAND", 6.3, 25.4, 68, bold);
    field(team, "BUNDESLAND", 8.5, 37.8, 66, bold);
    team.add(ReportElement::picture(QStringLiteral("Confirmation"), mmRect(76.2, 25.9, 105.8, 39.7),
                                    context.confirmation));

    ReportBand& member = l.addBand(ReportBand::Kind::SubDetail, 8.5, QStringLiteral("Member"));
    member.printIfEmpty = true;
    member.add(
        ReportElement::label(QStringLiteral("Shooter"), mmRect(1.9, 2.1, 82, bold.lineHeight()),
                             context.tr(QStringLiteral("Schütze [Name/Vorname/Startnummer]:"),
                                        QStringLiteral("SHOOTER[Name/Bib]:")),
                             bold));
    field(member, "NACHNAME", 84.7, 2.1, 44, bold);
    field(member, "VORNAME", 129.1, 2.1, 40, bold);
    // This is the entry's current start number from readTeams' left join; it is null for a member
    // whose entry is gone.
    field(member, "STARTNUMMER", 169.3, 2.1, 15, bold);

    addFooter(l, 8.5, 10, context);
    return layout;
}

RenderedReport renderTeamReceipts(TDM& tdm, CompetitionKey competitionKey, const QString& amount,
                                  const ReportContext& context, qint64 onlyTeam) {
    auto layout = teamReceiptLayout(amount, context);
    // When onlyTeam is not 0, only that team is read; teamReceipts has already checked that it
    // belongs to the competition.
    const auto rows = readTeams(tdm, competitionKey, onlyTeam);
    attach(*layout, rows);
    return renderReport(*layout, &rows->teams, context);
}

} // namespace tallyvex
