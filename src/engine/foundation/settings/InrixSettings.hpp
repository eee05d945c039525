#pragma once

#include <string>

#include "engine/foundation/settings/XMLParsableObject.hpp"

namespace engine {

/// The traffic-data service's section ("Inrix"): gateway address, mobile token and vendor
/// id. The token and vendor id are credentials: never log them.
class InrixSettings : public XMLParsableObject {
public:
    static bool canProcessTag(std::string_view name) { return name == "Inrix"; }
    bool isProcessingXML() const override { return inInrixTag_; }
    void loadFromDefaults(platform::UserDefaults&) override {}
    void saveToDefaults(platform::UserDefaults&) override {}
    void resetReadingState() override {
        inInrixTag_ = false;
        currentNode_.clear();
    }

    void didStartElement(platform::xml::XmlParser& parser, std::string_view name,
                         const platform::xml::XmlAttributes& attributes) override;
    void foundCharacters(platform::xml::XmlParser& parser, std::string_view text) override;
    void didEndElement(platform::xml::XmlParser& parser, std::string_view name) override;

    /// `soFar` followed by `piece` when `soFar` is not empty, otherwise `piece`.
    static std::string appendString(std::string_view piece, const std::string& soFar);

    const std::string& domain() const { return domain_; }
    void setDomain(std::string v) { domain_ = std::move(v); }
    const std::string& mobileToken() const { return mobileToken_; }
    void setMobileToken(std::string v) { mobileToken_ = std::move(v); }
    const std::string& vendorID() const { return vendorID_; }
    void setVendorID(std::string v) { vendorID_ = std::move(v); }

private:
    std::string currentNode_;
    bool inInrixTag_ = false;
    std::string domain_;
    std::string mobileToken_;
    std::string vendorID_;
};

}  // namespace engine
