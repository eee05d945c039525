#pragma once

#include <memory>
#include <vector>

#include "engine/foundation/layers/KZJLayer.hpp"

namespace engine {

/// The stack of layers shown as one map layer: the first sublayer is drawn on top, a
/// basemap appended at the end lies under the rest. Its own fields are the entry's display
/// data; the aggregated answers come from the working (non-basemap) sublayers.
class KZJMultiLayer : public KZJLayer {
public:
    std::vector<std::shared_ptr<KZJLayer>>& layers() { return layers_; }
    const std::vector<std::shared_ptr<KZJLayer>>& layers() const { return layers_; }

    bool isBasemap() const override;
    std::string definitionID() const override;
    bool hasFuture() const override;
    bool hasPast() const override;
    bool isShowLoop() const override;
    /// Its own value when not 0; otherwise adopts the last working sublayer's.
    std::uint32_t transparency() override;
    void setTransparency(std::uint32_t value) override;
    void setIsFutureActivated(bool value) override;
    double pollingTime() const override;
    bool containsType(const std::string& type) const override;
    bool containsValidTilvexID() const override;
    std::string cacheName() const override;
    std::shared_ptr<KZJOverlay> additionalOverlayAtType(std::int32_t type) const override;
    nlohmann::json settingsToSave() override;
    void loadSettingsFrom(const nlohmann::json& settings) override;
    std::string description() override;

private:
    std::vector<std::shared_ptr<KZJLayer>> workingLayers() const;
    bool everyWorkingLayer(bool (KZJLayer::*answer)() const) const;

    std::vector<std::shared_ptr<KZJLayer>> layers_;
};

}  // namespace engine
