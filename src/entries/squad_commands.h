#pragma once

namespace tallyvex {

class Session;
class TF_I_LIST;

/// Wires the entry list's commands for start numbers and squads: the drawing, squads of six
/// with positions, squads of k with the shooters-per-squad question, the three clearing
/// commands, the three manual presets (column edit mode) and the reorganisation for the second
/// day, from the command column and the context menu.
void wireSquadCommands(TF_I_LIST& list, Session& session);

} // namespace tallyvex
