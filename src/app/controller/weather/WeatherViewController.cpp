/*
 * Runs a two-tab weather page whose panels share one scroll view. viewDidLoad builds the parts in
 * a fixed order, because each frame is computed from the part made before it: the tab row gives
 * the content area, which gives the panels. A tap goes through onTabClick and setActiveView to
 * conditionClicked or mapClicked, and selectedMenu_ records which panel is in place. Weather
 * requests start from a device fix, a typed place, a reload or the screen appearing, and they go
 * out through the context's API. Callbacks that outlast a call hold the screen weakly and do
 * nothing once it is gone.
 */
#include "app/controller/weather/WeatherViewController.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/controller/weather/RadarView.hpp"
#include "app/controller/weather/WeatherText.hpp"
#include "app/enginehost/EngineHost.hpp"
#include "app/rest/APIManager.hpp"
#include "app/store/SettingsManager.hpp"
#include "app/store/WeatherCache.hpp"
#include "app/util/AnalyticsEvents.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/location/Geocoder.hpp"
#include "platform/net/Reachability.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/BarButtonItem.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/NavigationItem.hpp"

namespace app {

using platform::ui::Rect;
using weather::localizedText;

namespace {

bool weatherInternetReachable() {
    return platform::net::Reachability::reachabilityForInternetConnection()->currentReachabilityStatus() !=
           platform::net::NotReachable;
}

// The key is the prefix and the index, as in "label_weather_tab_0". The prefix has 18 characters
// and a 64-bit long at most 20 with its sign, so 64 bytes hold it with the terminator.
std::string tabTitle(long index) {
    char key[64];
    std::snprintf(key, sizeof key, "label_weather_tab_%ld", index);
    return localizedText(key);
}

}  // namespace

// The banner and the location manager may be held elsewhere too, so both lose their delegate here.
// Nothing called from here may use self(), since no shared owner is left by then.
WeatherViewController::~WeatherViewController() {
    cancelLocationTimeout();
    if (bannerAdView()) bannerAdView()->setDelegate({});
    if (locationManager_) locationManager_->setDelegate({});
}

// Needs the screen to be owned by a shared_ptr already, so it cannot be used in a constructor.
std::shared_ptr<WeatherViewController> WeatherViewController::self() {
    return std::static_pointer_cast<WeatherViewController>(shared_from_this());
}

void WeatherViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    weatherForecastArticle_ = nullptr;
    requestForecastVideo();

    const double top = contentTop();
    // Rounded up to whole points: a 375-point view gives 188 for each tab. createTabs and both tab
    // frames read this width, so it is set before them.
    tabWidth_ = std::ceil(view()->bounds().width() / kNumTabs);
    activeBarX_ = -1;
    // Matches neither tab, so setActiveView(0) below gets past the early return in
    // conditionClicked and really puts the panel in.
    selectedMenu_ = -1;
    startLocating();
    createTabs(top);

    // Comes after createTabs, since contentViewFrame reads the tab row's position, and before the
    // conditions panel, whose frame is computed from this view's.
    contentView_ = std::make_shared<platform::ui::ScrollView>(contentViewFrame());
    view()->addSubview(contentView_);
    conditionView_ =
        ConditionView::create(conditionViewFrame(), context(), std::weak_ptr<ConditionViewDelegate>(self()));
    setActiveView(0);
}

// The answer only prepares the article. The button is added whether the request succeeds, fails or
// brings no item, and weatherButtonAction deals with a missing video when it is tapped.
void WeatherViewController::requestForecastVideo() {
    std::weak_ptr<WeatherViewController> weak = self();
    context()->api().getWeatherForecastForProvider(store().providerName(),
                                                   [weak](platform::Result<NavigationItemPtr> answer) {
                                                       auto screen = weak.lock();
                                                       if (!screen) return;
                                                       const NavigationItemPtr item = answer.valueOr(nullptr);
                                                       if (item) {
                                                           auto article = std::make_shared<Article>();
                                                           article->setCatalogue(screen->context()->storePointer());
                                                           article->setVideoURL(item->content());
                                                           article->setNavigationID(item->navigationID());
                                                           screen->weatherForecastArticle_ = article;
                                                       }
                                                       screen->addWatchButton();
                                                   });
}

void WeatherViewController::addWatchButton() {
    std::weak_ptr<WeatherViewController> weak = self();
    // A plain bar button's title in the station's text face: the bar's own buttons use the
    // system face, so the button is the item's view.
    auto button = platform::ui::Button::create(platform::ui::Button::Type::Custom);
    button->setTitle("Watch");
    button->setTitleColor(platform::ui::Color::white());
    button->titleLabel().setFont(platform::ui::Font::named("OpenSans", 15));
    button->addTarget(
        [weak](platform::ui::Control&) {
            if (auto screen = weak.lock()) screen->weatherButtonAction();
        },
        platform::ui::ControlEventTouchUpInside);
    const auto fit = button->sizeThatFits({});
    // Four points of slack around the title, with a floor of 30: a fitted width of 40 gives 44,
    // and one of 20 gives 30.
    button->setFrame({0, 0, std::max(fit.width + 4, 30.0), 44});
    navigationItem().setRightBarButtonItem(platform::ui::BarButtonItem::withCustomView(button));
}

void WeatherViewController::startLocating() {
    using platform::location::LocationManager;
    auto& choices = context()->defaults();
    // Permission is asked for only when location services are on, through a manager of its own.
    // The one kept below is made in either case.
    if (LocationManager::locationServicesEnabled(choices))
        LocationManager::create(choices)->requestWhenInUseAuthorization();
    locationManager_ = LocationManager::create(choices);
    // Set before updates start, so that the first fix or failure already finds its receiver.
    locationManager_->setDelegate(std::weak_ptr<platform::location::LocationManagerDelegate>(self()));
    locationManager_->setDesiredAccuracy(-1);
    locationManager_->startUpdatingLocation();
}

void WeatherViewController::createTabs(double top) {
    std::vector<std::string> titles;
    for (long index = 0; index < static_cast<long>(kNumTabs); ++index) titles.push_back(tabTitle(index));
    ScreenTabStrip::Layout layout{Rect(0, top, view()->bounds().width(), kTabHeight), tabWidth_, kTabHeight,
                                  activeTabBarFrame(), [this](int tab) { return frameForTab(tab); }};
    std::weak_ptr<WeatherViewController> weak = self();
    // The strip is a member of the screen, so a strong capture in its tap handler would be a cycle
    // that keeps both alive.
    tabStrip_ = ScreenTabStrip(*view(), layout, titles, *uiMode(), [weak](int tab) {
        if (auto screen = weak.lock()) screen->onTabClick(tab);
    });
}

void WeatherViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // The qualified call runs the base version only; this class's own updateUI, which lays out the
    // panels, is not run here.
    BaseViewController::updateUI();
    analytics::sendScreenView("Weather");
    // With a forecast already in the store, the panel keeps showing it while viewDidAppear asks
    // for a newer one.
    if (!store().weather().weatherForecast()) conditionView_->showLoading();
    // Leaving the screen cleared the engine's active layer; a radar page still on show
    // takes its chosen layer back.
    if (selectedMenu_ == 1 && radarView_) radarView_->refreshView();

    createFootBannerAd(stationAdConfiguration(&Provider::weatherAdConfiguration),
                       std::weak_ptr<platform::ads::BannerViewDelegate>(self()));
}

// Runs at each appearance, so coming back to the screen fetches again for the store's current
// coordinate.
void WeatherViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    const auto coordinate = store().weather().currentCoordinate();
    context()->api().getWeatherDataForLat(static_cast<float>(coordinate.latitude),
                                          static_cast<float>(coordinate.longitude));
}

void WeatherViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    // The engine's active layer is shared with the traffic screen: the next map starts bare.
    if (const auto& facade = store().engines().kzjSDKweather()) {
        facade->selectActiveLayer(nullptr);
        facade->setTransparencyForActiveLayer(0);
    }
}

void WeatherViewController::updateUI() {
    BaseViewController::updateUI();
    // Until viewDidLoad has made the content view there is nothing to lay out, and the frames
    // below would dereference null.
    if (!contentView_) return;
    // The content view goes first because both panel frames are computed from its size. The scroll
    // extent is fitted last, from the panel's new frame.
    contentView_->setFrame(contentViewFrame());
    conditionView_->setFrame(conditionViewFrame());
    conditionView_->updateView();
    if (radarView_) {
        radarView_->setFrame(radarViewFrame());
        radarView_->updateView();
    }
    fitContentToShownPanel();
    tabStrip_.applyTheme(*uiMode());
}

// Also brings the content back to its top, without animation, when the tapped tab is the one
// already on show.
void WeatherViewController::onTabClick(long tag) {
    setActiveView(tag);
    contentView_->scrollRectToVisible(Rect(0, 0, contentView_->frame().width(), contentView_->frame().height()), false);
}

// The bar moves before the panel is chosen, so mapClicked can still move it back. An index other
// than 0 or 1 would move the bar and leave the panel as it is.
void WeatherViewController::setActiveView(long index) {
    setActiveTab(index);
    if (index == 0)
        conditionClicked();
    else if (index == 1)
        mapClicked();
}

void WeatherViewController::setActiveTab(long index) {
    activeBarX_ = static_cast<double>(index) * tabWidth_;
    activeTabBar()->setFrame(activeTabBarFrame());
}

// Choosing the tab on show changes nothing. Otherwise selectedMenu_ is set before
// fitContentToShownPanel, which reads it to decide the scroll extent.
void WeatherViewController::conditionClicked() {
    if (selectedMenu_ == 0) return;
    selectedMenu_ = 0;
    resetContentView();
    contentView_->addSubview(conditionView_);
    fitContentToShownPanel();
}

// The connection is checked only when switching to the radar, not while it is on show.
// selectedMenu_ changes only once the check passes, so a refusal leaves the conditions in place.
void WeatherViewController::mapClicked() {
    if (selectedMenu_ == 1) return;
    if (weatherInternetReachable()) {
        selectedMenu_ = 1;
        resetContentView();
        // The page is made once and kept after it leaves the content view, so later visits refresh
        // it instead of building another.
        if (radarView_)
            radarView_->refreshView();
        else
            radarView_ = RadarView::create(radarViewFrame(), context()->storePointer());
        contentView_->addSubview(radarView_);
        fitContentToShownPanel();
        return;
    }
    platform::ui::AlertView::create(
        localizedText("error_no_internet_connection_title"), localizedText("error_no_internet_connection"),
        std::weak_ptr<platform::ui::AlertViewDelegate>(self()), localizedText("label_dismiss"))
        ->show();
    // setActiveView has already moved the bar under the radar tab; this returns it to the
    // conditions, which are still on show.
    setActiveTab(0);
}

void WeatherViewController::resetContentView() {
    // A copy of the list, since removing a view changes the content view's own list during the
    // loop.
    const auto subviews = contentView_->subviews();
    for (const auto& subview : subviews) {
        // Image views stay where they are; the panels and other subviews are taken out.
        if (!dynamic_cast<platform::ui::ImageView*>(subview.get())) subview->removeFromSuperview();
    }
}

// The first tab sits at the left edge and the other is aligned to the right edge, so rounding
// never pushes it out. With a width of 375 and tabs of 188 it starts at 187, overlapping the first
// by one point. While the strip has no row yet, the view's width stands in.
Rect WeatherViewController::frameForTab(long index) {
    const double stripWidth = tabsView() ? tabsView()->frame().width() : view()->bounds().width();
    return Rect(index == 0 ? 0 : stripWidth - tabWidth_, 0, tabWidth_, kTabHeight);
}

// Half a tab wide and centred under it: with tabs of 188 the first bar starts at 47 and is 94
// wide. Its top is at 56, so its 4 points end at the row's lower edge.
Rect WeatherViewController::activeTabBarFrame() const {
    return Rect(activeBarX_ + tabWidth_ * 0.25, kTabHeight - kActiveBarHeight, tabWidth_ * 0.5, kActiveBarHeight);
}

bool WeatherViewController::bannerIsShown() const {
    return bannerAdView() && !bannerAdView()->isHidden();
}

Rect WeatherViewController::contentViewFrame() {
    const auto bounds = view()->bounds();
    const double top = tabsView()->frame().y() + kTabHeight;
    // The area loses the banner's height only while a banner is visible, so a banner that comes or
    // goes takes effect the next time this frame is applied.
    return Rect(0, top, bounds.width(), bounds.height() - top - (bannerIsShown() ? kBannerHeight : 0));
}

void WeatherViewController::fitContentToShownPanel() {
    if (selectedMenu_ == 1 || !conditionView_) {
        // An empty extent leaves nothing to scroll, so drags stay with the radar's map.
        contentView_->setContentSize({0, 0});
        return;
    }
    // The panel with its margins, read once it has its frame: read before, it was the frame
    // from before a banner came, and the content scrolled 50 points past the panel's end.
    const auto panel = conditionView_->frame();
    // Adding the origin again repeats the left and top margins at the right and bottom. A panel at
    // 8 with a height of 350 ends at 358 and gives an extent of 366.
    contentView_->setContentSize({panel.maxX() + panel.minX(), panel.maxY() + panel.minY()});
}

Rect WeatherViewController::conditionViewFrame() const {
    const auto content = contentView_->frame();
    // The panel never gets shorter than 350 points. In a content area 300 high it stays at 350 and
    // the area scrolls; in one 600 high it takes 584 and just fits with its margins.
    return Rect(8, 8, content.width() - 16, std::max(350.0, content.height() - 16));
}

Rect WeatherViewController::radarViewFrame() const {
    const auto content = contentView_->frame();
    return Rect(8, 8, content.width() - 16, content.height() - 16);
}

// A given text is sent as it is. The station's town is used only when both city and state have
// text, joined by a space; if either is missing or empty, the bundle's configured place is sent.
void WeatherViewController::downloadWeatherData(const std::optional<std::string>& location) {
    if (location) {
        context()->api().getWeatherDataForLocation(*location);
        return;
    }
    std::string place;
    const auto provider = store().provider();
    const auto city = provider ? provider->city().text() : std::nullopt;
    const auto state = provider ? provider->state().text() : std::nullopt;
    if (!city || city->empty() || !state || state->empty())
        place = platform::Bundle::main().infoString("QueryProviderLocation");
    else
        place = *city + " " + *state;
    context()->api().getWeatherDataForLocation(place);
}

void WeatherViewController::locationManagerDidUpdateLocations(
    platform::location::LocationManager& manager, const std::vector<platform::location::Location>& locations) {
    if (locations.empty()) return;
    // Takes the last fix of the batch, which the platform's location services order from oldest to
    // newest.
    const auto& location = locations.back();
    const double age = std::chrono::duration<double>(platform::now() - location.timestamp).count();
    // An old fix is passed over without stopping the updates, so a later one can still be used. A
    // fix 20 seconds old is skipped; one 5 seconds old is taken.
    if (age > kMaximumFixAgeSeconds) return;
    // One usable fix is enough, and stopping here keeps further fixes from starting more geocoding
    // requests.
    manager.stopUpdatingLocation();
    reverseGeocoder_ = platform::location::Geocoder::shared();
    std::weak_ptr<WeatherViewController> weak = self();
    reverseGeocoder_->reverseGeocodeLocation(
        location.coordinate, [weak](platform::Result<std::vector<platform::location::Placemark>> placemarks) {
            auto screen = weak.lock();
            // When geocoding fails or finds no place, no request is made from here. The station's
            // town is used only for a placemark without a postal code or a failed fix.
            if (!screen || !placemarks || placemarks->empty()) return;
            const auto& zip = placemarks->front().postalCode;
            // An absent postal code is the station's place, as a nil one is.
            screen->downloadWeatherData(zip.empty() ? std::nullopt : std::optional<std::string>(zip));
        });
}

void WeatherViewController::locationManagerDidFailWithError(platform::location::LocationManager&,
                                                            const platform::Error&) {
    downloadWeatherData(std::nullopt);
}

// Tries three ways in turn: an alert when there is no video address, the installed screen, then
// the system. A factory that returns null also falls through to the system.
void WeatherViewController::weatherButtonAction() {
    const auto& article = weatherForecastArticle_;
    if (!article || !article->videoURL() || article->videoURL()->empty()) {
        platform::ui::AlertView::create("", kVideoUnavailableMessage, {}, "Dismiss")->show();
        return;
    }
    if (const auto& factory = videoScreenFactory_) {
        if (auto screen = factory(article)) {
            presentViewController(screen, true);
            return;
        }
    }
    platform::ui::Application::shared().openURL(*article->videoURL());
}

void WeatherViewController::dismissView() {
    dismissViewController(true);
}

void WeatherViewController::adViewDidReceiveAd(platform::ads::BannerView&) {
    showBannerAd(true);
}

void WeatherViewController::adViewDidFailToReceiveAd(platform::ads::BannerView&, const platform::Error&) {
    showBannerAd(false);
}

void WeatherViewController::changeLocation(const std::string& place) {
    std::weak_ptr<WeatherViewController> weak = self();
    context()->api().getWeatherDataForPlace(
        place, [weak](platform::Result<std::optional<platform::location::Coordinate>> found) {
            auto screen = weak.lock();
            if (!screen) return;
            // A failed lookup shows the alert and leaves the panel and any running timer as they
            // were. An answer without a coordinate is dropped silently. Only a found place starts
            // the wait and the panel's loading state.
            if (!found) {
                platform::ui::AlertView::create("", APIManager::kInvalidLocationMessage, {}, "OK")->show();
                return;
            }
            if (!*found) return;
            screen->restartLocationTimeout();
            screen->conditionView_->locationChangeStarted();
        });
}

void WeatherViewController::restartLocationTimeout() {
    // A newer request restarts the wait, so an older timer never ends the newer one.
    cancelLocationTimeout();
    std::weak_ptr<WeatherViewController> weak = self();
    // Weather that arrives does not cancel this timer here. Unless another change replaces it or
    // the screen is destroyed, the panel is told after 30 seconds.
    locationTimeout_ = platform::dispatchAfter(kLocationChangeTimeoutSeconds, [weak] {
        auto screen = weak.lock();
        if (!screen) return;
        // Cleared first, so that a change started by the panel's reaction does not cancel a timer
        // that has already fired.
        screen->locationTimeout_ = 0;
        screen->conditionView_->timeoutTriggered();
    });
}

// Zero stands for no pending timer, so calling this again, or before a change was ever made, does
// nothing.
void WeatherViewController::cancelLocationTimeout() {
    if (locationTimeout_ != 0) platform::RunLoop::main().cancel(locationTimeout_);
    locationTimeout_ = 0;
}

// Without a current location nothing is fetched; unlike downloadWeatherData, this does not fall
// back to the station's town.
void WeatherViewController::reloadWeather() {
    if (const auto location = store().weather().currentLocation())
        context()->api().getWeatherDataForLocation(*location);
}

// Scrolling is off while the panel handles a touch, so the content does not move under it. Each
// call needs a matching endedInteraction, or the page stays locked.
void WeatherViewController::beganInteraction() {
    contentView_->setScrollEnabled(false);
}

void WeatherViewController::endedInteraction() {
    contentView_->setScrollEnabled(true);
}

}  // namespace app
