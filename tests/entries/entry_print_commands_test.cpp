/*
 * GUI tests for the print commands of the entry list window, reached through context-menu actions
 * and command panel buttons. The fixture adds three entries to competition A and one to B and sets
 * each start number equal to the running key. It opens TF_I_LIST on the prepared cursor. Scoped
 * members swap in a print dialog recorder and an error collector. Each test triggers commands,
 * reads the recorded previews, and checks that the cursor keeps its filter, record count, index
 * and current row, also when the preview throws.
 */
#include "entries/entry_list_window.h"
#include "entries_fixture.h"
#include "fake_print_dialogs.h"
#include "recording_prompts.h"
#include "widgets/command_panel.h"
#include "widgets/data_grid.h"
#include "widgets/error_presenter.h"

#include <QAction>
#include <QMenu>
#include <stdexcept>

using namespace tallyvex;
using namespace tallyvex::test;

namespace {

class EntryPrintCommandsTest : public EntriesTest {
protected:
    void SetUp() override {
        EntriesTest::SetUp();
        for (const char* last : {"Cerny", "Auer", "Berger"})
            addEntry(competitionA, QString::fromUtf8(last), QStringLiteral("Graz"));
        addEntry(competitionB, QStringLiteral("Dorn"), QStringLiteral("Linz"));
        // Start numbers follow the keys, so Cerny, Auer and Berger get 1, 2 and 3.
        tdm().db().run(QStringLiteral("UPDATE C_COMPDATA SET STARTNUMMER = AUTOINCREASE"));
        list = std::make_unique<TF_I_LIST>(*session, *session->openCompetition(), preparedEntries(),
                                           nullptr);
        list->prepare();
        list->show();
    }
    void TearDown() override {
        session->setCloseAllowed(true);
        list.reset();
    }
    // Finds the context-menu action by its object name and triggers it as a click would.
    void menu(const char* name) {
        list->contextMenu()->findChild<QAction*>(QLatin1String(name))->trigger();
    }
    Cursor& entries() { return tdm().T_CD(); }

    RecordingPrompts prompts;
    FakePrintDialogs recorder;
    // Initialised after recorder, which it is given, because members are built in declaration
    // order.
    ScopedPrintDialogs printing{recorder};
    QStringList errors;
    // Every error text the window shows is appended to errors, so tests can count and read them.
    ScopedErrorPresenter presenter{[this](QWidget*, const QString& text) { errors << text; }};
    std::unique_ptr<TF_I_LIST> list;
};

// Key 3 is Berger. syncFromCursor puts the grid on that row before the menu action reads the
// selection.
TEST_F(EntryPrintCommandsTest, SelectedEntrysBackNumberLeavesTheListAsItWas) {
    ASSERT_TRUE(goToEntry(entries(), 3)); // Berger
    list->grid()->syncFromCursor();
    const QString filter = entries().filterText();

    menu("MStartnummerQuer");
    ASSERT_EQ(recorder.previews, 1);
    ASSERT_EQ(recorder.previewed.back().pages.size(), 1u);
    EXPECT_EQ(recorder.previewed.back().pages[0].text(QStringLiteral("LastName"))->text, "Berger");
    EXPECT_EQ(entries().filterText(), filter);
    EXPECT_EQ(entries().recordCount(), 3);
    EXPECT_EQ(entries().asInt(QStringLiteral("AUTOINCREASE")), 3);

    // The printer goes away while the preview is open.
    recorder.duringPreview = [] { throw std::runtime_error("printer gone"); };
    menu("MStartnummerHoch");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].endsWith(QLatin1String("printer gone"))) << errors[0].toStdString();
    EXPECT_EQ(entries().filterText(), filter);
    EXPECT_EQ(entries().recordCount(), 3);
    EXPECT_EQ(entries().asInt(QStringLiteral("AUTOINCREASE")), 3);
    EXPECT_EQ(list->grid()->model()->rowCount(), 3);
}

// The column command previews every entry of competition A, one page each. The pages follow start
// number (Cerny 1, Auer 2, Berger 3), not last name.
TEST_F(EntryPrintCommandsTest, ColumnCommandsPrintEveryEntryByStartNumber) {
    list->command(QStringLiteral("PDruckHoch"))->click();
    ASSERT_EQ(recorder.previews, 1);
    QStringList names;
    for (const RenderedPage& p : recorder.previewed.back().pages)
        names << p.text(QStringLiteral("LastName"))->text;
    EXPECT_EQ(names, (QStringList{"Cerny", "Auer", "Berger"}));

    list->command(QStringLiteral("PStarterliste"))->click();
    ASSERT_EQ(recorder.previews, 2);
    EXPECT_EQ(recorder.previewed.back().pages[0].text(QStringLiteral("Heading"))->text,
              "STARTLISTE");
    EXPECT_TRUE(errors.isEmpty());
}

// The printouts go through the same catalogue entries as the command line, but from the rows
// the list holds: the list keeps the order and the row the office gave it.
TEST_F(EntryPrintCommandsTest, PrintingKeepsTheListsOrderAndRow) {
    // Sorting by first name gives an index other than I_N, which the later check uses to spot a
    // changed order.
    list->sortByField(QStringLiteral("VORNAME"));
    ASSERT_TRUE(goToEntry(entries(), 1)); // Cerny
    list->grid()->syncFromCursor();
    const QString order = entries().indexName();
    ASSERT_NE(order, QStringLiteral("I_N"));

    // The two panel commands and the menu action give three previews. The last preview is Cerny's
    // single page, and the index and row are unchanged afterwards.
    for (const char* command : {"PDruckHoch", "PStarterliste"})
        list->command(QLatin1String(command))->click();
    menu("MStartnummerHoch");
    ASSERT_EQ(recorder.previews, 3);
    EXPECT_EQ(recorder.previewed.back().pages[0].text(QStringLiteral("LastName"))->text, "Cerny");
    EXPECT_EQ(entries().indexName(), order);
    EXPECT_EQ(entries().asInt(QStringLiteral("AUTOINCREASE")), 1);
    EXPECT_TRUE(errors.isEmpty());
}

} // namespace
