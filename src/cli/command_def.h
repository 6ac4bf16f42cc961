#pragma once

#include "command_run.h"

#include "data/open_competition.h"

#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <stdexcept>
#include <type_traits>
#include <variant>

namespace tallyvex::cli {

/// The open competition handed to a command that may run without one: none when no usable
/// competition is chosen. need() then refuses as a command that always works on one is refused.
class CompetitionIfAny {
public:
    /// Taken: the competition the run works on.
    explicit CompetitionIfAny(const OpenCompetition& open) : open_(&open) {}
    /// Not taken: why (the refusal), or nothing when the command line does without one.
    explicit CompetitionIfAny(std::exception_ptr whyNone = {}) : whyNone_(std::move(whyNone)) {}

    const OpenCompetition* get() const { return open_; }
    /// The competition; the refusal of the reading when there is none.
    const OpenCompetition& need() const {
        if (open_)
            return *open_;
        if (whyNone_)
            std::rethrow_exception(whyNone_);
        throw std::logic_error("A command that does without the competition asked for it.");
    }

private:
    const OpenCompetition* open_ = nullptr;
    std::exception_ptr whyNone_;
};

/// What one command line does with the open competition.
enum class CompetitionUse {
    None,   ///< does without it; it is not read
    Needed, ///< refused when there is none
    IfAny,  ///< runs without one as well
};

/// What a command runs: its function, in the form that says whether it works on the open
/// competition, and the checks of its own words and options made before the competition is
/// read, so that a command line it cannot take is refused as such even where none is chosen.
/// The competition is read once, by the dispatcher, and handed to the function.
struct CommandFunction {
    /// A command that does not work on a competition.
    using Plain = std::function<int(Run&)>;
    /// A command that works on the open competition: refused when there is none.
    using OnCompetition = std::function<int(Run&, const OpenCompetition&)>;
    /// A command that may run without one; competitionUse says when it is read.
    using MaybeOnCompetition = std::function<int(Run&, const CompetitionIfAny&)>;
    using Check = std::function<void(const Run&)>;
    using Use = std::function<CompetitionUse(const Invocation&)>;

    /// The form is the one the function takes; use is for the optional form (default IfAny).
    /// Not explicit: a command's definition names its bare function.
    template <typename F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, CommandFunction>)
        CommandFunction(F f, Check first = {}, Use use = {})
        : checkFirst(std::move(first)), competitionUse(std::move(use)) {
        if constexpr (std::is_invocable_r_v<int, F&, Run&>)
            form = Plain(std::move(f));
        else if constexpr (std::is_invocable_r_v<int, F&, Run&, const OpenCompetition&>)
            form = OnCompetition(std::move(f));
        else
            form = MaybeOnCompetition(std::move(f));
    }

    std::variant<Plain, OnCompetition, MaybeOnCompetition> form;
    Check checkFirst;
    Use competitionUse;
};

/// One command of the program: `NOUN VERB` (or a single word), its arguments and options, what
/// it needs before it runs, and what it runs.
struct CommandDef {
    enum class Needs {
        NewFolder, ///< prepares the data folder first (init, demo)
        Database,  ///< works on an existing database
        Folder,    ///< holds the data folder but does not open its database (restore)
        Nothing,   ///< needs no data folder at all
    };
    QString noun;
    QString verb; ///< empty for single-word commands
    QString arguments;
    QString summary;
    QStringList options;
    int minWords = 0;
    int maxWords = 0; ///< -1: any number
    Needs needs = Needs::Database;
    bool writes = false; ///< runs in one transaction
    CommandFunction run;

    QString name() const { return verb.isEmpty() ? noun : noun + QLatin1Char(' ') + verb; }
};

} // namespace tallyvex::cli
