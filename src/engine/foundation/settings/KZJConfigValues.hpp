#pragma once

#include <map>
#include <optional>
#include <string>

namespace engine {

/// The configuration documents' own top-level values, as the settings read them: a plain
/// value with no tie to the settings that filled it, so a snapshot keeps a copy that a later
/// load or another engine's settings cannot change. Sections keep what their elements hold.
struct KZJConfigValues {
    /// Credentials of the weather services: never log them.
    std::string sharedKey, memberID, serviceID, siteCode;
    std::string pushRegisterURL, pushUnregisterURL;
    std::string servicesURL, locationServicesURL, layerTilesURL;
    std::string overrideConfigURL;
    /// Digest of the override document last read, which names its stored copy.
    std::string overrideConfigXMLMD5Digest;
    std::string messageToUser;
    bool isEnterprise = false;
    bool useShortPhrase = false;
    /// 0 the event reader, 1 the document-tree reader ("XMLParsing").
    int xmlParsingType = 0;
    /// Loop frames to load per network kind ("WIFI", "CELL").
    std::map<std::string, std::string> loopCounts;
    std::string videoURL;
    std::string clientAdvertisingID, KZJAdvertisingID;
    /// The layer the layers section names as default.
    std::optional<std::string> defaultLayerID;
};

}  // namespace engine
