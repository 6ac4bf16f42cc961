#include "error_handler.h"

#include "data/errors.h"

#include <QMessageBox>

namespace tallyvex {

TallyvexApplication::TallyvexApplication(int& argc, char** argv) : QApplication(argc, argv) {}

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
