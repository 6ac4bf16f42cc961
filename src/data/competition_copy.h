#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <array>

namespace tallyvex {

/// The copy of the current competition's setup that the windows read instead of going back to
/// the competition table each time. Filled by the selection copy; field names follow the table.
struct CompetitionCopy {
    int ROUNDS = 0;
    std::array<QString, 8> SAR;
    int Rundendauer = 0;
    QString RICHTER;
    std::array<QDate, 4> DATUM; ///< DATUM1, DATUM2, DATUM3, Datum4
    std::array<QTime, 4> Zeit;  ///< start times of the four days (time of day only)
    std::array<int, 4> ROUNDSDAY{};
    QString WETTER;
    std::array<QString, 6> klasse;
    std::array<double, 6> ng{};
    bool ISSPORTING = false;
    bool ISISSF = false;
    bool REPLAY = false;
    std::array<QString, 8> R; ///< names of the rounds
    bool REDO = false;
    double Nenngeld = 0;
    double Nenngeldmanschaft = 0;
    QString JURY;
};

} // namespace tallyvex
