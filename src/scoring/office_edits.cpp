#include "office_edits.h"

#include <QHash>

namespace tallyvex {

namespace {
// Counted, so that two windows on one entry do not end each other's edit.
QHash<qint64, int>& edits() {
    static QHash<qint64, int> open;
    return open;
}
} // namespace

void OfficeEdits::begin(qint64 entryKey) {
    ++edits()[entryKey];
}

void OfficeEdits::end(qint64 entryKey) {
    auto it = edits().find(entryKey);
    if (it != edits().end() && --it.value() <= 0)
        edits().erase(it);
}

bool OfficeEdits::isEditing(qint64 entryKey) {
    return edits().contains(entryKey);
}

} // namespace tallyvex
