#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "StationPaths.hpp"
#include "cli/demo/DemoService.hpp"
#include "cli/demo/DemoTileService.hpp"
#include "engine/context/KZJEngineContext.hpp"
#include "engine/datasources/KZJDataProviderProtocol.hpp"
#include "engine/foundation/layers/DataProviderConfiguration.hpp"
#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/geodata/drawing/GeoObjectsDrawer.hpp"
#include "engine/geodata/overlay/KZJGeoOverlayView.hpp"
#include "engine/geodata/overlay/KZJGeoOverlayViewController.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/map/MapView.hpp"
#include "support/FixedZoomMap.hpp"
#include "support/MainLoopTest.hpp"

namespace testing_support {

/// The demo tile service's feature URL of a layer (the zero tile of its newest frame).
class DemoFeatureProvider : public engine::KZJDataProviderProtocol {
public:
    std::string domain;
    void reloadAllData() override {}
    bool supportsZoomLevel(int) override { return true; }
    platform::Result<std::string> urlForRouteWithWaypoints(const std::vector<Waypoint>&, int, double, double,
                                                           bool) override {
        return platform::Error{"test", 1, "no routes here"};
    }
    UrlResult urlForLayer(const std::string&, const engine::KZJTilePosition&, const std::string&) override {
        return std::optional<std::string>();
    }
    std::vector<std::string> versionsForLayer(const std::string&) override { return {"20140520190000"}; }
    int maxZoomForLayer(const std::string&) override { return 20; }
    UrlResult urlForOverlay(engine::KZJOverlay& overlay, int) override {
        overlay.setTimestamp("20140520190000");
        return std::optional<std::string>(domain + "/tile/" + *overlay.tilvexID() + "/0/20140520190000/0/0/0.png?c=a");
    }
    bool isLayerSupported(const engine::KZJLayer&) override { return true; }
    bool isOverlaySupported(const engine::KZJOverlay&) override { return true; }
    bool isReady() override { return true; }
};

/// A 400-point map over the United States at zoom 3 with its geo overlay controller, whose
/// overlays load their features from the demo tile service on loopback.
class GeoOverlayMapTest : public MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        demo::DemoTileService::install(service_);
        ASSERT_TRUE(service_.start());
        provider_->domain = demo::DemoTileService::domain(service_);
        const auto engineRoot = tempDir_ / "engine";
        engine_ =
            engine::KZJEngineContext::create({engineRoot / "tiles", engineRoot / "data", engineRoot / "preferences"});
        auto environment = engine::KZJGeoOverlaysDataSource::Environment::forContext(engine_);
        environment.isConnectionEnabled = [] { return true; };
        environment.isOfflineMode = [this] { return offline_.load(); };
        environment.providerForType = [this](int) { return provider_; };
        controller_ = std::make_shared<engine::KZJGeoOverlayViewController>(settings_, environment);
        map_ = std::make_shared<platform::map::MapView>(platform::ui::Rect{{0, 0}, {400, 400}});
        map_->setRegion({{38, -98}, {30, 40}});
        controller_->setMapView(map_, zoom_);
    }
    void TearDown() override {
        controller_.reset();
        engine_.reset();
        service_.stop();
        MainLoopTest::TearDown();
    }

    /// An overlay of the data type whose features are the demo tile service's `layer`.
    std::shared_ptr<engine::KZJOverlay> overlay(std::int32_t type, const std::string& layer, bool decluttering) {
        auto o = std::make_shared<engine::KZJOverlay>();
        o->setOverlayID(type);
        o->setName("Overlay " + layer);
        o->setHasDecluttering(decluttering);
        auto config = std::make_shared<engine::DataProviderConfiguration>();
        config->setDataProviderType(engine::DataProviderConfiguration::kTileService);
        config->parameters()["tilvex30LayerId"] = layer;
        o->setDataProviderConfig(config);
        return o;
    }
    /// Switches the overlay on or off as the facade does, and waits until its objects are in.
    void switchOverlay(const std::shared_ptr<engine::KZJOverlay>& o, bool on) {
        o->setIsTurnedON(on ? engine::KZJOverlay::kStateOn : engine::KZJOverlay::kStateOff);
        platform::postNotification(platform::NotificationCenter::defaultCenter(), engine::gUpdateOverlay, &settings_,
                                   o);
        runUntil([] { return false; }, 0.05);
        controller_->dataSource()->waitUntilAllLoadsAreFinished();
        runUntil([] { return false; }, 0.05);
    }
    /// The objects the view's drawer of the family holds.
    std::size_t drawn(const std::string& objectClass) {
        auto drawer = controller_->geoOverlayView()->getGeoDrawerForKey(objectClass);
        return drawer ? drawer->geoObjects().size() : 0;
    }

    demo::DemoService service_{STATION_DEMO_DIR};
    /// The engine the overlays' managers belong to (their load rules read its settings).
    std::shared_ptr<engine::KZJEngineContext> engine_;
    engine::KZJSettings settings_;
    std::shared_ptr<DemoFeatureProvider> provider_ = std::make_shared<DemoFeatureProvider>();
    std::shared_ptr<FixedZoomMap> zoom_ = std::make_shared<FixedZoomMap>(3);
    std::shared_ptr<platform::map::MapView> map_;
    std::shared_ptr<engine::KZJGeoOverlayViewController> controller_;
    /// The offline mode of the engine the controller's data source asks.
    std::atomic<bool> offline_{false};
};

}  // namespace testing_support
