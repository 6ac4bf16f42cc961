#include "cli_app.h"
#include "arguments.h"
#include "command_def.h"
#include "command_line.h"
#include "exit_codes.h"
#include "folder_hold.h"

#include "competitions/competition_store.h"

#include "data/cursor.h"
#include "data/cursor_guards.h"
#include "data/database.h"
#include "data/errors.h"
#include "data/money_unit.h"
#include "data/tdm.h"
#include "reports/printout_entry.h"
#include "shell/data_folder.h"
#include "shell/database_restore.h"
#include "shell/error_log.h"
#include "shell/selection_copy.h"
#include "shell/settings.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLockFile>

namespace tallyvex::cli {

namespace {

/// The competition the command works on (--competition, else the one chosen last in the window
/// program), made the session's as the selection makes it: the printouts' heads read its name
/// lines from there. Refuses when there is none, when it is no longer stored, or when its setup
/// cannot be taken (no number of rounds).
const OpenCompetition& takeChosenCompetition(Run& run) {
    qint64 key = 0;
    if (run.args().has(QStringLiteral("competition")))
        key = keyArgument(run.args().value(QStringLiteral("competition")),
                          QStringLiteral("--competition"));
    else
        key = readLastCompetition(run.folder());
    if (key < 1)
        throw Refusal(run.tr(QStringLiteral("Kein Wettkampf ausgewählt. Geben Sie --competition "
                                            "NUMMER an oder wählen Sie einen mit \"tallyvex-cli "
                                            "competitions use NUMMER\"."),
                             QStringLiteral("No competition chosen. Give --competition KEY, or "
                                            "choose one with \"tallyvex-cli competitions use "
                                            "KEY\".")));
    Cursor& competitions = run.tdm().T_COMPETITION();
    if (!competitions.isOpen())
        competitions.open();
    competitions.refresh();
    if (!competition_store::moveToCompetition(competitions, key))
        throw Refusal(competition_store::noLongerStoredMessage(run.english()) +
                      run.tr(QStringLiteral(" (Wettkampf %1)"), QStringLiteral(" (competition %1)"))
                          .arg(key));
    // Taking it as the selection window does: an empty number of rounds refuses.
    selectionCopy(competitions, run.session());
    return *run.session().openCompetition();
}

/// The competition for a command that may run without one; what refused it is kept for the
/// command that finds it needs one after all.
CompetitionIfAny competitionIfAny(Run& run, CompetitionUse use) {
    switch (use) {
    case CompetitionUse::None:
        return CompetitionIfAny();
    case CompetitionUse::Needed:
        return CompetitionIfAny(takeChosenCompetition(run));
    case CompetitionUse::IfAny:
        break;
    }
    try {
        return CompetitionIfAny(takeChosenCompetition(run));
    } catch (const Refusal&) {
        return CompetitionIfAny(std::current_exception());
    } catch (const ConversionError&) {
        return CompetitionIfAny(std::current_exception());
    }
}

/// The command's own first checks, then its function with the competition it works on, read
/// here and only here.
int runCommand(const CommandDef& cmd, Run& run) {
    const CommandFunction& f = cmd.run;
    if (f.checkFirst)
        f.checkFirst(run);
    if (const auto* plain = std::get_if<CommandFunction::Plain>(&f.form))
        return (*plain)(run);
    if (const auto* onCompetition = std::get_if<CommandFunction::OnCompetition>(&f.form))
        return (*onCompetition)(run, takeChosenCompetition(run));
    const CompetitionUse use =
        f.competitionUse ? f.competitionUse(run.args()) : CompetitionUse::IfAny;
    return std::get<CommandFunction::MaybeOnCompetition>(f.form)(run, competitionIfAny(run, use));
}

int execute(const CommandDef& cmd, Invocation invocation, Output& io) {
    const QString folder = resolveDataFolder(invocation.value(QStringLiteral("data-dir")));
    const double waitSeconds = invocation.value(QStringLiteral("wait")).toDouble();
    const QString language = invocation.value(QStringLiteral("lang")).trimmed().toUpper();
    // Declared first, so the folder is let go only after the database is closed.
    std::unique_ptr<QLockFile> lock;
    Run run(std::move(invocation), io, folder);
    if (!language.isEmpty())
        run.session().setLanguage(language);
    const QString log = QDir(folder).filePath(QStringLiteral("qtv.log"));
    auto fail = [&](const std::exception& e) {
        const QString text = errorText(e);
        run.complain(text);
        ErrorLog::append(log, text);
        return int(StorageFailed);
    };
    // What goes wrong on the way out of a failure (a rollback, a library's own lines) is for
    // the log: the office sees the one message of the failure itself.
    const FailureLog before =
        setFailureLog([log](const QString& text) { ErrorLog::append(log, text); });
    ScopeExit logBack([&before] { setFailureLog(before); });
    try {
        if (cmd.needs == CommandDef::Needs::Nothing) {
            const int code = runCommand(cmd, run);
            run.tell();
            return code;
        }
        const QDeadlineTimer deadline(qint64(waitSeconds * 1000));
        lock = holdFolder(run, folder, deadline);
        // A folder a restore left halfway is put right before anything else looks at it, so
        // no command ever finds it without its database (nor offers to make an empty one).
        if (const QString done = finishInterruptedRestore(folder); !done.isEmpty()) {
            io.out(done + QLatin1Char('\n'));
            ErrorLog::append(log, done);
        }
        removeLeftoverParts(folder);
        if (cmd.needs == CommandDef::Needs::Folder) {
            const int code = runCommand(cmd, run);
            run.tell();
            return code;
        }
        if (cmd.needs == CommandDef::Needs::NewFolder)
            prepareDataFolder(folder);
        else if (!QFile::exists(databasePath(folder)))
            throw FileError(QStringLiteral("The data folder %1 holds no database. Prepare it "
                                           "with \"tallyvex-cli --data-dir %1 init\".")
                                .arg(QDir::toNativeSeparators(folder)));
        run.session().setDataModule(openDatabase(run, folder, deadline));
        if (cmd.needs == CommandDef::Needs::NewFolder)
            prepareDatabase(run.tdm());
        const GeneralSettings settings = readGeneralSettings(run.tdm());
        run.session().setCurrency(settings.currency);
        setMoneyUnit(settings.currency);
        if (language.isEmpty())
            run.session().setLanguage(settings.language);
        run.session().setWebAddress(readWebAddress(folder));

        int code = Done;
        if (cmd.writes) {
            Transaction tx(run.tdm().db());
            code = runCommand(cmd, run);
            tx.commit();
        } else {
            code = runCommand(cmd, run);
        }
        run.runAfterCommit();
        run.tell();
        return code;
    } catch (const UsageError& e) {
        run.complain(QStringLiteral("tallyvex-cli: ") + e.message());
        return WrongUsage;
    } catch (const FolderHeld& e) {
        run.complain(e.message());
        return FolderInUse;
    } catch (const Refusal& e) {
        run.complain(e.message());
        return Refused;
    } catch (const PrintoutOptionError& e) {
        run.complain(QStringLiteral("tallyvex-cli: ") + e.message());
        return WrongUsage;
    } catch (const PrintoutRefused& e) {
        run.complain(e.message());
        return Refused;
    } catch (const ConversionError& e) {
        // A value a field refuses: the window shows it and keeps the field open.
        run.complain(errorText(e));
        return Refused;
    } catch (const RangeError& e) {
        run.complain(errorText(e));
        return Refused;
    } catch (const std::exception& e) {
        return fail(e);
    }
}

} // namespace

int runCommandLine(const QStringList& arguments, Output& io) {
    Parsed p;
    try {
        p = parse(arguments);
    } catch (const UsageError& e) {
        io.err(QStringLiteral("tallyvex-cli: ") + e.message() +
               QStringLiteral("\nSee \"tallyvex-cli --help\".\n"));
        return WrongUsage;
    }
    if (p.version) {
        io.out(QStringLiteral("tallyvex-cli %1\n").arg(QStringLiteral(TALLYVEX_VERSION)));
        return Done;
    }
    if (p.help) {
        io.out(p.command          ? commandHelp(*p.command)
               : p.noun.isEmpty() ? topHelp()
                                  : nounHelp(p.noun));
        return Done;
    }
    if (!p.command) {
        io.err(topHelp());
        return WrongUsage;
    }
    try {
        checkUsage(p);
    } catch (const UsageError& e) {
        io.err(QStringLiteral("tallyvex-cli: ") + e.message() +
               QStringLiteral("\nSee \"tallyvex-cli %1 --help\".\n").arg(p.command->name()));
        return WrongUsage;
    }
    return execute(*p.command, p.invocation, io);
}

} // namespace tallyvex::cli
