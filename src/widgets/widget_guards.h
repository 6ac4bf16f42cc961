#pragma once

#include <QPointer>
#include <QVector>
#include <utility>

namespace tallyvex {

class CommandPanel;
class DataGrid;

/// Closes a grid's cell editors for the scope, while something else edits its rows (a details
/// dialog, a walk): an editor left open would hand its text to whatever row then stands in its
/// place. The editors come back at the end.
class GridEditorsClosed final {
public:
    explicit GridEditorsClosed(DataGrid* grid);
    ~GridEditorsClosed();
    GridEditorsClosed(const GridEditorsClosed&) = delete;
    GridEditorsClosed& operator=(const GridEditorsClosed&) = delete;

private:
    QPointer<DataGrid> grid_;
    bool wasEditing_;
};

/// The hourglass for the scope of a command that makes the office wait, taken back however it
/// ends.
class BusyCursor final {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

/// Takes commands out of use for the scope (a command must not start itself again while it
/// runs) and gives each back the state it had.
class CommandsDisabled final {
public:
    explicit CommandsDisabled(const QVector<CommandPanel*>& panels);
    ~CommandsDisabled();
    CommandsDisabled(const CommandsDisabled&) = delete;
    CommandsDisabled& operator=(const CommandsDisabled&) = delete;

private:
    QVector<std::pair<QPointer<CommandPanel>, bool>> panels_;
};

} // namespace tallyvex
