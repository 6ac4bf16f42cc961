#pragma once

#include <QtGlobal>
#include <functional>

namespace tallyvex {

/// The entries whose row the office is editing in this process right now. A device's scorecard
/// for such a row is kept as a conflict instead of being written under the office's hands.
class OfficeEdits final {
public:
    static void begin(qint64 entryKey);
    static void end(qint64 entryKey);
    /// A window that knows better when a row is under the office's hands (a cell editor open
    /// before anything reached the row) answers for itself; add() returns the id to remove.
    using Probe = std::function<bool(qint64 entryKey)>;
    static int add(Probe probe);
    static void remove(int id);
    static bool isEditing(qint64 entryKey);
};

} // namespace tallyvex
