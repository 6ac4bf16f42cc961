/*
 * Tests how input becomes a stored value. toStoredValue converts text or other variants by a
 * schema field's FieldDef: it cuts texts to the field width and refuses control characters,
 * numbers that do not parse and impossible dates. checkRange then refuses values outside a field's
 * range. errorText renders these errors in the language chosen with setMessageLanguage, and
 * displayText formats stored values by the field's format. Fees take the unit chosen with
 * setMoneyUnit. Both setters change state that later tests see, which is why the tests that use
 * them leave DE and an empty unit behind.
 */
#include "data/errors.h"
#include "data/money_unit.h"
#include "data/schema.h"
#include "data/values.h"
#include "print_text.h"

#include <gtest/gtest.h>

using namespace tallyvex;

namespace {
// The named table and field must exist in the schema, because the looked-up field is dereferenced
// directly.
const FieldDef& field(const char* table, const char* name) {
    return *tableDef(QString::fromLatin1(table)).field(QString::fromLatin1(name));
}
} // namespace

TEST(StoredValue, ConvertsWhatPeopleType) {
    struct Case {
        const char* table;
        const char* field;
        QVariant input;
        QVariant expected;
    } cases[] = {
        {"C_COMPDATA", "ROTTE", QStringLiteral(" 12 "), qint64(12)},
        {"C_COMPDATA", "ROTTE", QStringLiteral("12,0"), qint64(12)},
        {"C_COMPDATA", "NG", QStringLiteral("1.234,50"), 1234.5},
        {"C_COMPDATA", "NG", QStringLiteral("12.5"), 12.5},
        {"C_COMPDATA", "NG", QStringLiteral("12,5"), 12.5},
        {"C_COMPDATA", "S1", QStringLiteral("true"), qint64(1)},
        {"C_COMPDATA", "S1", false, qint64(0)},
        {"C_COMPETE", "DATUM1", QStringLiteral("24.05.07"), dateToDays(QDate(2007, 5, 24))},
        {"C_COMPETE", "DATUM1", QStringLiteral("1.2.2026"), dateToDays(QDate(2026, 2, 1))},
        {"C_COMPETE", "Zeit1", QStringLiteral("09:30"), 9.5 / 24},
        {"C_COMPDATA", "ROTTE", QStringLiteral(""), QVariant()},
        {"C_COMPDATA", "NACHNAME", QStringLiteral(""), QVariant()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.toString().toStdString());
        const QVariant v = toStoredValue(field(c.table, c.field), c.input);
        EXPECT_EQ(v.isNull(), c.expected.isNull());
        if (!c.expected.isNull()) {
            // Doubles are compared within 1e-9 because a value such as 9.5/24 need not come back
            // bit for bit the same.
            if (c.expected.typeId() == QMetaType::Double)
                EXPECT_NEAR(v.toDouble(), c.expected.toDouble(), 1e-9);
            else
                EXPECT_EQ(v, c.expected);
        }
    }
    // A lone "." in a date field stands for the current date.
    EXPECT_EQ(toStoredValue(field("C_COMPETE", "DATUM1"), QStringLiteral(".")).toDouble(),
              dateToDays(QDate::currentDate()));
}

TEST(StoredValue, CutsTextsToTheFieldWidth) {
    const QString longName = QStringLiteral("Müller-Lüdenscheidt von Österreich-Ungarn");
    const QVariant v = toStoredValue(field("C_COMPDATA", "NACHNAME"), longName);
    // Over-long text is cut, not refused: NACHNAME keeps 25 characters and LLANDK keeps 4.
    EXPECT_EQ(v.toString(), longName.left(25));
    EXPECT_EQ(toStoredValue(field("C_COMPDATA", "LLANDK"), QStringLiteral("GERMANY")).toString(),
              QStringLiteral("GERM"));
}

// A name with a NUL or a line break would be cut or split by every page and list it reaches;
// a memo keeps its lines.
TEST(StoredValue, TakesNoControlCharacterButTheTab) {
    const struct {
        const char* field;
        QString text;
        bool taken;
    } cases[] = {
        {"NACHNAME", QStringLiteral("Mül") + QChar(0) + QStringLiteral("ler"), false},
        {"NACHNAME", QStringLiteral("Bad\r\nIschl"), false},
        {"NACHNAME", QStringLiteral("Bad\nIschl"), false},
        {"NACHNAME", QStringLiteral("\x1b[31mRot"), false},
        {"NACHNAME", QStringLiteral("Ende\x7f"), false},
        {"NACHNAME", QStringLiteral("C1") + QChar(0x85), false},
        {"NACHNAME", QStringLiteral("Zeilen") + QChar(0x2028) + QStringLiteral("trenner"), false},
        {"NACHNAME", QStringLiteral("Tab\tbleibt"), true},
        {"NACHNAME", QStringLiteral("Søndergaard-Łukasz «Ü»"), true},
        {"NEWSMEMO", QStringLiteral("Zeile 1\r\nZeile 2\n\tZeile 3"), true},
        {"NEWSMEMO", QStringLiteral("Zeile 1") + QChar(0), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // NEWSMEMO is a field of GENERELL, while every other field in these cases belongs to
        // C_COMPDATA. The memo keeps CR, LF and tab but not NUL, and a name refuses DEL, U+0085
        // and U+2028 as well as ASCII controls.
        const char* table =
            QLatin1String(c.field) == QLatin1String("NEWSMEMO") ? "GENERELL" : "C_COMPDATA";
        const FieldDef& f = field(table, c.field);
        if (c.taken)
            EXPECT_EQ(toStoredValue(f, c.text).toString(), c.text);
        else
            EXPECT_THROW(toStoredValue(f, c.text), ConversionError);
    }
}

TEST(StoredValue, RefusesWhatIsNoNumberNamingFieldAndValue) {
    try {
        toStoredValue(field("C_COMPDATA", "ROTTE"), QStringLiteral("zwölf"));
        FAIL() << "no error";
    } catch (const ConversionError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("zwölf")));
        EXPECT_TRUE(e.message().contains(QStringLiteral("ROTTE")));
    }
    // A fraction other than zero cannot go into a whole-number field, unlike "12,0" above.
    EXPECT_THROW(toStoredValue(field("C_COMPDATA", "ROTTE"), QStringLiteral("12,5")),
                 ConversionError);
    EXPECT_THROW(toStoredValue(field("C_COMPETE", "DATUM1"), QStringLiteral("31.02.2026")),
                 ConversionError);
    // 40000 parses as a number but lies outside the range of ROUNDS, which gives a RangeError
    // instead of a ConversionError.
    EXPECT_THROW(toStoredValue(field("C_COMPETE", "ROUNDS"), QStringLiteral("40000")), RangeError);
}

// The office reads what went wrong in its own language, with the field named by the label the
// window shows; the kind in front of " ==> " stays as it is for the log.
TEST(StoredValue, RefusalsSpeakTheUiLanguageAndNameTheFieldsLabel) {
    struct Case {
        const char* table;
        const char* field;
        QVariant typed;
        const char* label;
        const char* german;
        const char* english;
    };
    // The label passed to errorText takes the place of the field name in the text, while e.field()
    // still gives f.name. An empty label, as for ROUNDSDAY1, leaves the field name in place. The
    // qint64 11 needs no conversion and fails only in checkRange, whose message gives the allowed
    // range 0 to 10.
    const Case cases[] = {
        {"C_COMPETE", "TEAMCOUNT", QStringLiteral("abc"), "Team-Wertung über",
         "ConversionError ==> 'abc' ist keine gültige ganze Zahl für das Feld 'Team-Wertung über'.",
         "ConversionError ==> 'abc' is no valid whole number for field 'Team-Wertung über'."},
        {"C_COMPETE", "ROUNDSDAY1", qint64(11), "",
         "RangeError ==> 11 ist kein gültiger Wert für das Feld 'ROUNDSDAY1'. Erlaubt ist 0 bis "
         "10.",
         "RangeError ==> 11 is not a valid value for field 'ROUNDSDAY1'. The allowed range is 0 to "
         "10."},
        {"C_SHOOTERS", "Geburtsdatum", QStringLiteral("31.02.1970"), "Date of Birth",
         "ConversionError ==> '31.02.1970' ist kein gültiges Datum für das Feld 'Date of Birth'.",
         "ConversionError ==> '31.02.1970' is no valid date for field 'Date of Birth'."},
        {"C_COMPETE", "DATUM1", QStringLiteral("31.02.2026"), "Tag 1",
         "ConversionError ==> '31.02.2026' ist kein gültiges Datum für das Feld 'Tag 1'.",
         "ConversionError ==> '31.02.2026' is no valid date for field 'Tag 1'."},
        {"C_SHOOTERS", "Nachname", QStringLiteral("Hu\nber"), "Last name",
         "ConversionError ==> Der Text für das Feld 'Last name' enthält ein Steuerzeichen (U+000A "
         "an Stelle 3); Steuerzeichen außer dem Tabulator werden nicht gespeichert.",
         "ConversionError ==> The text for field 'Last name' holds a control character (U+000A at "
         "position 3); control characters other than tab are not stored."},
    };
    for (const Case& c : cases) {
        for (const char* language : {"DE", "EN"}) {
            SCOPED_TRACE(std::string(c.field) + " " + language);
            setMessageLanguage(QString::fromLatin1(language));
            const FieldDef& f = field(c.table, c.field);
            try {
                // checkRange runs on the converted value, so each case fails either in conversion
                // or in the range check. Both errors are caught here as Error.
                checkRange(f, toStoredValue(f, c.typed));
                ADD_FAILURE() << "no error";
            } catch (const Error& e) {
                EXPECT_EQ(e.field(), f.name);
                EXPECT_EQ(errorText(e, QString::fromUtf8(c.label)),
                          QString::fromUtf8(language == std::string("EN") ? c.english : c.german));
            }
        }
    }
    setMessageLanguage(QStringLiteral("DE"));
    // 10 is the upper bound and passes, and a null value passes checkRange as well.
    EXPECT_NO_THROW(checkRange(field("C_COMPETE", "ROUNDSDAY1"), qint64(10)));
    EXPECT_NO_THROW(checkRange(field("C_COMPETE", "ROUNDSDAY1"), QVariant()));
}

TEST(DisplayText, FormatsByTheFieldsFormat) {
    EXPECT_EQ(displayText(field("C_COMPETE", "ng1"), 1234.5), QStringLiteral("1.234,50"));
    // With no unit set, the fee field NG shows two decimals followed by €, while ng1 shows the
    // plain number.
    EXPECT_EQ(displayText(field("C_COMPDATA", "NG"), 25.0), QStringLiteral("25,00 €"));
    // A fee shows the currency of the settings.
    setMoneyUnit(QStringLiteral("CHF"));
    EXPECT_EQ(displayText(field("C_COMPDATA", "NG"), 25.0), QStringLiteral("25,00 CHF"));
    EXPECT_EQ(displayText(field("C_COMPETE", "ng1"), 25.0), QStringLiteral("25,00"));
    // Clearing the unit keeps CHF out of later checks.
    setMoneyUnit({});
    EXPECT_EQ(displayText(field("C_COMPETE", "DATUM1"), dateToDays(QDate(2026, 12, 11))),
              QStringLiteral("11.12.2026"));
    EXPECT_EQ(displayText(field("C_COMPETE", "Zeit1"), 9.5 / 24), QStringLiteral("09:30"));
    EXPECT_EQ(displayText(field("C_COMPDATA", "F1"), qint64(1)), QStringLiteral("Y"));
    // When this format is passed, a null flag shows as "-" instead of an empty text.
    EXPECT_EQ(displayText(field("C_COMPDATA", "F1"), QVariant(), QStringLiteral("*;-")),
              QStringLiteral("-"));
    EXPECT_EQ(displayText(field("C_COMPDATA", "ROTTE"), QVariant()), QString());
}
