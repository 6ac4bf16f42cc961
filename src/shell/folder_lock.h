#pragma once

#include <QString>

class QLockFile;

namespace tallyvex {

/// The name under which one program claims a data folder: the same for one user and one folder
/// only. The window program and the command-line program claim it alike, so only one of them
/// works on a folder's single-user database at a time.
QString dataFolderKey(const QString& dataFolder);

/// The lock file of that claim, in the temporary folder.
QString dataFolderLockPath(const QString& dataFolder);

/// Takes a folder's lock file, waiting up to timeoutMs. A lock whose program is gone is taken
/// over, and so is one left unreadable by a program killed while it wrote the file (after a
/// moment, in case its program is still writing it); a lock of a running program never is.
bool claimFolderLock(QLockFile& lock, int timeoutMs);

} // namespace tallyvex
