/*
 * Tests for the entry helpers. The plain tests cover three lookups: feeOfClass finds a fee in
 * parallel class and fee arrays, entryOrderForField maps a column title to an index name, and
 * entryCountText builds the shooter count label. The EntriesTest fixture tests add entries to
 * competitions A and B, then work through the prepared entry cursor. They check that
 * renumberEntries numbers only the current competition in the cursor's current index order and
 * posts a pending edit first. They check that shooterIsRegistered looks at one competition, that
 * appendEntry copies a shooter cut to the entry columns, and that deleteEntry also removes the
 * entry's C_TEAMS2 rows.
 */
#include "entries/entry_operations.h"
#include "entries_fixture.h"

#include <QDate>

using namespace tallyvex;
using namespace tallyvex::test;

// The arrays are parallel: the fee at index i belongs to the class at index i. "Herren" sits at 0
// with 60 and at 3 with 65, so the expected 65 shows the later index wins. Slots 4 and 5 are
// unused, with an empty name and fee 0.
TEST(FeeOfClass, MatchesByNameAndLaterDuplicateWins) {
    const std::array<QString, 6> classes{"Herren", "Damen", "Junioren", "Herren", "", ""};
    const std::array<double, 6> fees{60, 50, 35, 65, 0, 0};
    struct Case {
        const char* cls;
        double fee;
    } cases[] = {
        {"Damen", 50},   // a plain match
        {"Herren", 65},  // given twice: the later amount counts
        {"Senioren", 0}, // not a class of the competition
        {"damen", 0},    // names compare exactly
    };
    // Each case streams its class name, so a failure names the row that broke.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(feeOfClass(classes, fees, QString::fromUtf8(c.cls)), c.fee) << c.cls;
}

// Titles that sort get an index name of "I_" plus a column code, e.g. ORT gives I_O and Klasse
// gives I_KL. The three titles in the loop give an empty string instead.
TEST(EntryOrderForField, TitlesWithoutOrderOnlyRefresh) {
    EXPECT_EQ(entryOrderForField(QStringLiteral("ORT")), QStringLiteral("I_O"));
    EXPECT_EQ(entryOrderForField(QStringLiteral("Klasse")), QStringLiteral("I_KL"));
    EXPECT_EQ(entryOrderForField(QStringLiteral("TOTAL")), QStringLiteral("I_TOTAL"));
    for (const char* f : {"STARTNUMMERNEU", "VBN", "NG"})
        EXPECT_TRUE(entryOrderForField(QLatin1String(f)).isEmpty()) << f;
}

// The second argument is the count. The third picks the short wording, which only changes the
// English text ("N° of" instead of "Number of"); German reads the same either way.
TEST(EntryCountText, BothLanguages) {
    EXPECT_EQ(entryCountText(false, 0), QStringLiteral("Anzahl Schützen:0"));
    EXPECT_EQ(entryCountText(false, 7, true), QStringLiteral("Anzahl Schützen:7"));
    EXPECT_EQ(entryCountText(true, 7), QStringLiteral("Number of shooters:7"));
    EXPECT_EQ(entryCountText(true, 7, true), QStringLiteral("N° of shooters:7"));
}

using Renumbering = EntriesTest;

// The entry of competition B is kept to show later that its NUMBER stays null. The first
// expectation shows the prepared cursor in last-name order, with Änderl sorted before Becker. The
// return value is the number of entries numbered, 3 each time.
TEST_F(Renumbering, NumbersTheCurrentCompetitionInTheCurrentOrder) {
    addEntry(competitionA, QStringLiteral("Zeller"), QStringLiteral("Augsburg"));
    addEntry(competitionA, QStringLiteral("Änderl"), QStringLiteral("München"));
    addEntry(competitionA, QStringLiteral("Becker"), QStringLiteral("Köln"));
    const qint64 other = addEntry(competitionB, QStringLiteral("Anders"), QStringLiteral("Bonn"));

    Cursor& cd = preparedEntries();
    EXPECT_EQ(renumberEntries(cd), 3);
    EXPECT_EQ(rows(cd, "NUMBER", "NACHNAME"), (QStringList{"1 Änderl", "2 Becker", "3 Zeller"}));

    // Switching to I_O renumbers in town order, so Augsburg, Köln and München get 1, 2 and 3.
    cd.setIndexName(QStringLiteral("I_O"));
    EXPECT_EQ(renumberEntries(cd), 3);
    EXPECT_EQ(rows(cd, "NUMBER", "ORT"), (QStringList{"1 Augsburg", "2 Köln", "3 München"}));

    // Numbering by the running number itself keeps the order it numbers.
    cd.setIndexName(QStringLiteral("I_NN"));
    EXPECT_EQ(renumberEntries(cd), 3);
    EXPECT_EQ(rows(cd, "NUMBER", "ORT"), (QStringList{"1 Augsburg", "2 Köln", "3 München"}));

    // A separate private cursor reads the stored row, so the check sees the database and not the
    // list's buffer.
    auto probe = tdm().privateCursor(QStringLiteral("C_COMPDATA"), QStringLiteral("probe"));
    probe->open();
    ASSERT_TRUE(probe->locate(QStringLiteral("AUTOINCREASE"), other));
    EXPECT_TRUE(probe->isNull(QStringLiteral("NUMBER"))) << "another competition is left alone";
}

// The town is edited but not posted before renumbering. Afterwards the first row holds both the
// new town and number 1, so the edit was stored and not thrown away.
TEST_F(Renumbering, StoresAPendingEditFirst) {
    addEntry(competitionA, QStringLiteral("Becker"), QStringLiteral("Köln"));
    Cursor& cd = preparedEntries();
    cd.edit();
    cd.setValue(QStringLiteral("ORT"), QStringLiteral("Würzburg"));
    renumberEntries(cd);
    cd.first();
    EXPECT_EQ(cd.asString(QStringLiteral("ORT")), QStringLiteral("Würzburg"));
    EXPECT_EQ(cd.asInt(QStringLiteral("NUMBER")), 1);
}

using Registration = EntriesTest;

// The shooter key is passed as a double. The same key is not found in competition B, and the next
// key (shooter + 1) is not found in A.
TEST_F(Registration, DuplicateCheckLooksAtOneCompetitionOnly) {
    const qint64 shooter =
        addShooter(QStringLiteral("Müller"), QStringLiteral("Jürgen"), QStringLiteral("München"));
    addEntry(competitionA, QStringLiteral("Müller"), QStringLiteral("München"), shooter);
    EXPECT_TRUE(shooterIsRegistered(tdm().db(), competitionA, double(shooter)));
    EXPECT_FALSE(shooterIsRegistered(tdm().db(), competitionB, double(shooter)));
    EXPECT_FALSE(shooterIsRegistered(tdm().db(), competitionA, double(shooter + 1)));
}

// The shooter columns are named differently from the entry columns: Nachname becomes NACHNAME,
// Land becomes LLANDK, Postleitzahl becomes PLZ, Geburtsdatum becomes GEBDAT and WK_BUNDESLAND
// becomes LBK. The expected values show the cutting: "Prof. Dr. Ing." keeps 10 characters ("Prof.
// Dr. "), and "STMK1" keeps 4 ("STMK").
TEST_F(Registration, CopiesTheShooterCutToTheEntryWidths) {
    auto shooters = tdm().privateCursor(QStringLiteral("C_SHOOTERS"), QStringLiteral("s"));
    shooters->open();
    shooters->append();
    shooters->setValue(QStringLiteral("Nachname"), QStringLiteral("Größer"));
    shooters->setValue(QStringLiteral("Vorname"), QStringLiteral("Bärbel"));
    shooters->setValue(QStringLiteral("TITEL"), QStringLiteral("Prof. Dr. Ing."));
    shooters->setValue(QStringLiteral("Land"), QStringLiteral("AUT"));
    shooters->setValue(QStringLiteral("Postleitzahl"), QStringLiteral("8010"));
    shooters->setValue(QStringLiteral("Ort"), QStringLiteral("Graz"));
    shooters->setValue(QStringLiteral("Strasse"), QStringLiteral("Herrengasse 1"));
    shooters->setValue(QStringLiteral("Geburtsdatum"), QDateTime(QDate(1968, 3, 9), QTime(0, 0)));
    shooters->setValue(QStringLiteral("WK_BUNDESLAND"), QStringLiteral("STMK1"));
    shooters->setValue(QStringLiteral("WK_VERBANDSNUMMER"), QStringLiteral("AUT-4711"));
    shooters->post();

    Cursor& cd = preparedEntries();
    // The class and fee arguments land in Klasse and NG. The returned key is positive and is then
    // used to find the new row.
    const qint64 key = appendEntry(cd, *shooters, competitionA, QStringLiteral("Damen"), 50.0);
    ASSERT_GT(key, 0);
    ASSERT_TRUE(goToEntry(cd, key));
    // GEBDAT reads back as dd.MM.yyyy. VEREIN and LBL are expected empty because the shooter sets
    // nothing for them.
    const std::pair<const char*, const char*> expected[] = {
        {"NACHNAME", "Größer"}, {"VORNAME", "Bärbel"}, {"TITEL", "Prof. Dr. "},  {"LLANDK", "AUT"},
        {"PLZ", "8010"},        {"ORT", "Graz"},       {"GEBDAT", "09.03.1968"}, {"LBK", "STMK"},
        {"VBN", "AUT-4711"},    {"Klasse", "Damen"},   {"VEREIN", ""},           {"LBL", ""},
    };
    for (const auto& [field, value] : expected)
        EXPECT_EQ(cd.asString(QLatin1String(field)), QString::fromUtf8(value)) << field;
    EXPECT_DOUBLE_EQ(cd.asFloat(QStringLiteral("NG")), 50.0);
    // INOREF holds the competition key, which ties the entry to competition A.
    EXPECT_DOUBLE_EQ(cd.asFloat(QStringLiteral("INOREF")), double(competitionA.value()));
    EXPECT_EQ(cd.asInt(QStringLiteral("SHOOTER")), shooters->asInt(QStringLiteral("Autoincrease")));
    // The flags must be stored as false, not left null.
    for (const char* flag : {"S1", "S2", "F1"}) {
        EXPECT_FALSE(cd.isNull(QLatin1String(flag))) << flag;
        EXPECT_FALSE(cd.asBool(QLatin1String(flag))) << flag;
    }
}

// A shooter with an invalid QDate birth date gives an empty GEBDAT string rather than a date text.
TEST_F(Registration, ShooterWithoutBirthDateGetsAnEmptyOne) {
    addShooter(QStringLiteral("Jäger"), QStringLiteral("Uwe"), QStringLiteral("Lübeck"), QDate());
    auto shooters = tdm().privateCursor(QStringLiteral("C_SHOOTERS"), QStringLiteral("s"));
    shooters->open();
    Cursor& cd = preparedEntries();
    appendEntry(cd, *shooters, competitionA, QString(), 0);
    EXPECT_EQ(cd.asString(QStringLiteral("GEBDAT")), QString());
}

using Deleting = EntriesTest;

// Both entries get a C_TEAMS2 row with INOREF 1. After the delete, only the row whose Shooter is
// the kept entry remains.
TEST_F(Deleting, RemovesTheEntryAndOnlyItsTeamMemberRows) {
    const qint64 gone = addEntry(competitionA, QStringLiteral("Becker"), QStringLiteral("Köln"));
    const qint64 kept = addEntry(competitionA, QStringLiteral("Zeller"), QStringLiteral("Bonn"));
    auto members = tdm().privateCursor(QStringLiteral("C_TEAMS2"), QStringLiteral("m"));
    members->open();
    for (qint64 entry : {gone, kept}) {
        members->append();
        members->setValue(QStringLiteral("INOREF"), 1);
        members->setValue(QStringLiteral("Shooter"), entry);
        members->post();
    }

    Cursor& cd = preparedEntries();
    ASSERT_TRUE(goToEntry(cd, gone));
    EXPECT_TRUE(deleteEntry(cd));
    // Listing AUTOINCREASE proves that the kept row survived, not just a row with the same name.
    EXPECT_EQ(rows(cd, "AUTOINCREASE", "NACHNAME"),
              QStringList{QString::number(kept) + QStringLiteral(" Zeller")});
    members->refresh();
    ASSERT_EQ(members->recordCount(), 1);
    members->first();
    EXPECT_EQ(members->asInt(QStringLiteral("Shooter")), kept);
}

// On an empty cursor deleteEntry returns false.
TEST_F(Deleting, NothingSelectedDeletesNothing) {
    Cursor& cd = preparedEntries();
    EXPECT_FALSE(deleteEntry(cd));
}
