/*
 * Tests the entry list window TF_I_LIST on its fee and class features: editing the class column
 * from a pick list, splitting a class through the TF_CLASS dialog, the fee summary tab, and fee
 * receipts. Each feature is reached through the window's named commands and context-menu actions,
 * as a user would. RecordingPrompts plays modal dialogs through its onDialog callback and answers
 * yes/no questions while recording them. FakePrintDialogs records each previewed report and the
 * printer dialogs opened, and during a preview it notes how many entries the list cursor holds.
 * Stored classes are read back through a private cursor, so the checks do not move the window's
 * own cursor.
 */
#include "data/backups.h"
#include "data/database.h"
#include "entries/class_split_window.h"
#include "entries/entry_list_window.h"
#include "entries/fee_summary_page.h"
#include "entries_fixture.h"
#include "fake_print_dialogs.h"
#include "recording_prompts.h"
#include "widgets/command_panel.h"
#include "widgets/data_grid.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPrinter>
#include <QTabWidget>

using namespace tallyvex;
using namespace tallyvex::test;

namespace {

/// The entry list on competition A with entries in the classes given, and the class split and
/// print dialogs played by the test.
class FeeWindowTest : public EntriesTest {
protected:
    void SetUp() override {
        EntriesTest::SetUp();
        // Anything printed goes into the test's own directory.
        printer.printerFile = dir.filePath(QStringLiteral("printed.pdf"));
        // What the list shows while the preview is open.
        printer.duringPreview = [this] { shownEntries.push_back(tdm().T_CD().recordCount()); };
    }
    void TearDown() override {
        // Closing is allowed first; only then is the window destroyed.
        session->setCloseAllowed(true);
        list.reset();
    }
    qint64 entry(const QString& last, const QString& klasse, int total = 0) {
        const qint64 key = addEntry(competitionA, last, QStringLiteral("Wels"));
        // The start number is set to the entry's key, so every entry gets a distinct number
        // without any drawing.
        tdm().db().run(QStringLiteral("UPDATE C_COMPDATA SET Klasse = ?, TOTAL = ?, "
                                      "STARTNUMMER = ? WHERE AUTOINCREASE = ?"),
                       {klasse, total, key, key});
        return key;
    }
    void openList() {
        // The window runs on the session's open competition and the fixture's prepared entries
        // cursor, and prepare() runs before show().
        list = std::make_unique<TF_I_LIST>(*session, *session->openCompetition(), preparedEntries(),
                                           nullptr);
        list->prepare();
        list->show();
    }
    FeeSummaryPage* feePage() const { return list->findChild<FeeSummaryPage*>(); }
    void showFeeTab() {
        // Index 1 of the tab control is the fee summary page.
        list->findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(1);
    }
    QStringList storedClasses() {
        QStringList out;
        // A private cursor keeps this read from re-indexing or moving T_CD; in I_N order the
        // results come out by last name, as the expected lists assume.
        auto c = tdm().privateCursor(QStringLiteral("C_COMPDATA"), QStringLiteral("check"));
        c->setIndexName(QStringLiteral("I_N"));
        c->open();
        for (c->first(); !c->eof(); c->next())
            out << c->asString(QStringLiteral("NACHNAME")) + QLatin1Char(' ') +
                       c->asString(QStringLiteral("Klasse"));
        return out;
    }

    /// The class split into two classes, stored through the split window.
    void splitInTwo() {
        // Choice 0 is the split into two classes; continuing shows the preview, and saveChanges
        // stores the new classes.
        prompts.onDialog = [](QDialog& dialog) {
            auto* split = qobject_cast<TF_CLASS*>(&dialog);
            ASSERT_NE(split, nullptr);
            split->choice()->setCurrentIndex(0);
            split->continueWithChoice();
            split->saveChanges();
        };
        // Clicking the command opens the split dialog, which the onDialog callback above then
        // plays.
        list->command(QStringLiteral("PKlasseneinteilung"))->click();
    }

    std::unique_ptr<TF_I_LIST> list;
    RecordingPrompts prompts;
    FakePrintDialogs printer;
    std::vector<int> shownEntries;
    ScopedPrintDialogs printing{printer};
};

TEST_F(FeeWindowTest, ClassColumnEditOffersTheClassListFiveLinesHigh) {
    // Two classes are stored and the table is closed, so the final check shows the window closes
    // it again after reading the pick list.
    add(tdm().T_CLASSES(), {{"Klasse", "Herren"}});
    add(tdm().T_CLASSES(), {{"Klasse", "Damen"}});
    tdm().T_CLASSES().close();
    entry(QStringLiteral("Auer"), QStringLiteral("Herren"));
    openList();
    list->contextMenu()->findChild<QAction*>(QStringLiteral("MKlassenzuordnung"))->trigger();
    DataGrid* grid = list->grid();
    ASSERT_TRUE(grid->inColumnEdit());
    const GridColumn& column = grid->tableModel()->column(grid->columnEditColumn());
    EXPECT_EQ(column.field, QStringLiteral("Klasse"));
    EXPECT_EQ(column.pickList, (QStringList{"Herren", "Damen"}));
    EXPECT_EQ(column.pickListLines, 5);
    EXPECT_FALSE(tdm().T_CLASSES().isOpen());
}

TEST_F(FeeWindowTest, SplitWindowPreviewsThenStoresAndCancelChangesNothing) {
    // Totals run from 100 for A down to 95 for F.
    const char* names[] = {"A", "B", "C", "D", "E", "F"};
    for (int i = 0; i < 6; ++i)
        entry(QLatin1String(names[i]), QStringLiteral("Herren"), 100 - i);
    openList();
    QString order;
    bool save = false;
    prompts.onDialog = [&](QDialog& dialog) {
        auto* split = qobject_cast<TF_CLASS*>(&dialog);
        ASSERT_NE(split, nullptr);
        // The order is captured while the dialog is open: during the split T_CD is indexed by TOT.
        order = tdm().T_CD().indexName();
        EXPECT_EQ(split->countLabel()->text(), QStringLiteral("6"));
        EXPECT_EQ(split->bestLabel()->text(), QStringLiteral("100"));
        EXPECT_EQ(split->worstLabel()->text(), QStringLiteral("95"));
        // With no choice made, continuing leaves the choice row in view.
        split->continueWithChoice(); // nothing chosen yet: nothing happens
        EXPECT_TRUE(split->choiceRow()->isVisibleTo(split));
        split->choice()->setCurrentIndex(2);
        split->continueWithChoice();
        EXPECT_FALSE(split->choiceRow()->isVisibleTo(split));
        EXPECT_TRUE(split->saveRow()->isVisibleTo(split));
        // Choice 2 splits the six entries into four classes of 3, 1, 1 and 1; F, with the lowest
        // total of 95, is alone in the fourth and listed as 0001.
        EXPECT_EQ(split->sizes(), (std::array<int, 4>{3, 1, 1, 1}));
        EXPECT_EQ(split->previewList(0)->count(), 3);
        EXPECT_TRUE(split->previewList(3)->item(0)->text().startsWith(QStringLiteral("0001 F")));
        EXPECT_TRUE(split->previewTabs()->isTabVisible(3));
        if (save)
            split->saveChanges();
        else
            split->reject();
    };
    list->command(QStringLiteral("PKlasseneinteilung"))->click();
    EXPECT_EQ(order, QStringLiteral("TOT"));
    // Cancelling restores the I_N index and stores no class; only the "Herren" of the setup
    // remains, with no "Klasse" name.
    EXPECT_EQ(tdm().T_CD().indexName(), QStringLiteral("I_N")); // cancelled: as before
    EXPECT_EQ(storedClasses().filter(QStringLiteral("Klasse")).size(), 0);

    save = true;
    // In English the split names the classes "Class A" to "Class D", and after saving the list
    // stays in TOT order.
    session->setLanguage(QStringLiteral("EN"));
    list->command(QStringLiteral("PKlasseneinteilung"))->click();
    EXPECT_EQ(tdm().T_CD().indexName(), QStringLiteral("TOT"));
    EXPECT_EQ(storedClasses(), (QStringList{"A Class A", "B Class A", "C Class A", "D Class B",
                                            "E Class C", "F Class D"}));
}

TEST_F(FeeWindowTest, FeeTabShowsSixClassRowsAndCountsEveryClassInTheTotal) {
    CompetitionCopy& copy = session->setupToChange();
    // Six classes with a fee of 10 each, but entries in K1 to K8, so K7 and K8 have no fee line in
    // the setup.
    copy.klasse = {QStringLiteral("K1"), QStringLiteral("K2"), QStringLiteral("K3"),
                   QStringLiteral("K4"), QStringLiteral("K5"), QStringLiteral("K6")};
    copy.ng = {10, 10, 10, 10, 10, 10};
    for (int i = 1; i <= 8; ++i)
        entry(QStringLiteral("E%1").arg(i), QStringLiteral("K%1").arg(i));
    openList();
    showFeeTab();
    FeeSummaryPage* page = feePage();
    ASSERT_NE(page, nullptr);
    // All six class rows show, and the team row stays hidden.
    for (int row = 1; row <= kFeeRowsShown; ++row)
        EXPECT_TRUE(page->rowVisible(row)) << row;
    EXPECT_FALSE(page->rowVisible(FeeSummaryPage::kTeamsRow));
    // The total counts all eight entries, while the fee sum is 60,00: ten for each of the six
    // classes that have a fee line.
    EXPECT_EQ(page->cell(FeeSummaryPage::kTotalRow, 1)->text(), QStringLiteral("8"));
    EXPECT_EQ(page->cell(FeeSummaryPage::kTotalRow, 2)->text(), QStringLiteral("60,00  "));
    EXPECT_EQ(list->pendingClass(), QStringLiteral("K8"));
    // The total row stands directly below the sixth class row.
    EXPECT_EQ(page->cell(FeeSummaryPage::kTotalRow, 0)->y(),
              page->cell(kFeeRowsShown, 0)->y() + page->cell(kFeeRowsShown, 0)->height());

    // The account opens in the preview, never straight in the printer dialog.
    page->printCommand()->click();
    EXPECT_EQ(printer.printerDialogs, 0);
    ASSERT_EQ(printer.previewed.size(), 1u);
    EXPECT_EQ(printer.previewed[0].pages.size(), 1u);
    EXPECT_TRUE(printer.previewed[0]
                    .pages[0]
                    .texts()
                    .join(QLatin1Char('|'))
                    .contains(QStringLiteral("60,00")));
}

TEST_F(FeeWindowTest, ReceiptOfTheSelectedEntryLeavesTheListAsItWas) {
    entry(QStringLiteral("Auer"), QStringLiteral("K1"));
    const qint64 chosen = entry(QStringLiteral("Berg"), QStringLiteral("K1"));
    entry(QStringLiteral("Cerny"), QStringLiteral("K1"));
    openList();
    // The grid is synced to the cursor so that the window acts on Berg as the selected entry.
    ASSERT_TRUE(goToEntry(tdm().T_CD(), chosen));
    list->grid()->syncFromCursor();
    const QString filter = tdm().T_CD().filterText();
    // The receipt from the context menu covers only the selected entry: the preview has one page
    // and the list held one entry meanwhile, and afterwards filter, count and current entry are as
    // before.
    list->contextMenu()->findChild<QAction*>(QStringLiteral("MNenngeldBestaetigung"))->trigger();
    ASSERT_EQ(printer.previewed.size(), 1u);
    EXPECT_EQ(printer.previewed[0].pages.size(), 1u);
    EXPECT_EQ(shownEntries[0], 1);
    EXPECT_EQ(tdm().T_CD().filterText(), filter);
    EXPECT_EQ(tdm().T_CD().recordCount(), 3);
    EXPECT_EQ(tdm().T_CD().asInt(QStringLiteral("AUTOINCREASE")), chosen);

    // The command button prints receipts for all three entries, one page each.
    list->command(QStringLiteral("PNenngeldBestaetigung"))->click();
    ASSERT_EQ(printer.previewed.size(), 2u);
    EXPECT_EQ(printer.previewed[1].pages.size(), 3u);
}

// Final and shoot-off results still rank first after a split: the office is asked before.
TEST_F(FeeWindowTest, ASplitOverFinalResultsAsksFirst) {
    entry(QStringLiteral("A"), QStringLiteral("Herren"), 100);
    const qint64 finalist = entry(QStringLiteral("B"), QStringLiteral("Herren"), 90);
    // Only B gets a FINALE value; that alone makes the split ask first.
    tdm().db().run(QStringLiteral("UPDATE C_COMPDATA SET FINALE = 20 WHERE AUTOINCREASE = ?"),
                   {finalist});
    openList();
    // Answering no stops the split: one question in German, classes unchanged, and no backup
    // written.
    prompts.answer = false;
    splitInTwo(); // the office gives up after saying no
    ASSERT_EQ(prompts.questions.size(), 1);
    EXPECT_TRUE(prompts.questions[0].startsWith(QStringLiteral("Klassen aufteilen? | ")));
    EXPECT_EQ(storedClasses(), (QStringList{"A Herren", "B Herren"}));
    EXPECT_TRUE(listBackups(dir.path()).isEmpty()) << "nothing split, nothing backed up";

    // The question stays German after switching to English; answering yes splits A and B into two
    // classes and reports their sizes in the status line.
    session->setLanguage(QStringLiteral("EN")); // asked in German all the same
    prompts.answer = true;
    splitInTwo();
    ASSERT_EQ(prompts.questions.size(), 2);
    EXPECT_TRUE(prompts.questions[1].startsWith(QStringLiteral("Klassen aufteilen? | ")));
    EXPECT_EQ(storedClasses(), (QStringList{"A Class A", "B Class B"}));
    EXPECT_EQ(list->statusLine()->text(), QStringLiteral("Classes split: Class A: 1, Class B: 1"));
    // The backup made before holds the classes as they were.
    const QVector<BackupInfo> backups = listBackups(dir.path());
    ASSERT_EQ(backups.size(), 1);
    EXPECT_EQ(backups[0].occasion, occasion::ClassSplit);
    EXPECT_EQ(Database::open(backups[0].path)
                  ->scalar(QStringLiteral("SELECT group_concat(Klasse) FROM C_COMPDATA"))
                  .toString(),
              QStringLiteral("Herren,Herren"));
}

// The split classes have no fee line in the setup: the fee tab must show what was paid.
TEST_F(FeeWindowTest, FeeTabAfterAClassSplitKeepsWhatTheShootersPaid) {
    CompetitionCopy& copy = session->setupToChange();
    // Only Herren (fee 50) and Damen (fee 40) have fee lines; the other four classes are empty.
    copy.klasse = {QStringLiteral("Herren"), QStringLiteral("Damen"), {}, {}, {}, {}};
    copy.ng = {50, 40, 0, 0, 0, 0};
    const char* names[] = {"A", "B", "C", "D"};
    for (int i = 0; i < 4; ++i) {
        const qint64 key =
            entry(QLatin1String(names[i]),
                  i < 2 ? QStringLiteral("Herren") : QStringLiteral("Damen"), 100 - i);
        // Each entry stores the fee of its class: 50 for A and B, 40 for C and D, 180 in all.
        tdm().db().run(QStringLiteral("UPDATE C_COMPDATA SET NG = ? WHERE AUTOINCREASE = ?"),
                       {i < 2 ? 50 : 40, key});
    }
    openList();
    // The split, ranked by totals 100 down to 97, puts A and B in Klasse A and C and D in Klasse
    // B, classes with no fee in the setup.
    splitInTwo();
    showFeeTab();
    FeeSummaryPage* page = feePage();
    EXPECT_EQ(page->cell(FeeSummaryPage::kTotalRow, 2)->text(), QStringLiteral("180,00  "));
    EXPECT_EQ(page->cell(1, 0)->text(), QStringLiteral(" Klasse A"));
    // Klasse A shows the 100,00 that A and B stored, Klasse B the 80,00 of C and D, so the tab
    // sums the stored fees and the total stays 180.
    EXPECT_EQ(page->cell(1, 2)->text(), QStringLiteral("100,00  "));
    EXPECT_EQ(page->cell(2, 0)->text(), QStringLiteral(" Klasse B"));
    EXPECT_EQ(page->cell(2, 2)->text(), QStringLiteral("80,00  "));
    EXPECT_EQ(tdm().db().scalar(QStringLiteral("SELECT sum(NG) FROM C_COMPDATA")), 180.0);
}

} // namespace
