#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/foundation/localization/KZJLocaleHandler.hpp"
#include "engine/foundation/settings/SectionLists.hpp"
#include "engine/foundation/settings/XMLParsableObject.hpp"

namespace engine {

class KZJSettings;

/// The "Overlays" section: the geo-feature overlays in named groups, and the user's
/// per-overlay choices under the user-defaults key "Overlays". The first Overlays element
/// of each document empties the groups, so the last document with such an element decides
/// the overlays; within a document they accumulate.
class KZJOverlaysSettings : public XMLParsableObject, public OverlayListSource {
public:
    /// One group of overlays, in the order they were added.
    struct OverlayGroup {
        std::string title;
        std::vector<std::shared_ptr<KZJOverlay>> overlays;
    };
    static constexpr const char* kDefaultGroup = "default";
    static constexpr const char* kAdditionalGroup = "additionalGroup";
    /// Most overlays kept; later ones are left out with a log line. A station offers tens.
    static constexpr std::size_t kMaxOverlays = 500;

    explicit KZJOverlaysSettings(KZJSettings& settings) : settings_(settings) {}

    static bool canProcessTag(std::string_view name) { return name == "Overlays"; }
    bool isProcessingXML() const override { return inOverlaysTag_; }
    void loadFromDefaults(platform::UserDefaults& defaults) override;
    void saveToDefaults(platform::UserDefaults& defaults) override;
    void resetReadingState() override;

    /// Appends the overlay to the group, creating the group when it does not exist.
    void addOverlay(std::shared_ptr<KZJOverlay> overlay, const std::string& group);
    /// Every overlay, group after group in the order the groups were created, each group in
    /// its own order. Adapters address overlays by their index in this list.
    std::vector<std::shared_ptr<KZJOverlay>> overlaysArray() const override;
    /// The groups in creation order; overlays without a group title are in "default".
    const std::vector<OverlayGroup>& activeOverlays() const { return activeOverlays_; }
    /// Group titles read from Title elements, in the order their Overlays elements ended.
    const std::vector<std::string>& overlaysGroupsTitles() const { return overlaysGroupsTitles_; }
    /// Options read from a GlobalStormCellsOptions element; null until one is read.
    const std::shared_ptr<KZJOverlayExcludeOptions>& globalStormCellOptions() const { return globalStormCellOptions_; }

    void didStartElement(platform::xml::XmlParser& parser, std::string_view name,
                         const platform::xml::XmlAttributes& attributes) override;
    void foundCharacters(platform::xml::XmlParser& parser, std::string_view text) override;
    void didEndElement(platform::xml::XmlParser& parser, std::string_view name) override;

private:
    void applyOverlayText(std::string_view node, std::string_view text);
    void applyCategoryText(std::string_view node, std::string_view text);
    void applyExcludeOptionText(std::string_view node, std::string_view text);
    void endOverlay();
    void endCategory();
    /// Whether the cap is reached (logged once per settings).
    bool isFull();

    KZJSettings& settings_;
    std::vector<OverlayGroup> activeOverlays_;
    std::vector<std::string> overlaysGroupsTitles_;
    std::shared_ptr<KZJOverlayExcludeOptions> globalStormCellOptions_;

    bool inOverlaysTag_ = false;
    std::string currentNodeName_;
    std::optional<std::string> windSpeedAttribute_;
    std::shared_ptr<KZJOverlayExcludeOptions> tempOverlayExcludeOptions_;
    std::shared_ptr<KZJOverlayCategory> tempOverlayCategory_;
    std::shared_ptr<KZJOverlay> tempOverlay_;
    bool inGlobalStormCellsOptions_ = false;
    std::optional<std::string> parameterNameAttribute_;
    bool localeCollectionOpen_ = false;
    /// The language versions of the texts of the element being read.
    KZJLocaleHandler localeStrings_;
    bool overlayCapLogged_ = false;
};

}  // namespace engine
