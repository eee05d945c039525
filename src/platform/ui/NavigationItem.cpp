/*
 * Each setter here stores its value first and then runs the installed change handler, so the
 * handler already reads the new state when it asks the item. Setting an equal value notifies too,
 * and with no handler installed the value is simply stored.
 */
#include "platform/ui/NavigationItem.hpp"

#include "platform/ui/BarButtonItem.hpp"
#include "platform/ui/View.hpp"

namespace platform::ui {

void NavigationItem::setTitle(const std::string& title) {
    title_ = title;
    changed();
}

void NavigationItem::setTitleView(std::shared_ptr<View> view) {
    titleView_ = std::move(view);
    changed();
}

void NavigationItem::setLeftBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items) {
    left_ = std::move(items);
    changed();
}

void NavigationItem::setRightBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items) {
    right_ = std::move(items);
    changed();
}

// A null item becomes an empty list, not a list holding null, so leftBarButtonItem() gives null
// again through its empty check.
void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    setLeftBarButtonItems(item ? std::vector<std::shared_ptr<BarButtonItem>>{std::move(item)}
                               : std::vector<std::shared_ptr<BarButtonItem>>{});
}

void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    setRightBarButtonItems(item ? std::vector<std::shared_ptr<BarButtonItem>>{std::move(item)}
                                : std::vector<std::shared_ptr<BarButtonItem>>{});
}

void NavigationItem::setHidesBackButton(bool hides) {
    hidesBackButton_ = hides;
    changed();
}

}  // namespace platform::ui
