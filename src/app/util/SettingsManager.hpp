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

#include <nlohmann/json_fwd.hpp>

#include "app/model/AdConfiguration.hpp"
#include "app/model/Article.hpp"
#include "app/model/Catalogue.hpp"
#include "app/model/NavigationItem.hpp"
#include "app/model/Provider.hpp"
#include "app/model/SubcategoryItem.hpp"
#include "app/model/UIMode.hpp"
#include "engine/sdk/KZJSDK.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/foundation/Error.hpp"
#include "platform/foundation/Result.hpp"
#include "platform/location/Coordinate.hpp"

namespace platform {
class UserDefaults;
}

namespace app {

/// The app's user-defaults keys.
namespace keys {
inline constexpr const char* kUserHasViewedTutorial = "com.morlun.morlunnews.UserHasViewedTutorial";
inline constexpr const char* kHasViewedTutorialPlaylist = "com.morlun.morlunnews.HasViewedTutorialPlaylist";
inline constexpr const char* kAppUIMode = "com.morlun.morlunnews.AppUIMode";
inline constexpr const char* kProvider = "com.morlun.morlunnews.Provider";
/// The call letters the stored station record was fetched for.
inline constexpr const char* kProviderCallLetters = "com.morlun.morlunnews.ProviderCallLetters";
inline constexpr const char* kCurrentCoordinateLatitude = "com.morlun.morlunnews.CurrentCoordinateLatitude";
inline constexpr const char* kCurrentCoordinateLongitude = "com.morlun.morlunnews.CurrentCoordinateLongitude";
inline constexpr const char* kCurrentLocation = "com.morlun.morlunnews.CurrentLocation";
inline constexpr const char* kFilteredSubcategoryIDs = "com.morlun.morlunnews.FilteredSubcategoryIDs";
inline constexpr const char* kArticleDetailFontSize = "com.morlun.morlunnews.ArticleDetailFontSize";
inline constexpr const char* kPlaylistArray = "com.morlun.morlunnews.PlaylistArray";
inline constexpr const char* kPlaylistDictionary = "com.morlun.morlunnews.PlaylistDictionary";
inline constexpr const char* kPlaylistPlaysVideos = "com.morlun.morlunnews.PlaylistPlaysVideos";
inline constexpr const char* kSchoolClosingAlertActive = "com.morlun.morlunnews.SchoolClosingAlertActive";
inline constexpr const char* kWeatherAlertActive = "com.morlun.morlunnews.WeatherAlertActive";
inline constexpr const char* kBreakingNewsAlertActive = "com.morlun.morlunnews.BreakingNewsAlertActive";
inline constexpr const char* kDismissedArticleIDs = "com.morlun.morlunnews.DismissedArticleIDs";
inline constexpr const char* kDeviceToken = "com.morlun.morlunnews.DeviceToken";
inline constexpr const char* kPushNotificationDictionary = "com.morlun.morlunnews.PushNotificationDictionary";
inline constexpr const char* kDefaultStation = "com.morlun.morlunnews.DefaultStation";
inline constexpr const char* kWeatherForecast = "com.morlun.morlunnews.WeatherForecast";
inline constexpr const char* kWeatherHourly = "com.morlun.morlunnews.WeatherHourly";
inline constexpr const char* kWeatherCondition = "com.morlun.morlunnews.WeatherCondition";
inline constexpr const char* kWeatherLocation = "com.morlun.morlunnews.WeatherLocation";
}  // namespace keys

/// Information-dictionary keys of the hosts the news service runs on (scheme, host and
/// port; the service's path is appended) and of the app-store lookup service.
namespace info {
inline constexpr const char* kQueryProviderName = "QueryProviderName";
inline constexpr const char* kNewsServiceProductionURL = "NewsServiceProductionURL";
inline constexpr const char* kNewsServiceReviewURL = "NewsServiceReviewURL";
inline constexpr const char* kNewsServiceDevelopmentURL = "NewsServiceDevelopmentURL";
inline constexpr const char* kAppStoreLookupURL = "AppStoreLookupURL";
inline constexpr const char* kAnalyticsTrackingID = "AnalyticsTrackingID";
/// The station's account of the weather vendor's tile service.
inline constexpr const char* kEngineTileServiceMemberID = "EngineTileServiceMemberID";
}  // namespace info

inline constexpr const char* kUIModeRegular = "AppUIModeRegular";
inline constexpr const char* kUIModeNight = "AppUIModeNight";

/// The app's one store of shared state: the station catalogue of this run (filled by the
/// web-service client and the record builders, read by every screen), the user's choices
/// persisted in user defaults, transient flags the screens share, the web-service
/// environment, the weather location and the two weather-map engines with the lists they
/// deliver. The process's store is the records' catalogue (`Catalogue::current`), and it
/// registers the records a reply embeds (sub-categories, ad configurations) when it is given
/// the record that carries them. Main thread only.
class SettingsManager : public Catalogue,
                        public std::enable_shared_from_this<SettingsManager>,
                        public engine::KZJSDKDelegate {
public:
    /// The place's "City, State", none when the position is near no known place, or the
    /// geocoder's error.
    using LocationHandler = std::function<void(platform::Result<std::optional<std::string>>)>;

    static SettingsManager& sharedManager();
    /// Drops the process's store; the next `sharedManager` builds a fresh one from user
    /// defaults, as a new process would. For tests: nobody may hold the old store.
    static void resetSharedManager();

    SettingsManager();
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

    // Catalogue registration. A navigation item brings its embedded sub-categories and ad
    // configurations along, a sub-category its ad configuration.
    void addNavigationItem(const NavigationItemPtr& item);
    /// Registers only what a record embeds (an entry that is not a menu entry itself, a
    /// station record that is not the station of this run).
    void addEmbeddedRecords(const NavigationItem& item);
    void addEmbeddedRecords(const Provider& provider);
    void addSubcategoryItem(const SubcategoryItemPtr& item);
    void addAdConfiguration(const AdConfigurationPtr& configuration);
    void addArticle(const ArticlePtr& article);

    // Catalogue queries (nothing before the first registration).
    const std::optional<NavigationItems>& navigationItems() const override { return navigationItems_; }
    const std::optional<std::vector<NavigationItemPtr>>& navigationItemsArray() const { return navigationItemsArray_; }
    const SubcategoryItems& subcategoryItems() const override { return subcategoryItems_; }
    const std::optional<AdConfigurations>& adConfigurations() const override { return adConfigurations_; }
    const std::optional<Articles>& articles() const override { return articles_; }
    const SubcategoryItemPtr& breakNewsSubcategoryItem() const { return breakNews_; }
    void setBreakNewsSubcategoryItem(SubcategoryItemPtr item) { breakNews_ = std::move(item); }
    const SubcategoryItemPtr& weatherAlertsSubcategoryItem() const { return weatherAlerts_; }
    void setWeatherAlertsSubcategoryItem(SubcategoryItemPtr item) { weatherAlerts_ = std::move(item); }
    const SubcategoryItemPtr& schoolClosingsSubcategoryItem() const { return schoolClosings_; }
    void setSchoolClosingsSubcategoryItem(SubcategoryItemPtr item) { schoolClosings_ = std::move(item); }
    ArticlePtr getArticleWithArticleID(const std::optional<std::string>& articleID,
                                       const std::optional<std::string>& subcategoryID) const;
    /// The held articles of each sub-category in turn, in each one's article order; nothing
    /// when no article is held.
    std::optional<Articles> articlesForSubcategoryItems(const std::vector<SubcategoryItemPtr>& items) const;
    /// The articles of every item's sub-categories (ids the catalogue lacks are skipped).
    std::optional<Articles> articlesForNavigationItems(const NavigationItems& items) const;

    // Favourite sub-categories (id -> "1"); nothing while none was ever stored or added.
    const std::optional<Favorites>& filteredSubcategoryIDs() override;
    void addFilteredSubcategoryID(const std::string& subcategoryID) override;
    void removeFilteredSubcategoryID(const std::string& subcategoryID) override;
    void resetFilteredSubcategories();
    void syncFilteredSubcategoryIDs();

    // Alert rows.
    bool breakingNewsAlertsActive() const;
    void setBreakingNewsAlertsActive(bool active);
    bool weatherAlertsActive() const;
    void setWeatherAlertsActive(bool active);
    bool schoolClosingAlertsActive() const;
    void setSchoolClosingAlertsActive(bool active);
    std::set<std::string> dismissedArticleIDs() const;
    void setDissmissedArticleIDs(const std::set<std::string>& ids);
    void addDismissedArticleID(const std::string& articleID);
    bool dimissedArticleIDsContainsArticleID(const std::string& articleID) const;

    // Playlist. Entries are {"article_id", "subcategory_id", "date_added", "is_checked"}.
    /// The stored entries whose articles are held in this run, in stored order. Entries of
    /// articles not fetched yet stay stored for a later read.
    nlohmann::json playlistArray() const;
    /// Replaces the playlist with `entries`; stored entries hidden from `playlistArray`
    /// (their articles are not fetched yet) are kept after them.
    void setPlaylistArray(const nlohmann::json& entries);
    void addItemToPlaylistWithArticle(const ArticlePtr& article, platform::Date dateAdded);
    void removePlaylistItemWithArticle(const ArticlePtr& article);
    bool userPlaylistContainsArticle(const ArticlePtr& article) const;
    /// Playlist key ("subcategory-article") -> entry, of the entries `playlistArray` shows.
    nlohmann::json playlistDictionary() const;
    static std::string playlistKey(const std::optional<std::string>& subcategoryID,
                                   const std::optional<std::string>& articleID);
    bool playlistPlaysVideos() const;
    void setPlaylistPlaysVideos(bool plays);
    bool userHasViewedPlaylistTutorial() const;
    void setUserHasViewedPlaylistTutorial(bool viewed);

    // Other preferences.
    /// The stored theme mode type ("AppUIModeRegular" or "AppUIModeNight"); the first read
    /// of a fresh installation stores the regular mode and announces it.
    const std::string& uiModeType();
    /// Holds and stores the mode type and posts the mode-change notification with
    /// {"uiMode": type}. Other texts are ignored.
    void setUiModeType(const std::string& type);
    /// The theme record of the stored mode type (see `uiModeType`).
    UIModePtr uiMode();
    /// `setUiModeType` with the record's type; none is ignored.
    void setUiMode(const UIModePtr& mode);
    float articleDetailFontSize();
    /// Clamped to 11...19 points.
    void setArticleDetailFontSize(float size);
    bool userHasViewedTutorial() const;
    void setUserHasViewedTutorial(bool viewed);
    std::string analyticsTrackingID() const;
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

    // Weather data (written by the weather request, read by the weather screens).
    const nlohmann::json& weatherForecast() const { return weatherForecast_; }
    void setWeatherForecast(nlohmann::json v) { weatherForecast_ = std::move(v); }
    const nlohmann::json& weatherCondition() const { return weatherCondition_; }
    void setWeatherCondition(nlohmann::json v) { weatherCondition_ = std::move(v); }
    const nlohmann::json& weatherHourlyForecast() const { return weatherHourlyForecast_; }
    void setWeatherHourlyForecast(nlohmann::json v) { weatherHourlyForecast_ = std::move(v); }

    // Weather location.
    /// The held coordinate, else the stored one (0, 0 when none is stored).
    platform::location::Coordinate currentCoordinate() const;
    void setCurrentCoordinate(std::optional<platform::location::Coordinate> coordinate);
    std::optional<std::string> currentLocation() const;
    void setCurrentLocation(std::optional<std::string> location);
    /// Reverse-geocodes into "City, State". The handler runs on the main thread with the
    /// text, or with the geocoder's error, or with neither when no place was found.
    void getLocationfromLat(float latitude, float longitude, LocationHandler handler);

    // Weather-map engines (the weather screen's radar page and the traffic screen).
    /// The map id of the app's tile-service account.
    static constexpr const char* kEngineMapID = "0001";
    /// Creates both engines (traffic first) unless both exist, then asks the weather engine
    /// for its layers and the traffic engine for its layers, overlays and categories.
    void setupKZJ();
    /// Drops both engines and their lists; their load threads end and are joined once the
    /// last holder lets go. At quit, before static destruction.
    void releaseEngines();
    const std::shared_ptr<engine::KZJSDK>& kzjSDKweather() const { return kzjSDKweather_; }
    const std::shared_ptr<engine::KZJSDK>& kzjSDKtraffic() const { return kzjSDKtraffic_; }
    /// The last lists either engine delivered.
    const engine::KZJLayerAdapterList& layersArray() const { return layersArray_; }
    /// The weather engine's last error (main thread; a layer list with weather layers,
    /// which may arrive on another thread, outweighs it).
    const std::optional<platform::Error>& weatherMapError() const { return weatherMapError_; }
    const engine::KZJOverlayAdapterList& overlaysArray() const { return overlaysArray_; }
    const engine::KZJCategoryAdapterList& categoriesArray() const { return categoriesArray_; }

    // The engines' delegate: lists replace the held ones, the weather engine's errors are
    // kept for the radar page (with `kWeatherMapError`), the traffic engine's dropped; the map's
    // user-location updates go to the traffic screen as an app notification.
    bool answers(std::string_view selector) const override;
    void mapSDKError(engine::KZJSDK& sdk, const platform::Error& error) override;
    void mapSDKLayersList(engine::KZJSDK& sdk, const std::shared_ptr<engine::KZJLayerAdapterList>& list) override;
    void mapSDKLayerTime(engine::KZJSDK& sdk, const std::string& time) override;
    void mapSDKOverlaysList(engine::KZJSDK& sdk, const std::shared_ptr<engine::KZJOverlayAdapterList>& list) override;
    void mapSDKCategoriesList(engine::KZJSDK& sdk,
                              const std::shared_ptr<engine::KZJCategoryAdapterList>& list) override;
    void mapViewDidUpdateUserLocation(platform::ui::View& mapView, double latitude, double longitude) override;

private:
    platform::UserDefaults& defaults() const;
    nlohmann::json storedPlaylist() const;
    void storePlaylist(nlohmann::json entries);
    bool isHeld(const nlohmann::json& entry) const;
    void loadFavoritesIfNeeded();
    void geocodeStationTown(const Provider& provider);

    std::string providerName_;
    ProviderPtr provider_;
    std::int32_t environmentType_ = 0;
    std::string webServiceBaseURL_;

    std::optional<NavigationItems> navigationItems_;
    std::optional<std::vector<NavigationItemPtr>> navigationItemsArray_;
    SubcategoryItems subcategoryItems_;
    std::optional<AdConfigurations> adConfigurations_;
    std::optional<Articles> articles_;
    /// The held articles by sub-category id and article id, so a feed's assembly finds its
    /// articles without scanning every held article for each id.
    std::map<std::pair<std::string, std::string>, ArticlePtr> articleIndex_;
    SubcategoryItemPtr breakNews_, weatherAlerts_, schoolClosings_;

    std::optional<std::map<std::string, std::string>> favorites_;
    std::optional<std::string> uiModeType_;
    std::optional<float> articleDetailFontSize_;

    bool newsFeedNeedsRefresh_ = false;
    bool articleDetailPresentedFromSearchResults_ = false;
    std::int32_t sideMenuMode_ = 0;
    std::int32_t lastMenuMode_ = 0;
    SubcategoryItemPtr currentlySelectedSubcategoryItem_;
    bool openedFromPush_ = false;
    bool articleFromPush_ = false;

    nlohmann::json weatherForecast_, weatherCondition_, weatherHourlyForecast_;
    std::optional<platform::location::Coordinate> currentCoordinate_;
    std::optional<std::string> currentLocation_;

    std::shared_ptr<engine::KZJSDK> kzjSDKweather_, kzjSDKtraffic_;
    engine::KZJLayerAdapterList layersArray_;
    engine::KZJOverlayAdapterList overlaysArray_;
    engine::KZJCategoryAdapterList categoriesArray_;
    std::optional<platform::Error> weatherMapError_;
};

}  // namespace app
