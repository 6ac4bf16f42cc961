#include "arguments.h"
#include "command_groups.h"
#include "exit_codes.h"
#include "quit_on_signal.h"

#include "data/database.h"
#include "data/errors.h"
#include "results/live_publisher.h"
#include "results/live_standings.h"
#include "shell/data_folder.h"
#include "shell/error_log.h"
#include "shell/folder_lock.h"
#include "shell/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QLockFile>
#include <QTimer>
#include <cstdio>
#include <optional>

namespace tallyvex::cli {

namespace {

/// A line of the running command, out at once: scripts and tests wait for it.
void say(Run& run, const QString& line) {
    run.notice(line);
    run.tell();
    std::fflush(stdout);
}

/// The standings as they stand, read with the data folder held for a moment only, so that
/// the office's other commands (scores typed from a script) get their turn in between. Empty
/// while another program holds the folder.
std::optional<LiveStandings> readStandings(const QString& folder, CompetitionKey competition) {
    QLockFile lock(dataFolderLockPath(folder));
    if (!claimFolderLock(lock, 0))
        return std::nullopt;
    Database::Options options;
    options.busyTimeoutMs = 200;
    std::unique_ptr<Database> db;
    try {
        db = Database::open(databasePath(folder), options);
    } catch (const DatabaseInUseError&) {
        return std::nullopt;
    }
    if (db->scalar(QStringLiteral("SELECT count(*) FROM C_COMPETE WHERE LFN = ?"), {competition})
            .toLongLong() == 0)
        throw Refusal(QStringLiteral("There is no competition %1.").arg(competition.value()));
    return computeLiveStandings(*db, competition);
}

int publish(Run& run) {
    const QString out = run.args().value(QStringLiteral("out"));
    if (out.isEmpty())
        throw UsageError(QStringLiteral("publish needs --out DIR, the folder for the pages."));
    int every = 30;
    if (run.args().has(QStringLiteral("every"))) {
        const QString word = run.args().value(QStringLiteral("every"));
        every = int(wholeNumber(word, 1, std::numeric_limits<int>::max(),
                                QStringLiteral("--every takes a number of seconds, 1 or more, "
                                               "not \"%1\".")
                                    .arg(word)));
    }
    const QString folder = run.folder();
    if (!QFile::exists(databasePath(folder)))
        throw FileError(QStringLiteral("The data folder %1 holds no database.")
                            .arg(QDir::toNativeSeparators(folder)));
    const qint64 competition = run.args().has(QStringLiteral("competition"))
                                   ? keyArgument(run.args().value(QStringLiteral("competition")),
                                                 QStringLiteral("--competition"))
                                   : readLastCompetition(folder);
    if (competition < 1)
        throw Refusal(QStringLiteral("No competition chosen. Give --competition KEY, or choose "
                                     "one with \"tallyvex-cli competitions use KEY\"."));
    const PublishedTexts texts{readWebAddress(folder), run.english()};
    const QString log = QDir(folder).filePath(QStringLiteral("qtv.log"));

    const bool once = run.args().has(QStringLiteral("once"));
    std::optional<LiveStandings> last;
    bool failing = false;
    bool waiting = false;
    // One look at the standings; false when the pages could not be written.
    const auto round = [&] {
        std::optional<LiveStandings> now = readStandings(folder, competition);
        if (!now) {
            if (!waiting && !once)
                say(run, QStringLiteral("The data folder is in use; the pages follow when it is "
                                        "free again."));
            waiting = true;
            return true;
        }
        waiting = false;
        if (last && *last == *now && !failing)
            return true;
        try {
            publishLivePages(*now, texts, QDateTime::currentDateTime(), out);
        } catch (const Error& e) {
            // Told once; the next change tries again.
            if (!failing) {
                run.complain(e.kind() + QStringLiteral(" ==> ") + e.message());
                ErrorLog::append(log, e.kind() + QStringLiteral(" ==> ") + e.message());
            }
            failing = true;
            last = std::move(now);
            return false;
        }
        failing = false;
        last = std::move(now);
        say(run, QStringLiteral("Published %1 and %2 in %3")
                     .arg(publishedResultsFileName(), publishedTeamsFileName(),
                          QDir::toNativeSeparators(out)));
        return true;
    };
    // A folder that cannot take the pages at the start is most likely a wrong --out: the
    // script hears it at once instead of from a command that runs on for nothing.
    if (!round())
        return StorageFailed;
    if (once && waiting) {
        run.complain(QStringLiteral("The data folder is in use; nothing was published."));
        return FolderInUse;
    }
    if (once)
        return Done;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, round);
    timer.start(every * 1000);
    QuitOnSignal quit;
    QCoreApplication::exec();
    // Ended while the pages could not be written: the script learns that the last standings
    // are not out.
    if (failing)
        return StorageFailed;
    return Done;
}

} // namespace

std::vector<CommandDef> liveCommands() {
    return {
        {QStringLiteral("publish"),
         {},
         {},
         "write the all-classes page and the team page into a folder whenever the standings "
         "change, checking every --every SECONDS (30), until ended (SIGTERM, Ctrl+C); --once "
         "writes them once and ends",
         {"out", "every", "once"},
         0,
         0,
         CommandDef::Needs::Nothing,
         false,
         publish},
    };
}

} // namespace tallyvex::cli
