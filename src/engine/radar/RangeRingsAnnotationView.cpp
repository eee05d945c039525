/*
 * Keeps the rings' picture and distance labels in step with the map and its settings.
 * Notifications arrive on the main queue and lead to update(), which sets visibility, redraws the
 * picture, resizes the image view and rebuilds the labels from nothing. Most go through
 * updateImage(), which does nothing while the distance tool is on. A zoom gesture first scales the
 * old picture as an animation; update() runs when that ends, and the next map refresh takes the
 * scaling off again.
 */
#include "engine/radar/RangeRingsAnnotationView.hpp"

#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/foundation/util/KZJUnitsConvertor.hpp"
#include "engine/mapview/KZJMapView.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/TextLayout.hpp"

namespace engine {

namespace {

// The unit codes are those of kilometresPerUnit: radius 10 with unit 2 is drawn as 18.52 km and
// labelled by the nautical mile formatter.
std::string radiusText(float radius, int unit) {
    if (unit == 1) return KZJUnitsConvertor::stringKM(radius);
    if (unit == 2) return KZJUnitsConvertor::stringNMI(radius);
    return KZJUnitsConvertor::stringMI(radius);
}

}  // namespace

std::shared_ptr<RangeRingsAnnotationView> RangeRingsAnnotationView::create(
    const std::shared_ptr<platform::map::Annotation>& annotation) {
    auto rings = std::dynamic_pointer_cast<RangeRingsAnnotation>(annotation);
    if (!rings) return nullptr;
    // Set up in two steps because registerNotifications() calls shared_from_this(), which works
    // only once a shared_ptr owns the view, so not in the constructor. The first updateImage()
    // then fills the empty image view.
    std::shared_ptr<RangeRingsAnnotationView> view(new RangeRingsAnnotationView(rings));
    view->registerNotifications();
    view->updateImage();
    return view;
}

RangeRingsAnnotationView::RangeRingsAnnotationView(std::shared_ptr<RangeRingsAnnotation> annotation)
    : platform::map::AnnotationView(annotation), rangeRingsAnnotation_(std::move(annotation)) {
    setFrame({0, 0, 2, 2});
    setOpaque(false);
    setUserInteractionEnabled(false);
    auto map = rangeRingsAnnotation_->mapView();
    // Sets the visibility at once, since the first updateImage() changes nothing if the distance
    // tool is on.
    setHidden(!map || !map->settings().preferences().isShowRangeRings);
    imageView_ = std::make_shared<platform::ui::ImageView>(platform::ui::Rect{0, 0, 2, 2});
    addSubview(imageView_);
}

RangeRingsAnnotationView::~RangeRingsAnnotationView() {
    observers_.clear();
    imageView_->removeFromSuperview();
}

void RangeRingsAnnotationView::registerNotifications() {
    const auto map = rangeRingsAnnotation_->mapView();
    // Without a map no observer is added, and create() is the only caller, so such a view gets no
    // updates later.
    if (!map) return;
    const KZJSettings* settings = &map->settings();
    auto& center = platform::NotificationCenter::defaultCenter();
    std::weak_ptr<RangeRingsAnnotationView> weak =
        std::static_pointer_cast<RangeRingsAnnotationView>(shared_from_this());
    auto on = [&](const char* name, void (RangeRingsAnnotationView::*handler)(), const void* sender = nullptr) {
        observers_.push_back(center.addObserver(
            name, sender,
            [weak, handler](const platform::Notification&) {
                // The handlers hold only a weak pointer: observers_ belongs to the view, so a
                // strong one would keep the view alive through its own observers. A notification
                // delivered after the view is gone does nothing.
                if (auto self = weak.lock()) ((*self).*handler)();
            },
            platform::NotificationCenter::Delivery::MainQueue));
    };
    on(gRecenterLocationNotification, &RangeRingsAnnotationView::updateImage);
    on(gUpdateRangeRingsNotificationName, &RangeRingsAnnotationView::updateImage);
    on(gUpdateRangeRingsVisibilityNotificationName, &RangeRingsAnnotationView::updateImage);
    // Bound to update() rather than updateImage(), so a change of unit redraws sizes and labels
    // even while the distance tool is on.
    on(gSettingsUnitMKmWasChangedNotification, &RangeRingsAnnotationView::update);
    on(gMapViewNotificationNameWasRefreshed, &RangeRingsAnnotationView::mapWasRefreshed, settings);
    auto onGesture = [&](const platform::NotificationKind<KZJGestureTouches>& kind,
                         void (RangeRingsAnnotationView::*handler)()) {
        observers_.push_back(platform::observeNotification(
            center, kind, settings,
            [weak, handler](const KZJGestureTouches&) {
                if (auto self = weak.lock()) ((*self).*handler)();
            },
            platform::NotificationCenter::Delivery::MainQueue));
    };
    onGesture(gPinchChangedNotification, &RangeRingsAnnotationView::updateImage);
    onGesture(gTwoFingerTapZoomOutEndedNotification, &RangeRingsAnnotationView::onZoomOut);
    onGesture(gDoubleTapZoomInEndedNotification, &RangeRingsAnnotationView::onZoomIn);
}

bool RangeRingsAnnotationView::distanceToolIsOn() const {
    auto map = rangeRingsAnnotation_->mapView();
    return map && map->settings().runtimeState().distanceToolIsON;
}

void RangeRingsAnnotationView::updateImage() {
    // A missing map counts as tool off, so update() still runs and hides the view.
    if (!distanceToolIsOn()) update();
}

void RangeRingsAnnotationView::update() {
    auto map = rangeRingsAnnotation_->mapView();
    const bool show = map && map->settings().preferences().isShowRangeRings;
    setHidden(!show);
    if (auto* parent = superview()) parent->bringSubviewToFront(this);
    if (!show) return;
    const auto size = rangeRingsAnnotation_->getRingsMaxSize();
    auto picture = rangeRingsAnnotation_->image();
    // A failed drawing is logged and clears the old picture; the frame and labels below are still
    // set.
    if (!picture) platform::log(picture.error().description);
    imageView_->setImage(picture.valueOr(nullptr));
    // Uses the full size on the map, not that of the picture, which image() may have reduced. The
    // origin is negative for large rings: with bounds of 2 and a size of 200 it is -99, which puts
    // the centre at 1, the middle of this view.
    imageView_->setFrame(
        {(bounds().width() - size.width) / 2, (bounds().height() - size.height) / 2, size.width, size.height});
    // Loops over a copy, because removing a subview changes the list being walked.
    for (const auto& subview : std::vector(imageView_->subviews())) subview->removeFromSuperview();
    if (KZJMapView::zoomLevel(map->mapSize()) < kLabelsMinZoomLevel) return;
    const int unit = map->settings().preferences().distanceMKmUnit;
    const auto font = platform::ui::Font::systemFont(14);
    for (const auto& ring : rangeRingsAnnotation_->rangeRings()) {
        const std::string text = radiusText(ring->radius(), unit);
        const auto textSize = platform::ui::measureText(text, font, 0, 1);
        const double width = textSize.width + 10;
        const auto ringSize = rangeRingsAnnotation_->getSizeForRing(*ring);
        // Centres the label across the picture with its top at the ring's lowest point: for a
        // widest ring 300 high and a ring 100 high, y is (300 + 100) / 2 = 200, which is 50 below
        // the centre at 150.
        auto label = std::make_shared<platform::ui::Label>(
            platform::ui::Rect{(size.width - width) / 2, (size.height + ringSize.height) / 2, width, textSize.height});
        label->setFont(font);
        label->setText(text);
        label->setTextColor(platform::ui::Color::white());
        label->setBackgroundColor(platform::ui::Color::black());
        label->setTextAlignment(platform::ui::TextAlignment::Center);
        label->layer().setCornerRadius(7.0);
        label->layer().setMasksToBounds(true);
        imageView_->addSubview(label);
    }
}

std::vector<std::string> RangeRingsAnnotationView::labelTexts() const {
    std::vector<std::string> texts;
    for (const auto& subview : imageView_->subviews()) {
        if (auto label = std::dynamic_pointer_cast<platform::ui::Label>(subview)) texts.push_back(label->text());
    }
    return texts;
}

// Previews a zoom by scaling the picture already drawn. The labels are hidden first, as they would
// be scaled with it; the update() at the end replaces them with new, visible ones.
void RangeRingsAnnotationView::zoom(double scale, double duration) {
    if (distanceToolIsOn()) return;
    for (const auto& subview : imageView_->subviews()) subview->setHidden(true);
    // Tells mapWasRefreshed() that a transform has to be undone. The transform outlasts the
    // animation until that call.
    zoomAnimationStarted_ = true;
    std::weak_ptr<RangeRingsAnnotationView> weak =
        std::static_pointer_cast<RangeRingsAnnotationView>(shared_from_this());
    platform::ui::View::animate(
        duration, [this, scale] { imageView_->setTransform(platform::ui::AffineTransform::scale(scale, scale)); },
        [weak](bool) {
            if (auto self = weak.lock()) self->update();
        });
}

void RangeRingsAnnotationView::onZoomIn() {
    zoom(2.0, 0.25);
}

void RangeRingsAnnotationView::onZoomOut() {
    zoom(0.5, 0.31);
}

void RangeRingsAnnotationView::mapWasRefreshed() {
    if (zoomAnimationStarted_) {
        // Cleared before updateImage(), so a picture drawn for the new map size is not scaled a
        // second time.
        imageView_->setTransform(platform::ui::AffineTransform::identity());
        zoomAnimationStarted_ = false;
    }
    updateImage();
}

}  // namespace engine
