/*
 * Tests the shell's small windows and widgets: the usable state and captions of CommandPanel, and
 * FullSizeWindow and the about window, which close only through their own command. They also cover
 * the wait window under nested guards and the language of Qt's own dialog texts. Modal windows are
 * driven from QTimer::singleShot(0, ...), which runs only after exec() has started its event loop.
 * The Permission stub keeps the close flag that FullSizeWindow sets and restores, so the test can
 * read it.
 */
#include "session_fixture.h"
#include "shell/about_window.h"
#include "shell/wait_window.h"
#include "widgets/command_panel.h"
#include "widgets/full_size_window.h"

#include <QLabel>
#include <QTest>
#include <QTimer>

namespace tallyvex::test {
namespace {

// A minimal ClosePermission that only stores the flag, so the test can see what the window set
// while open and after closing.
struct Permission : ClosePermission {
    bool allowed = true;
    bool closeAllowed() const override { return allowed; }
    void setCloseAllowed(bool a) override { allowed = a; }
};

TEST(CommandPanel, ReactsOnlyWhileUsable) {
    QWidget face;
    auto* panel = new CommandPanel(QStringLiteral("Panel8"), QStringLiteral("Teilnehmerliste"),
                                   QStringLiteral("Entry list"), &face);
    face.show();
    int clicks = 0;
    QObject::connect(panel, &CommandPanel::clicked, [&] { ++clicks; });

    // While usable, one mouse click emits clicked once and the panel shows yellow.
    QTest::mouseClick(panel, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(Qt::yellow));

    // Once unusable, neither a mouse click nor click() emits. The panel also drops its yellow and
    // takes its parent's window colour.
    panel->setUsable(false);
    QTest::mouseClick(panel, Qt::LeftButton);
    panel->click();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(panel->palette().color(QPalette::Window), face.palette().color(QPalette::Window));

    // applyLanguage chooses between the two captions given to the constructor: EN gives the second
    // and DE the first.
    panel->applyLanguage(QStringLiteral("EN"));
    EXPECT_EQ(panel->caption(), QStringLiteral("Entry list"));
    panel->applyLanguage(QStringLiteral("DE"));
    EXPECT_EQ(panel->caption(), QStringLiteral("Teilnehmerliste"));
}

TEST(FullSizeWindow, ClosesOnlyThroughItsOwnCommand) {
    QWidget main;
    main.setGeometry(0, 0, 1000, 700);
    auto* bar = new QWidget(&main);
    bar->setObjectName(QStringLiteral("Panel1"));
    bar->setGeometry(0, 0, 1000, 41);
    main.show();

    Permission permission;
    FullSizeWindow window(&main, permission);
    bool refusedWhileOpen = false;
    // The timer fires inside exec(). The window sits below the 41-pixel Panel1 bar: y is the main
    // window's y plus 41, and the height is 700 - 41 = 659.
    QTimer::singleShot(0, [&] {
        EXPECT_FALSE(permission.allowed);
        const QRect m = main.geometry();
        EXPECT_EQ(window.geometry(), QRect(m.x(), m.y() + 41, 1000, 659));
        // close(), reject() and Escape must all leave the window visible. Only closeWindow() ends
        // exec() with Accepted.
        window.close();
        window.reject();
        QTest::keyClick(&window, Qt::Key_Escape);
        refusedWhileOpen = window.isVisible();
        window.closeWindow();
    });
    EXPECT_EQ(window.exec(), int(QDialog::Accepted));
    EXPECT_TRUE(refusedWhileOpen);
    // While open the window withdrew the close permission, and after closing it gives it back.
    EXPECT_TRUE(permission.allowed);
}

using ShellWindowTest = SessionTest;

TEST_F(ShellWindowTest, AboutClosesOnlyThroughItsPanel) {
    session->setWebAddress(QStringLiteral("www.sv-musterstadt.de"));
    session->setLanguage(QStringLiteral("EN"));
    TFAB about(*session);
    bool refused = false;
    QString closeCaption;
    QTimer::singleShot(0, [&] {
        // Both close() and Escape must be refused. Only a click on the Panel1 panel ends exec().
        about.close();
        QTest::keyClick(&about, Qt::Key_Escape);
        refused = about.isVisible();
        auto* panel = about.findChild<CommandPanel*>(QStringLiteral("Panel1"));
        closeCaption = panel->caption();
        QTest::mouseClick(panel, Qt::LeftButton);
    });
    about.exec();
    EXPECT_TRUE(refused);
    EXPECT_EQ(closeCaption, QStringLiteral("Close"));
    // With EN set, the close caption is English but the title is still expected in German.
    EXPECT_EQ(about.windowTitle(), QStringLiteral("Über Tallyvex"));
    EXPECT_EQ(about.size(), QSize(772, 506));
    EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("L_WEB"))->text(),
              QStringLiteral("www.sv-musterstadt.de"));
}

// Guards nest: the inner guard changes the text but does not hide the window while the outer guard
// is alive.
TEST_F(ShellWindowTest, WaitGuardHidesTheWindowEvenWhenTheWorkFails) {
    TF_WAIT& wait = session->waitWindow();
    EXPECT_TRUE(wait.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(wait.size(), QSize(636, 275));
    try {
        WaitGuard outer(wait, QStringLiteral("EN"));
        EXPECT_TRUE(wait.isVisible());
        EXPECT_EQ(wait.text(), QStringLiteral("Please wait...."));
        {
            WaitGuard inner(wait, QStringLiteral("DE"));
            EXPECT_EQ(wait.text(), QStringLiteral("Bitte warten......"));
        }
        EXPECT_TRUE(wait.isVisible()); // the outer work still runs
        throw std::runtime_error("walk failed");
    } catch (const std::runtime_error&) {
    }
    // Leaving the outer guard's scope through the exception hides the window and brings the
    // nesting depth back to zero.
    EXPECT_FALSE(wait.isVisible());
    EXPECT_EQ(wait.depth(), 0);
}

} // namespace
} // namespace tallyvex::test

namespace tallyvex::test {
namespace {

// Qt's own "Cancel" text follows setLanguage in both directions, so switching back to EN must
// restore the English text.
TEST_F(ShellWindowTest, QtsOwnDialogsSpeakTheOfficesLanguage) {
    const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    session->setLanguage(QStringLiteral("EN"));
    EXPECT_EQ(cancel(), QStringLiteral("Cancel"));
    session->setLanguage(QStringLiteral("DE"));
    EXPECT_EQ(cancel(), QStringLiteral("Abbrechen"));
    session->setLanguage(QStringLiteral("EN"));
    EXPECT_EQ(cancel(), QStringLiteral("Cancel"));
}

} // namespace
} // namespace tallyvex::test
