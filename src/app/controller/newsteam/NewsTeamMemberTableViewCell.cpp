/*
 * Builds and lays out one news-team row by hand: a card holding a round photo, a name label and an
 * arrow. The constructor creates the views and gives them a first layout. setNewsTeamMember then
 * fills in a person and lays the row out again, and layoutSubviews repeats the layout when the
 * width changes. The frames form a chain in which the title is placed from the photo and the arrow
 * from the title, so updateUI must set them in that order. A photo that arrives late is matched
 * against the member the row holds at that moment.
 */
#include "app/controller/newsteam/NewsTeamMemberTableViewCell.hpp"

#include "app/controller/base/FeedRowSupport.hpp"
#include "app/images/ImageLoader.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/TextLayout.hpp"
#include "platform/ui/View.hpp"

namespace app {

using platform::ui::Rect;

namespace {

// Equal minimum and maximum heights fix the line at 21 points whatever the font's own metrics. Two
// lines take 42 points, which fits the 75-point card of a standard row.
platform::ui::TextAttributes titleAttributes() {
    platform::ui::ParagraphStyle style;
    style.minimumLineHeight = 21;
    style.maximumLineHeight = 21;
    style.lineBreakMode = platform::ui::LineBreakMode::TruncateTail;
    style.alignment = platform::ui::TextAlignment::Left;
    platform::ui::TextAttributes attributes;
    attributes.paragraphStyle = style;
    return attributes;
}

}  // namespace

NewsTeamMemberTableViewCell::NewsTeamMemberTableViewCell(const UIModePtr& mode, std::shared_ptr<ImageLoader> images)
    : platform::ui::TableViewCell(platform::ui::TableViewCellStyle::Default, kReuseIdentifier),
      images_(std::move(images)) {
    // The frame has to be set before updateUI runs below, because the whole layout is derived from
    // bounds().
    setFrame({0, 0, 320, kHeight});
    setBackgroundColor(platform::ui::Color::clear());
    // A clear selected background keeps a selected row from being painted over with a highlight.
    setSelectedBackgroundView(std::make_shared<platform::ui::View>(frame()));
    selectedBackgroundView()->setBackgroundColor(platform::ui::Color::clear());

    containerView_ = std::make_shared<platform::ui::View>();
    containerView_->setBackgroundColor(mode->articleTableViewCellBgColor());
    containerView_->setClipsToBounds(true);
    memberImageView_ = std::make_shared<platform::ui::ImageView>();
    memberImageView_->setClipsToBounds(true);
    memberImageView_->setContentMode(platform::ui::ContentMode::ScaleAspectFill);
    titleLabel_ = std::make_shared<platform::ui::Label>();
    titleLabel_->setNumberOfLines(2);
    titleLabel_->setTextColor(mode->newsTeamTableViewCellLabelColor());
    titleLabel_->setFont(platform::ui::Font("Oswald-Regular", 18));
    arrowImageView_ = std::make_shared<platform::ui::ImageView>();
    arrowImageView_->setContentMode(platform::ui::ContentMode::Center);
    // The tint colour set below shows only on an image in template mode. If the image is not
    // found, the view stays empty but keeps its place in the layout.
    if (auto arrow = platform::ui::Image::named("table_view_cell_right"))
        arrowImageView_->setImage(arrow->withRenderingMode(platform::ui::ImageRenderingMode::AlwaysTemplate));
    arrowImageView_->setTintColor(mode->newsTeamTableViewCellArrowColor());
    containerView_->addSubview(memberImageView_);
    containerView_->addSubview(titleLabel_);
    containerView_->addSubview(arrowImageView_);
    contentView()->addSubview(containerView_);
    updateUI();
}

// Takes what is left of the card between the photo and the arrow's strip. For a row 320 wide the
// card is 308 wide and the photo ends at 8 + 59 = 67, so the title starts at 75 and is 308 - 75 -
// 28 = 205 wide. The photo and the card must already have their frames.
Rect NewsTeamMemberTableViewCell::titleLabelFrame() const {
    const Rect photo = memberImageView_->frame();
    const double x = photo.maxX() + titleLabelLeftValue;
    const Rect container = containerView_->frame();
    return {x, 0, container.width() - x - titleLabelRightValue, container.height()};
}

// Fills the card from the title's right edge to its own. With the title ending at 280 in a
// 308-wide card, the arrow gets a strip 28 wide, which is titleLabelRightValue, and is centred in
// it.
Rect NewsTeamMemberTableViewCell::arrowImageViewFrame() const {
    const Rect name = titleLabel_->frame();
    const Rect container = containerView_->frame();
    return {name.maxX(), 0, container.width() - name.maxX(), container.height()};
}

// Needs a cell already owned by a shared_ptr, since shared_from_this() is used for the photo
// request. A null member is accepted and gives the placeholder picture and an empty name.
void NewsTeamMemberTableViewCell::setNewsTeamMember(NewsTeamMemberPtr member) {
    newsTeamMember_ = std::move(member);
    if (newsTeamMember_ && newsTeamMember_->hasImage()) {
        // The photo arrives from the image loader without holding up the list; a row
        // reused for someone else meanwhile keeps its own photo.
        memberImageView_->setImage(nullptr);
        // Weak references keep a slow load from holding the cell or its image view in memory after
        // the table has dropped them.
        std::weak_ptr<platform::ui::ImageView> weakView = memberImageView_;
        // Read from the field because the parameter of the same name has been moved from. The
        // callback compares this pointer with the cell's current member.
        const auto member = newsTeamMember_;
        std::weak_ptr<platform::ui::TableViewCell> weakCell =
            std::static_pointer_cast<platform::ui::TableViewCell>(shared_from_this());
        images_->loadImage(*member->imageURL(), [weakView, weakCell, member](auto image) {
            auto view = weakView.lock();
            auto cell = std::static_pointer_cast<NewsTeamMemberTableViewCell>(weakCell.lock());
            if (view && cell && cell->newsTeamMember() == member) view->setImage(image);
        });
    } else {
        // The placeholder is scaled to cover the 59-point square of the photo. Changing the member
        // also makes a reply still due for the previous person fail the comparison above.
        memberImageView_->setImage(feed::missingImage()->scaledToCover({imageSize, imageSize}));
    }
    auto attributes = titleAttributes();
    titleLabel_->setAttributedText(platform::ui::AttributedString(
        newsTeamMember_ ? newsTeamMember_->name().value_or("") : std::string(), attributes));
    updateUI();
}

void NewsTeamMemberTableViewCell::updateUI() {
    const Rect bounds = this->bounds();
    containerView_->setFrame({leftRightPadding, topBottomPadding, bounds.width() - 2 * leftRightPadding,
                              bounds.height() - 2 * topBottomPadding});
    memberImageView_->setFrame({imageViewPadding, imageViewPadding, imageSize, imageSize});
    // Half of 59 is 29.5, which turns the square into a circle. The image view clips to its
    // bounds, so the picture's corners are cut off too.
    memberImageView_->layer().setCornerRadius(imageSize / 2);
    titleLabel_->setFont(platform::ui::Font("Oswald-Regular", 18));
    titleLabel_->setFrame(titleLabelFrame());
    arrowImageView_->setFrame(arrowImageViewFrame());
}

void NewsTeamMemberTableViewCell::layoutSubviews() {
    platform::ui::TableViewCell::layoutSubviews();
    // lastFrameWidth_ starts at -1, so the first pass goes through to updateUI. Later passes at
    // the same width stop here.
    if (bounds().width() == lastFrameWidth_) return;
    lastFrameWidth_ = bounds().width();
    updateUI();
}

}  // namespace app
