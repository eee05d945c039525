#pragma once

#include <memory>
#include <vector>

#include "engine/radar/RangeRingsAnnotation.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/map/AnnotationView.hpp"

namespace platform::ui {
class ImageView;
}

namespace engine {

/// Shows a `RangeRingsAnnotation`: a 2 x 2 point view centred on the rings' point holding
/// their picture, with a distance label under each ring from zoom level 7 on. Hidden unless
/// the settings show range rings. Main thread.
class RangeRingsAnnotationView : public platform::map::AnnotationView {
public:
    static constexpr int kLabelsMinZoomLevel = 7;

    static std::shared_ptr<RangeRingsAnnotationView> create(
        const std::shared_ptr<platform::map::Annotation>& annotation);
    ~RangeRingsAnnotationView() override;

    void updateImage();
    void update();
    void onZoomIn();
    void onZoomOut();
    void mapWasRefreshed();

    const std::shared_ptr<platform::ui::ImageView>& imageView() const { return imageView_; }
    /// The labels now shown, top ring first.
    std::vector<std::string> labelTexts() const;

private:
    explicit RangeRingsAnnotationView(std::shared_ptr<RangeRingsAnnotation> annotation);
    void registerNotifications();
    bool distanceToolIsOn() const;
    void zoom(double scale, double duration);

    std::shared_ptr<RangeRingsAnnotation> rangeRingsAnnotation_;
    std::shared_ptr<platform::ui::ImageView> imageView_;
    bool zoomAnimationStarted_ = false;
    std::vector<platform::ObserverToken> observers_;
};

}  // namespace engine
