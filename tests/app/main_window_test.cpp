/*
 * Tests the main window: which commands are usable or hidden before and after a competition is
 * chosen, and the captions and labels in German and English. It also covers the language choice
 * stored in the database and the override that beats it, a start that goes on past an unreadable
 * picture, quitting with its backup, and restoring backups from the menu. setSelectionWindow
 * replaces the selection dialog with a callback that sets the session's competition key, so no
 * dialog opens. RecordingPrompts stands in for the boxes: the tests set its answer and onDialog
 * and read back its recorded questions and notices.
 */
#include "app/main_window.h"

#include "data/backups.h"
#include "data/cursor_guards.h"
#include "data/errors.h"
#include "recording_prompts.h"
#include "session_fixture.h"
#include "shell/backup_window.h"
#include "shell/data_folder.h"
#include "shell/settings.h"
#include "widgets/command_panel.h"

#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTableWidget>
#include <QToolButton>

namespace tallyvex::test {
namespace {

class MainWindowTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        prepareDataFolder(dir.path());
        // The folder is prepared before the window is built. show and showStep are left to each
        // test, since some look at the window before its start step or run that step without
        // showing it.
        window = std::make_unique<TF_MAIN>(*session);
    }
    CommandPanel* panel(const char* name) { return window->command(QString::fromLatin1(name)); }
    // Expects a QLabel of that name to exist.
    QString label(const char* name) {
        return window->findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
    /// Names of the commands that are usable and visible.
    QStringList usable() {
        QStringList l;
        for (const QString& n : TF_MAIN::commandNames())
            if (window->command(n)->isUsable() && !window->command(n)->isHidden())
                l << n;
        return l;
    }
    QStringList hidden() {
        QStringList l;
        for (const QString& n : TF_MAIN::commandNames())
            if (window->command(n)->isHidden())
                l << n;
        return l;
    }

    std::unique_ptr<TF_MAIN> window;
};

// The seven commands that are usable before any competition is chosen.
const QStringList startUsable = {"Panel6",       "Panel55", "Panel17",    "Panel10",
                                 "PanelVereine", "Panel19", "PanelBackup"};

TEST_F(MainWindowTest, EnablingFollowsTheSelectionOfTheCompetition) {
    window->show();
    window->showStep();
    QStringList expected = startUsable;
    QStringList got = usable();
    // Both lists are sorted so the comparison does not depend on the order of commandNames.
    expected.sort();
    got.sort();
    EXPECT_EQ(got, expected);

    // Inert panels do not react: a competition command cannot be clicked before the selection.
    int setupRuns = 0;
    // Counts Panel7's clicked signal directly; a panel that is not usable must not emit it.
    QObject::connect(panel("Panel7"), &CommandPanel::clicked, [&] { ++setupRuns; });
    panel("Panel7")->click();
    EXPECT_EQ(setupRuns, 0);

    bool panel6DuringSelection = true;
    window->setSelectionWindow([&] {
        // Reads Panel6 while the selection runs. It must be off then, so the selection cannot
        // start itself again.
        panel6DuringSelection = panel("Panel6")->isUsable();
        session->setCompetitionKey(1);
    });
    panel("Panel6")->click();
    EXPECT_FALSE(panel6DuringSelection);
    EXPECT_TRUE(window->competitionChosen());
    // Every command but Panel6 is usable, and none is hidden because REDO is not set.
    EXPECT_EQ(usable().size(), TF_MAIN::commandNames().size() - 1); // every command but Panel6
    EXPECT_FALSE(panel("Panel6")->isUsable());
    EXPECT_TRUE(hidden().isEmpty());

    // A competition is chosen once per run.
    int secondRuns = 0;
    window->setSelectionWindow([&] { ++secondRuns; });
    panel("Panel6")->click();
    // Neither a click nor a direct call runs the selection again once a competition is chosen.
    window->selectCompetition();
    EXPECT_EQ(secondRuns, 0);
}

TEST_F(MainWindowTest, SelectionWindowEndingInAnErrorStillOpensTheCommands) {
    window->show();
    window->showStep();
    window->setSelectionWindow([&] {
        // The key is set before the throw, so the commands open even though selectCompetition
        // passes the exception on.
        session->setCompetitionKey(1);
        throw ConversionError(QStringLiteral("ROUNDS empty"));
    });
    EXPECT_THROW(window->selectCompetition(), ConversionError);
    EXPECT_TRUE(panel("Panel8")->isUsable());
    EXPECT_FALSE(panel("Panel6")->isUsable());
}

TEST_F(MainWindowTest, RedoCompetitionHidesStatisticsTeamsAndTimetable) {
    window->show();
    window->showStep();
    window->setSelectionWindow([&] {
        session->setCompetitionKey(1);
        // Setting REDO on the chosen competition hides five commands, while Panel8 stays usable
        // and visible.
        session->setupToChange().REDO = true;
    });
    window->selectCompetition();
    QStringList h = hidden();
    h.sort();
    EXPECT_EQ(h, (QStringList{"Panel14", "Panel16", "Panel2", "Panel9", "Pstat"}));
    EXPECT_TRUE(panel("Panel8")->isUsable());
    EXPECT_FALSE(panel("Panel8")->isHidden());
}

TEST_F(MainWindowTest, LeavingTheSelectionWithoutACompetitionKeepsTheCommandsOff) {
    window->show();
    window->showStep();
    QStringList expected = startUsable;
    expected.sort();
    // An empty list closed with Panel4 (key 0), and a window that took nothing at all.
    const std::function<void()> endings[] = {[&] { session->setCompetitionKey(0); }, [] {}};
    for (const auto& ending : endings) {
        window->setSelectionWindow(ending);
        panel("Panel6")->click();
        QStringList got = usable();
        got.sort();
        EXPECT_EQ(got, expected);
        EXPECT_FALSE(window->competitionChosen());
        EXPECT_EQ(label("L_NAME1"), QStringLiteral("nicht ausgewählt"));
        // The label follows the language like before any selection.
        window->image5Click();
        EXPECT_EQ(label("L_NAME1"), QStringLiteral("not selected"));
        window->image3Click();
    }
    // The office can still make or take one.
    window->setSelectionWindow([&] { session->setCompetitionKey(4); });
    panel("Panel6")->click();
    EXPECT_TRUE(window->competitionChosen());
    EXPECT_TRUE(panel("Panel8")->isUsable());
    EXPECT_FALSE(panel("Panel6")->isUsable());
}

TEST_F(MainWindowTest, CaptionsInBothLanguages) {
    struct Case {
        const char* panel;
        const char* german;
        const char* english;
    };
    const Case cases[] = {
        {"Panel6", "Wettkampf anlegen/auswählen", "Select/Add new competition"},
        {"Panel7", "Wettkampfdaten erfassen/ändern", "Edit competition setup"},
        {"Panel8", "Teilnehmerliste", "Entry list"},
        {"Panel9", "Anlage Teams", "Team list"},
        {"Panel14", "Zeitplan/Rottenzettel", "Timetable + scoresheets"},
        {"Panel18", "Ergebnisse erfassen", "Enter results"},
        {"Panel16", "Ergebnisse Teams", "Results teams"},
        {"Panel11", "Ergebnisse einzel", "Results individual shooters"},
        {"PanelLive", "Live-Ergebnisse", "Live results"},
        {"Panel2", "Wettkampfstatistik I.", "Competition stats"},
        {"Pstat", "Wettkampfstatistik II.", "Competition stats/classes"},
        {"Panel55", "About Tallyvex", "About Tallyvex"},
        {"Panel17", "Hilfe", "Help"},
        {"PanelVereine", "Vereinsverwaltung", "Club administration"},
        {"Panel10", "Schützendatenbank", "Shooter`s database"},
        {"Panel19", "Ende", "Quit Tallyvex"},
    };
    // Before any language is applied the initial captions show.
    EXPECT_EQ(panel("Panel19")->caption(), QStringLiteral("Programmende"));
    EXPECT_EQ(panel("Panel6")->caption(), QStringLiteral("Wettkampf auswählen  / anlegen"));

    window->show();
    window->showStep();
    for (const auto& c : cases)
        EXPECT_EQ(panel(c.panel)->caption(), QString::fromUtf8(c.german)) << c.panel;
    EXPECT_EQ(label("Label7"), QStringLiteral("Ausgewählter Wettkampf:"));
    EXPECT_EQ(label("L_NAME1"), QStringLiteral("nicht ausgewählt"));

    window->image5Click();
    for (const auto& c : cases)
        EXPECT_EQ(panel(c.panel)->caption(), QString::fromUtf8(c.english)) << c.panel;
    EXPECT_EQ(label("Label7"), QStringLiteral("Competition selected:"));
    EXPECT_EQ(label("L_NAME1"), QStringLiteral("not selected"));
}

TEST_F(MainWindowTest, LanguageChoiceIsStoredAndAppliedAtTheNextStart) {
    window->show();
    window->showStep();
    // Clicking the Image5 button stores EN in the general settings at once.
    window->findChild<QToolButton*>(QStringLiteral("Image5"))->click();
    EXPECT_EQ(readGeneralSettings(tdm()).language, QStringLiteral("EN"));

    // The next start reads it back.
    TF_MAIN next(*session);
    session->setLanguage(QStringLiteral("DE"));
    next.showStep();
    EXPECT_EQ(session->language(), QStringLiteral("EN"));
    EXPECT_EQ(next.command(QStringLiteral("Panel8"))->caption(), QStringLiteral("Entry list"));

    // --lang wins over the stored choice.
    TF_MAIN overridden(*session);
    // The override is applied in showStep and does not change the stored EN.
    overridden.setLanguageOverride(QStringLiteral("DE"));
    overridden.showStep();
    EXPECT_EQ(session->language(), QStringLiteral("DE"));
    EXPECT_EQ(readGeneralSettings(tdm()).language, QStringLiteral("EN"));
}

TEST_F(MainWindowTest, CompetitionNameFollowsTheSessionInEitherLanguage) {
    window->show();
    window->showStep();
    OpenCompetition open;
    open.key = 3;
    open.name1 = QStringLiteral("Grand Prix");
    open.name2 = open.mode = QStringLiteral("Trap");
    // setOpenCompetition updates both name labels at once, without the selection.
    session->setOpenCompetition(open);
    EXPECT_EQ(label("L_NAME1"), QStringLiteral("Grand Prix"));
    EXPECT_EQ(label("L_NAME2"), QStringLiteral("Trap"));
    // Switching language keeps the chosen competition's name.
    window->image5Click();
    EXPECT_EQ(label("L_NAME1"), QStringLiteral("Grand Prix"));
}

TEST_F(MainWindowTest, AnUnreadablePictureIsLoggedAndTheStartGoesOn) {
    // showStep without show still reads the currency, the web address into Label1 and the logo.
    window->showStep();
    EXPECT_EQ(session->currency(), QStringLiteral("EUR"));
    EXPECT_EQ(label("Label1"), QStringLiteral("www.tallyvex.org"));
    EXPECT_FALSE(session->logo().isNull());

    {
        QFile logo(dir.filePath(QStringLiteral("gfx/logo.jpg")));
        ASSERT_TRUE(logo.open(QIODevice::WriteOnly));
        // Overwrites the logo with bytes that are no image, so loading it fails on the next start.
        logo.write("no picture at all");
    }
    QStringList logged;
    // setFailureLog returns the function it replaces, which is put back after the start. Meanwhile
    // logged collects what the start reports.
    const FailureLog previous = setFailureLog([&logged](const QString& text) { logged << text; });
    session->closeDataModule(); // the next start of the program
    Session other(dir.path());
    TF_MAIN started(other);
    EXPECT_NO_THROW(started.showStep());
    setFailureLog(previous);
    // Exactly one failure, the logo, is logged. The confirmation picture still loads, and the
    // steps after it still run.
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged[0].startsWith(QStringLiteral("FileError ==> "))) << logged[0].toStdString();
    EXPECT_TRUE(other.logo().isNull());
    EXPECT_FALSE(other.confirmation().isNull());
    // The rest of the start was done: the database is open, the captions and currency set.
    EXPECT_TRUE(other.hasDataModule());
    EXPECT_EQ(started.command(QStringLiteral("Panel19"))->caption(), QStringLiteral("Ende"));
    EXPECT_EQ(other.currency(), QStringLiteral("EUR"));
}

TEST_F(MainWindowTest, QuitClosesTheDatabaseAndTheWindow) {
    window->show();
    window->showStep();
    panel("Panel19")->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(session->hasDataModule());
    // tdm() throws StorageError once the data module is closed.
    EXPECT_THROW(session->tdm(), StorageError);
    // The end leaves its backup, which holds what was stored last.
    const QVector<BackupInfo> backups = listBackups(dir.path());
    ASSERT_EQ(backups.size(), 1);
    EXPECT_EQ(backups[0].occasion, occasion::ProgramEnd);
    // An empty problem text on the program-end backup.
    EXPECT_TRUE(backups[0].problem.isEmpty()) << backups[0].problem.toStdString();
}

TEST_F(MainWindowTest, ABackupRestoredFromTheMenuKeepsTheStateBeforeItAndAsksForTheCompetition) {
    RecordingPrompts prompts;
    window->show();
    window->showStep();
    Database& db = tdm().db();
    // Lists the names in C_COMPETE, joined by commas.
    auto competitions = [&db] {
        return db
            .scalar(QStringLiteral("SELECT group_concat(\"BEZEICHNUNG1\", ',') FROM "
                                   "\"C_COMPETE\""))
            .toString();
    };
    db.run(QStringLiteral("INSERT INTO \"C_COMPETE\" (\"BEZEICHNUNG1\", \"ROUNDS\") VALUES "
                          "('Frühjahrscup', 5)"));
    // The backup is taken with one competition stored and is dated a minute back, before the
    // second insert.
    makeAutomaticBackup(db, dir.path(), occasion::ClassSplit, 20,
                        QDateTime::currentDateTime().addSecs(-60));
    db.run(QStringLiteral("INSERT INTO \"C_COMPETE\" (\"BEZEICHNUNG1\", \"ROUNDS\") VALUES "
                          "('Sommercup', 5)"));
    window->setSelectionWindow([&] { session->setCompetitionKey(2); });
    panel("Panel6")->click();
    ASSERT_TRUE(window->competitionChosen());

    // Declined: nothing changes.
    prompts.answer = false;
    // Stands in for the backup window: it picks the only backup, checks that its contents mention
    // one competition, and asks to restore it. With answer false the question is declined.
    prompts.onDialog = [](QDialog& d) {
        auto& backups = dynamic_cast<TF_BACKUPS&>(d);
        ASSERT_EQ(backups.backups().size(), 1);
        backups.table()->selectRow(0);
        EXPECT_TRUE(backups.contents()->text().contains(QStringLiteral("1"))) << "what it holds";
        backups.restoreChosen();
    };
    panel("PanelBackup")->click();
    EXPECT_EQ(competitions(), QStringLiteral("Frühjahrscup,Sommercup"));
    EXPECT_TRUE(window->competitionChosen());

    // Accepted: the data goes back to the single competition. A backup of the state just before is
    // made first and holds both competitions. The chosen competition is dropped, so Panel6 is
    // usable again and Panel8 is not.
    prompts.answer = true;
    panel("PanelBackup")->click();
    EXPECT_EQ(competitions(), QStringLiteral("Frühjahrscup"));
    const QVector<BackupInfo> backups = listBackups(dir.path());
    ASSERT_EQ(backups.size(), 2);
    EXPECT_EQ(backups[0].occasion, occasion::BeforeRestore);
    EXPECT_EQ(readBackupContents(backups[0].path).competitions, 2) << "the state before is kept";
    // The chosen competition may be gone with the old data: the office chooses again.
    EXPECT_FALSE(window->competitionChosen());
    EXPECT_TRUE(panel("Panel6")->isUsable());
    EXPECT_FALSE(panel("Panel8")->isUsable());
}

TEST_F(MainWindowTest, ADamagedBackupIsNotRestored) {
    RecordingPrompts prompts;
    window->show();
    window->showStep();
    const QString path = makeAutomaticBackup(tdm().db(), dir.path(), occasion::ProgramEnd, 20);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Overwrites 8192 bytes from offset 4096 with one repeated byte, which damages the backup.
    f.seek(4096);
    f.write(QByteArray(8192, '\x5a'));
    f.close();
    prompts.onDialog = [](QDialog& d) {
        auto& backups = dynamic_cast<TF_BACKUPS&>(d);
        backups.table()->selectRow(0);
        backups.restoreChosen();
        EXPECT_FALSE(backups.restored());
    };
    panel("PanelBackup")->click();
    // The damage is found before any question. One notice mentions beschädigt, and no backup of
    // the earlier state is made.
    EXPECT_TRUE(prompts.questions.isEmpty()) << "a damaged one is refused before the question";
    ASSERT_EQ(prompts.notices.size(), 1);
    EXPECT_TRUE(prompts.notices[0].contains(QStringLiteral("beschädigt")));
    EXPECT_EQ(listBackups(dir.path()).size(), 1) << "no backup of the state before either";
}

} // namespace
} // namespace tallyvex::test
