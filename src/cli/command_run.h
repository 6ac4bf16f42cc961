#pragma once

#include "shell/session_state.h"

#include <QMultiHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace tallyvex::cli {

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

} // namespace tallyvex::cli
