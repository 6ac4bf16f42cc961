/*
 * Opens the competition selection window TF_COMPSELECT on a fresh database holding two
 * competitions and drives it as the office would: clicks, double clicks and keys on its grid, and
 * its panels. Panel3 opens a new competition's setup, Panel4 takes the marked competition and
 * Panel5 deletes it after a question. RecordingPrompts records every question, and its answer
 * field decides the reply. The tests then check the session's current key and copy, the rows of
 * C_COMPETE and C_COMPDATA, and the backup a delete leaves.
 */
#include "competitions/selection_window.h"

#include "competitions/setup_window.h"
#include "competitions_fixture.h"
#include "data/backups.h"
#include "recording_prompts.h"
#include "shell/selection_copy.h"
#include "widgets/command_panel.h"
#include "widgets/data_grid.h"
#include "widgets/field_binders.h"

#include <QHeaderView>

namespace tallyvex::test {
namespace {

class SelectionWindowTest : public CompetitionsTest {
protected:
    void SetUp() override {
        CompetitionsTest::SetUp();
        Cursor& c = tdm().T_COMPETITION();
        // The two rows get keys 1 and 2 in this order; grid row 0 is key 1 and row 1 is key 2 in
        // the expectations below.
        add(c, {{"BEZEICHNUNG1", "Frühjahrscup"}, {"ROUNDS", 4}, {"MODE", "Trap"}});
        add(c, {{"BEZEICHNUNG1", "Landesmeisterschaft"},
                {"BEZEICHNUNG2", "Compak"},
                {"ROUNDS", 8},
                {"ISSPORTING", true}});
        c.close();
    }
    void open() {
        // A fatal ASSERT inside this helper only returns from open(), and the calling test carries
        // on.
        window = std::make_unique<TF_COMPSELECT>(*session, nullptr);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    CommandPanel* panel(const char* name) { return window->panel(QString::fromLatin1(name)); }
    /// A click on the grid's row as the office would do it.
    void clickRow(int row) {
        DataGrid* g = window->grid();
        // Column 2 is clicked because column 1, MODE, is hidden and the click must land on a
        // visible cell of the row.
        const QRect r = g->visualRect(g->model()->index(row, 2));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    }
    void addEntry(qint64 competition) {
        Cursor& cd = tdm().T_CD();
        // Repeated calls reuse the open cursor; it is opened only on the first.
        if (!cd.isOpen())
            cd.open();
        cd.append();
        // INOREF links the entry to a competition's key and is written as a double.
        cd.setValue(QStringLiteral("INOREF"), double(competition));
        cd.setValue(QStringLiteral("NACHNAME"), QStringLiteral("Huber"));
        cd.post();
    }

    std::unique_ptr<TF_COMPSELECT> window;
    RecordingPrompts prompts;
    // Both are references into prompts: setting answer decides the reply to the next question, and
    // asked collects each question put.
    QStringList& asked = prompts.questions;
    bool& answer = prompts.answer;
};

TEST_F(SelectionWindowTest, ColumnsAndCaptionsInBothLanguages) {
    struct Case {
        const char* lang;
        const char* title2;
        const char* take;
        const char* remove;
    };
    const Case cases[] = {
        {"DE", "Wettkampf-Name:", "OK", "Wettkampf löschen"},
        {"EN", "Competition name-line1", "Close", "Delete marked competition"},
    };
    // Each language gets a window of its own, closed before the next, so every caption is read as
    // built for that language.
    for (const auto& c : cases) {
        session->setLanguage(QString::fromLatin1(c.lang));
        open();
        DataGrid* g = window->grid();
        EXPECT_EQ(g->model()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
                  QString::fromUtf8(c.title2));
        EXPECT_EQ(panel("Panel4")->caption(), QString::fromUtf8(c.take));
        EXPECT_EQ(panel("Panel5")->caption(), QString::fromUtf8(c.remove));
        EXPECT_TRUE(g->isColumnHidden(1)) << "MODE";
        EXPECT_EQ(g->columnWidth(0), 50);
        EXPECT_EQ(g->columnWidth(2), 300);
        EXPECT_EQ(g->model()->rowCount(), 2);
        window->closeWindow();
    }
}

TEST_F(SelectionWindowTest, TakingACompetitionCopiesItAndClosesTheList) {
    open();
    EXPECT_FALSE(panel("Panel4")->isUsable()) << "inert until a row is clicked";
    EXPECT_FALSE(panel("Panel5")->isUsable());
    // The window refuses to close before a competition is taken.
    window->close();
    EXPECT_TRUE(window->isVisible());

    // Grid row 1 is key 2, the sporting competition with eight rounds.
    clickRow(1);
    ASSERT_TRUE(panel("Panel4")->isUsable());
    panel("Panel4")->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(session->competitionKey(), 2);
    EXPECT_EQ(session->competition().ROUNDS, 8);
    EXPECT_TRUE(session->competition().ISSPORTING);
    EXPECT_EQ(session->name1(), QStringLiteral("Landesmeisterschaft"));
    // Taking a competition leaves the competition cursor closed.
    EXPECT_FALSE(tdm().T_COMPETITION().isOpen());
}

TEST_F(SelectionWindowTest, DoubleClickTakesTheRowAndAnEmptyRoundsKeepsTheWindowOpen) {
    Cursor& c = tdm().T_COMPETITION();
    add(c, {{"BEZEICHNUNG1", "Ohne Runden"}});
    c.close();
    open();
    window->grid()->setFocus();
    // last() moves the shared cursor onto 'Ohne Runden', key 3, which has no ROUNDS. The take
    // reports one ConversionError, keeps the window open and leaves the cursor open.
    c.last();
    window->takeCompetition(false);
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("ConversionError ==> ")))
        << shown[0].toStdString();
    EXPECT_EQ(session->competitionKey(), 3) << "the key is taken before the copy fails";
    EXPECT_TRUE(c.isOpen());

    // first() returns to key 1, and a double click on grid row 0 takes it and closes the window.
    c.first();
    const QRect r = window->grid()->visualRect(window->grid()->model()->index(0, 2));
    QTest::mouseDClick(window->grid()->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(session->competitionKey(), 1);
}

// The keyboard alone: the arrow keys point at a competition as a click does, Enter takes it.
TEST_F(SelectionWindowTest, ArrowKeysPointAtACompetitionAndEnterTakesIt) {
    open();
    DataGrid* g = window->grid();
    g->setFocus();
    QTest::keyClick(g, Qt::Key_Down);
    EXPECT_TRUE(panel("Panel4")->isUsable());
    EXPECT_TRUE(panel("Panel5")->isUsable());
    QTest::keyClick(g, Qt::Key_Return);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(session->competitionKey(), 2);
}

TEST_F(SelectionWindowTest, AnEmptyListLetsPanel4CloseWithKeyZero) {
    // With C_COMPETE emptied, the grid has no rows to click.
    tdm().db().run(QStringLiteral("DELETE FROM C_COMPETE"));
    open();
    // A double click on the empty grid does nothing.
    QTest::mouseDClick(window->grid()->viewport(), Qt::LeftButton, {}, QPoint(40, 40));
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(session->hasCompetition());

    // Even the click on empty space makes Panel4 usable; taking then sets key 0 with no message.
    clickRow(0); // the empty area
    ASSERT_TRUE(panel("Panel4")->isUsable());
    panel("Panel4")->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(session->competitionKey(), 0);
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(SelectionWindowTest, ANewCompetitionIsCurrentAsSoonAsItsSetupCloses) {
    session->setLanguage(QStringLiteral("EN"));
    open();
    bool sawClasses = false;
    // The lambda gets the setup window that Panel3 opens. It types a name and six rounds and
    // closes the setup with the setup's own Panel4.
    ModalAnswer<TF_COMPDETAIL> answer([&](TF_COMPDETAIL* setup) {
        // Read while the setup is open: the class list must be open during the setup.
        sawClasses = tdm().T_CLASSES().isOpen();
        auto* name = qobject_cast<DbEdit*>(setup->fieldControl(QStringLiteral("BEZEICHNUNG1")));
        auto* rounds = qobject_cast<DbEdit*>(setup->fieldControl(QStringLiteral("ROUNDS")));
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("Herbstcup"));
        rounds->setFocus();
        QTest::keyClicks(rounds, QStringLiteral("6"));
        setup->panel(QStringLiteral("Panel4"))->click();
    });
    panel("Panel3")->click();

    EXPECT_TRUE(sawClasses) << "the class lists need C_Classes";
    EXPECT_FALSE(tdm().T_CLASSES().isOpen()) << "closed again after the setup";
    EXPECT_TRUE(shown.isEmpty()) << shown.join('\n').toStdString();
    // The new competition takes key 3 after the two SetUp rows.
    EXPECT_EQ(session->competitionKey(), 3);
    EXPECT_EQ(session->competition().ROUNDS, 6);
    EXPECT_EQ(session->name1(), QStringLiteral("Herbstcup"));
    EXPECT_EQ(stored(3, "BEZEICHNUNG1").toString(), QStringLiteral("Herbstcup"));
    // Still open, on the new row; now the system's close is allowed too.
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(tdm().T_COMPETITION().asInt(QStringLiteral("LFN")), 3);
    EXPECT_TRUE(panel("Panel4")->isUsable());
    window->close();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(SelectionWindowTest, DeletingAsksInTheLanguageAndLeavesTheEntries) {
    addEntry(2);
    open();
    clickRow(1);
    Cursor& c = tdm().T_COMPETITION();
    ASSERT_EQ(c.asInt(QStringLiteral("LFN")), 2);

    // With answer false the question is asked once and C_COMPETE keeps both rows.
    answer = false;
    panel("Panel5")->click();
    EXPECT_EQ(asked, (QStringList{"Löschen? | Wollen Sie wirklich diesen Wettkampf löschen ?"}));
    EXPECT_EQ(tdm().db().scalar(QStringLiteral("SELECT COUNT(*) FROM C_COMPETE")).toInt(), 2);

    answer = true;
    panel("Panel5")->click();
    EXPECT_EQ(tdm().db().scalar(QStringLiteral("SELECT COUNT(*) FROM C_COMPETE")).toInt(), 1);
    // The delete leaves the competition's entry in C_COMPDATA with INOREF still 2.
    EXPECT_EQ(tdm()
                  .db()
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM C_COMPDATA WHERE INOREF = 2"))
                  .toInt(),
              1);

    // The next competition gets a key of its own, so the old entries stay out of sight.
    window->setSetupWindow([] {});
    panel("Panel3")->click();
    EXPECT_EQ(session->competitionKey(), 3);

    session->setLanguage(QStringLiteral("EN"));
    // The window is reopened after the switch so the question is built in English.
    window->closeWindow();
    asked.clear();
    open();
    clickRow(0);
    answer = false;
    panel("Panel5")->click();
    EXPECT_EQ(asked, (QStringList{"Delete? | Are you sure about deleting marked competition ?"}));
}

TEST_F(SelectionWindowTest, DeletingACompetitionLeavesABackupOfTheStateBefore) {
    open();
    clickRow(1);
    answer = false;
    panel("Panel5")->click();
    EXPECT_TRUE(listBackups(dir.path()).isEmpty()) << "nothing deleted, nothing backed up";
    answer = true;
    panel("Panel5")->click();
    const QVector<BackupInfo> backups = listBackups(dir.path());
    ASSERT_EQ(backups.size(), 1);
    // The backup is tagged as made for a competition delete and still counts both competitions.
    EXPECT_EQ(backups[0].occasion, occasion::DeleteCompetition);
    EXPECT_EQ(readBackupContents(backups[0].path).competitions, 2);
}

TEST_F(SelectionWindowTest, LeavingAfterAFailedTakeKeepsTheKeyOfTheCopiedCompetition) {
    Cursor& c = tdm().T_COMPETITION();
    add(c, {{"BEZEICHNUNG1", "Ohne Runden"}});
    c.close();
    open();
    // A new competition set up: the copy is its own and the system's close is allowed.
    window->setSetupWindow([this] {
        Cursor& k = tdm().T_COMPETITION();
        k.edit();
        k.setValue(QStringLiteral("ROUNDS"), 6);
        ASSERT_TRUE(selectionCopy(k, *session));
        session->setCloseAllowed(true);
    });
    panel("Panel3")->click();
    // Key 4, because the SetUp rows and 'Ohne Runden' hold keys 1 to 3.
    ASSERT_EQ(session->competitionKey(), 4);

    clickRow(2); // "Ohne Runden"
    panel("Panel4")->click();
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(session->competitionKey(), 3) << "the key is taken before the copy fails";
    // The close is allowed because the setup lambda allowed it. Afterwards the key is 4 again with
    // its six rounds, not the 3 of the failed take.
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(session->competitionKey(), 4) << "the key of the copy the session holds";
    EXPECT_EQ(session->competition().ROUNDS, 6);
}

TEST_F(SelectionWindowTest, DeletingTheCompetitionJustMadeLeavesNoneCurrent) {
    open();
    window->setSetupWindow([] {});
    panel("Panel3")->click();
    ASSERT_EQ(session->competitionKey(), 3);
    panel("Panel5")->click();
    // Deleting the key-3 row just made leaves no competition current and the two SetUp
    // competitions in place.
    EXPECT_EQ(session->competitionKey(), 0);
    EXPECT_EQ(tdm().db().scalar(QStringLiteral("SELECT COUNT(*) FROM C_COMPETE")).toInt(), 2);
}

} // namespace
} // namespace tallyvex::test
