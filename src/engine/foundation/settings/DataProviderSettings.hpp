#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/foundation/layers/DataProviderConfiguration.hpp"
#include "engine/foundation/settings/XMLParsableObject.hpp"

namespace engine {

/// The "MapLayersConfiguration" section: for every layer and overlay definition id, the
/// data provider that serves it and the provider's parameters. Each such element replaces
/// all earlier definitions.
class DataProviderSettings : public XMLParsableObject {
public:
    static bool canProcessTag(std::string_view name) { return name == "MapLayersConfiguration"; }
    bool isProcessingXML() const override { return inConfigurationDefinitionsTag_; }
    void loadFromDefaults(platform::UserDefaults&) override {}
    void saveToDefaults(platform::UserDefaults&) override {}
    void resetReadingState() override;

    void didStartElement(platform::xml::XmlParser& parser, std::string_view name,
                         const platform::xml::XmlAttributes& attributes) override;
    void foundCharacters(platform::xml::XmlParser& parser, std::string_view text) override;
    void didEndElement(platform::xml::XmlParser& parser, std::string_view name) override;

    /// The configuration registered under the definition id, or null.
    std::shared_ptr<DataProviderConfiguration> configurationById(const std::string& id) const;
    const std::map<std::string, std::shared_ptr<DataProviderConfiguration>>& configurations() const {
        return configurations_;
    }
    /// "TilVex30" 1, "INRIX" 2, anything else 0 (case-sensitive).
    static std::int32_t dataProviderTypeFromString(std::string_view text);

private:
    std::map<std::string, std::shared_ptr<DataProviderConfiguration>> configurations_;
    std::shared_ptr<DataProviderConfiguration> currentConfiguration_;
    std::optional<std::string> currentParameterName_;
    std::optional<std::string> currentId_;
    std::string currentNode_;
    bool inConfigurationDefinitionsTag_ = false;
};

}  // namespace engine
