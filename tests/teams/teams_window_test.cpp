/*
 * Drives the team administration window through its grids and command panels, then checks the
 * notices, print previews and database rows that result. TeamTest helpers create the teams and
 * entries first. open() then sets the session's language and competition and builds the window, so
 * the language passed decides which texts the tests compare. Prompts and print dialogs are
 * replaced by recording fakes, so notices and previews are counted instead of shown.
 */
#include "data/cursor.h"
#include "fake_print_dialogs.h"
#include "recording_prompts.h"
#include "team_fixture.h"
#include "teams/team_operations.h"
#include "teams/teams_window.h"
#include "widgets/command_panel.h"
#include "widgets/data_grid.h"
#include "widgets/field_binders.h"

#include <QApplication>
#include <QLabel>

using namespace tallyvex;
using namespace tallyvex::test;

namespace {

class TeamsWindowTest : public TeamTest {
protected:
    // Language and competition key go onto the session before the window is constructed, so both
    // are in place while it is built; data for a test must exist before this call.
    void open(const QString& language = QStringLiteral("DE")) {
        session->setLanguage(language);
        session->setCompetitionKey(competition);
        window = std::make_unique<TF_TEAMS>(*session, prepareTeamAdministration(tdm(), competition),
                                            nullptr);
        window->show();
        // Lets the events queued by show() run before a test inspects widget state.
        QApplication::processEvents();
    }
    void TearDown() override {
        session->setCloseAllowed(true);
        window.reset();
    }
    // Emits the grid's signal directly, standing in for a mouse double-click on the selected row.
    void doubleClickUnassigned() { Q_EMIT window->unassignedGrid()->gridDoubleClicked(); }

    RecordingPrompts prompts;
    FakePrintDialogs dialogs;
    // Declared after dialogs, so it is constructed after the fake and destroyed before it, keeping
    // the fake installed for the whole test.
    ScopedPrintDialogs printing{dialogs};
    std::unique_ptr<TF_TEAMS> window;
};

TEST_F(TeamsWindowTest, DoubleClicksAssignAndRemoveAndAFullTeamIsRefusedInTheUiLanguage) {
    // Four members fill the team; the fifth entry, Frei, stays unassigned and is the row the first
    // double-click tries to add.
    const qint64 t = team("Voll");
    for (const char* name : {"A", "B", "C", "D"})
        member(t, entry(QLatin1String(name)));
    entry("Frei");
    open(QStringLiteral("EN"));
    EXPECT_EQ(window->banner()->text(), "Team Administration");
    EXPECT_TRUE(window->findChild<QLabel*>("LabelUnassigned")->text().startsWith("Shooters not"));

    // The snapshot proves the refused assignment changes no data.
    const QStringList before = snapshot();
    doubleClickUnassigned();
    EXPECT_EQ(prompts.notices, QStringList{"Team already has 3/4 shooters!"});
    EXPECT_EQ(snapshot(), before);

    // A member out by double-click; then the free entry goes in without a word.
    Q_EMIT window->memberGrid()->gridDoubleClicked();
    // Two unassigned now: the member just removed plus Frei.
    EXPECT_EQ(window->teams().unassigned().recordCount(), 2);
    window->teams().unassigned().locate("NACHNAME", "Frei");
    // Moves the grid's selection to the cursor's row, so the next double-click acts on Frei rather
    // than on the removed member.
    window->unassignedGrid()->syncFromCursor();
    doubleClickUnassigned();
    // Still one notice: a successful assignment adds none.
    EXPECT_EQ(prompts.notices.size(), 1);
    EXPECT_EQ(
        teamOf(
            db().scalar("SELECT AUTOINCREASE FROM C_COMPDATA WHERE NACHNAME = 'Frei'").toLongLong())
            .toLongLong(),
        t);
}

TEST_F(TeamsWindowTest, CommandsWithoutATeamSaySoAndThePrintoutsAreShown) {
    entry("Frei");
    open();
    const QStringList before = snapshot();
    // No team exists, so each command below is refused with a German notice and the data stays as
    // before.
    doubleClickUnassigned();
    window->panel("PTeamLoeschen")->click();
    Q_EMIT window->memberGrid()->gridDoubleClicked();
    EXPECT_EQ(prompts.notices,
              QStringList({"Bitte zuerst ein Team wählen.", "Bitte zuerst ein Team wählen.",
                           "Bitte zuerst einen Schützen des Teams wählen."}));
    EXPECT_EQ(snapshot(), before);

    // A title that sorts chooses its order; the others only read the rows again.
    Cursor& unassigned = window->teams().unassigned();
    Q_EMIT window->unassignedGrid()->titleClicked("VORNAME");
    EXPECT_EQ(unassigned.indexName(), "I_V");
    Q_EMIT window->unassignedGrid()->titleClicked("VBN");
    EXPECT_EQ(unassigned.indexName(), "I_V");

    window->panel("PNeuesTeam")->click();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM C_TEAM WHERE INOREF = ?", {competition}).toInt(),
              1);
    window->panel("PTeamListe")->click();
    window->panel("PBestaetigung")->click();
    EXPECT_EQ(dialogs.previews, 2);

    // Panel4 hides the window and closes the entries table.
    window->panel("Panel4")->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(tdm().T_CD().isOpen());
}

TEST_F(TeamsWindowTest, TeamFieldsTakeInputOnlyWhileATeamIsSelected) {
    open();
    // Both team fields start disabled because no team is selected yet.
    for (QWidget* field : {static_cast<QWidget*>(window->teamNameField()),
                           static_cast<QWidget*>(window->teamClassField())})
        EXPECT_FALSE(field->isEnabled());
    window->panel("PNeuesTeam")->click();
    EXPECT_TRUE(window->teamNameField()->isEnabled());
    EXPECT_TRUE(window->teamClassField()->isEnabled());
    window->panel("PTeamLoeschen")->click();
    EXPECT_FALSE(window->teamNameField()->isEnabled());
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM C_TEAM").toInt(), 0);
}

} // namespace
