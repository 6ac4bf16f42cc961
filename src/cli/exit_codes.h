#pragma once

#include <QString>
#include <stdexcept>

namespace tallyvex::cli {

/// How a run ends, for the scripts that call the program.
enum ExitCode : int {
    Done = 0,
    Refused = 1,     ///< the program's rules refused it (the window's refusal message)
    WrongUsage = 2,  ///< unknown command or option, missing or malformed argument
    FolderInUse = 3, ///< the window program or another copy holds the data folder
    StorageFailed = 4,
};

/// A command the program's rules refuse, with the message a window would have shown.
class Refusal : public std::runtime_error {
public:
    explicit Refusal(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

/// A command line the program cannot read.
class UsageError : public Refusal {
public:
    using Refusal::Refusal;
};

} // namespace tallyvex::cli
