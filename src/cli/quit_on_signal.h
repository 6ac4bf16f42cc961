#pragma once

#include <QSocketNotifier>
#include <csignal>
#include <memory>

namespace tallyvex::cli {

/// Ends the event loop on SIGTERM or SIGINT, so that a command that runs until ended (serve,
/// publish) closes what it holds and the database is committed and closed as after any other
/// command. Restores the previous handlers when done.
class QuitOnSignal final {
public:
    QuitOnSignal();
    ~QuitOnSignal();
    QuitOnSignal(const QuitOnSignal&) = delete;
    QuitOnSignal& operator=(const QuitOnSignal&) = delete;

private:
    std::unique_ptr<QSocketNotifier> notifier_;
    struct sigaction oldTerm_ {};
    struct sigaction oldInt_ {};
};

} // namespace tallyvex::cli
