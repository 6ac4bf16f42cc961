/*
 * Implements the frameless modal window that covers the main window below its title bar and closes
 * only once its close permission is given back. Each show sets the geometry, takes the permission
 * away and swallows the click that opened it. While the permission is withheld, done() and
 * closeEvent() refuse, so only closeWindow(), which grants the permission first, ends the dialog.
 * Escape is sent to the close command panel instead of QDialog's reject.
 */
#include "full_size_window.h"

#include "command_panel.h"
#include "opening_click.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

namespace tallyvex {

namespace {
// Climbs parent links to the topmost widget; a null opener yields null, which makes coveredArea()
// fall back to the screen.
QWidget* mainWindowOf(QWidget* opener) {
    QWidget* w = opener;
    while (w && w->parentWidget())
        w = w->parentWidget();
    return w;
}
} // namespace

FullSizeWindow::FullSizeWindow(QWidget* opener, ClosePermission& permission,
                               const QString& titleBarName)
    : QDialog(opener, Qt::Dialog | Qt::FramelessWindowHint), mainWindow_(mainWindowOf(opener)),
      permission_(permission), titleBarName_(titleBarName) {
    setModal(true);
}

void FullSizeWindow::closeWindow(int result) {
    permission_.setCloseAllowed(true);
    done(result);
}

QRect FullSizeWindow::coveredArea() const {
    if (!mainWindow_) {
        QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    }
    QRect area = mainWindow_->geometry();
    // The bar's geometry is in its parent's coordinates: a bar at y 0 that is 30 high has bottom
    // 29, so the covered top moves down by 30.
    if (const auto* bar = mainWindow_->findChild<QWidget*>(titleBarName_))
        area.setTop(area.top() + bar->geometry().bottom() + 1);
    return area;
}

void FullSizeWindow::done(int result) {
    if (!permission_.closeAllowed())
        return;
    QDialog::done(result);
}

void FullSizeWindow::showEvent(QShowEvent* event) {
    setGeometry(coveredArea());
    permission_.setCloseAllowed(false);
    ignoreTheOpeningClick(this);
    QDialog::showEvent(event);
}

void FullSizeWindow::setCloseCommand(CommandPanel* panel) {
    closePanel_ = panel;
}

CommandPanel* FullSizeWindow::closeCommandPanel() const {
    return closePanel_;
}

void FullSizeWindow::keyPressEvent(QKeyEvent* event) {
    // QDialog would reject, which the close permission refuses; the office means the window's
    // own closing command, with everything it stores first.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (closePanel_)
            closePanel_->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FullSizeWindow::closeEvent(QCloseEvent* event) {
    if (!permission_.closeAllowed()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace tallyvex
