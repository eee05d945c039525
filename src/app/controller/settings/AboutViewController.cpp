/*
 * Builds a scrolling-free column of app name, version, library credits and tutorial controls, and
 * lets the user restart the app with another environment or station. Loading creates the views,
 * places them once and then colours them; each appearance refreshes the environment caption and
 * empties the station field. Taps reach the screen through weak references and open an alert,
 * present the tutorial or post a restart notice. Both alerts that need an answer come back to one
 * handler, which tells them apart by button title. A chosen environment is stored before the
 * restart is posted.
 */
#include "app/controller/settings/AboutViewController.hpp"

#include "app/store/SettingsManager.hpp"
#include "app/text/StringUtils.hpp"
#include "app/util/AnalyticsEvents.hpp"
#include "app/util/AppNotifications.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/UserDefaults.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/GestureRecognizer.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/SystemIntents.hpp"

namespace app {
namespace {

using platform::ui::Font;
using platform::ui::Rect;

/// The libraries the app is built on, one a line.
constexpr const char* kLibraries =
    "cairo and pango (LGPL) · fontconfig · libcurl · expat · ICU · nlohmann/json (MIT) · "
    "libpng · libjpeg-turbo · WebKitGTK (LGPL) · SDL2 (zlib) · cpp-httplib (MIT) · "
    "Oswald and Open Sans fonts (OFL)";

constexpr double kSide = 16;
constexpr double kRowHeight = 30;
constexpr double kBandHeight = 25;

/// The stored push device token as text, if one was stored.
std::optional<std::string> storedDeviceToken(const platform::UserDefaults& defaults) {
    // The stored value is JSON of no fixed type: a string is returned without quotes, null counts
    // as no token, and another type is shown as its JSON text, so 12 becomes "12".
    const auto token = defaults.objectForKey(keys::kDeviceToken);
    if (token.is_string()) return token.get<std::string>();
    if (token.is_null()) return std::nullopt;
    return token.dump();
}

}  // namespace

// Works only while a shared pointer owns the screen, so it can't be called from a constructor.
std::shared_ptr<AboutViewController> AboutViewController::self() {
    return std::static_pointer_cast<AboutViewController>(shared_from_this());
}

// The label joins the view at once, so the order of calls is also the stacking order: a label
// meant to lie on a band must be added after it.
std::shared_ptr<platform::ui::Label> AboutViewController::addLabel(const Font& font) {
    auto label = std::make_shared<platform::ui::Label>();
    label->setFont(font);
    view()->addSubview(label);
    return label;
}

void AboutViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    buildViews();
    // The handler captures a plain this, so the registration must not outlive the screen; its
    // token is kept in a member.
    tutorialDoneObserver_ = notifications::observe(
        notifications::kTutorialDone, [this](const platform::Notification& notice) { onTutorialDone(notice); });
    stationTextField_->setHidden(true);
    changeStationButton_->setHidden(true);
    updateUI();
}

void AboutViewController::buildViews() {
    const auto& bundle = platform::Bundle::main();
    // Read once, at load; layoutViews starts its column from this stored value.
    topContraint_ = contentTop() + 8;
    // The views own these handlers and the screen owns the views, so a strong reference here would
    // form a cycle and keep the screen alive.
    std::weak_ptr<AboutViewController> weak = self();

    appIconImageView_ = std::make_shared<platform::ui::ImageView>(platform::ui::Image::named("AppIcon60x60"));
    appIconImageView_->setUserInteractionEnabled(true);
    appIconImageView_->addGestureRecognizer(
        std::make_shared<platform::ui::TapGestureRecognizer>([weak](platform::ui::GestureRecognizer&) {
            if (auto s = weak.lock()) s->showEasterEgg();
        }));
    view()->addSubview(appIconImageView_);

    appNameLabel_ = addLabel(Font("Oswald-Regular", 22));
    appNameLabel_->setTextAlignment(platform::ui::TextAlignment::Center);
    appNameLabel_->setText(bundle.infoString("CFBundleName"));
    versionLabel_ = addLabel(Font("OpenSans", 14));
    versionLabel_->setText(string::localizedOrEmpty("label_application_version"));
    versionValueLabel_ = addLabel(Font("OpenSans", 14));
    versionValueLabel_->setTextAlignment(platform::ui::TextAlignment::Right);
    versionValueLabel_->setText(bundle.infoString("CFBundleShortVersionString"));
    buildNumberLabel_ = addLabel(Font("OpenSans", 14));
    buildNumberLabel_->setText(string::localizedOrEmpty("label_build_number"));
    buildValueLabel_ = addLabel(Font("OpenSans", 14));
    buildValueLabel_->setTextAlignment(platform::ui::TextAlignment::Right);
    buildValueLabel_->setText(bundle.infoString("CFBundleVersion"));

    // Added before its caption, which gets the same top and height and must be drawn over the
    // band.
    thridPartyHeaderView_ = std::make_shared<platform::ui::View>();
    view()->addSubview(thridPartyHeaderView_);
    librariesLabel_ = addLabel(Font("Oswald-Regular", 14));
    librariesLabel_->setText(string::localizedOrEmpty("label_third_party_libraries"));
    libraryVersionLabel_ = addLabel(Font("OpenSans", 12));
    // Zero lifts the line limit, so the long list wraps and layoutViews can measure its full
    // height.
    libraryVersionLabel_->setNumberOfLines(0);
    libraryVersionLabel_->setText(kLibraries);

    bottomHeaderView_ = std::make_shared<platform::ui::View>();
    view()->addSubview(bottomHeaderView_);
    // One handler serves both the icon and the text button, so either opens the tutorial.
    auto tutorial = [weak](platform::ui::Control&) {
        if (auto s = weak.lock()) s->showTutorialAction();
    };
    tutorialImageButton_ = platform::ui::Button::create();
    // Without the picture the button is still created and placed. Template mode makes the image
    // take the tint that updateUI sets.
    if (auto play = platform::ui::Image::named("play.png"))
        tutorialImageButton_->setImage(play->withRenderingMode(platform::ui::ImageRenderingMode::AlwaysTemplate));
    tutorialImageButton_->addTarget(tutorial, platform::ui::ControlEventTouchUpInside);
    view()->addSubview(tutorialImageButton_);
    tutorialButton_ = platform::ui::Button::create();
    tutorialButton_->setTitle(string::localizedOrEmpty("label_show_tutorial"));
    tutorialButton_->titleLabel().setFont(Font("Oswald-Regular", 16));
    tutorialButton_->addTarget(tutorial, platform::ui::ControlEventTouchUpInside);
    view()->addSubview(tutorialButton_);

    environmentLabel_ = addLabel(Font("OpenSans", 11));
    environmentLabel_->setTextAlignment(platform::ui::TextAlignment::Center);
    environmentLabel_->setUserInteractionEnabled(true);
    environmentLabel_->addGestureRecognizer(
        std::make_shared<platform::ui::TapGestureRecognizer>([weak](platform::ui::GestureRecognizer&) {
            if (auto s = weak.lock()) s->showEnvironmentChooser();
        }));

    stationTextField_ = std::make_shared<platform::ui::TextField>();
    stationTextField_->setBorderStyle(platform::ui::TextField::BorderStyle::RoundedRect);
    stationTextField_->setPlaceholder("QZX");
    view()->addSubview(stationTextField_);
    changeStationButton_ = platform::ui::Button::create();
    changeStationButton_->setTitle("Change Station");
    changeStationButton_->addTarget(
        [weak](platform::ui::Control&) {
            if (auto s = weak.lock()) s->changeStationAction();
        },
        platform::ui::ControlEventTouchUpInside);
    view()->addSubview(changeStationButton_);
    // Comes last because layoutViews uses the views without null checks.
    layoutViews();
}

// Walks down the screen with a running y, so changing one height or gap shifts everything below.
// With a top of 100 the name lies at 166, the version row at 206, the build row at 236, the band
// at 276 and the library list at 309.
void AboutViewController::layoutViews() {
    const double width = view()->bounds().width();
    // At a width of 320 this gives 288, the icon starts at x 130, and the value column starts at
    // 160.
    const double inner = width - 2 * kSide;
    double y = topContraint_;
    appIconImageView_->setFrame({(width - 60) / 2, y, 60, 60});
    y += 60 + 6;
    appNameLabel_->setFrame({kSide, y, inner, 30});
    y += 30 + 10;
    for (const auto& [caption, value] :
         {std::pair{versionLabel_, versionValueLabel_}, {buildNumberLabel_, buildValueLabel_}}) {
        caption->setFrame({kSide, y, inner / 2, kRowHeight});
        value->setFrame({kSide + inner / 2, y, inner / 2, kRowHeight});
        y += kRowHeight;
    }
    y += 10;
    thridPartyHeaderView_->setFrame({0, y, width, kBandHeight});
    librariesLabel_->setFrame({kSide, y, inner, kBandHeight});
    y += kBandHeight + 8;
    // Measured at the width the label will get, because the wrapping decides the height; the views
    // below follow the result.
    const double librariesHeight = libraryVersionLabel_->sizeThatFits({inner, 1000}).height;
    libraryVersionLabel_->setFrame({kSide, y, inner, librariesHeight});
    y += librariesHeight + 12;
    bottomHeaderView_->setFrame({0, y, width, 1});
    y += 12;
    tutorialImageButton_->setFrame({kSide, y, 30, 30});
    // The 40 covers the 30-wide icon and a gap of 10; taking it off the width too keeps the right
    // edge on the margin.
    tutorialButton_->setFrame({kSide + 40, y, inner - 40, 30});
    y += 30 + 16;
    environmentLabel_->setFrame({kSide, y, inner, 20});
    y += 28;
    // The 130 leaves room for the 120-wide button and a gap of 10: at a width of 320 the field
    // ends at 174 and the button spans 184 to 304.
    stationTextField_->setFrame({kSide, y, inner - 130, 30});
    changeStationButton_->setFrame({width - kSide - 120, y, 120, 30});
}

void AboutViewController::updateUI() {
    BaseViewController::updateUI();
    // A call before buildViews has no views to colour. This one label stands for all of them, and
    // viewDidLoad calls again once they exist.
    if (!appNameLabel_) return;
    const auto mode = uiMode();
    view()->setBackgroundColor(mode->aboutBGColor());
    appNameLabel_->setTextColor(mode->aboutAppNameColor());
    versionLabel_->setTextColor(mode->aboutVersionLabelColor());
    versionValueLabel_->setTextColor(mode->aboutVersionLabelColor());
    buildNumberLabel_->setTextColor(mode->aboutBuildLabelColor());
    buildValueLabel_->setTextColor(mode->aboutBuildLabelColor());
    librariesLabel_->setTextColor(mode->aboutLibrariesLabelColor());
    libraryVersionLabel_->setTextColor(mode->aboutVersionLabelColor());
    environmentLabel_->setTextColor(mode->aboutVersionLabelColor());
    tutorialImageButton_->setTintColor(mode->aboutIconColor());
    tutorialButton_->setTitleColor(mode->aboutAppNameColor());
    thridPartyHeaderView_->setBackgroundColor(mode->aboutHeaderBGColor());
    bottomHeaderView_->setBackgroundColor(mode->aboutHeaderBGColor());
}

void AboutViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    analytics::sendScreenView("About");
    const auto environment = store().environmentType();
    // The numbers match those passed to restartWithEnvironment; a value other than 1 or 2 reads as
    // "Dev".
    environmentLabel_->setText(environment == 2 ? "Prod" : environment == 1 ? "Review" : "Dev");
    stationTextField_->setText("");
}

// Shows the stored token or a placeholder; the "Copy" button is answered in
// alertViewClickedButtonAtIndex.
void AboutViewController::showEasterEgg() {
    const auto token = storedDeviceToken(context()->defaults());
    platform::ui::AlertView::create(kDebugInfoTitle, "Push DeviceToken: " + token.value_or("(none yet)"),
                                    std::weak_ptr<platform::ui::AlertViewDelegate>(self()), "Dismiss", {"Copy"})
        ->show();
}

void AboutViewController::showEnvironmentChooser() {
    // Created on first use and kept, so the visibility check below can stop repeated taps from
    // showing it twice.
    if (!environmentAlertView_)
        environmentAlertView_ = platform::ui::AlertView::create(
            kEnvironmentChooserTitle, "Choose which environment you'd like to restart the app with.",
            std::weak_ptr<platform::ui::AlertViewDelegate>(self()), "Cancel", {"Review", "Production"});
    if (!environmentAlertView_->isVisible()) environmentAlertView_->show();
}

void AboutViewController::changeStationAction() {
    const auto station = stationTextField_->text();
    if (station.empty()) {
        // This alert gets no delegate, since dismissing it needs no answer.
        platform::ui::AlertView::create("Oops", "Please enter the station call letters", {}, "Dismiss")->show();
        return;
    }
    notifications::postRestartApp(this, station);
}

void AboutViewController::showTutorialAction() {
    // The tutorial screen is kept for reuse; having a presenter means it is already up, so a
    // second tap does nothing.
    if (!tutorialViewController_) tutorialViewController_ = std::make_shared<TutorialViewController>(context());
    if (!tutorialViewController_->presentingViewController()) presentViewController(tutorialViewController_, true);
}

void AboutViewController::onTutorialDone(const platform::Notification&) {
    // The notice is not tied to this screen's own tutorial, so it is ignored unless that one
    // exists and is being presented.
    if (tutorialViewController_ && tutorialViewController_->presentingViewController())
        tutorialViewController_->dismissViewController(true);
}

void AboutViewController::restartWithEnvironment(std::int32_t environment) {
    auto& store = this->store();
    // Stored before the notice goes out, so whoever handles the restart can read the new
    // environment. The current provider name is passed along to keep the station.
    store.setEnvironmentType(environment);
    notifications::postRestartApp(this, store.providerName());
}

void AboutViewController::alertViewClickedButtonAtIndex(platform::ui::AlertView& alert, int index) {
    // Titles are compared, not indexes, because both alerts arrive here. They must stay equal to
    // the ones given at creation; "Cancel" and "Dismiss" match no branch and change nothing.
    const auto title = alert.buttonTitleAtIndex(index);
    if (title == "Copy") {
        // The token is read afresh, and with none stored the pasteboard keeps its contents, so the
        // placeholder text is never copied.
        if (const auto token = storedDeviceToken(context()->defaults()))
            platform::ui::SystemIntents::shared().setPasteboardString(*token);
    } else if (title == "Review") {
        restartWithEnvironment(1);
    } else if (title == "Production") {
        restartWithEnvironment(2);
    }
}

}  // namespace app
