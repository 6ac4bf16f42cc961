#pragma once

#include "data/list_columns.h"
#include "shell/session_state.h"

#include <QMultiHash>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <stdexcept>
#include <type_traits>
#include <variant>
#include <vector>

namespace tallyvex {
class Cursor;
} // namespace tallyvex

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

/// Where the program writes: notices to standard output, refusals and errors to standard error.
struct Output {
    std::function<void(const QString&)> out;
    std::function<void(const QString&)> err;
};

/// The words and options of one command line, after the command's own words.
struct Invocation {
    QStringList words;
    QMultiHash<QString, QString> options; ///< by name without the dashes

    bool has(const QString& name) const { return options.contains(name); }
    QString value(const QString& name) const { return options.value(name); }
    /// The values of a repeated option, in the order given.
    QStringList values(const QString& name) const;
};

/// One run of a command: its arguments, the data folder, and the session opened on it.
class Run {
public:
    Run(Invocation args, Output& io, QString folder);
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    const Invocation& args() const { return args_; }
    const QString& folder() const { return folder_; }
    SessionState& session() { return session_; }
    TDM& tdm() { return session_.tdm(); }
    bool english() const { return session_.english(); }
    QString tr(const QString& german, const QString& english) const {
        return session_.inLanguage(german, english);
    }

    /// What the command tells on standard output is held back until everything it does has
    /// succeeded (the commit and the files after it): a run that fails in the end never said
    /// it had done its work. Refusals and errors go out at once.
    void notice(const QString& line) const { said_ += line + QLatin1Char('\n'); }
    void write(const QString& text) const { said_ += text; }
    void complain(const QString& line) const { io_.err(line + QLatin1Char('\n')); }
    /// Hands what the command told to standard output, once it has succeeded.
    void tell() {
        if (!said_.isEmpty())
            io_.out(said_);
        said_.clear();
    }

    /// The listing format: table (the default), csv or json.
    QString format() const;

    /// Refuses unless --yes answers the question the window would ask.
    void requireYes(const QString& title, const QString& question) const;

    /// A step that must wait for the command's data to be stored (writing the settings file,
    /// an exported file or printout, which must never show what the database does not hold).
    void afterCommit(std::function<void()> step) { afterCommit_.push_back(std::move(step)); }
    void runAfterCommit();

private:
    Invocation args_;
    Output& io_;
    QString folder_;
    SessionState session_;
    std::vector<std::function<void()>> afterCommit_;
    mutable QString said_;
};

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
    const OpenCompetition& need() const;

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

// The commands of each group; cli_app.cpp puts them together.
std::vector<CommandDef> folderCommands();
std::vector<CommandDef> competitionCommands();
std::vector<CommandDef> masterDataCommands();
std::vector<CommandDef> entryCommands();
std::vector<CommandDef> squadCommands();
std::vector<CommandDef> scoreCommands();
std::vector<CommandDef> resultCommands();
std::vector<CommandDef> printCommands();
std::vector<CommandDef> tableCommands();
std::vector<CommandDef> timetableCommands();
std::vector<CommandDef> teamCommands();
std::vector<CommandDef> feeCommands();
std::vector<CommandDef> rangeCommands();
std::vector<CommandDef> liveCommands();

/// FIELD=VALUE words as pairs; a word without "=" or with no field is wrong usage.
QVector<QPair<QString, QString>> assignments(const QStringList& words);

/// The one reading of a whole number from the command line: WORD (spaces around it ignored)
/// within low … high, else wrong usage with the message `wrong`. Every
/// number a command takes (keys, sizes, ports, seconds) goes through it, so "12abc", "1.5" and
/// numbers out of range are refused alike everywhere.
qint64 wholeNumber(const QString& word, qint64 low, qint64 high, const QString& wrong);
/// The same for a number that may have decimals (seconds to wait, a resolution).
double decimalNumber(const QString& word, double low, double high, const QString& wrong);

/// A whole number given for a key; wrong usage when the word is none.
qint64 keyArgument(const QString& word, const QString& what);

/// Chooses the order of a column title click on the cursor (--order FIELD): fields of the list
/// whose title does not sort leave the order as it is; a field the list does not show is wrong
/// usage.
void applyOrder(Run& run, Cursor& cursor, const QVector<ListColumn>& columns);

/// The entry list as the window opens it: the competition's entries in last-name order,
/// numbered 1..N, the entry count N.
Cursor& openNumberedEntryList(Run& run, const OpenCompetition& competition);
/// The entry list on the entry with that key (a word of the command line), or a refusal.
Cursor& onEntry(Run& run, Cursor& entries, const QString& word);

} // namespace tallyvex::cli
