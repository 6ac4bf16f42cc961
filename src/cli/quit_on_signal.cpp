/*
 * Turns SIGTERM and SIGINT into a quit of the Qt event loop. The handler only writes a byte to a
 * socket pair, and a QSocketNotifier on the read end calls quit. The quit therefore runs inside
 * the event loop rather than inside the signal handler.
 */
#include "quit_on_signal.h"

#include <QCoreApplication>
#include <sys/socket.h>
#include <unistd.h>

namespace tallyvex::cli {

namespace {

int signalPipe[2] = {-1, -1};

void onSignal(int) {
    // Only the async-signal-safe write happens in the handler; the byte's value is not used.
    const char b = 1;
    [[maybe_unused]] const auto n = ::write(signalPipe[1], &b, 1);
}

} // namespace

QuitOnSignal::QuitOnSignal() {
    // If the pair cannot be made, no handler is installed and the destructor does nothing.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    notifier_ = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [] {
        char b;
        [[maybe_unused]] const auto n = ::read(signalPipe[0], &b, 1);
        QCoreApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, &oldTerm_);
    ::sigaction(SIGINT, &action, &oldInt_);
}

QuitOnSignal::~QuitOnSignal() {
    if (!notifier_)
        return;
    ::sigaction(SIGTERM, &oldTerm_, nullptr);
    ::sigaction(SIGINT, &oldInt_, nullptr);
    notifier_.reset();
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

} // namespace tallyvex::cli
