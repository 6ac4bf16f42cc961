#pragma once

class QEvent;
class QWidget;

namespace tallyvex {

/// A window opened by a click or a double click takes no input from that click: the office's
/// second click of a double click, or the release of the opening click, lands in the new window
/// under the mouse and would act there (open the details of whatever row lies under it). When
/// the window opens while a click is being handled, mouse presses, releases and double clicks
/// aimed at it are dropped for a double-click interval.
void ignoreTheOpeningClick(QWidget* window);

/// Marks the handling of one event; the application wraps every event in one, so a window can
/// tell whether a click opened it.
class EventInHand final {
public:
    explicit EventInHand(const QEvent* event);
    ~EventInHand();
    EventInHand(const EventInHand&) = delete;
    EventInHand& operator=(const EventInHand&) = delete;

    /// True while a mouse press, release or double click is being handled.
    static bool clickInHand();

private:
    bool click_;
};

} // namespace tallyvex
