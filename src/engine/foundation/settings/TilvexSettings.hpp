#pragma once

#include <string>

#include "engine/foundation/settings/XMLParsableObject.hpp"

namespace engine {

/// The tile service's section ("Tilvex"): where its documents live, which account and map
/// they belong to, the protocol version and the number of concurrent tile loads.
class TilvexSettings : public XMLParsableObject {
public:
    TilvexSettings();

    static bool canProcessTag(std::string_view name) { return name == "Tilvex"; }
    bool isProcessingXML() const override { return isWithinTilvexNode_; }
    void loadFromDefaults(platform::UserDefaults&) override {}
    void saveToDefaults(platform::UserDefaults&) override {}
    void resetReadingState() override;

    void didStartElement(platform::xml::XmlParser& parser, std::string_view name,
                         const platform::xml::XmlAttributes& attributes) override;
    void foundCharacters(platform::xml::XmlParser& parser, std::string_view text) override;
    void didEndElement(platform::xml::XmlParser& parser, std::string_view name) override;

    /// The piece when the text so far is empty, else the two joined.
    static std::string appendString(std::string_view piece, const std::string& soFar);

    float version() const { return version_; }
    const std::string& domain() const { return domain_; }
    void setDomain(std::string v) { domain_ = std::move(v); }
    int concurrentTileLoads() const { return concurrentTileLoads_; }
    void setConcurrentTileLoads(int v) { concurrentTileLoads_ = v; }
    const std::string& releaseVersion() const { return releaseVersion_; }
    void setReleaseVersion(std::string v) { releaseVersion_ = std::move(v); }
    const std::string& culture() const { return culture_; }
    void setCulture(std::string v) { culture_ = std::move(v); }
    /// Account ids; the facade overwrites the documents' placeholders after every load.
    const std::string& memberID() const { return memberID_; }
    void setMemberID(std::string v) { memberID_ = std::move(v); }
    const std::string& mapID() const { return mapID_; }
    void setMapID(std::string v) { mapID_ = std::move(v); }

private:
    bool isWithinTilvexNode_ = false;
    float version_ = 2.0f;
    std::string domain_;
    int concurrentTileLoads_ = 0;
    std::string releaseVersion_;
    std::string culture_;
    std::string memberID_;
    std::string mapID_;
    std::string currentNode_;
};

}  // namespace engine
