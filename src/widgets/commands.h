#pragma once

#include <functional>

class QAbstractButton;
class QAction;
class QWidget;

namespace tallyvex {

class CommandPanel;

/// Runs a command of a window. What it raises is handed to the error handler (logged and
/// shown) and the window goes on: no error leaves a Qt slot.
void runCommand(QWidget* window, const std::function<void()>& command);

/// Binds a command panel (or a menu entry, or a push button) to a command of the window; every
/// click runs through runCommand.
void connectCommand(CommandPanel* panel, QWidget* window, std::function<void()> command);
void connectCommand(QAction* action, QWidget* window, std::function<void()> command);
void connectCommand(QAbstractButton* button, QWidget* window, std::function<void()> command);

} // namespace tallyvex
