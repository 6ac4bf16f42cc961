/*
 * Reads the options a printout is made with, takes the open competition only when a printout asks
 * for it, and finds printout entries by name. Number and key parsing both go through wholeNumberOf
 * and turn a failure into a PrintoutOptionError, whose message a window or the command line shows.
 */
#include "printout_entry.h"

#include "data/errors.h"
#include "data/number_words.h"

#include <algorithm>
#include <limits>

namespace tallyvex {

QStringList PrintoutOptions::values(const QString& name) const {
    QStringList v = values_.values(name);
    std::reverse(v.begin(), v.end()); // QMultiHash hands out the latest first
    return v;
}

// A missing option and an unreadable one fail with different messages. With low 1 and high 7, a
// missing --day names the range, while a given "9" is quoted back.
int PrintoutOptions::number(const QString& name, int low, int high) const {
    if (!has(name))
        throw PrintoutOptionError(
            QStringLiteral("--%1 is needed (%2 … %3).").arg(name).arg(low).arg(high));
    if (const auto n = wholeNumberOf(value(name), low, high))
        return int(*n);
    throw PrintoutOptionError(QStringLiteral("--%1 takes a whole number of %2 … %3, not \"%4\".")
                                  .arg(name)
                                  .arg(low)
                                  .arg(high)
                                  .arg(value(name)));
}

qint64 PrintoutOptions::key(const QString& name) const {
    const QString word = value(name);
    if (const auto k = wholeNumberOf(word, 0, std::numeric_limits<qint64>::max()))
        return *k;
    throw PrintoutOptionError(
        QStringLiteral("--%1 takes a whole number, not \"%2\".").arg(name, word));
}

// The competition taken is kept, so once takeCompetition has returned one it is not called again.
// With neither a competition nor takeCompetition, the printout is refused with a StorageError.
const OpenCompetition& PrintoutRequest::open() {
    if (!competition && takeCompetition)
        competition = &takeCompetition();
    if (!competition)
        throw StorageError(QStringLiteral("A printout of the competition was asked for while "
                                          "no competition is open."));
    return *competition;
}

// Keeps the order and any repeats of the given names.
QStringList PrintoutEntry::optionsNotTaken(const QStringList& given) const {
    QStringList out;
    for (const QString& name : given)
        if (!options.contains(name))
            out << name;
    return out;
}

const PrintoutEntry* findPrintout(const PrintoutEntries& entries, const QString& name) {
    for (const PrintoutEntry& entry : entries)
        if (entry.name == name)
            return &entry;
    return nullptr;
}

const PrintoutEntry& printoutNamed(const PrintoutEntries& entries, const QString& name) {
    if (const PrintoutEntry* entry = findPrintout(entries, name))
        return *entry;
    throw std::logic_error("no printout named " + name.toStdString());
}

} // namespace tallyvex
