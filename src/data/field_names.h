#pragma once

#include <QLatin1StringView>

// The names of the fields the program's code names most often, next to the schema that defines
// them: a name spelt wrong here is a compile error, not a field that is not found at run time.
// Field names match without regard to case, but each is written here as the table defines it.
namespace tallyvex::fields {

/// C_COMPETE: the competitions.
namespace competition {
inline constexpr QLatin1StringView LFN{"LFN"}; ///< the competition's key
inline constexpr QLatin1StringView ROUNDS{"ROUNDS"};
inline constexpr QLatin1StringView BEZEICHNUNG1{"BEZEICHNUNG1"};
inline constexpr QLatin1StringView BEZEICHNUNG2{"BEZEICHNUNG2"};
inline constexpr QLatin1StringView MODE{"MODE"};
inline constexpr QLatin1StringView Anzahlwurfscheiben{"Anzahlwurfscheiben"}; ///< clays per round
} // namespace competition

/// C_SHOOTERS: the shooter database.
namespace shooter {
inline constexpr QLatin1StringView Autoincrease{"Autoincrease"}; ///< the shooter's key
inline constexpr QLatin1StringView Nachname{"Nachname"};
inline constexpr QLatin1StringView Vorname{"Vorname"};
inline constexpr QLatin1StringView Ort{"Ort"};
inline constexpr QLatin1StringView Geburtsdatum{"Geburtsdatum"};
} // namespace shooter

/// C_COMPDATA: the entries of the competitions.
namespace entry {
inline constexpr QLatin1StringView AUTOINCREASE{"AUTOINCREASE"}; ///< the entry's key
inline constexpr QLatin1StringView INOREF{"INOREF"};             ///< its competition's key
inline constexpr QLatin1StringView SHOOTER{"SHOOTER"};           ///< its shooter's key
inline constexpr QLatin1StringView NUMBER{"NUMBER"};             ///< the running number
inline constexpr QLatin1StringView NACHNAME{"NACHNAME"};
inline constexpr QLatin1StringView VORNAME{"VORNAME"};
inline constexpr QLatin1StringView Klasse{"Klasse"};
inline constexpr QLatin1StringView STARTNUMMER{"STARTNUMMER"};       ///< the start (back) number
inline constexpr QLatin1StringView STARTNUMMERNEU{"STARTNUMMERNEU"}; ///< the place in the squad
inline constexpr QLatin1StringView ROTTE{"ROTTE"};                   ///< the squad
inline constexpr QLatin1StringView ABZUG{"ABZUG"};                   ///< the penalty
inline constexpr QLatin1StringView ABZUGWO{"ABZUGWO"};               ///< the round of the penalty
inline constexpr QLatin1StringView STECHEN{"STECHEN"};               ///< shoot-off before the final
inline constexpr QLatin1StringView FINALE{"FINALE"};
inline constexpr QLatin1StringView STECHENFINALE{"STECHENFINALE"}; ///< shoot-off after the final
inline constexpr QLatin1StringView TOTAL{"TOTAL"};
inline constexpr QLatin1StringView TOTAL2{"TOTAL2"};
inline constexpr QLatin1StringView TOTAL3{"TOTAL3"};
inline constexpr QLatin1StringView TOTAL4{"TOTAL4"};
inline constexpr QLatin1StringView MANSCHAFT{"MANSCHAFT"}; ///< the key of its team
} // namespace entry

/// C_TEAM: the teams of the competitions.
namespace team {
inline constexpr QLatin1StringView LFN{"LFN"};       ///< the team's key
inline constexpr QLatin1StringView INOREF{"INOREF"}; ///< its competition's key
inline constexpr QLatin1StringView TEAMNAME{"TEAMNAME"};
inline constexpr QLatin1StringView LAND{"LAND"};
inline constexpr QLatin1StringView BUNDESLAND{"BUNDESLAND"};
inline constexpr QLatin1StringView Klasse{"Klasse"};
inline constexpr QLatin1StringView TOTAL{"TOTAL"};
inline constexpr QLatin1StringView ABZUG{"ABZUG"};
inline constexpr QLatin1StringView Showplatz{"Showplatz"}; ///< the place printed
} // namespace team

/// C_TEAMS2: the members of the teams.
namespace member {
inline constexpr QLatin1StringView INOREF{"INOREF"};   ///< the key of the member's team
inline constexpr QLatin1StringView Shooter{"Shooter"}; ///< the key of the member's entry
inline constexpr QLatin1StringView NACHNAME{"NACHNAME"};
inline constexpr QLatin1StringView VORNAME{"VORNAME"};
inline constexpr QLatin1StringView LAND{"LAND"};
inline constexpr QLatin1StringView BUNDESLAND{"BUNDESLAND"};
inline constexpr QLatin1StringView STARTNUMMER{"STARTNUMMER"};
inline constexpr QLatin1StringView ROTTE{"ROTTE"};
inline constexpr QLatin1StringView ABZUG{"ABZUG"};
inline constexpr QLatin1StringView TOTAL{"TOTAL"};
} // namespace member

/// C_Classes: the class names offered in the setup and at registration.
namespace classes {
inline constexpr QLatin1StringView Klasse{"Klasse"};
} // namespace classes

} // namespace tallyvex::fields
