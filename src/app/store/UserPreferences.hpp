#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>

#include "app/model/UIMode.hpp"

namespace platform {
class UserDefaults;
}

namespace app {

/// The user's choices, kept in user defaults under the app's keys: favourite sub-categories,
/// the alert rows, dismissed alerts, the theme mode, the article text size, whether the
/// tutorials were seen and whether the playlist plays videos. Main thread only.
class UserPreferences {
public:
    using Favorites = std::map<std::string, std::string>;

    /// `sender` is the object the mode-change notification names (the settings store).
    UserPreferences(const void* sender, platform::UserDefaults& defaults) : sender_(sender), defaults_(defaults) {}

    // Favourite sub-categories (id -> "1"); nothing while none was ever stored or added.
    const std::optional<Favorites>& filteredSubcategoryIDs();
    void addFilteredSubcategoryID(const std::string& subcategoryID);
    void removeFilteredSubcategoryID(const std::string& subcategoryID);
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

    // The playlist's choices.
    bool playlistPlaysVideos() const;
    void setPlaylistPlaysVideos(bool plays);
    bool userHasViewedPlaylistTutorial() const;
    void setUserHasViewedPlaylistTutorial(bool viewed);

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

private:
    platform::UserDefaults& defaults() const;
    void loadFavoritesIfNeeded();

    const void* sender_;
    platform::UserDefaults& defaults_;
    std::optional<Favorites> favorites_;
    std::optional<std::string> uiModeType_;
    std::optional<float> articleDetailFontSize_;
};

}  // namespace app
