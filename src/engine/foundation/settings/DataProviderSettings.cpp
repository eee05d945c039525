/*
 * Collects data provider configurations by definition id while the MapLayersConfiguration section
 * is read. A Layer or Overlay start supplies the id, the DataProvider inside it creates the
 * configuration, and Parameter texts fill that configuration. The end tag of the Layer or Overlay
 * then registers the result, which configurationById hands out.
 */
#include "engine/foundation/settings/DataProviderSettings.hpp"

#include "platform/xml/XmlParser.hpp"

namespace engine {

// Drops only the half-read element; configurations already registered stay available.
void DataProviderSettings::resetReadingState() {
    inConfigurationDefinitionsTag_ = false;
    currentConfiguration_.reset();
    currentParameterName_.reset();
    currentId_.reset();
    currentNode_.clear();
}

std::int32_t DataProviderSettings::dataProviderTypeFromString(std::string_view text) {
    if (text == "TilVex30") return DataProviderConfiguration::kTileService;
    if (text == "INRIX") return DataProviderConfiguration::kTrafficService;
    return DataProviderConfiguration::kNoProvider;
}

std::shared_ptr<DataProviderConfiguration> DataProviderSettings::configurationById(const std::string& id) const {
    auto it = configurations_.find(id);
    return it == configurations_.end() ? nullptr : it->second;
}

void DataProviderSettings::didStartElement(platform::xml::XmlParser&, std::string_view name,
                                           const platform::xml::XmlAttributes& attributes) {
    currentNode_ = name;
    if (name == "MapLayersConfiguration") {
        inConfigurationDefinitionsTag_ = true;
        configurations_.clear();
        return;
    }
    if (!inConfigurationDefinitionsTag_) return;
    if (name == "Layer" || name == "Overlay") {
        auto id = attributes.value("id");
        // A missing id is kept as no value, which prevents registration at the end tag.
        currentId_ = id ? std::optional<std::string>(std::string(*id)) : std::nullopt;
    } else if (name == "DataProvider") {
        currentConfiguration_ = std::make_shared<DataProviderConfiguration>();
        currentConfiguration_->setDataProviderType(dataProviderTypeFromString(attributes.value("type").value_or("")));
    } else if (name == "Parameter") {
        auto parameterName = attributes.value("name");
        currentParameterName_ = parameterName ? std::optional<std::string>(std::string(*parameterName)) : std::nullopt;
    }
}

void DataProviderSettings::foundCharacters(platform::xml::XmlParser&, std::string_view text) {
    // The node name is cleared at each end tag, so white space between elements is not taken for a
    // parameter's value.
    if (!inConfigurationDefinitionsTag_ || currentNode_ != "Parameter" || !currentParameterName_) return;
    if (currentConfiguration_) currentConfiguration_->parameters()[*currentParameterName_] = std::string(text);
    currentParameterName_.reset();
}

void DataProviderSettings::didEndElement(platform::xml::XmlParser&, std::string_view name) {
    currentNode_.clear();
    if (name == "MapLayersConfiguration") {
        inConfigurationDefinitionsTag_ = false;
        return;
    }
    if (!inConfigurationDefinitionsTag_) return;
    // Registration waits for the end tag, when the parameters have been read, and needs both a
    // provider and an id. A repeated id replaces the earlier configuration.
    if ((name == "Layer" || name == "Overlay") && currentConfiguration_ && currentId_) {
        configurations_[*currentId_] = currentConfiguration_;
        currentConfiguration_.reset();
        currentId_.reset();
    }
}

}  // namespace engine
