/*
 * Drives the results window through its command panels, class choice, filter fields and menus. It
 * uses a session holding one competition with four entries in two stored classes. Each test checks
 * what the ranking cursor shows, which notices and opened files the recording prompts collect, how
 * many previews the fake print dialogs open, and which workbook or HTML files land in the data
 * folder. Tests that change stored data before the window must see it build a fresh window over
 * the prepared results.
 */
#include "data/cursor.h"
#include "data/errors.h"
#include "data/tdm.h"
#include "fake_print_dialogs.h"
#include "recording_prompts.h"
#include "reports/xlsx_workbook.h"
#include "results/result_operations.h"
#include "results/results_window.h"
#include "results/results_workbook.h"
#include "session_fixture.h"
#include "widgets/command_panel.h"
#include "widgets/data_grid.h"
#include "xlsx_reader.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

using namespace tallyvex;
using namespace tallyvex::test;

namespace {

/// The results window over four entries of competition 1 in two stored classes.
class ResultsWindowTest : public SessionTest {
protected:
    // The totals give an overall order of Cramer 80, Berger 70, Adler 60 and Dorn 50. Within the
    // classes, Herren is Berger then Dorn and Damen is Cramer then Adler.
    void SetUp() override {
        SessionTest::SetUp();
        auto comp = tdm().privateCursor(QStringLiteral("C_COMPETE"), QStringLiteral("c"));
        add(*comp, {{"BEZEICHNUNG1", "Pokal"}, {"ROUNDS", 3}});
        // The key is set only after the competition row exists, and entries tie to it through
        // INOREF 1.0.
        session->setCompetitionKey(1);
        // Herren is stored before Damen, so in the class choice index 1 is Herren and index 2 is
        // Damen, after the empty choice.
        add(tdm().T_CLASSES(), {{"Klasse", "Herren"}});
        add(tdm().T_CLASSES(), {{"Klasse", "Damen"}});
        auto e = tdm().privateCursor(QStringLiteral("C_COMPDATA"), QStringLiteral("e"));
        const struct {
            const char* name;
            int total;
            const char* klasse;
        } rows[] = {{"Adler", 60, "Damen"},
                    {"Berger", 70, "Herren"},
                    {"Cramer", 80, "Damen"},
                    {"Dorn", 50, "Herren"}};
        // Every entry is from GER, so a nation filter of GER keeps all four.
        for (const auto& r : rows)
            add(*e, {{"INOREF", 1.0},
                     {"NACHNAME", r.name},
                     {"TOTAL", r.total},
                     {"Klasse", r.klasse},
                     {"LLANDK", "GER"}});
        window = std::make_unique<TF_ERG>(*session, *session->openCompetition(),
                                          prepareIndividualResults(tdm(), 1, false), nullptr);
        window->show();
        QApplication::processEvents();
    }
    // Closing is allowed on the session again before the window is destroyed at the end of each
    // test.
    void TearDown() override {
        session->setCloseAllowed(true);
        window.reset();
    }
    // Walks the window's own ranking cursor to its end, so calling it moves the cursor the grid
    // stands on; each row reads as place and surname, for example "1 Cramer".
    QStringList shown() {
        QStringList rows;
        Cursor& c = window->ranking().entries();
        for (c.first(); !c.eof(); c.next())
            rows << QStringLiteral("%1 %2").arg(c.asInt("PLATZIERUNG")).arg(c.asString("NACHNAME"));
        return rows;
    }

    // These fixture members are declared before the window, so the window is destroyed first,
    // while the fake dialogs are still installed.
    RecordingPrompts prompts;
    FakePrintDialogs dialogs;
    ScopedPrintDialogs printing{dialogs};
    std::unique_ptr<TF_ERG> window;
};

// A4 and A3 each refuse with one notice while no class is chosen, and nothing is previewed.
TEST_F(ResultsWindowTest, AClassListWithoutAClassIsRefused) {
    window->panel(QStringLiteral("PDruckA4"))->click();
    window->panel(QStringLiteral("PDruckA3"))->click();
    EXPECT_EQ(prompts.notices, (QStringList{"Bitte Klasse festlegen!", "Bitte Klasse festlegen!"}));
    EXPECT_EQ(dialogs.previews, 0);

    window->panel(QStringLiteral("PAlleKlassen"))->click();
    EXPECT_EQ(dialogs.previews, 1);
    // The all-classes print ranks within each class, in the stored class order: Herren 70 over 50,
    // then Damen 80 over 60.
    EXPECT_EQ(shown(), (QStringList{"1 Berger", "2 Dorn", "1 Cramer", "2 Adler"}));
}

TEST_F(ResultsWindowTest, ChoosingAClassRanksItAndClearingEmptiesTheFilterGroup) {
    QComboBox* classes = window->classChoice();
    ASSERT_EQ(classes->count(), 3); // the empty choice and the stored classes
    classes->setCurrentIndex(2);
    // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so the
    // test emits it to reach the window's handler.
    Q_EMIT classes->activated(2);
    EXPECT_EQ(shown(), (QStringList{"1 Cramer", "2 Adler"}));

    // Printing walks the rows; the grid stays on the shooter it stood on.
    Cursor& c = window->ranking().entries();
    // In the Damen list of Cramer then Adler, row 1 is Adler, the row the printing must return to.
    c.moveTo(1);
    window->panel(QStringLiteral("PDruckA4"))->click();
    EXPECT_EQ(dialogs.previews, 1);
    EXPECT_EQ(c.asString("NACHNAME"), QStringLiteral("Adler"));
    EXPECT_EQ(c.recordCount(), 2);

    window->nationField()->setText(QStringLiteral("GER"));
    // Checking the order option switches the ranking to TOT2_0; the GER filter keeps every entry.
    window->orderOption()->setChecked(true);
    EXPECT_EQ(window->ranking().order(), QStringLiteral("TOT2_0"));
    // Clearing resets class, nation and order together, so the list falls back to all four ranked
    // by total: 80, 70, 60, 50.
    window->findChild<CommandPanel*>(QStringLiteral("PLoescheFilter"))->click();
    EXPECT_EQ(classes->currentText(), QString());
    EXPECT_TRUE(window->nationField()->text().isEmpty());
    EXPECT_FALSE(window->orderOption()->isChecked());
    EXPECT_EQ(shown(), (QStringList{"1 Cramer", "2 Berger", "3 Adler", "4 Dorn"}));
}

// After a class split the entries carry classes the class table does not hold.
TEST_F(ResultsWindowTest, TheClassChoiceOffersTheClassesOfTheEntriesToo) {
    // Berger and Cramer now carry a class that the class table lacks, and the window is rebuilt so
    // its choice reads the changed entries.
    tdm().db().run("UPDATE C_COMPDATA SET Klasse = 'Klasse A' WHERE NACHNAME IN ('Berger', "
                   "'Cramer')");
    window = std::make_unique<TF_ERG>(*session, *session->openCompetition(),
                                      prepareIndividualResults(tdm(), 1, false), nullptr);
    window->show();
    QComboBox* classes = window->classChoice();
    QStringList offered;
    for (int i = 0; i < classes->count(); ++i)
        offered << classes->itemText(i);
    // The stored classes come first in their own order, and the entries' extra class is appended
    // after them.
    EXPECT_EQ(offered, (QStringList{"", "Herren", "Damen", "Klasse A"}));
    classes->setCurrentIndex(3);
    Q_EMIT classes->activated(3);
    // In Klasse A, Cramer's 80 ranks over Berger's 70, and a chosen class lets A4 print without a
    // notice.
    EXPECT_EQ(shown(), (QStringList{"1 Cramer", "2 Berger"}));
    window->panel(QStringLiteral("PDruckA4"))->click();
    EXPECT_EQ(dialogs.previews, 1);
    EXPECT_TRUE(prompts.notices.isEmpty());
}

// The window works on the competition the main window handed it, whatever the session's
// blackboard says meanwhile.
TEST_F(ResultsWindowTest, ExportsUnderTheNameOfTheCompetitionItWasOpenedFor) {
    // The session's own record keeps its name; only the copy handed to the window is renamed.
    OpenCompetition handed = *session->openCompetition();
    handed.name1 = QStringLiteral("Herbstcup");
    window = std::make_unique<TF_ERG>(*session, handed, prepareIndividualResults(tdm(), 1, false),
                                      nullptr);
    window->show();
    QApplication::processEvents();
    window->panel(QStringLiteral("PExcel"))->click();
    ASSERT_EQ(prompts.opened.size(), 1);
    // The name is followed by a space and a timestamp, in the file-name format that the
    // unwritable-folder test below spells out.
    EXPECT_TRUE(QFileInfo(prompts.opened.first()).fileName().startsWith("Herbstcup 20"))
        << prompts.opened.first().toStdString();
}

// Left on an empty class by the all-classes page, the window has nothing to export.
TEST_F(ResultsWindowTest, AnEmptyListWritesNoWorkbook) {
    // Junioren is stored last, so the all-classes page leaves the window on it, and it has no
    // entries.
    add(tdm().T_CLASSES(), {{"Klasse", "Junioren"}}); // nobody shoots in it
    window = std::make_unique<TF_ERG>(*session, *session->openCompetition(),
                                      prepareIndividualResults(tdm(), 1, false), nullptr);
    window->show();
    window->panel(QStringLiteral("PHtmlAlle"))->click();
    ASSERT_EQ(window->classChoice()->currentText(), QStringLiteral("Junioren"));
    ASSERT_EQ(window->ranking().entries().recordCount(), 0);
    // Notices left by the HTML page are dropped, so only the export's notice is counted.
    prompts.notices.clear();
    window->panel(QStringLiteral("PExcel"))->click();
    EXPECT_EQ(prompts.notices, QStringList{nothingToExportMessage(false)});
    EXPECT_TRUE(prompts.opened.isEmpty());
    // The pattern also matches names continued past ".xlsx", such as a ".part" file left from an
    // unfinished write.
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.xlsx*")}, QDir::Files).isEmpty());
}

// The office working by keyboard: Enter in a filter field sets the filter, and Tab leaves the
// grid and reaches the command bar.
TEST_F(ResultsWindowTest, TheKeyboardSetsTheFilterAndReachesTheCommandBar) {
    // With only Dorn from AUT, the nation filter leaves one row, ranked 1.
    tdm().db().run(QStringLiteral("UPDATE C_COMPDATA SET LLANDK = 'AUT' WHERE NACHNAME = 'Dorn'"));
    window->activateWindow();
    // Key clicks reach the fields only once the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClicks(window->nationField(), QStringLiteral("AUT"));
    QTest::keyClick(window->nationField(), Qt::Key_Return);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("1 Dorn")});

    window->grid()->setFocus();
    QStringList passed;
    CommandPanel* reached = nullptr;
    // The walk is capped at 400 Tab presses, and the names it passes are joined into the failure
    // message.
    for (int i = 0; i < 400 && !reached; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        passed << QApplication::focusWidget()->objectName();
        reached = qobject_cast<CommandPanel*>(QApplication::focusWidget());
    }
    ASSERT_NE(reached, nullptr) << passed.join(' ').toStdString();
}

TEST_F(ResultsWindowTest, ThePopupMenuTogglesTheFlagOfTheCurrentRow) {
    Cursor& c = window->ranking().entries();
    // The overall order puts Cramer's 80 first, so the menu acts on his row; the first trigger
    // sets F1 to 1 and the second sets it back to 0.
    c.first(); // Cramer
    window->flagMenu()->findChild<QAction*>(QStringLiteral("F1"))->trigger();
    EXPECT_EQ(tdm().db().scalar("SELECT F1 FROM C_COMPDATA WHERE NACHNAME = 'Cramer'").toInt(), 1);
    window->flagMenu()->findChild<QAction*>(QStringLiteral("F1"))->trigger();
    EXPECT_EQ(tdm().db().scalar("SELECT F1 FROM C_COMPDATA WHERE NACHNAME = 'Cramer'").toInt(), 0);
}

/// The cell reference of a field's column in row r of the results workbook ("Y2").
QString resultCell(const char* field, int row) {
    int n = int(resultWorkbookFields().indexOf(QLatin1String(field))) + 1;
    QString letters;
    for (; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters + QString::number(row);
}

// The workbook holds the rows the grid shows, in its order; numbers stay numbers, the flags
// read as the grid shows them, and the grid keeps its row.
TEST_F(ResultsWindowTest, TheWorkbookHoldsTheRowsShownAndOpensOnTheDesktop) {
    QComboBox* classes = window->classChoice();
    classes->setCurrentIndex(2);
    Q_EMIT classes->activated(2); // Damen
    Cursor& c = window->ranking().entries();
    // The grid stands on Adler, the second of the two Damen rows.
    c.moveTo(1);
    OpenCompetition named = *session->openCompetition();
    // The slash in this name shows up as an underscore in the expected file name.
    named.name1 = QStringLiteral("Pokal/Herbst");
    session->setOpenCompetition(named);
    // The export checks below read this recorder rather than the fixture's.
    RecordingPrompts office;
    window->panel(QStringLiteral("PExcel"))->click();
    EXPECT_EQ(c.asString("NACHNAME"), QStringLiteral("Adler"));

    ASSERT_EQ(office.opened.size(), 1);
    const QString path = office.opened.first();
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith(QStringLiteral("Pokal_Herbst 20")))
        << path.toStdString();
    ASSERT_EQ(office.notices.size(), 1);
    EXPECT_TRUE(office.notices.first().contains(path));
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".part")));

    const XlsxReader book(path);
    ASSERT_TRUE(book.ok());
    EXPECT_EQ(book.sheetNames(), QStringList{QStringLiteral("Ergebnisse")});
    // Row 1 holds the field names, starting with AUTOINCREASE in A1, and the data rows begin at
    // row 2.
    EXPECT_EQ(book.cell("A1").value, QStringLiteral("AUTOINCREASE"));
    EXPECT_EQ(book.cell(resultCell("NG", 1)).value, QStringLiteral("NG"));
    EXPECT_EQ(book.cell(resultCell("NACHNAME", 2)).value, QStringLiteral("Cramer"));
    EXPECT_EQ(book.cell(resultCell("NACHNAME", 3)).value, QStringLiteral("Adler"));
    // Only the two Damen rows are written, so row 4 is empty.
    EXPECT_FALSE(book.cells().contains(resultCell("NACHNAME", 4))) << "Herren are not shown";
    const XlsxReader::Cell total = book.cell(resultCell("TOTAL", 2));
    EXPECT_TRUE(total.number);
    EXPECT_EQ(total.value, QStringLiteral("80"));
    EXPECT_TRUE(book.cell(resultCell("PLATZIERUNG", 3)).number);
    EXPECT_EQ(book.cell(resultCell("S1", 2)).value, QStringLiteral("-"));
    EXPECT_FALSE(book.cells().contains(resultCell("VORNAME", 2))) << "an empty field is no cell";

    // Without a program for workbooks the office is told to open the file itself.
    office.desktopHasProgram = false;
    // The language is switched so that the notice can be matched in English.
    session->setLanguage(QStringLiteral("EN"));
    window->panel(QStringLiteral("PExcel"))->click();
    ASSERT_EQ(office.notices.size(), 2);
    EXPECT_TRUE(office.notices.last().contains(QStringLiteral("no program set up for .xlsx")))
        << office.notices.last().toStdString();
}

TEST_F(ResultsWindowTest, AWorkbookThatCannotBeWrittenLeavesNothingBehind) {
    // The folder is never created, so writing the workbook must throw a FileError that names the
    // full target path and leaves no folder behind.
    const QString folder = dir.filePath(QStringLiteral("missing"));
    try {
        exportResultsWorkbook(window->ranking().entries(), folder, QStringLiteral("Pokal"),
                              QDateTime(QDate(2026, 6, 14), QTime(17, 5, 9)));
        ADD_FAILURE() << "written";
    } catch (const FileError& e) {
        EXPECT_TRUE(
            e.message().contains(folder + QStringLiteral("/Pokal 2026-06-14 17-05-09.xlsx")))
            << e.message().toStdString();
    }
    EXPECT_FALSE(QDir(folder).exists());
}

TEST_F(ResultsWindowTest, TheHtmlPanelsWriteThePagesIntoTheDataFolder) {
    const auto pages = [this](const char* pattern) {
        return QDir(dir.path()).entryList({QLatin1String(pattern)}, QDir::Files);
    };
    window->panel(QStringLiteral("PHtml"))->click();
    EXPECT_EQ(prompts.notices, QStringList{"Bitte Klasse festlegen!"});
    EXPECT_TRUE(pages("*.html").isEmpty());

    QComboBox* classes = window->classChoice();
    classes->setCurrentIndex(2);
    Q_EMIT classes->activated(2);
    window->panel(QStringLiteral("PHtml"))->click();
    ASSERT_EQ(pages("*Class Damen.html").size(), 1);
    EXPECT_TRUE(prompts.notices.last().contains(QDir::toNativeSeparators(dir.path())))
        << prompts.notices.last().toStdString();

    // All classes: the window is left on the last stored class, ranked within it.
    classes->setCurrentIndex(0);
    Q_EMIT classes->activated(0);
    window->panel(QStringLiteral("PHtmlAlle"))->click();
    ASSERT_EQ(pages("*alle klassen.html").size(), 1);
    EXPECT_TRUE(prompts.notices.last().endsWith(pages("*alle klassen.html").first()));
    EXPECT_EQ(classes->currentText(), QStringLiteral("Damen"));
    EXPECT_EQ(shown(), (QStringList{"1 Cramer", "2 Adler"}));

    // A nation typed counts without "Setze Filter": nobody is from AUT, so no class has a table.
    window->nationField()->setText(QStringLiteral("AUT"));
    window->panel(QStringLiteral("PHtmlAlle"))->click();
    QFile page(QDir(dir.path()).filePath(pages("*alle klassen.html").last())); // the newest
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_FALSE(page.readAll().contains("Klasse:"));
}

TEST_F(ResultsWindowTest, TheSheetSubmenuPrintsTheSheetsAndTheFinalistsBackNumbers) {
    // Berger and Dorn get F1. The cursor is refreshed because the update bypassed it.
    tdm().db().run("UPDATE C_COMPDATA SET F1 = 1 WHERE NACHNAME IN ('Berger', 'Dorn')");
    window->ranking().entries().refresh();
    // The placements are read beforehand, to show that printing the sheets leaves them stored
    // unchanged.
    const QVariant places =
        tdm().db().scalar("SELECT group_concat(PLATZIERUNG) FROM C_COMPDATA ORDER BY rowid");
    QMenu* sheets = window->sheetMenu();
    ASSERT_EQ(sheets->title(), QStringLiteral("Rottenzettel drucken"));
    sheets->findChild<QAction*>(QStringLiteral("ShootOffBeforeFinal"))->trigger();
    EXPECT_EQ(dialogs.previews, 1);
    // The final: its sheet, then the back numbers.
    sheets->findChild<QAction*>(QStringLiteral("Final"))->trigger();
    // The final adds two previews, one for its sheet and one for the back numbers, on top of the
    // one from the shoot-off.
    EXPECT_EQ(dialogs.previews, 3);
    EXPECT_EQ(tdm().db().scalar("SELECT group_concat(PLATZIERUNG) FROM C_COMPDATA ORDER BY rowid"),
              places);
}

} // namespace
