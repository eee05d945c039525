#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {
class UserDefaults;
}

#include "app/model/AdConfiguration.hpp"
#include "app/model/Article.hpp"
#include "app/model/Catalogue.hpp"
#include "app/model/NavigationItem.hpp"
#include "app/model/Provider.hpp"
#include "app/model/SubcategoryItem.hpp"
#include "app/model/UIMode.hpp"
#include "app/util/EngineHost.hpp"
#include "app/util/PlaylistStore.hpp"
#include "app/util/RecordCatalogue.hpp"
#include "app/util/SettingsKeys.hpp"
#include "app/util/UserPreferences.hpp"
#include "app/util/WeatherCache.hpp"
#include "engine/sdk/KZJSDKDelegate.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/foundation/Error.hpp"
#include "platform/location/Coordinate.hpp"

namespace app {

/// The app's one store of shared state, as the screens reach it: the station of this run and
/// the web-service environment, the flags the screens share, and a part for each other job
/// (the records' catalogue, the user's preferences, the playlist, the weather cache and the
/// host of the two weather-map engines). Callers use a part directly or the store's own
/// member functions, which hand over to the part. A store keeps what outlives a run in the
/// user-defaults file it is made over, so two stores over two files keep apart. Screens and
/// services reach it through the app's context (`AppContext`), and the records built for it
/// look each other up in it (their `Catalogue`). A store registers the records a reply embeds (sub-categories, ad
/// configurations) when it is given the record that carries them. Main thread only.
class SettingsManager : public Catalogue, public std::enable_shared_from_this<SettingsManager> {
public:
    using LocationHandler = WeatherCache::LocationHandler;

    /// A store over `defaults`, which it keeps alive. Held by a shared pointer: the records it
    /// rebuilds look their neighbours up in it.
    explicit SettingsManager(std::shared_ptr<platform::UserDefaults> defaults);
    ~SettingsManager() override;
    SettingsManager(const SettingsManager&) = delete;
    SettingsManager& operator=(const SettingsManager&) = delete;

    // Station and environment.
    const std::string& providerName() const { return providerName_; }
    void setProviderName(std::string name) { providerName_ = std::move(name); }
    /// The station of this run; rebuilt from the stored record when none is held.
    ProviderPtr provider() override;
    /// Holds the record, stores its dictionary form with the call letters it belongs to
    /// (a nameless record or none removes both), and geocodes the station's town into the
    /// weather location.
    void setProvider(ProviderPtr provider);
    /// The call letters the stored station record was fetched for.
    std::optional<std::string> storedProviderCallLetters() const;
    std::int32_t environmentType() const { return environmentType_; }
    /// 2 production, 1 review, other values development; sets `webServiceBaseURL` from the
    /// matching host setting.
    void setEnvironmentType(std::int32_t type);
    const std::string& webServiceBaseURL() const { return webServiceBaseURL_; }
    void setWebServiceBaseURL(std::string url) { webServiceBaseURL_ = std::move(url); }
    /// Empties the catalogue for a restart; user choices stay.
    void reset();
    /// The user-defaults store this store keeps its lasting state in.
    platform::UserDefaults& defaults() const { return *defaults_; }

    // The parts, for callers that need one job only.
    RecordCatalogue& catalogue() { return catalogue_; }
    const RecordCatalogue& catalogue() const { return catalogue_; }
    UserPreferences& preferences() { return preferences_; }
    const UserPreferences& preferences() const { return preferences_; }
    PlaylistStore& playlist() { return playlist_; }
    const PlaylistStore& playlist() const { return playlist_; }
    WeatherCache& weather() { return weather_; }
    const WeatherCache& weather() const { return weather_; }
    EngineHost& engines() { return *engines_; }
    const EngineHost& engines() const { return *engines_; }

    // Catalogue registration (`RecordCatalogue`).
    void addNavigationItem(const NavigationItemPtr& item) { catalogue_.addNavigationItem(item); }
    void addEmbeddedRecords(const NavigationItem& item) { catalogue_.addEmbeddedRecords(item); }
    void addEmbeddedRecords(const Provider& provider) { catalogue_.addEmbeddedRecords(provider); }
    void addSubcategoryItem(const SubcategoryItemPtr& item) { catalogue_.addSubcategoryItem(item); }
    void addAdConfiguration(const AdConfigurationPtr& configuration) { catalogue_.addAdConfiguration(configuration); }
    void addArticle(const ArticlePtr& article) { catalogue_.addArticle(article); }

    // Catalogue queries.
    const std::optional<NavigationItems>& navigationItems() const override { return catalogue_.navigationItems(); }
    const std::optional<std::vector<NavigationItemPtr>>& navigationItemsArray() const {
        return catalogue_.navigationItemsArray();
    }
    const SubcategoryItems& subcategoryItems() const override { return catalogue_.subcategoryItems(); }
    const std::optional<AdConfigurations>& adConfigurations() const override { return catalogue_.adConfigurations(); }
    const std::optional<Articles>& articles() const override { return catalogue_.articles(); }
    const SubcategoryItemPtr& breakNewsSubcategoryItem() const { return catalogue_.breakNewsSubcategoryItem(); }
    void setBreakNewsSubcategoryItem(SubcategoryItemPtr item) {
        catalogue_.setBreakNewsSubcategoryItem(std::move(item));
    }
    const SubcategoryItemPtr& weatherAlertsSubcategoryItem() const { return catalogue_.weatherAlertsSubcategoryItem(); }
    void setWeatherAlertsSubcategoryItem(SubcategoryItemPtr item) {
        catalogue_.setWeatherAlertsSubcategoryItem(std::move(item));
    }
    const SubcategoryItemPtr& schoolClosingsSubcategoryItem() const {
        return catalogue_.schoolClosingsSubcategoryItem();
    }
    void setSchoolClosingsSubcategoryItem(SubcategoryItemPtr item) {
        catalogue_.setSchoolClosingsSubcategoryItem(std::move(item));
    }
    ArticlePtr getArticleWithArticleID(const std::optional<std::string>& articleID,
                                       const std::optional<std::string>& subcategoryID) const {
        return catalogue_.getArticleWithArticleID(articleID, subcategoryID);
    }
    std::optional<Articles> articlesForSubcategoryItems(const std::vector<SubcategoryItemPtr>& items) const {
        return catalogue_.articlesForSubcategoryItems(items);
    }
    std::optional<Articles> articlesForNavigationItems(const NavigationItems& items) const {
        return catalogue_.articlesForNavigationItems(items);
    }

    // Favourite sub-categories (`UserPreferences`).
    const std::optional<Favorites>& filteredSubcategoryIDs() override { return preferences_.filteredSubcategoryIDs(); }
    void addFilteredSubcategoryID(const std::string& id) override { preferences_.addFilteredSubcategoryID(id); }
    void removeFilteredSubcategoryID(const std::string& id) override { preferences_.removeFilteredSubcategoryID(id); }
    void resetFilteredSubcategories() { preferences_.resetFilteredSubcategories(); }
    void syncFilteredSubcategoryIDs() { preferences_.syncFilteredSubcategoryIDs(); }

    // Alert rows (`UserPreferences`).
    bool breakingNewsAlertsActive() const { return preferences_.breakingNewsAlertsActive(); }
    void setBreakingNewsAlertsActive(bool active) { preferences_.setBreakingNewsAlertsActive(active); }
    bool weatherAlertsActive() const { return preferences_.weatherAlertsActive(); }
    void setWeatherAlertsActive(bool active) { preferences_.setWeatherAlertsActive(active); }
    bool schoolClosingAlertsActive() const { return preferences_.schoolClosingAlertsActive(); }
    void setSchoolClosingAlertsActive(bool active) { preferences_.setSchoolClosingAlertsActive(active); }
    std::set<std::string> dismissedArticleIDs() const { return preferences_.dismissedArticleIDs(); }
    void setDissmissedArticleIDs(const std::set<std::string>& ids) { preferences_.setDissmissedArticleIDs(ids); }
    void addDismissedArticleID(const std::string& articleID) { preferences_.addDismissedArticleID(articleID); }
    bool dimissedArticleIDsContainsArticleID(const std::string& articleID) const {
        return preferences_.dimissedArticleIDsContainsArticleID(articleID);
    }

    // Playlist (`PlaylistStore`; its two choices are preferences).
    nlohmann::json playlistArray() const { return playlist_.playlistArray(); }
    void setPlaylistArray(const nlohmann::json& entries) { playlist_.setPlaylistArray(entries); }
    void addItemToPlaylistWithArticle(const ArticlePtr& article, platform::Date dateAdded) {
        playlist_.addItemToPlaylistWithArticle(article, dateAdded);
    }
    void removePlaylistItemWithArticle(const ArticlePtr& article) { playlist_.removePlaylistItemWithArticle(article); }
    bool userPlaylistContainsArticle(const ArticlePtr& article) const {
        return playlist_.userPlaylistContainsArticle(article);
    }
    nlohmann::json playlistDictionary() const { return playlist_.playlistDictionary(); }
    static std::string playlistKey(const std::optional<std::string>& subcategoryID,
                                   const std::optional<std::string>& articleID) {
        return PlaylistStore::playlistKey(subcategoryID, articleID);
    }
    bool playlistPlaysVideos() const { return preferences_.playlistPlaysVideos(); }
    void setPlaylistPlaysVideos(bool plays) { preferences_.setPlaylistPlaysVideos(plays); }
    bool userHasViewedPlaylistTutorial() const { return preferences_.userHasViewedPlaylistTutorial(); }
    void setUserHasViewedPlaylistTutorial(bool viewed) { preferences_.setUserHasViewedPlaylistTutorial(viewed); }

    // Other preferences (`UserPreferences`).
    const std::string& uiModeType() { return preferences_.uiModeType(); }
    void setUiModeType(const std::string& type) { preferences_.setUiModeType(type); }
    UIModePtr uiMode() { return preferences_.uiMode(); }
    void setUiMode(const UIModePtr& mode) { preferences_.setUiMode(mode); }
    float articleDetailFontSize() { return preferences_.articleDetailFontSize(); }
    void setArticleDetailFontSize(float size) { preferences_.setArticleDetailFontSize(size); }
    bool userHasViewedTutorial() const { return preferences_.userHasViewedTutorial(); }
    void setUserHasViewedTutorial(bool viewed) { preferences_.setUserHasViewedTutorial(viewed); }
    std::string analyticsTrackingID() const { return preferences_.analyticsTrackingID(); }
    bool isAnalyticsEnabled() const { return !analyticsTrackingID().empty(); }

    // Transient flags.
    bool newsFeedNeedsRefresh() const { return newsFeedNeedsRefresh_; }
    void setNewsFeedNeedsRefresh(bool v) { newsFeedNeedsRefresh_ = v; }
    bool articleDetailPresentedFromSearchResults() const { return articleDetailPresentedFromSearchResults_; }
    void setArticleDetailPresentedFromSearchResults(bool v) { articleDetailPresentedFromSearchResults_ = v; }
    std::int32_t sideMenuMode() const { return sideMenuMode_; }
    void setSideMenuMode(std::int32_t v) { sideMenuMode_ = v; }
    std::int32_t lastMenuMode() const { return lastMenuMode_; }
    void setLastMenuMode(std::int32_t v) { lastMenuMode_ = v; }
    const SubcategoryItemPtr& currentlySelectedSubcategoryItem() const { return currentlySelectedSubcategoryItem_; }
    void setCurrentlySelectedSubcategoryItem(SubcategoryItemPtr v) { currentlySelectedSubcategoryItem_ = std::move(v); }
    bool openedFromPush() const { return openedFromPush_; }
    void setOpenedFromPush(bool v) { openedFromPush_ = v; }
    bool articleFromPush() const { return articleFromPush_; }
    void setArticleFromPush(bool v) { articleFromPush_ = v; }

    // Weather data and location (`WeatherCache`).
    const WeatherDays& weatherForecast() const { return weather_.weatherForecast(); }
    void setWeatherForecast(WeatherDays v) { weather_.setWeatherForecast(std::move(v)); }
    const std::optional<WeatherConditions>& weatherCondition() const { return weather_.weatherCondition(); }
    void setWeatherCondition(std::optional<WeatherConditions> v) { weather_.setWeatherCondition(std::move(v)); }
    const WeatherHours& weatherHourlyForecast() const { return weather_.weatherHourlyForecast(); }
    void setWeatherHourlyForecast(WeatherHours v) { weather_.setWeatherHourlyForecast(std::move(v)); }
    platform::location::Coordinate currentCoordinate() const { return weather_.currentCoordinate(); }
    void setCurrentCoordinate(std::optional<platform::location::Coordinate> coordinate) {
        weather_.setCurrentCoordinate(coordinate);
    }
    std::optional<std::string> currentLocation() const { return weather_.currentLocation(); }
    void setCurrentLocation(std::optional<std::string> location) { weather_.setCurrentLocation(std::move(location)); }
    void getLocationfromLat(float latitude, float longitude, LocationHandler handler) {
        WeatherCache::getLocationfromLat(latitude, longitude, std::move(handler));
    }

    // Weather-map engines (`EngineHost`).
    static constexpr const char* kEngineMapID = EngineHost::kEngineMapID;
    void setupKZJ() { engines_->setupKZJ(); }
    void releaseEngines() { engines_->releaseEngines(); }
    const std::shared_ptr<engine::KZJSDK>& kzjSDKweather() const { return engines_->kzjSDKweather(); }
    const std::shared_ptr<engine::KZJSDK>& kzjSDKtraffic() const { return engines_->kzjSDKtraffic(); }
    const engine::KZJLayerAdapterList& layersArray() const { return engines_->layersArray(); }
    const std::optional<platform::Error>& weatherMapError() const { return engines_->weatherMapError(); }
    const engine::KZJOverlayAdapterList& overlaysArray() const { return engines_->overlaysArray(); }
    const engine::KZJCategoryAdapterList& categoriesArray() const { return engines_->categoriesArray(); }

private:
    void geocodeStationTown(const Provider& provider);

    std::shared_ptr<platform::UserDefaults> defaults_;
    std::string providerName_;
    ProviderPtr provider_;
    std::int32_t environmentType_ = 0;
    std::string webServiceBaseURL_;

    RecordCatalogue catalogue_;
    UserPreferences preferences_{this, *defaults_};
    PlaylistStore playlist_{catalogue_, *defaults_};
    WeatherCache weather_{*defaults_};
    std::shared_ptr<EngineHost> engines_ = std::make_shared<EngineHost>(this);

    bool newsFeedNeedsRefresh_ = false;
    bool articleDetailPresentedFromSearchResults_ = false;
    std::int32_t sideMenuMode_ = 0;
    std::int32_t lastMenuMode_ = 0;
    SubcategoryItemPtr currentlySelectedSubcategoryItem_;
    bool openedFromPush_ = false;
    bool articleFromPush_ = false;
};

}  // namespace app
