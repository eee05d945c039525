#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/foundation/layers/KZJMultiLayer.hpp"
#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/foundation/localization/KZJLocaleHandler.hpp"
#include "engine/foundation/settings/SectionLists.hpp"
#include "engine/foundation/settings/XMLParsableObject.hpp"

namespace engine {

class KZJSettings;

/// The map-layers section: the raster layer list from "RasterLayers" (every entry a
/// multi-layer; a stand-alone Layer is wrapped in one) and the basemap list from
/// "BasemapLayers", each element replacing the list an earlier one built. The user's
/// per-layer choices are kept in the user defaults under "RasterLayers".
class KZJLayersSettings : public XMLParsableObject, public LayerListSource {
public:
    explicit KZJLayersSettings(KZJSettings& settings) : settings_(settings) {}

    static bool canProcessTag(std::string_view name) { return name == "RasterLayers"; }
    bool isProcessingXML() const override { return inRasterLayersTag_ || inBasemapLayers_; }
    void loadFromDefaults(platform::UserDefaults& defaults) override;
    void saveToDefaults(platform::UserDefaults& defaults) override;
    void resetReadingState() override;

    const std::vector<std::shared_ptr<KZJMultiLayer>>& layersArray() const override { return layersArray_; }
    std::vector<std::shared_ptr<KZJMultiLayer>>& layersArray() { return layersArray_; }
    const std::vector<std::shared_ptr<KZJLayer>>& basemapLayers() const override { return basemapLayers_; }

    /// The key of a layer's stored choices: the cache names of its sublayers that are not
    /// basemaps, each but the one at list position 0 preceded by "-"; empty without sublayers.
    static std::string userDefaultsKeyForLayer(const KZJMultiLayer& layer);
    /// Whether the text is one of the multi-layer definition ids the engine knows.
    static bool validateMultiLayerDefinitionId(std::string_view id);

    void didStartElement(platform::xml::XmlParser& parser, std::string_view name,
                         const platform::xml::XmlAttributes& attributes) override;
    void foundCharacters(platform::xml::XmlParser& parser, std::string_view text) override;
    void didEndElement(platform::xml::XmlParser& parser, std::string_view name) override;

private:
    void startLayer();
    bool applyEntryText(std::string_view node, std::string_view text);
    bool applyAdditionalOverlayText(std::string_view node, std::string_view text);
    void applyLayerText(std::string_view node, std::string_view text);
    void endLayer();
    void endMultiLayer();
    void appendEntry(std::shared_ptr<KZJMultiLayer> entry);
    void openLocaleCollection();
    void closeLocaleCollection();

    KZJSettings& settings_;
    std::vector<std::shared_ptr<KZJMultiLayer>> layersArray_;
    std::vector<std::shared_ptr<KZJLayer>> basemapLayers_;

    std::string currentNodeName_;
    std::string currentLayerDefinitionId_;
    bool inRasterLayersTag_ = false;
    std::shared_ptr<KZJLayer> tempLayer_;
    bool inLayerTag_ = false;
    std::shared_ptr<KZJMultiLayer> tempMultiLayer_;
    bool inMultiLayer_ = false;
    bool inAdditionalOverlays_ = false;
    bool inBasemapLayers_ = false;
    bool isDefaultLayer_ = false;
    std::optional<std::string> tempAddOverlayParameterName_;
    // Counts across all documents, so additional overlays keep distinct names.
    std::int32_t additionalOverlayCount_ = 0;
    std::shared_ptr<KZJOverlay> tempAddOverlay_;
    bool localeCollectionOpen_ = false;
    /// The language versions of the texts of the element being read.
    KZJLocaleHandler localeStrings_;
};

}  // namespace engine
