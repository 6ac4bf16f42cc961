#pragma once

#include "error_log.h"
#include "widgets/error_presenter.h"

#include <QApplication>
#include <QDateTime>
#include <exception>
#include <functional>

namespace tallyvex {

/// The program's application object. Every exception that leaves an operation reaches
/// notify(), where it is logged and shown; the operation ends there and the program goes on.
class TallyvexApplication : public QApplication {
    Q_OBJECT
public:
    TallyvexApplication(int& argc, char** argv);
    ~TallyvexApplication() override;

    /// The log file of the data folder.
    void setLogFile(const QString& path) { logFile_ = path; }
    const QString& logFile() const { return logFile_; }

    /// Replaces the message box (tests look at the text instead).
    using MessageHook = std::function<void(const QString& text)>;
    void setMessageHook(MessageHook hook) { messageHook_ = std::move(hook); }

    /// Logs and shows an error text. The box belongs to the window of `from` (else to the
    /// window the office works in), so it stays in front of the modal windows below it.
    void report(const QString& text, QWidget* from = nullptr);

    /// The window a box about `from` belongs to: its window, else the modal window on top,
    /// else the active one.
    static QWidget* ownerWindow(QWidget* from);

    /// How the windows' controls show a value they refuse: logged and shown like any other
    /// error, in front of the control's window.
    ErrorPresenter errorPresenter();

    /// Logs and shows an exception caught outside the event loop (the start of the program).
    static void handle(const std::exception& error);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    QString logFile_;
    MessageHook messageHook_;
};

} // namespace tallyvex
