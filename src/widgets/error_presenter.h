#pragma once

#include "data/errors.h"

#include <QString>
#include <functional>

class QWidget;

namespace tallyvex {

/// Shows an error that a control refused a value with. Every control of the kit goes through
/// this one hook, so the program can log the error like any other (the shell installs its
/// handler) and tests can catch the message instead of a modal box.
using ErrorPresenter = std::function<void(QWidget* parent, const QString& text)>;

/// Shows the error through the installed presenter (a message box unless replaced).
void presentError(QWidget* parent, const std::exception& error);
/// The same, naming the field of an error about a field by the caption the window shows.
void presentError(QWidget* parent, const std::exception& error, const QString& fieldCaption);

/// The caption a field's control carries in its window: the text of the label that names it
/// (its buddy), or a check box's own text, without the colon; empty when it has none.
QString fieldCaptionOf(const QWidget* control);
/// A column or label title as a name in a sentence: "Geburtsdatum:" becomes "Geburtsdatum".
QString captionAsName(QString title);

/// Installs a presenter; an empty one restores the message box. Returns the previous one.
ErrorPresenter setErrorPresenter(ErrorPresenter presenter);

/// Replaces the presenter for one scope (a test, a walk that collects errors).
class ScopedErrorPresenter final {
public:
    explicit ScopedErrorPresenter(ErrorPresenter presenter)
        : previous_(setErrorPresenter(std::move(presenter))) {}
    ~ScopedErrorPresenter() { setErrorPresenter(std::move(previous_)); }
    ScopedErrorPresenter(const ScopedErrorPresenter&) = delete;
    ScopedErrorPresenter& operator=(const ScopedErrorPresenter&) = delete;

private:
    ErrorPresenter previous_;
};

} // namespace tallyvex
