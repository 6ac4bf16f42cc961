#pragma once

#include "session_state.h"
#include "widgets/full_size_window.h"

#include <memory>

class QTranslator;

namespace tallyvex {

class TF_HELP;
class TF_WAIT;
enum class HelpTopic;

/// The session as the windows see it: the run's state, the close permission of the full-size
/// windows, and the wait and help windows shared by all of them. Every window receives it in
/// its constructor and reads it when shown; a few write parts of it.
class Session final : public SessionState, public ClosePermission {
    Q_OBJECT
public:
    explicit Session(const QString& dataFolder, QObject* parent = nullptr);
    ~Session() override;

    bool closeAllowed() const override { return closePermission_; }
    void setCloseAllowed(bool allowed) override { closePermission_ = allowed; }

    // The shared windows, created on first use and kept for the whole run.
    TF_WAIT& waitWindow();
    TF_HELP& helpWindow();
    /// Shows the help page of a window's topic in the session's language, modally.
    void showHelp(HelpTopic topic);

private:
    void followLanguage(const QString& language);

    bool closePermission_ = true;
    std::unique_ptr<QTranslator> qtTexts_;
    std::unique_ptr<TF_WAIT> wait_;
    std::unique_ptr<TF_HELP> help_;
};

} // namespace tallyvex
