#include "data/cursor.h"
#include "data/tdm.h"
#include "recording_prompts.h"
#include "reports/print_dialogs.h"
#include "session_fixture.h"
#include "timetable/timetable_operations.h"
#include "timetable/timetable_window.h"
#include "widgets/data_grid.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>

using namespace tallyvex;
using namespace tallyvex::test;

namespace {

/// Counts the printer set-up dialogs and previews; an accepted set-up prints into a PDF file.
class PrintRecorder final : public PrintDialogs {
public:
    bool accept = true;
    QString file;
    int setUps = 0;
    int previews = 0;
    RenderedReport previewed;
    void showPreview(const RenderedReport& report, const ReportContext&, QWidget*) override {
        ++previews;
        previewed = report;
    }
    bool setUpPrinter(QPrinter& printer, const ReportContext&, QWidget*) override {
        ++setUps;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        return accept;
    }
    QString choosePdfFile(const QString&, const ReportContext&, QWidget*) override { return {}; }
    void inform(const QString&, QWidget*) override {}
};

/// Competition 1 with days 1 and 3 set (day 2 empty), hourly slots from 08:00, and squads 1 … 3
/// plus squad 100 made by hand; squad 1 holds seven shooters.
class TimetableWindowTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        auto comp = tdm().privateCursor(QStringLiteral("C_COMPETE"), QStringLiteral("c"));
        add(*comp, {{"BEZEICHNUNG1", "Pokal"}, {"ROUNDS", 5}, {"Anzahlwurfscheiben", 25}});
        session->setCompetitionKey(1);
        CompetitionCopy& copy = session->competition();
        copy.DATUM = {QDate(2026, 6, 13), QDate(), QDate(2026, 6, 15), QDate()};
        copy.Zeit = {QTime(8, 0), QTime(8, 0), QTime(9, 0), QTime(8, 0)};
        copy.Rundendauer = 60;
        copy.SAR.fill(QStringLiteral("123456"));
        auto e = tdm().privateCursor(QStringLiteral("C_COMPDATA"), QStringLiteral("e"));
        const int squads[] = {1, 1, 1, 1, 1, 1, 1, 2, 3, 100};
        for (int i = 0; i < 10; ++i)
            add(*e, {{"INOREF", 1.0},
                     {"NACHNAME", QStringLiteral("N%1").arg(i + 1)},
                     {"VORNAME", "Eva"},
                     {"STARTNUMMER", i + 1},
                     {"ROTTE", squads[i]}});
        file = dir.filePath(QStringLiteral("printed.pdf"));
        recorder.file = file;
    }
    void TearDown() override {
        session->setCloseAllowed(true);
        window.reset();
    }
    void open() {
        const TimetableOpening opening = checkTimetableOpening(tdm(), 1, false);
        ASSERT_EQ(opening.highestSquad, 100);
        window = std::make_unique<TF_SQUAD>(*session, opening.highestSquad, nullptr);
        window->show();
        QApplication::processEvents();
    }
    void selectCell(int row, const char* field) {
        DataGrid* g = window->grid();
        g->setCurrentIndex(
            g->model()->index(row, g->tableModel()->columnOfField(QLatin1String(field))));
    }
    /// Sets the current cell through the squad/round dialog, taking the squad of that list row.
    QStringList setThroughDialog(int round, int listRow) {
        QStringList items;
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

    RecordingPrompts prompts;
    PrintRecorder recorder;
    ScopedPrintDialogs printing{recorder};
    QString file;
    std::unique_ptr<TF_SQUAD> window;
};

TEST_F(TimetableWindowTest, DaysSquadListAndCells) {
    open();
    EXPECT_TRUE(window->dayButton(1)->isVisible());
    EXPECT_FALSE(window->dayButton(2)->isVisible());
    EXPECT_TRUE(window->dayButton(3)->isVisible());
    EXPECT_EQ(window->dayButton(3)->text(), "Tag3:15.06.26");
    EXPECT_EQ(window->grid()->model()->rowCount(), 0);

    window->chooseDay(1);
    EXPECT_EQ(window->grid()->model()->rowCount(), 16);

    // The date and time columns are no ranges: setting does nothing.
    selectCell(1, "BEGINN");
    prompts.onDialog = [](QDialog&) { ADD_FAILURE() << "dialog opened on the time column"; };
    window->setCell();

    selectCell(1, "S3");
    const QStringList all = setThroughDialog(2, 1);
    EXPECT_EQ(all.size(), 100); // 1 … the largest squad, 100, set by hand
    EXPECT_EQ(all.mid(0, 3), (QStringList{"1.Rotte", "2.Rotte", "3.Rotte"}));
    const QVector<TimetableSlot> day = daySlots(tdm(), 1, QDate(2026, 6, 13));
    EXPECT_EQ(day[1].cells[2], "2:2");

    // Squad 2 is gone from round 2's list; squad 100 is listed but refused, nothing written.
    selectCell(2, "S3");
    const QStringList items = setThroughDialog(2, 98);
    EXPECT_FALSE(items.contains("2.Rotte"));
    EXPECT_EQ(items.last(), "100.Rotte");
    ASSERT_EQ(prompts.notices.size(), 1);
    EXPECT_TRUE(prompts.notices[0].contains("100"));
    EXPECT_TRUE(daySlots(tdm(), 1, QDate(2026, 6, 13))[2].cells[2].isEmpty());

    selectCell(1, "S3");
    window->clearCell();
    EXPECT_TRUE(daySlots(tdm(), 1, QDate(2026, 6, 13))[1].cells[2].isEmpty());
}

TEST_F(TimetableWindowTest, ColumnBatchOnePrinterDialogCancelPrintsNothing) {
    open();
    window->chooseDay(1);
    const QVector<TimetableSlot> day = daySlots(tdm(), 1, QDate(2026, 6, 13));
    setSlotCell(tdm(), day[0].key, 2, 1, 1, false);
    setSlotCell(tdm(), day[4].key, 2, 3, 1, false);

    selectCell(0, "DATUM");
    window->printColumn(false);
    EXPECT_EQ(prompts.notices, QStringList{"Ungültiger Stand ausgewählt-Abbruch"});
    EXPECT_EQ(recorder.setUps, 0);

    selectCell(0, "S2");
    recorder.accept = false;
    window->printColumn(false);
    EXPECT_EQ(recorder.setUps, 1);
    EXPECT_FALSE(QFile::exists(file));

    recorder.accept = true;
    window->printColumn(true);
    EXPECT_EQ(recorder.setUps, 2);
    EXPECT_TRUE(QFile::exists(file));
    // Squad 1 has a seventh shooter: one warning naming the squad and the shooter left off.
    ASSERT_EQ(prompts.notices.size(), 2);
    EXPECT_TRUE(prompts.notices[1].contains("Rotte 1")) << prompts.notices[1].toStdString();
    EXPECT_TRUE(prompts.notices[1].contains("7 N7,Eva")) << prompts.notices[1].toStdString();

    // A single sheet of an empty cell says why and shows no preview.
    selectCell(1, "S2");
    window->printCell(false);
    EXPECT_EQ(recorder.previews, 0);
    EXPECT_EQ(prompts.notices.size(), 3);
    selectCell(4, "S2");
    window->printCell(false);
    EXPECT_EQ(recorder.previews, 1);
}

TEST_F(TimetableWindowTest, TimetablePrintoutsOfTheChosenDay) {
    open();
    EXPECT_FALSE(window->printButton(QStringLiteral("ZP"))->isVisible());
    EXPECT_FALSE(window->printButton(QStringLiteral("ZPEX"))->isVisible());
    window->chooseDay(1);
    EXPECT_TRUE(window->printButton(QStringLiteral("ZP"))->isVisible());
    EXPECT_EQ(window->printButton(QStringLiteral("ZPEX"))->text(),
              "Rottenplan mit Teilnehmer drucken");
    const QVector<TimetableSlot> day = daySlots(tdm(), 1, QDate(2026, 6, 13));
    setSlotCell(tdm(), day[0].key, 1, 1, 1, false);
    setSlotCell(tdm(), day[0].key, 9, 2, 3, false);

    window->printColourTimetable();
    ASSERT_EQ(recorder.previews, 1);
    EXPECT_EQ(recorder.previewed.pages[0].text(QStringLiteral("QL9"))->text, "2");

    // The dialog opens on ranges 1 … 6; lists changed and then closed with Escape still count.
    prompts.onDialog = [](QDialog& d) {
        auto& ranges = static_cast<TFSLOT&>(d);
        EXPECT_EQ(ranges.list(4)->currentText(), "Stand 4");
        EXPECT_FALSE(ranges.list(1)->isEditable());
        ranges.list(2)->setCurrentIndex(0);
        ranges.list(3)->setCurrentIndex(9);
        ranges.reject();
    };
    window->printTimetableWithShooters();
    ASSERT_EQ(recorder.previews, 2);
    const RenderedPage& page = recorder.previewed.pages[0];
    EXPECT_EQ(page.text(QStringLiteral("LP1"))->text, "Stand 1:");
    EXPECT_EQ(page.text(QStringLiteral("LP2")), nullptr);
    EXPECT_EQ(page.text(QStringLiteral("LP3"))->text, "Stand 9:");
    EXPECT_EQ(page.text(QStringLiteral("R3"))->text, "Rotte: 2 / Runde:3");
    // Squad 1 has seven shooters: the office is told before the dialog.
    ASSERT_EQ(prompts.notices.size(), 1);
    EXPECT_TRUE(prompts.notices[0].contains("Rotte 1 hat mehr als sechs"))
        << prompts.notices[0].toStdString();
}

} // namespace
