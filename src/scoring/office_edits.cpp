/*
 * Keeps a process-wide record of the entries the office is editing. Both tables are statics
 * created on their first use. isEditing asks the begin/end counts first and then each registered
 * probe.
 */
#include "office_edits.h"

#include <QHash>

namespace tallyvex {

namespace {
// Counted, so that two windows on one entry do not end each other's edit.
QHash<qint64, int>& edits() {
    static QHash<qint64, int> open;
    return open;
}
QHash<int, OfficeEdits::Probe>& probes() {
    static QHash<int, OfficeEdits::Probe> all;
    return all;
}
} // namespace

void OfficeEdits::begin(qint64 entryKey) {
    ++edits()[entryKey];
}

void OfficeEdits::end(qint64 entryKey) {
    auto it = edits().find(entryKey);
    // Erases the entry once its count falls to zero. An end without a matching begin changes
    // nothing.
    if (it != edits().end() && --it.value() <= 0)
        edits().erase(it);
}

int OfficeEdits::add(Probe probe) {
    // Ids start at 1 and are never reused, so a remove after the probe is gone changes nothing.
    static int next = 0;
    probes().insert(++next, std::move(probe));
    return next;
}

void OfficeEdits::remove(int id) {
    probes().remove(id);
}

bool OfficeEdits::isEditing(qint64 entryKey) {
    if (edits().contains(entryKey))
        return true;
    for (const Probe& p : std::as_const(probes()))
        if (p(entryKey))
            return true;
    return false;
}

} // namespace tallyvex
