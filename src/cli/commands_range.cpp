/*
 * Runs range scoring from the command line: serve starts a RangeServer for the open competition
 * and keeps it running inside the Qt event loop until a signal ends it. Meanwhile it prints the
 * address, the pairing code and score arrivals, and optionally feeds the live page and publishes
 * result pages. The other commands each make sure the range tables exist, then read or change them
 * through range_store: the audit log, paired devices, locks on a squad's round, and conflicts
 * between device and office values. Resolving a conflict announces the changed score only after
 * the transaction is committed.
 */
#include "arguments.h"
#include "command_groups.h"
#include "exit_codes.h"
#include "listing.h"
#include "quit_on_signal.h"

#include "data/quiet_checkpoints.h"
#include "data/tdm.h"
#include "rangeserver/live_feed.h"
#include "rangeserver/range_server.h"
#include "rangeserver/range_store.h"
#include "results/live_publisher.h"
#include "scoring/score_checks.h"
#include "scoring/score_events.h"
#include "shell/settings.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

namespace tallyvex::cli {

namespace {

// Builds the server's setting from the competition's key, setup and names, with texts in the run's
// language.
RangeSetting settingOf(const Run& run, const OpenCompetition& competition) {
    return rangeSetting(competition.key, competition.setup, competition.name1, competition.name2,
                        run.english());
}

/// A line of the running server, out at once: scripts and tests wait for it.
void say(Run& run, const QString& line) {
    run.notice(line);
    run.tell();
    std::fflush(stdout);
}

int serve(Run& run, const OpenCompetition& competition) {
    RangeSetting setting = settingOf(run, competition);
    // Defaults to 8080. The address line prints server.port(), not this value.
    quint16 port = 8080;
    if (run.args().has(QStringLiteral("port"))) {
        const QString word = run.args().value(QStringLiteral("port"));
        port = quint16(wholeNumber(
            word, 0, 65535,
            QStringLiteral("--port takes a port number 0 to 65535, not \"%1\".").arg(word)));
    }
    // Listens on every address unless --bind names one; setAddress takes only an address, so a
    // host name is refused.
    QHostAddress address = QHostAddress::Any;
    if (run.args().has(QStringLiteral("bind"))) {
        const QString text = run.args().value(QStringLiteral("bind"));
        if (!address.setAddress(text))
            throw UsageError(
                QStringLiteral("--bind takes an address of this machine, not \"%1\".").arg(text));
    }
    RangeServer server(run.tdm(), std::move(setting));
    QString error;
    // A failed start, such as a port already taken, ends the command with the server's own error
    // text.
    if (!server.start(address, port, &error))
        throw Refusal(error);
    // The any-address is shown as 0.0.0.0.
    const QString host =
        address == QHostAddress::Any ? QStringLiteral("0.0.0.0") : address.toString();
    say(run, run.tr(QStringLiteral("Standauswertung unter http://%1:%2/"),
                    QStringLiteral("Range scoring at http://%1:%2/"))
                 .arg(host)
                 .arg(server.port()));
    // Prints the code with its expiry as hour and minute in UTC; runs at start and again on every
    // pairingCodeChanged.
    auto tellCode = [&run, &server](const QString& code) {
        say(run,
            run.tr(QStringLiteral("Kopplungscode: %1 (gültig bis %2 UTC)"),
                   QStringLiteral("Pairing code: %1 (valid until %2 UTC)"))
                .arg(code, server.pairingCodeExpires().toUTC().toString(QStringLiteral("HH:mm"))));
    };
    // The shooters' live page, unless the office switched it off, and the published pages,
    // when the settings name a folder: as in the window program.
    LiveFeed live(server);
    // The live page follows the data folder's setting, and its address is printed only when it is
    // on.
    live.setEnabled(readLivePageOn(run.folder()));
    if (live.isEnabled())
        say(run, run.tr(QStringLiteral("Live-Ergebnisse unter http://%1:%2/live"),
                        QStringLiteral("Live results at http://%1:%2/live"))
                     .arg(host)
                     .arg(server.port()));
    std::unique_ptr<LivePublisher> publisher;
    // A publisher is made only when the settings name a folder; its failures are complained about
    // while serving goes on, and publishNow writes the pages once at start.
    if (const PublishSettings p = readPublishSettings(run.folder()); !p.folder.isEmpty()) {
        publisher = std::make_unique<LivePublisher>(
            run.tdm().db(), server.setting().competition, p.folder, p.everySeconds,
            PublishedTexts{readWebAddress(run.folder()), run.english()});
        QObject::connect(publisher.get(), &LivePublisher::failed,
                         [&run](const QString& message) { run.complain(message); });
        publisher->publishNow();
    }
    QObject::connect(&server, &RangeServer::pairingCodeChanged, &server, tellCode);
    tellCode(server.pairingCode());
    // A code that ran out is replaced at once, so the office always has one to give.
    QTimer renew;
    // Checked every 5 seconds, so an expired code can stand for up to 5 seconds before it is
    // replaced.
    QObject::connect(&renew, &QTimer::timeout, &server, [&server] {
        if (server.now() >= server.pairingCodeExpires())
            server.renewPairingCode();
    });
    renew.start(5000);
    // Only scores whose source is the range are told; scores typed at the office stay silent. The
    // server as context ends the connection with it.
    QObject::connect(&ScoreEvents::instance(), &ScoreEvents::scoreStored, &server,
                     [&run](CompetitionKey, qint64 entry, ScoreSource source) {
                         if (source == ScoreSource::Range)
                             say(run, run.tr(QStringLiteral("Ergebnis von der Anlage: Eintrag %1"),
                                             QStringLiteral("Score from the range: entry %1"))
                                          .arg(entry));
                     });
    // As in the window program: the log file goes into DBX.db at quiet moments.
    QuietCheckpoints checkpoints([&run]() -> Database* { return &run.tdm().db(); });
    // Must live while exec runs so that SIGTERM or Ctrl+C leaves the event loop; the server is
    // stopped only after exec returns.
    QuitOnSignal quit;
    QCoreApplication::exec();
    server.stop();
    run.notice(run.tr(QStringLiteral("Standauswertung beendet."),
                      QStringLiteral("Range scoring stopped.")));
    return Done;
}

// The tables are ensured first, so a database that never served gives an empty log instead of an
// error.
int log(Run& run, const OpenCompetition& competition) {
    range_store::ensureTables(run.tdm().db());
    const auto rows = range_store::auditRows(run.tdm().db(), competition.key);
    // CSV writes the audit records in one piece; any other format prints one line per change, with
    // an empty old or new value shown as "-".
    if (run.format() == QLatin1String("csv")) {
        run.write(range_store::auditCsv(rows));
        return Done;
    }
    for (const auto& r : rows)
        run.notice(QStringLiteral("%1  %2 (%3)  entry %4  round %5  %6: %7 -> %8")
                       .arg(r.time.toString(Qt::ISODate), r.deviceName)
                       .arg(r.device)
                       .arg(r.entry)
                       .arg(r.round)
                       .arg(r.what, r.oldValue.isEmpty() ? QStringLiteral("-") : r.oldValue,
                            r.newValue.isEmpty() ? QStringLiteral("-") : r.newValue));
    return Done;
}

// One line per paired device: key, name, last seen in ISO form, and number of scorecards.
int devices(Run& run) {
    range_store::ensureTables(run.tdm().db());
    for (const auto& d : range_store::devices(run.tdm().db()))
        run.notice(QStringLiteral("%1  %2  %3  %4")
                       .arg(d.id)
                       .arg(d.name, d.lastSeen.toString(Qt::ISODate))
                       .arg(d.cards));
    return Done;
}

int remove(Run& run) {
    range_store::ensureTables(run.tdm().db());
    // A missing word reaches keyArgument as an empty string.
    const qint64 id = keyArgument(run.args().words.value(0), QStringLiteral("DEVICE"));
    // Refuses when no paired device has that key.
    if (!range_store::removeDevice(run.tdm().db(), id))
        throw Refusal(run.tr(QStringLiteral("Es gibt kein gekoppeltes Gerät %1."),
                             QStringLiteral("There is no paired device %1."))
                          .arg(id));
    run.notice(
        run.tr(QStringLiteral("Gerät %1 entfernt."), QStringLiteral("Device %1 removed.")).arg(id));
    return Done;
}

// ROUND is checked against the rounds the competition takes: with 6 rounds, ROUND 7 is refused
// with "ROUND 1 to 6".
std::pair<int, int> squadAndRound(Run& run, const OpenCompetition& competition) {
    const qint64 squad = keyArgument(run.args().words.value(0), QStringLiteral("SQUAD"));
    const qint64 round = keyArgument(run.args().words.value(1), QStringLiteral("ROUND"));
    // The rounds the score grid and the devices take: a ROUNDS outside 1 to 8 means all eight.
    const int rounds = scoreLimitsOf(run.tdm().db(), competition.key).rounds;
    if (squad < 1 || round < 1 || round > rounds)
        throw UsageError(QStringLiteral("SQUAD is 1 or more, ROUND 1 to %1.").arg(rounds));
    return {int(squad), int(round)};
}

// Lock and unlock share this; the change is stored with the current UTC time.
int lock(Run& run, const OpenCompetition& competition, bool locked) {
    range_store::ensureTables(run.tdm().db());
    const auto [squad, round] = squadAndRound(run, competition);
    range_store::setRoundLocked(run.tdm().db(), competition.key, squad, round, locked,
                                QDateTime::currentDateTimeUtc());
    run.notice((locked ? run.tr(QStringLiteral("Rotte %1, Runde %2 bestätigt."),
                                QStringLiteral("Squad %1, round %2 confirmed."))
                       : run.tr(QStringLiteral("Rotte %1, Runde %2 wieder offen."),
                                QStringLiteral("Squad %1, round %2 open again.")))
                   .arg(squad)
                   .arg(round));
    return Done;
}

int conflicts(Run& run, const OpenCompetition& competition) {
    range_store::ensureTables(run.tdm().db());
    // Lists only conflicts that are still open; an empty stored value shows as "-".
    for (const auto& c : range_store::openConflicts(run.tdm().db(), competition.key))
        run.notice(
            QStringLiteral("%1  entry %2  round %3  stored %4  device %5: %6 (%7)")
                .arg(c.id)
                .arg(c.entry)
                .arg(c.round)
                .arg(c.storedValue.isEmpty() ? QStringLiteral("-") : c.storedValue, c.deviceName)
                .arg(c.hits)
                .arg(c.marks));
    return Done;
}

int resolve(Run& run, const OpenCompetition& open) {
    const CompetitionKey competition = open.key;
    range_store::ensureTables(run.tdm().db());
    const qint64 id = keyArgument(run.args().words.value(0), QStringLiteral("CONFLICT"));
    const QString take = run.args().words.value(1);
    // Any word other than device or office is a usage error; device takes the device's version,
    // office keeps the stored value.
    if (take != QLatin1String("device") && take != QLatin1String("office"))
        throw UsageError(
            QStringLiteral("Usage: tallyvex-cli range resolve CONFLICT device|office"));
    // Receives the entry whose score the resolution changed; 0 means no score changed.
    qint64 changed = 0;
    if (!range_store::resolveConflict(run.tdm(), competition, id, take == QLatin1String("device"),
                                      QDateTime::currentDateTimeUtc(), run.english(), &changed))
        throw Refusal(run.tr(QStringLiteral("Es gibt keinen offenen Konflikt %1."),
                             QStringLiteral("There is no open conflict %1."))
                          .arg(id));
    // Announced only after the commit, so listeners never show a score the database does not hold
    // yet; nothing is announced when no score changed.
    if (changed)
        run.afterCommit([competition, changed] {
            ScoreEvents::announce(competition, changed, ScoreSource::Range);
        });
    run.notice(
        run.tr(QStringLiteral("Konflikt %1 entschieden."), QStringLiteral("Conflict %1 decided."))
            .arg(id));
    return Done;
}

} // namespace

// Serve stands under its own name, while the other commands sit under range; lock and unlock reach
// the same function and differ only in the flag.
std::vector<CommandDef> rangeCommands() {
    using N = CommandDef::Needs;
    const QString noun = QStringLiteral("range");
    return {
        {QStringLiteral("serve"),
         {},
         {},
         "serve the range-scoring page to phones and tablets until ended (SIGTERM, Ctrl+C)",
         {"port", "bind"},
         0,
         0,
         N::Database,
         false,
         serve},
        {noun,
         "log",
         {},
         "the changes devices made (--format csv for the records)",
         {},
         0,
         0,
         N::Database,
         false,
         log},
        {noun,
         "devices",
         {},
         "the paired devices: key, name, last seen, scorecards",
         {},
         0,
         0,
         N::Database,
         false,
         devices},
        {noun,
         "remove",
         "DEVICE",
         "unpair a device: its token is refused from now on",
         {},
         1,
         1,
         N::Database,
         true,
         remove},
        {noun,
         "lock",
         "SQUAD ROUND",
         "confirm a squad's round: devices can no longer change it",
         {},
         2,
         2,
         N::Database,
         true,
         [](Run& r, const OpenCompetition& c) { return lock(r, c, true); }},
        {noun,
         "unlock",
         "SQUAD ROUND",
         "open a confirmed round to devices again",
         {},
         2,
         2,
         N::Database,
         true,
         [](Run& r, const OpenCompetition& c) { return lock(r, c, false); }},
        {noun,
         "conflicts",
         {},
         "the devices' versions waiting for the office's decision",
         {},
         0,
         0,
         N::Database,
         false,
         conflicts},
        {noun,
         "resolve",
         "CONFLICT device|office",
         "take the device's version of a conflict, or keep the stored value",
         {},
         2,
         2,
         N::Database,
         true,
         resolve},
    };
}

} // namespace tallyvex::cli
