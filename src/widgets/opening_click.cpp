/*
 * Keeps the mouse click that opens a window from also acting inside it. EventInHand objects count,
 * in a file-wide counter, the clicks being handled at the moment. When a window is shown while
 * that count is above zero, ignoreTheOpeningClick installs an application-wide filter. Until the
 * double-click interval has passed since the show, it swallows presses, releases and double clicks
 * aimed at that window's widgets.
 */
#include "opening_click.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace tallyvex {

namespace {

int clicksInHand = 0;

bool isClick(QEvent::Type type) {
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
           type == QEvent::MouseButtonDblClick;
}

/// Watches the whole application (the click reaches the child under the mouse, not the
/// window) until the interval has passed, then removes itself.
class OpeningClickFilter final : public QObject {
public:
    explicit OpeningClickFilter(QWidget* window) : QObject(window), window_(window) {
        shown_.start();
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!isClick(event->type()))
            return false;
        // The filter stays installed until the first click after the window is gone or the
        // interval has run out, and it removes itself only then.
        if (!window_ || shown_.elapsed() > QApplication::doubleClickInterval()) {
            qApp->removeEventFilter(this);
            deleteLater();
            return false;
        }
        const auto* widget = qobject_cast<QWidget*>(watched);
        // Only clicks on the new window's own widgets are swallowed; clicks elsewhere pass
        // through.
        return widget && widget->window() == window_;
    }

private:
    QPointer<QWidget> window_;
    QElapsedTimer shown_;
};

} // namespace

void ignoreTheOpeningClick(QWidget* window) {
    if (window && EventInHand::clickInHand())
        new OpeningClickFilter(window);
}

EventInHand::EventInHand(const QEvent* event) : click_(event && isClick(event->type())) {
    if (click_)
        ++clicksInHand;
}

EventInHand::~EventInHand() {
    if (click_)
        --clicksInHand;
}

bool EventInHand::clickInHand() {
    return clicksInHand > 0;
}

} // namespace tallyvex
