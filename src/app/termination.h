#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace tallyvex {

class Session;

/// What the program keeps when it is ended from outside: a value still in an open cell editor
/// goes into its row first, as closing the window does; then every row being edited is
/// stored, the backup of the end is made and the log file is copied into the database file.
/// Never throws.
void storeBeforeTheEnd(Session& session) noexcept;

/// Watches for the signals that end a program from outside (SIGTERM at log-out or shutdown,
/// SIGINT, SIGHUP) and answers them in the event loop, where it is safe to touch the database:
/// the program ends as the office's own "Programmende" would, with what was typed stored and
/// every change in the database file. One watch per program.
class TerminationWatch final : public QObject {
    Q_OBJECT
public:
    explicit TerminationWatch(std::function<void()> endProgram, QObject* parent = nullptr);
    ~TerminationWatch() override;

private:
    std::function<void()> endProgram_;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace tallyvex
