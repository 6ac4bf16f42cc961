#pragma once

#include "command_run.h"
#include "exit_codes.h"

namespace tallyvex::cli {

/// Runs one command line of tallyvex-cli (the words after the program's name) and returns its
/// exit code. Notices go to io.out, refusals and errors to io.err. The caller provides the
/// application object (a QGuiApplication is enough; printouts need fonts, not a display).
int runCommandLine(const QStringList& arguments, Output& io);

/// The word among the candidates closest to a misspelt one (a letter missing, added, changed or
/// two swapped, or the beginning of exactly one of them); empty when none is close.
QString closestWord(const QString& word, const QStringList& candidates);

/// True for an option every command takes (--data-dir, --lang, --competition …).
bool isGlobalOption(const QString& name);

/// Wrong usage: no such thing (command, printout, table) of that name, with the closest one
/// offered and the list of all.
UsageError noSuch(const QString& kind, const QString& word, const QStringList& candidates);

} // namespace tallyvex::cli
