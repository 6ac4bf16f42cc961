#include "termination.h"

#include "data/backups.h"
#include "data/cursor.h"
#include "data/cursor_guards.h"
#include "data/tdm.h"
#include "shell/automatic_backups.h"
#include "shell/session.h"
#include "widgets/data_grid.h"

#include <QApplication>
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace tallyvex {

namespace {
// The handler may only write a byte; the event loop reads it and does the work.
int wakeUp[2] = {-1, -1};

void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(wakeUp[0], &byte, 1);
}
} // namespace

void storeBeforeTheEnd(Session& session) noexcept {
    if (!session.hasDataModule())
        return;
    // What the office typed and sees counted on screen is theirs, though it was not yet moved
    // off: the open editor's value goes into its row, and the row of every grid is stored,
    // also where the window holds its cursor of its own.
    for (QWidget* w : QApplication::allWidgets()) {
        auto* grid = qobject_cast<DataGrid*>(w);
        if (!grid)
            continue;
        try {
            grid->commitEditor();
            if (Cursor* rows = grid->cursor(); rows && rows->isOpen())
                rows->storePendingEdit();
        } catch (const std::exception& e) {
            logFailure(e);
        }
    }
    TDM& tdm = session.tdm();
    try {
        tdm.closeAll();
    } catch (const std::exception& e) {
        logFailure(e);
    }
    // A failed backup is logged; nobody is left to read a message.
    backUpForOccasion(session, occasion::ProgramEnd);
    tdm.db().checkpoint(true);
}

TerminationWatch::TerminationWatch(std::function<void()> endProgram, QObject* parent)
    : QObject(parent), endProgram_(std::move(endProgram)) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, wakeUp) != 0)
        return;
    notifier_ = new QSocketNotifier(wakeUp[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        notifier_->setEnabled(false);
        char byte = 0;
        [[maybe_unused]] const auto read = ::read(wakeUp[1], &byte, 1);
        endProgram_();
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int s : {SIGTERM, SIGINT, SIGHUP})
        sigaction(s, &action, nullptr);
}

TerminationWatch::~TerminationWatch() {
    for (const int s : {SIGTERM, SIGINT, SIGHUP})
        std::signal(s, SIG_DFL);
    ::close(wakeUp[0]);
    ::close(wakeUp[1]);
    wakeUp[0] = wakeUp[1] = -1;
}

} // namespace tallyvex
