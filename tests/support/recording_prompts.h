#pragma once

#include "widgets/prompts.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <optional>

namespace tallyvex::test {

/// Plays the office at every box while it lives: answers questions with `answer`, the input
/// box with `typed` (nothing: cancelled), runs `onDialog` on a modal dialog instead of showing
/// it, and records what was asked and said.
class RecordingPrompts final : public Prompts {
public:
    bool answer = true;
    std::optional<QString> typed;
    std::function<void(QDialog&)> onDialog = [](QDialog&) {};

    QStringList questions; ///< "title | question"
    QStringList notices;
    QStringList asked;  ///< title and prompt of each input box
    QStringList opened; ///< files handed to the desktop's program
    bool desktopHasProgram = true;

    bool ask(QWidget*, const QString& title, const QString& question, Buttons) override {
        questions << title + QStringLiteral(" | ") + question;
        return answer;
    }
    void inform(QWidget*, const QString& text) override { notices << text; }
    std::optional<QString> askText(QWidget*, const QString& title, const QString& prompt) override {
        asked << title << prompt;
        return typed;
    }
    bool openFile(const QString& path) override {
        opened << path;
        return desktopHasProgram;
    }
    int runDialog(QDialog& dialog) override {
        onDialog(dialog);
        return dialog.result();
    }

private:
    ScopedPrompts installed_{*this};
};

} // namespace tallyvex::test
