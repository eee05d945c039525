#pragma once

#include <memory>

#include "engine/mapview/KZJSDKMapView.hpp"
#include "engine/services/KZJConstants.hpp"

namespace platform::ui {
class GestureRecognizer;
class View;
}  // namespace platform::ui

namespace platform::map {
class MapView;
}

namespace engine {

/// Turns the map's taps, pans and pinches into engine notifications carrying the touch
/// points (`KZJGestureTouches`, in the map's coordinates). The facade installs it on its map;
/// a host without a facade uses `install`.
class TapGestureDelegate : public KZJMapGestureTarget, public std::enable_shared_from_this<TapGestureDelegate> {
public:
    explicit TapGestureDelegate(std::weak_ptr<platform::ui::View> view) : view_(std::move(view)) {}

    /// Targets the map's own one- and two-finger taps and double tap, and adds a pinch and a
    /// one- or two-finger pan recognizer.
    static std::shared_ptr<TapGestureDelegate> install(const std::shared_ptr<platform::map::MapView>& map);

    KZJGestureTouches wrapPointFrom(const platform::ui::GestureRecognizer& recognizer) const;
    void onFingerTapped(platform::ui::GestureRecognizer& recognizer) override;
    void on2FingerTapped(platform::ui::GestureRecognizer& recognizer) override;
    void onDoubleTapped(platform::ui::GestureRecognizer& recognizer) override;
    void onPan(platform::ui::GestureRecognizer& recognizer) override;
    void onPinch(platform::ui::GestureRecognizer& recognizer) override;
    /// Buttons on the map keep their taps.
    bool shouldReceiveTouch(const platform::ui::View* touched) const override;

private:
    void post(const platform::NotificationKind<KZJGestureTouches>& kind,
              const platform::ui::GestureRecognizer& recognizer) const;
    std::weak_ptr<platform::ui::View> view_;
};

}  // namespace engine
