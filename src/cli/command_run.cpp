/*
 * Implements the parts of a command run that need more than a line: reading a repeated option in
 * the order given, choosing the listing format, the --yes check, and running the steps held back
 * until the command's data is stored.
 */
#include "command_run.h"
#include "exit_codes.h"

#include <algorithm>

namespace tallyvex::cli {

QStringList Invocation::values(const QString& name) const {
    QStringList v = options.values(name);
    std::reverse(v.begin(), v.end()); // QMultiHash hands out the latest first
    return v;
}

// session_ is built from folder_, so folder_ must stay declared before session_ in the class, as
// it is now.
Run::Run(Invocation args, Output& io, QString folder)
    : args_(std::move(args)), io_(io), folder_(std::move(folder)), session_(folder_) {}

Run::~Run() = default;

QString Run::format() const {
    return args_.has(QStringLiteral("format")) ? args_.value(QStringLiteral("format"))
                                               : QStringLiteral("table");
}

// Without --yes the command stops here by throwing, before the step the question guards; the
// refusal shows the trimmed question first and the title in brackets.
void Run::requireYes(const QString& title, const QString& question) const {
    if (args_.has(QStringLiteral("yes")))
        return;
    throw Refusal(tr(QStringLiteral("Das Programm fragt hier \"%1\" (%2). Mit --yes wird die "
                                    "Frage mit OK beantwortet; ohne wurde nichts geändert."),
                     QStringLiteral("The program asks \"%1\" (%2) here. Give --yes to answer OK; "
                                    "nothing was changed."))
                      .arg(question.trimmed(), title));
}

// The list is cleared after the loop so a second call repeats nothing; if a step throws, the steps
// after it do not run and the list is not cleared.
void Run::runAfterCommit() {
    for (auto& step : afterCommit_)
        step();
    afterCommit_.clear();
}

} // namespace tallyvex::cli
