#include "session.h"

#include "shell/help_window.h"
#include "shell/wait_window.h"

namespace tallyvex {

Session::Session(const QString& dataFolder, QObject* parent) : SessionState(dataFolder, parent) {}

Session::~Session() = default;

TF_WAIT& Session::waitWindow() {
    if (!wait_)
        wait_ = std::make_unique<TF_WAIT>();
    return *wait_;
}

TF_HELP& Session::helpWindow() {
    if (!help_)
        help_ = std::make_unique<TF_HELP>();
    return *help_;
}

void Session::showHelp(HelpTopic topic) {
    TF_HELP& help = helpWindow();
    help.showPage(helpPagePath(dataFolder(), topic, language()));
    help.exec();
}

} // namespace tallyvex
