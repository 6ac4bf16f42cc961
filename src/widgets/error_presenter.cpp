/*
 * Routes every error a control reports through one replaceable presenter, held in a function-local
 * static that starts as a warning message box. presentError formats the error with errorText and
 * passes the text on. setErrorPresenter swaps the presenter and hands back the old one.
 */
#include "error_presenter.h"

#include "prompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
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

void presentError(QWidget* parent, const std::exception& error, const QString& fieldCaption) {
    installed()(parent, errorText(error, fieldCaption));
}

QString captionAsName(QString title) {
    title.remove(QLatin1Char('&'));
    title = title.trimmed();
    // Chops every trailing colon, so "Name ::" becomes "Name :", then "Name ", and is trimmed to
    // "Name".
    while (title.endsWith(QLatin1Char(':')))
        title.chop(1);
    return title.trimmed();
}

QString fieldCaptionOf(const QWidget* control) {
    if (!control)
        return {};
    if (const auto* box = qobject_cast<const QCheckBox*>(control); box && !box->text().isEmpty())
        return captionAsName(box->text());
    const QWidget* window = control->window();
    for (const QLabel* label : window->findChildren<QLabel*>())
        if (label->buddy() == control)
            return captionAsName(label->text());
    return {};
}

void presentError(QWidget* parent, const std::exception& error) {
    installed()(parent, errorText(error));
}

ErrorPresenter setErrorPresenter(ErrorPresenter presenter) {
    // The old presenter is moved out first so the caller can restore it later. An empty presenter
    // becomes the message box again, so the static is never left empty.
    ErrorPresenter previous = std::move(installed());
    installed() = presenter ? std::move(presenter) : ErrorPresenter(showMessageBox);
    return previous;
}

} // namespace tallyvex
