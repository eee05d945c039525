/*
 * Turns gestures on a map into notifications that carry the touch points. The installer attaches
 * one delegate to the map's three tap recognizers and to a pinch and a pan recognizer that it adds
 * itself; the handlers pick the notification for the gesture, and for pinch and pan also for its
 * phase. The recognizers refer to the delegate weakly, so the caller has to keep the returned
 * pointer, or the gestures post nothing.
 */
#include "engine/mapview/TapGestureDelegate.hpp"

#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/mapview/KZJMapView.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/map/MapView.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/GestureRecognizer.hpp"
#include "platform/ui/Touch.hpp"

namespace engine {

using platform::ui::GestureRecognizer;

std::shared_ptr<TapGestureDelegate> TapGestureDelegate::install(const std::shared_ptr<KZJMapView>& map) {
    auto delegate = std::make_shared<TapGestureDelegate>(map, map->settings());
    std::weak_ptr<TapGestureDelegate> weak = delegate;
    // Wraps a member function as a recognizer callback that does nothing once the delegate is
    // gone.
    auto target = [weak](void (TapGestureDelegate::*action)(GestureRecognizer&)) {
        return [weak, action](GestureRecognizer& recognizer) {
            if (auto self = weak.lock()) ((*self).*action)(recognizer);
        };
    };
    auto receive = [weak](GestureRecognizer&, const platform::ui::Touch& touch) {
        auto self = weak.lock();
        // Without a delegate the touch is accepted; the callbacks then have no effect anyway.
        return !self || self->shouldReceiveTouch(touch.view);
    };
    map->singleTapRecognizer()->addTarget(target(&TapGestureDelegate::onFingerTapped));
    map->twoFingerTapRecognizer()->addTarget(target(&TapGestureDelegate::on2FingerTapped));
    map->doubleTapRecognizer()->addTarget(target(&TapGestureDelegate::onDoubleTapped));
    auto pinch = std::make_shared<platform::ui::PinchGestureRecognizer>(target(&TapGestureDelegate::onPinch));
    auto pan = std::make_shared<platform::ui::PanGestureRecognizer>(target(&TapGestureDelegate::onPan));
    pan->minimumNumberOfTouches = 1;
    pan->maximumNumberOfTouches = 2;
    for (const auto& recognizer : std::initializer_list<std::shared_ptr<GestureRecognizer>>{pinch, pan}) {
        recognizer->shouldReceiveTouch = receive;
        // Lets pinch and pan run together and beside the map's own recognizers, so watching a
        // gesture does not stop the map from responding to it.
        recognizer->shouldRecognizeSimultaneously = [](GestureRecognizer&, GestureRecognizer&) { return true; };
        // By default a recognized gesture cancels the touches in the view; turning that off keeps
        // them flowing to the map.
        recognizer->setCancelsTouchesInView(false);
        map->addGestureRecognizer(recognizer);
    }
    return delegate;
}

// The points are in touch order and relative to the delegate's view. The list is as long as the
// number of touches the recognizer reports at that moment, and may be empty.
KZJGestureTouches TapGestureDelegate::wrapPointFrom(const GestureRecognizer& recognizer) const {
    auto view = view_.lock();
    KZJGestureTouches touches;
    for (std::size_t i = 0; i < recognizer.numberOfTouches(); ++i)
        touches.points.push_back(recognizer.locationOfTouch(i, view.get()));
    return touches;
}

void TapGestureDelegate::post(const platform::NotificationKind<KZJGestureTouches>& kind,
                              const GestureRecognizer& recognizer) const {
    platform::postNotification(platform::NotificationCenter::defaultCenter(), kind, &settings_,
                               wrapPointFrom(recognizer));
}

// The tap handlers post without looking at the recognizer's state, unlike pan and pinch, which
// post once for each phase they know.
void TapGestureDelegate::onFingerTapped(GestureRecognizer& r) {
    post(gOneFingerTapEndedNotification, r);
}
void TapGestureDelegate::on2FingerTapped(GestureRecognizer& r) {
    post(gTwoFingerTapZoomOutEndedNotification, r);
}
void TapGestureDelegate::onDoubleTapped(GestureRecognizer& r) {
    post(gDoubleTapZoomInEndedNotification, r);
}

void TapGestureDelegate::onPan(GestureRecognizer& r) {
    switch (r.state()) {
        case GestureRecognizer::State::Began:
            post(gPanBeganNotification, r);
            break;
        case GestureRecognizer::State::Changed:
            post(gPanMovedNotification, r);
            break;
        case GestureRecognizer::State::Ended:
            post(gPanEndedNotification, r);
            break;
        // Other states post nothing, so a listener cannot count on an ended notification after
        // every began one.
        default:
            break;
    }
}

// Follows the same phases as the pan handler, with notifications of its own. Only the touch points
// are sent, so a listener has to derive any scale from them.
void TapGestureDelegate::onPinch(GestureRecognizer& r) {
    switch (r.state()) {
        case GestureRecognizer::State::Began:
            post(gPinchBeganNotification, r);
            break;
        case GestureRecognizer::State::Changed:
            post(gPinchChangedNotification, r);
            break;
        case GestureRecognizer::State::Ended:
            post(gPinchEndedNotification, r);
            break;
        default:
            break;
    }
}

// Refuses touches on buttons, so that pressing one does not also start a pan or a pinch. A null
// view is not a button, so its touch is accepted.
bool TapGestureDelegate::shouldReceiveTouch(const platform::ui::View* touched) const {
    return dynamic_cast<const platform::ui::Button*>(touched) == nullptr;
}

}  // namespace engine
