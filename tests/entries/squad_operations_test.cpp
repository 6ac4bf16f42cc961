/*
 * Tests the squad operations on competition A's entries: drawing start numbers with seeded
 * DrawingLots, forming squads of k, placing squads of six, clearing one squad field, reorganising
 * for the second day, and reading the squad size typed into a dialog. The fixture writes and reads
 * C_COMPDATA fields directly by SQL, so each test sets its own starting state and checks what was
 * stored. openedList prepares the entries cursor and renumbers it, storing the count in the
 * session as the window does, and each operation takes that cursor. squadsByStartNumber reads T_CD
 * under index I_SS and gives "squad/position" per entry.
 */
#include "data/errors.h"
#include "entries/squad_operations.h"
#include "entries_fixture.h"

#include <QSet>
#include <algorithm>

using namespace tallyvex;
using namespace tallyvex::test;

namespace {

/// Entries of competition A named E01, E02 ... (last-name order is their order), with start
/// numbers and other fields set directly.
class SquadsTest : public EntriesTest {
protected:
    // Without a valid competition key the entries go to competition A. The names are padded to two
    // digits (E01, E02 ...), so text order equals creation order.
    QVector<qint64> addEntries(int n, CompetitionKey competition = 0) {
        QVector<qint64> keys;
        for (int i = 1; i <= n; ++i)
            keys << addEntry(competition.isValid() ? competition : competitionA,
                             QStringLiteral("E%1").arg(i, 2, 10, QLatin1Char('0')),
                             QStringLiteral("Bonn"));
        return keys;
    }
    void set(qint64 entry, const char* field, const QVariant& value) {
        // The field name is pasted into the statement; the value and the key are bound.
        tdm().db().run(QStringLiteral("UPDATE C_COMPDATA SET \"%1\" = ? WHERE AUTOINCREASE = ?")
                           .arg(QLatin1String(field)),
                       {value, entry});
    }
    QVariant get(qint64 entry, const char* field) {
        return tdm().db().scalar(
            QStringLiteral("SELECT \"%1\" FROM C_COMPDATA WHERE AUTOINCREASE = ?")
                .arg(QLatin1String(field)),
            {entry});
    }
    /// The list as the window opens it: last-name order, numbered 1..N.
    Cursor& openedList() {
        Cursor& cd = preparedEntries();
        // renumberEntries numbers the list in its current order and returns the count the session
        // then keeps.
        session->setEntryCount(renumberEntries(cd));
        return cd;
    }
    QVector<qint64> startNumbers(const QVector<qint64>& keys) {
        QVector<qint64> out;
        for (qint64 k : keys)
            out << get(k, "STARTNUMMER").toLongLong();
        return out;
    }
    /// "squad/position" of each entry in start-number order.
    QStringList squadsByStartNumber() {
        QStringList out;
        Cursor& cd = tdm().T_CD();
        // Index I_SS and a refresh make the cursor show the stored values in start-number order.
        cd.setIndexName(QStringLiteral("I_SS"));
        cd.refresh();
        for (cd.first(); !cd.eof(); cd.next())
            out << cd.asString(QStringLiteral("ROTTE")) + QLatin1Char('/') +
                       cd.asString(QStringLiteral("STARTNUMMERNEU"));
        return out;
    }
};

using Drawing = SquadsTest;

TEST_F(Drawing, SmallFieldsGiveDistinctNumbersAndKeepPresets) {
    struct Case {
        int entries;
        int presetEntry; ///< 1-based in last-name order; 0: none
        qint64 preset;
        std::vector<qint64> expected; ///< empty: only distinct, largest = N, preset kept
    } cases[] = {
        {1, 0, 0, {1}},    {2, 0, 0, {2, 1}}, // the running number 1 gets the top number
        {5, 2, 3, {}},     {5, 4, 5, {}}, // a preset N: the top number is not given a second time
        {2, 1, 7, {7, 1}},                // the entry step two would take holds a preset
    };
    // Each case is run under eight seeds on an emptied table, so the fixed expectations must hold
    // whatever the lots draw.
    for (const Case& c : cases) {
        for (quint32 seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
            tdm().db().exec(QStringLiteral("DELETE FROM C_COMPDATA"));
            const QVector<qint64> keys = addEntries(c.entries);
            if (c.presetEntry)
                set(keys[c.presetEntry - 1], "STARTNUMMER", double(c.preset));
            Cursor& cd = openedList();
            DrawingLots lots(seed);
            drawStartNumbers(cd, lots);
            const QVector<qint64> got = startNumbers(keys);
            const std::string what = QStringLiteral("%1 entries, preset %2, seed %3")
                                         .arg(c.entries)
                                         .arg(c.preset)
                                         .arg(seed)
                                         .toStdString();
            if (!c.expected.empty()) {
                EXPECT_EQ(std::vector<qint64>(got.begin(), got.end()), c.expected) << what;
                continue;
            }
            // With no fixed expectation, the numbers must be distinct, the largest must equal the
            // entry count, and the preset must be kept; with 5 entries and a preset of 3 on E02,
            // the others share 1, 2, 4 and 5.
            EXPECT_EQ(QSet<qint64>(got.begin(), got.end()).size(), c.entries) << what;
            EXPECT_EQ(*std::max_element(got.begin(), got.end()), c.entries) << what;
            EXPECT_EQ(got[c.presetEntry - 1], c.preset) << what;
            // After drawing, the cursor is back in I_N order.
            EXPECT_EQ(cd.indexName(), QStringLiteral("I_N"));
        }
    }
}

TEST_F(Drawing, WithoutPresetsIsARepeatablePermutationOfTheCompetitionOnly) {
    const QVector<qint64> keys = addEntries(20);
    const qint64 other = addEntry(competitionB, QStringLiteral("Anders"), QStringLiteral("Köln"));
    Cursor& cd = openedList();
    QVector<qint64> first;
    for (int run = 0; run < 2; ++run) {
        // Each run clears the numbers and draws with the same seed, so the second run must repeat
        // the first exactly, and sorted the numbers are 1 to 20.
        DrawingLots lots(4711);
        tdm().db().exec(QStringLiteral("UPDATE C_COMPDATA SET STARTNUMMER = NULL"));
        const SquadingSummary s = drawStartNumbers(cd, lots);
        EXPECT_EQ(s.numbersGiven, 20);
        QVector<qint64> got = startNumbers(keys);
        if (run == 0)
            first = got;
        else
            EXPECT_EQ(got, first) << "the same seed draws the same numbers";
        std::sort(got.begin(), got.end());
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(got[i], i + 1);
    }
    EXPECT_TRUE(get(other, "STARTNUMMER").isNull()) << "another competition is left alone";
    // The walk ends with the cursor on its first record.
    EXPECT_EQ(cd.recNo(), 0) << "the list ends on its first entry";
}

TEST_F(Drawing, NoEntriesChangeNothing) {
    // All three entries are in competition B, so A's list is empty.
    addEntries(3, competitionB);
    Cursor& cd = openedList();
    DrawingLots lots(1);
    EXPECT_EQ(drawStartNumbers(cd, lots).entries, 0);
    EXPECT_EQ(positionSquadsOfSix(cd, lots).entries, 0);
    EXPECT_EQ(tdm().db().scalar(QStringLiteral("SELECT count(*) FROM C_COMPDATA WHERE "
                                               "STARTNUMMER IS NOT NULL OR ROTTE IS NOT NULL")),
              QVariant(0));
    // Even with nothing to do, the cursor's controls are enabled again afterwards.
    EXPECT_FALSE(cd.controlsDisabled());
}

using Squading = SquadsTest;

TEST_F(Squading, SquadsOfKInStartNumberOrderClearPositions) {
    const QVector<qint64> keys = addEntries(13);
    // Start numbers in reverse of last-name order, every position set.
    for (int i = 0; i < keys.size(); ++i) {
        set(keys[i], "STARTNUMMER", double(13 - i));
        set(keys[i], "STARTNUMMERNEU", 4.0);
    }
    struct Case {
        int k;
        QList<int> sizes;
    } cases[] = {{6, {6, 6, 1}}, {4, {4, 4, 4, 1}}, {1, QList<int>(13, 1)}};
    for (const Case& c : cases) {
        Cursor& cd = openedList();
        ASSERT_TRUE(everyEntryHasAStartNumber(cd));
        EXPECT_EQ(formSquads(cd, c.k).squads, c.sizes.size());
        QList<int> sizes;
        int expectedSquad = 1;
        // In start-number order the squad number only rises, one step at a time, and each position
        // after the slash is empty.
        for (const QString& sp : squadsByStartNumber()) {
            const int squad = sp.section(QLatin1Char('/'), 0, 0).toInt();
            EXPECT_TRUE(sp.endsWith(QLatin1Char('/'))) << "position cleared: " << sp.toStdString();
            if (squad != expectedSquad) {
                EXPECT_EQ(squad, expectedSquad + 1) << "squads follow start numbers";
                expectedSquad = squad;
            }
            if (sizes.size() < squad)
                sizes << 0;
            ++sizes[squad - 1];
        }
        EXPECT_EQ(sizes, c.sizes) << "k = " << c.k;
    }
    // The start number 1 belongs to the last entry by name; it shoots in squad 1.
    EXPECT_EQ(get(keys.last(), "ROTTE").toInt(), 1);
    // A squad size of 7 is out of range and throws.
    EXPECT_THROW(formSquads(tdm().T_CD(), 7), RangeError);
}

TEST_F(Squading, AMissingStartNumberStopsBeforeAnythingChanges) {
    const QVector<qint64> keys = addEntries(3);
    set(keys[0], "STARTNUMMER", 1.0);
    set(keys[1], "STARTNUMMER", 0.0);
    set(keys[2], "STARTNUMMER", 2.0);
    set(keys[2], "ROTTE", 5);
    EXPECT_FALSE(everyEntryHasAStartNumber(openedList()));
    // The check only reports; the squad of the third entry keeps its 5.
    EXPECT_EQ(get(keys[2], "ROTTE").toInt(), 5);
}

TEST_F(Squading, SquadsOfSixGivePositionsAndFillGaps) {
    const QVector<qint64> keys = addEntries(8);
    for (int i = 0; i < 8; ++i) {
        set(keys[i], "STARTNUMMER", double(i + 1));
        set(keys[i], "ROTTE", 9); // earlier squads are overwritten
    }
    DrawingLots lots(3);
    positionSquadsOfSix(openedList(), lots);
    // Eight entries in number order fill squad 1 at positions 1 to 6 and squad 2 at positions 1
    // and 2.
    EXPECT_EQ(squadsByStartNumber(),
              (QStringList{"1/1", "1/2", "1/3", "1/4", "1/5", "1/6", "2/1", "2/2"}));

    // Two entries lose their numbers and one holds a preset: the gaps get free numbers.
    set(keys[2], "STARTNUMMER", QVariant());
    set(keys[5], "STARTNUMMER", 0.0);
    set(keys[7], "STARTNUMMER", 40.0);
    positionSquadsOfSix(openedList(), lots);
    const QVector<qint64> got = startNumbers(keys);
    EXPECT_EQ(QSet<qint64>(got.begin(), got.end()).size(), 8);
    EXPECT_EQ(got[7], 40);
    // The entries with missing numbers get new ones within 1 to 7 that no other entry holds.
    EXPECT_TRUE(got[2] >= 1 && got[2] <= 7 && got[5] >= 1 && got[5] <= 7);
    // 40 is the highest number, so E08 comes last, at squad 2 position 2.
    EXPECT_EQ(squadsByStartNumber().last(), QStringLiteral("2/2")) << "the preset 40 is last";
}

TEST(SquadSizeDialogText, OnlyOneToSixIsTaken) {
    // Only 1 to 6 are taken, with spaces trimmed; 7 and 0 give no value, while text that is no
    // number, or an empty string, throws ConversionError.
    EXPECT_EQ(squadSizeFromText(QStringLiteral("6"), false), 6);
    EXPECT_EQ(squadSizeFromText(QStringLiteral(" 1 "), false), 1);
    EXPECT_EQ(squadSizeFromText(QStringLiteral("7"), false), std::nullopt);
    EXPECT_EQ(squadSizeFromText(QStringLiteral("0"), false), std::nullopt);
    EXPECT_THROW(squadSizeFromText(QStringLiteral("x"), false), ConversionError);
    EXPECT_THROW(squadSizeFromText(QString(), false), ConversionError);
    try {
        squadSizeFromText(QStringLiteral("abc"), true);
        ADD_FAILURE() << "letters are no number";
    } catch (const ConversionError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("'abc' is not a valid integer value."));
    }
}

using Clearing = SquadsTest;

TEST_F(Clearing, EmptiesOneFieldOfTheCompetitionOnly) {
    const QVector<qint64> keys = addEntries(3);
    const qint64 other = addEntry(competitionB, QStringLiteral("Anders"), QStringLiteral("Köln"));
    // Each case clears a different field of the three.
    const struct {
        SquadField field;
        const char* cleared;
    } cases[] = {{SquadField::StartNumbers, "STARTNUMMER"},
                 {SquadField::SquadPositions, "STARTNUMMERNEU"},
                 {SquadField::Squads, "ROTTE"}};
    for (const auto& c : cases) {
        // Before each case all three fields are reset on A's entries and on B's entry, so every
        // clear starts from the same state.
        for (qint64 k : keys + QVector<qint64>{other}) {
            set(k, "STARTNUMMER", 0.0); // a 0 is emptied too
            set(k, "STARTNUMMERNEU", 2.0);
            set(k, "ROTTE", 3);
        }
        QList<qint64> reported;
        // The call returns 3 and calls back once for each cleared entry of competition A.
        EXPECT_EQ(clearSquadField(openedList(), c.field, [&](qint64 key) { reported << key; }), 3);
        EXPECT_EQ(reported.size(), 3);
        for (qint64 k : keys)
            for (const char* field : {"STARTNUMMER", "STARTNUMMERNEU", "ROTTE"})
                EXPECT_EQ(get(k, field).isNull(), qstrcmp(field, c.cleared) == 0)
                    << c.cleared << " / " << field;
        EXPECT_FALSE(get(other, c.cleared).isNull());
    }
}

TEST_F(Clearing, AWalkFailingHalfwayChangesNothingAndLeavesTheListUsable) {
    const QVector<qint64> keys = addEntries(4);
    for (qint64 k : keys)
        set(k, "ROTTE", 2);
    Cursor& cd = openedList();
    int seen = 0;
    // The callback throws on the third entry, partway through the walk.
    EXPECT_THROW(clearSquadField(cd, SquadField::Squads,
                                 [&](qint64) {
                                     if (++seen == 3)
                                         throw StorageError(QStringLiteral("disk full"));
                                 }),
                 StorageError);
    // The throw undoes the whole clear: each squad is still 2, no transaction is left open, and
    // the cursor is usable and shows the stored value.
    for (qint64 k : keys)
        EXPECT_EQ(get(k, "ROTTE").toInt(), 2);
    EXPECT_FALSE(cd.controlsDisabled());
    EXPECT_EQ(tdm().db().transactionDepth(), 0);
    cd.first();
    EXPECT_EQ(cd.asInt(QStringLiteral("ROTTE")), 2) << "the cursor shows what is stored";
}

using Reorganisation = SquadsTest;

TEST_F(Reorganisation, NumbersByResultAndSquadsTheWeakestFirst) {
    const QVector<qint64> keys = addEntries(8);
    // Totals; the two 90s differ in R8, the two 70s in R1 only.
    const int totals[] = {95, 90, 90, 70, 70, 60, 50, 40};
    const int r8[] = {20, 17, 19, 15, 15, 10, 10, 10};
    const int r1[] = {25, 20, 20, 10, 12, 10, 10, 10};
    for (int i = 0; i < 8; ++i) {
        set(keys[i], "TOTAL", totals[i]);
        set(keys[i], "R8", r8[i]);
        set(keys[i], "R1", r1[i]);
        set(keys[i], "STARTNUMMER", double(i + 1));
        set(keys[i], "STARTNUMMERNEU", 3.0);
    }
    DrawingLots lots(9);
    reorganiseSecondDay(openedList(), lots);
    // Start numbers run from weakest to best: E08 (40) gets 1, E07 2, E06 3, E04 4, E05 5, E02 6,
    // E03 7, and E01, the best, gets 8.
    EXPECT_EQ(startNumbers(keys), (QVector<qint64>{8, 6, 7, 4, 5, 3, 2, 1}));
    // Start numbers 1..6 (the weakest) shoot in squad 1, the best two in squad 2.
    EXPECT_EQ(get(keys[0], "ROTTE").toInt(), 2);
    EXPECT_EQ(get(keys[0], "STARTNUMMERNEU").toInt(), 2);
    EXPECT_EQ(get(keys[7], "ROTTE").toInt(), 1);
    EXPECT_EQ(get(keys[7], "STARTNUMMERNEU").toInt(), 1);
}

} // namespace
