/*
 * Reads a set of optional ad-unit texts from JSON and writes them back under the same keys. The
 * constructor and dictionary mirror each other, and archives use that same form, so a field added
 * to one must be added to the other or it is lost on the way through an archive.
 */
#include "app/model/AdConfiguration.hpp"

#include "app/model/JsonFields.hpp"

namespace app {

std::shared_ptr<AdConfiguration> AdConfiguration::adConfigurationWithData(const nlohmann::json& data) {
    return std::make_shared<AdConfiguration>(data);
}

AdConfiguration::AdConfiguration(const nlohmann::json& data)
    : configID_(fields::text(data, "ad_config_id")),
      banner_(fields::text(data, "banner")),
      largeBanner_(fields::text(data, "large_banner")),
      tile_(fields::text(data, "tile")),
      inLine_(fields::text(data, "inline")),
      preRoll_(fields::text(data, "pre_roll")),
      postRoll_(fields::text(data, "post_roll")) {}

// Some keys differ from the member names: largeBanner_ goes under "large_banner" and inLine_ under
// "inline". They must stay spelled as in the constructor.
nlohmann::json AdConfiguration::dictionary() const {
    nlohmann::json d = nlohmann::json::object();
    fields::put(d, "ad_config_id", configID_);
    fields::put(d, "banner", banner_);
    fields::put(d, "large_banner", largeBanner_);
    fields::put(d, "tile", tile_);
    fields::put(d, "inline", inLine_);
    fields::put(d, "pre_roll", preRoll_);
    fields::put(d, "post_roll", postRoll_);
    return d;
}

// An archive has the shape that dictionary writes, so the JSON constructor reads it without a
// separate decoder.
std::shared_ptr<AdConfiguration> AdConfiguration::decode(const nlohmann::json& archive) {
    return std::make_shared<AdConfiguration>(archive);
}

std::string AdConfiguration::description() const {
    return "<AdConfiguration configID=" + fields::describe(configID_) + " banner=" + fields::describe(banner_) +
           " largeBanner=" + fields::describe(largeBanner_) + " tile=" + fields::describe(tile_) +
           " inLine=" + fields::describe(inLine_) + " preRoll=" + fields::describe(preRoll_) +
           " postRoll=" + fields::describe(postRoll_) + ">";
}

}  // namespace app
