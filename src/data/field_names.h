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
inline constexpr QLatin1StringView Klasse{"Klasse"};
} // namespace entry

/// C_Classes: the class names offered in the setup and at registration.
namespace classes {
inline constexpr QLatin1StringView Klasse{"Klasse"};
} // namespace classes

} // namespace tallyvex::fields
