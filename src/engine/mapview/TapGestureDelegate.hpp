#pragma once

#include <memory>

#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/mapview/KZJSDKMapView.hpp"

namespace platform::ui {
class GestureRecognizer;
class View;
}  // namespace platform::ui

namespace engine {

class KZJMapView;
class KZJSettings;

/// Turns the map's taps, pans and pinches into engine notifications carrying the touch
/// points (`KZJGestureTouches`, in the map's coordinates), posted from the settings of the
/// map's engine. The facade installs it on its map; a host without a facade uses `install`.
class TapGestureDelegate : public KZJMapGestureTarget, public std::enable_shared_from_this<TapGestureDelegate> {
public:
    /// `settings` are those of the view's engine, which outlive the delegate.
    TapGestureDelegate(std::weak_ptr<platform::ui::View> view, const KZJSettings& settings)
        : view_(std::move(view)), settings_(settings) {}

    /// Targets the map's own one- and two-finger taps and double tap, and adds a pinch and a
    /// one- or two-finger pan recognizer.
    static std::shared_ptr<TapGestureDelegate> install(const std::shared_ptr<KZJMapView>& map);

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
    const KZJSettings& settings_;
};

}  // namespace engine
