/*
 * Holds the app's settings and its in-memory catalogue of stations, navigation items,
 * subcategories, ad configurations and articles. Preferences go to the user defaults, some with a
 * copy in memory, while the catalogue is filled through the add methods and emptied by reset.
 * Records that carry others inside them register those too, so adding a navigation item also adds
 * its subcategories and their ad configurations. The playlist joins both sides: its entries are
 * stored, but only those whose article is in the catalogue are shown.
 */
#include "app/util/SettingsManager.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "app/model/JsonFields.hpp"
#include "app/util/AppNotifications.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Json.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/UserDefaults.hpp"
#include "platform/location/Geocoder.hpp"

namespace app {

namespace {

// Guards the creation and release of the shared manager only; the manager's own members are not
// covered by it.
std::mutex& settingsMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<SettingsManager>& sharedStorage() {
    static std::shared_ptr<SettingsManager> store;
    return store;
}

// The order matters: addSubcategoryItem picks the breaking news, weather and school closing
// records by position in this array.
const char* const kAlertNames[] = {"breaking_news", "weather_alerts", "school_closings"};

std::optional<std::string> entryText(const nlohmann::json& entry, const char* key) {
    return fields::text(entry, key);
}

}  // namespace

// Creates the manager on first use and registers it as the current catalogue under the same lock.
// It has to be owned by a shared_ptr, because geocodeStationTown relies on weak_from_this. The
// returned reference does not keep the manager alive past resetSharedManager.
SettingsManager& SettingsManager::sharedManager() {
    std::lock_guard lock(settingsMutex());
    auto& store = sharedStorage();
    if (!store) {
        store = std::make_shared<SettingsManager>();
        Catalogue::setCurrent(store.get());
    }
    return *store;
}

void SettingsManager::resetSharedManager() {
    std::lock_guard lock(settingsMutex());
    // If this was the last owner, the destructor runs while the lock is held, so it must not call
    // sharedManager: the mutex is not recursive.
    sharedStorage().reset();
}

SettingsManager::SettingsManager() : providerName_(platform::Bundle::main().infoString(info::kQueryProviderName)) {}

SettingsManager::~SettingsManager() {
    // Unregisters only itself, so that destroying an older manager does not remove a newer one
    // that has taken its place.
    if (Catalogue::current() == this) Catalogue::setCurrent(nullptr);
}

platform::UserDefaults& SettingsManager::defaults() const {
    return platform::UserDefaults::standard();
}

// Station and environment.

ProviderPtr SettingsManager::provider() {
    // Loaded from the defaults on first use and again after reset, each time registering the ad
    // configurations the record carries.
    if (!provider_) {
        provider_ = Provider::providerWithData(defaults().dictionaryForKey(keys::kProvider));
        addEmbeddedRecords(*provider_);
    }
    return provider_;
}

// Replaces the station in memory and in the defaults, then looks up its town for the weather
// location. No provider, or one without a dictionary, removes both stored keys, so the call
// letters never outlive the record they belong to.
void SettingsManager::setProvider(ProviderPtr provider) {
    provider_ = std::move(provider);
    if (provider_) addEmbeddedRecords(*provider_);
    auto dictionary = provider_ ? provider_->dictionary() : std::nullopt;
    if (dictionary) {
        defaults().setObject(keys::kProvider, *dictionary);
        // Stores the name this manager was set up with rather than one taken from the record, so a
        // later start can compare the two.
        defaults().setString(keys::kProviderCallLetters, providerName_);
    } else {
        defaults().removeObjectForKey(keys::kProvider);
        defaults().removeObjectForKey(keys::kProviderCallLetters);
    }
    defaults().synchronize();
    if (provider_) geocodeStationTown(*provider_);
}

std::optional<std::string> SettingsManager::storedProviderCallLetters() const {
    return defaults().stringForKey(keys::kProviderCallLetters);
}

void SettingsManager::geocodeStationTown(const Provider& provider) {
    // One of city and state is enough to try a lookup; only when both are blank is the coordinate
    // left as it was.
    if (provider.city().isBlank() && provider.state().isBlank()) return;
    auto town = provider.city().textOr("(null)") + ", " + provider.state().textOr("(null)");
    // The reply may come after the manager is gone, so the callback holds it weakly and then does
    // nothing.
    std::weak_ptr<SettingsManager> weak = weak_from_this();
    platform::location::Geocoder::shared()->geocodeAddressString(
        town, [weak](platform::Result<std::vector<platform::location::Placemark>> places) {
            auto self = weak.lock();
            if (!self || !places || places->empty()) return;
            // With several matches the last one is taken. A failed or empty reply keeps the
            // earlier coordinate.
            self->setCurrentCoordinate(places->back().coordinate);
        });
}

// Type 2 selects the production host, 1 the review host, and any other value the development host,
// which also uses a different path. The URL is worked out here once, so it changes only with
// another call.
void SettingsManager::setEnvironmentType(std::int32_t type) {
    environmentType_ = type;
    auto& bundle = platform::Bundle::main();
    if (type == 2)
        webServiceBaseURL_ = bundle.infoString(info::kNewsServiceProductionURL) + "/ws/v2";
    else if (type == 1)
        webServiceBaseURL_ = bundle.infoString(info::kNewsServiceReviewURL) + "/ws/v2";
    else
        webServiceBaseURL_ = bundle.infoString(info::kNewsServiceDevelopmentURL) + "/clients/xjq/news-webservice";
}

// Empties the catalogue but leaves the defaults and the loaded favourites alone. Containers that
// were created stay present and empty, which keeps them distinct from ones never filled. The
// article list and its index must be emptied together, since addArticle looks in one to erase from
// the other.
void SettingsManager::reset() {
    if (navigationItemsArray_) navigationItemsArray_->clear();
    if (navigationItems_) navigationItems_->clear();
    if (adConfigurations_) adConfigurations_->clear();
    subcategoryItems_.clear();
    if (articles_) articles_->clear();
    articleIndex_.clear();
    breakNews_.reset();
    weatherAlerts_.reset();
    schoolClosings_.reset();
    // The next call of provider reads the stored station again and so brings back its ad
    // configurations.
    provider_.reset();
}

// Catalogue registration.

void SettingsManager::addNavigationItem(const NavigationItemPtr& item) {
    // An item without an id could neither be looked up nor told apart from another.
    if (!item) return;
    // Done before the id check, so the subcategories of an item without an id are still
    // registered.
    addEmbeddedRecords(*item);
    if (!item->navigationID()) return;
    if (!navigationItems_) navigationItems_.emplace();
    if (!navigationItemsArray_) navigationItemsArray_.emplace();
    const auto& id = *item->navigationID();
    // Must be read before the assignment below, which makes the id known. It keeps a repeated id
    // from appearing twice in the ordered array.
    bool known = navigationItems_->count(id) > 0;
    (*navigationItems_)[id] = item;
    if (!known) navigationItemsArray_->push_back(item);
}

void SettingsManager::addEmbeddedRecords(const NavigationItem& item) {
    for (const auto& subcategory : item.subcategoryRecords()) addSubcategoryItem(subcategory);
    addAdConfiguration(item.embeddedAdConfiguration());
}

void SettingsManager::addEmbeddedRecords(const Provider& provider) {
    for (const auto& configuration : provider.embeddedAdConfigurations()) addAdConfiguration(configuration);
}

void SettingsManager::addSubcategoryItem(const SubcategoryItemPtr& item) {
    if (!item) return;
    // Registered even when the subcategory itself has no id and is not kept.
    addAdConfiguration(item->embeddedAdConfiguration());
    if (!item->subcategoryID()) return;
    // A later item with the same id replaces the earlier one.
    subcategoryItems_[*item->subcategoryID()] = item;
    const auto& name = item->name();
    // The three alert subcategories are recognised by exact name and kept apart, so they can be
    // reached without knowing their ids.
    if (name == kAlertNames[0])
        breakNews_ = item;
    else if (name == kAlertNames[1])
        weatherAlerts_ = item;
    else if (name == kAlertNames[2])
        schoolClosings_ = item;
}

void SettingsManager::addAdConfiguration(const AdConfigurationPtr& configuration) {
    // A configuration is found by its id alone, so one with a missing or empty id is not kept.
    if (!configuration || !configuration->configID() || configuration->configID()->empty()) return;
    if (!adConfigurations_) adConfigurations_.emplace();
    (*adConfigurations_)[*configuration->configID()] = configuration;
}

// Keeps one article per pair of subcategory and article id: an article already held under the pair
// is taken out and the new one goes to the end. An article lacking either id is still listed, but
// it is not indexed, so it cannot be looked up or replaced.
void SettingsManager::addArticle(const ArticlePtr& article) {
    if (!article) return;
    if (!articles_) articles_.emplace();
    if (auto held = getArticleWithArticleID(article->articleID(), article->subcategoryID()))
        articles_->erase(std::find(articles_->begin(), articles_->end(), held));
    articles_->push_back(article);
    if (article->articleID() && article->subcategoryID())
        articleIndex_[{*article->subcategoryID(), *article->articleID()}] = article;
}

// Catalogue queries.

ArticlePtr SettingsManager::getArticleWithArticleID(const std::optional<std::string>& articleID,
                                                    const std::optional<std::string>& subcategoryID) const {
    if (!articleID || !subcategoryID) return nullptr;
    // The index key has the subcategory first, the reverse of the parameter order. The same
    // article id may therefore be held once in each subcategory.
    auto it = articleIndex_.find({*subcategoryID, *articleID});
    return it == articleIndex_.end() ? nullptr : it->second;
}

std::optional<SettingsManager::Articles> SettingsManager::articlesForSubcategoryItems(
    const std::vector<SubcategoryItemPtr>& items) const {
    // No value means that no articles are loaded at all, while an empty list means that articles
    // are loaded but none belongs to the given items.
    if (!articles_ || articles_->empty()) return std::nullopt;
    Articles result;
    for (const auto& item : items) {
        if (!item) continue;
        auto ids = item->articleIDs();
        if (!ids) continue;
        // The result follows the order of the items and of the ids within each. Ids whose article
        // is not loaded are skipped.
        for (const auto& id : *ids)
            if (auto article = getArticleWithArticleID(id, item->subcategoryID())) result.push_back(article);
    }
    return result;
}

std::optional<SettingsManager::Articles> SettingsManager::articlesForNavigationItems(
    const NavigationItems& items) const {
    if (!articles_ || articles_->empty()) return std::nullopt;
    Articles result;
    for (const auto& [id, item] : items) {
        // Navigation items refer to subcategories by id, so each id is resolved first and those
        // not registered are left out.
        if (!item || !item->subcategoryItems()) continue;
        std::vector<SubcategoryItemPtr> subcategories;
        for (const auto& subcategoryID : *item->subcategoryItems())
            if (auto it = subcategoryItems_.find(subcategoryID); it != subcategoryItems_.end())
                subcategories.push_back(it->second);
        if (auto articles = articlesForSubcategoryItems(subcategories))
            result.insert(result.end(), articles->begin(), articles->end());
    }
    return result;
}

// Favourites.

void SettingsManager::loadFavoritesIfNeeded() {
    // When nothing is stored the favourites stay without a value, and the defaults are asked again
    // on the next call. Once loaded, the copy in memory is used.
    if (favorites_) return;
    auto stored = defaults().dictionaryForKey(keys::kFilteredSubcategoryIDs);
    if (!stored.is_object()) return;
    favorites_.emplace();
    for (const auto& [id, value] : stored.items())
        if (value.is_string()) (*favorites_)[id] = value.get<std::string>();
}

const std::optional<std::map<std::string, std::string>>& SettingsManager::filteredSubcategoryIDs() {
    loadFavoritesIfNeeded();
    return favorites_;
}

// Adding an id that is already there changes nothing, since only the key counts.
void SettingsManager::addFilteredSubcategoryID(const std::string& subcategoryID) {
    loadFavoritesIfNeeded();
    if (!favorites_) favorites_.emplace();
    (*favorites_)[subcategoryID] = "1";
    syncFilteredSubcategoryIDs();
}

void SettingsManager::removeFilteredSubcategoryID(const std::string& subcategoryID) {
    loadFavoritesIfNeeded();
    if (favorites_) favorites_->erase(subcategoryID);
    syncFilteredSubcategoryIDs();
}

void SettingsManager::resetFilteredSubcategories() {
    loadFavoritesIfNeeded();
    // Favourites that exist become an empty dictionary and are stored as such; if there never were
    // any, the sync below removes the key instead.
    if (favorites_) favorites_->clear();
    syncFilteredSubcategoryIDs();
}

void SettingsManager::syncFilteredSubcategoryIDs() {
    if (favorites_)
        defaults().setObject(keys::kFilteredSubcategoryIDs, nlohmann::json(*favorites_));
    else
        defaults().removeObjectForKey(keys::kFilteredSubcategoryIDs);
    defaults().synchronize();
}

// Alert rows.

bool SettingsManager::breakingNewsAlertsActive() const {
    return defaults().boolForKey(keys::kBreakingNewsAlertActive);
}
void SettingsManager::setBreakingNewsAlertsActive(bool active) {
    defaults().setBool(keys::kBreakingNewsAlertActive, active);
}
bool SettingsManager::weatherAlertsActive() const {
    return defaults().boolForKey(keys::kWeatherAlertActive);
}
void SettingsManager::setWeatherAlertsActive(bool active) {
    defaults().setBool(keys::kWeatherAlertActive, active);
}
bool SettingsManager::schoolClosingAlertsActive() const {
    return defaults().boolForKey(keys::kSchoolClosingAlertActive);
}
void SettingsManager::setSchoolClosingAlertsActive(bool active) {
    defaults().setBool(keys::kSchoolClosingAlertActive, active);
}

// Entries that are not strings are left out, and the set drops duplicates and the stored order.
std::set<std::string> SettingsManager::dismissedArticleIDs() const {
    std::set<std::string> ids;
    auto stored = defaults().arrayForKey(keys::kDismissedArticleIDs);
    if (stored.is_array())
        for (const auto& id : stored)
            if (id.is_string()) ids.insert(id.get<std::string>());
    return ids;
}

void SettingsManager::setDissmissedArticleIDs(const std::set<std::string>& ids) {
    defaults().setObject(keys::kDismissedArticleIDs, nlohmann::json(ids));
    defaults().synchronize();
}

void SettingsManager::addDismissedArticleID(const std::string& articleID) {
    // Works on the stored array rather than the set, so ids keep the order in which they were
    // dismissed. A missing or malformed value starts a new array.
    auto stored = defaults().arrayForKey(keys::kDismissedArticleIDs);
    if (!stored.is_array()) stored = nlohmann::json::array();
    if (std::find(stored.begin(), stored.end(), nlohmann::json(articleID)) == stored.end()) stored.push_back(articleID);
    defaults().setObject(keys::kDismissedArticleIDs, stored);
    defaults().synchronize();
}

bool SettingsManager::dimissedArticleIDsContainsArticleID(const std::string& articleID) const {
    return dismissedArticleIDs().count(articleID) > 0;
}

// Playlist.

std::string SettingsManager::playlistKey(const std::optional<std::string>& subcategoryID,
                                         const std::optional<std::string>& articleID) {
    // Subcategory "12" and article "345" give "12-345". A missing id counts as empty text, so the
    // key always has the dash.
    return subcategoryID.value_or("") + "-" + articleID.value_or("");
}

namespace {

// Keys each entry by its pair of ids; of two entries with the same pair, the later one stays in
// the index.
nlohmann::json indexOf(const nlohmann::json& entries) {
    nlohmann::json index = nlohmann::json::object();
    for (const auto& entry : entries)
        index[SettingsManager::playlistKey(entryText(entry, "subcategory_id"), entryText(entry, "article_id"))] = entry;
    return index;
}

}  // namespace

// Returns all stored entries, including those whose article is not loaded. Methods that change the
// playlist start from this list, because starting from playlistArray would lose the hidden
// entries.
nlohmann::json SettingsManager::storedPlaylist() const {
    nlohmann::json entries = nlohmann::json::array();
    auto stored = defaults().arrayForKey(keys::kPlaylistArray);
    if (stored.is_array())
        for (const auto& entry : stored)
            if (entry.is_object()) entries.push_back(entry);
    return entries;
}

void SettingsManager::storePlaylist(nlohmann::json entries) {
    // Built before the entries are moved into the defaults on the next line.
    auto index = indexOf(entries);
    defaults().setObject(keys::kPlaylistArray, std::move(entries));
    defaults().setObject(keys::kPlaylistDictionary, std::move(index));
    defaults().synchronize();
}

// Tells whether the entry's article is in the catalogue now, which changes as articles are loaded
// and reset.
bool SettingsManager::isHeld(const nlohmann::json& entry) const {
    return getArticleWithArticleID(entryText(entry, "article_id"), entryText(entry, "subcategory_id")) != nullptr;
}

nlohmann::json SettingsManager::playlistArray() const {
    nlohmann::json shown = nlohmann::json::array();
    for (const auto& entry : storedPlaylist())
        if (isHeld(entry)) shown.push_back(entry);
    return shown;
}

// Stores the given order without losing entries the caller could not see. With A, B and C stored
// and B's article not loaded, a caller sees A and C; passing C and A stores C, A, B. A visible
// entry that is left out is removed.
void SettingsManager::setPlaylistArray(const nlohmann::json& entries) {
    nlohmann::json all = nlohmann::json::array();
    if (entries.is_array())
        for (const auto& entry : entries)
            if (entry.is_object()) all.push_back(entry);
    auto given = indexOf(all);
    for (const auto& entry : storedPlaylist()) {
        auto key = playlistKey(entryText(entry, "subcategory_id"), entryText(entry, "article_id"));
        // The key check prevents a second copy when the caller passed a hidden entry itself.
        if (!isHeld(entry) && !given.contains(key)) all.push_back(entry);
    }
    storePlaylist(std::move(all));
}

void SettingsManager::addItemToPlaylistWithArticle(const ArticlePtr& article, platform::Date dateAdded) {
    if (!article) return;
    auto entries = storedPlaylist();
    auto key = playlistKey(article->subcategoryID(), article->articleID());
    // Checked against all stored entries, so an article whose entry was hidden until now is not
    // added twice, and its first date and checked state remain.
    if (!indexOf(entries).contains(key)) {
        nlohmann::json entry = nlohmann::json::object();
        entry["article_id"] = article->articleID() ? nlohmann::json(*article->articleID()) : nlohmann::json();
        entry["subcategory_id"] =
            article->subcategoryID() ? nlohmann::json(*article->subcategoryID()) : nlohmann::json();
        entry["date_added"] = fields::dateJson(dateAdded);
        entry["is_checked"] = "0";
        entries.push_back(std::move(entry));
    }
    storePlaylist(std::move(entries));
}

void SettingsManager::removePlaylistItemWithArticle(const ArticlePtr& article) {
    if (!article) return;
    auto entries = storedPlaylist();
    // Runs from the end and stops at the first match, so at most one entry goes. Testing i before
    // lowering it keeps the unsigned index from wrapping on an empty list.
    for (auto i = entries.size(); i-- > 0;) {
        if (entryText(entries[i], "article_id") == article->articleID() &&
            entryText(entries[i], "subcategory_id") == article->subcategoryID()) {
            entries.erase(i);
            break;
        }
    }
    storePlaylist(std::move(entries));
}

// Looks only at the visible playlist, so a stored entry counts only while its article is loaded.
bool SettingsManager::userPlaylistContainsArticle(const ArticlePtr& article) const {
    return article && playlistDictionary().contains(playlistKey(article->subcategoryID(), article->articleID()));
}

// Rebuilt from the visible entries on each call; the stored index also covers hidden ones and is
// not used here.
nlohmann::json SettingsManager::playlistDictionary() const {
    return indexOf(playlistArray());
}

bool SettingsManager::playlistPlaysVideos() const {
    return defaults().boolForKey(keys::kPlaylistPlaysVideos);
}
void SettingsManager::setPlaylistPlaysVideos(bool plays) {
    defaults().setBool(keys::kPlaylistPlaysVideos, plays);
    defaults().synchronize();
}
bool SettingsManager::userHasViewedPlaylistTutorial() const {
    return defaults().boolForKey(keys::kHasViewedTutorialPlaylist);
}
void SettingsManager::setUserHasViewedPlaylistTutorial(bool viewed) {
    defaults().setBool(keys::kHasViewedTutorialPlaylist, viewed);
    defaults().synchronize();
}

// Other preferences.

const std::string& SettingsManager::uiModeType() {
    if (!uiModeType_) {
        auto stored = defaults().stringForKey(keys::kAppUIMode);
        // An absent value equals neither mode and so takes the other branch. There the setter
        // saves the regular mode and posts the change notification, so even a first read can
        // notify observers.
        if (stored == kUIModeRegular || stored == kUIModeNight)
            uiModeType_ = *stored;
        else
            setUiModeType(kUIModeRegular);
    }
    return *uiModeType_;
}

void SettingsManager::setUiModeType(const std::string& type) {
    // An unknown type is ignored and leaves the current mode, the stored value and observers
    // untouched.
    if (type != kUIModeRegular && type != kUIModeNight) return;
    uiModeType_ = type;
    defaults().setString(keys::kAppUIMode, type);
    defaults().synchronize();
    // Posted last, so observers that ask for the mode already get the new one.
    platform::NotificationCenter::defaultCenter().post(notifications::kUIModeChanged, this, {{"uiMode", type}});
}

UIModePtr SettingsManager::uiMode() {
    auto mode = UIMode::modeForType(uiModeType());
    return mode ? mode : UIMode::regularMode();
}

void SettingsManager::setUiMode(const UIModePtr& mode) {
    if (mode) setUiModeType(mode->modeType());
}

float SettingsManager::articleDetailFontSize() {
    auto stored = defaults().stringForKey(keys::kArticleDetailFontSize);
    // Read from the defaults on every call. Missing text, or text that does not start with a
    // number, gives 0, which the next line replaces with 15 and stores.
    articleDetailFontSize_ = stored ? std::strtof(stored->c_str(), nullptr) : 0.0f;
    if (*articleDetailFontSize_ == 0.0f) setArticleDetailFontSize(15);
    return *articleDetailFontSize_;
}

void SettingsManager::setArticleDetailFontSize(float size) {
    // Sizes are held between 11 and 19: 10 becomes 11 and 25 becomes 19.
    articleDetailFontSize_ = std::clamp(size, 11.0f, 19.0f);
    char text[64];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(*articleDetailFontSize_));
    defaults().setString(keys::kArticleDetailFontSize, text);
    defaults().synchronize();
}

bool SettingsManager::userHasViewedTutorial() const {
    return defaults().boolForKey(keys::kUserHasViewedTutorial);
}
void SettingsManager::setUserHasViewedTutorial(bool viewed) {
    defaults().setBool(keys::kUserHasViewedTutorial, viewed);
    defaults().synchronize();
}

std::string SettingsManager::analyticsTrackingID() const {
    return platform::Bundle::main().infoString(info::kAnalyticsTrackingID);
}

// Weather location.

platform::location::Coordinate SettingsManager::currentCoordinate() const {
    // A coordinate set during this run wins over the stored pair.
    if (currentCoordinate_) return *currentCoordinate_;
    return {defaults().doubleForKey(keys::kCurrentCoordinateLatitude),
            defaults().doubleForKey(keys::kCurrentCoordinateLongitude)};
}

void SettingsManager::setCurrentCoordinate(std::optional<platform::location::Coordinate> coordinate) {
    // No coordinate stores the default one and clears the copy in memory, so later reads come from
    // the defaults.
    auto value = coordinate.value_or(platform::location::Coordinate{});
    defaults().setDouble(keys::kCurrentCoordinateLatitude, value.latitude);
    defaults().setDouble(keys::kCurrentCoordinateLongitude, value.longitude);
    defaults().synchronize();
    currentCoordinate_ = coordinate;
}

std::optional<std::string> SettingsManager::currentLocation() const {
    if (currentLocation_) return currentLocation_;
    return defaults().stringForKey(keys::kCurrentLocation);
}

void SettingsManager::setCurrentLocation(std::optional<std::string> location) {
    if (location)
        defaults().setString(keys::kCurrentLocation, *location);
    else
        defaults().removeObjectForKey(keys::kCurrentLocation);
    defaults().synchronize();
    // Moved last, because the text is still needed for the defaults above.
    currentLocation_ = std::move(location);
}

// Reports the place through the handler: an error is passed on, a reply without places gives no
// text, and otherwise the first place is written as "City, State".
void SettingsManager::getLocationfromLat(float latitude, float longitude, LocationHandler handler) {
    platform::location::Geocoder::shared()->reverseGeocodeLocation(
        {latitude, longitude},
        [handler = std::move(handler)](platform::Result<std::vector<platform::location::Placemark>> places) {
            if (!handler) return;
            if (!places) return handler(places.error());
            if (places->empty()) return handler(std::optional<std::string>());
            auto address = places->front().addressDictionary();
            // A field the address lacks is written as "(null)", so a place with only the city
            // Austin reads "Austin, (null)".
            auto field = [&](const char* key) { return platform::json::stringOr(address, key, "(null)"); };
            handler(std::optional<std::string>(field("City") + ", " + field("State")));
        });
}

}  // namespace app
