#pragma once

#include "command_def.h"

#include <QString>
#include <QStringList>

// Reading tallyvex-cli's command line: the commands of every group, their options, the help
// texts, and the checks that refuse a command line before anything is opened.

namespace tallyvex::cli {

/// A command line as read: the command it names, or none for --help, --version or a noun
/// without its verb.
struct Parsed {
    const CommandDef* command = nullptr;
    QString noun; ///< a noun given without its verb (for --help)
    Invocation invocation;
    QStringList unknownOptions;
    bool help = false;
    bool version = false;
};

/// Reads a command line; wrong usage for a command, verb or option the program does not know
/// or an option given without its value.
Parsed parse(const QStringList& arguments);
/// Refuses what the command does not take: an option of another command, too few or too many
/// words, a language, format or waiting time that cannot be read.
void checkUsage(const Parsed& p);

QString topHelp();
QString nounHelp(const QString& noun);
QString commandHelp(const CommandDef& c);

} // namespace tallyvex::cli
