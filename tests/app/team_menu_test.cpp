/*
 * Opens the main menu's two team windows on a competition with one team, chosen through the
 * selection window stub. ModalAnswer objects act on each window once it runs modally; each is
 * scoped so it handles only the window opened inside its block. The team list must show the row,
 * and the evaluation must run and write the team's place.
 */
#include "app/main_window.h"
#include "data/database.h"
#include "modal.h"
#include "session_fixture.h"
#include "shell/data_folder.h"
#include "teamresults/team_results_window.h"
#include "teams/teams_window.h"
#include "widgets/command_panel.h"
#include "widgets/data_grid.h"
#include "widgets/error_presenter.h"

namespace tallyvex::test {
namespace {

class TeamMenuTest : public SessionTest {};

// The two team commands of the main menu open their windows on the chosen competition.
TEST_F(TeamMenuTest, TheTeamCommandsOpenTheTeamWindows) {
    prepareDataFolder(dir.path());
    QStringList shown;
    ScopedErrorPresenter capture{[&shown](QWidget*, const QString& text) { shown << text; }};
    TF_MAIN window(*session);
    window.show();
    window.showStep();
    Database& db = tdm().db();
    db.run("INSERT INTO C_COMPETE (ROUNDS, TEAMCOUNT) VALUES (3, 3)");
    const CompetitionKey key = db.lastInsertRowId();
    db.run("INSERT INTO C_TEAM (INOREF, TEAMNAME) VALUES (?, 'Adler')", {key});
    window.setSelectionWindow([&] { session->setCompetitionKey(key); });
    window.command("Panel6")->click();

    // Stays -1 if the answer never ran, so a window that did not open fails the check.
    int teams = -1;
    {
        // The grid must list the single C_TEAM row before Panel4 is clicked.
        ModalAnswer<TF_TEAMS> answer([&](TF_TEAMS* w) {
            teams = w->grid()->model()->rowCount();
            w->panel("Panel4")->click();
        });
        window.command("Panel9")->click();
    }
    EXPECT_EQ(teams, 1);
    bool evaluated = false;
    {
        ModalAnswer<TF_ERGT> answer([&](TF_ERGT* w) {
            w->panel("PStart")->click();
            // The print panel being visible after PStart is taken as the sign that the evaluation
            // finished.
            evaluated = w->panel("PDruck")->isVisible();
            w->panel("Panel4")->click();
        });
        window.command("Panel16")->click();
    }
    EXPECT_TRUE(evaluated);
    EXPECT_TRUE(shown.isEmpty()) << shown.join('\n').toStdString();
    // The evaluation stores place 1 for the only team.
    EXPECT_EQ(db.scalar("SELECT Showplatz FROM C_TEAM").toInt(), 1);
}

} // namespace
} // namespace tallyvex::test
