/*
 * Tests how windows opened from the main window stack, fit and react to input. The main window is
 * set to 1024x768 and the demo competition is chosen in SetUp. Each test clicks a menu command and
 * answers the modal windows that follow through nested ModalAnswer objects. Each answer must exist
 * before the click that opens its window, and it runs inside that window's exec(). expectStacksOn
 * checks two things: the Qt parent, and the transient parent the window system uses to keep a
 * window in front of its opener. RecordingPrompts, together with its onDialog hook, sees the
 * dialogs the office would be shown.
 */
#include "app/main_window.h"
#include "demo/demo_data.h"
#include "entries/entry_list_window.h"
#include "entries/registration_dialog.h"
#include "masterdata/shooter_details.h"
#include "masterdata/shooter_window.h"
#include "modal.h"
#include "recording_prompts.h"
#include "results/results_window.h"
#include "session_fixture.h"
#include "shell/data_folder.h"
#include "shell/error_handler.h"
#include "shell/help_window.h"
#include "widgets/command_panel.h"
#include "widgets/data_grid.h"
#include "widgets/error_presenter.h"
#include "widgets/full_size_window.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace tallyvex::test {
namespace {

/// The main window at the smallest screen the office works on, on the demo competition.
class WindowStackTest : public SessionTest {
protected:
    // SetUp fills demo data and chooses its competition through the selection window stub, so
    // every menu command works on a competition with entries.
    void SetUp() override {
        SessionTest::SetUp();
        prepareDataFolder(dir.path());
        const DemoSummary demo = fillDemoData(tdm());
        window = std::make_unique<TF_MAIN>(*session);
        // 1024x768 is the screen size the full-size window checks measure against.
        window->setGeometry(0, 0, 1024, 768);
        window->show();
        window->showStep();
        window->setSelectionWindow(
            [this, demo] { session->setCompetitionKey(demo.competitionKey); });
        window->command(QStringLiteral("Panel6"))->click();
    }

    /// The window stacks on the one that opened it: its child, and kept in front of it by the
    /// window system.
    static void expectStacksOn(QWidget* w, QWidget* opener) {
        EXPECT_EQ(w->parentWidget(), opener) << w->objectName().toStdString();
        // The window must already have a native handle. Without one, the transient parent could
        // not be compared, and the test stops here.
        ASSERT_NE(w->windowHandle(), nullptr);
        EXPECT_EQ(w->windowHandle()->transientParent(), opener->windowHandle())
            << w->objectName().toStdString();
    }

    std::unique_ptr<TF_MAIN> window;
};

TEST_F(WindowStackTest, AShooterTypedDuringTheRegistrationStaysInFrontWithItsMessages) {
    // The real error presenter can only be reached through the program's own application type.
    auto* app = qobject_cast<TallyvexApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    // The program's own presenter: the refused birth date shows a real box.
    ScopedErrorPresenter real{app->errorPresenter()};
    QWidget* boxOwner = nullptr;
    bool stored = false;
    ModalAnswer<TF_I_LIST> list([&](TF_I_LIST* entries) {
        expectStacksOn(entries, window.get());
        ModalAnswer<TF_NEUERSCHUETZE> registration([&](TF_NEUERSCHUETZE* dialog) {
            expectStacksOn(dialog, entries);
            // The shooter database opens straight into the form of a new shooter.
            ModalAnswer<TF_SHO_DETAIL> details([&](TF_SHO_DETAIL* form) {
                auto* database = qobject_cast<TF_SHO*>(form->parentWidget());
                ASSERT_NE(database, nullptr);
                expectStacksOn(database, dialog);
                expectStacksOn(form, database);
                // The shooter database takes the entry list's geometry rather than the small
                // registration dialog's.
                EXPECT_EQ(database->geometry(), entries->geometry())
                    << "it still covers the main window, not the small dialog";
                QTest::keyClicks(form->control(QStringLiteral("Nachname")), QStringLiteral("Neu"));
                auto* birth =
                    qobject_cast<QLineEdit*>(form->control(QStringLiteral("Geburtsdatum")));
                ASSERT_NE(birth, nullptr);
                // A two-digit year is refused. The box must belong to the form, and the form must
                // stay open.
                QTest::keyClicks(birth, QStringLiteral("12.05.65"));
                {
                    ModalAnswer<QMessageBox> box([&](QMessageBox* b) {
                        boxOwner = b->parentWidget();
                        b->done(QMessageBox::Ok);
                    });
                    form->closePanel()->click();
                }
                EXPECT_EQ(boxOwner, form);
                EXPECT_TRUE(form->isVisible()) << "the refused date keeps the form open";
                birth->selectAll();
                // With the four-digit year the close panel succeeds. The form being hidden is
                // taken as the sign that the shooter was stored.
                QTest::keyClicks(birth, QStringLiteral("12.05.1965"));
                form->closePanel()->click();
                stored = !form->isVisible();
            });
            // This answer ends the shooter database once it runs modally, after the form's answer
            // has finished.
            ModalAnswer<TF_SHO> shooters([](TF_SHO* database) { database->closeCommand(); });
            dialog->findChild<QPushButton*>(QStringLiteral("BitBtn3"))->click();
            dialog->findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click();
        });
        // The entry list is closed directly after the registration returns, so the main window's
        // click can return.
        entries->command(QStringLiteral("PNeuerSchuetze"))->click();
        entries->closeList();
    });
    window->command(QStringLiteral("Panel8"))->click();
    EXPECT_TRUE(stored);
}

// Help asked from the results window must be parented to it. Once closed, the help window the
// session keeps has no parent.
TEST_F(WindowStackTest, TheHelpStandsOnTheWindowItWasAskedFrom) {
    QWidget* owner = nullptr;
    ModalAnswer<FullSizeWindow> results([&](FullSizeWindow* w) {
        ModalAnswer<TF_HELP> help([&](TF_HELP* h) {
            owner = h->parentWidget();
            h->done(QDialog::Accepted);
        });
        w->findChild<CommandPanel*>(QStringLiteral("Panel17"))->click();
        EXPECT_EQ(owner, w);
        w->closeWindow();
    });
    window->command(QStringLiteral("Panel11"))->click();
    EXPECT_EQ(session->helpWindow().parentWidget(), nullptr) << "kept for the run on its own";
}

TEST_F(WindowStackTest, EveryFullSizeWindowFitsTheSmallScreenAndClosesWithEscape) {
    RecordingPrompts office;
    const QRect screen = window->geometry();
    // Each command opens its own full-size window, which must fit inside the main window's
    // 1024x768 rectangle.
    for (const char* command : {"Panel7", "Panel8", "Panel9", "Panel14", "Panel18", "Panel16",
                                "Panel11", "PanelVereine", "Panel10"}) {
        bool closed = false;
        ModalAnswer<FullSizeWindow> answer([&](FullSizeWindow* w) {
            const std::string name = w->objectName().toStdString();
            QApplication::processEvents();
            EXPECT_TRUE(screen.contains(w->geometry()))
                << name << " " << w->width() << "x" << w->height();
            CommandPanel* close = w->closeCommandPanel();
            ASSERT_NE(close, nullptr) << name;
            // The close panel is mapped into the window's coordinates and must lie wholly inside
            // it, so it can be reached on the small screen.
            const QRect shown(close->mapTo(w, QPoint(0, 0)), close->size());
            EXPECT_TRUE(close->isVisible() && w->rect().contains(shown)) << name;
            // Escape goes to the focused widget if there is one, as a key press from the office
            // would.
            QWidget* focus = w->focusWidget() ? w->focusWidget() : w;
            QTest::keyClick(focus, Qt::Key_Escape);
            closed = !w->isVisible();
            // If Escape failed, the window is closed directly so the loop can go on to the next
            // command.
            if (!closed)
                w->closeWindow();
        });
        window->command(QString::fromLatin1(command))->click();
        EXPECT_TRUE(closed) << command << ": Escape runs the close command";
    }
}

TEST_F(WindowStackTest, TheDoubleClickThatOpensTheEntryListDoesNotOpenAnEntry) {
    RecordingPrompts office;
    QStringList opened;
    office.onDialog = [&](QDialog& d) { opened << d.objectName(); };
    ModalAnswer<TF_I_LIST> list([&](TF_I_LIST* entries) {
        DataGrid* grid = entries->grid();
        const QPoint cell = grid->visualRect(grid->model()->index(0, 1)).center();
        // The second click of the double click that opened the window lands on the grid.
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
        EXPECT_TRUE(opened.isEmpty()) << opened.join(' ').toStdString();
        // A double click of its own, later, opens the entry.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
        EXPECT_EQ(opened, QStringList{QStringLiteral("TF_WKS_DETAIL")});
        entries->closeList();
    });
    // A real mouse click is used instead of click(), so the list opens from mouse input as in the
    // office.
    QTest::mouseClick(window->command(QStringLiteral("Panel8")), Qt::LeftButton);
}

TEST_F(WindowStackTest, AMenuCommandWhileItsWindowIsOpenRaisesThatWindowInsteadOfASecond) {
    bool secondOpened = false;
    ModalAnswer<TF_I_LIST> list([&](TF_I_LIST* entries) {
        // Should a second window open after all, it is closed again so that the test goes on.
        QTimer sweep;
        QObject::connect(&sweep, &QTimer::timeout, [&] {
            if (auto* results = qobject_cast<TF_ERG*>(QApplication::activeModalWidget())) {
                secondOpened = true;
                results->closeWindow();
            }
        });
        sweep.start(5);
        window->command(QStringLiteral("Panel11"))->click();
        // The entry list must still be the active modal widget: the results command raised it
        // instead of opening a results window.
        EXPECT_EQ(QApplication::activeModalWidget(), entries);
        entries->closeList();
    });
    window->command(QStringLiteral("Panel8"))->click();
    EXPECT_FALSE(secondOpened);
}

} // namespace
} // namespace tallyvex::test
