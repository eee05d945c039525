/*
 * Builds and lays out the feed's alert row entirely in code. The constructor nests the divider,
 * the label and the close button inside one band view, so they move with it when the band's top
 * changes. Layout derives the frames from the row's size and the stored top, and a tap on the
 * button hands the held article to the delegate.
 */
#include "app/controller/newsfeed/AlertTableViewCell.hpp"

#include "platform/ui/Color.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Font.hpp"

namespace app {

using namespace platform::ui;

namespace {
constexpr double kDividerHeight = 3;
constexpr double kCloseSide = 44;
}  // namespace

AlertTableViewCell::AlertTableViewCell(double width) : TableViewCell(TableViewCellStyle::Default, kReuseIdentifier) {
    setFrame({0, 0, width, kHeight});
    setBackgroundColor(Color::clear());
    bgView_ = std::make_shared<View>();
    addSubview(bgView_);
    dividerView_ = std::make_shared<View>();
    bgView_->addSubview(dividerView_);
    alertTextLabel_ = std::make_shared<Label>();
    alertTextLabel_->setTextColor(Color::white());
    alertTextLabel_->setFont(Font::named("Oswald-Regular", 17));
    alertTextLabel_->setNumberOfLines(2);
    alertTextLabel_->setLineBreakMode(LineBreakMode::TruncateTail);
    bgView_->addSubview(alertTextLabel_);
    closeButton_ = Button::create();
    closeButton_->setTitle("\u2715");
    closeButton_->setTitleColor(Color::white());
    closeButton_->titleLabel().setFont(Font::named("OpenSans", 18));
    closeButton_->addTarget([this](Control&) { closeAction(); }, ControlEventTouchUpInside);
    bgView_->addSubview(closeButton_);
}

void AlertTableViewCell::setBgViewTopConstraint(double top) {
    bandTop_ = top;
    // The band's frame is worked out only in `layoutSubviews`, so the new top shows after the pass
    // requested here.
    setNeedsLayout();
}

void AlertTableViewCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const double w = frame().width();
    const double bandHeight = frame().height() - bandTop_;
    bgView_->setFrame({0, bandTop_, w, bandHeight});
    dividerView_->setFrame({0, bandHeight - kDividerHeight, w, kDividerHeight});
    // Child frames use band coordinates: a band 81 high puts the divider at 78 and the button at
    // (81 - 3 - 44) / 2 = 17.
    closeButton_->setFrame({w - kCloseSide, (bandHeight - kDividerHeight - kCloseSide) / 2, kCloseSide, kCloseSide});
    alertTextLabel_->setFrame({16, 0, w - 16 - kCloseSide, bandHeight - kDividerHeight});
}

void AlertTableViewCell::closeAction() {
    // Locking keeps the delegate alive during the call; without a delegate or an article the tap
    // does nothing.
    if (auto delegate = delegate_.lock(); delegate && article_) delegate->alertTableViewCellRemoveArticle(article_);
}

}  // namespace app
