#pragma once

#include "filter.h"

#include <QString>
#include <exception>
#include <functional>

namespace tallyvex {

class Cursor;

/// Where a scope guard reports a failure while it undoes its change. Guards run in destructors,
/// where an error may not travel on (it would end the program), so they hand it here and go on.
/// The window program logs it in the error log; without a log it goes to the console.
using FailureLog = std::function<void(const QString& text)>;
FailureLog setFailureLog(FailureLog log);
void logFailure(const std::exception& error) noexcept;

/// Runs an undo step when the scope ends, however it ends. The step never throws out of the
/// destructor: a failure is logged and the program goes on.
class ScopeExit final {
public:
    explicit ScopeExit(std::function<void()> undo) : undo_(std::move(undo)) {}
    ~ScopeExit();
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    /// Leaves the change in place: nothing runs at the end.
    void dismiss() { undo_ = nullptr; }

private:
    std::function<void()> undo_;
};

/// Holds the views bound to a cursor back while a walk moves it through many rows; they are
/// told once at the end.
class ControlsHeld final {
public:
    explicit ControlsHeld(Cursor& cursor);
    ~ControlsHeld();
    ControlsHeld(const ControlsHeld&) = delete;
    ControlsHeld& operator=(const ControlsHeld&) = delete;

private:
    Cursor& cursor_;
};

/// Opens a cursor for the scope (if it is not open yet) and closes it at the end, storing what
/// was typed into it like every close does.
class CursorOpenForScope final {
public:
    explicit CursorOpenForScope(Cursor& cursor);
    ~CursorOpenForScope();
    CursorOpenForScope(const CursorOpenForScope&) = delete;
    CursorOpenForScope& operator=(const CursorOpenForScope&) = delete;

private:
    Cursor& cursor_;
};

/// Gives a cursor another filter for the scope (a printout of one class, say) and puts the
/// earlier filter back at the end.
class FilterSwap final {
public:
    FilterSwap(Cursor& cursor, const Filter& filter, bool filtered = true);
    ~FilterSwap();
    FilterSwap(const FilterSwap&) = delete;
    FilterSwap& operator=(const FilterSwap&) = delete;

private:
    Cursor& cursor_;
    Filter previous_;
    bool previousFiltered_;
};

/// Gives a cursor another named order for the scope and puts the earlier one back at the end.
class OrderSwap final {
public:
    OrderSwap(Cursor& cursor, const QString& indexName);
    ~OrderSwap();
    OrderSwap(const OrderSwap&) = delete;
    OrderSwap& operator=(const OrderSwap&) = delete;

private:
    Cursor& cursor_;
    QString previous_;
};

} // namespace tallyvex
