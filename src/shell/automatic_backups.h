#pragma once

#include <QString>

namespace tallyvex {

class SessionState;

/// The window program's own backup of the session's database for an occasion (see
/// data/backups.h), keeping as many as the settings say. A backup never blocks the work: a
/// failure is logged and returned as the office's message; empty when the backup was written
/// and checked, or when no database is open.
QString backUpForOccasion(SessionState& session, const QString& occasion);

} // namespace tallyvex
