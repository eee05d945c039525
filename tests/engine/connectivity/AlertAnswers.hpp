#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/AlertView.hpp"

namespace engine_test {

/// Answers alerts like a user at the screen: from the main run loop (the alert's own nested
/// loop included), each alert that appears has its buttons recorded and the next scripted
/// title pressed, once `ready` holds.
class AlertAnswers {
public:
    explicit AlertAnswers(std::vector<std::string> titles, std::function<bool()> ready = {})
        : state_(std::make_shared<State>()) {
        state_->titles = std::move(titles);
        state_->ready = std::move(ready);
        schedule(state_);
    }
    ~AlertAnswers() { state_->stopped = true; }
    AlertAnswers(const AlertAnswers&) = delete;
    AlertAnswers& operator=(const AlertAnswers&) = delete;

    /// The buttons of each alert answered, in order. Main thread.
    const std::vector<std::vector<std::string>>& shown() const { return state_->shown; }

private:
    struct State {
        std::vector<std::string> titles;
        std::function<bool()> ready;
        std::size_t next = 0;
        std::vector<std::vector<std::string>> shown;
        bool stopped = false;
    };

    // Work posted while the loop drains waits for its next turn, so polling by re-posting
    // never blocks the loop.
    static void schedule(std::shared_ptr<State> state) {
        platform::dispatchMain([state] { poll(state); });
    }
    static void poll(const std::shared_ptr<State>& state) {
        if (state->stopped || state->next == state->titles.size()) return;
        auto alert = platform::ui::AlertView::topAlert();
        if (alert && alert->isVisible() && (!state->ready || state->ready())) {
            std::vector<std::string> buttons;
            for (int i = 0; i < alert->numberOfButtons(); ++i) buttons.push_back(alert->buttonTitleAtIndex(i));
            state->shown.push_back(std::move(buttons));
            alert->pressButton(state->titles[state->next++]);
        }
        schedule(state);
    }

    std::shared_ptr<State> state_;
};

}  // namespace engine_test
