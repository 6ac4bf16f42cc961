#pragma once

#include <QtGlobal>

namespace tallyvex {

/// The entries whose row the office is editing in this process right now. A device's scorecard
/// for such a row is kept as a conflict instead of being written under the office's hands.
class OfficeEdits final {
public:
    static void begin(qint64 entryKey);
    static void end(qint64 entryKey);
    static bool isEditing(qint64 entryKey);
};

} // namespace tallyvex
