/*
 * Offers, chooses and opens an address in three steps: the items are tested, the chosen address is
 * kept in url_, and performing the activity opens it. One shared check serves both the offer and
 * the choice, so they can't disagree on what counts as openable.
 */
#include "app/activity/SafariActivity.hpp"

#include "platform/foundation/Bundle.hpp"
#include "platform/ui/Image.hpp"

namespace app {

using platform::ui::ShareItem;
using platform::ui::SystemIntents;

namespace {
bool isOpenableAddress(const ShareItem& item) {
    return item.kind == ShareItem::Kind::URL && SystemIntents::isBrowserURL(item.value);
}
}  // namespace

std::string SafariActivity::activityTitle() const {
    return platform::localized("label_open_in_safari");
}

std::shared_ptr<platform::ui::Image> SafariActivity::activityImage() const {
    return platform::ui::Image::named("safari_activity.png");
}

bool SafariActivity::canPerformWithActivityItems(const std::vector<ShareItem>& items) const {
    for (const auto& item : items)
        if (isOpenableAddress(item)) return true;
    return false;
}

void SafariActivity::prepareWithActivityItems(const std::vector<ShareItem>& items) {
    for (const auto& item : items)
        if (isOpenableAddress(item)) url_ = item.value;
}

void SafariActivity::performActivity() {
    // With no address kept, the && stops before the browser is asked and completed_ becomes false.
    completed_ = url_ && SystemIntents::shared().openURL(*url_);
}

}  // namespace app
