#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/model/AdConfiguration.hpp"
#include "app/model/Article.hpp"
#include "app/model/NavigationItem.hpp"
#include "app/model/Provider.hpp"
#include "app/model/SubcategoryItem.hpp"

namespace app {

/// The station catalogue of this run as the records see it: what a record looks up about
/// the others (its sub-category's name, the ad configuration it refers to, the favourites).
/// The settings store implements it, and whoever builds a record hands it the store it builds
/// for, so the records never include the store. Main thread only.
class Catalogue {
public:
    using NavigationItems = std::map<std::string, NavigationItemPtr>;
    using SubcategoryItems = std::map<std::string, SubcategoryItemPtr>;
    using AdConfigurations = std::map<std::string, AdConfigurationPtr>;
    using Articles = std::vector<ArticlePtr>;
    using Favorites = std::map<std::string, std::string>;

    virtual ~Catalogue() = default;

    virtual ProviderPtr provider() = 0;
    virtual const std::optional<NavigationItems>& navigationItems() const = 0;
    virtual const SubcategoryItems& subcategoryItems() const = 0;
    virtual const std::optional<AdConfigurations>& adConfigurations() const = 0;
    virtual const std::optional<Articles>& articles() const = 0;
    virtual const std::optional<Favorites>& filteredSubcategoryIDs() = 0;
    virtual void addFilteredSubcategoryID(const std::string& subcategoryID) = 0;
    virtual void removeFilteredSubcategoryID(const std::string& subcategoryID) = 0;
};

}  // namespace app
