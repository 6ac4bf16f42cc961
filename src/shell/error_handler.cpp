/*
 * Routes every error in the window program to one place. report appends the text to the log, then
 * shows it in a critical box, or passes it to the test hook instead, and then processes pending
 * events. notify wraps each event delivery and turns a std::exception into such a report. handle
 * does the same for errors raised before the event loop, and falls back to a plain box when the
 * running application is not this class. The failure-log callback set in the constructor captures
 * this and is cleared again in the destructor.
 */
#include "error_handler.h"

#include "data/cursor_guards.h"
#include "data/errors.h"
#include "widgets/opening_click.h"

#include <QMessageBox>

namespace tallyvex {

TallyvexApplication::TallyvexApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationDisplayName(QStringLiteral("Quorvane Tallyvex"));
    // What a scope guard could not undo goes into the log, without a box: the guard's window
    // goes on, and the error that made the guard run is shown already.
    setFailureLog([this](const QString& text) { ErrorLog::append(logFile_, text); });
}

TallyvexApplication::~TallyvexApplication() {
    setFailureLog({});
}

// The window of `from` comes first, then the topmost modal widget, then the active window; the
// result may be null, and the box then has no owner.
QWidget* TallyvexApplication::ownerWindow(QWidget* from) {
    if (from)
        return from->window();
    if (QWidget* modal = activeModalWidget())
        return modal;
    return activeWindow();
}

ErrorPresenter TallyvexApplication::errorPresenter() {
    // The presenter captures this, so it must not be called after the application object is
    // destroyed.
    return [this](QWidget* from, const QString& text) { report(text, from); };
}

void TallyvexApplication::report(const QString& text, QWidget* from) {
    // The line is logged before the box blocks, so it is recorded even while the box waits for the
    // office.
    ErrorLog::append(logFile_, text);
    if (messageHook_) {
        messageHook_(text);
    } else {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Quorvane Tallyvex"), text,
                        QMessageBox::Ok, ownerWindow(from));
        box.exec();
    }
    processEvents();
}

void TallyvexApplication::handle(const std::exception& error) {
    const QString text = errorText(error);
    if (auto* app = qobject_cast<TallyvexApplication*>(QCoreApplication::instance())) {
        app->report(text);
        return;
    }
    QMessageBox::critical(nullptr, QStringLiteral("Quorvane Tallyvex"), text);
}

bool TallyvexApplication::notify(QObject* receiver, QEvent* event) {
    try {
        const EventInHand inHand(event);
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        // The receiver is passed as the owner only when it is a widget; for other objects the box
        // falls back to the modal or active window.
        report(errorText(error), qobject_cast<QWidget*>(receiver));
    }
    // Reached only after an exception, and reports the event as not handled.
    return false;
}

} // namespace tallyvex
