/*
 * Tests for the cursor-backed table model behind DataGrid. Each test builds a Cursor over a table
 * of the test database and hands it to a CursorTableModel, either directly or through a grid. It
 * then checks what the model shows, what it refuses, and what reaches the database after post().
 * Titles, alignment and colours come from the GridColumn list, and refused typing is reported
 * through the fixture's `shown` list. Typed values reach the table only when the cursor posts, and
 * moving a row after a post must not reset the model.
 */
#include "widget_fixture.h"
#include "widgets/data_grid.h"

#include <QLineEdit>
#include <QPersistentModelIndex>

using namespace tallyvex;
using tallyvex::test::WidgetTest;

namespace {

// Each entry gives field, German title, English title and width; the German title is shown until
// another language is set.
const QVector<GridColumn> kShooterColumns = {
    {"Nachname", "Nachname", "Last name:", 160},
    {"Vorname", "Vorname", "First name:", 120},
    {"Ort", "Ort:", "Town", 120},
};

QString nameAt(int k) {
    // Zero-padding to six digits makes text order match number order: nameAt(20) is "Name000020",
    // which sorts after "Name000019".
    return QStringLiteral("Name%1").arg(k, 6, 10, QLatin1Char('0'));
}

/// The shooters by last name in the grid.
void showByName(Cursor& c, DataGrid& grid) {
    // Sorted by last name, row k holds nameAt(k), which the tests compare against.
    c.setIndexName(QStringLiteral("I_Nachname"));
    c.open();
    grid.setColumns(kShooterColumns);
    grid.setCursor(&c);
    grid.resize(800, 500);
}

} // namespace

using CursorTableModelTest = WidgetTest;

TEST_F(CursorTableModelTest, AHundredThousandShootersShowWithoutReadingThemAll) {
    addShooters(100000);
    // Reads are counted from here on, so the cost of the first screen can be measured.
    countRowsRead();
    Cursor c(*db, QStringLiteral("C_SHOOTERS"));
    DataGrid grid(window.get());
    showByName(c, grid);
    showWindow();
    // grab() paints the grid, so the model must serve the visible rows before the counts are
    // checked.
    grid.grab();

    EXPECT_EQ(grid.tableModel()->rowCount(), 100000);
    EXPECT_EQ(grid.tableModel()->index(0, 0).data().toString(), nameAt(0));
    EXPECT_EQ(grid.tableModel()->index(20, 0).data().toString(), nameAt(20));
    // Fewer than 1000 reads for 100000 rows shows that rows are read on demand.
    EXPECT_LT(rowsRead, 1000) << "the first screen read " << rowsRead << " rows";

    // Jumping far into the list reads around the new place only.
    const qint64 before = rowsRead;
    // After the jump, row 60000 is current, and fewer than 2000 further rows may be read to show
    // it and its neighbours.
    ASSERT_TRUE(c.moveTo(60000));
    grid.grab();
    EXPECT_EQ(grid.currentIndex().row(), 60000);
    EXPECT_EQ(grid.tableModel()->index(60001, 0).data().toString(), nameAt(60001));
    EXPECT_LT(rowsRead - before, 2000);
}

TEST_F(CursorTableModelTest, TitlesAlignmentAndColoursComeFromTheColumns) {
    Cursor c(*db, QStringLiteral("C_COMPETE"));
    c.open();
    add(c,
        {{"BEZEICHNUNG1", "Frühjahrscup"}, {"ROUNDS", 5}, {"ng1", 12.5}, {"DATUM1", "24.05.25"}});
    CursorTableModel m;
    m.setCursor(&c);
    // After the width come a read-only flag and the alignment. For ROUNDS, the green colour shows
    // in its cells and the yellow one in its title.
    m.setColumns(
        {{"BEZEICHNUNG1", "Wettkampf-Name:", "Competition name-line1", 300},
         {"ROUNDS", "Runden", "Rounds", 50, false, {}, {}, QColor(Qt::green), QColor(Qt::yellow)},
         {"ng1", "Nenngeld", "Fee", 80, false, Qt::AlignCenter},
         {"DATUM1", "Tag 1:", "Day 1:", 100}});
    EXPECT_EQ(m.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Wettkampf-Name:");
    // Switching to EN makes the headers use each column's English title.
    m.setLanguage(QStringLiteral("EN"));
    EXPECT_EQ(m.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
              "Competition name-line1");
    EXPECT_EQ(m.headerData(1, Qt::Horizontal, Qt::BackgroundRole).value<QBrush>().color(),
              QColor(Qt::yellow));
    // A column without a title colour returns no background at all.
    EXPECT_FALSE(m.headerData(0, Qt::Horizontal, Qt::BackgroundRole).isValid());

    EXPECT_EQ(m.index(0, 0).data().toString(), "Frühjahrscup");
    // The stored 12.5 is shown with a decimal comma and two places.
    EXPECT_EQ(m.index(0, 2).data().toString(), "12,50");
    auto align = [&](int col) {
        return m.index(0, col).data(Qt::TextAlignmentRole).value<Qt::Alignment>() &
               Qt::AlignHorizontal_Mask;
    };
    EXPECT_EQ(align(0), Qt::AlignLeft);
    // Without a set alignment, numbers align right and text and dates align left. ng1's explicit
    // centring wins over its number default.
    EXPECT_EQ(align(1), Qt::AlignRight);
    EXPECT_EQ(align(2), Qt::AlignHCenter);
    EXPECT_EQ(align(3), Qt::AlignLeft);
    // The date stored with a two-digit year is shown with four digits.
    EXPECT_EQ(m.index(0, 3).data().toString(), "24.05.2025");
    EXPECT_EQ(m.index(0, 1).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::green));
}

TEST_F(CursorTableModelTest, RefusedCellValuesKeepTheStoredValueAndAreShown) {
    Cursor c(*db, QStringLiteral("C_COMPETE"));
    c.open();
    add(c, {{"ROUNDS", 5}, {"ROUNDSDAY1", 3}, {"BEZEICHNUNG1", "Herbstcup"}});
    CursorTableModel m;
    m.setCursor(&c);
    m.setColumns({{"ROUNDS", "Runden", "Rounds"},
                  {"ROUNDSDAY1", "Tag 1", "Day 1"},
                  {"BEZEICHNUNG1", "Name 1", "Name 1"}});
    m.setEditable(true);

    // ROUNDS takes whole numbers only, so "2,5" fails conversion. "11" and "-1" fall outside
    // ROUNDSDAY1's range, while 10 is accepted below. A line break or an escape sequence in a name
    // is a conversion error.
    struct Case {
        int col;
        const char* typed;
        const char* kind;
    } cases[] = {{0, "abc", "ConversionError ==> "},
                 {0, "2,5", "ConversionError ==> "},
                 {1, "11", "RangeError ==> "},
                 {1, "-1", "RangeError ==> "},
                 {2, "Herbst\ncup", "ConversionError ==> "},
                 {2, "Herbst\x1b[2Jcup", "ConversionError ==> "}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.typed);
        shown.clear();
        // Between the throwing setCellValue and the refusing setData, exactly one message reaches
        // `shown`, and it starts with the kind of error.
        EXPECT_THROW(m.setCellValue(0, k.col, QString::fromLatin1(k.typed)), Error);
        EXPECT_FALSE(m.setData(m.index(0, k.col), QString::fromLatin1(k.typed), Qt::EditRole));
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].startsWith(QString::fromLatin1(k.kind))) << shown[0].toStdString();
    }
    // Posting after the refusals stores nothing new: all three fields keep their values.
    c.post();
    EXPECT_EQ(db->scalar("SELECT ROUNDS FROM C_COMPETE").toInt(), 5);
    EXPECT_EQ(db->scalar("SELECT ROUNDSDAY1 FROM C_COMPETE").toInt(), 3);
    EXPECT_EQ(db->scalar("SELECT BEZEICHNUNG1 FROM C_COMPETE").toString(), "Herbstcup");

    // A good value goes into the buffer, and is stored when the row is posted.
    EXPECT_TRUE(m.setData(m.index(0, 1), QStringLiteral("10"), Qt::EditRole));
    EXPECT_EQ(c.state(), Cursor::State::Edit);
    c.post();
    EXPECT_EQ(db->scalar("SELECT ROUNDSDAY1 FROM C_COMPETE").toInt(), 10);
}

TEST_F(CursorTableModelTest, TypingARefusedValueIntoTheGridCellShowsTheMessage) {
    Cursor c(*db, QStringLiteral("C_COMPETE"));
    c.open();
    add(c, {{"ROUNDS", 5}});
    DataGrid grid(window.get());
    grid.setColumns({{"ROUNDS", "Runden", "Rounds"}});
    grid.setCursor(&c);
    grid.setEditing(true);
    showWindow();
    grid.setFocus();
    const QModelIndex cell = grid.tableModel()->index(0, 0);
    grid.setCurrentIndex(cell);
    grid.edit(cell);
    auto* editor = qobject_cast<QLineEdit*>(grid.indexWidget(cell));
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    // Letters typed into the numeric ROUNDS cell give a conversion error, and both the shown and
    // the stored value stay 5.
    QTest::keyClicks(editor, QStringLiteral("viele"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the editor hands its text over once it closes
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith("ConversionError ==> "));
    EXPECT_EQ(cell.data().toString(), "5");
    c.post();
    EXPECT_EQ(db->scalar("SELECT ROUNDS FROM C_COMPETE").toInt(), 5);
}

TEST_F(CursorTableModelTest, AnAppendedRowShowsAfterTheLastWhileTheCurrentRowKeepsItsValues) {
    Cursor c(*db, QStringLiteral("C_Vereine"));
    c.setIndexName(QStringLiteral("I_N"));
    c.open();
    add(c, {{"Vereinsname", "Adler"}});
    add(c, {{"Vereinsname", "Birke"}});
    CursorTableModel m;
    m.setCursor(&c);
    m.setColumns({{"Vereinsname", "Vereinsname", "Club name:"}});
    c.moveTo(1);
    c.append();
    c.setValue(QStringLiteral("Vereinsname"), QStringLiteral("Zeder"));
    // Although appended from row 1, the new row shows after the last row, at row 2, with "*" in
    // its vertical header.
    EXPECT_EQ(m.rowCount(), 3);
    EXPECT_EQ(m.currentRow(), 2);
    EXPECT_EQ(m.index(1, 0).data().toString(), "Birke");
    EXPECT_EQ(m.index(2, 0).data().toString(), "Zeder");
    EXPECT_EQ(m.headerData(2, Qt::Vertical, Qt::DisplayRole).toString(), "*");
    // Cancelling drops the appended row and returns the current row to 1.
    c.cancel();
    EXPECT_EQ(m.rowCount(), 2);
    EXPECT_EQ(m.currentRow(), 1);
}

// A stored value that puts the row elsewhere in the order moves that row in the grid alone: the
// other rows, the current cell and whatever the view holds of them stay with their rows.
TEST_F(CursorTableModelTest, AStoredRowMovesToItsPlaceInTheOrderWithoutTheListReadAgain) {
    // from is the edited row and to is where it lands after sorting. "Kurz" replaces Bauer at row
    // 0 and sorts last (Dietz, Fuchs, Haas, Jung, Kurz), so it goes to 4; "Eich" replaces Fuchs at
    // row 2 and stays at 2.
    const struct {
        int from;
        const char* typed;
        int to;
    } cases[] = {{0, "Kurz", 4},   {4, "Abel", 0}, {1, "Graf", 2},
                 {2, "Christ", 1}, {2, "Eich", 2}, {3, "Baumann", 1}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.typed);
        // Every case starts from the same five rows, inserted in name order.
        db->exec(QStringLiteral("DELETE FROM C_SHOOTERS"));
        QStringList names{"Bauer", "Dietz", "Fuchs", "Haas", "Jung"};
        for (const QString& n : names)
            db->run(QStringLiteral("INSERT INTO C_SHOOTERS (Nachname, Vorname) VALUES (?, 'Eva')"),
                    {n});
        Cursor c(*db, QStringLiteral("C_SHOOTERS"));
        DataGrid grid(window.get());
        showByName(c, grid);
        grid.setEditing(true);
        grid.show();
        QAbstractItemModel* m = grid.model();
        int resets = 0;
        // A model reset would mean the list was read again; each case requires zero.
        QObject::connect(m, &QAbstractItemModel::modelReset, &grid, [&] { ++resets; });
        grid.setCurrentIndex(m->index(k.from, 1));
        ASSERT_EQ(c.recNo(), k.from);
        // The bystander is row 0, or row 1 when row 0 is the edited one. Its persistent index must
        // still show the same name after the move.
        const int bystander = k.from == 0 ? 1 : 0;
        const QPersistentModelIndex other = m->index(bystander, 0);

        ASSERT_TRUE(m->setData(m->index(k.from, 0), QString::fromUtf8(k.typed), Qt::EditRole));
        c.post();

        names[k.from] = QString::fromUtf8(k.typed);
        const QString otherName = names[bystander];
        // The expected display is the name list with the typed name in place, sorted.
        names.sort();
        QStringList shown;
        for (int r = 0; r < m->rowCount(); ++r)
            shown << m->index(r, 0).data().toString();
        EXPECT_EQ(shown, names);
        EXPECT_EQ(resets, 0) << "the list is not read again";
        EXPECT_EQ(c.recNo(), k.to);
        EXPECT_EQ(grid.currentIndex(), m->index(k.to, 1)) << "the current cell goes with its row";
        EXPECT_EQ(other.data().toString(), otherName);
    }
}
