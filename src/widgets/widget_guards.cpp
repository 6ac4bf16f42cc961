/*
 * Scope guards: each constructor records the state it changes and its destructor puts that state
 * back. QPointer fields let a grid or panel destroyed meanwhile be skipped.
 */
#include "widget_guards.h"

#include "command_panel.h"
#include "data/cursor_guards.h"
#include "data_grid.h"

#include <QApplication>

namespace tallyvex {

GridEditorsClosed::GridEditorsClosed(DataGrid* grid) : grid_(grid), wasEditing_(grid->editing()) {
    // Commits the open editor's text before editing is switched off, then resets the grid and
    // resyncs it with its cursor.
    grid->commitEditor();
    grid->setEditing(false);
    grid->reset();
    grid->syncFromCursor();
}

GridEditorsClosed::~GridEditorsClosed() {
    ScopeExit restore([this] {
        if (grid_)
            grid_->setEditing(wasEditing_);
    });
}

CommandsDisabled::CommandsDisabled(const QVector<CommandPanel*>& panels) {
    for (CommandPanel* p : panels) {
        // Keeps each panel's own usable flag, so the end restores false where it was false.
        panels_.append({QPointer<CommandPanel>(p), p->isUsable()});
        p->setUsable(false);
    }
}

CommandsDisabled::~CommandsDisabled() {
    for (const auto& [panel, usable] : std::as_const(panels_))
        if (panel)
            panel->setUsable(usable);
}

BusyCursor::BusyCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor() {
    QApplication::restoreOverrideCursor();
}

} // namespace tallyvex
