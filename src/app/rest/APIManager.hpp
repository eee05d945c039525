#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/model/AppDiscoveryItem.hpp"
#include "app/model/Article.hpp"
#include "app/model/NavigationItem.hpp"
#include "app/model/NewsTeamMember.hpp"
#include "app/model/Provider.hpp"
#include "app/rest/ObjectManager.hpp"
#include "platform/foundation/Result.hpp"
#include "platform/location/Coordinate.hpp"

namespace app {

class SettingsManager;
struct WeatherReport;

/// The client of the station's news web service, over the settings store it is made with.
/// Every request is a GET under the store's `webServiceBaseURL` (read afresh each time);
/// replies are checked, parsed into records, registered in the store, and handed to the completion on the main
/// thread. A completion gets the records or the request's error; a missing completion
/// is allowed (the reply is still parsed and registered). Main thread only.
class APIManager : public ObjectManager, public std::enable_shared_from_this<APIManager> {
public:
    /// A list the service answered. A reply of another shape is an unreadable reply (error
    /// 40002), as one that is no JSON: a screen tells it, rather than that the list is empty.
    template <typename Record>
    using List = std::vector<Record>;
    using ProviderCompletion = std::function<void(platform::Result<ProviderPtr>)>;
    using DoneCompletion = std::function<void(platform::Result<void>)>;
    using NavigationItemCompletion = std::function<void(platform::Result<NavigationItemPtr>)>;
    using ArticlesCompletion = std::function<void(platform::Result<List<ArticlePtr>>)>;
    using ArticleCompletion = std::function<void(platform::Result<ArticlePtr>)>;
    using NewsTeamCompletion = std::function<void(platform::Result<List<NewsTeamMemberPtr>>)>;
    using AppDiscoveryCompletion = std::function<void(platform::Result<List<AppDiscoveryItemPtr>>)>;
    using AppDataCompletion = std::function<void(platform::Result<std::optional<nlohmann::json>>)>;

    /// Loads the cached weather into `store`; requests go through `client`. Own it through a
    /// shared_ptr (std::make_shared): replies reach it through a weak reference.
    APIManager(std::shared_ptr<SettingsManager> store, std::shared_ptr<platform::net::HttpClient> client);

    SettingsManager& store() const { return *store_; }

    bool isDownloadingWeather() const { return isDownloadingWeather_; }

    /// The station record for the store's call letters (`name` is not used). A failed
    /// request answers the station saved by an earlier run for the same call letters.
    void getProvider(const std::string& name, ProviderCompletion completion);
    void getNavigationForProvider(const std::string& name, DoneCompletion completion);
    /// The entry whose `content` is the address of the forecast video.
    void getWeatherForecastForProvider(const std::string& name, NavigationItemCompletion completion);
    /// Registers the page's articles and stores their ids on the navigation item.
    void getNavigationArticlesForNavigationID(const std::string& navigationID, std::int32_t offset,
                                              ArticlesCompletion completion);
    void getArticlesForSubcategoryID(const std::string& subcategoryID, std::int32_t offset,
                                     ArticlesCompletion completion);
    void getArticleForArticleID(const std::string& articleID, const std::string& subcategoryID,
                                ArticleCompletion completion);
    void getNewsTeamForNavigationID(const std::string& navigationID, NewsTeamCompletion completion);
    void getSearchResultsForSearchString(const std::string& searchString, ArticlesCompletion completion);
    void getAppDiscoveryWithCompletion(AppDiscoveryCompletion completion);
    /// The first record of the app store's lookup reply for `appID`.
    void getAppDataForAppID(const std::string& appID, AppDataCompletion completion);

    /// Fetches the weather for a coordinate into the settings store and user defaults, then
    /// posts the weather notification. Does nothing while a weather download is under way.
    void getWeatherDataForLat(float latitude, float longitude);
    /// While the network is reachable: geocodes the place text, then fetches its weather;
    /// an unknown place shows the alert "Please provide a valid location." with "OK".
    void getWeatherDataForLocation(const std::string& place);
    /// What a place search came to: the coordinate whose weather is being fetched, nothing
    /// when no place was found, or the geocoder's error.
    using PlaceCompletion = std::function<void(platform::Result<std::optional<platform::location::Coordinate>>)>;
    /// Geocodes the place text and fetches the weather of the last place found (nothing is
    /// sent while a weather download is under way); `completion` hears what the search came
    /// to on the main thread, before the fetch is sent. The caller tells the user.
    void getWeatherDataForPlace(const std::string& place, PlaceCompletion completion);

    void asyncRequestWithAPIPath(const std::string& path, JsonCompletion completion);
    void asyncRequestWithURLPath(const std::string& url, JsonCompletion completion);

    void setWeatherLocation(const std::optional<std::string>& place);
    /// Copies the weather cached in user defaults into the settings store.
    void loadWeatherData();

    // Path templates filled with escaped values: each value stays one path segment.
    static std::string apiPathForProvider(const std::string& path, const std::string& provider);
    static std::string apiPathForStation(const std::string& path, const std::string& station);
    static std::string apiPathForNavigationID(const std::string& path, const std::string& navigationID);
    static std::string apiPathForNavigationIDAndOffset(const std::string& path, const std::string& navigationID,
                                                       std::int32_t offset);
    static std::string apiPathForSubcategoryIDAndOffset(const std::string& path, const std::string& subcategoryID,
                                                        std::int32_t offset);
    static std::string apiPathForArticleIDAndSubcategoryID(const std::string& path, const std::string& articleID,
                                                           const std::string& subcategoryID);
    static std::string apiPathForProviderAndSearchString(const std::string& path, const std::string& provider,
                                                         const std::string& searchString);
    /// Escapes one path segment: everything but unreserved characters, and "." and ".."
    /// segments entirely.
    static std::string escapePathSegment(const std::string& value);

    static constexpr std::size_t kMaxDailyForecasts = 15;
    static constexpr std::size_t kMaxHourlyForecasts = 360;
    static constexpr const char* kInvalidLocationMessage = "Please provide a valid location.";

private:
    /// As `asyncRequestWithAPIPath`, for a request whose answer is a list; with `readable`, a
    /// list none of whose entries it reads is an unreadable reply.
    void asyncListRequestWithAPIPath(const std::string& path, JsonCompletion completion, EntryCheck readable = nullptr);
    void geocodeWeatherPlace(const std::string& place, PlaceCompletion completion);
    void storeWeather(float latitude, float longitude, const nlohmann::json& reply, WeatherReport weather,
                      const std::optional<std::string>& place);

    std::shared_ptr<SettingsManager> store_;
    bool isDownloadingWeather_ = false;
};

}  // namespace app
