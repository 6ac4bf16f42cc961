/*
 * Routes every box of the program through one replaceable Prompts object. installed() holds a
 * function-local pointer that starts at a static DesktopPrompts, and prompts() dereferences it.
 * ScopedPrompts points it at a replacement for one scope, and its destructor puts back the pointer
 * it found. DesktopPrompts turns each request into a Qt message box, an input dialog, a modal exec
 * or a desktop URL open. Nested ScopedPrompts must end in the reverse order of their creation,
 * because each one restores only what it saw.
 */
#include "prompts.h"

#include <QDesktopServices>
#include <QDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QUrl>

namespace tallyvex {

namespace {
// Returns a reference to the static pointer so ScopedPrompts can assign through it. Both statics
// are built on the first call, so the desktop prompts exist before any replacement.
Prompts*& installed() {
    static DesktopPrompts desktop;
    static Prompts* current = &desktop;
    return current;
}
} // namespace

QString boxTitle() {
    const QString name = QGuiApplication::applicationDisplayName();
    return name.isEmpty() ? QStringLiteral("Quorvane Tallyvex") : name;
}

bool DesktopPrompts::ask(QWidget* parent, const QString& title, const QString& question,
                         Buttons buttons) {
    // YesNo gives Yes and No, and any other value gives Ok and Cancel. The negative button is both
    // the default and the escape button, so Enter or Escape without a choice returns false.
    const auto yes = buttons == Buttons::YesNo ? QMessageBox::Yes : QMessageBox::Ok;
    const auto no = buttons == Buttons::YesNo ? QMessageBox::No : QMessageBox::Cancel;
    QMessageBox box(QMessageBox::Question, title.isEmpty() ? boxTitle() : title, question, yes | no,
                    parent);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    return box.exec() == yes;
}

void DesktopPrompts::inform(QWidget* parent, const QString& text) {
    QMessageBox::information(parent, boxTitle(), text, QMessageBox::Ok);
}

std::optional<QString> DesktopPrompts::askText(QWidget* parent, const QString& title,
                                               const QString& prompt) {
    bool ok = false;
    // ok stays false on cancel, which tells a cancelled box apart from an empty text that was
    // confirmed.
    const QString text = QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, {}, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

bool DesktopPrompts::openFile(const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

int DesktopPrompts::runDialog(QDialog& dialog) {
    return dialog.exec();
}

Prompts& prompts() {
    return *installed();
}

ScopedPrompts::ScopedPrompts(Prompts& replacement) : previous_(installed()) {
    installed() = &replacement;
}

ScopedPrompts::~ScopedPrompts() {
    installed() = previous_;
}

} // namespace tallyvex
