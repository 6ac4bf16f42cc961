/*
 * Tests the team results window over a prepared ranking: which command panels show before and
 * after the evaluation, the busy state during it, the filter fields and their effect on the
 * outputs, and closing. The fixture writes three teams, opens the window on the session's
 * competition and shows it, and each test drives it by clicking its panels as the office would.
 */
#include "data/cursor.h"
#include "fake_print_dialogs.h"
#include "recording_prompts.h"
#include "shell/wait_window.h"
#include "team_fixture.h"
#include "teamresults/team_ranking.h"
#include "teamresults/team_results_window.h"
#include "widgets/command_panel.h"
#include "widgets/data_grid.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

using namespace tallyvex;
using namespace tallyvex::test;

namespace {

class TeamResultsWindowTest : public TeamTest {
protected:
    void SetUp() override {
        TeamTest::SetUp();
        // Three counted rounds: Alpha's fourth round of 25 does not count, so Beta 63, Alpha 60,
        // Gamma 57.
        setTeamCount(3);
        member(team("Alpha", "GER"), entry("a", {20, 20, 20, 25}));
        member(team("Beta", "O'L"), entry("b", {21, 21, 21}));
        member(team("Gamma", "O'L"), entry("c", {19, 19, 19}));
        session->setCompetitionKey(competition);
        window = std::make_unique<TF_ERGT>(*session, *session->openCompetition(),
                                           prepareTeamResults(tdm(), competition), nullptr);
        window->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        // Closing is allowed before the window is destroyed at the end of each test.
        session->setCloseAllowed(true);
        window.reset();
    }
    QStringList shown() {
        QStringList rows;
        Cursor& c = window->ranking().teams();
        for (c.first(); !c.eof(); c.next())
            rows << QStringLiteral("%1 %2").arg(c.asInt("PLATZIERUNG")).arg(c.asString("TEAMNAME"));
        return rows;
    }

    RecordingPrompts prompts;
    FakePrintDialogs dialogs;
    ScopedPrintDialogs printing{dialogs};
    std::unique_ptr<TF_ERGT> window;
};

TEST_F(TeamResultsWindowTest, ResultCommandsAppearAfterTheEvaluation) {
    // Panels are looked up by their object names.
    const auto visible = [this](const char* name) {
        return window->panel(QLatin1String(name))->isVisible();
    };
    EXPECT_TRUE(visible("PStart"));
    for (const char* name : {"PDruck", "PHtml", "PExcel"})
        EXPECT_FALSE(visible(name)) << name;
    EXPECT_FALSE(window->filterGroup()->isVisible());

    // While the evaluation works the office sees the wait window and the hourglass; both are
    // gone when it is done.
    bool busyWhileWorking = false;
    // The evaluation changes the team rows, so this slot samples the hourglass and wait window
    // while the evaluation is still running.
    const auto watch = QObject::connect(&window->ranking().teams(), &Cursor::rowsChanged, [&] {
        const QCursor* shown = QApplication::overrideCursor();
        busyWhileWorking = busyWhileWorking || (shown && shown->shape() == Qt::WaitCursor &&
                                                session->waitWindow().depth() > 0);
    });
    window->panel("PStart")->click();
    // Disconnected at once, so later row changes cannot alter what was seen during the evaluation.
    QObject::disconnect(watch);
    EXPECT_TRUE(busyWhileWorking);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(session->waitWindow().depth(), 0);
    EXPECT_FALSE(visible("PStart"));
    EXPECT_TRUE(visible("PDruck") && visible("PHtml") && window->filterGroup()->isVisible());
    EXPECT_EQ(window->roundsLabel()->text(), "Wertung über:3 Runden");
    EXPECT_EQ(shown(), QStringList({"1 Beta", "2 Alpha", "3 Gamma"}));
}

TEST_F(TeamResultsWindowTest, TheFilterRanksWithinItsTeamsAndTheOutputsFollowIt) {
    window->panel("PStart")->click();
    window->countryField()->setText("O'L");
    // Only Beta and Gamma have country O'L, and they are ranked 1 and 2 among themselves.
    window->findChild<CommandPanel*>("PSetzeFilter")->click();
    EXPECT_EQ(shown(), QStringList({"1 Beta", "2 Gamma"}));

    window->panel("PDruck")->click();
    // The print panel goes through the fake dialogs, which count one preview.
    EXPECT_EQ(dialogs.previews, 1);
    window->panel("PHtml")->click();
    const QStringList pages = QDir(dir.path()).entryList({"*-Teams.html"});
    ASSERT_EQ(pages.size(), 1);
    QFile page(dir.filePath(pages[0]));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QByteArray html = page.readAll();
    // The written page follows the filter, so the filtered-out Alpha is missing.
    EXPECT_TRUE(html.contains("Gamma") && !html.contains("Alpha"));
    // Like every export, the page says where it went.
    ASSERT_EQ(prompts.notices.size(), 1);
    EXPECT_TRUE(prompts.notices[0].contains(QDir::toNativeSeparators(dir.path())));
    EXPECT_TRUE(prompts.notices[0].endsWith(pages[0]));

    window->findChild<CommandPanel*>("PLoescheFilter")->click();
    EXPECT_TRUE(window->countryField()->text().isEmpty());
    EXPECT_EQ(shown().size(), 3);

    // Closing the window also closes the team table.
    window->panel("Panel4")->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(tdm().T_TEAMS().isOpen());
}

} // namespace

// The totals stand right-aligned in the last column, which fills the rest of the grid: that
// column must end where the grid ends, in English too, or "253" shows as "25".
TEST_F(TeamResultsWindowTest, TheTotalsColumnEndsInsideTheGrid) {
    // The language is switched before a new window is built, and it replaces the window from
    // SetUp.
    session->setLanguage(QStringLiteral("EN"));
    window = std::make_unique<TF_ERGT>(*session, *session->openCompetition(),
                                       prepareTeamResults(tdm(), competition), nullptr);
    window->show();
    QApplication::processEvents();
    window->panel("PStart")->click();
    QApplication::processEvents();
    const auto grids = window->findChildren<DataGrid*>();
    ASSERT_EQ(grids.size(), 2);
    for (DataGrid* g : grids) {
        // The header must fit in the visible area and leave no horizontal scroll range.
        EXPECT_LE(g->horizontalHeader()->length(), g->viewport()->width())
            << g->objectName().toStdString();
        EXPECT_EQ(g->horizontalScrollBar()->maximum(), 0) << g->objectName().toStdString();
    }
}
