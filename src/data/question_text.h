#pragma once

#include <QString>

namespace tallyvex {

/// A question a window asks (OK and Cancel) before it does something that cannot be undone,
/// in the session's language. The command-line program asks for --yes instead and names it.
struct QuestionText {
    QString title;
    QString text;
};

} // namespace tallyvex
