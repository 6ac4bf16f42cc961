/*
 * Builds the program's fixed table definitions once, on first use, and looks them up by name. A
 * local Builder chains fields, indexes and flags onto a TableDef, with each field modifier
 * applying to the field added last. buildSchema lays out every table in column order, then gives
 * every text field named in a case-ignoring index a sort key; storedColumns turns each of these
 * into an extra column after the fields. schemaTables keeps the result in a function-local static.
 * The TableDef lookups try exact names first and then names without case.
 */
#include "schema.h"

#include "errors.h"

namespace tallyvex {

namespace {

using F = FieldType;

// range(), whole() and refuseLonger() change the field added last, so they must follow that
// field's add(); format() and index() do not depend on position.
struct Builder {
    TableDef t;

    Builder(const char* name) { t.name = QString::fromLatin1(name); }
    // The width defaults to 0, and the format becomes the field's display format.
    Builder& add(const char* name, FieldType type, int width = 0, QString format = {}) {
        FieldDef f;
        f.name = QString::fromLatin1(name);
        f.type = type;
        f.width = width;
        f.displayFormat = std::move(format);
        t.fields.push_back(std::move(f));
        return *this;
    }
    Builder& text(const char* name, int width) { return add(name, F::Text, width); }
    /// prefix1 .. prefixN, for the round columns R1 .. R8 and the like.
    Builder& series(const char* prefix, int count, FieldType type, int width = 0,
                    const char* format = "%1%2") {
        for (int i = 1; i <= count; ++i) {
            FieldDef f;
            f.name = QString::fromLatin1(format).arg(QString::fromLatin1(prefix)).arg(i);
            f.type = type;
            f.width = width;
            t.fields.push_back(std::move(f));
        }
        return *this;
    }
    Builder& range(double min, double max, bool sharedOnly = false) {
        t.fields.back().range = FieldRange{min, max, sharedOnly};
        return *this;
    }
    /// A number field that holds whole numbers only, though stored as a float.
    Builder& whole() {
        t.fields.back().wholeNumber = true;
        return *this;
    }
    Builder& refuseLonger(int length) {
        t.fields.back().refuseLongerThan = length;
        return *this;
    }
    // Matches names exactly, case included, across all fields, so it can come after the fields are
    // added; "Datum4" does not match "DATUM4".
    Builder& format(const char* name, const char* fmt) {
        for (auto& f : t.fields)
            if (f.name == QLatin1String(name))
                f.displayFormat = QString::fromUtf8(fmt);
        return *this;
    }
    // Passes desc and nocase on positionally, after the name and the fields.
    Builder& index(const char* name, QStringList fields, bool desc = false, bool nocase = false) {
        t.indexes.push_back(IndexDef{QString::fromLatin1(name), std::move(fields), desc, nocase});
        return *this;
    }
    Builder& lookupAcrossCompetitions(const char* name, QStringList fields) {
        // Same as index(), neither descending nor ignoring case, with the one extra flag set.
        t.indexes.push_back(
            IndexDef{QString::fromLatin1(name), std::move(fields), false, false, true});
        return *this;
    }
    Builder& work() {
        t.workTable = true;
        return *this;
    }
    operator TableDef() const { return t; }
};

// With "R", the list is R8, R7, …, R1, so an index that ends with it compares R8 first.
QStringList roundsBackwards(const char* prefix) {
    QStringList l;
    for (int i = 8; i >= 1; --i)
        l << QStringLiteral("%1%2").arg(QString::fromLatin1(prefix)).arg(i);
    return l;
}

std::vector<TableDef> buildSchema() {
    std::vector<TableDef> tables;

    // Competitions.
    {
        Builder b("C_COMPETE");
        b.add("LFN", F::AutoInc)
            .text("MODE", 50)
            .text("BEZEICHNUNG1", 50)
            .text("BEZEICHNUNG2", 50)
            .text("RICHTER", 100)
            .text("WETTER", 100)
            .text("JURY", 100)
            .add("DATUM1", F::Date)
            .add("DATUM2", F::Date)
            .add("DATUM3", F::Date)
            .add("Datum4", F::Date)
            .add("Zeit1", F::DateTime)
            .add("Zeit2", F::DateTime)
            .add("Zeit3", F::DateTime)
            .add("Stand", F::Float)
            .add("STANDFINALE", F::Float)
            .add("FINALEZEIT", F::DateTime)
            .add("Nenngeld", F::Float)
            .add("Nenngeldmanschaft", F::Float)
            .text("Seitenrichter", 50)
            .text("Tauben", 50)
            .add("Protest", F::Float)
            .add("GEN", F::Boolean)
            .add("MAYCHANGE", F::Boolean)
            .add("USEINDISPLAY", F::Boolean)
            .add("VIRTUALRANKING", F::Boolean)
            .add("TEAMCOUNT", F::Int16)
            .add("ROUNDS", F::Int16)
            .add("ROUNDSDAY1", F::Int16)
            .range(0, 10)
            .add("ROUNDSDAY2", F::Int16)
            .range(0, 10)
            .add("ROUNDSDAY3", F::Int16)
            .range(0, 10)
            .add("ROUNDSDAY4", F::Int16)
            .add("SHOOTINGDAYS", F::Int16)
            .add("Rundendauer", F::Int32)
            .add("M1", F::Float)
            .add("Zeit4", F::Time)
            .add("Anzahlwurfscheiben", F::Int16)
            .add("SM12", F::Float)
            .series("SAR", 8, F::Text, 6);
        // Adds klasse1 and ng1 through klasse5 and ng5, interleaved. The temporary byte array
        // lives until add() has copied the name.
        for (int i = 1; i <= 5; ++i) {
            b.add(QStringLiteral("klasse%1").arg(i).toLatin1().constData(), F::Text, 25);
            b.add(QStringLiteral("ng%1").arg(i).toLatin1().constData(), F::Float);
        }
        b.text("klasse6", 25).text("COMPTYPE", 25).add("ng6", F::Float);
        b.series("R", 8, F::Text, 10)
            .add("REPLAY", F::Boolean)
            .add("ISSPORTING", F::Boolean)
            .add("ISISSF", F::Boolean)
            .add("REDO", F::Boolean);
        // Formats are set by name after all fields exist.
        for (auto d : {"DATUM1", "DATUM2", "DATUM3", "Datum4"})
            b.format(d, "dd.mm.yyyy");
        for (auto z : {"Zeit1", "Zeit2", "Zeit3", "Zeit4", "FINALEZEIT"})
            b.format(z, "hh:nn");
        for (auto m :
             {"Nenngeld", "Nenngeldmanschaft", "Protest", "ng1", "ng2", "ng3", "ng4", "ng5", "ng6"})
            b.format(m, "#,##.00");
        // Converted through Builder's operator TableDef, which copies the definition.
        tables.push_back(b);
    }

    // Entries: one row per shooter registered for one competition.
    {
        Builder b("C_COMPDATA");
        // Modifiers follow the field they change: STARTNUMMERNEU gets both whole() and range(1,
        // 6), and ROTTE gets a range with sharedOnly true.
        b.add("AUTOINCREASE", F::AutoInc)
            .add("INOREF", F::Float)
            .add("SHOOTER", F::Float)
            .text("NACHNAME", 25)
            .text("VORNAME", 25)
            .add("STARTNUMMER", F::Float)
            .whole()
            .add("STARTNUMMERNEU", F::Float)
            .whole()
            .range(1, 6)
            .add("ROTTE", F::Int32)
            .range(0, 9999, true)
            .text("Klasse", 20)
            .add("PLATZIERUNG", F::Int32)
            .add("MANSCHAFT", F::Int32)
            .add("MANNSCHAFTREF", F::Int32)
            .add("NUMBER", F::Int32)
            .series("R", 8, F::Int32)
            .add("STECHEN", F::Int32)
            .add("FINALE", F::Int32)
            .add("STECHENFINALE", F::Int32)
            .add("ABZUG", F::Int32)
            .add("ABZUGWO", F::Int32)
            .add("TOTAL", F::Int32)
            .add("TOTAL2", F::Int32)
            .add("TOTAL3", F::Int32)
            .add("TOTAL4", F::Int32)
            .add("S1", F::Boolean, 0, QStringLiteral("Y;N"))
            .add("S2", F::Boolean, 0, QStringLiteral("Y;N"))
            .add("SF1", F::Boolean, 0, QStringLiteral("Y;N"))
            .add("F1", F::Boolean, 0, QStringLiteral("Y;N"))
            .text("LKLASSE", 25)
            .text("LLAND", 25)
            .text("LLANDK", 4)
            .text("LBL", 25)
            .text("PLZ", 5)
            .text("LBK", 4)
            .text("VBN", 20)
            .text("GEBDAT", 10)
            .text("ORT", 25)
            .text("VEREIN", 4)
            .add("Internalpos", F::Float)
            .add("FINALPOS", F::Int32)
            .text("TITEL", 10)
            .add("realfinalpos", F::Int32)
            .add("NG", F::Float)
            .format("NG", "#,##.00 \u20ac");
        const QString in = QStringLiteral("INOREF");
        // Most of these orders begin with INOREF. The result orders run descending, with the
        // rounds listed backwards after their leading totals.
        b.index("I_N", {in, "NACHNAME"}, false, true)
            .index("I_V", {in, "VORNAME"}, false, true)
            .index("I_O", {in, "ORT"}, false, true)
            .index("I_P", {in, "PLZ"}, false, true)
            .index("I_GEB", {in, "GEBDAT"}, false, true)
            .index("I_LK", {in, "LLANDK"}, false, true)
            .index("I_KL", {in, "Klasse", "NACHNAME", "VORNAME", "LLANDK"}, false, true)
            .index("I_NN", {in, "NUMBER"})
            .index("I_TT", {in, "TITEL"}, false, true)
            .index("I_SS", {in, "STARTNUMMER"})
            .index("I_ROT", {in, "ROTTE", "STARTNUMMER"})
            .index("I_TOTAL", QStringList{"TOTAL"} + roundsBackwards("R"), true)
            .index("TOT",
                   QStringList{"TOTAL", "STECHEN"} + roundsBackwards("R") +
                       QStringList{"Internalpos"},
                   true)
            .index("TOT2_0", QStringList{"TOTAL", "STECHEN", "TOTAL2"} + roundsBackwards("R"), true)
            .index("Results3",
                   QStringList{"TOTAL3", "STECHENFINALE", "TOTAL", "STECHEN", "TOTAL4"} +
                       roundsBackwards("R") + QStringList{"Internalpos"},
                   true)
            .index("Kugel", {"R1", "R2", "R3", "R4", "R5", "R6", "R7", "R8"})
            .index("FINALPOS", {"FINALPOS"})
            .index("realfinalpos", {"realfinalpos"})
            .lookupAcrossCompetitions("I_SHOOTER", {"SHOOTER"});
        // storedIndexPrefix has no Builder method, so it is set on the converted copy.
        TableDef t = b;
        t.storedIndexPrefix = in;
        tables.push_back(std::move(t));
    }

    // The shooter database, kept across competitions. The orders carry the other name as a
    // second key so that namesakes come out in a stable, readable order.
    {
        Builder b("C_SHOOTERS");
        b.add("Autoincrease", F::AutoInc)
            .text("Nachname", 25)
            .text("Vorname", 25)
            .text("TITEL", 15)
            .text("Strasse", 25)
            .text("Postleitzahl", 5)
            .text("Ort", 20)
            .text("Land", 3)
            .add("Geburtsdatum", F::DateTime, 0, QStringLiteral("dd.mm.yyyy"))
            .text("WK_BUNDESLAND", 5)
            .text("WK_VERBANDSNUMMER", 10)
            .text("INTERNALCODE", 12)
            .text("WK_VEREIN", 25)
            .add("PRIMARYID", F::Float);
        // Every index here ignores case, so each text field they name gets a sort key column.
        b.index("I_Nachname", {"Nachname", "Vorname"}, false, true)
            .index("I_Vorname", {"Vorname", "Nachname"}, false, true)
            .index("I_Ort", {"Ort"}, false, true)
            .index("I_Verein", {"WK_VEREIN"}, false, true)
            .index("I_WETTKAMPF", {"WK_VERBANDSNUMMER"}, false, true)
            .index("I_PLZ", {"Postleitzahl"}, false, true)
            .index("I_LAND", {"Land"}, false, true)
            .index("I_BUNDESLAND", {"WK_BUNDESLAND"}, false, true);
        tables.push_back(b);
    }

    // Clubs.
    {
        Builder b("C_Vereine");
        b.add("Lfn", F::AutoInc)
            .text("Vereinsname", 40)
            .text("Abkuerzung", 10)
            .text("Strasse", 25)
            .text("Postleitzahl", 5)
            .text("Ort", 30)
            .add("Land", F::Int32)
            .text("Ansprechperson", 30)
            .text("Telefon", 30)
            .text("Telefax", 30)
            .text("Email", 30)
            .add("Bundesland", F::Int32)
            .text("PersAnrede", 40)
            .text("CODE", 4);
        b.index("I_N", {"Vereinsname"}, false, true)
            .index("I_A", {"Abkuerzung"}, false, true)
            .index("I_P", {"Postleitzahl"}, false, true);
        tables.push_back(b);
    }

    // Klasse is stored 25 wide, but refuseLonger(20) holds its values to 20.
    tables.push_back(Builder("C_Classes")
                         .add("Lfn", F::AutoInc)
                         .text("Klasse", 25)
                         .refuseLonger(20)
                         .add("Altervon", F::Int32)
                         .add("Alterbis", F::Int32));

    tables.push_back(Builder("GENERELL")
                         .add("LFN", F::AutoInc)
                         .text("WAEHRUNG", 3)
                         .add("EUROENABLED", F::Boolean)
                         .add("NEWSMEMO", F::Memo)
                         .text("LANGUAGE", 3));

    // Teams and their members.
    {
        Builder b("C_TEAM");
        b.add("LFN", F::AutoInc)
            .add("INOREF", F::Float)
            .text("TEAMNAME", 25)
            .text("BUNDESLAND", 5)
            .text("LAND", 3)
            .series("S", 8, F::Int32)
            .add("TOTAL", F::Int32)
            .add("ABZUG", F::Int32)
            .add("Showplatz", F::Int32)
            .add("Hideplatz", F::Int32)
            .add("PLATZIERUNG", F::Int32)
            .text("Klasse", 20);
        b.index("INOREF", {"LFN"}, false, true)
            .index("TEAMS_TOTAL", QStringList{"TOTAL"} + roundsBackwards("S"), true)
            .index("rank", {"Hideplatz"});
        TableDef t = b;
        t.storedIndexPrefix = QStringLiteral("INOREF");
        tables.push_back(std::move(t));
    }
    {
        Builder b("C_TEAMS2");
        b.add("LFN", F::AutoInc)
            .add("INOREF", F::Float)
            .add("COMPETITION", F::Int32)
            .add("Shooter", F::Float)
            .series("R", 8, F::Int32)
            .add("ABZUG", F::Int32)
            .add("TOTAL", F::Int32)
            .text("VORNAME", 25)
            .text("NACHNAME", 25)
            .text("BUNDESLAND", 5)
            .text("LAND", 3)
            .add("STARTNUMMER", F::Float)
            .add("ROTTE", F::Float)
            .add("REF", F::Float);
        b.index("INOREF", {"INOREF"}).index("TEAMTOTAL", {"TOTAL"}, true);
        tables.push_back(b);
    }

    // Timetable slots. The slots of a day are read in the order they were appended.
    {
        Builder b("C_SQUADTIMING");
        b.add("LFN", F::AutoInc)
            .add("WETTKAMPF", F::Float)
            .add("DATUM", F::Date, 0, QStringLiteral("dd.mm.yyyy"))
            .add("BEGINN", F::Time, 0, QStringLiteral("hh:nn"))
            .add("NUMMER", F::Float)
            // "9999:8": a championship runs more than 99 squads.
            .series("S", 12, F::Text, 7);
        b.index("INOREF", {"LFN"});
        TableDef t = b;
        t.storedIndexPrefix = QStringLiteral("WETTKAMPF");
        tables.push_back(std::move(t));
    }

    // Work tables, emptied and refilled for each printout or statistic.
    tables.push_back(Builder("C_SQUADTABLE")
                         .add("lfn", F::AutoInc)
                         .add("pos", F::Int32)
                         .text("P0", 40)
                         .series("P", 12, F::Text, 40)
                         .work());
    {
        Builder b("C_COL");
        b.add("LFN", F::AutoInc).text("DATE", 10).text("TIME", 8);
        // Pads to two digits: 1 gives "01", so the columns run A01COL to A12COL and A01SQ to
        // A12SQ. qPrintable's buffer lasts through the call to text().
        auto range2 = [](int i) { return QString::number(i).rightJustified(2, QLatin1Char('0')); };
        for (int i = 1; i <= 12; ++i)
            b.text(qPrintable(QStringLiteral("A%1COL").arg(range2(i))), 1);
        for (int i = 1; i <= 12; ++i)
            b.text(qPrintable(QStringLiteral("A%1SQ").arg(range2(i))), 4);
        tables.push_back(b.work());
    }
    tables.push_back(
        Builder("c_stat").add("LFN", F::AutoInc).text("KLASSE", 25).add("ANZAHL", F::Int32).work());
    tables.push_back(Builder("c_stat_1")
                         .add("lfn", F::AutoInc)
                         .text("nation", 3)
                         .series("n", 8, F::Int16)
                         .index("alpha", {"nation"})
                         .work());

    // Names are compared without case, and only text fields qualify. In C_TEAM, the case-ignoring
    // index lists only LFN, which is AutoInc, so it adds no key. A field named by several such
    // indexes is marked once.
    for (TableDef& t : tables)
        for (const IndexDef& ix : t.indexes)
            if (ix.ignoreCase)
                for (const QString& name : ix.fields)
                    for (FieldDef& f : t.fields)
                        if (f.isText() && f.name.compare(name, Qt::CaseInsensitive) == 0)
                            f.hasSortKey = true;
    return tables;
}

} // namespace

// When both passes fail, the result is -1.
int TableDef::fieldIndex(const QString& n) const {
    // Names come as the schema writes them almost always; the exact comparison, which first
    // compares lengths, finds them without folding case letter by letter along the table
    // (every value typed into a score looks up a dozen fields of the entry).
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name == n)
            return int(i);
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(n, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// Points into fields, which stays stable because the schema is built once and never changed.
const FieldDef* TableDef::field(const QString& n) const {
    int i = fieldIndex(n);
    return i < 0 ? nullptr : &fields[size_t(i)];
}

// Compares without case and returns the first match, or nullptr.
const IndexDef* TableDef::index(const QString& n) const {
    for (const auto& ix : indexes)
        if (ix.name.compare(n, Qt::CaseInsensitive) == 0)
            return &ix;
    return nullptr;
}

// Sort key columns come after all fields, in field order: fields A and B, with only B keyed, give
// A, B, B__key.
QStringList TableDef::storedColumns() const {
    QStringList columns;
    for (const auto& f : fields)
        columns << f.name;
    for (const auto& f : fields)
        if (f.hasSortKey)
            columns << sortKeyColumn(f.name);
    return columns;
}

// Returns the first AutoInc field. Every table built here starts with one, so this is never
// nullptr for them.
const FieldDef* TableDef::keyField() const {
    for (const auto& f : fields)
        if (f.type == FieldType::AutoInc)
            return &f;
    return nullptr;
}

// "Nachname" becomes "Nachname__key", as storedColumns lists it.
QString sortKeyColumn(const QString& field) {
    return field + QStringLiteral("__key");
}

const std::vector<TableDef>& schemaTables() {
    // Built on the first call; C++ makes this initialisation run once even when first calls race.
    static const std::vector<TableDef> tables = buildSchema();
    return tables;
}

// An unknown name throws StorageError; there is no null result.
const TableDef& tableDef(const QString& name) {
    for (const auto& t : schemaTables())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return t;
    throw StorageError(QStringLiteral("Table '%1' does not exist in the database.").arg(name));
}

} // namespace tallyvex
