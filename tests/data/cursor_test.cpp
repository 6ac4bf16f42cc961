/*
 * Exercises Cursor, a navigable and editable view over one schema table. The tests cover named
 * orders, filters, master links, range checks, key numbering, change signals, rows changed by
 * other writers, and behaviour under rolled-back transactions. The usual sequence is: construct on
 * a database and table, optionally set an index name or filter, open, then move, or append or
 * edit, set values, and post or cancel. Most tests use TempDb's db with the add and column
 * helpers. Those that need the linked cursors open their own database through TDM and take T_CD,
 * T_TEAMS, T_TEAM2 or a private cursor from it.
 */
#include "data/collation.h"
#include "data/errors.h"
#include "data/sql_text.h"
#include "data/values.h"
#include "test_db.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <functional>

using namespace tallyvex;
using tallyvex::test::TempDb;

using CursorTest = TempDb;

TEST_F(CursorTest, EveryTableIsCreatedWithItsFieldsInOrder) {
    for (const auto& t : schemaTables()) {
        SCOPED_TRACE(t.name.toStdString());
        Statement& st =
            db->prepare(QStringLiteral("PRAGMA table_info(%1)").arg(sql::ident(t.name)));
        QStringList names;
        while (st.step())
            names << st.column(1).toString();
        EXPECT_EQ(names, t.storedColumns());
    }
    // Fields keep their declared positions in tableDef too: field 3 and the last field are fixed
    // names.
    EXPECT_EQ(tableDef(QStringLiteral("C_COL")).fields[3].name, QStringLiteral("A01COL"));
    EXPECT_EQ(tableDef(QStringLiteral("C_COL")).fields.back().name, QStringLiteral("A12SQ"));
}

TEST_F(CursorTest, EmptyValuesReadAsZeroEmptyFalseAndDayZero) {
    Cursor c(*db, QStringLiteral("C_COMPETE"));
    c.open();
    // A row appended with no values at all, so every field is NULL.
    add(c, {});
    EXPECT_TRUE(c.isNull(QStringLiteral("ROUNDS")));
    EXPECT_EQ(c.asInt(QStringLiteral("ROUNDS")), 0);
    EXPECT_EQ(c.asFloat(QStringLiteral("Nenngeld")), 0.0);
    EXPECT_EQ(c.asString(QStringLiteral("MODE")), QString());
    EXPECT_FALSE(c.asBool(QStringLiteral("REDO")));
    // A NULL date reads as the day-zero date and not as an invalid date, so date arithmetic on
    // empty fields still works.
    EXPECT_EQ(c.asDate(QStringLiteral("DATUM1")).year(), 1899);
    EXPECT_EQ(c.asDateTime(QStringLiteral("Zeit1")), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
}

TEST_F(CursorTest, OrderNamesIgnoreCaseAndUnknownOnesAreRefused) {
    Cursor c(*db, QStringLiteral("C_SHOOTERS"));
    c.open();
    for (const char* n : {"Zorn", "ärmel", "Adler", "müller", "Maier", "Öztürk", "Ober"})
        add(c, {{"Nachname", n}});
    // Index names are matched ignoring case, and indexName reports the name as declared, not as
    // passed.
    c.setIndexName(QStringLiteral("I_Nachname"));
    const QStringList a = column(c, "Nachname");
    c.setIndexName(QStringLiteral("I_NACHNAME"));
    EXPECT_EQ(column(c, "Nachname"), a);
    // Order is by surname ignoring case, with umlauts beside their base letter: ärmel follows
    // Adler, and Öztürk follows Ober.
    EXPECT_EQ(a, (QStringList{"Adler", "ärmel", "Maier", "müller", "Ober", "Öztürk", "Zorn"}));
    EXPECT_EQ(c.indexName(), QStringLiteral("I_Nachname"));
    EXPECT_THROW(c.setIndexName(QStringLiteral("I_NOPE")), StorageError);
    // An empty name drops the order; rows come in natural order, so Zorn, added first, leads.
    c.setIndexName(QString());
    EXPECT_EQ(column(c, "Nachname").first(), QStringLiteral("Zorn")); // natural order
}

TEST_F(CursorTest, EqualTotalsAreDecidedByTheLaterRounds) {
    Cursor c(*db, QStringLiteral("C_COMPDATA"));
    c.open();
    // Same TOTAL 70; B has more hits in R3, A beats C in R2 with R3 equal.
    add(c, {{"NACHNAME", "A"}, {"TOTAL", 70}, {"R1", 25}, {"R2", 23}, {"R3", 22}});
    add(c, {{"NACHNAME", "B"}, {"TOTAL", 70}, {"R1", 23}, {"R2", 23}, {"R3", 24}});
    add(c, {{"NACHNAME", "C"}, {"TOTAL", 70}, {"R1", 26}, {"R2", 22}, {"R3", 22}});
    add(c, {{"NACHNAME", "D"}, {"TOTAL", 71}});
    add(c, {{"NACHNAME", "E"}}); // no results yet: counts as 0
    add(c, {{"NACHNAME", "F"}, {"TOTAL", 0}});
    c.setIndexName(QStringLiteral("I_TOTAL"));
    EXPECT_EQ(column(c, "NACHNAME"), (QStringList{"D", "B", "A", "C", "E", "F"}));
    // Another order over the same rows puts the rows with no total or 0 ahead of those with 70.
    c.setIndexName(QStringLiteral("kugel"));
    EXPECT_EQ(column(c, "NACHNAME"), (QStringList{"D", "E", "F", "B", "A", "C"}));
}

TEST_F(CursorTest, KeysAreNeverHandedOutTwiceButEmptyingRestartsAtOne) {
    Cursor comps(*db, QStringLiteral("C_COMPETE"));
    comps.open();
    for (int i = 0; i < 3; ++i)
        add(comps, {{"MODE", i}});
    comps.last();
    // LFN numbers the rows from 1, so the third row carries 3.
    EXPECT_EQ(comps.asInt(QStringLiteral("LFN")), 3);
    comps.remove();
    add(comps, {{"MODE", "new"}});
    // Removing the row with the highest key does not free that key: the next row gets 4, not 3.
    EXPECT_EQ(comps.asInt(QStringLiteral("LFN")), 4);

    Cursor stats(*db, QStringLiteral("c_stat"));
    stats.open();
    add(stats, {{"KLASSE", "Herren"}});
    add(stats, {{"KLASSE", "Damen"}});
    // The cursor is closed around emptyTable and reopened. After emptying, numbering restarts, so
    // the first new row gets 1.
    stats.close();
    stats.emptyTable();
    stats.open();
    EXPECT_TRUE(stats.isEmpty());
    add(stats, {{"KLASSE", "Junioren"}});
    EXPECT_EQ(stats.asInt(QStringLiteral("LFN")), 1);
}

TEST_F(CursorTest, RangesRefuseTheValueAndKeepTheEditOpen) {
    Cursor comps(*db, QStringLiteral("C_COMPETE"));
    comps.open();
    comps.append();
    comps.setValue(QStringLiteral("ROUNDSDAY1"), 3);
    // A refused value throws RangeError but leaves the row in Insert with the previous value 3, so
    // the user can correct it.
    EXPECT_THROW(comps.setValue(QStringLiteral("ROUNDSDAY1"), 11), RangeError);
    EXPECT_EQ(comps.state(), Cursor::State::Insert);
    EXPECT_EQ(comps.asInt(QStringLiteral("ROUNDSDAY1")), 3);
    // The limit belongs to the field: ROUNDSDAY4 accepts the 11 that ROUNDSDAY1 refused.
    comps.setValue(QStringLiteral("ROUNDSDAY4"), 11);
    comps.post();
    EXPECT_EQ(comps.asInt(QStringLiteral("ROUNDSDAY4")), 11);

    // The squad range holds on the shared entry cursor only.
    TDM dm(Database::open(dir.filePath(QStringLiteral("other.db"))));
    Cursor& shared = dm.T_CD();
    shared.open();
    shared.append();
    EXPECT_THROW(shared.setValue(QStringLiteral("ROTTE"), 10000), RangeError);
    shared.setValue(QStringLiteral("ROTTE"), 9999);
    shared.post();
    // A private cursor over the same table has no squad limit. It edits the row the shared cursor
    // posted and stores 10000.
    auto t44 = dm.privateCursor(QStringLiteral("C_COMPDATA"), QStringLiteral("t44"));
    t44->open();
    t44->edit();
    t44->setValue(QStringLiteral("ROTTE"), 10000);
    t44->post();
    EXPECT_EQ(t44->asInt(QStringLiteral("ROTTE")), 10000);
}

TEST_F(CursorTest, EditingCutsTextsCancelsAndPostsOnlyWhenAsked) {
    Cursor c(*db, QStringLiteral("C_COMPDATA"));
    c.open();
    c.post(); // nothing being edited: nothing happens
    EXPECT_TRUE(c.isEmpty());
    add(c, {{"NACHNAME", QStringLiteral("Ein sehr langer Nachname mit Überlänge")}});
    // Texts are cut to the field width on storing: the long surname keeps its first 25 characters.
    EXPECT_EQ(c.asString(QStringLiteral("NACHNAME")).size(), 25);
    c.edit();
    c.setValue(QStringLiteral("NACHNAME"), QStringLiteral("Anders"));
    c.cancel();
    c.refresh();
    EXPECT_TRUE(c.asString(QStringLiteral("NACHNAME")).startsWith(QStringLiteral("Ein sehr")));
    // setValue outside Edit or Insert throws, and so does reading a field the table does not have.
    EXPECT_THROW(c.setValue(QStringLiteral("NACHNAME"), QStringLiteral("x")), StorageError);
    EXPECT_THROW(c.value(QStringLiteral("NOFIELD")), StorageError);
}

TEST_F(CursorTest, LocateIsExactAndFindNearestUsesTheFirstKey) {
    Cursor c(*db, QStringLiteral("C_SHOOTERS"));
    c.open();
    for (const char* n : {"Meyer", "meier", "Mayer", "Schulz", "Abt"})
        add(c, {{"Nachname", n}, {"WK_VERBANDSNUMMER", n}});
    // Under I_Nachname the rows run Abt, Mayer, meier, Meyer, Schulz.
    c.setIndexName(QStringLiteral("I_Nachname"));

    EXPECT_TRUE(c.locate(QStringLiteral("Nachname"), QStringLiteral("meier")));
    EXPECT_EQ(c.asString(QStringLiteral("Nachname")), QStringLiteral("meier"));
    // recNo counts from 0, so meier, third in the order, is at 2.
    EXPECT_EQ(c.recNo(), 2);
    // locate compares exactly, case included; on a miss the cursor stays where it was.
    EXPECT_FALSE(c.locate(QStringLiteral("Nachname"), QStringLiteral("MEIER")));
    EXPECT_EQ(c.asString(QStringLiteral("Nachname")), QStringLiteral("meier")); // no move
    // The text "4" matches the numeric key 4, which is Schulz, the fourth row added; "vier"
    // matches nothing.
    EXPECT_TRUE(c.locate(QStringLiteral("Autoincrease"), QStringLiteral("4")));
    EXPECT_EQ(c.asString(QStringLiteral("Nachname")), QStringLiteral("Schulz"));
    EXPECT_FALSE(c.locate(QStringLiteral("Autoincrease"), QStringLiteral("vier")));

    // findNearest searches the first key field of the order, ignoring case. It lands on the first
    // row not before the text: Mayer sorts before "ME", and meier does not.
    EXPECT_TRUE(c.findNearest(QStringLiteral("ME")));
    EXPECT_EQ(c.asString(QStringLiteral("Nachname")), QStringLiteral("meier"));
    // An empty text lands on the first row.
    EXPECT_TRUE(c.findNearest(QString()));
    EXPECT_EQ(c.recNo(), 0);
    // A text past every row returns false and leaves the cursor on the last row.
    EXPECT_FALSE(c.findNearest(QStringLiteral("Zz")));
    EXPECT_EQ(c.asString(QStringLiteral("Nachname")), QStringLiteral("Schulz"));
}

// Walks along an order meet every row where an independent sort puts it: forwards, backwards,
// and on from jumps far into the rows, across the chunks the rows are fetched in.
TEST_F(CursorTest, LongWalksMeetEveryRowInItsPlace) {
    using Row = QVariantList; // the row id, then the drawn values
    // NULL counts as 0 and as an empty text, which is how the cursor orders empty fields.
    const auto num = [](const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); };
    const auto text = [](const QVariant& v) { return v.isNull() ? QString() : v.toString(); };
    const auto cmp = [](auto a, auto b) { return a < b ? -1 : (b < a ? 1 : 0); };
    const QStringList lastNames{"Müller", "Mueller", "müller", "Muller", "Möller", "Moller",
                                "Ärmel",  "armel",   "Öztürk", "Ozturk", "Straße", "STRASSE",
                                "Zoë",    "zoe",     "Abt",    "",       "Übel",   "ubel"};
    const QStringList firstNames{"Jörg", "jorg", "Anna", "", "Ölaf"};

    struct Order {
        const char* table;
        const char* index;
        QStringList fields;
        std::function<Row(QRandomGenerator&)> draw;
        // Row index 0 holds the id, so the drawn fields start at index 1.
        std::function<int(const Row&, const Row&)> compare; // the order, ties left to the id
        bool oneCompetition;
    };
    const Order orders[] = {
        {"C_COMPDATA",
         "I_NN",
         {"INOREF", "NUMBER"},
         [](QRandomGenerator& r) {
             // About one row in ten belongs to competition 13 and is filtered out. About one in
             // twenty has no NUMBER, which sorts as 0.
             return Row{r.bounded(10) == 0 ? 13 : 12,
                        r.bounded(20) == 0 ? QVariant() : QVariant(int(r.bounded(400)))};
         },
         [&](const Row& a, const Row& b) { return cmp(num(a[2]), num(b[2])); },
         true},
        {"C_COMPDATA",
         "I_TOTAL",
         {"TOTAL", "R1", "R2", "R3", "R4", "R5", "R6", "R7", "R8"},
         [](QRandomGenerator& r) {
             // Totals from 0 to 5 and rounds from 0 to 2, with frequent NULLs, force long runs of
             // ties that only the later rounds, or the id, can break.
             Row v{r.bounded(8) == 0 ? QVariant() : QVariant(int(r.bounded(6)))};
             for (int i = 0; i < 8; ++i)
                 v << (r.bounded(4) == 0 ? QVariant() : QVariant(int(r.bounded(3))));
             return v;
         },
         [&](const Row& a, const Row& b) {
             // Descending by the total, then by the later rounds (R8 first).
             for (int i : {1, 9, 8, 7, 6, 5, 4, 3, 2})
                 if (const int c = cmp(num(b[i]), num(a[i])))
                     return c;
             return 0;
         },
         false},
        {"C_SHOOTERS",
         "I_Nachname",
         {"Nachname", "Vorname"},
         [&](QRandomGenerator& r) {
             const QString last = lastNames[int(r.bounded(lastNames.size()))];
             const QString first = firstNames[int(r.bounded(firstNames.size()))];
             // Empty names are stored as NULL. The name lists mix case, umlauts and their
             // spelled-out forms, so many pairs compare equal and fall back to the id.
             return Row{last.isEmpty() ? QVariant() : QVariant(last),
                        first.isEmpty() ? QVariant() : QVariant(first)};
         },
         [&](const Row& a, const Row& b) {
             if (const int c = compareIgnoringCase(text(a[1]), text(b[1])))
                 return c;
             return compareIgnoringCase(text(a[2]), text(b[2]));
         },
         false},
    };

    // A fixed seed makes the drawn rows, and so any failure, repeat from run to run.
    QRandomGenerator rng(4711);
    for (const Order& o : orders) {
        SCOPED_TRACE(o.index);
        const QString table = QString::fromLatin1(o.table);
        // Each order starts from an empty table, so rows left by the previous order cannot mix in.
        db->run(QStringLiteral("DELETE FROM %1").arg(sql::ident(table)));
        std::vector<Row> rows;
        {
            // One transaction around the 3000 inserts keeps the setup fast.
            Transaction tx(*db);
            QStringList marks;
            for (int i = 0; i < o.fields.size(); ++i)
                marks << QStringLiteral("?");
            const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                       .arg(sql::ident(table), o.fields.join(QLatin1Char(',')),
                                            marks.join(QLatin1Char(',')));
            for (int i = 0; i < 3000; ++i) {
                const Row values = o.draw(rng);
                db->run(insert, values);
                rows.push_back(Row{db->lastInsertRowId()} + values);
            }
            tx.commit();
        }
        if (o.oneCompetition)
            std::erase_if(rows, [](const Row& r) { return r[1].toInt() != 12; });
        // Rows were pushed in insertion order, so the stable sort leaves ties in id order, the tie
        // rule the cursor is expected to keep.
        std::stable_sort(rows.begin(), rows.end(),
                         [&](const Row& a, const Row& b) { return o.compare(a, b) < 0; });
        QVector<qint64> expected;
        for (const Row& r : rows)
            expected << r[0].toLongLong();
        const int n = int(expected.size());

        Cursor c(*db, table);
        if (o.oneCompetition) {
            c.setFilter(competitionFilter(12));
            c.setFiltered(true);
        }
        c.setIndexName(QString::fromLatin1(o.index));
        c.open();
        ASSERT_EQ(c.recordCount(), n);
        int i = 0;
        // A walk from first to eof visits every row in expected order; the count check below shows
        // none was skipped.
        for (c.first(); !c.eof(); c.next(), ++i)
            ASSERT_EQ(c.currentRowId(), expected[i]) << "forwards at " << i;
        EXPECT_EQ(i, n);
        i = n - 1;
        // The same walk backwards from last must stop exactly at bof with i at -1.
        for (c.last(); !c.bof(); c.prior(), --i)
            ASSERT_EQ(c.currentRowId(), expected[i]) << "backwards at " << i;
        EXPECT_EQ(i, -1);

        // Jumps by position and by key, each followed by steps back and forth across the edges
        // of what was fetched around the row jumped to.
        const QString key = table == QLatin1String("C_SHOOTERS") ? QStringLiteral("Autoincrease")
                                                                 : QStringLiteral("AUTOINCREASE");
        // Even jumps go by position with moveTo and odd ones by key with locate. Each jump steps
        // back up to 299 rows and on up to 599, stopping at the ends, so the walk crosses the
        // edges of the rows fetched around the target.
        for (int jump = 0; jump < 16; ++jump) {
            int row = int(rng.bounded(n));
            if (jump % 2 == 0)
                ASSERT_TRUE(c.moveTo(row));
            else
                ASSERT_TRUE(c.locate(key, expected[row]));
            ASSERT_EQ(c.currentRowId(), expected[row]) << "jump to " << row;
            const int back = int(rng.bounded(300));
            for (int s = 0; s < back && row > 0; ++s, --row) {
                c.prior();
                ASSERT_EQ(c.currentRowId(), expected[row - 1]) << "back to " << row - 1;
            }
            EXPECT_EQ(c.recNo(), row);
            const int on = int(rng.bounded(600));
            for (int s = 0; s < on && row < n - 1; ++s, ++row) {
                c.next();
                ASSERT_EQ(c.currentRowId(), expected[row + 1]) << "on to " << row + 1;
            }
            EXPECT_EQ(c.recNo(), row);
            const int other = int(rng.bounded(n));
            // rowIdAt reads a row anywhere in the order, checked against the expected list.
            EXPECT_EQ(c.rowIdAt(other), expected[other]) << "row " << other;
        }
        // Positions run from 0 to n-1, so moveTo(n) fails.
        EXPECT_FALSE(c.moveTo(n));
    }
}

TEST_F(CursorTest, ChangingTheOrderKeyOfTheCurrentRowMovesItThere) {
    Cursor c(*db, QStringLiteral("C_COMPDATA"));
    c.open();
    for (const char* n : {"Adam", "Berg", "Conrad"})
        add(c, {{"NACHNAME", n}, {"INOREF", 1}});
    c.setIndexName(QStringLiteral("I_N"));
    c.first();
    c.edit();
    c.setValue(QStringLiteral("NACHNAME"), QStringLiteral("Zeller"));
    c.post();
    // Under I_N, renaming Adam to Zeller moves the row behind Berg and Conrad, to position 2, and
    // the cursor follows it.
    EXPECT_EQ(c.recNo(), 2);
    EXPECT_EQ(c.asString(QStringLiteral("NACHNAME")), QStringLiteral("Zeller"));
    // A filtered-out row leaves the view; the cursor stays near its place.
    c.setFilter(competitionFilter(1));
    c.setFiltered(true);
    c.first();
    c.edit();
    // The first row is now Berg. Giving it competition 2 takes it out of the filter, so two rows
    // remain, and the cursor falls on Conrad, which took Berg's position.
    c.setValue(QStringLiteral("INOREF"), 2);
    c.post();
    EXPECT_EQ(c.recordCount(), 2);
    EXPECT_EQ(c.asString(QStringLiteral("NACHNAME")), QStringLiteral("Conrad"));
}

TEST_F(CursorTest, TwoCursorsSeeEachOthersChangesAfterARefresh) {
    Cursor a(*db, QStringLiteral("C_Classes"));
    Cursor b(*db, QStringLiteral("C_Classes"), QStringLiteral("other"));
    a.open();
    b.open();
    add(a, {{"Klasse", "Herren"}});
    // Cursor b holds the rows it fetched, so a's new row shows only after b refreshes.
    EXPECT_TRUE(b.isEmpty());
    b.refresh();
    EXPECT_EQ(b.asString(QStringLiteral("Klasse")), QStringLiteral("Herren"));
    b.edit(); // reads the stored row afresh
    b.setValue(QStringLiteral("Altervon"), 18);
    b.post();
    a.refresh();
    EXPECT_EQ(a.asInt(QStringLiteral("Altervon")), 18);
}

// Scores stored by another writer: rows listed by name keep their places and only the values
// are read again; rows listed by the changed field are read again in their new order.
TEST_F(CursorTest, RowsStoredElsewhereKeepTheirPlacesUnlessTheOrderDependsOnThem) {
    Cursor c(*db, QStringLiteral("C_COMPDATA"));
    c.open();
    for (const char* n : {"Adam", "Berg", "Conrad"})
        add(c, {{"NACHNAME", n}, {"INOREF", 1}});
    c.setIndexName(QStringLiteral("I_N"));
    c.first(); // Adam
    // rowsChanged signals that the rows must be listed again; rowValuesChanged signals that only
    // the values of the listed ids changed.
    QSignalSpy rows(&c, &Cursor::rowsChanged);
    QSignalSpy values(&c, &Cursor::rowValuesChanged);
    db->run(QStringLiteral("UPDATE C_COMPDATA SET R1 = 20"));
    const QVector<qint64> all{1, 2, 3};
    // R1 plays no part in the I_N order, so the rows keep their places. Only values are reread,
    // signalled once with all three ids.
    c.rowsStoredElsewhere(all, {QStringLiteral("R1")});
    EXPECT_EQ(rows.size(), 0);
    ASSERT_EQ(values.size(), 1);
    EXPECT_EQ(values[0][0].value<QVector<qint64>>(), all);
    // Row id 2 (Berg) is still at position 1.
    EXPECT_EQ(c.positionOfFetched(2), 1);
    EXPECT_EQ(c.asInt(QStringLiteral("R1")), 20) << "the current row's values are read again";
    EXPECT_EQ(c.valueAt(2, c.table().fieldIndex(QStringLiteral("R1"))).toInt(), 20);

    db->run(QStringLiteral("UPDATE C_COMPDATA SET NACHNAME = 'Aaron' WHERE rowid = 3"));
    // The name is part of the order, so the rows are listed again. Aaron moves to position 0, and
    // the current row Adam moves to position 1.
    c.rowsStoredElsewhere({3}, {QStringLiteral("NACHNAME")});
    EXPECT_EQ(rows.size(), 1);
    EXPECT_EQ(c.recNo(), 1) << "the current row stays current in its new place";
    EXPECT_EQ(c.valueAt(0, c.table().fieldIndex(QStringLiteral("NACHNAME"))).toString(),
              QStringLiteral("Aaron"));
}

TEST_F(CursorTest, MemberRowsFollowTheCurrentTeamAndCarryItsKey) {
    TDM dm(Database::open(dir.filePath(QStringLiteral("teams.db"))));
    Cursor& teams = dm.T_TEAMS();
    Cursor& members = dm.T_TEAM2();
    teams.open();
    members.open();
    for (int i = 1; i <= 7; ++i)
        add(teams, {{"TEAMNAME", QStringLiteral("Team %1").arg(i)}});
    ASSERT_EQ(teams.asInt(QStringLiteral("LFN")), 7);
    add(members, {{"NACHNAME", "Huber"}});
    // A new member takes the current team's LFN as its INOREF.
    EXPECT_EQ(members.asInt(QStringLiteral("INOREF")), 7);
    teams.locate(QStringLiteral("LFN"), 3);
    // Moving the team cursor to team 3 narrows the members to that team, which has none yet.
    EXPECT_TRUE(members.isEmpty());
    add(members, {{"NACHNAME", "Kurz"}});
    add(members, {{"NACHNAME", "Lang"}});
    teams.locate(QStringLiteral("LFN"), 7);
    EXPECT_EQ(column(members, "NACHNAME"), QStringList{QStringLiteral("Huber")});
    teams.locate(QStringLiteral("LFN"), 3);
    EXPECT_EQ(members.recordCount(), 2);
}

TEST_F(CursorTest, NotificationsWaitWhileControlsAreDisabled) {
    Cursor c(*db, QStringLiteral("C_COMPDATA"));
    c.open();
    QSignalSpy rows(&c, &Cursor::rowsChanged);
    QSignalSpy fields(&c, &Cursor::fieldChanged);
    // While controls are disabled, row notifications are held back.
    c.disableControls();
    for (int i = 0; i < 5; ++i)
        add(c, {{"R1", i}});
    EXPECT_EQ(rows.count(), 0);
    EXPECT_EQ(fields.count(), 5); // field handlers are not held back
    c.enableControls();
    // The five held-back row notifications arrive as a single one when controls are enabled again.
    EXPECT_EQ(rows.count(), 1);
    // fieldChanged carries the name of the field that changed.
    EXPECT_EQ(fields.first().first().toString(), QStringLiteral("R1"));
}

TEST_F(CursorTest, ClosedCursorsRefuseToBeRead) {
    Cursor c(*db, QStringLiteral("C_COMPDATA"));
    EXPECT_FALSE(c.isOpen());
    // Every move and read on a closed cursor throws StorageError.
    EXPECT_THROW(c.first(), StorageError);
    EXPECT_THROW(c.asInt(QStringLiteral("TOTAL")), StorageError);
}

// Whatever makes a cursor read its rows again first stores what was typed into its row, as
// moving off the row does; a new member row typed before the team changes is stored too.
TEST_F(CursorTest, ReadingTheRowsAgainStoresWhatWasTyped) {
    enum class Typed { IntoRow, IntoNewRow };
    struct Case {
        const char* what;
        Typed typed;
        std::function<void(Cursor& entries, Cursor& teams, Cursor& members)> requery;
        bool onMembers;
    };
    const Case cases[] = {
        {"clearFilter", Typed::IntoRow, [](Cursor& e, Cursor&, Cursor&) { e.clearFilter(); },
         false},
        {"setFilterIgnoresCase", Typed::IntoRow,
         [](Cursor& e, Cursor&, Cursor&) { e.setFilterIgnoresCase(true); }, false},
        {"clearMasterLink", Typed::IntoRow,
         [](Cursor&, Cursor&, Cursor& m) { m.clearMasterLink(); }, true},
        {"team moves", Typed::IntoRow, [](Cursor&, Cursor& t, Cursor&) { t.prior(); }, true},
        {"team moves", Typed::IntoNewRow, [](Cursor&, Cursor& t, Cursor&) { t.prior(); }, true},
        {"team closes", Typed::IntoRow, [](Cursor&, Cursor& t, Cursor&) { t.close(); }, true},
        {"team closes", Typed::IntoNewRow, [](Cursor&, Cursor& t, Cursor&) { t.close(); }, true},
    };
    int round = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Each case gets its own database file, so stored rows from one case cannot affect the
        // next.
        TDM dm(Database::open(dir.filePath(QStringLiteral("typed%1.db").arg(++round))));
        Cursor& teams = dm.T_TEAMS();
        Cursor& members = dm.T_TEAM2();
        auto entries = dm.privateCursor(QStringLiteral("C_COMPDATA"), QStringLiteral("t44"));
        teams.open();
        members.open();
        entries->open();
        add(teams, {{"TEAMNAME", "Erste"}});
        // The team added last, Zweite with LFN 2, stays current, so the member added next gets
        // INOREF 2.
        add(teams, {{"TEAMNAME", "Zweite"}});
        add(members, {{"NACHNAME", "Huber"}}); // a member of the second team
        // The entry belongs to competition 1 and so stays visible under the filter.
        add(*entries, {{"NACHNAME", "Huber"}, {"INOREF", 1}});
        entries->setFilter(competitionFilter(1));
        entries->setFiltered(true);

        Cursor& c = k.onMembers ? members : *entries;
        c.first();
        if (k.typed == Typed::IntoRow)
            c.edit();
        else
            c.append();
        c.setValue(QStringLiteral("NACHNAME"), QStringLiteral("Getippt"));
        // Each requery runs while the edit is still open: a filter change, dropping the master
        // link, or the team cursor moving or closing.
        k.requery(*entries, teams, members);

        // Neither Edit nor Insert is left, so the typed value was stored before the rows were
        // reread.
        EXPECT_NE(c.state(), Cursor::State::Edit);
        EXPECT_NE(c.state(), Cursor::State::Insert);
        const QString table =
            k.onMembers ? QStringLiteral("C_TEAMS2") : QStringLiteral("C_COMPDATA");
        const auto stored = [&](const char* name) {
            // Lists the INOREF of each row with the given surname; a NULL key reads as 0.
            return dm.db()
                .scalar(QStringLiteral("SELECT group_concat(CAST(coalesce(INOREF,0) AS INTEGER)) "
                                       "FROM %1 WHERE NACHNAME = ?")
                            .arg(table),
                        {QString::fromLatin1(name)})
                .toString();
        };
        if (k.typed == Typed::IntoRow) {
            // Editing renamed Huber in place, so it keeps its key: 2 for the member, 1 for the
            // entry, and no Huber remains.
            EXPECT_EQ(stored("Getippt"), k.onMembers ? QStringLiteral("2") : QStringLiteral("1"));
            EXPECT_EQ(stored("Huber"), QString());
        } else {
            // The new member was stored while Zweite was still current, so it got key 2 before the
            // team moved or closed; Huber is untouched.
            EXPECT_EQ(stored("Getippt"), QStringLiteral("2")); // with the key of its team
            EXPECT_EQ(stored("Huber"), QStringLiteral("2"));
        }
    }
}

// Storing a row that was deleted through another cursor says so; it never reports success.
TEST_F(CursorTest, StoringARowDeletedElsewhereIsRefusedWithAReason) {
    Cursor a(*db, QStringLiteral("C_Classes"));
    Cursor b(*db, QStringLiteral("C_Classes"), QStringLiteral("other"));
    a.open();
    b.open();
    add(a, {{"Klasse", "Herren"}});
    add(a, {{"Klasse", "Damen"}});
    b.refresh();
    b.first();
    a.first();
    a.edit();
    a.setValue(QStringLiteral("Altervon"), 18);
    // b's first row is also Herren, the row a is editing.
    b.remove(); // Herren goes while a edits it
    try {
        a.post();
        ADD_FAILURE() << "stored into a deleted row";
    } catch (const StorageError& e) {
        // The message names the table and says the row was deleted.
        EXPECT_TRUE(e.message().contains(QStringLiteral("C_Classes"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("deleted"))) << e.message().toStdString();
    }
    // After the refused post, a is back in Browse, reread from storage. Only Damen remains, with
    // its own empty Altervon, read as 0.
    EXPECT_EQ(a.state(), Cursor::State::Browse);
    EXPECT_EQ(column(a, "Klasse"), QStringList{QStringLiteral("Damen")});
    EXPECT_EQ(a.asInt(QStringLiteral("Altervon")), 0);

    // Deleted before the edit even began: editing it is refused at once.
    b.refresh();
    // After refreshing, b's first row is Damen, the only row left.
    b.remove();
    // The edit is refused with StorageError, and a rereads its rows and ends up empty.
    EXPECT_THROW(a.edit(), StorageError);
    EXPECT_EQ(a.state(), Cursor::State::Browse);
    EXPECT_TRUE(a.isEmpty());
}

// A walk that only stores a number into each row stores nothing else; the cursor shows the
// whole stored row all along, typed fields and untyped ones.
TEST_F(CursorTest, AWalkThatOnlyWritesStoresWhatWasTypedAndShowsTheWholeRow) {
    Cursor c(*db, QStringLiteral("C_COMPDATA"));
    c.open();
    for (const char* n : {"Conrad", "Adam", "Berg"})
        add(c, {{"NACHNAME", n}, {"INOREF", 1}, {"R1", 25}});
    Cursor walk(*db, QStringLiteral("C_COMPDATA"), QStringLiteral("t44"));
    walk.setIndexName(QStringLiteral("I_N"));
    walk.open();
    int n = 0;
    // The walk runs in name order, so NUMBER becomes Adam 1, Berg 2, Conrad 3. Each post stores
    // only NUMBER, and R1 stays as stored.
    for (walk.first(); !walk.eof(); walk.next()) {
        walk.edit();
        walk.setValue(QStringLiteral("NUMBER"), ++n);
        EXPECT_EQ(walk.asInt(QStringLiteral("R1")), 25); // untyped, as stored
        walk.post();
        EXPECT_EQ(walk.asInt(QStringLiteral("NUMBER")), n);
        EXPECT_EQ(walk.asInt(QStringLiteral("R1")), 25);
    }
    EXPECT_EQ(n, 3);
    // Read in natural order, the same rows show the numbers 3, 1, 2.
    EXPECT_EQ(column(c, "NACHNAME"), (QStringList{"Conrad", "Adam", "Berg"}));
    EXPECT_EQ(column(c, "NUMBER"), (QStringList{"3", "1", "2"}));
    EXPECT_EQ(column(c, "R1"), (QStringList{"25", "25", "25"}));

    walk.first();
    walk.edit();
    walk.setValue(QStringLiteral("NUMBER"), 10);
    // Cancel restores the stored value 1 and leaves the cursor on the same row.
    walk.cancel();
    EXPECT_EQ(walk.asInt(QStringLiteral("NUMBER")), 1);
    EXPECT_EQ(walk.asString(QStringLiteral("NACHNAME")), QStringLiteral("Adam"));
}

// A grid that shows rows far from the current one (the list scrolled down) leaves the current
// row current: editing goes on in that row, and the walk goes on from it.
TEST_F(CursorTest, ReadingFarRowsLeavesTheCurrentRowCurrent) {
    Cursor c(*db, QStringLiteral("C_COMPDATA"));
    c.open();
    {
        Transaction tx(*db);
        // One transaction around the 3000 appends keeps the setup fast.
        for (int i = 0; i < 3000; ++i)
            add(c, {{"NUMBER", i}});
        tx.commit();
    }
    // I_NN orders by NUMBER, so position i holds the row with NUMBER i.
    c.setIndexName(QStringLiteral("I_NN"));
    c.first();
    const qint64 first = c.currentRowId();
    const int number = c.table().fieldIndex(QStringLiteral("NUMBER"));
    // valueAt reads a far row without moving the cursor; the current row id stays the same.
    EXPECT_EQ(c.valueAt(2900, number).toInt(), 2900);
    EXPECT_EQ(c.currentRowId(), first);
    c.edit();
    c.setValue(QStringLiteral("NACHNAME"), QStringLiteral("Erster"));
    c.post();
    // The edit went into the first row, not into the far row that was read.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT NACHNAME FROM C_COMPDATA WHERE rowid = ?"), {first})
                  .toString(),
              QStringLiteral("Erster"));
    // The walk goes on from the first row, to NUMBER 1 at position 1.
    c.next();
    EXPECT_EQ(c.asInt(QStringLiteral("NUMBER")), 1);
    EXPECT_EQ(c.recNo(), 1);
}
// A walk that fails is rolled back, as a whole or only its inner part; afterwards the cursor
// shows what is stored, not what the walk wrote, and what is typed next is stored.
TEST_F(CursorTest, ARolledBackWalkLeavesNothingBehindInTheCursor) {
    for (const bool inner : {false, true}) {
        SCOPED_TRACE(inner ? "inner walk rolled back" : "walk rolled back");
        Cursor c(*db, QStringLiteral("C_Classes"));
        c.open();
        c.emptyTable();
        add(c, {{"Klasse", "Herren"}});
        add(c, {{"Klasse", "Damen"}});
        const int klasse = c.table().fieldIndex(QStringLiteral("Klasse"));
        const auto storedWith = [&](int age) {
            return db
                ->scalar(QStringLiteral("SELECT Klasse FROM C_Classes WHERE Altervon = ?"), {age})
                .toString();
        };
        // The writes run in a transaction that is rolled back, or in a nested one that is rolled
        // back while the outer one is committed.
        const auto rolledBack = [&](const std::function<void()>& write) {
            // Without the inner transaction, write runs in outer, which is never committed; the
            // early return lets outer roll back as it goes out of scope. With the inner one, tx
            // goes out of scope uncommitted and outer is committed.
            Transaction outer(*db);
            if (inner) {
                Transaction tx(*db);
                write();
            } else {
                write();
                return;
            }
            outer.commit();
        };
        rolledBack([&] {
            c.first();
            c.edit();
            c.setValue(QStringLiteral("Klasse"), QStringLiteral("Senioren"));
            c.post();
        });
        // The cursor shows the stored Herren, not the rolled-back Senioren, in the current row and
        // in its fetched rows.
        EXPECT_EQ(c.asString(QStringLiteral("Klasse")), QStringLiteral("Herren"));
        EXPECT_EQ(c.valueAt(0, klasse).toString(), QStringLiteral("Herren"));
        // An edit after the rollback is stored, as storedWith(18) confirms.
        c.edit();
        c.setValue(QStringLiteral("Altervon"), 18);
        c.post();
        EXPECT_EQ(c.asString(QStringLiteral("Klasse")), QStringLiteral("Herren"));
        EXPECT_EQ(storedWith(18), QStringLiteral("Herren"));

        rolledBack([&] { add(c, {{"Klasse", "Junioren"}}); });
        // The appended row was rolled back, so the count is still 2.
        EXPECT_EQ(c.recordCount(), 2);
        EXPECT_EQ(c.recNo(), 1); // the new row is gone: the cursor stands where it stood
        EXPECT_EQ(c.asString(QStringLiteral("Klasse")), QStringLiteral("Damen"));
        EXPECT_EQ(c.valueAt(1, klasse).toString(), QStringLiteral("Damen"));
        c.edit();
        c.setValue(QStringLiteral("Altervon"), 30);
        // This edit goes into Damen and is stored.
        c.post();
        EXPECT_EQ(storedWith(30), QStringLiteral("Damen"));
        EXPECT_EQ(column(c, "Klasse"), (QStringList{"Herren", "Damen"}));
    }
}
