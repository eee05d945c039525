#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/model/Catalogue.hpp"

namespace app {

class Provider;
class NavigationItem;

/// The records of this run's station catalogue: menu entries, sub-categories, ad
/// configurations and articles, as the web-service client and the record builders register
/// them, with the lookups the screens make. Registering a record registers what it embeds
/// (a menu entry's sub-categories and ad configurations, a sub-category's ad configuration).
/// Nothing here is stored; the settings store owns it. Main thread only.
class RecordCatalogue {
public:
    using NavigationItems = Catalogue::NavigationItems;
    using SubcategoryItems = Catalogue::SubcategoryItems;
    using AdConfigurations = Catalogue::AdConfigurations;
    using Articles = Catalogue::Articles;

    /// Forgets every record, for a restart.
    void clear();

    void addNavigationItem(const NavigationItemPtr& item);
    /// Registers only what a record embeds (an entry that is not a menu entry itself, a
    /// station record that is not the station of this run).
    void addEmbeddedRecords(const NavigationItem& item);
    void addEmbeddedRecords(const Provider& provider);
    void addSubcategoryItem(const SubcategoryItemPtr& item);
    void addAdConfiguration(const AdConfigurationPtr& configuration);
    void addArticle(const ArticlePtr& article);

    // Queries (nothing before the first registration).
    const std::optional<NavigationItems>& navigationItems() const { return navigationItems_; }
    const std::optional<std::vector<NavigationItemPtr>>& navigationItemsArray() const { return navigationItemsArray_; }
    const SubcategoryItems& subcategoryItems() const { return subcategoryItems_; }
    const std::optional<AdConfigurations>& adConfigurations() const { return adConfigurations_; }
    const std::optional<Articles>& articles() const { return articles_; }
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

private:
    std::optional<NavigationItems> navigationItems_;
    std::optional<std::vector<NavigationItemPtr>> navigationItemsArray_;
    SubcategoryItems subcategoryItems_;
    std::optional<AdConfigurations> adConfigurations_;
    std::optional<Articles> articles_;
    /// The held articles by sub-category id and article id, so a feed's assembly finds its
    /// articles without scanning every held article for each id.
    std::map<std::pair<std::string, std::string>, ArticlePtr> articleIndex_;
    SubcategoryItemPtr breakNews_, weatherAlerts_, schoolClosings_;
};

}  // namespace app
