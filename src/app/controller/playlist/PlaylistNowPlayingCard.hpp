#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/model/UIMode.hpp"
#include "platform/ui/ActivityIndicatorView.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/TextLayout.hpp"
#include "platform/ui/View.hpp"

namespace app {

class VideoPlayer;

/// The views of the playlist's now-playing card: the dimmed area over the list, the panel with
/// the item's picture (or, in its place, the clip player the screen adds), its title and the
/// video ads' container, and the loading box shown while the next item is prepared. It lays
/// them out from the list's frame and shows or hides them; what playing means stays the
/// screen's. Main thread only.
class PlaylistNowPlayingCard {
public:
    /// The fixed line height of the title.
    static constexpr double kTitleLineHeight = 21;
    static constexpr double kContentLeftRightMargin = 10;
    static constexpr double kTitleSidePadding = 16;
    static constexpr double kTitleTopBottomPadding = 12;
    /// The gap the list leaves above itself, which the dimmed area covers too.
    static constexpr double kTableViewTopMargin = 3;

    /// Builds the card's views (hidden by nobody yet) over a list at `table`. A tap on the
    /// dimmed area calls `onBackgroundTap`, a tap on the panel `onPanelTap`.
    PlaylistNowPlayingCard(const platform::ui::Rect& table, const UIModePtr& mode,
                           std::function<void()> onBackgroundTap, std::function<void()> onPanelTap);
    /// Builds the loading box, centred on the card. Until then the box's calls do nothing.
    void createLoadingBox();
    bool hasLoadingBox() const { return loadingOverlay_ != nullptr; }

    /// Lays the card out again over a list at `table`; `clip`, when there is one, takes the
    /// picture's place. The panel grows with its title and stays centred.
    void layOut(const platform::ui::Rect& table, VideoPlayer* clip);
    void applyTheme(const UIMode& mode);
    /// The title's lines keep a fixed height, however the font measures them.
    void setTitle(const std::string& title);
    static platform::ui::ParagraphStyle titleParagraphStyle();
    /// Shows the clip player instead of the picture, or the picture instead of the clip player.
    void showClip(bool clip, VideoPlayer* player);

    /// Shows the loading box and runs its spinner.
    void showLoadingBox();
    /// Hides the loading box, fading it out when `animated`.
    void hideLoadingBox(bool animated);
    bool isLoadingBoxHidden() const { return loadingOverlay_ && loadingOverlay_->isHidden(); }

    /// An ad started: it covers the clip, and the loading box goes at once.
    void showAd();
    void hideAd() { overlayAdContainer_->setHidden(true); }
    void frameAd(const platform::ui::Rect& frame) { overlayAdContainer_->setFrame(frame); }

    const std::shared_ptr<platform::ui::View>& overlayView() const { return overlayView_; }
    /// The panel, which holds the clip player the screen makes.
    const std::shared_ptr<platform::ui::View>& panel() const { return overlayContentView_; }
    const std::shared_ptr<platform::ui::ImageView>& pictureView() const { return overlayImageView_; }
    const std::shared_ptr<platform::ui::Label>& titleLabel() const { return overlayTitleLabel_; }
    const std::shared_ptr<platform::ui::View>& adContainer() const { return overlayAdContainer_; }
    const std::shared_ptr<platform::ui::View>& loadingOverlay() const { return loadingOverlay_; }

private:
    platform::ui::Rect pictureFrame(const platform::ui::Rect& table) const;

    std::shared_ptr<platform::ui::View> overlayView_, overlayBackgroundView_, overlayContentView_;
    std::shared_ptr<platform::ui::ImageView> overlayImageView_;
    std::shared_ptr<platform::ui::View> overlayDivider_;
    std::shared_ptr<platform::ui::Label> overlayTitleLabel_;
    std::shared_ptr<platform::ui::View> overlayAdContainer_;
    std::shared_ptr<platform::ui::View> loadingOverlay_;
    std::shared_ptr<platform::ui::ActivityIndicatorView> loadingActivityIndicator_;
};

}  // namespace app
