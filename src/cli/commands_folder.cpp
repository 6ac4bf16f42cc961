#include "command_groups.h"
#include "exit_codes.h"
#include "listing.h"

#include "data/backups.h"
#include "data/cursor_guards.h"
#include "data/database.h"
#include "data/database_care.h"
#include "data/errors.h"
#include "data/tdm.h"
#include "data/whole_file.h"
#include "demo/demo_data.h"
#include "shell/data_folder.h"
#include "shell/database_restore.h"
#include "shell/settings.h"

#include <QDir>
#include <QFile>
#include <unistd.h>

namespace tallyvex::cli {

namespace {

int init(Run& run) {
    run.notice(run.tr(QStringLiteral("Der Datenordner %1 ist bereit."),
                      QStringLiteral("The data folder %1 is ready."))
                   .arg(QDir::toNativeSeparators(run.folder())));
    return Done;
}

int demo(Run& run) {
    // The demo set goes only into a folder without competitions, so no real data of the office
    // are ever mixed with invented ones.
    if (holdsCompetitions(run.tdm()))
        throw Refusal(QStringLiteral("tallyvex-cli: ") + demoRefusedMessage(run.folder()));
    DemoOptions options;
    options.earlierCompetition = run.args().has(QStringLiteral("history"));
    const DemoSummary demo = fillDemoData(run.tdm(), options);
    // The office would pick the one competition next; the commands that follow work on it.
    const QString folder = run.folder();
    const qint64 key = demo.competitionKey.value();
    run.afterCommit([folder, key] { storeLastCompetition(folder, key); });
    run.notice(QStringLiteral("tallyvex-cli: ") + demoWrittenMessage(run.folder(), demo));
    return Done;
}

int check(Run& run) {
    const bool repair = run.args().has(QStringLiteral("repair"));
    const CheckReport report = checkDatabase(run.tdm().db(), repair);
    for (const QString& line : report.repaired)
        run.notice(
            run.tr(QStringLiteral("Repariert: %1"), QStringLiteral("Repaired: %1")).arg(line));
    for (const QString& line : report.problems)
        run.complain(line);
    if (!report.problems.isEmpty()) {
        run.complain(repair ? run.tr(QStringLiteral("Das lässt sich nicht reparieren; spielen Sie "
                                                    "eine Sicherung zurück (restore)."),
                                     QStringLiteral("This cannot be repaired; restore a backup."))
                            : run.tr(QStringLiteral("\"check --repair\" repariert, was sich "
                                                    "reparieren lässt."),
                                     QStringLiteral("\"check --repair\" repairs what can be "
                                                    "repaired.")));
        return Refused;
    }
    run.notice(run.tr(QStringLiteral("Die Datenbank %1 ist in Ordnung."),
                      QStringLiteral("The database %1 is sound."))
                   .arg(QDir::toNativeSeparators(databasePath(run.folder()))));
    return Done;
}

int backup(Run& run) {
    const QString target = run.args().words.first();
    if (QFile::exists(target) && !run.args().has(QStringLiteral("force")))
        throw Refusal(run.tr(QStringLiteral("Die Datei %1 gibt es schon; mit --force wird sie "
                                            "ersetzt."),
                             QStringLiteral("The file %1 exists already; give --force to replace "
                                            "it."))
                          .arg(target));
    backupDatabase(run.tdm().db(), target);
    run.notice(
        run.tr(QStringLiteral("Sicherung geschrieben: %1"), QStringLiteral("Backup written: %1"))
            .arg(target));
    return Done;
}

/// The backups the window program made by itself in backup/, newest first, each checked.
int backupList(Run& run) {
    Listing listing({"file", "time", "occasion", "bytes", "check"},
                    run.english() ? QStringList{"File", "Time", "Occasion", "Bytes", "Check"}
                                  : QStringList{"Datei", "Zeit", "Anlass", "Bytes", "Prüfung"});
    for (const BackupInfo& b : listBackups(run.folder())) {
        const QString time = b.madeAt.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
        const QString check =
            b.problem.isEmpty()
                ? run.tr(QStringLiteral("in Ordnung"), QStringLiteral("sound"))
                : run.tr(QStringLiteral("beschädigt: %1"), QStringLiteral("damaged: %1"))
                      .arg(b.problem);
        const QString occasionShown = occasionText(b.occasion, run.english());
        listing.addRow({{b.fileName, b.fileName, b.fileName, false},
                        {time, time, time, false},
                        {occasionShown, b.occasion, b.occasion, false},
                        {QString::number(b.size), double(b.size), QString::number(b.size), true},
                        {check, b.problem.isEmpty() ? QStringLiteral("sound") : b.problem,
                         b.problem.isEmpty() ? QStringLiteral("sound") : b.problem, false}});
    }
    listing.print(run, run.format());
    return Done;
}

/// Brings the folder's database to rest before it is replaced: what its log file holds goes
/// into DBX.db, so the log of the old database can never be read into the new one, and the
/// kept copy is whole by itself.
void settleDatabase(const QString& db) {
    if (!QFile::exists(db))
        return;
    try {
        Database::open(db)->checkpoint(true);
    } catch (const StorageError&) {
        // A damaged database is what a restore is for; its log is kept beside it below.
    }
}

/// The incoming copy opened as this program opens its database (an older file is brought to
/// this schema) and checked as "check" checks, repairing what "check --repair" repairs.
/// Returns what is wrong with it beyond repair; empty when it may replace the database.
QStringList checkIncoming(const QString& incoming) {
    auto tdm = TDM::open(incoming);
    CheckReport report = checkDatabase(tdm->db(), true);
    return report.problems;
}

void removeWithSides(const QString& path) {
    for (const char* side : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(side));
}

int restore(Run& run) {
    const QString source = run.args().words.first();
    const auto refuse = [&run, &source](const QString& problem) {
        return Refusal(run.tr(QStringLiteral("Die Datei %1 wird nicht zurückgespielt: %2. Die "
                                             "Datenbank blieb unverändert."),
                              QStringLiteral("The file %1 is not restored: %2. The database was "
                                             "left unchanged."))
                           .arg(source, problem));
    };
    if (const QString problem = backupFileProblem(source); !problem.isEmpty())
        throw refuse(problem);
    // The folder is held, its database closed: nothing else can write while it is replaced.
    const QString db = databasePath(run.folder());
    const QString incoming = incomingDatabasePath(run.folder());
    removeWithSides(incoming);
    if (!QFile::copy(source, incoming))
        throw FileError(
            QStringLiteral("The file %1 cannot be copied into the data folder.").arg(source));
    ScopeExit dropIncoming([&incoming] { removeWithSides(incoming); });
    syncPart(incoming, db);
    QStringList problems;
    try {
        problems = checkIncoming(incoming);
    } catch (const StorageError& e) {
        problems << e.message();
    }
    if (!problems.isEmpty())
        throw refuse(problems.join(QStringLiteral(" ")));

    // The database before is kept under a name of its own while DBX.db stays in place; then
    // one rename brings the checked copy in. A kill at any moment leaves a folder with the one
    // database or the other.
    settleDatabase(db);
    const bool hadDatabase = QFile::exists(db);
    const QString kept = keptDatabasePath(run.folder());
    if (hadDatabase) {
        // A second name for the same file costs no room on the disk.
        if (::link(QFile::encodeName(db).constData(), QFile::encodeName(kept).constData()) != 0) {
            if (!QFile::copy(db, kept))
                throw FileError(QStringLiteral("The database cannot be kept as %1.").arg(kept));
            syncPart(kept, kept);
        }
        for (const char* side : {"-wal", "-shm"})
            if (QFile::exists(db + QLatin1String(side)))
                QFile::rename(db + QLatin1String(side), kept + QLatin1String(side));
    }
    replaceWithPart(incoming, db);
    dropIncoming.dismiss();
    run.notice(hadDatabase
                   ? run.tr(QStringLiteral("Die Datenbank wurde aus %1 zurückgespielt; die "
                                           "bisherige liegt als %2."),
                            QStringLiteral("The database was restored from %1; the one before "
                                           "is kept as %2."))
                         .arg(source, QDir::toNativeSeparators(kept))
                   : run.tr(QStringLiteral("Die Datenbank wurde aus %1 zurückgespielt."),
                            QStringLiteral("The database was restored from %1."))
                         .arg(source));
    return Done;
}

} // namespace

std::vector<CommandDef> folderCommands() {
    using N = CommandDef::Needs;
    return {
        {"init",
         {},
         {},
         "prepare the data folder as the first start of the window program does",
         {},
         0,
         0,
         N::NewFolder,
         true,
         init},
        {"demo",
         {},
         {},
         "fill a data folder without competitions with the demo data set (--history: with the "
         "finished competition of the year before)",
         {"history"},
         0,
         0,
         N::NewFolder,
         true,
         demo},
        {"check",
         {},
         {},
         "check the database's integrity, its orders and sort keys and its numbering",
         {"repair"},
         0,
         0,
         N::Database,
         true,
         check},
        {"backup",
         {},
         "FILE",
         "write a consistent copy of the database",
         {"force"},
         1,
         1,
         N::Database,
         false,
         backup},
        {"backup",
         "list",
         {},
         "list the backups the window program made by itself in backup/, with their check",
         {},
         0,
         0,
         N::Folder,
         false,
         backupList},
        {"restore",
         {},
         "FILE",
         "replace the database by a checked copy, keeping the old one as DBX.db.before-restore "
         "(numbered when an earlier one is kept)",
         {},
         1,
         1,
         N::Folder,
         false,
         restore},
    };
}

} // namespace tallyvex::cli
