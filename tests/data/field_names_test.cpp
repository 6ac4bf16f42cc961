#include "data/field_names.h"
#include "data/schema.h"
#include "print_text.h"

#include <gtest/gtest.h>

using namespace tallyvex;

// Each named field is spelt exactly as its table defines it.
TEST(FieldNames, EveryNamedFieldIsAFieldOfItsTable) {
    const std::pair<const char*, QLatin1StringView> named[] = {
        {"C_COMPETE", fields::competition::LFN},
        {"C_COMPETE", fields::competition::ROUNDS},
        {"C_COMPETE", fields::competition::BEZEICHNUNG1},
        {"C_COMPETE", fields::competition::BEZEICHNUNG2},
        {"C_COMPETE", fields::competition::MODE},
        {"C_SHOOTERS", fields::shooter::Autoincrease},
        {"C_SHOOTERS", fields::shooter::Nachname},
        {"C_SHOOTERS", fields::shooter::Vorname},
        {"C_SHOOTERS", fields::shooter::Ort},
        {"C_SHOOTERS", fields::shooter::Geburtsdatum},
        {"C_COMPDATA", fields::entry::AUTOINCREASE},
        {"C_COMPDATA", fields::entry::INOREF},
        {"C_COMPDATA", fields::entry::SHOOTER},
        {"C_COMPDATA", fields::entry::NUMBER},
        {"C_COMPDATA", fields::entry::NACHNAME},
        {"C_COMPDATA", fields::entry::Klasse},
        {"C_COMPDATA", fields::entry::VORNAME},
        {"C_COMPDATA", fields::entry::STARTNUMMER},
        {"C_COMPDATA", fields::entry::STARTNUMMERNEU},
        {"C_COMPDATA", fields::entry::ROTTE},
        {"C_COMPDATA", fields::entry::ABZUG},
        {"C_COMPDATA", fields::entry::ABZUGWO},
        {"C_COMPDATA", fields::entry::STECHEN},
        {"C_COMPDATA", fields::entry::FINALE},
        {"C_COMPDATA", fields::entry::STECHENFINALE},
        {"C_COMPDATA", fields::entry::TOTAL},
        {"C_COMPDATA", fields::entry::TOTAL2},
        {"C_COMPDATA", fields::entry::TOTAL3},
        {"C_COMPDATA", fields::entry::TOTAL4},
        {"C_COMPDATA", fields::entry::MANSCHAFT},
        {"C_TEAM", fields::team::LFN},
        {"C_TEAM", fields::team::INOREF},
        {"C_TEAM", fields::team::TEAMNAME},
        {"C_TEAM", fields::team::LAND},
        {"C_TEAM", fields::team::BUNDESLAND},
        {"C_TEAM", fields::team::Klasse},
        {"C_TEAM", fields::team::TOTAL},
        {"C_TEAM", fields::team::ABZUG},
        {"C_TEAM", fields::team::Showplatz},
        {"C_TEAMS2", fields::member::INOREF},
        {"C_TEAMS2", fields::member::Shooter},
        {"C_TEAMS2", fields::member::NACHNAME},
        {"C_TEAMS2", fields::member::VORNAME},
        {"C_TEAMS2", fields::member::LAND},
        {"C_TEAMS2", fields::member::BUNDESLAND},
        {"C_TEAMS2", fields::member::STARTNUMMER},
        {"C_TEAMS2", fields::member::ROTTE},
        {"C_TEAMS2", fields::member::ABZUG},
        {"C_TEAMS2", fields::member::TOTAL},
        {"C_COMPETE", fields::competition::Anzahlwurfscheiben},
        {"C_Classes", fields::classes::Klasse},
    };
    for (const auto& [table, field] : named) {
        const FieldDef* f = tableDef(QString::fromLatin1(table)).field(field);
        ASSERT_NE(f, nullptr) << table << "." << field.data();
        EXPECT_EQ(f->name, QString(field)) << table;
    }
}
