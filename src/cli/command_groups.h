/*
 * Declares one function per command group, each returning that group's CommandDef list; commands()
 * in command_line.cpp calls them in a fixed order and joins the results, so that order is also the
 * order of the help listings.
 */
#pragma once

#include "command_def.h"

#include <vector>

namespace tallyvex::cli {

// The commands of each group; command_line.cpp puts them together.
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

} // namespace tallyvex::cli
