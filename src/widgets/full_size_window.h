#pragma once

#include <QDialog>
#include <QPointer>

namespace tallyvex {

class CommandPanel;

/// The run's close permission as a full-size window sees it. The session holds it; the widget
/// kit only asks and sets it, so it needs to know nothing of the session.
class ClosePermission {
public:
    virtual ~ClosePermission() = default;
    virtual bool closeAllowed() const = 0;
    virtual void setCloseAllowed(bool allowed) = 0;
};

/// The base of the big working windows of the main menu (selection, setup, entry list, teams,
/// timetable, score entry, results, clubs, shooters). They have no frame, are modal and cover
/// the main window below its title bar, so the office sees the program's name all the time.
/// Such a window closes only through its own closing command: showing it takes the close
/// permission away, closeWindow() gives it back; until then the close box and Alt+F4 are
/// refused, and Escape runs the window's own closing command.
class FullSizeWindow : public QDialog {
    Q_OBJECT
public:
    /// opener is the window that opens this one (it stays its parent, so the window stacks
    /// above it); the window covers the main window at the top of the opener's chain, whose
    /// child named titleBarName stays visible.
    FullSizeWindow(QWidget* opener, ClosePermission& permission,
                   const QString& titleBarName = QStringLiteral("Panel1"));

    /// The window's own closing command: gives the close permission back and closes.
    void closeWindow(int result = QDialog::Accepted);

    /// The screen area the window covers: the main window less its title bar.
    QRect coveredArea() const;

    void done(int result) override;

    /// The panel of the window's own closing command; Escape acts as a click on it.
    void setCloseCommand(CommandPanel* panel);
    CommandPanel* closeCommandPanel() const;

protected:
    ClosePermission& permission() { return permission_; }
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* mainWindow_;
    ClosePermission& permission_;
    QString titleBarName_;
    QPointer<CommandPanel> closePanel_;
};

} // namespace tallyvex
