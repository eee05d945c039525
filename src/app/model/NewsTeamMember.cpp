#include "app/model/NewsTeamMember.hpp"

#include "app/model/JsonFields.hpp"

namespace app {

std::shared_ptr<NewsTeamMember> NewsTeamMember::newsTeamMemberWithData(const nlohmann::json& data) {
    return std::make_shared<NewsTeamMember>(data);
}

// JSON key of each field, in the order of the dictionary form.
// clang-format 14 does not settle on one layout for this list, so it is laid out by hand.
// clang-format off
#define NEWS_TEAM_FIELDS(X)                           \
    X(memberID_, "id")                                \
    X(navigationID_, "navigation_id")                 \
    X(stationID_, "station_id")                       \
    X(name_, "name")                                  \
    X(externalLink_, "extern_link")                   \
    X(bio_, "bio")                                    \
    X(imageURL_, "image_url")                         \
    X(facebookURL_, "facebook_profile")               \
    X(twitterURL_, "twitter_handle")                  \
    X(linkedInURL_, "linkedin_profile")               \
    X(pinterestURL_, "pintrest_account")              \
    X(customBackground_, "custom_background")
// clang-format on

NewsTeamMember::NewsTeamMember(const nlohmann::json& data) {
#define READ(field, key) field = fields::text(data, key);
    NEWS_TEAM_FIELDS(READ)
#undef READ
}

nlohmann::json NewsTeamMember::dictionary() const {
    nlohmann::json d = nlohmann::json::object();
#define WRITE(field, key) fields::put(d, key, field);
    NEWS_TEAM_FIELDS(WRITE)
#undef WRITE
    return d;
}

std::shared_ptr<NewsTeamMember> NewsTeamMember::decode(const nlohmann::json& archive) {
    return std::make_shared<NewsTeamMember>(archive);
}

std::string NewsTeamMember::description() const {
    std::string text = "<NewsTeamMember";
#define DESCRIBE(field, key) text += std::string(" ") + key + "=" + fields::describe(field);
    NEWS_TEAM_FIELDS(DESCRIBE)
#undef DESCRIBE
    return text + ">";
}

}  // namespace app
