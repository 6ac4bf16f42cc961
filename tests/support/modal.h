#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace tallyvex::test {

/// Acts on the modal window of type T as soon as the code under test shows it (the code waits
/// in its exec()). The answer is armed until it has acted: it waits as long as the test runs,
/// and a test that ends without the window ever being shown fails, instead of the action being
/// skipped in silence.
template <class T> class ModalAnswer final {
public:
    explicit ModalAnswer(std::function<void(T*)> act) : state_(std::make_shared<State>()) {
        state_->act = std::move(act);
        state_->timer = new QTimer;
        auto state = state_;
        QObject::connect(state_->timer, &QTimer::timeout, [state] {
            auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
            if (!w || state->acted)
                return;
            state->acted = true;
            state->timer->stop();
            state->act(w);
        });
        state_->timer->start(5);
    }
    ~ModalAnswer() {
        if (state_->timer) {
            state_->timer->stop();
            state_->timer->deleteLater();
        }
        EXPECT_TRUE(state_->acted)
            << "the window " << T::staticMetaObject.className() << " was never shown";
    }
    ModalAnswer(const ModalAnswer&) = delete;
    ModalAnswer& operator=(const ModalAnswer&) = delete;

    bool acted() const { return state_->acted; }

private:
    struct State {
        std::function<void(T*)> act;
        QPointer<QTimer> timer;
        bool acted = false;
    };
    std::shared_ptr<State> state_;
};

} // namespace tallyvex::test
