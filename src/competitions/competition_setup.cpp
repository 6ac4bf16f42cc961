/*
 * Holds the setup rules of a competition record: the fixed list of round sequences, the names of
 * the setup fields, and checks that refuse values the window would not accept. writeSetupField
 * handles a typed text. It picks how to type the text from the field, then runs checkSetupInput,
 * which converts the value with toStoredValue and hands it to checkSetupValue. Only after the
 * check does it put the cursor into edit and set the value, so a refused value is never set. Each
 * refusal is a RangeError, in German or English as the english flag selects.
 */
#include "competition_setup.h"

#include "data/cursor.h"
#include "data/errors.h"
#include "data/values.h"

namespace tallyvex::competition_setup {

const QStringList& sequences() {
    // The thirteen orders a SAR field may hold, each a six-digit text; checkSetupValue compares
    // stored texts against them exactly.
    static const QStringList list = {"123456", "216543", "234561", "321654", "341256",
                                     "345612", "432165", "456123", "561234", "563412",
                                     "564321", "612345", "654321"};
    return list;
}

const QStringList& setupFields() {
    // Built once, on the first call. The list holds 27 named fields, then SAR1 to SAR8, klasse and
    // ng pairs 1 to 6 interleaved, Nenngeldmanschaft and Protest, then R1 to R8.
    static const QStringList fields = [] {
        QStringList f{"BEZEICHNUNG1",
                      "BEZEICHNUNG2",
                      "MODE",
                      "ROUNDS",
                      "TEAMCOUNT",
                      "SHOOTINGDAYS",
                      "Anzahlwurfscheiben",
                      "Rundendauer",
                      "RICHTER",
                      "JURY",
                      "Seitenrichter",
                      "Tauben",
                      "WETTER",
                      "DATUM1",
                      "Zeit1",
                      "ROUNDSDAY1",
                      "DATUM2",
                      "Zeit2",
                      "ROUNDSDAY2",
                      "DATUM3",
                      "Zeit3",
                      "ROUNDSDAY3",
                      "Datum4",
                      "Zeit4",
                      "ROUNDSDAY4",
                      "ISSPORTING",
                      "REDO"};
        for (int i = 1; i <= 8; ++i)
            f << QStringLiteral("SAR%1").arg(i);
        for (int i = 1; i <= 6; ++i)
            f << QStringLiteral("klasse%1").arg(i) << QStringLiteral("ng%1").arg(i);
        f << QStringLiteral("Nenngeldmanschaft") << QStringLiteral("Protest");
        for (int i = 1; i <= 8; ++i)
            f << QStringLiteral("R%1").arg(i);
        return f;
    }();
    return fields;
}

bool isSetupField(const QString& field) {
    // The comparison ignores case, so "rounds" and "ROUNDS" both count as setup fields.
    return setupFields().contains(field, Qt::CaseInsensitive);
}

namespace {

bool is(const FieldDef& f, const char* name) {
    return f.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// Throws RangeError with the text in the chosen language, and never returns.
[[noreturn]] void refuse(bool english, const QString& german, const QString& englishText) {
    throw RangeError(english ? englishText : german);
}

void checkCount(const FieldDef& f, qint64 value, qint64 low, qint64 high, const char* labelDe,
                const char* labelEn, bool english) {
    // The bounds are inclusive: for ROUNDS, 1 and 8 pass, while 0 and 9 are refused.
    if (value >= low && value <= high)
        return;
    refuse(english,
           QStringLiteral("\"%1\" muss zwischen %2 und %3 liegen; %4 ist nicht möglich (Feld %5).")
               .arg(QString::fromUtf8(labelDe))
               .arg(low)
               .arg(high)
               .arg(value)
               .arg(f.name),
           QStringLiteral("\"%1\" must lie between %2 and %3; %4 is not possible (field %5).")
               .arg(QString::fromUtf8(labelEn))
               .arg(low)
               .arg(high)
               .arg(value)
               .arg(f.name));
}

} // namespace

void checkSetupValue(const FieldDef& f, const QVariant& stored, bool english) {
    // A null value is not checked at all, so it always passes checkSetupValue.
    if (stored.isNull())
        return;
    // A round count of 0 divides by zero in the statistics and 9 reaches past the eight
    // rounds; a round of 0 minutes puts every slot of the timetable at the same time.
    if (is(f, "ROUNDS"))
        checkCount(f, stored.toLongLong(), 1, 8, "Anzahl Runden:", "# of rounds:", english);
    else if (is(f, "SHOOTINGDAYS"))
        checkCount(f, stored.toLongLong(), 1, 4, "Anzahl Wettkampftage:", "# of competition days",
                   english);
    else if (is(f, "Rundendauer") && stored.toLongLong() < 1)
        refuse(english,
               QStringLiteral("\"Dauer pro Rotte:\" muss mindestens 1 Minute betragen; %1 ist "
                              "nicht möglich (Feld Rundendauer).")
                   .arg(stored.toLongLong()),
               QStringLiteral("\"time in min. per round\" must be at least 1 minute; %1 is not "
                              "possible (field Rundendauer).")
                   .arg(stored.toLongLong()));
    else if (f.name.startsWith(QLatin1String("SAR"), Qt::CaseInsensitive) &&
             !sequences().contains(stored.toString()))
        // Any other text would print blank scoresheets for the round later.
        refuse(english,
               QStringLiteral("\"%1\" ist keine Reihenfolge der Liste (Feld %2). Wählen Sie eine "
                              "der Reihenfolgen oder den leeren Eintrag.")
                   .arg(stored.toString(), f.name),
               QStringLiteral("\"%1\" is not a sequence of the list (field %2). Choose one of the "
                              "sequences or the empty entry.")
                   .arg(stored.toString(), f.name));
}

void checkSetupInput(const FieldDef& f, const QVariant& typed, bool english) {
    // Converts first, so the check sees the value in its stored form rather than as typed.
    checkSetupValue(f, toStoredValue(f, typed), english);
}

void writeSetupField(Cursor& c, const QString& field, const QString& text, bool english) {
    const FieldDef* f = c.table().field(field);
    // An unknown field name is a StorageError, not a refusal, and it names both the field and the
    // table.
    if (!f)
        throw StorageError(
            QStringLiteral("Field '%1' not found in table %2.").arg(field, c.table().name));
    // The trimmed copy drives the choices and the numeric value, while the date and time parsers
    // get the raw text.
    const QString t = text.trimmed();
    QVariant typed;
    if (f->type == FieldType::Date) {
        typed = typedDateValue(text, f->name);
    } else if (f->name.startsWith(QLatin1String("Zeit"), Qt::CaseInsensitive)) {
        typed = typedTimeValue(text, f->name);
    } else if (is(*f, "Anzahlwurfscheiben")) {
        // The window offers a list of the two without typing.
        if (t != QLatin1String("25") && t != QLatin1String("50"))
            refuse(english,
                   QStringLiteral("\"Anzahl Wurfscheiben\" bietet nur 25 oder 50 an, nicht "
                                  "\"%1\".")
                       .arg(text),
                   QStringLiteral("\"# of clays\" offers 25 or 50 only, not \"%1\".").arg(text));
        typed = t;
    } else if (f->isNumeric()) {
        // An empty or blank numeric text becomes null, which passes the check; any other text
        // stays text for toStoredValue to convert.
        typed = t.isEmpty() ? QVariant() : QVariant(t);
    } else {
        typed = text;
    }
    checkSetupInput(*f, typed, english);
    // Edit is entered only from Browse; a cursor in any other state is written as it stands.
    if (c.state() == Cursor::State::Browse)
        c.edit();
    c.setValue(f->name, typed);
}

QString emptyRoundsMessage(bool english) {
    return english ? QStringLiteral("\"# of rounds:\" is empty. Please enter the number of rounds "
                                    "as a whole number.")
                   : QStringLiteral("\"Anzahl Runden:\" ist leer. Bitte tragen Sie die Anzahl "
                                    "der Runden als ganze Zahl ein.");
}

} // namespace tallyvex::competition_setup
