/*
 * Creates the two map engines as a pair, empties the held lists and then asks for new ones; the
 * answers come back through the mapSDK callbacks. A list that arrives replaces the held one whole,
 * and layer lists and weather errors are also announced as notifications. Both engines fill the
 * same arrays.
 */
#include "app/enginehost/EngineHost.hpp"

#include "app/util/AppNotifications.hpp"
#include "app/util/SettingsKeys.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/View.hpp"

namespace app {

namespace {

constexpr std::size_t kLayersCapacity = 20;
constexpr std::size_t kOverlaysCapacity = 10;

}  // namespace

void EngineHost::setupKZJ() {
    // With just one engine present both are made anew, over the same frame and context.
    if (kzjSDKtraffic_ && kzjSDKweather_) return;
    const auto screen = platform::ui::Screen::main().bounds().size;
    const platform::ui::Rect frame(0, 0, screen.width, screen.height);
    const std::string memberID = platform::Bundle::main().infoString(info::kEngineTileServiceMemberID);
    // The host owns the engines, so they get a weak pointer back. shared_from_this needs a
    // shared_ptr to own the host already.
    const std::weak_ptr<engine::KZJSDKDelegate> delegate =
        std::static_pointer_cast<engine::KZJSDKDelegate>(shared_from_this());

    kzjSDKtraffic_ = engine::KZJSDK::create(frame, delegate, engineContext_);
    kzjSDKtraffic_->setMemberID(memberID, kEngineMapID);
    kzjSDKweather_ = engine::KZJSDK::create(frame, delegate, engineContext_);
    kzjSDKweather_->setMemberID(memberID, kEngineMapID);

    // Emptied before the requests below, so no answer to them can be wiped. The capacities are
    // only starting sizes.
    layersArray_.clear();
    layersArray_.reserve(kLayersCapacity);
    overlaysArray_.clear();
    overlaysArray_.reserve(kOverlaysCapacity);
    categoriesArray_.clear();
    categoriesArray_.reserve(kOverlaysCapacity);

    kzjSDKweather_->requestForLayersList();
    kzjSDKtraffic_->requestForLayersList();
    kzjSDKtraffic_->requestForOverlaysList();
    kzjSDKtraffic_->requestForCategoriesList();
}

void EngineHost::releaseEngines() {
    layersArray_.clear();
    overlaysArray_.clear();
    categoriesArray_.clear();
    weatherMapError_.reset();
    kzjSDKweather_.reset();
    kzjSDKtraffic_.reset();
}

void EngineHost::mapSDKError(engine::KZJSDK& sdk, const platform::Error& error) {
    // Without a word the user would only see the weather layers vanish from the radar menu.
    if (&sdk != kzjSDKweather_.get()) return;
    // Stored before posting, so an observer that reads weatherMapError() finds this error.
    weatherMapError_ = error;
    platform::NotificationCenter::defaultCenter().post(notifications::kWeatherMapError, sender_);
}

void EngineHost::mapSDKLayersList(engine::KZJSDK&, const std::shared_ptr<engine::KZJLayerAdapterList>& list) {
    // A null list keeps the held layers and posts nothing; an empty one clears them and posts.
    if (!list) return;
    layersArray_.assign(list->begin(), list->end());
    platform::NotificationCenter::defaultCenter().post(notifications::kLayersListUpdated, sender_);
}

void EngineHost::mapSDKLayerTime(engine::KZJSDK&, const std::string&) {}

void EngineHost::mapSDKOverlaysList(engine::KZJSDK&, const std::shared_ptr<engine::KZJOverlayAdapterList>& list) {
    // Replaced without a notification, unlike the layers.
    if (list) overlaysArray_.assign(list->begin(), list->end());
}

void EngineHost::mapSDKCategoriesList(engine::KZJSDK&, const std::shared_ptr<engine::KZJCategoryAdapterList>& list) {
    if (list) categoriesArray_.assign(list->begin(), list->end());
}

void EngineHost::mapViewDidUpdateUserLocation(platform::ui::View&, double latitude, double longitude) {
    notifications::postDidUpdateUserLocation(sender_, {latitude, longitude});
}

}  // namespace app
