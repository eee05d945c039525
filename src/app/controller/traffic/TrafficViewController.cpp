/*
 * Runs a map screen with layer tabs, a legend, a sliding settings panel and an incidents overlay,
 * all driven through one shared engine object. viewDidLoad builds the views, fetches the engine
 * and takes its layer and overlay lists, and an observer takes them again when they arrive later.
 * A tab choice goes through setActiveTab, which hands the layer to the engine and then refreshes
 * slider and legend. Appearing attaches the drag gesture, the observers and the active layer;
 * disappearing releases them. The map container stays hidden until a position or a location
 * failure arrives.
 */
#include "app/controller/traffic/TrafficViewController.hpp"

#include <cmath>
#include <cstdio>

#include "app/enginehost/EngineHost.hpp"
#include "app/store/SettingsManager.hpp"
#include "app/store/WeatherCache.hpp"
#include "app/text/StringUtils.hpp"
#include "app/util/AnalyticsEvents.hpp"
#include "app/util/AppNotifications.hpp"
#include "app/util/Util.hpp"
#include "engine/context/KZJEngineContext.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/sdk/KZJLayerAdapter.hpp"
#include "engine/sdk/KZJOverlayAdapter.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Json.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/BarButtonItem.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/GestureRecognizer.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/NavigationItem.hpp"

namespace app {

using platform::ui::Rect;

namespace {

// Writes the number into the key before the look-up: "label_traffic_tab_%ld" with 2 reads the text
// of label_traffic_tab_2. The pattern must hold exactly one %ld, and snprintf cuts a key longer
// than 63 characters.
std::string numberedText(const char* pattern, long number) {
    char key[64];
    std::snprintf(key, sizeof key, pattern, number);
    return string::localizedOrEmpty(key);
}

std::shared_ptr<platform::ui::Label> panelLabel(Rect frame, const std::string& key) {
    auto label = std::make_shared<platform::ui::Label>(frame);
    label->setFont(platform::ui::Font("OpenSans", 18));
    label->setTextColor(platform::ui::Color::white());
    label->setText(string::localizedOrEmpty(key));
    return label;
}

/// The adapter of the list whose id is `id`: the last match, as the lists are searched.
std::shared_ptr<engine::KZJLayerAdapter> layerWithID(const engine::KZJLayerAdapterList& layers, const char* id) {
    // Stays null when nothing matches, and takeLists stores that null as "not listed yet".
    std::shared_ptr<engine::KZJLayerAdapter> found;
    for (const auto& layer : layers)
        if (layer && layer->getID() == id) found = layer;
    return found;
}

}  // namespace

// Takes the screen off as delegate. Either object can be missing, for instance the location
// manager when the view was never loaded, hence the two checks.
TrafficViewController::~TrafficViewController() {
    if (bannerAdView()) bannerAdView()->setDelegate({});
    if (locationManager_) locationManager_->setDelegate({});
}

// shared_from_this needs a shared_ptr that already owns the screen, so this must not be called
// from the constructor or the destructor. The gesture, control and observer handlers keep a
// weak_ptr made from it, so they do not keep the screen alive.
std::shared_ptr<TrafficViewController> TrafficViewController::self() {
    return std::static_pointer_cast<TrafficViewController>(shared_from_this());
}

// Null while there is no engine, so callers test the result before they use it.
std::shared_ptr<engine::KZJSDKMapView> TrafficViewController::engineMap() const {
    return kzjSDK_ ? kzjSDK_->mapView() : nullptr;
}

// ---------------------------------------------------------------------------------------
// Loading

void TrafficViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    const double width = view()->bounds().width();
    tabHeight_ = 60;
    // Rounded up so that the tabs leave no gap: with three tabs on a width of 320, 106.67 becomes
    // 107.
    tabWidth_ = std::ceil(width / kNumTabs);
    activeBarHeight_ = 4;
    legendHeight_ = 60;
    // -1 means that no tab has been chosen yet. viewWillAppear then picks tab 0, and the list
    // observer below leaves the tabs alone.
    activeLayerType_ = -1;

    using platform::location::LocationManager;
    auto& choices = context()->defaults();
    // Permission is requested only when location services are enabled; the manager that delivers
    // the positions is created either way.
    if (LocationManager::locationServicesEnabled(choices))
        LocationManager::create(choices)->requestWhenInUseAuthorization();
    locationManager_ = LocationManager::create(choices);
    locationManager_->setDelegate(std::weak_ptr<platform::location::LocationManagerDelegate>(self()));
    locationManager_->setDesiredAccuracy(-1);
    locationManager_->startUpdatingLocation();

    // The order of building matters: the map container is measured from the tab row, and the
    // legend from the container's frame.
    buildTabs(contentTop());
    mapContainerView_ = std::make_shared<platform::ui::View>(mapContainerFrame());
    mapContainerView_->setClipsToBounds(true);
    view()->addSubview(mapContainerView_);
    buildSettingsPanel();
    const auto container = mapContainerView_->frame();
    // The legend is a strip over the container's lower edge, not below it: a container ending at
    // 500 gets a legend from 440 to 500.
    legendView_ = std::make_shared<platform::ui::View>(
        Rect(0, container.maxY() - legendHeight_, container.width(), legendHeight_));
    legendView_->setBackgroundColor(platform::ui::Color::clear());
    view()->addSubview(legendView_);
    // The settings panel lies over the map and the legend when it slides down.
    view()->bringSubviewToFront(mapSettings_.get());

    std::weak_ptr<TrafficViewController> weak = self();
    auto cog = platform::ui::Image::named("traffic_cog_icon.png");
    if (cog) cog = cog->withRenderingMode(platform::ui::ImageRenderingMode::AlwaysTemplate);
    navigationItem().setRightBarButtonItem(platform::ui::BarButtonItem::withImage(
        cog, platform::ui::BarButtonItem::Style::Plain, [weak](platform::ui::BarButtonItem&) {
            if (auto screen = weak.lock()) screen->openMapSettings();
        }));
    // Taps on the screen's view end in closeMapSettings, which does nothing while the panel is
    // already out of sight.
    auto closer = std::make_shared<platform::ui::TapGestureRecognizer>([weak](platform::ui::GestureRecognizer&) {
        if (auto screen = weak.lock()) screen->closeMapSettings();
    });
    // The panel's controls, the tabs and the map keep their touches.
    closer->setCancelsTouchesInView(false);
    // Lets the tap be recognised alongside other gestures, such as those of the map, instead of
    // competing with them.
    closer->shouldRecognizeSimultaneously = [](platform::ui::GestureRecognizer&, platform::ui::GestureRecognizer&) {
        return true;
    };
    view()->addGestureRecognizer(closer);

    futureSelected_ = isLooping_ = alertActive_ = false;
    activeLayer_ = nullptr;
    // Must be null before takeLists runs below, because takeLists searches for the overlay only
    // while this pointer is empty.
    trafficIncidentsOverlay_ = nullptr;
    // Marks that no place is known. setupOverlays tests for this value, so it too has to be set
    // before takeLists is called.
    lastTrafficIncidentsLocation_ = {kNoIncidentsLocation, kNoIncidentsLocation};

    kzjSDK_ = store().engines().kzjSDKtraffic();
    // The engines may not have been set up yet, so this sets them up and asks once more. The
    // answer can still be null, which is why later uses of kzjSDK_ are guarded.
    if (!kzjSDK_) {
        store().engines().setupKZJ();
        kzjSDK_ = store().engines().kzjSDKtraffic();
    }
    auto map = kzjSDK_ ? kzjSDK_->mapSDKView() : nullptr;
    // The map lies inside the container, so its frame starts at 0, 0 and takes just the
    // container's size.
    if (map) map->setFrame(Rect(0, 0, container.width(), container.height()));

    // Covers lists that are there already; the observer below covers those that come later.
    takeLists();
    // The engine answers its lists after the engines are made: take them when they come.
    listsObserver_ = notifications::observe(notifications::kLayersListUpdated, [weak](const platform::Notification&) {
        // The overlay list follows the layer list within the same engine update.
        platform::dispatchMain([weak] {
            // hadLayers is read before takeLists replaces the pointers, so the tab is chosen again
            // only if the flow layer was missing until now. Choosing it at each update would put
            // the slider back to the layer's own transparency. When the view is in no window, the
            // choice is left to viewWillAppear.
            auto screen = weak.lock();
            if (!screen) return;
            const bool hadLayers = screen->trafficLayer_ != nullptr;
            screen->takeLists();
            if (!hadLayers && screen->activeLayerType_ >= 0 && screen->view()->window())
                screen->setActiveTab(screen->activeLayerType_);
        });
    });

    // Needs the slider from buildSettingsPanel, because setMapType also works out a transparency
    // from it.
    setMapType(0);
    transparencySlider_->setValue(transparencySlider_->maximumValue());
    setTransparencyValue(100);
    if (auto engine = engineMap()) {
        engine->setUserTrackingMode(1);
        engine->setShowsUserLocation(true);
    }
    // Lets the first position that reaches receiveUserLocation move the map, unless a drag or
    // leaving the screen cancels this beforehand.
    mapMode_ = kMapModeFollowOnce;
    if (kzjSDK_) {
        // The stored place gives the map a starting region before any position has arrived.
        const auto centre = store().weather().currentCoordinate();
        kzjSDK_->setRegion({centre.latitude, centre.longitude, 10.0, 10.0}, false);
        kzjSDK_->setPreferredUnits(0);
    }
    mapContainerView_->setHidden(true);
    if (map) mapContainerView_->addSubview(map);
}

// Looks the three layers up afresh at each call, so their pointers follow the engine's current
// list. The overlay is treated differently: once found it is kept and the rest is skipped, which
// leaves its place and its on or off state alone.
void TrafficViewController::takeLists() {
    const auto& layers = store().engines().layersArray();
    trafficLayer_ = layerWithID(layers, engine::gKZJSDK_LayerTrafficFlow);
    trafficRadarLayer_ = layerWithID(layers, engine::gKZJSDK_LayerTrafficFlowAndRadarConus);
    trafficWeatherLayer_ = layerWithID(layers, engine::gKZJSDK_LayerTrafficFlowAndRoadWeather);
    if (trafficIncidentsOverlay_) return;
    setupOverlays();
    // A switch turned on before the engine listed its overlays had nothing to turn on: the
    // overlay takes the switch's state once it is known, while the screen shows (leaving and
    // coming back hand it over as well).
    if (view()->window()) showIncidentsAsSwitched();
}

void TrafficViewController::buildTabs(double top) {
    std::vector<std::string> titles;
    for (int index = 0; index < kNumTabs; ++index) titles.push_back(numberedText("label_traffic_tab_%ld", index));
    // The underline's frame is worked out here from activeLayerType_, so that field must be set
    // before the tabs are built.
    ScreenTabStrip::Layout layout{Rect(0, top, view()->bounds().width(), tabHeight_), tabWidth_, tabHeight_,
                                  activeTabBarFrame(), [this](int tab) { return frameForTab(tab); }};
    std::weak_ptr<TrafficViewController> weak = self();
    tabStrip_ = ScreenTabStrip(*view(), layout, titles, *uiMode(), [weak](int tab) {
        if (auto screen = weak.lock()) screen->onTabClick(tab);
    });
}

void TrafficViewController::buildSettingsPanel() {
    const double panel = view()->bounds().width();
    const double inner = panel - 32;
    // A provisional frame: the real height is known only after the controls are laid out, and the
    // end of this method replaces it.
    mapSettings_ = std::make_shared<platform::ui::View>(Rect(0, kPanelHiddenHeight, panel, kPanelHiddenHeight));
    // Opaque: open, it lies over the tab row, whose titles and underline would show
    // through a see-through panel and run into its own controls.
    mapSettings_->setBackgroundColor(platform::ui::Color::rgba(0, 0, 0, 1));
    std::weak_ptr<TrafficViewController> weak = self();
    // Turns a member function into a control handler. The handler holds the screen weakly and
    // calls the method only while the screen still exists, so the panel's controls do not keep
    // their own owner alive.
    auto on = [weak](void (TrafficViewController::*method)()) {
        return [weak, method](platform::ui::Control&) {
            if (auto screen = weak.lock()) ((*screen).*method)();
        };
    };

    transparencyLabel_ = panelLabel(Rect(16, 16, inner, 21), "label_traffic_settings_transparency");
    transparencySlider_ = std::make_shared<platform::ui::Slider>(Rect(16, 45, inner, 34));
    transparencySlider_->addTarget(on(&TrafficViewController::transparencySliderChanged),
                                   platform::ui::ControlEventValueChanged);
    accidentsLabel_ = panelLabel(Rect(16, 95, inner, 31), "label_traffic_settings_accidents");
    // The switch ends at x = inner: on a view 320 wide, inner is 288 and the switch covers 237 to
    // 288.
    accidentsSwitch_ = std::make_shared<platform::ui::Switch>(Rect(inner - 51, 95, 51, 31));
    accidentsSwitch_->addTarget(on(&TrafficViewController::accidentsSwitchChanged),
                                platform::ui::ControlEventValueChanged);
    // showIncidentsAsSwitched reads the switch itself, so this is the state the overlay gets until
    // the user changes it.
    accidentsSwitch_->setOn(false);
    mapTypeLabel_ = panelLabel(Rect(16, 158, inner, 21), "label_traffic_settings_map_type");
    // The segments follow the numbering of the labels, which differs from the engine's map type
    // values; mapTypeForSegment translates between the two.
    mapTypeControl_ = std::make_shared<platform::ui::SegmentedControl>(
        std::vector<std::string>{numberedText("label_traffic_map_type_%ld", 0),
                                 numberedText("label_traffic_map_type_%ld", 1),
                                 numberedText("label_traffic_map_type_%ld", 2)},
        Rect(16, 187, inner, 31));
    mapTypeControl_->setTintColor(platform::ui::Color::white());
    mapTypeControl_->setBackgroundColor(platform::ui::Color::clear());
    mapTypeControl_->setSelectedSegmentIndex(0);
    mapTypeControl_->addTarget(on(&TrafficViewController::mapTypeControlChanged),
                               platform::ui::ControlEventValueChanged);
    // A braced list needs one element type, hence the conversions to View pointers. The order
    // counts for the switch: it overlaps the wide label beside it and is added later, so it lies
    // above.
    for (const std::shared_ptr<platform::ui::View>& control :
         {std::shared_ptr<platform::ui::View>(transparencyLabel_),
          std::shared_ptr<platform::ui::View>(transparencySlider_),
          std::shared_ptr<platform::ui::View>(accidentsLabel_), std::shared_ptr<platform::ui::View>(accidentsSwitch_),
          std::shared_ptr<platform::ui::View>(mapTypeLabel_), std::shared_ptr<platform::ui::View>(mapTypeControl_)})
        mapSettings_->addSubview(control);
    // Out of sight above the screen until the cog opens it: wholly above, since nothing
    // here covers the top of the screen the way a phone's navigation bar would.
    const double height = mapTypeControl_->frame().maxY() + 16;
    // The last control is laid out from 187 to 218, which makes the panel 234 high and puts it at
    // y = -234. A negative y is how the open and close methods recognise a hidden panel.
    mapSettings_->setFrame(Rect(0, -height, panel, height));
    view()->addSubview(mapSettings_);
}

// ---------------------------------------------------------------------------------------
// Appearance

void TrafficViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    std::weak_ptr<TrafficViewController> weak = self();
    // The map view belongs to the shared engine, so the recogniser is added at each appearance and
    // taken off in viewDidDisappear. The two must stay paired, or recognisers would pile up on the
    // map.
    if (auto map = kzjSDK_ ? kzjSDK_->mapSDKView() : nullptr) {
        panGestureRecognizer_ =
            std::make_shared<platform::ui::PanGestureRecognizer>([weak](platform::ui::GestureRecognizer& recognizer) {
                // The start of a drag is enough to stop following; the later states of the same
                // gesture would just repeat it.
                if (recognizer.state() != platform::ui::GestureRecognizer::State::Began) return;
                if (auto screen = weak.lock()) screen->didDragMap();
            });
        // The map's own panning goes on meanwhile.
        panGestureRecognizer_->shouldRecognizeSimultaneously = [](platform::ui::GestureRecognizer&,
                                                                  platform::ui::GestureRecognizer&) { return true; };
        panGestureRecognizer_->setCancelsTouchesInView(false);
        map->addGestureRecognizer(panGestureRecognizer_);
    }
    // Lasts until viewDidDisappear resets it, so positions that come while the screen is away do
    // not move its map.
    userLocationObserver_ = notifications::observe(notifications::kDidUpdateUserLocation,
                                                   [weak](const platform::location::Coordinate& position) {
                                                       if (auto screen = weak.lock())
                                                           screen->receiveUserLocation(position);
                                                   });
    // On a first run the engine selects the station's location once its look-up has
    // answered, often while the screen is shown, and its map then jumps to that location at
    // its own zoom: the screen takes its own place and zoom back once the engine is done.
    if (kzjSDK_)
        engineLocationObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
            engine::gLocationDidChangedNotification, &kzjSDK_->context()->settings(),
            [weak](const platform::Notification&) {
                platform::dispatchMain([weak] {
                    // The screen may have disappeared between the notification and this call. Its
                    // observer has been reset by then, and the zoom is skipped.
                    if (auto screen = weak.lock(); screen && screen->engineLocationObserver_.isActive())
                        screen->zoomToUserLocation();
                });
            },
            platform::NotificationCenter::Delivery::MainQueue);
    if (activeLayerType_ == -1) {
        // setActiveTab goes first because it sets the slider from the layer's transparency, and
        // setMapType then sends the slider's value to the engine.
        setActiveTab(0);
        setMapType(0);
    } else {
        // Leaving cleared the engine's active layer (the weather screen shares it): the
        // chosen tab takes its layer back, or the map would show no flow under its title.
        setActiveTab(activeLayerType_);
    }

    // The screen is the banner's delegate: the two adView methods show the banner after a
    // successful load and hide it after a failed one.
    createFootBannerAd(stationAdConfiguration(&Provider::trafficAdConfiguration),
                       std::weak_ptr<platform::ads::BannerViewDelegate>(self()));
}

void TrafficViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    analytics::sendScreenView("Traffic");
    // viewWillDisappear turned the overlay off in the engine, so it gets the switch's state back
    // here.
    showIncidentsAsSwitched();
    // updateLegendView only adds a view, so the old legend has to go first or two would lie on top
    // of each other.
    clearLegendsSubview();
    updateLegendView();
    // An open panel is out of sight again.
    auto frame = mapSettings_->frame();
    // A y of 0 or more means the panel was left open. It is moved back at once, without the slide.
    if (frame.y() >= 0) {
        frame.origin.y = -frame.height();
        mapSettings_->setFrame(frame);
    }
    if (auto engine = engineMap()) engine->setShowsUserLocation(true);
    zoomToUserLocation();
}

void TrafficViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    // Turned off in the engine alone: the switch keeps its position, from which viewDidAppear
    // restores the overlay.
    if (kzjSDK_ && trafficIncidentsOverlay_) kzjSDK_->setStateForOverlay(trafficIncidentsOverlay_, false);
    if (kzjSDK_) kzjSDK_->refreshMapView();
    // The traffic map's callout: its engine's close request.
    if (kzjSDK_)
        platform::NotificationCenter::defaultCenter().post(engine::gCloseCalloutNotificationName,
                                                           &kzjSDK_->context()->settings());
}

void TrafficViewController::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    // Ends a pending first-position move too, so a position that comes after the return does not
    // shift the map by itself.
    cancelFollowMe();
    if (panGestureRecognizer_) {
        if (auto map = kzjSDK_ ? kzjSDK_->mapSDKView() : nullptr)
            map->removeGestureRecognizer(panGestureRecognizer_.get());
        panGestureRecognizer_.reset();
    }
    // Dropping the two handles ends the observations that viewWillAppear started; it makes new
    // ones next time.
    userLocationObserver_.reset();
    engineLocationObserver_.reset();
    // The engine's active layer is shared with the weather screen: its radar page starts bare.
    if (kzjSDK_) kzjSDK_->selectActiveLayer(nullptr);
}

void TrafficViewController::updateUI() {
    BaseViewController::updateUI();
    // Before viewDidLoad has made the container there is nothing to lay out.
    if (!mapContainerView_) return;
    // The container goes first, since its height depends on the banner and both the map and the
    // legend are measured from it.
    mapContainerView_->setFrame(mapContainerFrame());
    const auto container = mapContainerView_->frame();
    if (auto map = kzjSDK_ ? kzjSDK_->mapSDKView() : nullptr)
        map->setFrame(Rect(0, 0, container.width(), container.height()));
    legendView_->setFrame(Rect(0, container.maxY() - legendHeight_, container.width(), legendHeight_));
    tabStrip_.applyTheme(*uiMode());
}

// ---------------------------------------------------------------------------------------
// Geometry

Rect TrafficViewController::frameForTab(int tab) {
    // Falls back to the view's width while there is no tab row to measure.
    const double row = tabsView() ? tabsView()->frame().width() : view()->bounds().width();
    double x = 0;
    // The middle tab is centred and the last one ends at the right edge, so a rounded-up width
    // makes neighbours overlap slightly instead of running off the row. With a row of 320 and tabs
    // of 107 the tabs start at 0, 106.5 and 213.
    if (tab == 1) x = row * 0.5 - tabWidth_ * 0.5;
    if (tab == 2) x = row - tabWidth_;
    return Rect(x, 0, tabWidth_, tabHeight_);
}

Rect TrafficViewController::activeTabBarFrame() const {
    // Values other than 1 and 2 give 0, including the -1 from before the first choice, so the
    // underline starts beneath the first tab. With the heights 60 and 4 its y is 56.
    const double x = activeLayerType_ == 1 ? tabWidth_ : activeLayerType_ == 2 ? 2 * tabWidth_ : 0;
    return Rect(x, tabHeight_ - activeBarHeight_, tabWidth_, activeBarHeight_);
}

Rect TrafficViewController::mapContainerFrame() {
    const auto bounds = view()->bounds();
    // With the tab row at 64 the map starts at 124, and a view 568 high leaves it 444 without a
    // banner.
    const double top = tabsView()->frame().y() + tabHeight_;
    double height = bounds.height() - top;
    // The banner takes its room only while it exists and is visible, so this frame must be worked
    // out again after the banner changes; updateUI does that.
    if (bannerAdView() && !bannerAdView()->isHidden()) height -= kBannerHeight;
    return Rect(0, top, bounds.width(), height);
}

// ---------------------------------------------------------------------------------------
// Layers and legend

void TrafficViewController::onTabClick(int tag) {
    setActiveTab(tag);
}

void TrafficViewController::setActiveTab(int index) {
    // Stored first because activeTabBarFrame reads it on the next line.
    activeLayerType_ = index;
    activeTabBar()->setFrame(activeTabBarFrame());
    // The result is null while the engine has not listed that layer. The engine then gets no
    // active layer, and the list observer calls this method again once the layers come.
    activeLayer_ = index == 2 ? trafficWeatherLayer_ : index == 1 ? trafficRadarLayer_ : trafficLayer_;
    if (kzjSDK_) kzjSDK_->selectActiveLayer(activeLayer_);
    // Comes after the engine has its layer, because the transparency set in there goes to
    // whichever layer is active.
    updateActiveLayer();
}

void TrafficViewController::updateActiveLayer() {
    // The layer keeps its configured transparency; the slider, an opacity control, shows
    // the same value, so the two agree from the start.
    if (activeLayer_) {
        // Limited to 100 so that the slider value cannot turn negative. A transparency of 30 puts
        // the slider at 0.7 and sends 30 to the engine.
        const auto transparency = std::min<std::uint32_t>(activeLayer_->getTransparency(), 100);
        transparencySlider_->setValue((100.0 - transparency) / 100.0);
        setTransparencyValue(transparency);
        currentLayerHasPast_ = activeLayer_->hasPast();
        currentLayerHasFuture_ = activeLayer_->hasFuture();
    } else {
        // Without a layer the slider keeps its position; only the past and future flags are
        // cleared.
        currentLayerHasPast_ = currentLayerHasFuture_ = false;
    }
    futureSelected_ = false;
    clearLegendsSubview();
    updateLegendView();
}

void TrafficViewController::clearLegendsSubview() {
    // The list is copied because removeFromSuperview changes the view's own list during the loop.
    // Legends are told by their class name, so other subviews stay.
    const auto subviews = legendView_->subviews();
    for (const auto& subview : subviews)
        if (subview->className() == "CustomLegend") subview->removeFromSuperview();
}

void TrafficViewController::updateLegendView() {
    if (!kzjSDK_) return;
    // The legend depends on both the layer and the units. There may be none, and the strip then
    // stays empty, as callers have cleared it before.
    auto legend = kzjSDK_->getLegendViewForLayerUnitPreferences(activeLayer_, currentUnits_);
    if (!legend) return;
    auto frame = legend->frame();
    // Centres the legend in the map's width and leaves its y alone: 200 wide in a container of
    // 320, it starts at 60.
    frame.origin.x = mapContainerView_->frame().width() * 0.5 - frame.width() * 0.5;
    legend->setFrame(frame);
    legendView_->addSubview(legend);
    legendView_->setNeedsLayout();
}

// ---------------------------------------------------------------------------------------
// Transparency and map type

std::uint32_t TrafficViewController::transparencyFromSlider() const {
    // The slider shows opacity while the engine takes transparency, so the value is turned round:
    // 0.754 is rounded up to 76 and gives 24. The clamp comes before the cast because converting a
    // negative double to an unsigned type is undefined.
    const double opacity = std::ceil(transparencySlider_->value() * 100);
    return static_cast<std::uint32_t>(std::clamp(100.0 - opacity, 0.0, 100.0));
}

void TrafficViewController::transparencySliderChanged() {
    setTransparencyValue(transparencyFromSlider());
}

// The value reaches whichever layer is active in the engine, so a layer has to be selected first;
// setActiveTab keeps that order.
void TrafficViewController::setTransparencyValue(std::uint32_t transparency) {
    if (kzjSDK_) kzjSDK_->setTransparencyForActiveLayer(transparency);
}

std::uint32_t TrafficViewController::mapTypeForSegment(int segment) {
    // Segments 1 and 2 are swapped: the second gives type 2 and the third type 1. Other values, a
    // negative index among them, fall back to 0.
    return segment == 1 ? 2 : segment == 2 ? 1 : 0;
}

int TrafficViewController::numberOfComponentsInPickerView(platform::ui::PickerView&) {
    return 1;
}

int TrafficViewController::pickerViewNumberOfRowsInComponent(platform::ui::PickerView&, int) {
    // One row for each map type, numbered like the segments of the settings panel.
    return 3;
}

double TrafficViewController::pickerViewRowHeightForComponent(platform::ui::PickerView&, int) {
    return kMapTypePickerRowHeight;
}

double TrafficViewController::pickerViewWidthForComponent(platform::ui::PickerView&, int) {
    return kMapTypePickerComponentWidth;
}

std::shared_ptr<platform::ui::View> TrafficViewController::pickerViewViewForRowForComponentReusingView(
    platform::ui::PickerView&, int row, int, std::shared_ptr<platform::ui::View>) {
    // Makes a new label for each request and ignores the view offered for reuse, so no state of
    // another row can show through.
    auto label =
        std::make_shared<platform::ui::Label>(Rect(0, 0, kMapTypePickerComponentWidth, kMapTypePickerRowHeight));
    label->setBackgroundColor(platform::ui::Color::clear());
    label->setTextColor(platform::ui::Color::white());
    label->setTextAlignment(platform::ui::TextAlignment::Center);
    label->setFont(platform::ui::Font("OpenSans", 18));
    label->setText(numberedText("label_traffic_map_type_%ld", row));
    return label;
}

void TrafficViewController::pickerViewDidSelectRowInComponent(platform::ui::PickerView&, int row, int) {
    // Rows carry the same labels in the same order as the segments, so the same translation
    // applies.
    setMapType(mapTypeForSegment(row));
}

void TrafficViewController::mapTypeControlChanged() {
    setMapType(mapTypeForSegment(mapTypeControl_->selectedSegmentIndex()));
}

void TrafficViewController::setMapType(std::uint32_t mapType) {
    mapType_ = mapType;
    if (auto engine = engineMap()) engine->setMapType(static_cast<int>(mapType));
    // Sends the slider's transparency again after the type has changed. This reads the slider, so
    // the method cannot run before buildSettingsPanel.
    setTransparencyValue(transparencyFromSlider());
}

// ---------------------------------------------------------------------------------------
// Settings panel

void TrafficViewController::slidePanelTo(double y) {
    auto frame = mapSettings_->frame();
    frame.origin.y = y;
    // The frame is prepared outside and assigned inside the block, since changes made within the
    // block are the ones that are animated.
    platform::ui::View::animate(kPanelAnimationSeconds, [this, frame] { mapSettings_->setFrame(frame); });
}

void TrafficViewController::openMapSettings() {
    // Works as a toggle: a hidden panel slides down to the top of the tab row and covers it, and
    // an open one goes back up by its own height.
    if (mapSettings_->frame().y() < 0)
        slidePanelTo(tabsView()->frame().y());
    else
        slidePanelTo(-mapSettings_->frame().height());
}

void TrafficViewController::closeMapSettings() {
    // The check keeps a tap from starting an animation for a panel that is already hidden.
    if (mapSettings_->frame().y() >= 0) slidePanelTo(-mapSettings_->frame().height());
}

void TrafficViewController::accidentsSwitchChanged() {
    accidentsSwitchOn_ = accidentsSwitch_->isOn();
    showIncidentsAsSwitched();
}

// Takes the state straight from the switch, so it can be called again at will: after a change, on
// appearing, or when the overlay arrives late. Until engine and overlay both exist it does
// nothing.
void TrafficViewController::showIncidentsAsSwitched() {
    if (kzjSDK_ && trafficIncidentsOverlay_ && accidentsSwitch_)
        kzjSDK_->setStateForOverlay(trafficIncidentsOverlay_, accidentsSwitch_->isOn());
}

// ---------------------------------------------------------------------------------------
// Incidents and location

void TrafficViewController::setupOverlays() {
    // Stops at the first match. If there is none the pointer stays null, and takeLists searches
    // again at the next list update.
    for (const auto& overlay : store().engines().overlaysArray()) {
        if (!overlay || overlay->getID() != engine::gKZJSDK_OverlayTrafficIncidents) continue;
        trafficIncidentsOverlay_ = overlay;
        // The engine's lists may arrive after the screen has chosen its place: the incidents
        // are searched there, the built-in starting point only while no place is known.
        if (lastTrafficIncidentsLocation_.first != kNoIncidentsLocation)
            trafficIncidentsOverlay_->setLocation(lastTrafficIncidentsLocation_.first,
                                                  lastTrafficIncidentsLocation_.second);
        else
            trafficIncidentsOverlay_->setLocation(static_cast<double>(38.89f), static_cast<double>(-77.05f));
        trafficIncidentsOverlay_->setRadius(50);
        return;
    }
}

void TrafficViewController::setTrafficIncidentsLocation(double latitude, double longitude) {
    const platform::location::Coordinate last{lastTrafficIncidentsLocation_.first,
                                              lastTrafficIncidentsLocation_.second};
    // The distance is measured from the last accepted place, not the last reported one, so small
    // moves add up until they pass the step. Shorter moves leave the search where it is.
    if (Util::getDistanceBetweenLocation1(last, {latitude, longitude}) <= kIncidentsStepMetres) return;
    // Kept even while there is no overlay: setupOverlays hands it over once the overlay is listed.
    lastTrafficIncidentsLocation_ = {latitude, longitude};
    if (trafficIncidentsOverlay_) trafficIncidentsOverlay_->setLocation(latitude, longitude);
}

double TrafficViewController::zoomSpan() const {
    // At zoom level 14, with tiles 256 wide, the full 360 degrees are 256 * 16384 = 4194304 wide.
    // A container 320 wide therefore spans about 0.0275 degrees.
    return mapContainerView_->frame().width() * 360.0 / (256.0 * std::ldexp(1.0, 14));
}

void TrafficViewController::zoomToUserLocation() {
    if (!kzjSDK_) return;
    const double span = zoomSpan();
    auto engine = engineMap();
    // The coordinate is optional: it is empty without an engine or while the engine knows no user
    // position, and the stored place is used instead.
    if (auto user = engine ? engine->userLocationCoordinate() : std::nullopt) {
        kzjSDK_->setRegion({user->first, user->second, 0, span}, true);
        setTrafficIncidentsLocation(user->first, user->second);
    } else {
        // Without a fix the map shows the stored place: the incidents are searched there too,
        // not around the overlay's built-in starting point far away from it.
        const auto centre = store().weather().currentCoordinate();
        kzjSDK_->setRegion({centre.latitude, centre.longitude, 0, span}, false);
        setTrafficIncidentsLocation(centre.latitude, centre.longitude);
    }
    // Done last, so the map stays on the region just set and does not go on following the user.
    if (engine) engine->setUserTrackingMode(0);
}

void TrafficViewController::receiveUserLocation(const platform::location::Coordinate& position) {
    // From the first position on the map has a place to show, so the container is revealed here.
    mapContainerView_->setHidden(false);
    setTransparencyValue(transparencyFromSlider());
    // Moves the map for one position at most per request, using the same span as
    // zoomToUserLocation.
    if (mapMode_ == kMapModeFollowOnce && kzjSDK_) {
        kzjSDK_->setRegion({position.latitude, position.longitude, 0, zoomSpan()}, true);
        setTrafficIncidentsLocation(position.latitude, position.longitude);
    }
    // Whatever the mode was, it ends as none, so later positions do not pull the map away from
    // where the user has moved it.
    mapMode_ = kMapModeNone;
    if (auto engine = engineMap()) engine->setUserTrackingMode(0);
    updateMapMode();
}

void TrafficViewController::didDragMap() {
    cancelFollowMe();
}

void TrafficViewController::cancelFollowMe() {
    // With the mode at none, a position that arrives after a drag no longer recentres the map.
    setMapMode(kMapModeNone);
}

void TrafficViewController::setMapMode(std::int32_t mode) {
    mapMode_ = mode;
    updateMapMode();
}

void TrafficViewController::updateMapMode() {
    // The engine is told only when following ends; other modes change nothing here.
    if (mapMode_ != kMapModeNone) return;
    if (auto engine = engineMap()) engine->setUserTrackingMode(0);
}

void TrafficViewController::locationManagerDidUpdateLocations(
    platform::location::LocationManager& manager, const std::vector<platform::location::Location>& locations) {
    // Needed before back(), which is undefined on an empty list.
    if (locations.empty()) return;
    const auto& location = locations.back();
    const double age = std::chrono::duration<double>(platform::now() - location.timestamp).count();
    // A fix that is too old is dropped before the manager is stopped, so updates go on and a
    // fresher one can still come.
    if (age > kMaximumFixAgeSeconds) return;
    // One recent fix is enough, and no more are requested after it.
    manager.stopUpdatingLocation();
    store().weather().setCurrentCoordinate(location.coordinate);
    // The callback captures the store's pointer and not the screen, so the name can be saved after
    // the screen has gone. A failed look-up, or one without a name, leaves the stored name as it
    // was.
    store().weather().getLocationfromLat(
        static_cast<float>(location.coordinate.latitude), static_cast<float>(location.coordinate.longitude),
        [store = context()->storePointer()](platform::Result<std::optional<std::string>> place) {
            if (place && *place) store->weather().setCurrentLocation(*place);
        });
}

void TrafficViewController::locationManagerDidFailWithError(platform::location::LocationManager& manager,
                                                            const platform::Error&) {
    manager.stopUpdatingLocation();
    // No position may ever come to reveal the map, so a failure reveals it as well, and the user
    // sees the stored place.
    mapContainerView_->setHidden(false);
    setTransparencyValue(transparencyFromSlider());
}

void TrafficViewController::adViewDidReceiveAd(platform::ads::BannerView&) {
    showBannerAd(true);
}

void TrafficViewController::adViewDidFailToReceiveAd(platform::ads::BannerView&, const platform::Error&) {
    // A failed load hides the banner, and mapContainerFrame counts its height only while it is
    // visible.
    showBannerAd(false);
}

}  // namespace app
