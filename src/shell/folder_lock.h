#pragma once

#include <QString>

namespace tallyvex {

/// The name under which one program claims a data folder: the same for one user and one folder
/// only. The window program and the command-line program claim it alike, so only one of them
/// works on a folder's single-user database at a time.
QString dataFolderKey(const QString& dataFolder);

/// The lock file of that claim, in the temporary folder.
QString dataFolderLockPath(const QString& dataFolder);

} // namespace tallyvex
