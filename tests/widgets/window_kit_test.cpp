/*
 * Tests the window kit, in four parts. Commands on a panel, button or action show an exception and
 * leave the window running. Cursor and command guards restore what they changed when their scope
 * ends in an exception. A guard that fails while undoing logs the failure instead of ending the
 * program. Grid columns are derived from list columns under several rule sets. The fixture seeds
 * three class rows and sends the failure log into a list for each test, restoring the previous log
 * in its destructor.
 */
#include "data/cursor_guards.h"
#include "data/errors.h"
#include "widget_fixture.h"
#include "widgets/colors.h"
#include "widgets/command_panel.h"
#include "widgets/commands.h"
#include "widgets/list_window.h"
#include "widgets/widget_guards.h"

#include <QAction>
#include <QPushButton>
#include <stdexcept>

using namespace tallyvex;
using tallyvex::test::WidgetTest;

namespace {

class WindowKitTest : public WidgetTest {
protected:
    // Stores three class names and closes the cursor, so every test starts with a closed cursor
    // over three records.
    void SetUp() override {
        WidgetTest::SetUp();
        classes = std::make_unique<Cursor>(*db, QStringLiteral("C_Vereine"));
        classes->open();
        for (const char* k : {"Herren", "Damen", "Junioren"})
            add(*classes, {{"Vereinsname", QString::fromLatin1(k)}});
        classes->close();
    }
    void TearDown() override {
        // The cursor was built on the fixture's database, so it is released before the base
        // tear-down runs.
        classes.reset();
        WidgetTest::TearDown();
    }

    /// Every later change of a stored class fails, as a full disk would make it fail.
    void refuseClassChanges() {
        // The trigger aborts each UPDATE on this table with the message 'disk full', while inserts
        // still succeed.
        db->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON C_Vereine "
                                "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    }

    std::unique_ptr<Cursor> classes;
    QStringList logged;
    // The capturing log is installed at construction and the replaced one is kept, so the
    // destructor can put it back.
    FailureLog previousLog = setFailureLog([this](const QString& text) { logged << text; });
    ~WindowKitTest() override { setFailureLog(std::move(previousLog)); }
};

TEST_F(WindowKitTest, ACommandThatFailsIsShownAndTheWindowGoesOn) {
    auto* panel = new CommandPanel(QStringLiteral("Panel3"), window.get());
    auto* button = new QPushButton(window.get());
    auto* action = new QAction(window.get());
    int runs = 0;
    connectCommand(panel, window.get(), [&] {
        ++runs;
        throw StorageError(QStringLiteral("The database is locked."));
    });
    connectCommand(button, window.get(), [&] {
        ++runs;
        throw std::out_of_range("position 7");
    });
    connectCommand(action, window.get(), [&] { ++runs; });
    showWindow();

    // The panel is clicked again after its first failure to show it still runs. Four runs give
    // only three messages, because the action does not throw, and each message reads "type ==>
    // text".
    panel->click();
    button->click();
    action->trigger();
    panel->click();
    EXPECT_EQ(runs, 4);
    EXPECT_EQ(shown, (QStringList{"StorageError ==> The database is locked.",
                                  "std::out_of_range ==> position 7",
                                  "StorageError ==> The database is locked."}));
}

TEST_F(WindowKitTest, GuardsPutBackWhatTheyChanged) {
    classes->open();
    classes->setIndexName(QStringLiteral("I_N"));
    classes->setFilterText(QStringLiteral("Vereinsname='Damen'"));
    classes->setFiltered(false);
    const QString filterBefore = classes->filterText();
    try {
        // The empty order clears the index, the filter leaves only Herren, so one record, and the
        // controls are disabled. When the exception leaves the scope, the guards restore I_N, the
        // earlier filter text, the unfiltered state and the controls, so all three records count
        // again.
        OrderSwap order(*classes, QString());
        FilterSwap filter(*classes,
                          Filter::equals(QStringLiteral("Vereinsname"), QStringLiteral("Herren")));
        ControlsHeld held(*classes);
        EXPECT_EQ(classes->recordCount(), 1);
        EXPECT_TRUE(classes->controlsDisabled());
        throw RangeError(QStringLiteral("a walk that ends in an error"));
    } catch (const RangeError&) {
    }
    EXPECT_EQ(classes->indexName(), QStringLiteral("I_N"));
    EXPECT_EQ(classes->filterText(), filterBefore);
    EXPECT_FALSE(classes->filtered());
    EXPECT_FALSE(classes->controlsDisabled());
    EXPECT_EQ(classes->recordCount(), 3);

    auto* a = new CommandPanel(QStringLiteral("A"), window.get());
    auto* b = new CommandPanel(QStringLiteral("B"), window.get());
    b->setUsable(false);
    {
        // Each panel's usability is recorded on entry and restored on exit, so b stays unusable.
        CommandsDisabled off({a, b});
        EXPECT_FALSE(a->isUsable());
    }
    EXPECT_TRUE(a->isUsable());
    EXPECT_FALSE(b->isUsable()) << "a panel comes back as it was, not simply usable";
}

TEST_F(WindowKitTest, AGuardThatCannotUndoLogsItAndNeverEndsTheProgram) {
    refuseClassChanges();
    // The class typed in the scope cannot be stored when the scope closes the cursor: the
    // guard logs the failure, and the error that ended the scope is the one that arrives.
    EXPECT_THROW(
        {
            CursorOpenForScope open(*classes);
            classes->edit();
            classes->setValue(QStringLiteral("Vereinsname"), QStringLiteral("Senioren"));
            throw FileError(QStringLiteral("the printout failed"));
        },
        FileError);
    // The failed statement's SQL is logged first, then the guard's failure.
    ASSERT_FALSE(logged.isEmpty());
    // The last entry is the guard's own failure. It carries its error type and the trigger's
    // message, but none of the statement's SQL.
    EXPECT_TRUE(logged.last().startsWith(QStringLiteral("StorageError ==> ")))
        << logged.last().toStdString();
    EXPECT_TRUE(logged.last().contains(QStringLiteral("disk full")));
    EXPECT_FALSE(logged.last().contains(QStringLiteral("UPDATE"))) << "no SQL for the office";

    logged.clear();
    {
        // The throw from the undo at scope exit is caught and logged rather than leaving the
        // destructor.
        ScopeExit undo([] { throw StorageError(QStringLiteral("cannot undo")); });
    }
    EXPECT_EQ(logged, QStringList{QStringLiteral("StorageError ==> cannot undo")});
}

TEST(GridColumnsOfList, EditingAndColoursFollowTheWindowsRules) {
    // NAME has the index I_N, so its title sorts and is yellow. TOTAL's width of 0 comes out as
    // 56. The true in GEBDAT's row makes that column hidden.
    const QVector<ListColumn> list{
        {"NAME", "Name", "Name:", "I_N", 120},
        {"TOTAL", "Total", "Total", {}, 0},
        {"GEBDAT", "Geburtsdatum", "Born", {}, 80, true},
    };
    const QColor none;
    // The "none" colour is a default QColor, meaning no colour was set for that cell or title.
    const struct {
        const char* rules;
        GridColumnRules given;
        bool nameReadOnly, totalReadOnly;
        QColor totalCell, totalTitle;
    } cases[] = {
        {"nothing typed: read-only, none set apart", {}, true, true, none, none},
        {"some typed: the others silver",
         {.editable = {"NAME"}},
         false,
         true,
         colors::silver(),
         none},
        {"every field typed", {.everyFieldEditable = true}, false, false, none, none},
        {"titles that do not sort in their own colour",
         {.plainTitleColor = colors::silver()},
         true,
         true,
         none,
         colors::silver()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rules);
        const QVector<GridColumn> grid = gridColumnsOf(list, c.given);
        ASSERT_EQ(grid.size(), 3);
        EXPECT_EQ(grid[0].readOnly, c.nameReadOnly);
        EXPECT_EQ(grid[1].readOnly, c.totalReadOnly);
        EXPECT_EQ(grid[1].color, c.totalCell);
        EXPECT_EQ(grid[1].titleColor, c.totalTitle);
        EXPECT_EQ(grid[1].width, 56) << "a column the list gives no width";
        EXPECT_EQ(grid[0].titleColor, colors::panelYellow()) << "a title that sorts";
        EXPECT_EQ(grid[0].width, 120);
        // With true, title gives the list's third field, "Name:", rather than "Name".
        EXPECT_EQ(grid[0].title(true), QStringLiteral("Name:"));
        EXPECT_TRUE(grid[2].hidden);
        EXPECT_FALSE(grid[0].hidden);
    }
}

} // namespace
