/*
 * Holds a news team member as a set of optional texts, filled from JSON or through setters and
 * written back under the same keys. One constructor serves both service replies and stored
 * archives, since the two share a single layout. Fields are independent of each other: none is
 * required, and a missing one stays unset through a write and a read.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace app {

/// One person of the station's news team. Every field is text; dictionary and archive keys
/// are the JSON keys.
class NewsTeamMember {
public:
    static std::shared_ptr<NewsTeamMember> newsTeamMemberWithData(const nlohmann::json& data);
    NewsTeamMember() = default;
    // Accepts any subset of the keys: a null or missing one leaves its field unset, and a numeric
    // id is taken in as text.
    explicit NewsTeamMember(const nlohmann::json& data);

    const std::optional<std::string>& memberID() const { return memberID_; }
    void setMemberID(std::optional<std::string> v) { memberID_ = std::move(v); }
    const std::optional<std::string>& navigationID() const { return navigationID_; }
    void setNavigationID(std::optional<std::string> v) { navigationID_ = std::move(v); }
    const std::optional<std::string>& stationID() const { return stationID_; }
    void setStationID(std::optional<std::string> v) { stationID_ = std::move(v); }
    const std::optional<std::string>& name() const { return name_; }
    void setName(std::optional<std::string> v) { name_ = std::move(v); }
    const std::optional<std::string>& externalLink() const { return externalLink_; }
    void setExternalLink(std::optional<std::string> v) { externalLink_ = std::move(v); }
    const std::optional<std::string>& bio() const { return bio_; }
    void setBio(std::optional<std::string> v) { bio_ = std::move(v); }
    const std::optional<std::string>& imageURL() const { return imageURL_; }
    void setImageURL(std::optional<std::string> v) { imageURL_ = std::move(v); }
    const std::optional<std::string>& facebookURL() const { return facebookURL_; }
    void setFacebookURL(std::optional<std::string> v) { facebookURL_ = std::move(v); }
    const std::optional<std::string>& twitterURL() const { return twitterURL_; }
    void setTwitterURL(std::optional<std::string> v) { twitterURL_ = std::move(v); }
    const std::optional<std::string>& linkedInURL() const { return linkedInURL_; }
    void setLinkedInURL(std::optional<std::string> v) { linkedInURL_ = std::move(v); }
    const std::optional<std::string>& pinterestURL() const { return pinterestURL_; }
    void setPinterestURL(std::optional<std::string> v) { pinterestURL_ = std::move(v); }
    /// Name of an image among the app's resources for the header of the person's page.
    const std::optional<std::string>& customBackground() const { return customBackground_; }
    void setCustomBackground(std::optional<std::string> v) { customBackground_ = std::move(v); }

    // Unset and empty both mean there is no picture to load.
    bool hasImage() const { return imageURL_ && !imageURL_->empty(); }

    // Leaves out unset fields, but a field set to "" is still written.
    nlohmann::json dictionary() const;
    // With text fields only, the archive needs no typed variant of its own, unlike NavigationItem
    // with its numeric position.
    nlohmann::json encode() const { return dictionary(); }
    // Goes through the JSON constructor, so changing a key there also changes which stored
    // archives can be read: a value saved under the old key would come back unset.
    static std::shared_ptr<NewsTeamMember> decode(const nlohmann::json& archive);
    std::string description() const;

private:
    // A field added here also needs an entry in NEWS_TEAM_FIELDS, which drives reading, writing
    // and the description; without one it is silently left out of all three.
    std::optional<std::string> memberID_, navigationID_, stationID_, name_, externalLink_, bio_, imageURL_,
        facebookURL_, twitterURL_, linkedInURL_, pinterestURL_, customBackground_;
};

using NewsTeamMemberPtr = std::shared_ptr<NewsTeamMember>;

}  // namespace app
