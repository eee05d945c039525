#pragma once

#include <memory>

#include "app/model/Article.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/View.hpp"

namespace app {

/// A plain card view with the parts of an article card; it has no behaviour of its own.
class FlurryCardCell : public platform::ui::View {
public:
    using platform::ui::View::View;

    ArticlePtr article;
    bool useCondensedView = false;
    std::shared_ptr<platform::ui::View> containerView;
    std::shared_ptr<platform::ui::ImageView> articleImageView;
    std::shared_ptr<platform::ui::ImageView> playButtonIcon;
    std::shared_ptr<platform::ui::View> divider;
    std::shared_ptr<platform::ui::Label> titleLabel;
};

}  // namespace app
