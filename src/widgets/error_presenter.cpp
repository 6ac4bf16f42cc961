#include "error_presenter.h"

#include "prompts.h"

#include <QApplication>
#include <QMessageBox>

namespace tallyvex {

namespace {

void showMessageBox(QWidget* parent, const QString& text) {
    QMessageBox::warning(parent, boxTitle(), text);
}

ErrorPresenter& installed() {
    static ErrorPresenter presenter = showMessageBox;
    return presenter;
}

} // namespace

void presentError(QWidget* parent, const std::exception& error) {
    installed()(parent, errorText(error));
}

ErrorPresenter setErrorPresenter(ErrorPresenter presenter) {
    ErrorPresenter previous = std::move(installed());
    installed() = presenter ? std::move(presenter) : ErrorPresenter(showMessageBox);
    return previous;
}

} // namespace tallyvex
