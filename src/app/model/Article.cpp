/*
 * Turns feed entries and archives into articles, writes them back as JSON, and answers questions
 * that need other records. Feed data goes through the constructor, which parses dates from text
 * and decodes the body; archives go through decode, which takes the body as stored. The catalogue
 * is held weakly and locked anew in each call that needs it, so answers follow its present
 * content. The navigation id is not read from JSON and must be set before adConfiguration can find
 * anything.
 */
#include "app/model/Article.hpp"

#include "app/model/Catalogue.hpp"
#include "app/model/JsonFields.hpp"
#include "app/model/NavigationItem.hpp"
#include "app/model/Provider.hpp"
#include "app/model/SubcategoryItem.hpp"
#include "app/text/StringUtils.hpp"
#include "app/text/UtilitiesManager.hpp"
#include "platform/foundation/Json.hpp"

namespace app {

namespace {

// A missing or non-string value gives no date rather than an error.
std::optional<platform::Date> articleDate(const nlohmann::json& data, const char* key) {
    const auto& value = platform::json::at(data, key);
    if (!value.is_string()) return std::nullopt;
    return articleDateFromString(value.get<std::string>());
}

std::string describeDate(const std::optional<platform::Date>& date) {
    return date ? std::to_string(platform::secondsSince1970(*date)) : "nil";
}

}  // namespace

std::shared_ptr<Article> Article::articleWithData(const nlohmann::json& data, std::weak_ptr<Catalogue> catalogue) {
    return std::make_shared<Article>(data, std::move(catalogue));
}

// Checks the type first because a page entry may be any JSON value. The id is read with the same
// call as in the constructor, so both agree on what counts as an id.
bool Article::isReadableData(const nlohmann::json& data) {
    if (!data.is_object()) return false;
    const auto id = fields::text(data, "article_id");
    return id && !id->empty();
}

Article::Article(const nlohmann::json& data, std::weak_ptr<Catalogue> catalogue)
    : articleID_(fields::text(data, "article_id")),
      subcategoryID_(fields::text(data, "sub_category_id")),
      externalLink_(fields::text(data, "extern_link")),
      publishedDate_(articleDate(data, "published_date")),
      updatedDate_(articleDate(data, "updated_date")),
      articleTitle_(fields::text(data, "article_title")),
      videoURL_(fields::text(data, "video_url")),
      imageURL_(fields::text(data, "image_url")),
      catalogue_(std::move(catalogue)) {
    // Decoding happens only here. The archive holds the decoded text, and a second pass could
    // change text that merely looks like a character reference.
    if (auto body = fields::text(data, "article_text")) articleText_ = string::stringByDecodingHTMLHex(*body);
    hasVideo_ = videoURL_ && !videoURL_->empty();
}

bool Article::isAlert() const {
    // The locked pointer keeps the store alive while references into its maps are in use.
    const auto store = catalogue_.lock();
    if (!subcategoryID_ || !store) return false;
    // Named catalogue, but this is the store's map of sub-categories by id.
    const auto& catalogue = store->subcategoryItems();
    auto it = catalogue.find(*subcategoryID_);
    if (it == catalogue.end()) return false;
    const auto& name = it->second->name();
    return name == "breaking_news" || name == "school_closings" || name == "weather_alerts";
}

// Tries the sources from the most specific to the most general. If the sub-category refers to "A"
// and the store has no configuration "A", the search goes on to the navigation item; if that
// refers to "B" and "B" exists, "B" is returned.
AdConfigurationPtr Article::adConfiguration() const {
    const auto store = catalogue_.lock();
    if (!navigationID_ || navigationID_->empty() || !store) return nullptr;
    const auto& configurations = store->adConfigurations();
    if (!configurations) return nullptr;
    // Gives null both for an unset id and for one the store does not know, which lets the steps
    // below fall through to the next source.
    auto configurationFor = [&](const std::optional<std::string>& id) -> AdConfigurationPtr {
        if (!id) return nullptr;
        auto it = configurations->find(*id);
        return it == configurations->end() ? nullptr : it->second;
    };
    if (subcategoryID_) {
        const auto& subcategories = store->subcategoryItems();
        if (auto it = subcategories.find(*subcategoryID_); it != subcategories.end())
            if (auto found = configurationFor(it->second->adConfigurationID())) return found;
    }
    if (const auto& items = store->navigationItems()) {
        if (auto it = items->find(*navigationID_); it != items->end())
            if (auto found = configurationFor(it->second->adConfigurationID())) return found;
    }
    // The last source, so its result is returned even when it is null.
    if (auto provider = store->provider()) return configurationFor(provider->adConfigurationID());
    return nullptr;
}

nlohmann::json Article::dictionary() const {
    nlohmann::json d = nlohmann::json::object();
    fields::put(d, "article_id", articleID_);
    fields::put(d, "sub_category_id", subcategoryID_);
    fields::put(d, "extern_link", externalLink_);
    fields::put(d, "published_date", publishedDate_);
    fields::put(d, "updated_date", updatedDate_);
    fields::put(d, "article_title", articleTitle_);
    fields::put(d, "article_text", articleText_);
    fields::put(d, "video_url", videoURL_);
    fields::put(d, "image_url", imageURL_);
    d["is_lead_article"] = isLeadArticle_;
    // Worked out from the catalogue at this moment, so the same article can give another value
    // once its catalogue changes or goes away.
    d["is_alert"] = isAlert();
    return d;
}

nlohmann::json Article::encode() const {
    nlohmann::json a = dictionary();
    // Replaces the live answer with the flag that decode read, so what is archived does not depend
    // on whether a catalogue is at hand.
    a["is_alert"] = storedAlertFlag_;
    return a;
}

std::shared_ptr<Article> Article::decode(const nlohmann::json& archive) {
    // Starts from an empty article without a catalogue: until setCatalogue is called, isAlert
    // answers false and adConfiguration null.
    auto article = std::make_shared<Article>();
    article->articleID_ = fields::text(archive, "article_id");
    article->subcategoryID_ = fields::text(archive, "sub_category_id");
    article->externalLink_ = fields::text(archive, "extern_link");
    // Archived dates are read by dateFromJson, not by the parser for feed date texts that the
    // constructor uses.
    article->publishedDate_ = fields::dateFromJson(platform::json::at(archive, "published_date"));
    article->updatedDate_ = fields::dateFromJson(platform::json::at(archive, "updated_date"));
    article->articleTitle_ = fields::text(archive, "article_title");
    article->articleText_ = fields::text(archive, "article_text");
    article->videoURL_ = fields::text(archive, "video_url");
    article->imageURL_ = fields::text(archive, "image_url");
    // A flag that is missing or not readable as a boolean counts as false.
    article->isLeadArticle_ = platform::json::boolean(platform::json::at(archive, "is_lead_article")).value_or(false);
    article->storedAlertFlag_ = platform::json::boolean(platform::json::at(archive, "is_alert")).value_or(false);
    return article;
}

// Dates appear as seconds since 1970, or "nil" when unset; the flags and the navigation id are
// left out.
std::string Article::description() const {
    return "<Article articleID=" + fields::describe(articleID_) + " subcategoryID=" + fields::describe(subcategoryID_) +
           " externalLink=" + fields::describe(externalLink_) + " publishedDate=" + describeDate(publishedDate_) +
           " updatedDate=" + describeDate(updatedDate_) + " articleTitle=" + fields::describe(articleTitle_) +
           " articleText=" + fields::describe(articleText_) + " videoURL=" + fields::describe(videoURL_) +
           " imageURL=" + fields::describe(imageURL_) + ">";
}

}  // namespace app
