#pragma once

#include <memory>
#include <string>

#include "platform/map/Annotation.hpp"
#include "platform/ui/View.hpp"

namespace platform::ui {
class Image;
}

namespace platform::map {

/// The view of one annotation, centred on the annotation's point (plus `centerOffset`).
/// Without an image it draws a round marker.
class AnnotationView : public ui::View {
public:
    static constexpr double kMarkerSize = 14;

    AnnotationView(std::shared_ptr<Annotation> annotation, std::string reuseIdentifier = {});

    const std::shared_ptr<Annotation>& annotation() const { return annotation_; }
    void setAnnotation(std::shared_ptr<Annotation> annotation) { annotation_ = std::move(annotation); }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }

    const std::shared_ptr<ui::Image>& image() const { return image_; }
    /// The view takes the image's size.
    void setImage(std::shared_ptr<ui::Image> image);
    ui::Point centerOffset() const { return centerOffset_; }
    void setCenterOffset(ui::Point offset) { centerOffset_ = offset; }
    bool canShowCallout() const { return canShowCallout_; }
    void setCanShowCallout(bool v) { canShowCallout_ = v; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool v) { enabled_ = v; }
    bool isSelected() const { return selected_; }
    void setSelected(bool v) { selected_ = v; }

    /// Called before the view is handed out again by `dequeueReusableAnnotationView`.
    virtual void prepareForReuse() {}

    void drawRect(_cairo* cr, ui::Rect rect) override;

private:
    std::shared_ptr<Annotation> annotation_;
    std::string reuseIdentifier_;
    std::shared_ptr<ui::Image> image_;
    ui::Point centerOffset_;
    bool canShowCallout_ = false;
    bool enabled_ = true;
    bool selected_ = false;
};

}  // namespace platform::map
