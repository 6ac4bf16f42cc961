/*
 * Tests for DataGrid over live cursors. They check that the grid's current cell and the cursor's
 * record follow each other in both directions, and that keys and clicks move or store rows. Title
 * clicks must only report a field, and column-edit mode must open a single column and end when
 * focus or the column changes. GridEditorReorderTest shows the editor at all times and checks that
 * text left in an editor is written only to its own row when the cursor's order changes. The
 * fixtures own the cursor while the grid is a child of the test window, so teardown destroys the
 * window first.
 */
#include "widget_fixture.h"
#include "widgets/colors.h"
#include "widgets/data_grid.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>

using namespace tallyvex;
using tallyvex::test::WidgetTest;

namespace {

class DataGridTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        entries = std::make_unique<Cursor>(*db, QStringLiteral("C_COMPDATA"));
        entries->setShared(true);
        entries->setIndexName(QStringLiteral("I_NN"));
        entries->open();
        for (int i = 1; i <= 8; ++i)
            add(*entries, {{"NUMBER", i},
                           {"NACHNAME", QStringLiteral("Schütze %1").arg(i)},
                           {"ROTTE", 1 + i / 6}});
        // The cursor goes back to the first record after the adds, so the grid starts on row 0.
        entries->first();
        grid = new DataGrid(window.get());
        grid->setObjectName(QStringLiteral("GRID"));
        // All three columns carry the read-only flag, yet column-edit mode still opens ROTTE.
        // NACHNAME's title gets the panel yellow background.
        grid->setColumns(
            {{"NUMBER", "N°.:", "N°.:", 40, true},
             {"NACHNAME", "Nachname", "Last name:", 160, true, {}, {}, {}, colors::panelYellow()},
             {"ROTTE", "Rotte", "Squad:", 60, true}});
        grid->setCursor(entries.get());
        grid->resize(500, 300);
        // The line edit sits below the 300-pixel-high grid so that focus can be moved away from
        // the grid.
        other = new QLineEdit(window.get());
        other->move(0, 320);
    }
    void TearDown() override {
        // The window, and with it the grid, goes before the cursor the grid was given.
        window.reset();
        entries.reset();
        WidgetTest::TearDown();
    }

    std::unique_ptr<Cursor> entries;
    DataGrid* grid = nullptr;
    QLineEdit* other = nullptr;
};

} // namespace

TEST_F(DataGridTest, GridAndCursorCurrentRowsFollowEachOther) {
    showWindow();
    EXPECT_EQ(grid->currentIndex().row(), 0);

    entries->moveTo(5);
    EXPECT_EQ(grid->currentIndex().row(), 5);
    EXPECT_TRUE(grid->selectionModel()->isRowSelected(5, {}));

    const QRect r = grid->visualRect(grid->tableModel()->index(2, 1));
    // A click in row 2 moves the cursor there; in I_NN order that row is "Schütze 3".
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(entries->recNo(), 2);
    EXPECT_EQ(entries->asString(QStringLiteral("NACHNAME")), "Schütze 3");

    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(entries->recNo(), 3);

    // Rows read again (another order) keep the grid on the cursor's row.
    entries->setIndexName(QStringLiteral("I_N"));
    EXPECT_EQ(grid->currentIndex().row(), entries->recNo());
    EXPECT_EQ(grid->tableModel()->index(grid->currentIndex().row(), 1).data().toString(),
              "Schütze 4");
}

TEST_F(DataGridTest, StoringARowOnTheWayDownKeepsTheColumn) {
    showWindow();
    // Cell selection instead of row selection, so that the current column can be checked.
    grid->setRowSelect(false);
    grid->setCurrentIndex(grid->tableModel()->index(0, 2));
    entries->edit();
    entries->setValue(QStringLiteral("ROTTE"), 4);
    grid->setFocus();
    // Down with a pending edit stores the row and moves on while keeping column 2.
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(entries->recNo(), 1);
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(grid->currentIndex().column(), 2);
}

TEST_F(DataGridTest, ATitleClickReportsTheFieldOfItsColumn) {
    showWindow();
    QSignalSpy spy(grid, &DataGrid::titleClicked);
    QHeaderView* h = grid->horizontalHeader();
    // The click lands 5 pixels into section 2, the ROTTE column.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(2) + 5, h->height() / 2));
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy[0][0].toString(), "ROTTE");
    EXPECT_EQ(entries->indexName(), "I_NN") << "the grid itself chooses no order";
}

TEST_F(DataGridTest, ColumnEditModeOpensOneYellowColumnAndEndsWhenTheFocusLeaves) {
    showWindow();
    entries->moveTo(3);
    QSignalSpy ended(grid, &DataGrid::columnEditEnded);
    ASSERT_TRUE(grid->startColumnEdit(QStringLiteral("ROTTE")));
    CursorTableModel* m = grid->tableModel();
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_EQ(grid->currentIndex(), m->index(3, 2));
    // Only the ROTTE column opens for editing; NACHNAME in the same row stays closed.
    EXPECT_TRUE(m->flags(m->index(3, 2)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m->flags(m->index(3, 1)) & Qt::ItemIsEditable);
    EXPECT_EQ(m->index(0, 2).data(Qt::BackgroundRole).value<QBrush>().color(),
              colors::panelYellow());

    // Typing into the column and going down a row stores the value.
    QTest::keyClicks(grid, QStringLiteral("7"));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(db->scalar("SELECT ROTTE FROM C_COMPDATA WHERE NUMBER = 4").toInt(), 7);
    EXPECT_TRUE(grid->inColumnEdit()) << "moving down the column keeps the mode";

    // A pick list's pop-up is a window of its own: the focus comes back from it.
    QWidget popup(grid, Qt::Popup);
    auto* inPopup = new QLineEdit(&popup);
    popup.show();
    inPopup->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), inPopup);
    EXPECT_TRUE(grid->inColumnEdit());
    popup.hide();

    // Focus moving outside the grid ends the mode: columnEditEnded is emitted once, edit flags and
    // colour are cleared, and row selection returns.
    other->setFocus();
    EXPECT_FALSE(grid->inColumnEdit());
    EXPECT_EQ(ended.size(), 1);
    EXPECT_FALSE(m->flags(m->index(3, 2)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m->index(0, 2).data(Qt::BackgroundRole).isValid());
    EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectRows);
}

TEST_F(DataGridTest, ColumnEditModeEndsWhenAnotherColumnBecomesCurrent) {
    showWindow();
    ASSERT_TRUE(grid->startColumnEdit(QStringLiteral("ROTTE")));
    // Moving to column 1 in row 4 ends the mode, but the cursor still follows to record 4.
    grid->setCurrentIndex(grid->tableModel()->index(4, 1));
    EXPECT_FALSE(grid->inColumnEdit());
    EXPECT_EQ(entries->recNo(), 4) << "the move itself still takes place";
    EXPECT_FALSE(grid->startColumnEdit(QStringLiteral("VBN"))) << "a field the grid does not show";
}

TEST_F(DataGridTest, NoTitleIsCutInEitherLanguage) {
    // A width of 20 is narrower than these titles, so the grid must widen each of them past its
    // bold title width in the current language.
    grid->setColumns({{"NACHNAME", "Nachname", "Last name:", 160},
                      {"TOTAL", "Ergebniss:", "Result", 20},
                      {"PLZ", "Postleitzahl:", "Zip-Code", 20},
                      {"GEBDAT", "Geburtsdatum:", "Date of birth", 20}});
    for (const char* language : {"DE", "EN"}) {
        grid->setLanguage(QString::fromLatin1(language));
        QFont bold = grid->horizontalHeader()->font();
        bold.setBold(true);
        for (int col = 1; col < 4; ++col) {
            const QString title =
                grid->model()->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString();
            EXPECT_GT(grid->columnWidth(col), QFontMetrics(bold).horizontalAdvance(title))
                << language << " " << title.toStdString();
        }
        EXPECT_EQ(grid->columnWidth(0), 160) << "a column wider than its title keeps its width";
    }
}

TEST_F(DataGridTest, ReadOnlyColumnsStayClosedWhileEditingIsOn) {
    // NUMBER is flagged read-only and NACHNAME is not. Editing is off until setEditing(true),
    // which then opens only NACHNAME.
    grid->setColumns(
        {{"NUMBER", "N°.:", "N°.:", 40, true}, {"NACHNAME", "Nachname", "Last name:"}});
    CursorTableModel* m = grid->tableModel();
    EXPECT_FALSE(m->flags(m->index(0, 1)) & Qt::ItemIsEditable) << "editing is off by default";
    grid->setEditing(true);
    EXPECT_FALSE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(m->flags(m->index(0, 1)) & Qt::ItemIsEditable);
}

TEST_F(DataGridTest, CtrlDeleteAsksTheWindowsQuestionFirst) {
    showWindow();
    grid->setEditing(true);
    grid->setFocus();
    bool answer = false;
    int asked = 0;
    // The grid asks this before deleting: false keeps all eight rows, and true lets Ctrl+Delete
    // remove one.
    grid->setConfirmDelete([&] {
        ++asked;
        return answer;
    });
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(entries->recordCount(), 8);
    answer = true;
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(entries->recordCount(), 7);
    EXPECT_EQ(grid->tableModel()->rowCount(), 7);
}

namespace {

/// Shooters whose order by town is the reverse of their order by name, in a grid that edits in
/// place with the editor always shown, the way the shooter database has it.
class GridEditorReorderTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        shooters = std::make_unique<Cursor>(*db, QStringLiteral("C_SHOOTERS"));
        shooters->setIndexName(QStringLiteral("I_Nachname"));
        shooters->open();
        const QStringList names{"Adler", "Berger", "Huber", "Moser", "Wolf"};
        // Names ascend while towns descend, so the I_Ort order (Enns, Graz, Linz, Wels, Zell)
        // reverses the name order.
        const QStringList towns{"Zell", "Wels", "Linz", "Graz", "Enns"};
        for (int i = 0; i < names.size(); ++i)
            add(*shooters, {{"Nachname", names[i]}, {"Ort", towns[i]}});
        shooters->first();
        grid = new DataGrid(window.get());
        grid->setColumns(
            {{"Nachname", "Nachname", "Last name:", 120}, {"Ort", "Ort:", "Town", 120}});
        grid->setCursor(shooters.get());
        grid->setRowSelect(false);
        grid->setEditing(true);
        grid->setAlwaysShowEditor(true);
        grid->resize(400, 300);
        // The window's answer to a title click: the named order of that column.
        QObject::connect(grid, &DataGrid::titleClicked, grid, [this](const QString& field) {
            if (field == QLatin1String("Ort"))
                shooters->setIndexName(QStringLiteral("I_Ort"));
        });
        other = new QLineEdit(window.get());
        other->move(0, 320);
        showWindow();
    }
    void TearDown() override {
        window.reset();
        shooters.reset();
        WidgetTest::TearDown();
    }

    // Rows are listed in insertion (rowid) order as name/town pairs, so a value written into the
    // wrong row shows regardless of the cursor's order.
    QString stored() const {
        return db
            ->scalar(QStringLiteral("SELECT group_concat(Nachname || '/' || Ort, ' ') FROM "
                                    "(SELECT Nachname, Ort FROM C_SHOOTERS ORDER BY rowid)"))
            .toString();
    }
    void clickTitle(int section) {
        QHeaderView* h = grid->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(section) + 5, h->height() / 2));
    }
    QLineEdit* openEditor() const {
        return qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
    }

    // The stored rows before any change, in the format stored() returns.
    static constexpr const char* kAsStored =
        "Adler/Zell Berger/Wels Huber/Linz Moser/Graz Wolf/Enns";
    std::unique_ptr<Cursor> shooters;
    DataGrid* grid = nullptr;
    QLineEdit* other = nullptr;
};

} // namespace

TEST_F(GridEditorReorderTest, AnEditorWithoutFocusWritesNothingWhenTheRowsAreReordered) {
    // A dialog on top (the shooter's details) types into the cursor's row while the grid's
    // editor stays open behind it with the old text.
    QWidget dialog;
    dialog.show();
    dialog.activateWindow();
    // With the dialog active, the grid's editor is shown but has no focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    shooters->moveTo(1); // Berger
    ASSERT_NE(openEditor(), nullptr) << "the editor is always shown";
    ASSERT_FALSE(openEditor()->hasFocus());
    shooters->edit();
    shooters->setValue(QStringLiteral("Nachname"), QStringLiteral("Zach"));
    dialog.hide(); // closed without storing: the edit stays pending on the cursor

    // Another order and a search on it: the row is stored as the dialog left it, and no other
    // shooter receives the grid's old text.
    shooters->setIndexName(QStringLiteral("I_Ort"));
    // In town order, "H" sorts between Graz and Linz, so findNearest lands on Linz, which is
    // Huber's row. Huber must keep his name.
    shooters->findNearest(QStringLiteral("H"));
    EXPECT_EQ(shooters->asString(QStringLiteral("Nachname")), "Huber");
    grid->setCurrentIndex(grid->tableModel()->index(0, 0));
    shooters->post();
    // Only Berger's row changes, to Zach; every other row is as stored.
    EXPECT_EQ(stored(), "Adler/Zell Zach/Wels Huber/Linz Moser/Graz Wolf/Enns");
}

TEST_F(GridEditorReorderTest, TextTypedBeforeATitleClickIsStoredInItsOwnRow) {
    shooters->moveTo(1); // Berger, in Wels
    grid->setFocus();
    // The current cell is column 1 (Ort) in Berger's row.
    grid->setCurrentIndex(grid->tableModel()->index(1, 1));
    QLineEdit* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Steyr"));

    // The Ort title click switches the cursor to I_Ort through the fixture's handler. The typed
    // "Steyr" must land in Berger's row, and the cursor must stay on Berger.
    clickTitle(1);
    shooters->post();
    EXPECT_EQ(stored(), "Adler/Zell Berger/Steyr Huber/Linz Moser/Graz Wolf/Enns");
    EXPECT_EQ(shooters->indexName(), "I_Ort");
    EXPECT_EQ(shooters->asString(QStringLiteral("Nachname")), "Berger");
}

namespace {

TEST_F(WidgetTest, ARowFoundOutOfSightIsScrolledIntoTheMiddle) {
    addShooters(500);
    Cursor shooters(*db, QStringLiteral("C_SHOOTERS"));
    shooters.setIndexName(QStringLiteral("I_Nachname"));
    shooters.open();
    auto* grid = new DataGrid(window.get());
    grid->setColumns({{"Nachname", "Nachname", "Last name:", 200}});
    grid->setCursor(&shooters);
    grid->resize(400, 300);
    showWindow();

    // A jump forward and a jump back must each centre the found row, with its centre within one
    // row height of the viewport's middle.
    for (const char* wanted : {"Name000400", "Name000100"}) {
        shooters.findNearest(QString::fromLatin1(wanted));
        QApplication::processEvents();
        const QRect cell = grid->visualRect(grid->currentIndex());
        const int middle = grid->viewport()->height() / 2;
        EXPECT_LE(std::abs(cell.center().y() - middle), cell.height()) << wanted;
    }
    // A row already in sight does not make the rows jump.
    const int top = grid->rowAt(0);
    // The next row is already in sight, so the top visible row must not change.
    shooters.next();
    QApplication::processEvents();
    EXPECT_EQ(grid->rowAt(0), top);
}

} // namespace
