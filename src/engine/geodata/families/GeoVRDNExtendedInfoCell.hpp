#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/foundation/images/KZJStationResources.hpp"
#include "engine/geodata/callouts/GeoObjectInfoCell.hpp"
#include "platform/foundation/Error.hpp"
#include "platform/foundation/TypedNotification.hpp"
#include "platform/ui/Geometry.hpp"

namespace platform::net {
class HttpClient;
}
namespace platform::ui {
class ActivityIndicatorView;
class Button;
class ImageView;
class PageControl;
class ScrollView;
}  // namespace platform::ui

namespace engine {

class VRDNExtentedDetails;

/// The callout cell of a storm cell of the storm-cell feed. Its header shows the cell's
/// severity icon and name, its valid time and motion (in its engine's wind unit); its body a spinner while the cell's
/// details document loads, then four pages of its 29 values (six impact gauges, then values
/// with units), each with a help button that pushes its help text in below it; or "No
/// details available". It tells the callout view of its changes with "DidShowVRDNExtendedInfoCell",
/// "DidScrollVRDNExtendedInfoCell" and "updateCalloutTable". Main thread only.
class GeoVRDNExtendedInfoCell : public GeoObjectInfoCell {
public:
    static constexpr int kPages = 4;
    static constexpr double kHeaderHeight = 42;
    static constexpr double kHelpAnimationSeconds = 0.5;

    /// One value row: its tag ("101" to "129"), page (1 to 4), caption, unit text and the
    /// value as shown (converted).
    struct Row {
        long tag;
        int page;
        const char* caption;
        const char* unit;  // null: a gauge on the scale 0 to 10
        double (*value)(const VRDNExtentedDetails&);
    };
    static const std::vector<Row>& rows();
    static const Row* rowForTag(long tag);
    static bool isLastItemOnPage(long tag);
    static bool isFloatValue(long tag);
    /// The row's value text: "%0.2f" for the decimal rows, else a whole number in the locale's
    /// decimal style; then a blank and the unit.
    static std::string valueText(long tag, double value, const std::string& locale);
    /// The gauge marker's image for a value.
    static std::string triangleBySeverity(int value);

    void setViewContent() override;
    double heightForHeaderInSection(long section) const override;
    std::optional<std::string> headerForItemsCount(long count) const override;
    std::shared_ptr<platform::ui::View> legendForSection(long section) override;

    /// The paged body, for the callout view's scroll arrows; null until the values arrived.
    const std::shared_ptr<platform::ui::ScrollView>& scrollView() const { return scrollView_; }
    /// Puts the page dots back at the bottom after the callout resized the cell.
    void updatePageControlPosition();
    /// The callout's arrows follow the body when the cell fills the callout alone.
    platform::ui::ScrollView* ownScrollView() const override { return scrollView_.get(); }
    /// Takes the callout's size, the body following, and puts the dots back at the bottom.
    void fitToCallout(platform::ui::Size size) override;

    void successfullyLoadedDetails();
    void failedToLoadDetails(const platform::Error& error);

    /// The row view of a tag; null before the pages exist.
    std::shared_ptr<platform::ui::View> itemView(long tag) const;
    /// The help button of a row (what a tap on it does: `showHelp`).
    std::shared_ptr<platform::ui::Button> helpButton(long tag) const;
    void showHelp(platform::ui::Button& button);
    /// The tag of the row whose help text is open; none when no text is open.
    std::optional<long> openHelpTag() const;
    const std::shared_ptr<platform::ui::View>& helpPanel() const { return infoView_; }
    const std::shared_ptr<platform::ui::PageControl>& pageControl() const { return pageControl_; }
    const std::shared_ptr<platform::ui::ActivityIndicatorView>& activityIndicator() const { return activityIndicator_; }
    const std::shared_ptr<VRDNExtentedDetails>& details() const { return extentedDetails_; }
    /// Runs when the body scrolled (the scroll view's delegate call).
    void scrollViewDidScroll();
    void pageWasChanged();

protected:
    friend class GeoObjectInfoCell;
    /// `windUnit`: the engine's, as `GeoCalloutUnits::wind` holds it; `stormCellsServiceURL`
    /// and `http`: the engine's storm-cell service the details come from and its client;
    /// `resources`: where the engine's pictures (icons, help buttons, gauge markers) are found.
    GeoVRDNExtendedInfoCell(int windUnit, std::string stormCellsServiceURL,
                            std::shared_ptr<platform::net::HttpClient> http, KZJStationResources resources)
        : windUnit_(windUnit),
          stormCellsServiceURL_(std::move(stormCellsServiceURL)),
          http_(std::move(http)),
          resources_(std::move(resources)) {}

private:
    class Relay;

    void setExtendedViewContent();
    std::shared_ptr<platform::ui::View> legendForExtentedCell() const;
    void setPageContent(int page);
    std::shared_ptr<platform::ui::View> valueRow(platform::ui::Rect frame, const Row& row);
    std::shared_ptr<platform::ui::View> gaugeRow(platform::ui::Rect frame, const Row& row);
    std::shared_ptr<platform::ui::Button> makeHelpButton(platform::ui::Rect frame, long tag);
    void showHelpInfo();
    void updateHelpInfoForItem(long tag);
    void hideHelpInfoInDuration(double seconds);
    void animateVerticalyFromItem(long tag, double distance, double seconds);
    void animateCalloutHeight(double distance);
    void animateScrollViewContentHeight(double distance);
    double margin(const char* key) const;
    /// The motion's speed (given in miles per hour) in the engine's wind unit.
    std::string speedText(float speed) const;
    /// Tells the callout that shows the cell (the cell is the sender it listens to).
    void postToCallout(const platform::NotificationKind<platform::NoPayload>& kind);

    int windUnit_;
    std::string stormCellsServiceURL_;
    std::shared_ptr<platform::net::HttpClient> http_;
    KZJStationResources resources_;
    mutable std::shared_ptr<platform::ui::View> legendView_;
    std::shared_ptr<platform::ui::ActivityIndicatorView> activityIndicator_;
    std::shared_ptr<VRDNExtentedDetails> extentedDetails_;
    std::map<std::string, std::shared_ptr<platform::ui::View>> itemsViews_;
    std::shared_ptr<platform::ui::PageControl> pageControl_;
    std::shared_ptr<platform::ui::ScrollView> scrollView_;
    std::shared_ptr<platform::ui::Button> currentlySelectedHelpButton_;
    std::shared_ptr<platform::ui::ImageView> infoViewArrow_;
    std::shared_ptr<platform::ui::View> infoView_;
    double animationXOffset_ = 0;
    bool scrollViewContentExtended_ = false;
    std::shared_ptr<Relay> relay_;
};

}  // namespace engine
