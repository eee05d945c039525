#pragma once

#include <memory>

#include <nlohmann/json.hpp>

namespace platform::ui {
class GestureRecognizer;
class View;
}  // namespace platform::ui

namespace platform::map {
class MapView;
}

namespace engine {

/// Turns the map's taps, pans and pinches into engine notifications carrying the touch
/// points ("tapPositionKey": [[x, y], ...] in the map's coordinates).
class TapGestureDelegate : public std::enable_shared_from_this<TapGestureDelegate> {
public:
    explicit TapGestureDelegate(std::weak_ptr<platform::ui::View> view) : view_(std::move(view)) {}

    /// Targets the map's own one- and two-finger taps and double tap, and adds a pinch and a
    /// one- or two-finger pan recognizer.
    static std::shared_ptr<TapGestureDelegate> install(const std::shared_ptr<platform::map::MapView>& map);

    nlohmann::json wrapPointFrom(const platform::ui::GestureRecognizer& recognizer) const;
    void onFingerTapped(platform::ui::GestureRecognizer& recognizer);
    void on2FingerTapped(platform::ui::GestureRecognizer& recognizer);
    void onDoubleTapped(platform::ui::GestureRecognizer& recognizer);
    void onPan(platform::ui::GestureRecognizer& recognizer);
    void onPinch(platform::ui::GestureRecognizer& recognizer);
    /// Buttons on the map keep their taps.
    static bool shouldReceiveTouch(const platform::ui::View* touched);

private:
    void post(const char* name, const platform::ui::GestureRecognizer& recognizer) const;
    std::weak_ptr<platform::ui::View> view_;
};

}  // namespace engine
