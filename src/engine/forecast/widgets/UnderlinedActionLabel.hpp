#pragma once

#include <functional>
#include <memory>

#include "platform/ui/Label.hpp"
#include "platform/ui/View.hpp"

namespace engine {

/// A centred, shrink-to-fit label with a line under it that sends an action when tapped.
class UnderlinedActionLabel : public platform::ui::View {
public:
    UnderlinedActionLabel(platform::ui::Rect frame, const platform::ui::Color& color);

    const std::shared_ptr<platform::ui::Label>& label() const { return label_; }
    /// The target is not owned: once it is gone, or without an action, a tap does nothing.
    void addTarget(std::weak_ptr<void> target, std::function<void()> action);

    void touchesEnded(const std::vector<platform::ui::Touch*>& touches, const platform::ui::Event& event) override;
    void drawRect(_cairo* cr, platform::ui::Rect rect) override;

private:
    platform::ui::Color color_;
    std::shared_ptr<platform::ui::Label> label_;
    std::weak_ptr<void> target_;
    std::function<void()> selector_;
};

}  // namespace engine
