#pragma once

#include "command_run.h"
#include "exit_codes.h"

#include <QDeadlineTimer>
#include <QLockFile>
#include <QString>
#include <memory>

// Holding the data folder for one run of tallyvex-cli, as the window program holds it, so that
// neither works on the folder while the other does.

namespace tallyvex {
class TDM;
} // namespace tallyvex

namespace tallyvex::cli {

/// The window program or another copy holds the folder.
class FolderHeld : public Refusal {
public:
    using Refusal::Refusal;
};

/// Claims the folder's lock, waiting until the deadline; FolderHeld when another program keeps
/// it. None when no lock can be made at all (the database's own lock still keeps two programs
/// apart).
std::unique_ptr<QLockFile> holdFolder(const Run& run, const QString& folder,
                                      const QDeadlineTimer& deadline);

/// Opens the folder's database, waiting until the deadline while another program has it open.
std::unique_ptr<TDM> openDatabase(const Run& run, const QString& folder,
                                  const QDeadlineTimer& deadline);

} // namespace tallyvex::cli
