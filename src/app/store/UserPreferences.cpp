/*
 * Reads and writes the user's choices in user defaults, with each change synchronized at once.
 * Most switches go straight to the defaults on every call, while the favourites and the theme mode
 * are read once and then served from memory. Changes to those two must therefore go through the
 * methods here, or the held copy and the stored one drift apart. Some getters also write: the
 * theme mode and the text size store a default when no usable value is found.
 */
#include "app/store/UserPreferences.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "app/util/AppNotifications.hpp"
#include "app/util/SettingsKeys.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/UserDefaults.hpp"

namespace app {

platform::UserDefaults& UserPreferences::defaults() const {
    // The member is a reference, so const getters can still hand out a mutable store.
    return defaults_;
}

// Favourites.

void UserPreferences::loadFavoritesIfNeeded() {
    if (favorites_) return;
    auto stored = defaults().dictionaryForKey(keys::kFilteredSubcategoryIDs);
    // Without a stored object `favorites_` stays disengaged, and the next call looks in the
    // defaults again.
    if (!stored.is_object()) return;
    favorites_.emplace();
    // Values that are not strings are skipped, and the next sync then drops them from the stored
    // object too.
    for (const auto& [id, value] : stored.items())
        if (value.is_string()) (*favorites_)[id] = value.get<std::string>();
}

const std::optional<UserPreferences::Favorites>& UserPreferences::filteredSubcategoryIDs() {
    loadFavoritesIfNeeded();
    return favorites_;
}

void UserPreferences::addFilteredSubcategoryID(const std::string& subcategoryID) {
    loadFavoritesIfNeeded();
    // The first favourite ever added creates the map; loading leaves it disengaged when nothing
    // was stored.
    if (!favorites_) favorites_.emplace();
    (*favorites_)[subcategoryID] = "1";
    syncFilteredSubcategoryIDs();
}

void UserPreferences::removeFilteredSubcategoryID(const std::string& subcategoryID) {
    loadFavoritesIfNeeded();
    // Removing the last favourite leaves an empty map, which is stored as an empty object. That
    // keeps "all removed" distinct from "never chosen".
    if (favorites_) favorites_->erase(subcategoryID);
    syncFilteredSubcategoryIDs();
}

void UserPreferences::resetFilteredSubcategories() {
    loadFavoritesIfNeeded();
    if (favorites_) favorites_->clear();
    syncFilteredSubcategoryIDs();
}

void UserPreferences::syncFilteredSubcategoryIDs() {
    // An engaged map is written whole, even when empty; only a disengaged one removes the key.
    if (favorites_)
        defaults().setObject(keys::kFilteredSubcategoryIDs, nlohmann::json(*favorites_));
    else
        defaults().removeObjectForKey(keys::kFilteredSubcategoryIDs);
    defaults().synchronize();
}

// Alert rows. Each switch is the user's choice, written as it changes like every other.

bool UserPreferences::breakingNewsAlertsActive() const {
    return defaults().boolForKey(keys::kBreakingNewsAlertActive);
}
void UserPreferences::setBreakingNewsAlertsActive(bool active) {
    defaults().setBool(keys::kBreakingNewsAlertActive, active);
    defaults().synchronize();
}
bool UserPreferences::weatherAlertsActive() const {
    return defaults().boolForKey(keys::kWeatherAlertActive);
}
void UserPreferences::setWeatherAlertsActive(bool active) {
    defaults().setBool(keys::kWeatherAlertActive, active);
    defaults().synchronize();
}
bool UserPreferences::schoolClosingAlertsActive() const {
    return defaults().boolForKey(keys::kSchoolClosingAlertActive);
}
void UserPreferences::setSchoolClosingAlertsActive(bool active) {
    defaults().setBool(keys::kSchoolClosingAlertActive, active);
    defaults().synchronize();
}

std::set<std::string> UserPreferences::dismissedArticleIDs() const {
    std::set<std::string> ids;
    auto stored = defaults().arrayForKey(keys::kDismissedArticleIDs);
    if (stored.is_array())
        for (const auto& id : stored)
            if (id.is_string()) ids.insert(id.get<std::string>());
    return ids;
}

void UserPreferences::setDissmissedArticleIDs(const std::set<std::string>& ids) {
    // Replaces the whole stored list, in the set's sorted order, whereas `addDismissedArticleID`
    // appends to it.
    defaults().setObject(keys::kDismissedArticleIDs, nlohmann::json(ids));
    defaults().synchronize();
}

void UserPreferences::addDismissedArticleID(const std::string& articleID) {
    auto stored = defaults().arrayForKey(keys::kDismissedArticleIDs);
    // A missing list or a value of another type starts over as an empty array, since `push_back`
    // needs one.
    if (!stored.is_array()) stored = nlohmann::json::array();
    // Adding an id twice leaves one copy: ["a", "b"] plus "a" stays as it is, plus "c" becomes
    // ["a", "b", "c"].
    if (std::find(stored.begin(), stored.end(), nlohmann::json(articleID)) == stored.end()) stored.push_back(articleID);
    defaults().setObject(keys::kDismissedArticleIDs, stored);
    defaults().synchronize();
}

bool UserPreferences::dimissedArticleIDsContainsArticleID(const std::string& articleID) const {
    // Rebuilds the set from the defaults on each call, so a caller testing many ids does better to
    // fetch `dismissedArticleIDs` once.
    return dismissedArticleIDs().count(articleID) > 0;
}

// The playlist's choices.

bool UserPreferences::playlistPlaysVideos() const {
    return defaults().boolForKey(keys::kPlaylistPlaysVideos);
}
void UserPreferences::setPlaylistPlaysVideos(bool plays) {
    defaults().setBool(keys::kPlaylistPlaysVideos, plays);
    defaults().synchronize();
}
bool UserPreferences::userHasViewedPlaylistTutorial() const {
    return defaults().boolForKey(keys::kHasViewedTutorialPlaylist);
}
void UserPreferences::setUserHasViewedPlaylistTutorial(bool viewed) {
    defaults().setBool(keys::kHasViewedTutorialPlaylist, viewed);
    defaults().synchronize();
}

const std::string& UserPreferences::uiModeType() {
    if (!uiModeType_) {
        auto stored = defaults().stringForKey(keys::kAppUIMode);
        // A missing value compares unequal to both modes, so it takes the same path as an unknown
        // text: the regular mode is stored over it. `setUiModeType` fills `uiModeType_`, which the
        // dereference at the end relies on.
        if (stored == kUIModeRegular || stored == kUIModeNight)
            uiModeType_ = *stored;
        else
            setUiModeType(kUIModeRegular);
    }
    return *uiModeType_;
}

void UserPreferences::setUiModeType(const std::string& type) {
    if (type != kUIModeRegular && type != kUIModeNight) return;
    // Set before the notification goes out, so a listener that asks for the mode gets the new one
    // and does not run the first-read path again. Setting the current mode again still posts.
    uiModeType_ = type;
    defaults().setString(keys::kAppUIMode, type);
    defaults().synchronize();
    notifications::postUIModeChanged(sender_, UIMode::modeForType(type));
}

UIModePtr UserPreferences::uiMode() {
    auto mode = UIMode::modeForType(uiModeType());
    return mode ? mode : UIMode::regularMode();
}

void UserPreferences::setUiMode(const UIModePtr& mode) {
    if (mode) setUiModeType(mode->modeType());
}

float UserPreferences::articleDetailFontSize() {
    auto stored = defaults().stringForKey(keys::kArticleDetailFontSize);
    // Text that is not a number parses as 0, just like a missing value, and 0 stands for "not
    // set": "17.000000" gives 17, while "abc" gives 0 and so the default of 15.
    articleDetailFontSize_ = stored ? std::strtof(stored->c_str(), nullptr) : 0.0f;
    if (*articleDetailFontSize_ == 0.0f) setArticleDetailFontSize(15);
    return *articleDetailFontSize_;
}

void UserPreferences::setArticleDetailFontSize(float size) {
    // A size of 22 is held as 19 and stored as "19.000000"; 9 becomes 11. The lower bound also
    // keeps 0 from being stored, which the getter would take for unset.
    articleDetailFontSize_ = std::clamp(size, 11.0f, 19.0f);
    char text[64];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(*articleDetailFontSize_));
    defaults().setString(keys::kArticleDetailFontSize, text);
    defaults().synchronize();
}

bool UserPreferences::userHasViewedTutorial() const {
    return defaults().boolForKey(keys::kUserHasViewedTutorial);
}
void UserPreferences::setUserHasViewedTutorial(bool viewed) {
    defaults().setBool(keys::kUserHasViewedTutorial, viewed);
    defaults().synchronize();
}

std::string UserPreferences::analyticsTrackingID() const {
    // Comes from the app bundle, not from the user's defaults;
    // `SettingsManager::isAnalyticsEnabled` takes an empty id to mean that analytics is off.
    return platform::Bundle::main().infoString(info::kAnalyticsTrackingID);
}

}  // namespace app
