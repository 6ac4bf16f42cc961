#pragma once

#include <QString>
#include <optional>

class QDialog;
class QWidget;

namespace tallyvex {

/// Every box a window puts to the office: questions, notices, the input box and the modal
/// dialogs. They all go through the one set installed here, so a test puts in its answers
/// and never waits on a box; the program uses the desktop's boxes.
class Prompts {
public:
    enum class Buttons { YesNo, OkCancel };

    virtual ~Prompts() = default;
    /// A question; true only for Yes or OK. Escape and the close box answer No or Cancel.
    virtual bool ask(QWidget* parent, const QString& title, const QString& question,
                     Buttons buttons) = 0;
    /// A notice with one OK button, under the program's name.
    virtual void inform(QWidget* parent, const QString& text) = 0;
    /// The input box: the typed text, or nothing when the box was cancelled.
    virtual std::optional<QString> askText(QWidget* parent, const QString& title,
                                           const QString& prompt) = 0;
    /// Shows a modal dialog until it is closed and returns its result.
    virtual int runDialog(QDialog& dialog) = 0;
    /// Opens a file the program wrote with the desktop's program for its kind (a workbook
    /// with the spreadsheet program); false when the desktop has none. Stand-ins for the
    /// office (tests, benchmarks) open nothing unless they say otherwise.
    virtual bool openFile(const QString& path) {
        (void)path;
        return false;
    }
};

/// The desktop's message boxes, input box and modal dialogs.
class DesktopPrompts final : public Prompts {
public:
    bool ask(QWidget* parent, const QString& title, const QString& question,
             Buttons buttons) override;
    void inform(QWidget* parent, const QString& text) override;
    std::optional<QString> askText(QWidget* parent, const QString& title,
                                   const QString& prompt) override;
    int runDialog(QDialog& dialog) override;
    bool openFile(const QString& path) override;
};

/// The prompts in force: the desktop's unless a scope replaced them.
Prompts& prompts();

/// Replaces the prompts for one scope (a test); the earlier ones come back at its end.
class ScopedPrompts final {
public:
    explicit ScopedPrompts(Prompts& replacement);
    ~ScopedPrompts();
    ScopedPrompts(const ScopedPrompts&) = delete;
    ScopedPrompts& operator=(const ScopedPrompts&) = delete;

private:
    Prompts* previous_;
};

/// The title of the program's boxes.
QString boxTitle();

} // namespace tallyvex
