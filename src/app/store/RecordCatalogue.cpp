/*
 * Files the records of a run under their ids as they arrive and joins articles to menu entries on
 * request. Adding a menu entry also adds its sub-categories and, through them, their ad
 * configurations. Articles are held twice, as a list in arrival order and as an index by
 * sub-category and article id, and the two must change together. The queries start from the
 * records the caller passes and follow their id lists through these collections.
 */
#include "app/store/RecordCatalogue.hpp"

#include <algorithm>

#include "app/model/Provider.hpp"

namespace app {

namespace {

// The positions matter: `addSubcategoryItem` compares by index, so reordering the names would file
// alert items under the wrong member.
const char* const kAlertNames[] = {"breaking_news", "weather_alerts", "school_closings"};

}  // namespace

void RecordCatalogue::clear() {
    // The optionals are emptied but stay engaged, so after a restart the queries return an empty
    // collection where they returned nothing before the first registration.
    if (navigationItemsArray_) navigationItemsArray_->clear();
    if (navigationItems_) navigationItems_->clear();
    if (adConfigurations_) adConfigurations_->clear();
    subcategoryItems_.clear();
    if (articles_) articles_->clear();
    articleIndex_.clear();
    breakNews_.reset();
    weatherAlerts_.reset();
    schoolClosings_.reset();
}

void RecordCatalogue::addNavigationItem(const NavigationItemPtr& item) {
    // An item without an id could neither be looked up nor told apart from another.
    if (!item) return;
    // Comes before the id check so that an entry without an id still contributes its
    // sub-categories and ad configuration.
    addEmbeddedRecords(*item);
    if (!item->navigationID()) return;
    if (!navigationItems_) navigationItems_.emplace();
    if (!navigationItemsArray_) navigationItemsArray_.emplace();
    const auto& id = *item->navigationID();
    // Read before the map is written, since the assignment would make every id look known. A
    // repeated id therefore adds no second element to the array.
    bool known = navigationItems_->count(id) > 0;
    (*navigationItems_)[id] = item;
    if (!known) navigationItemsArray_->push_back(item);
}

void RecordCatalogue::addEmbeddedRecords(const NavigationItem& item) {
    for (const auto& subcategory : item.subcategoryRecords()) addSubcategoryItem(subcategory);
    addAdConfiguration(item.embeddedAdConfiguration());
}

void RecordCatalogue::addEmbeddedRecords(const Provider& provider) {
    for (const auto& configuration : provider.embeddedAdConfigurations()) addAdConfiguration(configuration);
}

void RecordCatalogue::addSubcategoryItem(const SubcategoryItemPtr& item) {
    if (!item) return;
    addAdConfiguration(item->embeddedAdConfiguration());
    // An item without an id stops here, so it cannot become an alert item even under an alert
    // name.
    if (!item->subcategoryID()) return;
    subcategoryItems_[*item->subcategoryID()] = item;
    const auto& name = item->name();
    if (name == kAlertNames[0])
        breakNews_ = item;
    else if (name == kAlertNames[1])
        weatherAlerts_ = item;
    else if (name == kAlertNames[2])
        schoolClosings_ = item;
}

void RecordCatalogue::addAdConfiguration(const AdConfigurationPtr& configuration) {
    // An empty id is refused like a missing one; a repeated id replaces the earlier configuration.
    if (!configuration || !configuration->configID() || configuration->configID()->empty()) return;
    if (!adConfigurations_) adConfigurations_.emplace();
    (*adConfigurations_)[*configuration->configID()] = configuration;
}

void RecordCatalogue::addArticle(const ArticlePtr& article) {
    if (!article) return;
    if (!articles_) articles_.emplace();
    // An article with the same pair of ids gives way to the new one, which goes to the end: with
    // A, B, C held, adding a new A leaves B, C, A. The erase relies on every indexed article also
    // being in the list.
    if (auto held = getArticleWithArticleID(article->articleID(), article->subcategoryID()))
        articles_->erase(std::find(articles_->begin(), articles_->end(), held));
    articles_->push_back(article);
    // An article lacking either id stays in the list only, where the lookup by ids cannot find it.
    if (article->articleID() && article->subcategoryID())
        articleIndex_[{*article->subcategoryID(), *article->articleID()}] = article;
}

ArticlePtr RecordCatalogue::getArticleWithArticleID(const std::optional<std::string>& articleID,
                                                    const std::optional<std::string>& subcategoryID) const {
    if (!articleID || !subcategoryID) return nullptr;
    // The key puts the sub-category first, the reverse of the parameter order.
    auto it = articleIndex_.find({*subcategoryID, *articleID});
    return it == articleIndex_.end() ? nullptr : it->second;
}

std::optional<RecordCatalogue::Articles> RecordCatalogue::articlesForSubcategoryItems(
    const std::vector<SubcategoryItemPtr>& items) const {
    // Nothing means that no article is held at all; when some are held but none match, the result
    // is an empty list.
    if (!articles_ || articles_->empty()) return std::nullopt;
    Articles result;
    for (const auto& item : items) {
        if (!item) continue;
        auto ids = item->articleIDs();
        if (!ids) continue;
        for (const auto& id : *ids)
            if (auto article = getArticleWithArticleID(id, item->subcategoryID())) result.push_back(article);
    }
    return result;
}

std::optional<RecordCatalogue::Articles> RecordCatalogue::articlesForNavigationItems(
    const NavigationItems& items) const {
    if (!articles_ || articles_->empty()) return std::nullopt;
    Articles result;
    for (const auto& [id, item] : items) {
        if (!item || !item->subcategoryItems()) continue;
        std::vector<SubcategoryItemPtr> subcategories;
        for (const auto& subcategoryID : *item->subcategoryItems())
            if (auto it = subcategoryItems_.find(subcategoryID); it != subcategoryItems_.end())
                subcategories.push_back(it->second);
        // Articles are held at this point, so the call gives a list, perhaps an empty one. A
        // sub-category named by two entries contributes its articles twice.
        if (auto articles = articlesForSubcategoryItems(subcategories))
            result.insert(result.end(), articles->begin(), articles->end());
    }
    return result;
}

}  // namespace app
