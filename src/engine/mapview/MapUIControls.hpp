#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/ui/View.hpp"

namespace engine {

/// A control view and how it is pinned to its base view (alignment bits and margins).
class MapControl {
public:
    enum Alignment : std::int32_t {
        kLeft = 0x1,
        kRight = 0x2,
        kTop = 0x4,
        kBottom = 0x8,
        kFullHeight = 0x10,
        kVerticalCentre = 0x20,
        kFullWidth = 0x40,
        kHorizontalCentre = 0x80,
    };
    MapControl(std::shared_ptr<platform::ui::View> view, std::int32_t alignment, float xMargin, float yMargin)
        : alignment_(alignment), xMargin_(xMargin), yMargin_(yMargin), viewObj_(std::move(view)) {}

    std::int32_t alignment() const { return alignment_; }
    void setAlignment(std::int32_t v) { alignment_ = v; }
    float xMargin() const { return xMargin_; }
    void setXMargin(float v) { xMargin_ = v; }
    float yMargin() const { return yMargin_; }
    void setYMargin(float v) { yMargin_ = v; }
    const std::shared_ptr<platform::ui::View>& viewObj() const { return viewObj_; }
    /// The control's frame on a base view of the size.
    platform::ui::Rect frameIn(platform::ui::Size base) const;

private:
    std::int32_t alignment_;
    float xMargin_, yMargin_;
    std::shared_ptr<platform::ui::View> viewObj_;
};

/// Control views pinned to the edges or the centre of a base view (a map host's buttons).
/// Taps on a control never reach the map's own recognizers.
class MapUIControls {
public:
    explicit MapUIControls(std::shared_ptr<platform::ui::View> baseView) : baseView_(std::move(baseView)) {}

    void addElementAtKey(const std::string& key, std::shared_ptr<MapControl> element);
    static void addBlockingGestures(platform::ui::View& view);
    void hideElementAtKey(const std::string& key);
    void showElementAtKey(const std::string& key);
    std::shared_ptr<MapControl> elementByKey(const std::string& key) const;
    void refresh();
    const std::shared_ptr<platform::ui::View>& baseView() const { return baseView_; }
    /// Every stored control by its key.
    const std::map<std::string, std::shared_ptr<MapControl>>& mapUIControlsDictionary() const {
        return mapUIControlsDictionary_;
    }

private:
    std::map<std::string, std::shared_ptr<MapControl>> mapUIControlsDictionary_;
    std::shared_ptr<platform::ui::View> baseView_;
};

}  // namespace engine
