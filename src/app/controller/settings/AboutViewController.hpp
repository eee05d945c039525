#pragma once

#include <memory>

#include "app/controller/base/BaseViewController.hpp"
#include "app/controller/tutorial/TutorialViewController.hpp"
#include "platform/ui/AlertView.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/TextField.hpp"

namespace app {

/// The app's icon, name, version and build, the libraries it uses and a button that replays
/// the tutorial; and the support tools: a tap on the icon shows the push device token (with
/// a button that copies it), a tap on the environment line offers a restart against the
/// review or production news service, and a hidden station tool restarts for other call
/// letters. Restarts are asked of the app delegate with the restart notification. Main
/// thread only.
class AboutViewController : public BaseViewController {
public:
    using BaseViewController::BaseViewController;
    static constexpr const char* kDebugInfoTitle = "Debug Info";
    static constexpr const char* kEnvironmentChooserTitle = "Environment Chooser";

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void updateUI() override;

    void showEasterEgg();
    void showEnvironmentChooser();
    void changeStationAction();
    void showTutorialAction();
    void onTutorialDone(const platform::Notification& notification);
    void alertViewClickedButtonAtIndex(platform::ui::AlertView& alert, int index) override;

    double topContraint() const { return topContraint_; }
    const std::shared_ptr<platform::ui::ImageView>& appIconImageView() const { return appIconImageView_; }
    const std::shared_ptr<platform::ui::Label>& appNameLabel() const { return appNameLabel_; }
    const std::shared_ptr<platform::ui::Label>& versionValueLabel() const { return versionValueLabel_; }
    const std::shared_ptr<platform::ui::Label>& buildValueLabel() const { return buildValueLabel_; }
    const std::shared_ptr<platform::ui::Label>& environmentLabel() const { return environmentLabel_; }
    const std::shared_ptr<platform::ui::TextField>& stationTextField() const { return stationTextField_; }
    const std::shared_ptr<platform::ui::Button>& changeStationButton() const { return changeStationButton_; }
    const std::shared_ptr<platform::ui::Button>& tutorialButton() const { return tutorialButton_; }
    const std::shared_ptr<TutorialViewController>& tutorialViewController() const { return tutorialViewController_; }
    const std::shared_ptr<platform::ui::AlertView>& environmentAlertView() const { return environmentAlertView_; }

private:
    std::shared_ptr<AboutViewController> self();
    void buildViews();
    void layoutViews();
    std::shared_ptr<platform::ui::Label> addLabel(const platform::ui::Font& font);
    void restartWithEnvironment(std::int32_t environment);

    double topContraint_ = 0;
    std::shared_ptr<platform::ui::ImageView> appIconImageView_;
    std::shared_ptr<platform::ui::Label> appNameLabel_, versionLabel_, versionValueLabel_, buildNumberLabel_,
        buildValueLabel_, librariesLabel_, libraryVersionLabel_, environmentLabel_;
    std::shared_ptr<platform::ui::View> thridPartyHeaderView_, bottomHeaderView_;
    std::shared_ptr<platform::ui::Button> tutorialImageButton_, tutorialButton_, changeStationButton_;
    std::shared_ptr<platform::ui::TextField> stationTextField_;
    std::shared_ptr<TutorialViewController> tutorialViewController_;
    std::shared_ptr<platform::ui::AlertView> environmentAlertView_;
    platform::ObserverToken tutorialDoneObserver_;
};

}  // namespace app
