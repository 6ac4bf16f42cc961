/*
 * Scope guards that change a cursor when they are built (views held back, cursor opened, another
 * filter or order) and undo that change in their destructors. Each undo runs through undoQuietly,
 * so an error is passed to logFailure instead of leaving the destructor. logFailure writes to the
 * callback installed with setFailureLog, or to the console when none is set.
 */
#include "cursor_guards.h"

#include "cursor.h"
#include "errors.h"

#include <QDebug>

namespace tallyvex {

namespace {
FailureLog& installedLog() {
    // Function-local static: built at first use and shared by every caller.
    static FailureLog log;
    return log;
}

/// Runs one undo step of a guard; nothing it raises leaves the destructor.
template <class F> void undoQuietly(F&& step) noexcept {
    try {
        step();
    } catch (const std::exception& error) {
        logFailure(error);
    } catch (...) {
        logFailure(std::runtime_error("unknown error"));
    }
}
} // namespace

FailureLog setFailureLog(FailureLog log) {
    // The earlier log is handed back so a caller can put it back when done.
    FailureLog previous = std::move(installedLog());
    installedLog() = std::move(log);
    return previous;
}

void logFailure(const std::exception& error) noexcept {
    // Formatting or the log itself may throw; this function is noexcept, so anything thrown must
    // be swallowed here or the program would end.
    try {
        const QString text = errorText(error);
        // An empty std::function tests false, so the console is used until a log is installed.
        if (const FailureLog& log = installedLog())
            log(text);
        else
            qWarning().noquote() << text;
    } catch (...) {
    }
}

ScopeExit::~ScopeExit() {
    if (undo_)
        undoQuietly(undo_);
}

ControlsHeld::ControlsHeld(Cursor& cursor) : cursor_(cursor) {
    cursor_.disableControls();
}

ControlsHeld::~ControlsHeld() {
    undoQuietly([this] { cursor_.enableControls(); });
}

CursorOpenForScope::CursorOpenForScope(Cursor& cursor) : cursor_(cursor) {
    if (!cursor_.isOpen())
        cursor_.open();
}

CursorOpenForScope::~CursorOpenForScope() {
    undoQuietly([this] { cursor_.close(); });
}

FilterSwap::FilterSwap(Cursor& cursor, const Filter& filter, bool filtered)
    : cursor_(cursor), previous_(cursor.filter()), previousFiltered_(cursor.filtered()) {
    cursor_.setFilter(filter);
    cursor_.setFiltered(filtered);
}

FilterSwap::~FilterSwap() {
    undoQuietly([this] {
        cursor_.setFilter(previous_);
        cursor_.setFiltered(previousFiltered_);
    });
}

OrderSwap::OrderSwap(Cursor& cursor, const QString& indexName)
    : cursor_(cursor), previous_(cursor.indexName()) {
    cursor_.setIndexName(indexName);
}

OrderSwap::~OrderSwap() {
    undoQuietly([this] { cursor_.setIndexName(previous_); });
}

} // namespace tallyvex
