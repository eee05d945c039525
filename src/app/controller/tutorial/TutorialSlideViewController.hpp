#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "app/controller/base/BaseViewController.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"

namespace app {

/// One slide of the tutorial: a picture of the app at the top and, below it, a band in the
/// station's navy with an icon and a short text. It announces itself once it is on screen,
/// so the tutorial's dots and buttons follow the slide that actually appeared.
class TutorialSlideViewController : public BaseViewController {
public:
    using BaseViewController::BaseViewController;
    static constexpr double kIconSize = 60;
    static constexpr double kLabelSideMargin = 16;
    static constexpr double kLabelTopBottomMargin = 20;
    static constexpr double kPaginationViewHeight = 44;
    static constexpr double kTutorialImageHeight = 310;
    /// The band never gets shorter than this, even on short screens.
    static constexpr double kMinimumDescriptionHeight = 210;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    /// Fits the text's height between its top and the pagination bar, keeping x, y and width.
    void autoSizeDescriptionLabel();

    std::size_t index() const { return index_; }
    void setIndex(std::size_t index) { index_ = index; }
    const std::shared_ptr<platform::ui::Image>& backgroundImage() const { return backgroundImage_; }
    void setBackgroundImage(std::shared_ptr<platform::ui::Image> image) { backgroundImage_ = std::move(image); }
    const std::shared_ptr<platform::ui::Image>& descriptionIcon() const { return descriptionIcon_; }
    void setDescriptionIcon(std::shared_ptr<platform::ui::Image> image) { descriptionIcon_ = std::move(image); }
    const std::optional<std::string>& descriptionText() const { return descriptionText_; }
    void setDescriptionText(std::optional<std::string> text) { descriptionText_ = std::move(text); }
    bool showPreviousButton() const { return showPreviousButton_; }
    void setShowPreviousButton(bool show) { showPreviousButton_ = show; }
    bool showNextButton() const { return showNextButton_; }
    void setShowNextButton(bool show) { showNextButton_ = show; }

    const std::shared_ptr<platform::ui::ImageView>& backgroundImageView() const { return backgroundImageView_; }
    const std::shared_ptr<platform::ui::View>& descriptionView() const { return descriptionView_; }
    const std::shared_ptr<platform::ui::ImageView>& descriptionIconView() const { return descriptionIconView_; }
    const std::shared_ptr<platform::ui::Label>& descriptionLabel() const { return descriptionLabel_; }

private:
    std::size_t index_ = 0;
    std::shared_ptr<platform::ui::Image> backgroundImage_;
    std::shared_ptr<platform::ui::Image> descriptionIcon_;
    std::optional<std::string> descriptionText_;
    bool showPreviousButton_ = false;
    bool showNextButton_ = false;
    std::shared_ptr<platform::ui::ImageView> backgroundImageView_;
    std::shared_ptr<platform::ui::View> descriptionView_;
    std::shared_ptr<platform::ui::ImageView> descriptionIconView_;
    std::shared_ptr<platform::ui::Label> descriptionLabel_;
};

}  // namespace app
