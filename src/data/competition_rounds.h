#pragma once

#include <QString>

namespace tallyvex {

/// The rounds a competition shoots: its ROUNDS when that is 1 … 8, else all eight, as the result
/// lists print them.
inline int roundsShot(int ROUNDS) {
    return ROUNDS >= 1 && ROUNDS <= 8 ? ROUNDS : 8;
}

/// The refusal of a round the competition does not shoot (a score, a penalty, a timetable cell).
inline QString roundNotShotMessage(qint64 round, int rounds, bool english) {
    return (english ? QStringLiteral("There is no round %1, the competition has %2 rounds.")
                    : QStringLiteral("Runde %1 gibt es nicht, der Wettkampf hat %2 Runden."))
        .arg(round)
        .arg(rounds);
}

} // namespace tallyvex
