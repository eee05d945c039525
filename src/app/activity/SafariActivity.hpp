#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/SystemIntents.hpp"

namespace app {

/// The share sheet's "open in the browser" action: offered when an item is an address the
/// system browser can open (http or https), and opens the last such address.
class SafariActivity : public platform::ui::Activity {
public:
    std::string activityType() const override { return "SafariActivity"; }
    std::string activityTitle() const override;
    /// The resource "safari_activity.png".
    std::shared_ptr<platform::ui::Image> activityImage() const override;
    bool canPerformWithActivityItems(const std::vector<platform::ui::ShareItem>& items) const override;
    void prepareWithActivityItems(const std::vector<platform::ui::ShareItem>& items) override;
    void performActivity() override;

    const std::optional<std::string>& url() const { return url_; }
    /// What the last `performActivity` reported: whether the browser took the address.
    bool completed() const { return completed_; }

private:
    std::optional<std::string> url_;
    bool completed_ = false;
};

}  // namespace app
