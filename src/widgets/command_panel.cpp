/*
 * A QFrame that acts as a button: a left press while usable arms it, and a release inside its
 * frame fires click(), as do Space, Return and Enter. click() is the one place clicked() is
 * emitted, so it holds the usable and visible check. paintState() repaints the face from the
 * usable flag. Captions are kept in both languages and one of them is shown.
 */
#include "command_panel.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

namespace tallyvex {

CommandPanel::CommandPanel(const QString& objectName, QWidget* parent) : QFrame(parent) {
    setObjectName(objectName);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setLineWidth(1);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(2);
    text_ = new QLabel(this);
    text_->setAlignment(Qt::AlignCenter);
    // A long caption takes a second line rather than pushing the command bar off a small
    // screen.
    text_->setWordWrap(true);
    // Clicks on the caption belong to the panel.
    text_->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(text_, 1);
    QFont f = font();
    f.setBold(true);
    text_->setFont(f);
    paintState();
}

// The German caption is shown until applyLanguage() is called.
CommandPanel::CommandPanel(const QString& objectName, const QString& german, const QString& english,
                           QWidget* parent)
    : CommandPanel(objectName, parent) {
    setCaptions(german, english);
    setCaption(german);
}

void CommandPanel::setCaptions(const QString& german, const QString& english) {
    german_ = german;
    english_ = english;
}

void CommandPanel::applyLanguage(const QString& language) {
    // Only the exact code "EN" picks English; any other value, including an empty one, shows
    // German.
    setCaption(language == QLatin1String("EN") ? english_ : german_);
}

void CommandPanel::setCaption(const QString& text) {
    text_->setText(text);
    setAccessibleName(text);
}

QString CommandPanel::caption() const {
    return text_->text();
}

void CommandPanel::setUsable(bool usable) {
    // An unchanged flag returns early, with no repaint. On a change the pending press is dropped,
    // so a release that follows cannot fire a click.
    if (usable_ == usable)
        return;
    usable_ = usable;
    pressed_ = false;
    paintState();
}

void CommandPanel::setPicture(const QPixmap& picture) {
    // The label is made on the first call only; later calls just replace its pixmap. It lets mouse
    // events through, so a click on it reaches the panel.
    if (!picture_) {
        picture_ = new QLabel(this);
        picture_->setAttribute(Qt::WA_TransparentForMouseEvents);
        picture_->setObjectName(QStringLiteral("Image4"));
        layout()->addWidget(picture_);
    }
    picture_->setPixmap(picture);
}

void CommandPanel::click() {
    if (usable_ && isVisible())
        Q_EMIT clicked();
}

QColor CommandPanel::usableColour() {
    return QColor(Qt::yellow);
}

void CommandPanel::mousePressEvent(QMouseEvent* event) {
    // The event is accepted even when the panel is not usable, so the press does not pass on to
    // the parent.
    if (event->button() == Qt::LeftButton && usable_) {
        pressed_ = true;
        setFrameShadow(QFrame::Sunken);
    }
    event->accept();
}

void CommandPanel::mouseReleaseEvent(QMouseEvent* event) {
    // The flag is read before it is cleared. The click fires only if the press started here while
    // usable and the release lands inside the frame, so dragging off cancels it.
    const bool wasPressed = pressed_;
    pressed_ = false;
    setFrameShadow(QFrame::Raised);
    event->accept();
    if (wasPressed && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint()))
        click();
}

void CommandPanel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    // Other keys, such as focus movement, keep the frame's default handling.
    QFrame::keyPressEvent(event);
}

void CommandPanel::focusInEvent(QFocusEvent* event) {
    // The panel the keyboard stands on shows a heavier frame; Space or Enter then runs it.
    setLineWidth(3);
    QFrame::focusInEvent(event);
}

void CommandPanel::focusOutEvent(QFocusEvent* event) {
    setLineWidth(1);
    QFrame::focusOutEvent(event);
}

void CommandPanel::paintState() {
    QPalette p = palette();
    // The parent's window colour lets an inert panel blend into its window; without a parent the
    // application's default palette is used.
    const QColor face = parentWidget() ? parentWidget()->palette().color(QPalette::Window)
                                       : QPalette().color(QPalette::Window);
    p.setColor(QPalette::Window, usable_ ? usableColour() : face);
    p.setColor(QPalette::WindowText, usable_ ? QColor(Qt::black) : QColor(Qt::darkGray));
    setPalette(p);
    setCursor(usable_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

} // namespace tallyvex
