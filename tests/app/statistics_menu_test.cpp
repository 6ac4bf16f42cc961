/*
 * Runs the main menu's two statistics commands after choosing a competition. Print dialogs are
 * replaced by FakePrintDialogs, which records each preview's rendered pages. Both printouts must
 * hold only the chosen competition's entries, and no error text may be shown.
 */
#include "app/main_window.h"
#include "data/database.h"
#include "fake_print_dialogs.h"
#include "session_fixture.h"
#include "shell/data_folder.h"
#include "widgets/command_panel.h"
#include "widgets/error_presenter.h"

namespace tallyvex::test {
namespace {

class StatisticsMenuTest : public SessionTest {};

// Both statistics of the main menu count the chosen competition and show their printout.
TEST_F(StatisticsMenuTest, TheStatisticsCommandsPreviewTheChosenCompetition) {
    prepareDataFolder(dir.path());
    QStringList shown;
    ScopedErrorPresenter capture{[&shown](QWidget*, const QString& text) { shown << text; }};
    FakePrintDialogs recorder;
    ScopedPrintDialogs dialogs(recorder);
    TF_MAIN window(*session);
    window.show();
    window.showStep();
    Database& db = tdm().db();
    db.run("INSERT INTO C_COMPETE (ROUNDS, Anzahlwurfscheiben) VALUES (1, 25)");
    const CompetitionKey key = db.lastInsertRowId();
    db.run("INSERT INTO C_COMPDATA (INOREF, NACHNAME, Klasse, LLANDK, R1) VALUES "
           "(?, 'Adler', 'Damen', 'AUT', 24)",
           {key});
    // INOREF 99 is another competition. Its class Herren and nation ITA must appear in neither
    // printout.
    db.run("INSERT INTO C_COMPDATA (INOREF, NACHNAME, Klasse, LLANDK, R1) VALUES "
           "(99, 'Fremd', 'Herren', 'ITA', 25)");
    window.setSelectionWindow([&] { session->setCompetitionKey(key); });
    window.command("Panel6")->click();

    // The two commands are clicked in this order, so the first preview is expected to be the class
    // count and the second the nation count.
    window.command("Panel2")->click();
    window.command("Pstat")->click();
    // The error presenter is captured into shown. Any text there means a command reported an error
    // instead of printing.
    EXPECT_TRUE(shown.isEmpty()) << shown.join('\n').toStdString();
    ASSERT_EQ(recorder.previewed.size(), 2u);
    const RenderedPage& classes = recorder.previewed[0].pages.at(0);
    EXPECT_TRUE(classes.texts().contains("Damen"));
    EXPECT_FALSE(classes.texts().contains("Herren")) << "another competition's entry";
    const RenderedPage& nations = recorder.previewed[1].pages.at(0);
    EXPECT_TRUE(nations.texts().contains("AUT"));
    EXPECT_FALSE(nations.texts().contains("ITA"));
}

} // namespace
} // namespace tallyvex::test
