/*
 * Tests for the timetable window. Each test opens the window over the competition the fixture
 * builds, chooses a day and drives the grid, the squad/round dialog, the range dialog and the
 * print commands. It then checks the stored slots through daySlots, along with the notices,
 * errors, printer dialogs, previews and printed file recorded by the fixture's doubles. A slot's
 * cells hold "squad:round" text and are indexed from zero by range, so cells[2] is the S3 column.
 * open() must run before any window call, and notices accumulate across a test, so the order of
 * steps decides the counts checked.
 */
#include "data/cursor.h"
#include "data/tdm.h"
#include "fake_print_dialogs.h"
#include "recording_prompts.h"
#include "session_fixture.h"
#include "timetable/timetable_operations.h"
#include "timetable/timetable_window.h"
#include "widgets/command_panel.h"
#include "widgets/data_grid.h"
#include "widgets/db_navigator.h"
#include "widgets/error_presenter.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

using namespace tallyvex;
using namespace tallyvex::test;

namespace {

/// Competition 1 with days 1 and 3 set (day 2 empty), hourly slots from 08:00, and squads 1 … 3
/// plus squad 100 made by hand; squad 1 holds seven shooters.
class TimetableWindowTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        auto comp = tdm().privateCursor(QStringLiteral("C_COMPETE"), QStringLiteral("c"));
        add(*comp, {{"BEZEICHNUNG1", "Pokal"}, {"ROUNDS", 5}, {"Anzahlwurfscheiben", 25}});
        session->setCompetitionKey(1);
        CompetitionCopy& copy = session->setupToChange();
        // Only the first and third days get a date; the first test expects the empty second day to
        // have no visible button.
        copy.DATUM = {QDate(2026, 6, 13), QDate(), QDate(2026, 6, 15), QDate()};
        copy.Zeit = {QTime(8, 0), QTime(8, 0), QTime(9, 0), QTime(8, 0)};
        // With day 1 starting at 08:00 and 60-minute rounds, row n of day 1 starts n hours later:
        // row 2 starts at 10:00 and row 6 at 14:00, the times named in the refusal and skip
        // messages below.
        copy.Rundendauer = 60;
        copy.ROUNDS = 5;
        copy.SAR.fill(QStringLiteral("123456"));
        auto e = tdm().privateCursor(QStringLiteral("C_COMPDATA"), QStringLiteral("e"));
        // Entry i is start number i+1. Numbers 1 … 7 go to squad 1, so the seventh shooter, N7, is
        // the one the print warnings name; numbers 8, 9 and 10 go to squads 2, 3 and 100.
        const int squads[] = {1, 1, 1, 1, 1, 1, 1, 2, 3, 100};
        for (int i = 0; i < 10; ++i)
            add(*e, {{"INOREF", 1.0},
                     {"NACHNAME", QStringLiteral("N%1").arg(i + 1)},
                     {"VORNAME", "Eva"},
                     {"STARTNUMMER", i + 1},
                     {"ROTTE", squads[i]}});
        // The print double writes accepted printer jobs to this file, so its existence tells
        // whether a batch printed.
        file = dir.filePath(QStringLiteral("printed.pdf"));
        recorder.printerFile = file;
    }
    void TearDown() override {
        // Closing is allowed before the window is destroyed, so the reset runs with close
        // permitted.
        session->setCloseAllowed(true);
        window.reset();
    }
    void open() {
        // The opening check must see squad 100 among the entries, not only squads 1 … 3. Pending
        // events are processed after show() so that the visibility checks see the final state.
        const TimetableOpening opening = checkTimetableOpening(tdm(), 1, false);
        ASSERT_EQ(opening.highestSquad, 100);
        window = std::make_unique<TF_SQUAD>(*session, *session->openCompetition(),
                                            prepareTimetable(tdm(), 1), nullptr);
        window->show();
        QApplication::processEvents();
    }
    // Columns are looked up by field name, so the tests don't depend on the grid's column order.
    void selectCell(int row, const char* field) {
        DataGrid* g = window->grid();
        g->setCurrentIndex(
            g->model()->index(row, g->tableModel()->columnOfField(QLatin1String(field))));
    }
    /// Sets the current cell through the squad/round dialog, taking the squad of that list row.
    QStringList setThroughDialog(int round, int listRow) {
        QStringList items;
        // The dialog double runs this while the dialog is open. It picks the round first because
        // the squad list depends on it, then records the list and picks the row.
        prompts.onDialog = [&](QDialog& d) {
            auto& dialog = static_cast<Tf_SQUID&>(d);
            dialog.chooseRound(round);
            for (int i = 0; i < dialog.list()->count(); ++i)
                items << dialog.list()->item(i)->text();
            dialog.chooseSquad(listRow);
        };
        window->setCell();
        return items;
    }

    /// Types text into a cell of the grid as the office does; false when the cell refused it.
    bool type(int row, const char* field, const QString& text) {
        DataGrid* g = window->grid();
        const QModelIndex at =
            g->model()->index(row, g->tableModel()->columnOfField(QLatin1String(field)));
        // setData reports whether the cell took the text. The post then stores the row, so a
        // refused text leaves the stored value as it was.
        const bool taken = g->model()->setData(at, text, Qt::EditRole);
        g->cursor()->post();
        return taken;
    }

    RecordingPrompts prompts;
    QStringList errors;
    // Error texts are collected instead of shown, so tests can count them and match their wording.
    ScopedErrorPresenter presenter{[this](QWidget*, const QString& text) { errors << text; }};
    FakePrintDialogs recorder;
    ScopedPrintDialogs printing{recorder};
    QString file;
    std::unique_ptr<TF_SQUAD> window;
};

TEST_F(TimetableWindowTest, DaysSquadListAndCells) {
    open();
    // Days 1 and 3 have a date and a visible button; the label uses a two-digit year.
    EXPECT_TRUE(window->dayButton(1)->isVisible());
    EXPECT_FALSE(window->dayButton(2)->isVisible());
    EXPECT_TRUE(window->dayButton(3)->isVisible());
    EXPECT_EQ(window->dayButton(3)->text(), "Tag3:15.06.26");
    // No day is chosen yet, so the grid shows no slot rows.
    EXPECT_EQ(window->grid()->model()->rowCount(), 0);

    window->chooseDay(1);
    EXPECT_EQ(window->grid()->model()->rowCount(), 16);

    // The date and time columns are no ranges: setting does nothing.
    selectCell(1, "BEGINN");
    prompts.onDialog = [](QDialog&) { ADD_FAILURE() << "dialog opened on the time column"; };
    window->setCell();

    // The competition shoots five rounds: the dialog offers no others.
    prompts.onDialog = [](QDialog& d) {
        auto& dialog = static_cast<Tf_SQUID&>(d);
        EXPECT_FALSE(dialog.roundButton(5)->isHidden());
        EXPECT_TRUE(dialog.roundButton(6)->isHidden());
        EXPECT_TRUE(dialog.roundButton(8)->isHidden());
    };
    selectCell(1, "S3");
    window->setCell();

    // The squads that have shooters, squad 100 among them.
    const QStringList all = setThroughDialog(2, 1);
    // The list holds every squad with shooters, in ascending order. Row 1 is "2.Rotte", so round 2
    // with list row 1 stores "2:2" in row 1's S3 cell (cells index 2).
    EXPECT_EQ(all, (QStringList{"1.Rotte", "2.Rotte", "3.Rotte", "100.Rotte"}));
    const QVector<TimetableSlot> day = daySlots(tdm(), 1, QDate(2026, 6, 13));
    EXPECT_EQ(day[1].cells[2], "2:2");

    // Squad 2 is gone from round 2's list; squad 100 takes a cell like any other.
    selectCell(2, "S3");
    // Squad 2 already shoots round 2, so round 2's list is 1, 3 and 100. List row 2 is then squad
    // 100, and the cell reads "100:2".
    const QStringList items = setThroughDialog(2, 2);
    EXPECT_FALSE(items.contains("2.Rotte"));
    EXPECT_EQ(items.last(), "100.Rotte");
    EXPECT_TRUE(prompts.notices.isEmpty());
    EXPECT_EQ(daySlots(tdm(), 1, QDate(2026, 6, 13))[2].cells[2], "100:2");

    selectCell(1, "S3");
    // Clearing the current cell empties the stored S3 value of row 1.
    window->clearCell();
    EXPECT_TRUE(daySlots(tdm(), 1, QDate(2026, 6, 13))[1].cells[2].isEmpty());
}

TEST_F(TimetableWindowTest, ColumnBatchOnePrinterDialogCancelPrintsNothing) {
    open();
    window->chooseDay(1);
    const QVector<TimetableSlot> day = daySlots(tdm(), 1, QDate(2026, 6, 13));
    // Day 1's rows 0 and 4 get an S2 cell, so the S2 column has entries to print; row 1's S2 stays
    // empty.
    setSlotCell(tdm(), day[0].key, 2, 1, 1, false);
    setSlotCell(tdm(), day[4].key, 2, 3, 1, false);

    selectCell(0, "DATUM");
    // DATUM is not a range column, so the batch stops with a notice before any printer dialog
    // opens.
    window->printColumn(false);
    EXPECT_EQ(prompts.notices, QStringList{"Ungültiger Stand ausgewählt-Abbruch"});
    EXPECT_EQ(recorder.printerDialogs, 0);

    selectCell(0, "S2");
    // A refused printer dialog writes no file and adds no notice: the notice count is still 1
    // until the accepted run below.
    recorder.acceptPrinter = false;
    window->printColumn(false);
    EXPECT_EQ(recorder.printerDialogs, 1);
    EXPECT_FALSE(QFile::exists(file));

    recorder.acceptPrinter = true;
    // The accepted batch writes the file, and squad 1's seven shooters add exactly one warning.
    window->printColumn(true);
    EXPECT_EQ(recorder.printerDialogs, 2);
    EXPECT_TRUE(QFile::exists(file));
    // Squad 1 has a seventh shooter: one warning naming the squad and the shooter left off.
    ASSERT_EQ(prompts.notices.size(), 2);
    EXPECT_TRUE(prompts.notices[1].contains("Rotte 1")) << prompts.notices[1].toStdString();
    EXPECT_TRUE(prompts.notices[1].contains("7 N7,Eva")) << prompts.notices[1].toStdString();

    // A single sheet of an empty cell says why and shows no preview.
    selectCell(1, "S2");
    // Row 1's S2 cell is empty, so printing it only adds a notice and no preview.
    window->printCell(false);
    EXPECT_EQ(recorder.previews, 0);
    EXPECT_EQ(prompts.notices.size(), 3);

    // A cell stored by an older program or another tool that reads as no squad:round is left
    // out, and the batch ends by naming it.
    tdm().db().run("UPDATE C_SQUADTIMING SET S2 = '3:' WHERE LFN = ?", {day[6].key});
    window->printColumn(false);
    EXPECT_EQ(recorder.printerDialogs, 3);
    // This batch adds two notices. The fifth names the skipped cell by date, its 14:00 start (row
    // 6), range and stored text.
    ASSERT_EQ(prompts.notices.size(), 5);
    EXPECT_EQ(prompts.notices[4], "Diese Felder enthalten keine Rotte:Runde und wurden "
                                  "ausgelassen:\n13.06.2026 14:00 Stand 2: \"3:\"");
    selectCell(4, "S2");
    // Row 4's S2 cell holds a valid entry, so its single sheet opens the one preview.
    window->printCell(false);
    EXPECT_EQ(recorder.previews, 1);
}

TEST_F(TimetableWindowTest, TimetablePrintoutsOfTheChosenDay) {
    open();
    // The timetable print buttons stay hidden until a day is chosen.
    EXPECT_FALSE(window->printButton(QStringLiteral("ZP"))->isVisible());
    EXPECT_FALSE(window->printButton(QStringLiteral("ZPEX"))->isVisible());
    window->chooseDay(1);
    EXPECT_TRUE(window->printButton(QStringLiteral("ZP"))->isVisible());
    EXPECT_EQ(window->printButton(QStringLiteral("ZPEX"))->text(),
              "Rottenplan mit Teilnehmer drucken");
    const QVector<TimetableSlot> day = daySlots(tdm(), 1, QDate(2026, 6, 13));
    setSlotCell(tdm(), day[0].key, 1, 1, 1, false);
    // Row 0 gets range 9 filled with squad 2, round 3, which the colour timetable shows in its QL9
    // label and the shooter printout in R3.
    setSlotCell(tdm(), day[0].key, 9, 2, 3, false);

    window->printColourTimetable();
    ASSERT_EQ(recorder.previews, 1);
    EXPECT_EQ(recorder.previewed.back().pages[0].text(QStringLiteral("QL9"))->text, "2");
    // The colour timetable raises no notice, even though squad 1 has seven shooters.
    EXPECT_TRUE(prompts.notices.isEmpty());

    // The dialog opens on ranges 1 … 6; lists changed and then closed with Escape still count.
    prompts.onDialog = [](QDialog& d) {
        auto& ranges = static_cast<TFSLOT&>(d);
        EXPECT_EQ(ranges.list(4)->currentText(), "Stand 4");
        EXPECT_FALSE(ranges.list(1)->isEditable());
        // Index 0 leaves range 2 out of the printout (no LP2 label), and index 9 puts range 9 in
        // third place. The reject() below still keeps both changes.
        ranges.list(2)->setCurrentIndex(0);
        ranges.list(3)->setCurrentIndex(9);
        ranges.reject();
    };
    window->printTimetableWithShooters();
    ASSERT_EQ(recorder.previews, 2);
    const RenderedPage& page = recorder.previewed.back().pages[0];
    EXPECT_EQ(page.text(QStringLiteral("LP1"))->text, "Stand 1:");
    EXPECT_EQ(page.text(QStringLiteral("LP2")), nullptr);
    EXPECT_EQ(page.text(QStringLiteral("LP3"))->text, "Stand 9:");
    EXPECT_EQ(page.text(QStringLiteral("R3"))->text, "Rotte: 2 / Runde:3");
    // Squad 1 has seven shooters: the office is told before the dialog.
    ASSERT_EQ(prompts.notices.size(), 1);
    EXPECT_TRUE(prompts.notices[0].contains("Rotte 1 hat mehr als sechs"))
        << prompts.notices[0].toStdString();
}

TEST_F(TimetableWindowTest, TheGridStartsNoRowAndRefusesCellsThatCannotStand) {
    open();
    DataGrid* g = window->grid();
    // The navigator's insert button is hidden, so slot rows can't be added by hand.
    EXPECT_TRUE(window->navigator()->findChild<QWidget*>("nbInsert")->isHidden());
    const auto slotRows = [this] {
        return tdm().db().scalar("SELECT count(*) FROM C_SQUADTIMING").toInt();
    };
    // Neither before a day is chosen nor on the day's last row do the keys start a slot.
    g->setFocus();
    // Insert before any day is chosen must not start a row.
    QTest::keyClick(g, Qt::Key_Insert);
    window->chooseDay(1);
    selectCell(15, "S1");
    // Down from the last row (15) followed by Insert must neither append nor insert: the cursor
    // stays browsing and the table keeps its 16 rows.
    QTest::keyClick(g, Qt::Key_Down);
    QTest::keyClick(g, Qt::Key_Insert);
    EXPECT_EQ(g->cursor()->state(), Cursor::State::Browse);
    EXPECT_EQ(g->model()->rowCount(), 16);
    EXPECT_EQ(slotRows(), 16);

    // The cell editor takes more than a cell holds, so that the cell can refuse it.
    QStyleOptionViewItem option;
    const QModelIndex s1 = g->model()->index(0, g->tableModel()->columnOfField("S1"));
    std::unique_ptr<QWidget> editor(g->itemDelegate()->createEditor(g, option, s1));
    // A maximum length above 7 lets an eight-character text such as "1000:100" reach the cell,
    // whose own length check then refuses it.
    EXPECT_GT(qobject_cast<QLineEdit*>(editor.get())->maxLength(), 7);

    // Row 1's S3 takes squad 100, round 1, which the "100:1" case below refuses as a duplicate
    // when typed into row 2.
    EXPECT_TRUE(type(1, "S3", "100:1"));
    EXPECT_TRUE(type(2, "S4", "1:2"));
    const struct {
        const char* text;
        const char* error;
    } refused[] = {
        {"100:10", "Feld 13.06.2026 10:00 Stand 4 (\"100:10\"): bitte Rotte:Runde eingeben"},
        {"4:1", "Rotte 4 hat keine Schützen"},
        {"1:6", "der Wettkampf hat 5 Runden"},
        {"100:1", "Rotte 100 Runde 1 steht schon im Zeitplan"},
        {"1000:100", "ist länger als 7 Zeichen"},
    };
    // Each refused text raises exactly one error and leaves row 2's S4 at "1:2", as checked after
    // the loop.
    for (const auto& r : refused) {
        errors.clear();
        EXPECT_FALSE(type(2, "S4", QString::fromUtf8(r.text))) << r.text;
        ASSERT_EQ(errors.size(), 1) << r.text;
        EXPECT_TRUE(errors[0].contains(QString::fromUtf8(r.error))) << errors[0].toStdString();
    }
    const QVector<TimetableSlot> day = daySlots(tdm(), 1, QDate(2026, 6, 13));
    EXPECT_EQ(day[1].cells[2], "100:1");
    EXPECT_EQ(day[2].cells[3], "1:2");
    // Empty text is accepted and clears the stored cell.
    EXPECT_TRUE(type(2, "S4", ""));
    EXPECT_TRUE(daySlots(tdm(), 1, QDate(2026, 6, 13))[2].cells[3].isEmpty());
}

TEST_F(TimetableWindowTest, HelpPanelShowsItsPictureAndClosingClosesTheSlots) {
    open();
    window->chooseDay(3);
    // The help panel's Image4 label must carry a loaded picture once day 3 is shown.
    const QLabel* picture = window->panel("HELPPANEL")->findChild<QLabel*>("Image4");
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->pixmap().isNull());
    // The close command hides the window and closes the T_SQUADT slot table.
    window->closeCommand();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(tdm().T_SQUADT().isOpen());
}

} // namespace
