/*
 * Builds the marker from three image views, the dot on top of a ring that holds the cone, and
 * keeps it current from two notifications, one for the direction and one for the location. Both
 * end in redrawDirection, which decides whether the ring shows and turns the cone. The setters for
 * the heading and the compass permission only store a value, so a caller has to follow them with
 * redrawDirection. The annotation view wraps one such marker and does this setup from the map's
 * state.
 */
#include "engine/mapview/KZJUserLocationView.hpp"

#include <cmath>

#include "engine/foundation/images/KZJImage.hpp"
#include "engine/foundation/locations/KZJLocationsStorage.hpp"
#include "engine/foundation/settings/ApplicationSettingsDelegate.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/foundation/util/KZJUtilUI.hpp"
#include "engine/mapview/KZJMapView.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/Image.hpp"

namespace engine {

namespace {

// The app settings may be absent; the marker then has no dot image.
std::shared_ptr<platform::ui::Image> locationDot(const KZJSettings& settings) {
    return settings.appSettings() ? settings.appSettings()->getLocationDot(settings) : nullptr;
}

}  // namespace

std::shared_ptr<KZJUserLocationView> KZJUserLocationView::create(platform::ui::Rect frame,
                                                                 const KZJSettings& settings) {
    std::shared_ptr<KZJUserLocationView> view(new KZJUserLocationView(frame, settings));
    // Comes after construction because observe needs shared_from_this, which works only once a
    // shared_ptr owns the view.
    view->observe();
    return view;
}

KZJUserLocationView::KZJUserLocationView(platform::ui::Rect frame, const KZJSettings& settings)
    : View(frame), settings_(settings) {
    auto dot = locationDot(settings);
    // Without a dot image a 2 by 2 size stands in, so the view still gets a valid centred frame.
    // In a 44 point frame a 20 point dot starts at 44 * 0.5 - 20 * 0.5 = 12.
    const platform::ui::Size s = dot ? dot->size() : platform::ui::Size{2, 2};
    const double w = frame.size.width, h = frame.size.height;
    blueDotView_ = std::make_shared<platform::ui::ImageView>(
        platform::ui::Rect{w * 0.5 - s.width * 0.5, h * 0.5 - s.height * 0.5, s.width, s.height});
    blueDotView_->setImage(dot);
    directionView_ = std::make_shared<platform::ui::ImageView>(frame);
    compassCone_ = std::make_shared<platform::ui::ImageView>(frame);
    // As a child of the ring, the cone is hidden along with it, so redrawDirection has to switch
    // only one view.
    directionView_->addSubview(compassCone_);
    addSubview(directionView_);
    addSubview(blueDotView_);
    bringSubviewToFront(blueDotView_.get());
}

void KZJUserLocationView::observe() {
    // Weak, so that the observers don't keep the view alive and a late delivery does nothing.
    std::weak_ptr<KZJUserLocationView> weak = std::static_pointer_cast<KZJUserLocationView>(shared_from_this());
    auto& center = platform::NotificationCenter::defaultCenter();
    // The saved-locations store may post from its own worker.
    const auto main = platform::NotificationCenter::Delivery::MainQueue;
    redrawObserver_ = center.addObserver(
        gRedrawDirectionNotificationName, &settings_,
        [weak](const platform::Notification&) {
            if (auto self = weak.lock()) self->redrawDirection();
        },
        main);
    locationObserver_ = center.addObserver(
        gLocationDidChangedNotification, &settings_,
        [weak](const platform::Notification&) {
            if (auto self = weak.lock()) self->locationDidChanged();
        },
        main);
}

void KZJUserLocationView::locationDidChanged() {
    blueDotView_->setImage(locationDot(settings_));
    // Whether the ring shows depends on the selected location being the GPS one, so a change of
    // location has to run this check too.
    redrawDirection();
}

void KZJUserLocationView::redrawDirection() {
    setBackgroundColor(platform::ui::Color::clear());
    const auto& storage = settings_.locationStorage();
    // All the conditions must hold; a missing location store hides the ring.
    const bool shown =
        isCompassAllowed_ && settings_.runtimeState().isShowDirection && storage && storage->isSelectedGPSLocation();
    directionView_->setHidden(!shown);
    drawUserOrientation(userDirection_);
}

// Adds the turn of the screen to the heading, converted from degrees to radians. On orientation 3
// a heading of 90 gives pi/2 + pi/2 = pi; on 4 the two cancel out to about 0. Any other value
// counts as portrait, with no turn added.
float KZJUserLocationView::coneAngle(int deviceOrientation, float direction) {
    constexpr float kPi = 3.14159265f;
    float base = 0;
    switch (deviceOrientation) {
        case 2:
            base = kPi;
            break;
        case 3:
            base = kPi / 2;
            break;
        case 4:
            base = -kPi / 2;
            break;
        default:
            break;
    }
    return base + direction * 0.017453292f;
}

std::optional<std::string> KZJUserLocationView::dumpText() const {
    if (directionView_->isHidden()) return "Your location";
    // The remainder is taken after rounding, so 359.6 reads as 0 and not 360.
    const int degrees = static_cast<int>(std::lround(userDirection_.load())) % 360;
    return "Your location, heading " + std::to_string(degrees) + "\u00B0";
}

void KZJUserLocationView::drawUserOrientation(float direction) {
    directionView_->setImage(KZJImage::imageNamed("CompassRing.png", settings_.stationResources()));
    compassCone_->setImage(KZJImage::imageNamed("CompassCone.png", settings_.stationResources()));
    directionView_->sendSubviewToBack(compassCone_.get());
    // The transform is set afresh from the full angle, not added to the last one, so repeated
    // calls with the same heading leave the cone where it is.
    compassCone_->setTransform(
        platform::ui::AffineTransform::rotation(coneAngle(KZJUtilUI::deviceOrientation(), direction)));
}

std::shared_ptr<KZJUserLocationAnnotationView> KZJUserLocationAnnotationView::create(
    std::shared_ptr<platform::map::Annotation> annotation, const std::shared_ptr<KZJMapView>& map) {
    std::shared_ptr<KZJUserLocationAnnotationView> view(new KZJUserLocationAnnotationView(std::move(annotation)));
    view->setFrame({0, 0, kSize, kSize});
    view->setOpaque(false);
    view->setBackgroundColor(platform::ui::Color::clear());
    // Without a map there are no settings to read, so the annotation view stays empty and
    // locationView() is null.
    if (map) {
        view->locationView_ = KZJUserLocationView::create({0, 0, kSize, kSize}, map->settings());
        view->locationView_->setIsCompassAllowed(map->settings().runtimeState().isCompassAvailable);
        // Without a known heading the direction keeps its initial 0, which is north.
        if (auto heading = map->userHeading()) view->locationView_->setUserDirection(static_cast<float>(*heading));
        view->addSubview(view->locationView_);
        // Comes last, since it reads the permission and heading stored just above.
        view->locationView_->redrawDirection();
    }
    return view;
}

// Nothing to paint here: the subviews show the whole marker.
void KZJUserLocationAnnotationView::drawRect(_cairo*, platform::ui::Rect) {}

}  // namespace engine
