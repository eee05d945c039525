/*
 * Shows a turning sweep arm over its grid, both sized from the arm's length and the map's current
 * size. The angle is worked out from elapsed time on the run loop's clock, and a repeating timer
 * only repaints it, so late or missed ticks do not slow the arm. Map refreshes and pinches resize
 * everything directly, while zoom taps animate the grid. The arm stops when the layer's data is
 * too old, and it is paused and hidden while a loop plays.
 */
#include "engine/radar/SweepingArmView.hpp"

#include <cairo.h>

#include <cmath>

#include "engine/datasources/KZJDataProvider.hpp"
#include "engine/foundation/images/KZJImage.hpp"
#include "engine/foundation/layers/KZJMultiLayer.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/foundation/util/KZJUnitsConvertor.hpp"
#include "engine/foundation/util/KZJUtil.hpp"
#include "engine/foundation/util/KZJUtilTime.hpp"
#include "engine/mapview/KZJMapView.hpp"
#include "engine/radar/SweepingArmBackGrid.hpp"
#include "platform/foundation/UserDefaults.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/Image.hpp"

namespace engine {

namespace {
constexpr const char* kArmImage = "Sweeping_Arm_White_40_Perc.png";
}

SweepingArmImageView::SweepingArmImageView(std::shared_ptr<platform::ui::Image> image)
    : platform::ui::View(platform::ui::Rect{}), image_(std::move(image)) {
    setOpaque(false);
    setUserInteractionEnabled(false);
}

void SweepingArmImageView::setAngle(double angle) {
    angle_ = angle;
    setNeedsDisplay();
}

void SweepingArmImageView::setArmLength(double length) {
    armLength_ = length;
    setNeedsDisplay();
}

void SweepingArmImageView::drawRect(_cairo* cr, platform::ui::Rect) {
    if (!image_ || armLength_ <= 0) return;
    const auto size = image_->size();
    if (size.width <= 0 || size.height <= 0) return;
    // The picture lies along +x from its lower left corner; turned by -pi/2 it points
    // north, then clockwise by the arm's angle, about the view's centre.
    const double scale = armLength_ / size.width;
    cairo_save(cr);
    // Cairo applies the last transform to the points first: the picture is scaled, then turned,
    // then moved to the centre. A picture 512 wide with an arm length of 256 gets a scale of 0.5.
    cairo_translate(cr, bounds().width() / 2, bounds().height() / 2);
    cairo_rotate(cr, angle_ - M_PI / 2);
    cairo_scale(cr, scale, scale);
    image_->drawInRect(cr, {0, -size.height, size.width, size.height});
    cairo_restore(cr);
}

std::shared_ptr<SweepingArmView> SweepingArmView::create(const std::shared_ptr<platform::map::Annotation>& annotation) {
    auto arm = std::dynamic_pointer_cast<SweepingArmAnnotation>(annotation);
    if (!arm) return nullptr;
    std::shared_ptr<SweepingArmView> view(new SweepingArmView(arm));
    // Both calls rely on shared_from_this(), so they have to wait until the shared_ptr exists.
    view->registerNotifications();
    view->internalInitialization();
    return view;
}

// The annotation's values are copied here; changing the annotation later does not affect this
// view.
SweepingArmView::SweepingArmView(std::shared_ptr<SweepingArmAnnotation> annotation)
    : platform::map::AnnotationView(annotation),
      position_(annotation->position()),
      length_(annotation->length()),
      speed_(annotation->speed()),
      mapView_(annotation->mapView()) {
    setAlpha(annotation->alpha());
    setOpaque(false);
    setUserInteractionEnabled(false);
}

SweepingArmView::~SweepingArmView() {
    observers_.clear();
    // The timer repeats until cancelled, so it would go on firing after the view is gone, though
    // its weak pointer makes each call do nothing.
    platform::RunLoop::main().cancel(timer_);
}

void SweepingArmView::registerNotifications() {
    const auto map = mapView_.lock();
    if (!map) return;
    const KZJSettings* settings = &map->settings();
    auto& center = platform::NotificationCenter::defaultCenter();
    std::weak_ptr<SweepingArmView> weak = std::static_pointer_cast<SweepingArmView>(shared_from_this());
    auto on = [&](const char* name, void (SweepingArmView::*handler)(), const void* sender = nullptr) {
        observers_.push_back(center.addObserver(
            name, sender,
            [weak, handler](const platform::Notification&) {
                if (auto self = weak.lock()) ((*self).*handler)();
            },
            platform::NotificationCenter::Delivery::MainQueue));
    };
    auto onGesture = [&](const platform::NotificationKind<KZJGestureTouches>& kind,
                         void (SweepingArmView::*handler)()) {
        observers_.push_back(platform::observeNotification(
            center, kind, settings,
            [weak, handler](const KZJGestureTouches&) {
                if (auto self = weak.lock()) ((*self).*handler)();
            },
            platform::NotificationCenter::Delivery::MainQueue));
    };
    onGesture(gTwoFingerTapZoomOutEndedNotification, &SweepingArmView::twoFingerTap);
    onGesture(gDoubleTapZoomInEndedNotification, &SweepingArmView::doubleTap);
    onGesture(gPinchChangedNotification, &SweepingArmView::pinchTwoFingerZoom);
    on(gMapViewNotificationNameWasRefreshed, &SweepingArmView::mapWasRefreshed, settings);
    observers_.push_back(platform::observeNotification(
        center, gSwitchLoopNotificationName, settings,
        [weak](bool on) {
            if (auto self = weak.lock()) self->switchLooping(on);
        },
        platform::NotificationCenter::Delivery::MainQueue));
    on(gForceTileViewRedrawing, &SweepingArmView::checkIfDataIsUpToDate, settings);
}

// The order matters: calculateFrame() sets the bounds from which the grid and arm take their size,
// and the arm view must exist before startAnimation() can paint its angle. The data check comes
// last because it may stop or pause the animation just started.
void SweepingArmView::internalInitialization() {
    const float length = getLengthInPixels();
    calculateFrame(length);
    auto map = mapView_.lock();
    const int gridType = map ? static_cast<int>(map->settings().defaults().integerForKey(gRadarGridTypeKey)) : 0;
    gridView_ =
        std::make_shared<SweepingArmBackGrid>(platform::ui::Rect{0, 0, bounds().width(), bounds().height()}, gridType);
    // From this length on no redraw is asked for, as the grid draws nothing once its radius is
    // above 1024.
    if (length < 1024) gridView_->setNeedsDisplay();
    addSubview(gridView_);
    const auto resources = map ? map->settings().stationResources() : KZJStationResources{};
    armView_ = std::make_shared<SweepingArmImageView>(KZJImage::imageNamed(kArmImage, resources));
    calculateArmFrame(length);
    startAnimation();
    addSubview(armView_);
    checkIfDataIsUpToDate();
}

float SweepingArmView::mapSize() const {
    auto map = mapView_.lock();
    return map ? map->mapSize() : 0.0f;
}

float SweepingArmView::getLengthInPixels() const {
    return KZJUnitsConvertor::kilometersFromMiles(length_) * KZJUtil::kmPerPixel(mapSize());
}

void SweepingArmView::calculateFrame(float length) {
    // The side is twice the length, so the arm can turn about the centre and reach the edge:
    // length 300 gives 600 by 600.
    setBounds({0, 0, 2.0 * length, 2.0 * length});
}

void SweepingArmView::calculateArmFrame(float length) {
    if (!armView_) return;
    armView_->setFrame({0, 0, bounds().width(), bounds().height()});
    armView_->setArmLength(length);
}

double SweepingArmView::clockSeconds() const {
    return std::chrono::duration<double>(platform::RunLoop::main().now()).count();
}

// Adds the time of finished runs to that of the current one and keeps the fraction of a turn. With
// speed_ 10, 22 seconds stored and 3 running, 25 / 10 leaves 0.5, so the angle is pi and the arm
// points south. A stopped arm or a speed of zero or less gives 0, which is north and avoids the
// division.
double SweepingArmView::currentAngle() const {
    if (!animating_ || speed_ <= 0) return 0;
    const double turned = turnedSeconds_ + (paused_ ? 0 : clockSeconds() - runStart_);
    return 2 * M_PI * std::fmod(turned / speed_, 1.0);
}

void SweepingArmView::tick() {
    if (armView_) armView_->setAngle(currentAngle());
}

// Starts again from north, dropping any stored time and pause; resume() is the way to carry on
// from the same angle.
void SweepingArmView::startAnimation() {
    animating_ = true;
    paused_ = false;
    turnedSeconds_ = 0;
    runStart_ = clockSeconds();
    // Cancels the earlier timer first, since overwriting its id would leave it running with no way
    // to cancel it.
    platform::RunLoop::main().cancel(timer_);
    std::weak_ptr<SweepingArmView> weak = std::static_pointer_cast<SweepingArmView>(shared_from_this());
    timer_ =
        platform::RunLoop::main().schedule(platform::seconds(kFrameSeconds), platform::seconds(kFrameSeconds), [weak] {
            if (auto self = weak.lock()) self->tick();
        });
    // Paints at once, as the timer first fires only after kFrameSeconds.
    tick();
}

void SweepingArmView::stopAnimation() {
    platform::RunLoop::main().cancel(timer_);
    timer_ = 0;
    // Cleared before tick(), so that currentAngle() returns 0 and the arm goes back to north.
    animating_ = false;
    paused_ = false;
    tick();
}

void SweepingArmView::pause() {
    if (!animating_ || paused_) return;
    // Stores the current run so the angle stays fixed. The check above keeps a second pause() from
    // adding the same run twice. The timer goes on ticking but paints an unchanged angle.
    turnedSeconds_ += clockSeconds() - runStart_;
    paused_ = true;
}

void SweepingArmView::resume() {
    if (!animating_ || !paused_) return;
    // The run starts afresh, so the time spent paused is not counted and the arm moves on without
    // a jump.
    runStart_ = clockSeconds();
    paused_ = false;
}

void SweepingArmView::updateFrames() {
    const float length = getLengthInPixels();
    calculateFrame(length);
    calculateArmFrame(length);
    // The zoom type has no effect here, because the frame is set without animation.
    setRadarGridFrame({0, 0, bounds().width(), bounds().height()}, 0, false);
    if (length < 1024) gridView_->setNeedsDisplay();
}

// When animated, the old grid is scaled towards its new size (type 1 doubles it in 0.25 s, type 2
// halves it in 0.31 s), and the real frame is set only at the end. These figures match the zoom of
// the range rings.
void SweepingArmView::setRadarGridFrame(platform::ui::Rect frame, int zoomType, bool animated) {
    if (!animated) {
        gridView_->setFrame(frame);
        return;
    }
    // Holds off pinch updates until the animation's end clears it, so they do not resize the grid
    // halfway.
    zoomAnimationInProcess_ = true;
    const double scale = zoomType == 0 ? 1.0 : zoomType == 1 ? 2.0 : 0.5;
    const double duration = zoomType == 1 ? 0.25 : 0.31;
    std::weak_ptr<SweepingArmView> weak = std::static_pointer_cast<SweepingArmView>(shared_from_this());
    platform::ui::View::animate(
        duration, [this, scale] { gridView_->setTransform(platform::ui::AffineTransform::scale(scale, scale)); },
        [weak, frame](bool) {
            auto self = weak.lock();
            if (!self) return;
            // The scaling comes off before the final frame is set, or the new size would be scaled
            // again.
            self->gridView_->setTransform(platform::ui::AffineTransform::identity());
            self->gridView_->setFrame(frame);
            if (frame.width() / 2 < 1024) self->gridView_->setNeedsDisplay();
            self->zoomAnimationInProcess_ = false;
        });
}

// The view's bounds and the arm take the new size at once; only the grid gets there by animation.
void SweepingArmView::doubleTapOrTwoFingerZoom(int type) {
    const float length = getLengthInPixels();
    calculateFrame(length);
    calculateArmFrame(length);
    setRadarGridFrame({0, 0, bounds().width(), bounds().height()}, type, true);
}

void SweepingArmView::doubleTap() {
    auto map = mapView_.lock();
    if (map && map->settings().runtimeState().distanceToolIsON) return;
    doubleTapOrTwoFingerZoom(1);
}

void SweepingArmView::twoFingerTap() {
    auto map = mapView_.lock();
    if (map && map->settings().runtimeState().distanceToolIsON) return;
    doubleTapOrTwoFingerZoom(2);
}

void SweepingArmView::pinchTwoFingerZoom() {
    if (!zoomAnimationInProcess_) updateFrames();
}

void SweepingArmView::mapWasRefreshed() {
    updateFrames();
    if (animating_ && !timer_) startAnimation();
}

// Hides the grid along with the arm while a loop plays. Pausing instead of stopping keeps the
// angle, so the arm goes on from where it was.
void SweepingArmView::switchLooping(bool on) {
    if (on) {
        pause();
        setHidden(true);
    } else {
        resume();
        setHidden(false);
    }
}

// Stops the arm when the active layer's data is older than kStaleSeconds and starts it again when
// newer data appears. If the layer, the provider or its versions are not available yet, it returns
// early and leaves the arm as it is.
void SweepingArmView::checkIfDataIsUpToDate() {
    auto map = mapView_.lock();
    if (!map) return;
    auto& settings = map->settings();
    auto layer = settings.mapLayerAtIndex(settings.activeLayer());
    if (!layer || layer->layers().empty()) return;
    const auto& sublayer = layer->layers().front();
    const auto config = sublayer->dataProviderConfig();
    auto provider = config ? map->providerForType(config->dataProviderType()) : nullptr;
    if (!provider || !provider->isReady()) return;
    const auto versions = provider->versionsForLayer(sublayer->cacheName());
    if (versions.empty()) return;
    // Takes the last entry as the newest, so this relies on versions being in ascending order. A
    // stamp that cannot be parsed gives an age of 0 and counts as current.
    const auto newest = KZJUtilTime::stringToDateMaskTimeZoneName(versions.back(), "yyyyMMddHHmmss", "UTC");
    const double age = newest ? std::chrono::duration<double>(platform::now() - *newest).count() : 0;
    if (newest && age > kStaleSeconds) {
        if (animating_) stopAnimation();
    } else if (!animating_) {
        startAnimation();
    }
    // Must follow the start above, because startAnimation() clears the pause. switchLooping(false)
    // later resumes the arm and shows the view.
    if (settings.runtimeState().isLoopingPlay) {
        pause();
        setHidden(true);
    }
}

}  // namespace engine
