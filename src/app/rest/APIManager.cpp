/*
 * Sends the app's web-service requests, turns the JSON replies into records and files many of them
 * in the store's catalogue. A typical call fills a path template, sends it through the base
 * class's `sendJSONRequest`, and builds, files and hands over the records in the reply handler.
 * Those handlers capture the store rather than the manager, so they still work if the manager is
 * gone. Weather takes a longer path: coordinates, report, place name, then `storeWeather`, which
 * updates the store and saves the reply for `loadWeatherData` to read at the next construction.
 * The weather steps hold the manager weakly and share one flag that limits overlapping downloads.
 */
#include "app/rest/APIManager.hpp"

#include <algorithm>
#include <cstdio>

#include "app/rest/WeatherReply.hpp"
#include "app/store/RecordCatalogue.hpp"
#include "app/store/SettingsManager.hpp"
#include "app/store/WeatherCache.hpp"
#include "app/text/StringUtils.hpp"
#include "app/util/AppNotifications.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Json.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/UserDefaults.hpp"
#include "platform/location/Geocoder.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/net/Reachability.hpp"
#include "platform/ui/AlertView.hpp"

namespace app {

namespace {

// Each name in braces must match the text its `apiPathFor...` helper replaces, or it stays in the
// path as it is. {provider} and {station} are separate placeholders, yet both are filled from the
// store's `providerName`.
constexpr const char* kProviderPath = "/news/provider/{provider}";
constexpr const char* kNavigationPath = "/news/navigation/{provider}";
constexpr const char* kWeatherForecastPath = "/news/weather_forecast/{station}";
constexpr const char* kNavigationArticlesPath = "/news/navigation_articles/{navigation_id}/{offset}";
constexpr const char* kSubcategoryPath = "/news/sub_category/{subcategory_id}/{offset}";
constexpr const char* kArticlePath = "/news/article/{article_id}/{subcategory_id}";
constexpr const char* kNewsTeamPath = "/news/news_team/{navigation_id}";
constexpr const char* kSearchPath = "/news/search/{provider}/{search_string}";
constexpr const char* kAppDiscoveryPath = "/news/app_discovery/{station}/ios";

/// The records built from a reply, or the reply's error.
template <typename T>
platform::Result<T> unlessError(T value, const platform::Result<nlohmann::json>& reply) {
    // A failed reply wins over whatever value was passed. A successful reply can still carry an
    // empty list or a null record, so callers must check for both.
    if (!reply) return reply.error();
    return value;
}

// Calls `build` on the object elements only, in list order. Other elements are skipped, so the
// result may be shorter than the list: an object, a null and an object give two records.
template <typename Record, typename Build>
std::vector<std::shared_ptr<Record>> buildEach(const nlohmann::json& list, Build build) {
    std::vector<std::shared_ptr<Record>> records;
    for (const auto& element : list)
        if (element.is_object()) records.push_back(build(element));
    return records;
}

/// The first `limit` elements of a list; a value that is not a list gives an empty list.
nlohmann::json firstElements(const nlohmann::json& list, std::size_t limit) {
    nlohmann::json out = nlohmann::json::array();
    if (!list.is_array()) return out;
    // Stops at the shorter of the two lengths: with a limit of 5, a list of 3 gives 3 elements and
    // a list of 8 gives 5.
    for (std::size_t i = 0; i < list.size() && i < limit; ++i) out.push_back(list[i]);
    return out;
}

}  // namespace

// The store must not be null: the saved weather is read through it during construction, so the
// last report is in place before any request is sent.
APIManager::APIManager(std::shared_ptr<SettingsManager> store, std::shared_ptr<platform::net::HttpClient> client)
    : ObjectManager(std::move(client)), store_(std::move(store)) {
    loadWeatherData();
    isDownloadingWeather_ = false;
}

// Paths.

std::string APIManager::escapePathSegment(const std::string& value) {
    // A dot needs no escaping in a URL, so an ordinary escape would leave these two values alone
    // and they would be read as steps in the path instead of names. They are therefore spelled out
    // by hand.
    if (value == "." || value == "..") return value == "." ? "%2E" : "%2E%2E";
    return platform::net::escapeUnreserved(value);
}

std::string APIManager::apiPathForProvider(const std::string& path, const std::string& provider) {
    return string::replaceString(path, "{provider}", escapePathSegment(provider));
}

std::string APIManager::apiPathForStation(const std::string& path, const std::string& station) {
    return string::replaceString(path, "{station}", escapePathSegment(station));
}

std::string APIManager::apiPathForNavigationID(const std::string& path, const std::string& navigationID) {
    return string::replaceString(path, "{navigation_id}", escapePathSegment(navigationID));
}

std::string APIManager::apiPathForNavigationIDAndOffset(const std::string& path, const std::string& navigationID,
                                                        std::int32_t offset) {
    // For example, id "7" and offset 20 turn the navigation articles template into
    // "/news/navigation_articles/7/20".
    return string::replaceString(apiPathForNavigationID(path, navigationID), "{offset}", std::to_string(offset));
}

std::string APIManager::apiPathForSubcategoryIDAndOffset(const std::string& path, const std::string& subcategoryID,
                                                         std::int32_t offset) {
    auto filled = string::replaceString(path, "{subcategory_id}", escapePathSegment(subcategoryID));
    return string::replaceString(filled, "{offset}", std::to_string(offset));
}

std::string APIManager::apiPathForArticleIDAndSubcategoryID(const std::string& path, const std::string& articleID,
                                                            const std::string& subcategoryID) {
    // The article id is filled in before the sub-category id: "12" and "7" give
    // "/news/article/12/7".
    auto filled = string::replaceString(path, "{article_id}", escapePathSegment(articleID));
    return string::replaceString(filled, "{subcategory_id}", escapePathSegment(subcategoryID));
}

std::string APIManager::apiPathForProviderAndSearchString(const std::string& path, const std::string& provider,
                                                          const std::string& searchString) {
    // The search text keeps the reserved-set escaping the service expects; only a text
    // that is a dot segment on its own needs more to stay in place.
    auto search = searchString == "." || searchString == ".." ? escapePathSegment(searchString)
                                                              : string::encodedString(searchString);
    // The search text goes in last, so a search that itself contains "{provider}" is not filled in
    // as if it were part of the template.
    return string::replaceString(apiPathForProvider(path, provider), "{search_string}", search);
}

// Sending.

void APIManager::asyncRequestWithAPIPath(const std::string& path, JsonCompletion completion) {
    // The base URL is read from the store on each call, so a change applies from the next request.
    // Nothing is put between the two parts; the paths bring their own leading slash.
    sendJSONRequest(store_->webServiceBaseURL() + path, std::move(completion));
}

void APIManager::asyncListRequestWithAPIPath(const std::string& path, JsonCompletion completion, EntryCheck readable) {
    // Hands the list shape and the entry check down to the shared sender. Handlers of these
    // requests pass the reply straight to `buildEach` without testing for a list themselves.
    sendJSONRequest(store_->webServiceBaseURL() + path, std::move(completion), ReplyShape::List, readable);
}

// For addresses outside the web service: `url` must be complete, as no base is put in front.
void APIManager::asyncRequestWithURLPath(const std::string& url, JsonCompletion completion) {
    sendJSONRequest(url, std::move(completion));
}

// Station and navigation.

void APIManager::getProvider(const std::string&, ProviderCompletion completion) {
    // The unnamed argument is ignored and the station comes from the store. It is captured so that
    // the handler compares against the station asked for, even if the selection changes before the
    // reply arrives.
    auto callLetters = store_->providerName();
    asyncRequestWithAPIPath(
        apiPathForProvider(kProviderPath, callLetters),
        [completion = std::move(completion), callLetters, store = store_](platform::Result<nlohmann::json> reply) {
            const nlohmann::json* json = reply ? &reply.value() : nullptr;
            auto& settings = *store;
            ProviderPtr provider = settings.provider();
            if (provider && !provider->name()) {
                settings.setProvider(nullptr);
                provider = nullptr;
            }
            // A saved station stands in for a failed request only for the station asked for.
            if (provider && settings.storedProviderCallLetters() != callLetters) provider = nullptr;
            // A successful reply replaces the saved station in any case. On failure, a saved
            // station that passed both checks above is delivered as a success; otherwise the
            // caller gets the error.
            if (json) {
                provider = Provider::providerWithData(*json, store);
                settings.setProvider(provider);
            }
            if (!completion) return;
            // A saved station answers for a failed request.
            if (provider || reply)
                completion(provider);
            else
                completion(reply.error());
        });
}

void APIManager::getNavigationForProvider(const std::string&, DoneCompletion completion) {
    asyncRequestWithAPIPath(
        apiPathForProvider(kNavigationPath, store_->providerName()),
        [completion = std::move(completion), store = store_](platform::Result<nlohmann::json> reply) {
            const nlohmann::json* json = reply ? &reply.value() : nullptr;
            // The entries go straight into the catalogue. The completion only says whether the
            // request succeeded, so callers read the items from the store afterwards.
            if (json && json->is_array())
                for (const auto& element : *json)
                    store->catalogue().addNavigationItem(NavigationItem::navigationItemWithData(element, store));
            if (!completion) return;
            if (reply)
                completion(platform::Result<void>());
            else
                completion(reply.error());
        });
}

void APIManager::getWeatherForecastForProvider(const std::string&, NavigationItemCompletion completion) {
    asyncRequestWithAPIPath(
        apiPathForStation(kWeatherForecastPath, store_->providerName()),
        [completion = std::move(completion), store = store_](platform::Result<nlohmann::json> reply) {
            const nlohmann::json* json = reply ? &reply.value() : nullptr;
            NavigationItemPtr entry;
            // An empty object counts as no forecast: the completion then gets a null entry, not an
            // error.
            if (json && json->is_object() && !json->empty()) {
                entry = NavigationItem::navigationItemWithData(*json, store);
                // Only `addEmbeddedRecords` is called here. The entry itself is handed to the
                // caller and not added as a navigation item.
                store->catalogue().addEmbeddedRecords(*entry);
            }
            if (completion) completion(unlessError(std::move(entry), reply));
        });
}

// Articles.

void APIManager::getNavigationArticlesForNavigationID(const std::string& navigationID, std::int32_t offset,
                                                      ArticlesCompletion completion) {
    asyncListRequestWithAPIPath(
        apiPathForNavigationIDAndOffset(kNavigationArticlesPath, navigationID, offset),
        [completion = std::move(completion), navigationID, store = store_](platform::Result<nlohmann::json> reply) {
            List<ArticlePtr> articles;
            if (reply) {
                articles = buildEach<Article>(*reply, [&](const nlohmann::json& data) {
                    auto article = Article::articleWithData(data, store);
                    // The id that was asked for replaces whatever the reply said, and is set
                    // before the article is filed so that the catalogue receives it complete.
                    article->setNavigationID(navigationID);
                    store->catalogue().addArticle(article);
                    return article;
                });
                // Ids keep the reply's order, and articles without one are left out. If the store
                // has no navigation items, or none under this id, the list is simply not recorded.
                std::vector<std::string> ids;
                for (const auto& article : articles)
                    if (article->articleID()) ids.push_back(*article->articleID());
                if (const auto& items = store->navigationItems())
                    if (auto it = items->find(navigationID); it != items->end()) it->second->setArticleIDs(ids);
            }
            if (completion) completion(unlessError(std::move(articles), reply));
        },
        Article::isReadableData);
}

void APIManager::getArticlesForSubcategoryID(const std::string& subcategoryID, std::int32_t offset,
                                             ArticlesCompletion completion) {
    asyncListRequestWithAPIPath(
        apiPathForSubcategoryIDAndOffset(kSubcategoryPath, subcategoryID, offset),
        [completion = std::move(completion), subcategoryID, store = store_](platform::Result<nlohmann::json> reply) {
            List<ArticlePtr> articles;
            if (reply) {
                articles = buildEach<Article>(*reply, [&](const nlohmann::json& data) {
                    auto article = Article::articleWithData(data, store);
                    // The lookup uses the sub-category named in the article itself, so it must run
                    // before `setSubcategoryID` below overwrites that with the requested one. When
                    // the sub-category is not found, the navigation id is cleared.
                    const auto& subcategories = store->subcategoryItems();
                    std::optional<std::string> navigationID;
                    if (article->subcategoryID())
                        if (auto it = subcategories.find(*article->subcategoryID()); it != subcategories.end())
                            navigationID = it->second->navigationID();
                    article->setNavigationID(navigationID);
                    article->setSubcategoryID(subcategoryID);
                    store->catalogue().addArticle(article);
                    return article;
                });
            }
            if (completion) completion(unlessError(std::move(articles), reply));
        },
        Article::isReadableData);
}

void APIManager::getArticleForArticleID(const std::string& articleID, const std::string& subcategoryID,
                                        ArticleCompletion completion) {
    asyncRequestWithAPIPath(
        apiPathForArticleIDAndSubcategoryID(kArticlePath, articleID, subcategoryID),
        [completion = std::move(completion), store = store_](platform::Result<nlohmann::json> reply) {
            const nlohmann::json* json = reply ? &reply.value() : nullptr;
            ArticlePtr article;
            // A successful reply that is not an object files nothing, and the completion receives
            // a null article.
            if (json && json->is_object()) {
                article = Article::articleWithData(*json, store);
                store->catalogue().addArticle(article);
            }
            if (completion) completion(unlessError(std::move(article), reply));
        });
}

void APIManager::getSearchResultsForSearchString(const std::string& searchString, ArticlesCompletion completion) {
    asyncListRequestWithAPIPath(
        apiPathForProviderAndSearchString(kSearchPath, store_->providerName(), searchString),
        [completion = std::move(completion), store = store_](platform::Result<nlohmann::json> reply) {
            List<ArticlePtr> articles;
            if (reply) {
                articles = buildEach<Article>(*reply, [&](const nlohmann::json& data) {
                    auto article = Article::articleWithData(data, store);
                    const auto& subcategories = store->subcategoryItems();
                    // Here the navigation id is set only when the sub-category is known; otherwise
                    // the article keeps the one it was built with, unlike in
                    // `getArticlesForSubcategoryID`.
                    if (article->subcategoryID())
                        if (auto it = subcategories.find(*article->subcategoryID()); it != subcategories.end())
                            article->setNavigationID(it->second->navigationID());
                    store->catalogue().addArticle(article);
                    return article;
                });
            }
            if (completion) completion(unlessError(std::move(articles), reply));
        });
}

// News team and apps.

void APIManager::getNewsTeamForNavigationID(const std::string& navigationID, NewsTeamCompletion completion) {
    // The members are not filed anywhere: the handler captures only the completion, which is the
    // sole receiver of the list.
    asyncListRequestWithAPIPath(apiPathForNavigationID(kNewsTeamPath, navigationID),
                                [completion = std::move(completion)](platform::Result<nlohmann::json> reply) {
                                    List<NewsTeamMemberPtr> members;
                                    if (reply)
                                        members =
                                            buildEach<NewsTeamMember>(*reply, NewsTeamMember::newsTeamMemberWithData);
                                    if (completion) completion(unlessError(std::move(members), reply));
                                });
}

void APIManager::getAppDiscoveryWithCompletion(AppDiscoveryCompletion completion) {
    // As with the news team, the items go to the caller alone and the store is not touched by the
    // handler.
    asyncListRequestWithAPIPath(apiPathForStation(kAppDiscoveryPath, store_->providerName()),
                                [completion = std::move(completion)](platform::Result<nlohmann::json> reply) {
                                    List<AppDiscoveryItemPtr> items;
                                    if (reply)
                                        items = buildEach<AppDiscoveryItem>(*reply,
                                                                            AppDiscoveryItem::appDiscoveryItemWithData);
                                    if (completion) completion(unlessError(std::move(items), reply));
                                });
}

void APIManager::getAppDataForAppID(const std::string& appID, AppDataCompletion completion) {
    // The configured address is joined to "lookup?id=" as it stands, so it has to end in a slash.
    auto url = platform::Bundle::main().infoString(info::kAppStoreLookupURL) +
               "lookup?id=" + platform::net::escapeUnreserved(appID);
    asyncRequestWithURLPath(url, [completion = std::move(completion)](platform::Result<nlohmann::json> reply) {
        const nlohmann::json* json = reply ? &reply.value() : nullptr;
        std::optional<nlohmann::json> record;
        if (json && json->is_object()) {
            // Only the first result is passed on. An empty or absent "results" gives a success
            // without a record, which callers must tell apart from an error.
            const auto& results = platform::json::at(*json, "results");
            if (results.is_array() && !results.empty()) record = results.front();
        }
        if (completion) completion(unlessError(std::move(record), reply));
    });
}

// Weather.

void APIManager::getWeatherDataForLat(float latitude, float longitude) {
    // One download at a time: a call made while another is under way is dropped, not queued. The
    // flag stays set through the place lookup as well, until `storeWeather` has finished or the
    // report cannot be read.
    if (isDownloadingWeather_) return;
    isDownloadingWeather_ = true;
    // %f writes six decimals, so 40.5 and -73.25 end the path with "40.500000/-73.250000". Even
    // the largest float needs only 47 characters, which makes 120 in all and fits the buffer with
    // its terminator.
    char path[128];
    std::snprintf(path, sizeof path, "/weather/all/coordinates/%f/%f", static_cast<double>(latitude),
                  static_cast<double>(longitude));
    // Held weakly so that a pending request does not keep the manager alive; a reply that arrives
    // after it is gone is ignored.
    std::weak_ptr<APIManager> weak = weak_from_this();
    asyncRequestWithAPIPath(path, [weak, latitude, longitude](platform::Result<nlohmann::json> reply) {
        auto self = weak.lock();
        if (!self) return;
        auto report = reply ? weather_reply::read(*reply, kMaxDailyForecasts, kMaxHourlyForecasts)
                            : platform::Result<WeatherReport>(reply.error());
        // A reply that carries no weather fails like any other request: the weather shown stays.
        if (!report) {
            self->isDownloadingWeather_ = false;
            return;
        }
        // The reply and the parsed report travel together, since `storeWeather` puts the report in
        // the store and saves the raw reply. A failed place lookup counts as no place name, and
        // the weather is still stored. The lambda is mutable so that the report can be moved out
        // of it.
        self->store_->weather().getLocationfromLat(
            latitude, longitude,
            [weak, latitude, longitude, document = std::move(*reply),
             weather = std::move(*report)](platform::Result<std::optional<std::string>> place) mutable {
                if (auto self = weak.lock())
                    self->storeWeather(latitude, longitude, document, std::move(weather), place.valueOr(std::nullopt));
            });
    });
}

// Last step of a download. The place, coordinate, forecasts and conditions all go into the store
// before the notification is posted, so that an observer reading the store finds one consistent
// report.
void APIManager::storeWeather(float latitude, float longitude, const nlohmann::json& reply, WeatherReport weather,
                              const std::optional<std::string>& place) {
    auto& settings = *store_;
    settings.weather().setCurrentLocation(place);
    setWeatherLocation(place);
    settings.weather().setCurrentCoordinate(platform::location::Coordinate{latitude, longitude});

    settings.weather().setWeatherForecast(std::move(weather.days));
    settings.weather().setWeatherHourlyForecast(std::move(weather.hours));
    settings.weather().setWeatherCondition(std::move(weather.conditions));

    platform::NotificationCenter::defaultCenter().post(notifications::kWeatherDataDownloaded);

    // The documents as they came, so the next run reads them as this one did.
    auto daily = firstElements(platform::json::at(reply, "forecast"), kMaxDailyForecasts);
    auto hourly = firstElements(platform::json::at(reply, "hourly_forecast"), kMaxHourlyForecasts);
    const auto& conditions = platform::json::at(reply, "current_conditions");
    auto& defaults = store_->defaults();
    // An empty part is not written, so whatever was saved under its key before stays there.
    if (!daily.empty()) defaults.setObject(keys::kWeatherForecast, daily);
    if (!hourly.empty()) defaults.setObject(keys::kWeatherHourly, hourly);
    if (conditions.is_object() && !conditions.empty()) defaults.setObject(keys::kWeatherCondition, conditions);
    defaults.synchronize();
    // Cleared only after saving; until then a further `getWeatherDataForLat` call returns at once.
    isDownloadingWeather_ = false;
}

void APIManager::getWeatherDataForLocation(const std::string& place) {
    auto reachability = platform::net::Reachability::reachabilityForInternetConnection();
    // Without a usable connection the call ends quietly, with neither a lookup nor an alert.
    if (reachability->currentReachabilityStatus() == platform::net::NotReachable || reachability->connectionRequired())
        return;
    std::weak_ptr<APIManager> weak = weak_from_this();
    geocodeWeatherPlace(place, [weak](platform::Result<std::optional<platform::location::Coordinate>> found) {
        auto self = weak.lock();
        if (!self) return;
        if (!found) {
            platform::ui::AlertView::create("", kInvalidLocationMessage, {}, "OK")->show();
            return;
        }
        // A lookup that worked but found no place ends here without an alert; only a failed lookup
        // shows the message.
        if (!*found) return;
        // Lets the newly chosen place past the guard in `getWeatherDataForLat`, even when an
        // earlier download is still pending.
        self->isDownloadingWeather_ = false;
        self->getWeatherDataForLat(static_cast<float>((*found)->latitude), static_cast<float>((*found)->longitude));
    });
}

void APIManager::getWeatherDataForPlace(const std::string& place, PlaceCompletion completion) {
    std::weak_ptr<APIManager> weak = weak_from_this();
    geocodeWeatherPlace(place, [weak, completion = std::move(completion)](
                                   platform::Result<std::optional<platform::location::Coordinate>> found) {
        auto self = weak.lock();
        if (!self) return;
        // Copied out before `found` is moved into the completion on the next line. A failure and
        // an empty result both become no coordinate, so the caller hears the outcome but no
        // weather is requested.
        const auto coordinate = found.valueOr(std::nullopt);
        if (completion) completion(std::move(found));
        if (coordinate)
            self->getWeatherDataForLat(static_cast<float>(coordinate->latitude),
                                       static_cast<float>(coordinate->longitude));
    });
}

// Reports one of three outcomes: an error, a success without a coordinate when nothing matched, or
// a coordinate. With several matches the last one is used, so of three placemarks the third
// decides. The completion is called without a null test and must be set.
void APIManager::geocodeWeatherPlace(const std::string& place, PlaceCompletion completion) {
    platform::location::Geocoder::shared()->geocodeAddressString(
        place,
        [completion = std::move(completion)](platform::Result<std::vector<platform::location::Placemark>> places) {
            if (!places) return completion(places.error());
            if (places->empty()) return completion(std::optional<platform::location::Coordinate>());
            completion(std::optional<platform::location::Coordinate>(places->back().coordinate));
        });
}

// Without a place the saved key is removed, so the next run does not show an old name beside newer
// weather.
void APIManager::setWeatherLocation(const std::optional<std::string>& place) {
    auto& defaults = store_->defaults();
    if (place)
        defaults.setString(keys::kWeatherLocation, *place);
    else
        defaults.removeObjectForKey(keys::kWeatherLocation);
    defaults.synchronize();
}

// Reads back what `storeWeather` and `setWeatherLocation` saved, under the same keys and with the
// same limits as a live reply. The coordinate is not among the saved values, so it is not restored
// here.
void APIManager::loadWeatherData() {
    auto& defaults = store_->defaults();
    auto& settings = *store_;
    settings.weather().setWeatherForecast(
        weather_reply::days(defaults.objectForKey(keys::kWeatherForecast), kMaxDailyForecasts));
    settings.weather().setWeatherHourlyForecast(
        weather_reply::hours(defaults.objectForKey(keys::kWeatherHourly), kMaxHourlyForecasts));
    settings.weather().setWeatherCondition(weather_reply::conditions(defaults.objectForKey(keys::kWeatherCondition)));
    settings.weather().setCurrentLocation(defaults.stringForKey(keys::kWeatherLocation));
}

}  // namespace app
