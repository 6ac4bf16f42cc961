/*
 * Implements the "teams" commands and the two team exports: listing, creating, deleting, assigning
 * and removing members, evaluating rankings, and writing the team page and workbook. Each handler
 * prepares a TeamAdministration or an evaluated TeamRanking for the open competition, works
 * through its team and member cursors, and closes it before returning. The member cursor is walked
 * for each team row, and the output relies on it following the current team. The exports build
 * their page or workbook while the ranking is open, close the ranking, and defer the file write
 * through run.afterCommit so it happens only after the database work is committed.
 */
#include "arguments.h"
#include "command_groups.h"
#include "exit_codes.h"
#include "field_values.h"
#include "listing.h"

#include "data/cursor.h"
#include "data/errors.h"
#include "data/field_names.h"
#include "data/tdm.h"
#include "reports/report_engine.h"
#include "reports/xlsx_workbook.h"
#include "teamresults/team_outputs.h"
#include "teamresults/team_ranking.h"
#include "teams/team_operations.h"
#include "teams/team_printout_entries.h"

#include <QDir>

namespace tallyvex::cli {

namespace {

namespace t = fields::team;
namespace m = fields::member;

std::unique_ptr<TeamAdministration> openTeams(Run& run, const OpenCompetition& competition) {
    return prepareTeamAdministration(run.tdm(), competition.key);
}

// Returns the refusal instead of throwing it, so callers write "throw noSuchTeam(...)".
Refusal noSuchTeam(const Run& run, qint64 key) {
    return Refusal(noSuchTeamMessage(key, run.english()));
}

/// Selects the team given as a key; refuses a key that is no team of the competition.
void chooseTeam(Run& run, TeamAdministration& admin, const QString& word) {
    // The word is parsed as a key labelled TEAM. If selectTeam rejects it, the command is refused,
    // so later calls on admin work on the chosen team.
    const qint64 key = keyArgument(word, QStringLiteral("TEAM"));
    if (!admin.selectTeam(key))
        throw noSuchTeam(run, key);
}

// Empty text becomes JSON null, so blank cells and teams without members show as null in JSON
// output.
Listing::Cell textCell(const QString& text) {
    return {text, text.isEmpty() ? QJsonValue() : QJsonValue(text), text};
}

/// The teams with their members: "Nachname Vorname (entry key)", as the team window shows them.
int list(Run& run, const OpenCompetition& competition) {
    // The columns are the team key (LFN), the team columns, and a final "members" column that is
    // filled separately.
    auto admin = openTeams(run, competition);
    Cursor& teams = admin->teams();
    Cursor& members = admin->members();
    QStringList fields{t::LFN}, titles{run.tr(QStringLiteral("Schlüssel"), QStringLiteral("Key"))};
    for (const ListColumn& c : teamColumns()) {
        fields << c.field;
        titles << c.title(run.english());
    }
    fields << QStringLiteral("members");
    titles << run.tr(QStringLiteral("Schützen"), QStringLiteral("Shooters"));
    Listing listing(fields, titles);
    for (teams.first(); !teams.eof(); teams.next()) {
        QVector<Listing::Cell> cells;
        // The condition i + 1 < fields.size() stops before the last column, "members", which gets
        // the joined names below.
        for (qsizetype i = 0; i + 1 < fields.size(); ++i)
            cells << fieldCell(teams, fields[i]);
        QStringList names;
        for (members.first(); !members.eof(); members.next())
            names << QStringLiteral("%1 %2 (%3)")
                         .arg(members.asString(m::NACHNAME), members.asString(m::VORNAME))
                         .arg(members.asInt(m::Shooter));
        cells << textCell(names.join(QStringLiteral(", ")));
        listing.addRow(std::move(cells));
    }
    listing.print(run, run.format());
    admin->close();
    return Done;
}

int create(Run& run, const OpenCompetition& competition) {
    auto admin = openTeams(run, competition);
    // The team is created first and stays as the current team. Only given fields are then edited
    // in and posted, so with no words the new team keeps its defaults.
    admin->newTeam();
    Cursor& c = admin->teams();
    const auto values = assignments(run.args().words);
    if (!values.isEmpty()) {
        c.edit();
        for (const auto& [field, value] : values) {
            // Field names are accepted case-insensitively, but only the team columns may be set.
            // setValue gets the name as typed.
            const bool teamField =
                std::any_of(teamColumns().begin(), teamColumns().end(), [&](const ListColumn& col) {
                    return col.field.compare(field, Qt::CaseInsensitive) == 0;
                });
            if (!teamField)
                throw UsageError(QStringLiteral("%1 is no field of a team; the fields: TEAMNAME, "
                                                "LAND, BUNDESLAND, Klasse.")
                                     .arg(field));
            c.setValue(field, value);
            // If a value is longer than its field, cutNotice returns a message, and that message
            // is shown as a notice.
            if (const QString cut = cutNotice(*c.table().field(field), value, run.english());
                !cut.isEmpty())
                run.notice(cut);
        }
        c.post();
    }
    run.notice(run.tr(QStringLiteral("Team %1 angelegt: %2"), QStringLiteral("Team %1 added: %2"))
                   .arg(admin->selectedTeam())
                   .arg(c.asString(fields::team::TEAMNAME)));
    admin->close();
    return Done;
}

int remove(Run& run, const OpenCompetition& competition) {
    auto admin = openTeams(run, competition);
    chooseTeam(run, *admin, run.args().words[0]);
    // The name and key are read before deleteTeam, because the notice needs them after the team is
    // gone.
    const QString name = admin->teams().asString(fields::team::TEAMNAME);
    const qint64 key = admin->selectedTeam();
    admin->deleteTeam();
    run.notice(run.tr(QStringLiteral("Team %1 gelöscht: %2"), QStringLiteral("Team %1 deleted: %2"))
                   .arg(key)
                   .arg(name));
    admin->close();
    return Done;
}

/// The entry of the command line (its first word).
qint64 entryArgument(const Run& run) {
    // Also serves as the pre-check of "teams remove", where the returned key is discarded and only
    // a malformed word matters.
    return keyArgument(run.args().words[0], QStringLiteral("ENTRY"));
}

/// The entry and the --team of an assignment, as far as they can be read without the teams.
void checkAssignment(const Run& run) {
    // Runs as the pre-check of "teams assign", before any team data is prepared. It rejects a
    // malformed entry word or a missing --team option.
    entryArgument(run);
    if (!run.args().has(QStringLiteral("team")))
        throw UsageError(QStringLiteral("teams assign needs --team TEAM."));
}

int assign(Run& run, const OpenCompetition& competition) {
    const Invocation& a = run.args();
    // The entry is parsed before the teams are prepared, so a bad word fails without that work.
    const qint64 entry = entryArgument(run);
    auto admin = openTeams(run, competition);
    chooseTeam(run, *admin, a.value(QStringLiteral("team")));
    // Any outcome other than Done is turned into a refusal worded by assignmentRefusal.
    const auto result = admin->assign(entry);
    if (result != TeamAdministration::Assignment::Done)
        throw Refusal(assignmentRefusal(result, run.english()));
    run.notice(run.tr(QStringLiteral("Eintrag %1 ist jetzt im Team %2."),
                      QStringLiteral("Entry %1 is now in team %2."))
                   .arg(entry)
                   .arg(admin->selectedTeam()));
    admin->close();
    return Done;
}

int removeMember(Run& run, const OpenCompetition& competition) {
    const qint64 entry = entryArgument(run);
    auto admin = openTeams(run, competition);
    // removeEntry reports false when the entry belongs to no team, and that becomes a refusal.
    if (!admin->removeEntry(entry))
        throw Refusal(run.tr(QStringLiteral("Eintrag %1 ist in keinem Team."),
                             QStringLiteral("Entry %1 is in no team."))
                          .arg(entry));
    run.notice(run.tr(QStringLiteral("Eintrag %1 aus dem Team genommen."),
                      QStringLiteral("Entry %1 taken out of its team."))
                   .arg(entry));
    admin->close();
    return Done;
}

/// The team results window after "Starte Auswertung", with the filter typed.
std::unique_ptr<TeamRanking> evaluatedTeams(Run& run, const OpenCompetition& competition) {
    const Invocation& a = run.args();
    // Passes --country and --class as the ranking filter, in that order.
    return tallyvex::evaluatedTeams(
        run.tdm(), competition.key,
        {a.value(QStringLiteral("country")), a.value(QStringLiteral("class"))});
}

/// The ranked teams, each followed by its members (kind "member"), as the window lists them.
int evaluate(Run& run, const OpenCompetition& competition) {
    auto ranking = evaluatedTeams(run, competition);
    // The rounds label is shown only in table format, so JSON or CSV output holds just the rows.
    if (run.format() == QLatin1String("table"))
        run.notice(countedRoundsLabel(ranking->teamCount()));
    Cursor& teams = ranking->teams();
    Cursor& members = ranking->members();
    // Team rows and member rows share the same columns, and "kind" tells them apart. The eight
    // round columns are keyed R1…R8.
    QStringList fields{QStringLiteral("kind"), t::Showplatz, t::TEAMNAME, t::Klasse, t::LAND};
    QStringList titles{run.tr(QStringLiteral("Art"), QStringLiteral("Kind")),
                       run.tr(QStringLiteral("Platz:"), QStringLiteral("Rank:")),
                       run.tr(QStringLiteral("Team / Schütze"), QStringLiteral("Team / shooter")),
                       run.tr(QStringLiteral("Klasse"), QStringLiteral("Class:")),
                       run.tr(QStringLiteral("Land"), QStringLiteral("Countr.:"))};
    for (int k = 1; k <= 8; ++k) {
        fields << QStringLiteral("R%1").arg(k);
        titles << fields.last();
    }
    fields << t::ABZUG << t::TOTAL;
    titles << QStringLiteral("-") << QStringLiteral("Total:");
    Listing listing(fields, titles);
    for (teams.first(); !teams.eof(); teams.next()) {
        QVector<Listing::Cell> cells{textCell(QStringLiteral("team")),
                                     fieldCell(teams, t::Showplatz), fieldCell(teams, t::TEAMNAME),
                                     fieldCell(teams, t::Klasse), fieldCell(teams, t::LAND)};
        // Team rows read their round scores from S1…S8 into the R columns. For example, a team's
        // S3 appears under R3.
        for (int k = 1; k <= 8; ++k)
            cells << fieldCell(teams, QStringLiteral("S%1").arg(k));
        cells << fieldCell(teams, t::ABZUG) << fieldCell(teams, t::TOTAL);
        listing.addRow(std::move(cells));
        // Each team row is followed by its members. A member row has an empty rank and class, a
        // name indented by two spaces, and its own R1…R8 values.
        for (members.first(); !members.eof(); members.next()) {
            QVector<Listing::Cell> row{
                textCell(QStringLiteral("member")), textCell({}),
                textCell(QStringLiteral("  %1 %2").arg(members.asString(m::NACHNAME),
                                                       members.asString(m::VORNAME))),
                textCell({}), fieldCell(members, m::LAND)};
            for (int k = 1; k <= 8; ++k)
                row << fieldCell(members, QStringLiteral("R%1").arg(k));
            row << fieldCell(members, m::ABZUG) << fieldCell(members, m::TOTAL);
            listing.addRow(std::move(row));
        }
    }
    listing.print(run, run.format());
    ranking->close();
    return Done;
}

int exportPage(Run& run, const OpenCompetition& competition) {
    auto ranking = evaluatedTeams(run, competition);
    ReportContext context = run.session().reportContext();
    context.printedAt = QDateTime::currentDateTime();
    // The page is built while the ranking is still open and is held by shared_ptr so the deferred
    // lambda keeps it after this function returns.
    auto page = std::make_shared<const HtmlPage>(teamHtmlPage(*ranking, competition, context));
    // The file name comes from the date the page is stamped with, and the file goes into the run's
    // folder.
    const QString path = QDir(run.folder()).filePath(teamHtmlFileName(context.printedAt.date()));
    ranking->close();
    // The page shows the evaluation the database stores: it is written once that is committed.
    run.afterCommit([&run, page, path] {
        page->save(path);
        run.notice(run.tr(QStringLiteral("Teamseite geschrieben: %1"),
                          QStringLiteral("Team page written: %1"))
                       .arg(path));
    });
    return Done;
}

int exportWorkbook(Run& run, const OpenCompetition& competition) {
    auto ranking = evaluatedTeams(run, competition);
    // A ranking without teams is refused instead of writing an empty workbook.
    if (ranking->teams().isEmpty())
        throw Refusal(nothingToExportMessage(run.english()));
    const Invocation& a = run.args();
    // --out, when given, replaces the default path in the run's folder, which is named from the
    // competition name, "Teams" and the current time.
    const QString path =
        a.has(QStringLiteral("out"))
            ? a.value(QStringLiteral("out"))
            : QDir(run.folder())
                  .filePath(workbookFileName(competition.name1, QStringLiteral("Teams"),
                                             QDateTime::currentDateTime()));
    // Built before the ranking is closed, and written only in the afterCommit callback.
    auto book = std::make_shared<const Workbook>(teamWorkbook(*ranking));
    ranking->close();
    run.afterCommit([&run, book, path] {
        writeWorkbook(*book, path);
        run.notice(workbookNotice(path, true, run.english()));
    });
    return Done;
}

} // namespace

// The assign and remove commands pair their handler with a check function that reads only the
// arguments. The two exports are filed under the noun "export".
std::vector<CommandDef> teamCommands() {
    using N = CommandDef::Needs;
    const QString noun = QStringLiteral("teams");
    return {
        {noun,
         "list",
         {},
         "list the teams of the competition with their members",
         {},
         0,
         0,
         N::Database,
         false,
         list},
        {noun,
         "create",
         "[FIELD=VALUE...]",
         "add a team (fields TEAMNAME, LAND, BUNDESLAND, Klasse)",
         {},
         0,
         -1,
         N::Database,
         true,
         create},
        {noun,
         "delete",
         "TEAM",
         "delete a team; its shooters are offered for teams again",
         {},
         1,
         1,
         N::Database,
         true,
         remove},
        {noun,
         "assign",
         "ENTRY",
         "put the entry into the team given with --team TEAM",
         {"team"},
         1,
         1,
         N::Database,
         true,
         {assign, checkAssignment}},
        {noun,
         "remove",
         "ENTRY",
         "take the entry out of its team",
         {},
         1,
         1,
         N::Database,
         true,
         {removeMember, entryArgument}},
        {noun,
         "evaluate",
         {},
         "compute and rank the team results (over TEAMCOUNT rounds), within --country X and "
         "--class C when given",
         {"country", "class"},
         0,
         0,
         N::Database,
         true,
         evaluate},
        {"export",
         "team-html",
         {},
         "evaluate the teams (--country X, --class C) and write the team page into the data "
         "folder",
         {"country", "class"},
         0,
         0,
         N::Database,
         true,
         exportPage},
        {"export",
         "team-xlsx",
         {},
         "evaluate the teams (--country X, --class C) and write them into an Excel workbook in "
         "the data folder, or the file --out names",
         {"country", "class", "out"},
         0,
         0,
         N::Database,
         true,
         exportWorkbook},
    };
}

} // namespace tallyvex::cli
