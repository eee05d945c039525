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

namespace platform {
class UserDefaults;
}

#include "app/enginehost/EngineHost.hpp"
#include "app/model/AdConfiguration.hpp"
#include "app/model/Article.hpp"
#include "app/model/Catalogue.hpp"
#include "app/model/NavigationItem.hpp"
#include "app/model/Provider.hpp"
#include "app/model/SubcategoryItem.hpp"
#include "app/model/UIMode.hpp"
#include "app/store/PlaylistStore.hpp"
#include "app/store/RecordCatalogue.hpp"
#include "app/store/UserPreferences.hpp"
#include "app/store/WeatherCache.hpp"
#include "app/util/SettingsKeys.hpp"
#include "engine/sdk/KZJSDKDelegate.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/foundation/Error.hpp"
#include "platform/location/Coordinate.hpp"

namespace app {

/// The app's one store of shared state, as the screens reach it: the station of this run and
/// the web-service environment, the flags the screens share, and a part for each other job
/// (the records' catalogue, the user's preferences, the playlist, the weather cache and the
/// host of the two weather-map engines), which callers reach through the part. A store keeps
/// what outlives a run in the user-defaults file it is made over, so two stores over two
/// files keep apart. Screens and services reach it through the app's context (`AppContext`),
/// and the records built for it look each other up in it (their `Catalogue`). A store
/// registers the records a reply embeds (sub-categories, ad configurations) when it is given
/// the record that carries them. Main thread only.
class SettingsManager : public Catalogue, public std::enable_shared_from_this<SettingsManager> {
public:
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

    // What the records look up (`Catalogue`), answered by the parts.
    const std::optional<NavigationItems>& navigationItems() const override { return catalogue_.navigationItems(); }
    const SubcategoryItems& subcategoryItems() const override { return catalogue_.subcategoryItems(); }
    const std::optional<AdConfigurations>& adConfigurations() const override { return catalogue_.adConfigurations(); }
    const std::optional<Articles>& articles() const override { return catalogue_.articles(); }
    const std::optional<Favorites>& filteredSubcategoryIDs() override { return preferences_.filteredSubcategoryIDs(); }
    void addFilteredSubcategoryID(const std::string& id) override { preferences_.addFilteredSubcategoryID(id); }
    void removeFilteredSubcategoryID(const std::string& id) override { preferences_.removeFilteredSubcategoryID(id); }

    bool isAnalyticsEnabled() const { return !preferences_.analyticsTrackingID().empty(); }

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
