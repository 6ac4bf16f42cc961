/*
 * Drives the main window the way the office would. It clicks the command that opens the
 * competition selection and answers the selection and setup dialogs through ModalAnswer callbacks,
 * which type into fields and click panels. It then checks the session's key, the stored last
 * competition, the name label, and which commands are hidden or usable. Error texts are collected
 * into shown through ScopedErrorPresenter instead of being shown, so the test can assert that none
 * appeared.
 */
#include "app/main_window.h"
#include "competitions/selection_window.h"
#include "competitions/setup_window.h"
#include "modal.h"
#include "session_fixture.h"
#include "shell/data_folder.h"
#include "shell/settings.h"
#include "widgets/command_panel.h"
#include "widgets/error_presenter.h"
#include "widgets/field_binders.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QTimer>

namespace tallyvex::test {
namespace {

// Focus and selectAll make the typed keys replace the field's old text. A control that is not a
// DbEdit fails the assertion, which names the field and returns from the helper.
void typeInto(TF_COMPDETAIL* setup, const char* field, const QString& text) {
    auto* edit = qobject_cast<DbEdit*>(setup->fieldControl(QString::fromLatin1(field)));
    ASSERT_NE(edit, nullptr) << field;
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

class CompetitionMenuTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        prepareDataFolder(dir.path());
        // The window is shown and its start step run before each test.
        window = std::make_unique<TF_MAIN>(*session);
        window->show();
        window->showStep();
    }
    CommandPanel* panel(const char* name) { return window->command(QString::fromLatin1(name)); }

    std::unique_ptr<TF_MAIN> window;
    QStringList shown;
    ScopedErrorPresenter capture{[this](QWidget*, const QString& text) { shown << text; }};
};

TEST_F(CompetitionMenuTest, ANewKugelCompetitionSetUpInTheSelectionHidesItsCommands) {
    bool setupDone = false;
    ModalAnswer<TF_COMPSELECT> answer([&](TF_COMPSELECT* selection) {
        // This answer is registered inside the selection's answer, so it handles the setup dialog
        // that Panel3 opens from within the selection.
        ModalAnswer<TF_COMPDETAIL> setupAnswer([&](TF_COMPDETAIL* setup) {
            typeInto(setup, "BEZEICHNUNG1", QStringLiteral("Kugelcup"));
            typeInto(setup, "ROUNDS", QStringLiteral("5"));
            qobject_cast<DbCheckBox*>(setup->fieldControl(QStringLiteral("REDO")))->click();
            setup->panel(QStringLiteral("Panel4"))->click();
            // True only if clicking Panel4 closed the setup dialog.
            setupDone = !setup->isVisible();
        });
        selection->panel(QStringLiteral("Panel3"))->click();
        // Set up once, the list may be left by the system's close as well.
        selection->close();
    });
    panel("Panel6")->click();

    ASSERT_TRUE(setupDone);
    EXPECT_TRUE(shown.isEmpty()) << shown.join('\n').toStdString();
    EXPECT_TRUE(window->competitionChosen());
    EXPECT_EQ(session->competitionKey(), 1);
    EXPECT_EQ(readLastCompetition(dir.path()), 1) << "the command line works on it next";
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("L_NAME1"))->text(),
              QStringLiteral("Kugelcup"));
    // Checking REDO in the setup hides these five commands, as the main window test shows.
    for (const char* hidden : {"Pstat", "Panel2", "Panel16", "Panel9", "Panel14"})
        EXPECT_TRUE(panel(hidden)->isHidden()) << hidden;
    EXPECT_TRUE(panel("Panel7")->isUsable());

    // Panel7 opens the setup on the current competition; taking REDO back changes the copy
    // but not the menu of this run.
    QString roundsShown;
    // The reopened setup must still show the 5 rounds typed above. Clicking REDO turns it off in
    // the stored competition, yet Panel9 stays hidden and the classes table stays closed.
    ModalAnswer<TF_COMPDETAIL> reopenAnswer([&](TF_COMPDETAIL* setup) {
        roundsShown = qobject_cast<DbEdit*>(setup->fieldControl(QStringLiteral("ROUNDS")))->text();
        qobject_cast<DbCheckBox*>(setup->fieldControl(QStringLiteral("REDO")))->click();
        setup->panel(QStringLiteral("Panel4"))->click();
    });
    panel("Panel7")->click();
    EXPECT_EQ(roundsShown, QStringLiteral("5"));
    EXPECT_FALSE(session->competition().REDO);
    EXPECT_TRUE(panel("Panel9")->isHidden());
    EXPECT_FALSE(session->tdm().T_CLASSES().isOpen());
}

} // namespace
} // namespace tallyvex::test
