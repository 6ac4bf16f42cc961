#include "session.h"

#include "shell/help_window.h"
#include "shell/wait_window.h"

#include "data/cursor_guards.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tallyvex {

Session::Session(const QString& dataFolder, QObject* parent) : SessionState(dataFolder, parent) {
    // Qt's own dialogs (buttons, file and folder choosers, the print dialog, the calendar)
    // speak the office's language too.
    connect(this, &SessionState::languageChanged, this, &Session::followLanguage);
    followLanguage(language());
}

void Session::followLanguage(const QString& language) {
    if (qtTexts_) {
        QCoreApplication::removeTranslator(qtTexts_.get());
        qtTexts_.reset();
    }
    if (language != QLatin1String("DE"))
        return;
    auto texts = std::make_unique<QTranslator>();
    if (texts->load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(texts.get()))
        qtTexts_ = std::move(texts);
}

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
    // The help is kept for the run, but while it is shown it belongs to the window the office
    // asked from, so it stays in front of that window's modal stack.
    QWidget* opener = QApplication::activeModalWidget();
    if (!opener)
        opener = QApplication::activeWindow();
    if (!opener || opener == &help) {
        help.exec();
        return;
    }
    const Qt::WindowFlags flags = help.windowFlags();
    help.setParent(opener, flags);
    const ScopeExit back([&help, flags] { help.setParent(nullptr, flags); });
    help.exec();
}

} // namespace tallyvex
