#include "error_handler.h"

#include "data/cursor_guards.h"
#include "data/errors.h"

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

void TallyvexApplication::report(const QString& text) {
    ErrorLog::append(logFile_, text);
    if (messageHook_) {
        messageHook_(text);
    } else {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Quorvane Tallyvex"), text,
                        QMessageBox::Ok);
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
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        report(errorText(error));
    }
    return false;
}

} // namespace tallyvex
