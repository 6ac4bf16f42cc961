/*
 * Tests how selectionCopy takes the cursor's current competition row into the session: the key,
 * the names, the mode and the values read back through session->competition(). Each test adds rows
 * with the fixture's add() on tdm().T_COMPETITION() and then checks the session, and where it
 * matters the cursor. The cases are a full copy that emits competitionChanged once, and a pending
 * edit that is stored before the copy. There is also a failing conversion after which only the key
 * has changed, and a cursor with no current row, for which the copy returns false.
 */
#include "shell/selection_copy.h"

#include "data/errors.h"
#include "data/values.h"
#include "session_fixture.h"

#include <QSignalSpy>

namespace tallyvex::test {
namespace {

using SelectionCopyTest = SessionTest;

// The first row is a decoy. After the second add the cursor stands on 'Grand Prix', so the copy
// must read the current row, not the first one.
TEST_F(SelectionCopyTest, CopiesTheCurrentCompetition) {
    Cursor& c = tdm().T_COMPETITION();
    add(c, {{"BEZEICHNUNG1", "Other"}, {"ROUNDS", 2}});
    add(c, {{"BEZEICHNUNG1", "Grand Prix"},
            {"BEZEICHNUNG2", "Kreismeisterschaft"},
            {"MODE", "Trap"},
            {"ROUNDS", 5},
            {"SAR1", "123456"},
            {"SAR8", "654321"},
            {"Rundendauer", 45},
            {"RICHTER", "H. Maier"},
            {"DATUM1", QDate(2024, 5, 18)},
            {"Datum4", QDate(2024, 5, 21)},
            {"Zeit1", QDateTime(QDate(2024, 5, 18), QTime(8, 30))},
            {"Zeit4", QTime(9, 15)},
            {"ROUNDSDAY1", 3},
            {"ROUNDSDAY4", 2},
            {"WETTER", "sonnig"},
            {"klasse1", "Herren"},
            {"klasse6", "Jugend"},
            {"ng1", 35.5},
            {"ng6", 12.0},
            {"ISSPORTING", true},
            {"REPLAY", true},
            {"R1", "Runde A"},
            {"R8", "Finale"},
            {"REDO", true},
            {"Nenngeld", 40.0},
            {"Nenngeldmanschaft", 90.0},
            {"JURY", "Jury"}});
    // The key is read from the row's LFN column before the copy, so the session's key can be
    // compared with it afterwards.
    const qint64 key = c.asInt(QStringLiteral("LFN"));
    // Copying a whole row must emit competitionChanged exactly once, not once per field.
    QSignalSpy changed(session.get(), &Session::competitionChanged);

    ASSERT_TRUE(selectionCopy(c, *session));
    const CompetitionCopy& k = session->competition();
    EXPECT_EQ(session->competitionKey(), key);
    // Both filters are compared as text, so the filter built from the key and one parsed from
    // INOREF='<key>' must format the same way.
    EXPECT_EQ(competitionFilter(session->competitionKey()).toText(),
              Filter::parse(QStringLiteral("INOREF='%1'").arg(key)).toText());
    EXPECT_EQ(session->name1(), QStringLiteral("Grand Prix"));
    EXPECT_EQ(session->name2(), QStringLiteral("Kreismeisterschaft"));
    EXPECT_EQ(session->mode(), QStringLiteral("Trap"));
    EXPECT_EQ(k.ROUNDS, 5);
    // Numbered columns land in zero-based arrays: SAR1 goes to SAR[0] and SAR8 to SAR[7]. The same
    // shift by one holds for DATUM, Zeit, ROUNDSDAY, klasse, ng and R.
    EXPECT_EQ(k.SAR[0], QStringLiteral("123456"));
    EXPECT_EQ(k.SAR[7], QStringLiteral("654321"));
    EXPECT_EQ(k.Rundendauer, 45);
    EXPECT_EQ(k.RICHTER, QStringLiteral("H. Maier"));
    EXPECT_EQ(k.DATUM[0], QDate(2024, 5, 18));
    EXPECT_EQ(k.DATUM[3], QDate(2024, 5, 21));
    // DATUM2 was never given, so the copy must report dayZero() for it.
    EXPECT_EQ(k.DATUM[1], dayZero()); // not set
    // Zeit1 was stored as a date-time and Zeit4 as a plain time. Both must come out as the same
    // QTime, with any date part dropped.
    EXPECT_EQ(k.Zeit[0], QTime(8, 30));
    EXPECT_EQ(k.Zeit[3], QTime(9, 15));
    EXPECT_EQ(k.ROUNDSDAY[0], 3);
    EXPECT_EQ(k.ROUNDSDAY[3], 2);
    EXPECT_EQ(k.WETTER, QStringLiteral("sonnig"));
    EXPECT_EQ(k.klasse[0], QStringLiteral("Herren"));
    EXPECT_EQ(k.klasse[5], QStringLiteral("Jugend"));
    EXPECT_DOUBLE_EQ(k.ng[0], 35.5);
    EXPECT_DOUBLE_EQ(k.ng[5], 12.0);
    EXPECT_TRUE(k.ISSPORTING);
    // ISISSF was not set in the row, so it must come out false.
    EXPECT_FALSE(k.ISISSF);
    EXPECT_TRUE(k.REPLAY);
    EXPECT_EQ(k.R[0], QStringLiteral("Runde A"));
    EXPECT_EQ(k.R[7], QStringLiteral("Finale"));
    EXPECT_TRUE(k.REDO);
    EXPECT_DOUBLE_EQ(k.Nenngeld, 40.0);
    EXPECT_DOUBLE_EQ(k.Nenngeldmanschaft, 90.0);
    EXPECT_EQ(k.JURY, QStringLiteral("Jury"));
    EXPECT_EQ(changed.count(), 1);
}

// The cursor is left in edit state with unsaved values. The copy must post them first, leave the
// cursor in Browse and read the new values.
TEST_F(SelectionCopyTest, StoresAPendingEditFirst) {
    Cursor& c = tdm().T_COMPETITION();
    add(c, {{"BEZEICHNUNG1", "Alt"}, {"ROUNDS", 4}});
    c.edit();
    c.setValue(QStringLiteral("BEZEICHNUNG1"), QStringLiteral("Neu"));
    c.setValue(QStringLiteral("ROUNDS"), 6);
    ASSERT_TRUE(selectionCopy(c, *session));
    EXPECT_EQ(c.state(), Cursor::State::Browse);
    EXPECT_EQ(session->name1(), QStringLiteral("Neu"));
    EXPECT_EQ(session->competition().ROUNDS, 6);
    // Rereading the row shows that the edited name was written to the table, not only handed to
    // the session.
    c.refresh();
    EXPECT_EQ(c.asString(QStringLiteral("BEZEICHNUNG1")), QStringLiteral("Neu"));
}

// The first copy succeeds and fixes known values. The second row has no ROUNDS, so copying it must
// throw ConversionError naming that field.
TEST_F(SelectionCopyTest, EmptyRoundsFailsAfterTheKeyWasTaken) {
    Cursor& c = tdm().T_COMPETITION();
    add(c, {{"BEZEICHNUNG1", "Erster"}, {"ROUNDS", 3}, {"klasse1", "Damen"}});
    ASSERT_TRUE(selectionCopy(c, *session));
    add(c, {{"BEZEICHNUNG1", "Ohne Runden"}, {"klasse1", "Herren"}});
    const qint64 key = c.asInt(QStringLiteral("LFN"));

    try {
        selectionCopy(c, *session);
        // Reaching this line means selectionCopy returned instead of throwing.
        FAIL() << "no ConversionError";
    } catch (const ConversionError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("ROUNDS"))) << e.message().toStdString();
    }
    // The key is taken over before the conversion fails, so the session already points at the new
    // row.
    EXPECT_EQ(session->competitionKey(), key);
    // Everything after the key keeps the earlier values.
    EXPECT_EQ(session->competition().ROUNDS, 3);
    // The earlier name and class stay in place, so a failed copy leaves a key from one row beside
    // values from another.
    EXPECT_EQ(session->name1(), QStringLiteral("Erster"));
    EXPECT_EQ(session->competition().klasse[0], QStringLiteral("Damen"));
}

// Nothing was added before open(), so there is no current row. The copy returns false and the
// session still has no competition.
TEST_F(SelectionCopyTest, NoCurrentRowChangesNothing) {
    Cursor& c = tdm().T_COMPETITION();
    c.open();
    EXPECT_FALSE(selectionCopy(c, *session));
    EXPECT_FALSE(session->hasCompetition());
}

} // namespace
} // namespace tallyvex::test
