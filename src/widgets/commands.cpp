/*
 * Wires panels, menu actions and buttons to commands that run through runCommand(). runCommand()
 * catches any std::exception the command throws and shows it with presentError() for the window.
 * The window is the connection's context object, so the connection ends when the window is
 * destroyed. Each connection keeps its own moved-in copy of the command.
 */
#include "commands.h"

#include "command_panel.h"
#include "error_presenter.h"

#include <QAbstractButton>
#include <QAction>

namespace tallyvex {

void runCommand(QWidget* window, const std::function<void()>& command) {
    // Only exceptions derived from std::exception are caught; any other exception goes on to the
    // caller.
    try {
        command();
    } catch (const std::exception& error) {
        presentError(window, error);
    }
}

void connectCommand(CommandPanel* panel, QWidget* window, std::function<void()> command) {
    QObject::connect(panel, &CommandPanel::clicked, window,
                     [window, command = std::move(command)] { runCommand(window, command); });
}

void connectCommand(QAction* action, QWidget* window, std::function<void()> command) {
    QObject::connect(action, &QAction::triggered, window,
                     [window, command = std::move(command)] { runCommand(window, command); });
}

void connectCommand(QAbstractButton* button, QWidget* window, std::function<void()> command) {
    QObject::connect(button, &QAbstractButton::clicked, window,
                     [window, command = std::move(command)] { runCommand(window, command); });
}

} // namespace tallyvex
