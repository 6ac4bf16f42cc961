/*
 * Turns in-memory standings into the two published HTML pages and keeps them current for one
 * competition. publishLivePages fills a competition header and report context from the standings,
 * then saves both pages under fixed names. LivePublisher hears every stored score but keeps only
 * those of its competition key. A single-shot timer turns a burst of scores into one publication
 * per interval. publishNow reads the standings through its LiveStandingsKeeper and turns any
 * exception into one failed() signal.
 */
#include "live_publisher.h"

#include "data/errors.h"
#include "html_export.h"
#include "live_standings.h"
#include "scoring/score_events.h"
#include "teamresults/team_outputs.h"

#include <QDir>

namespace tallyvex {

namespace {

// An empty round or result stays a null QVariant rather than becoming 0.
QVariant stored(const LiveValue& v) {
    return v ? QVariant(*v) : QVariant();
}

// Flattens each ranked team into the keyed hashes the team page reads: place, name, penalty, total
// and round sums S1 to S8, then one hash per member with R1 to R8, in the order the standings list
// them.
QVector<TeamPageRow> teamRows(const LiveStandings& standings) {
    QVector<TeamPageRow> rows;
    for (const LiveTeam& t : standings.teams) {
        TeamPageRow row;
        // A team without members gets a null penalty instead of 0.
        row.team = {
            {QStringLiteral("Showplatz"), t.place},
            {QStringLiteral("TEAMNAME"), t.name},
            {QStringLiteral("ABZUG"), t.members.isEmpty() ? QVariant() : QVariant(t.penalty)},
            {QStringLiteral("TOTAL"), t.total}};
        for (int k = 0; k < 8; ++k)
            row.team.insert(QStringLiteral("S%1").arg(k + 1), stored(t.rounds[size_t(k)]));
        for (const LiveTeamMember& m : t.members) {
            QVariantHash member{
                {QStringLiteral("NACHNAME"), m.surname}, {QStringLiteral("VORNAME"), m.firstName},
                {QStringLiteral("LAND"), m.nation},      {QStringLiteral("BUNDESLAND"), m.state},
                {QStringLiteral("ABZUG"), m.penalty},    {QStringLiteral("TOTAL"), m.total}};
            for (int k = 0; k < 8; ++k)
                member.insert(QStringLiteral("R%1").arg(k + 1), stored(m.rounds[size_t(k)]));
            row.members << std::move(member);
        }
        rows << std::move(row);
    }
    return rows;
}

} // namespace

QString publishedResultsFileName() {
    return QStringLiteral("ergebnisse.html");
}

QString publishedTeamsFileName() {
    return QStringLiteral("teams.html");
}

void publishLivePages(const LiveStandings& standings, const PublishedTexts& texts,
                      const QDateTime& now, const QString& folder) {
    const QDir dir(folder);
    // A missing folder is reported as a FileError in the message language before any page is
    // built.
    if (!dir.exists())
        throw FileError(
            inMessageLanguage(QStringLiteral("Der Ordner %1 für die Ergebnisseiten fehlt."),
                              QStringLiteral("The folder %1 for the result pages does not exist."))
                .arg(QDir::toNativeSeparators(folder)));
    // The pages head and foot with the competition as the standings read it.
    OpenCompetition competition;
    competition.name1 = standings.name1;
    competition.name2 = standings.name2;
    competition.setup.WETTER = standings.weather;
    competition.setup.JURY = standings.jury;
    ReportContext context;
    // The language code picks the page texts; only DE and EN are produced.
    context.language = texts.english ? QStringLiteral("EN") : QStringLiteral("DE");
    context.webAddress = texts.webAddress;
    context.printedAt = now;
    allClassesHtmlPage(standings, competition, context)
        .save(dir.filePath(publishedResultsFileName()));
    teamHtmlPage(teamRows(standings), competition, context)
        .save(dir.filePath(publishedTeamsFileName()));
}

LivePublisher::LivePublisher(Database& db, CompetitionKey competitionKey, QString folder,
                             int everySeconds, PublishedTexts texts, QObject* parent)
    : QObject(parent), key_(competitionKey), keeper_(db, competitionKey),
      folder_(std::move(folder)), everyMs_(std::max(0, everySeconds) * 1000),
      texts_(std::move(texts)) {
    // Single-shot: each burst of scores arms it once, and scoreStored ignores scores while it is
    // pending.
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &LivePublisher::publishNow);
    connect(&ScoreEvents::instance(), &ScoreEvents::scoreStored, this,
            [this](CompetitionKey competition, qint64, ScoreSource) { scoreStored(competition); });
}

void LivePublisher::scoreStored(CompetitionKey competitionKey) {
    // Scores of other competitions are ignored. So are scores that come while a publication is
    // pending, because that publication reads the standings when it fires.
    if (key_ != competitionKey || timer_.isActive())
        return;
    // The first score after a quiet spell goes out at once; those that follow wait for the
    // interval, and all of them go out together.
    const qint64 wait = since_.isValid() ? std::max<qint64>(0, everyMs_ - since_.elapsed()) : 0;
    // Example with everyMs_ at 10000: a publication 3 s ago gives a wait of 7000 ms; 12 s ago
    // gives max(0, -2000), so 0 and at once. An everyMs_ of 0 always gives 0.
    timer_.start(int(wait));
}

bool LivePublisher::publishNow() {
    // The interval counts from the start of each attempt, so a failed attempt also holds the next
    // one back.
    since_.start();
    try {
        publishLivePages(keeper_.current(), texts_, QDateTime::currentDateTime(), folder_);
    } catch (const std::exception& e) {
        // Errors of the program's own kind show as their kind and message; any other exception
        // shows by its what() text.
        const auto* error = dynamic_cast<const Error*>(&e);
        lastError_ = error ? error->kind() + QStringLiteral(" ==> ") + error->message()
                           : QString::fromUtf8(e.what());
        // failing_ keeps repeated failures from emitting failed() again; only a success clears it.
        if (!failing_) {
            failing_ = true;
            Q_EMIT failed(lastError_);
        }
        return false;
    }
    failing_ = false;
    lastError_.clear();
    Q_EMIT published();
    return true;
}

} // namespace tallyvex
