#include "app/main_window.h"
#include "app/single_instance.h"
#include "app/termination.h"
#include "data/backups.h"
#include "data/cursor_guards.h"
#include "data/quiet_checkpoints.h"
#include "data/tdm.h"
#include "demo/demo_data.h"
#include "shell/automatic_backups.h"
#include "shell/data_folder.h"
#include "shell/database_restore.h"
#include "shell/error_handler.h"
#include "shell/error_log.h"
#include "shell/help_window.h"
#include "shell/session.h"
#include "shell/wait_window.h"
#include "widgets/error_presenter.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>

using namespace tallyvex;

namespace {
struct CommandLine {
    QString dataDir;
    QString language;
    bool demo = false;
};

/// Reads the options before any window system is touched, so --help, --version and a wrong
/// --lang answer on a machine without a display too.
CommandLine readCommandLine(int argc, char** argv) {
    QCoreApplication core(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tallyvex"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TALLYVEX_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Competition office of a clay-target range"));
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption dataDir(QStringLiteral("data-dir"),
                               QStringLiteral("Use DIR as the data folder."),
                               QStringLiteral("DIR"));
    QCommandLineOption lang(QStringLiteral("lang"),
                            QStringLiteral("Show the program in German (DE) or English (EN) for "
                                           "this run, whatever language is stored."),
                            QStringLiteral("DE|EN"));
    QCommandLineOption demo(QStringLiteral("demo"),
                            QStringLiteral("Fill an empty data folder with a demo data set (clubs, "
                                           "shooters, one competition with entries), then start."));
    parser.addOption(dataDir);
    parser.addOption(lang);
    parser.addOption(demo);
    parser.process(core);

    CommandLine line{parser.value(dataDir), parser.value(lang).trimmed().toUpper(),
                     parser.isSet(demo)};
    if (parser.isSet(lang) && line.language != QLatin1String("DE") &&
        line.language != QLatin1String("EN")) {
        std::fprintf(stderr, "tallyvex: --lang takes DE or EN, not \"%s\".\n",
                     qPrintable(parser.value(lang)));
        std::exit(2);
    }
    return line;
}
} // namespace

int main(int argc, char** argv) {
    const CommandLine line = readCommandLine(argc, argv);

    TallyvexApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallyvex"));
    QApplication::setApplicationVersion(QStringLiteral(TALLYVEX_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("tallyvex"));
    const QString language = line.language;
    const QString folder = resolveDataFolder(line.dataDir);

    // One copy per user and data folder; a second start shows nothing and ends.
    SingleInstanceGuard guard(folder);
    if (!guard.claim()) {
        // Nobody answers while tallyvex-cli works on the folder; it ends by itself.
        if (!guard.notifyRunningCopy())
            std::fprintf(stderr,
                         "tallyvex: the data folder %s is in use by another program "
                         "(tallyvex-cli); start again when it has finished.\n",
                         qPrintable(QDir::toNativeSeparators(folder)));
        return 0;
    }

    app.setLogFile(QDir(folder).filePath(QStringLiteral("qtv.log")));
    // A value a field or grid refuses is an error of the operation like any other: logged and
    // shown the same way.
    setErrorPresenter(app.errorPresenter());

    try {
        // A folder a restore left halfway is put right first: the program never finds it
        // without its database, nor offers to start with an empty one.
        if (const QString done = finishInterruptedRestore(folder); !done.isEmpty()) {
            std::fprintf(stderr, "tallyvex: %s\n", qPrintable(done));
            ErrorLog::append(QDir(folder).filePath(QStringLiteral("qtv.log")), done);
        }
        removeLeftoverParts(folder);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tallyvex: %s\n", qPrintable(errorText(e)));
        TallyvexApplication::handle(e);
        return 1;
    }
    const bool databaseExisted = QFile::exists(databasePath(folder));
    try {
        prepareDataFolder(folder);
    } catch (const std::exception& e) {
        // Without its data folder the program can do nothing: one message, and it ends.
        std::fprintf(stderr, "tallyvex: %s\n", qPrintable(errorText(e)));
        TallyvexApplication::handle(e);
        return 1;
    }

    Session session(folder);
    // Ended from outside (log-out, shutdown, kill), the program stores the rows being edited,
    // puts every change into the database file and ends at once, wherever the office was. A
    // signal during the start is answered as soon as the program waits for the office.
    TerminationWatch termination([&session] {
        storeBeforeTheEnd(session);
        std::_Exit(0);
    });
    if (line.demo) {
        // The demo set goes only into a folder without competitions, so no real data of the
        // office are ever mixed with invented ones.
        try {
            auto tdm = TDM::open(databasePath(folder));
            if (holdsCompetitions(*tdm)) {
                std::fprintf(stderr, "tallyvex: %s\n", qPrintable(demoRefusedMessage(folder)));
                return 1;
            }
            prepareDatabase(*tdm);
            // The office trying the program sees a shooter's history over two competitions.
            DemoOptions options;
            options.earlierCompetition = true;
            const DemoSummary demo = fillDemoData(*tdm, options);
            std::fprintf(stdout, "tallyvex: %s\n", qPrintable(demoWrittenMessage(folder, demo)));
            std::fflush(stdout);
            session.setDataModule(std::move(tdm));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "tallyvex: the demo data could not be written: %s\n", e.what());
            return 1;
        }
    }
    TF_MAIN window(session);
    window.setDatabaseExisted(databaseExisted);
    window.setLanguageOverride(language);
    session.waitWindow();
    session.helpWindow();
    QObject::connect(&guard, &SingleInstanceGuard::activationRequested, &window,
                     &TF_MAIN::bringToFront);

    // The log file is copied into the database file at quiet moments, never at a commit: the
    // office's typing and the devices' scorecards wait for one trip to the disk only.
    QuietCheckpoints checkpoints([&session]() -> Database* {
        return session.hasDataModule() ? &session.tdm().db() : nullptr;
    });

    window.show();
    try {
        window.showStep();
    } catch (const std::exception& e) {
        TallyvexApplication::handle(e);
    }
    const int result = app.exec();
    // Closed by other means than "Ende" (the window manager), the program still leaves its
    // backup of the end.
    if (session.hasDataModule()) {
        try {
            session.tdm().closeAll();
        } catch (const std::exception& e) {
            logFailure(e);
        }
        backUpForOccasion(session, occasion::ProgramEnd);
    }
    return result;
}
