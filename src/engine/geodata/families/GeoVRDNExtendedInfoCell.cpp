/*
 * Shows the callout of a storm cell: a header with icon, rank name, valid time and motion, and
 * below it a paged table of details with a help button in each row. Setting the view content
 * starts a spinner and a background load; the load's report either builds the pages or shows a
 * plain message. One shared table of rows drives the layout, the value formatting and the help
 * texts. The open help button, the current panel offset and the flag for extended scroll content
 * are shared by the show and hide paths, which must undo each other exactly. The layout code needs
 * the cell's frame to be set first.
 */
#include "engine/geodata/families/GeoVRDNExtendedInfoCell.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include <unicode/unum.h>
#include <unicode/ustring.h>
#include <nlohmann/json.hpp>

#include "engine/foundation/images/KZJImage.hpp"
#include "engine/foundation/localization/KZJLocalization.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/foundation/util/KZJUnitsConvertor.hpp"
#include "engine/geodata/callouts/CalloutsConstants.hpp"
#include "engine/geodata/families/GeoVRDNCellObject.hpp"
#include "engine/geodata/families/VRDNExtentedDetails.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/foundation/Device.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/OperationQueue.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/TypedNotification.hpp"
#include "platform/ui/ActivityIndicatorView.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/PageControl.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/TextLayout.hpp"
#include "platform/ui/View.hpp"

namespace engine {

using platform::ui::Color;
using platform::ui::Font;
using platform::ui::Label;
using platform::ui::Rect;
using platform::ui::View;

namespace {

const Color kNavy = Color::rgb255(0, 6, 65);

// A divisor, while the two factors below are multiplied: 3048 m / 0.3048 gives 10000 ft, and 10 km
// * 3280.84 gives 32808.4 ft.
constexpr double kMetresPerFoot = 0.3048;
constexpr double kInchesPerMillimetre = 0.0393700787;
constexpr double kFeetPerKilometre = 3280.84;

// The getter is a template argument, so each instantiation is an ordinary function taking only the
// details. That lets the row table name getters of different return types next to plain lambdas,
// all yielding double.
template <std::int32_t (VRDNExtentedDetails::*Get)() const>
double index(const VRDNExtentedDetails& d) {
    return (d.*Get)();
}
template <float (VRDNExtentedDetails::*Get)() const>
double value(const VRDNExtentedDetails& d) {
    return (d.*Get)();
}
template <float (VRDNExtentedDetails::*Get)() const>
double feetOfMetres(const VRDNExtentedDetails& d) {
    return (d.*Get)() / kMetresPerFoot;
}

std::shared_ptr<Label> label(Rect frame, const std::string& text, const Font& font,
                             platform::ui::TextAlignment alignment = platform::ui::TextAlignment::Left,
                             const Color& color = Color::white()) {
    auto l = std::make_shared<Label>(frame);
    l->setBackgroundColor(Color{});
    l->setFont(font);
    l->setTextColor(color);
    l->setTextAlignment(alignment);
    l->setText(text);
    return l;
}

// Smallest sizes the cell's texts shrink to, in points: the value rows' captions and values,
// and the header's name and its time and motion.
constexpr double kSmallestCaption = 9;
constexpr double kSmallestValueScale = 11.0 / 13.0;
constexpr double kSmallestName = 10;
constexpr double kSmallestMotion = 9;

// Whether `text` shows whole in `box` in `font`: no word wider than the box (lines then break
// only between words) and its lines within the box's height.
bool showsWhole(const std::string& text, const Font& font, platform::ui::Size box) {
    // Splits at whitespace, the places where a line may break. Each word is measured alone,
    // because a word wider than the box would be broken inside even when the total height fits.
    std::istringstream words(text);
    for (std::string word; words >> word;)
        if (platform::ui::measureText(word, font, 0).width > box.width) return false;
    return platform::ui::measureText(text, font, box.width).height <= box.height;
}

// `font` at the largest size, from its own down to `smallest` in half points, at which `text`
// shows whole in `box`; at `smallest` when none does.
Font fittingFont(const std::string& text, const Font& font, platform::ui::Size box, double smallest) {
    // The smallest size is returned without being tested: from 14 down to 9 the loop tries 14,
    // 13.5 and so on to 9.5, then gives up at 9. Text may therefore still overflow at the smallest
    // size.
    for (double size = font.pointSize(); size > smallest; size -= 0.5)
        if (showsWhole(text, font.withSize(size), box)) return font.withSize(size);
    return font.withSize(smallest);
}

// The size, from the callout rows' own down to `kSmallestMotion` in half points, at which each
// caption and its value stand side by side within `width`: the header's rows share one size.
double pairFontSize(const std::vector<std::pair<std::string, std::string>>& rows, double width) {
    for (double size = GeoObjectInfoCell::kInfoFontSize; size > kSmallestMotion; size -= 0.5) {
        const bool fits = std::all_of(rows.begin(), rows.end(), [&](const auto& row) {
            // Captions are measured bold and values regular, so this must match the fonts the
            // header's rows are drawn in. One row that is too wide shrinks both.
            return platform::ui::measureText(row.first, Font::boldSystemFont(size), 0).width +
                       GeoObjectInfoCell::kCaptionValueGap +
                       platform::ui::measureText(row.second, Font::systemFont(size), 0).width <=
                   width;
        });
        if (fits) return size;
    }
    return kSmallestMotion;
}

// Returns an empty string when the resource is missing, is not valid JSON, is not an object, or
// has no string under the tag. The file is read again on each call.
std::string helpText(long tag) {
    // The help texts are a resource of the app: a JSON object from tag to text.
    auto path = platform::Bundle::main().pathForResource("VRDNHelpInfo", "json");
    if (!path) return {};
    std::ifstream file(*path);
    // The last argument turns exceptions off: malformed input yields a discarded value, which
    // fails the is_object test below instead of throwing.
    const auto help = nlohmann::json::parse(file, nullptr, false);
    const auto entry = help.is_object() ? help.find(std::to_string(tag)) : help.end();
    return entry != help.end() && entry->is_string() ? entry->get<std::string>() : std::string();
}

}  // namespace

/// Passes the body's scrolls and the details' report on to the cell. The details keep it
/// (and through it the cell) until they have reported; the scroll view holds it weakly.
class GeoVRDNExtendedInfoCell::Relay : public platform::ui::ScrollViewDelegate, public VRDNExtentedDetailsDelegate {
public:
    explicit Relay(std::weak_ptr<GeoVRDNExtendedInfoCell> cell) : cell_(std::move(cell)) {}
    void scrollViewDidScroll(platform::ui::ScrollView&) override {
        if (auto cell = cell_.lock()) cell->scrollViewDidScroll();
    }
    void successfullyLoadedDetails() override {
        if (auto cell = cell_.lock()) cell->successfullyLoadedDetails();
    }
    void failedToLoadDetails(const platform::Error& error) override {
        if (auto cell = cell_.lock()) cell->failedToLoadDetails(error);
    }

private:
    // Weak because the cell keeps this relay in relay_; a strong pointer would close a ring and
    // the cell would never be freed. Scrolls that arrive after the cell is gone are dropped.
    std::weak_ptr<GeoVRDNExtendedInfoCell> cell_;
};

/// The relay the details hold: it keeps the cell alive until the report came.
class DetailsReport : public VRDNExtentedDetailsDelegate {
public:
    explicit DetailsReport(std::shared_ptr<GeoVRDNExtendedInfoCell> cell) : cell_(std::move(cell)) {}
    void successfullyLoadedDetails() override { cell_->successfullyLoadedDetails(); }
    void failedToLoadDetails(const platform::Error& error) override { cell_->failedToLoadDetails(error); }

private:
    // Strong, unlike the pointer in Relay, so a report can't arrive at a destroyed cell. The cell
    // also holds the details, so the ring of cell, details and relay opens only once the details
    // let go of the relay.
    std::shared_ptr<GeoVRDNExtendedInfoCell> cell_;
};

// ---- The rows --------------------------------------------------------------------------

const std::vector<GeoVRDNExtendedInfoCell::Row>& GeoVRDNExtendedInfoCell::rows() {
    using D = VRDNExtentedDetails;
    // Each entry is tag, page, caption, unit and getter. A null unit selects a gauge on the 0 to
    // 10 scale, while an empty string is a plain value without a unit. Tags must stay consecutive
    // and in page order, since the help animation walks from tag to tag + 1. A new row also needs
    // a look at isLastItemOnPage, isFloatValue, the row heights in setPageContent and the help
    // resource, which is keyed by tag.
    static const std::vector<Row> table = {
        {101, 1, "Hot Storm Index", nullptr, &index<&D::hs>},
        {102, 1, "Tornado Impact", nullptr, &index<&D::tp>},
        {103, 1, "Hail Impact", nullptr, &index<&D::hp>},
        {104, 1, "Wind Impact", nullptr, &index<&D::wp>},
        {105, 1, "Lightning Impact", nullptr, &index<&D::lp>},
        {106, 1, "Flooding Impact", nullptr, &index<&D::fp>},
        {107, 2, "Mixed-layer CAPE", "J/kg", &value<&D::mc>},
        {108, 2, "Mixed-layer CIN", "J/kg", &value<&D::mn>},
        {109, 2, "Mixed-layer Lifted Index", "", &value<&D::mi>},
        {110, 2, "0-1 km shear", "m/s", &value<&D::s1>},
        {111, 2, "0-6 km shear", "m/s", &value<&D::s6>},
        {112, 2, "0-3 km stm relative helicity", "m2/s2", &value<&D::h3>},
        {113, 2, "Freezing Level Height", "ft", &feetOfMetres<&D::fh>},
        {114, 2, "Energy-Helicity Index", "", &value<&D::eh>},
        {115, 3, "VIL (Vertically Integrated Liquid)", "kg/m2", &value<&D::vil>},
        {116, 3, "Height of Max dbZ", "ft", &feetOfMetres<&D::hz>},
        {117, 3, "Height of 50 dbZ", "ft", &feetOfMetres<&D::h5>},
        {118, 3, "Reflectivity at -20 isotherm", "dbZ", &value<&D::r2>},
        {119, 3, "Max dbZ", "dbZ", &value<&D::mz>},
        {120, 3, "Max Hail Size", "in", &value<&D::mh>},
        {121, 3, "Prob of Severe Hail", "%", &value<&D::posh>},
        {122, 3, "Prob of Hail", "%", &value<&D::poh>},
        {123, 4, "Precip Rate", "in/hr", [](const D& d) { return d.prate() * kInchesPerMillimetre; }},
        {124, 4, "Storm Top at 30 dbZ", "ft", [](const D& d) { return d.etop() * kFeetPerKilometre; }},
        {125, 4, "Storm Volume", "km3", &value<&D::sv>},
        {126, 4, "Meso Low-Level Rotational Velocity", "m/s", &value<&D::mv>},
        {127, 4, "Meso Max gate-to-gate shear", "/s", &value<&D::mg>},
        {128, 4, "TVS Low-Level gate-to-gate shear", "/s", &value<&D::t1>},
        {129, 4, "Total CG Lightning Strikes", "/min", &value<&D::ct>},
    };
    return table;
}

const GeoVRDNExtendedInfoCell::Row* GeoVRDNExtendedInfoCell::rowForTag(long tag) {
    for (const auto& row : rows())
        if (row.tag == tag) return &row;
    return nullptr;
}

// Must name the last tag of each page in the row table. It stops the help animation from moving
// rows of the next page and tells the scroll code when a panel opens below the final row.
bool GeoVRDNExtendedInfoCell::isLastItemOnPage(long tag) {
    return tag == 106 || tag == 114 || tag == 122 || tag == 129;
}

// These rows are shown with two decimals; the others are rounded to whole numbers.
bool GeoVRDNExtendedInfoCell::isFloatValue(long tag) {
    return tag == 115 || tag == 120 || tag == 123 || tag == 129;
}

// For example, 12.5 under tag 115 gives "12.50 kg/m2", and 32808.4 under tag 124 gives "32,808 ft"
// in an English locale. An empty unit still leaves the separating space at the end, and an unknown
// tag is formatted as a whole number without a unit.
std::string GeoVRDNExtendedInfoCell::valueText(long tag, double number, const std::string& locale) {
    const Row* row = rowForTag(tag);
    const std::string unit = row && row->unit ? row->unit : "";
    std::string text;
    if (isFloatValue(tag)) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%0.2f", number);
        text = buffer;
    } else {
        // Whole numbers in the locale's decimal style (grouping separators included).
        UErrorCode status = U_ZERO_ERROR;
        // The locale string goes straight to ICU. If opening fails, the status skips the
        // formatting block and the fallback below supplies the text.
        UNumberFormat* format = unum_open(UNUM_DECIMAL, nullptr, 0, locale.c_str(), nullptr, &status);
        if (U_SUCCESS(status)) {
            unum_setAttribute(format, UNUM_MAX_FRACTION_DIGITS, 0);
            UChar wide[64];
            const int32_t length = unum_formatDouble(format, number, wide, 64, nullptr, &status);
            char utf8[256];
            int32_t bytes = 0;
            // ICU reports the full length needed even when the buffer is too small, so both the
            // status and the length are checked before the text is used. The same pair of checks
            // guards the UTF-8 result.
            if (U_SUCCESS(status) && length < 64) u_strToUTF8(utf8, sizeof utf8, &bytes, wide, length, &status);
            if (U_SUCCESS(status) && bytes < static_cast<int32_t>(sizeof utf8))
                text.assign(utf8, static_cast<std::size_t>(bytes));
        }
        if (format) unum_close(format);
        // Reached when a step in ICU failed: the rounded number without grouping separators is
        // still better than a blank value.
        if (text.empty()) text = std::to_string(std::lround(number));
    }
    return text + " " + unit;
}

// Bands are up to 2 green, 3 and 4 yellow, 5 to 7 orange, 8 and above red. The value comes in
// unclamped, so a negative one is green and one over 10 is red.
std::string GeoVRDNExtendedInfoCell::triangleBySeverity(int v) {
    if (v < 3) return "tornel_triangle_green.png";
    if (v < 5) return "tornel_triangle_yellow.png";
    if (v < 8) return "tornel_triangle_orange.png";
    return "tornel_triangle_red.png";
}

// ---- Cell ------------------------------------------------------------------------------

void GeoVRDNExtendedInfoCell::postToCallout(const platform::NotificationKind<platform::NoPayload>& kind) {
    // As the callout holds it: the cell's identity as an info cell.
    const GeoObjectInfoCell* sender = this;
    platform::postNotification(platform::NotificationCenter::defaultCenter(), kind, sender);
}

double GeoVRDNExtendedInfoCell::margin(const char* key) const {
    return CalloutsConstants::sharedCalloutsConstants().dimentionForKey(key);
}

// The frame has to be set before the content: the spinner takes its size from bounds(), and so do
// the header and the pages built later.
void GeoVRDNExtendedInfoCell::setViewContent() {
    const auto dimensions = CalloutsConstants::sharedCalloutsConstants();
    setFrame({0, 0, dimensions.dimentionForKey("VRDNCellWidth"), dimensions.dimentionForKey("gVRDNCellHeight")});
    setBackgroundColor(Color{});
    setExtendedViewContent();
}

void GeoVRDNExtendedInfoCell::setExtendedViewContent() {
    activityIndicator_ =
        std::make_shared<platform::ui::ActivityIndicatorView>(platform::ui::ActivityIndicatorView::Style::White);
    activityIndicator_->setFrame(bounds());
    addSubview(activityIndicator_);
    activityIndicator_->startAnimating();

    // Needs the cell to be owned by a shared_ptr already, so this can't run from a constructor.
    auto self = std::static_pointer_cast<GeoVRDNExtendedInfoCell>(shared_from_this());
    relay_ = std::make_shared<Relay>(self);
    const auto* cell = dynamic_cast<const GeoVRDNCellObject*>(geoObject().get());
    // Without a storm cell object the id is empty, but the load still starts, so the outcome is
    // still left to the details' report.
    extentedDetails_ = std::make_shared<VRDNExtentedDetails>(
        cell ? cell->vrdnId() : std::string(), std::make_shared<DetailsReport>(self), stormCellsServiceURL_, http_);
    // The closure holds its own reference to the details, so they outlive the load even if the
    // cell replaces or drops its pointer meanwhile.
    platform::OperationQueue::global().addOperation([details = extentedDetails_] { details->loadDetails(); });
}

std::optional<std::string> GeoVRDNExtendedInfoCell::headerForItemsCount(long) const {
    return KZJLocalization::localizedString("geo_callout_vrdn_title");
}

std::shared_ptr<View> GeoVRDNExtendedInfoCell::legendForSection(long) {
    return legendForExtentedCell();
}

// Asking for the height builds the header if needed; the view is cached, so the height and the
// view handed out by legendForSection belong to the same object.
double GeoVRDNExtendedInfoCell::heightForHeaderInSection(long) const {
    auto legend = legendForExtentedCell();
    return legend ? legend->frame().height() : 0;
}

std::shared_ptr<View> GeoVRDNExtendedInfoCell::legendForExtentedCell() const {
    // Built once and then reused: width, time format and speed unit stay as they were at the first
    // call. A null result isn't cached, so a later call tries again.
    if (legendView_) return legendView_;
    const auto* cell = dynamic_cast<const GeoVRDNCellObject*>(geoObject().get());
    if (!cell) return nullptr;
    const double legendWidth = margin("VRDNLegendWidth");
    auto header = std::make_shared<View>(Rect{0, 0, bounds().width(), kHeaderHeight});
    auto icon = std::make_shared<platform::ui::ImageView>(Rect{0, 0, kHeaderHeight, kHeaderHeight});
    icon->setContentMode(platform::ui::ContentMode::Center);
    icon->setImage(cell->formatedImage(resources_));
    header->addSubview(icon);
    const auto stormName = cell->nameOfStorm();
    // A rank without a name is logged and leaves the name blank; the rest of the header is still
    // built.
    if (!stormName) platform::log(stormName.error().description);
    // Two lines at most, broken between words: a one-word name wider than the column
    // ("Mesocyclone") takes a smaller size rather than a line break inside it.
    const Rect nameFrame{kHeaderHeight, 0, legendWidth, kHeaderHeight};
    auto name = label(nameFrame, stormName.valueOr(""),
                      fittingFont(stormName.valueOr(""), Font::boldSystemFont(14), nameFrame.size, kSmallestName));
    name->setNumberOfLines(2);
    header->addSubview(name);

    // The valid time is a UTC instant, shown in the device's zone.
    const platform::DateFormatter time(KZJLocalization::localizedString("geo_callout_time_pattern"),
                                       platform::Device::current().localeIdentifier(), platform::TimeZone::local());
    std::vector<std::pair<std::string, std::string>> rows{
        {KZJLocalization::localizedString("geo_callout_time"), time.format(cell->validDate())}};
    // A cell without motion gets no movement row, and the shared font size is then chosen from the
    // time row alone.
    if (cell->speed() > 0)
        rows.emplace_back(KZJLocalization::localizedString("geo_callout_storm_movement"),
                          KZJUnitsConvertor::strDirectionFromAzimuth(static_cast<float>(cell->direction())) + " " +
                              speedText(cell->speed()));
    // The time and the motion end at the header's margin, a size smaller where their text
    // needs it ("Movement: NE 24 mph" is wider than the room beside the name).
    const double x = kHeaderHeight + legendWidth + 5;
    // What is left to the right of the icon square, the name column and a gap of 5, less the
    // margin. The two rows start at y 8 and y 24.
    const double width = header->frame().width() - x - margin("GeoObjectMarginX");
    const double fontSize = pairFontSize(rows, width);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The tag links the two calls below: the first adds the label pair to the header, the
        // second finds it again to fill in its texts.
        const long tag = static_cast<long>(i) + 1;
        addCustomLabelWithFrame({x, 8 + 16.0 * static_cast<double>(i), width, 12}, tag, *header, fontSize);
        setCustomLabelWithTag(tag, rows[i].first, rows[i].second, *header);
    }
    legendView_ = header;
    return legendView_;
}

// Takes miles per hour, as the storm cell stores it. Unit 1 converts to kilometres, 2 to knots,
// and other values keep miles.
std::string GeoVRDNExtendedInfoCell::speedText(float speed) const {
    switch (windUnit_) {
        case 1:
            return KZJUnitsConvertor::stringKilometers(KZJUnitsConvertor::kilometersFromMiles(speed));
        case 2:
            return KZJUnitsConvertor::stringKnots(KZJUnitsConvertor::knotsFromMph(speed));
        default:
            return KZJUnitsConvertor::stringMiles(speed);
    }
}

// No scroll view or page control exists on this path, which is why updatePageControlPosition and
// fitToCallout test for them.
void GeoVRDNExtendedInfoCell::failedToLoadDetails(const platform::Error&) {
    auto message = label(bounds(), "No details available", Font::systemFont(14), platform::ui::TextAlignment::Center);
    addSubview(message);
    activityIndicator_->stopAnimating();
}

void GeoVRDNExtendedInfoCell::successfullyLoadedDetails() {
    const double mx = margin("GeoObjectMarginX"), my = margin("GeoObjectMarginY");
    // Created before the scroll view gets its delegate, because scrollViewDidScroll uses the page
    // control without a null check.
    pageControl_ =
        std::make_shared<platform::ui::PageControl>(Rect{0, bounds().height() - my - 10, bounds().width(), 10});
    pageControl_->setNumberOfPages(kPages);
    pageControl_->setCurrentPage(0);
    pageControl_->setPageIndicatorTintColor(Color::white());
    pageControl_->setCurrentPageIndicatorTintColor(kNavy);
    // The cell owns the control and the control owns this handler, so a strong capture would keep
    // the cell alive for good.
    std::weak_ptr<GeoVRDNExtendedInfoCell> weak = std::static_pointer_cast<GeoVRDNExtendedInfoCell>(shared_from_this());
    pageControl_->addTarget(
        [weak](platform::ui::Control&) {
            if (auto cell = weak.lock()) cell->pageWasChanged();
        },
        platform::ui::ControlEventValueChanged);
    addSubview(pageControl_);

    // The 14 points taken off the height are the 10 of the page dots and a gap of 4. With a frame
    // height of 200 and a vertical margin of 5, the body is 176 high.
    scrollView_ = std::make_shared<platform::ui::ScrollView>(
        Rect{mx, my, frame().width() - 2 * mx, frame().height() - 2 * my - 10 - 4});
    scrollView_->setPagingEnabled(true);
    scrollView_->setDirectionalLockEnabled(true);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    // The height comes from the configured cell height, not from the current frame. If
    // fitToCallout has made the cell shorter, the rows keep their size and the body scrolls
    // vertically; showHelpInfo relies on that difference.
    scrollView_->setContentSize({kPages * scrollView_->frame().width(), margin("gVRDNCellHeight") - 2 * my - 10 - 4});
    scrollView_->setDelegate(relay_);
    // The row map and the selected button refer to views, so they are emptied before the new rows
    // are built.
    itemsViews_.clear();
    currentlySelectedHelpButton_.reset();

    infoViewArrow_ =
        std::make_shared<platform::ui::ImageView>(KZJImage::imageNamed("helpcallout_arrow.png", resources_));
    infoViewArrow_->setAlpha(0);
    scrollView_->addSubview(infoViewArrow_);
    // The help panel and its arrow live in the scroll view, so they share the coordinates of the
    // rows and move with the content.
    infoView_ = std::make_shared<View>(Rect{});
    infoView_->setBackgroundColor(kNavy);
    infoView_->setClipsToBounds(true);
    scrollView_->addSubview(infoView_);

    for (int page = 1; page <= kPages; ++page) setPageContent(page);
    addSubview(scrollView_);
    activityIndicator_->stopAnimating();
    // Posted last, when the pages are in place and the spinner has stopped, so that observers find
    // the finished content.
    postToCallout(gDidShowVRDNExtendedInfoCell);
}

// Pages count from 1 here, while the page control counts from 0. They lie side by side in the
// scroll content: with a width of 300, page 3 starts at x 600.
void GeoVRDNExtendedInfoCell::setPageContent(int page) {
    const double w = scrollView_->frame().width();
    const double content = scrollView_->contentSize().height;
    // The first page has six rows; pages 2 and 3 have eight. Page 4 has seven and uses the same
    // height, which leaves its last slot empty.
    const double rowHeight = page == 1 ? content / 6 : content / 8;
    int i = 0;
    for (const auto& row : rows()) {
        if (row.page != page) continue;
        const Rect frame{(page - 1) * w, i * rowHeight, w, rowHeight};
        // A null unit, not an empty one, marks a gauge.
        auto view = row.unit ? valueRow(frame, row) : gaugeRow(frame, row);
        itemsViews_[std::to_string(row.tag)] = view;
        scrollView_->addSubview(view);
        ++i;
    }
}

std::shared_ptr<platform::ui::Button> GeoVRDNExtendedInfoCell::makeHelpButton(Rect frame, long tag) {
    auto button = platform::ui::Button::create(platform::ui::Button::Type::Custom, frame);
    button->setTag(tag);
    button->setImage(KZJImage::imageNamed("tornel_help_icon.png", resources_), platform::ui::ControlStateNormal);
    button->setImage(KZJImage::imageNamed("tornel_help_icon_pressed.png", resources_),
                     platform::ui::ControlStateSelected);
    button->setAdjustsImageWhenHighlighted(false);
    std::weak_ptr<GeoVRDNExtendedInfoCell> weak = std::static_pointer_cast<GeoVRDNExtendedInfoCell>(shared_from_this());
    button->addTarget(
        [weak](platform::ui::Control& sender) {
            // The cast holds because this handler is registered only on the button created above.
            if (auto cell = weak.lock()) cell->showHelp(static_cast<platform::ui::Button&>(sender));
        },
        platform::ui::ControlEventTouchUpInside);
    return button;
}

// At a width of 300 the caption ends at 135, the help button spans 135 to 165, the "0" 165 to 180,
// the bar 180 to 280 and the "10" 280 to 300. A value of 7 puts the marker at 250.
std::shared_ptr<View> GeoVRDNExtendedInfoCell::gaugeRow(Rect frame, const Row& row) {
    const double w = frame.width(), h = frame.height(), m = w * 0.5;
    // The cast loses nothing for the gauge rows, whose getters return integers. The marker's
    // position uses a clamped copy, while the number and the triangle's colour use the value as it
    // is: 12 stands at the right end but reads "12".
    const int v = static_cast<int>(row.value(*extentedDetails_));
    constexpr int kStart = 0, kEnd = 10;
    auto container = std::make_shared<View>(frame);
    container->setBackgroundColor(Color{});
    // The caption ends where its help button begins ("Lightning Impact" at 14 points ran
    // into it), a size smaller or on two lines where it needs to.
    const Rect captionFrame{0, 0, m - 15, h};
    auto caption = label(captionFrame, row.caption,
                         fittingFont(row.caption, Font::systemFont(14), captionFrame.size, kSmallestCaption));
    caption->setNumberOfLines(2);
    container->addSubview(caption);
    container->addSubview(makeHelpButton({m - 15, 0, 30, h}, row.tag));
    container->addSubview(
        label({m + 15, 0, 15, h}, std::to_string(kStart), Font::systemFont(14), platform::ui::TextAlignment::Center));
    const Rect bar{m + 30, h * 0.5 - 2, m - 50, 4};
    auto barView = std::make_shared<View>(bar);
    barView->setBackgroundColor(Color::white());
    container->addSubview(barView);
    // A value off the scale keeps its marker at the scale's end, on its own page.
    const double marker = bar.x() + bar.width() / kEnd * std::clamp(v, kStart, kEnd);
    auto triangle = std::make_shared<platform::ui::ImageView>(Rect{marker - 15, 8, 30, h - 8});
    triangle->setContentMode(platform::ui::ContentMode::Center);
    triangle->setImage(KZJImage::imageNamed(triangleBySeverity(v), resources_));
    container->addSubview(triangle);
    // The value stands above the bar over its marker, in the page's white: below the bar it
    // was drawn through the marker, dark blue on the dark page, and a 10 over the end's "10".
    // At the ends it moves inwards just enough to stay clear of the end labels.
    const std::string number = std::to_string(v);
    const Font numberFont = Font::boldSystemFont(12);
    // Capped at the bar's width so that the upper bound of the clamp below doesn't drop under the
    // lower one, which std::clamp requires.
    const double numberWidth = std::min(bar.width(), platform::ui::measureText(number, numberFont, 0).width);
    // With the bar from 180 to 280 and a number 14 wide, a marker at 250 puts the text at 243; at
    // 280 it would start at 273 and is held at 266.
    const double numberX = std::clamp(marker - numberWidth / 2, bar.x(), bar.maxX() - numberWidth);
    container->addSubview(
        label({numberX, 0, numberWidth, bar.y()}, number, numberFont, platform::ui::TextAlignment::Center));
    container->addSubview(
        label({w - 20, 0, 20, h}, std::to_string(kEnd), Font::systemFont(14), platform::ui::TextAlignment::Center));
    return container;
}

std::shared_ptr<View> GeoVRDNExtendedInfoCell::valueRow(Rect frame, const Row& row) {
    // The caption takes six tenths: at a width of 300 it ends at 180, the help button at 210, and
    // the value has the remaining 90.
    const double w = frame.width(), h = frame.height(), n = w / 10 * 6;
    auto container = std::make_shared<View>(frame);
    container->setBackgroundColor(Color{});
    // The longest captions ("Meso Low-Level Rotational Velocity") fit the column neither on
    // one line at 11 points nor on two at that size in the row's height: they take two lines
    // at the size that fits.
    const Rect captionFrame{0, 0, n, h};
    auto caption = label(captionFrame, row.caption,
                         fittingFont(row.caption, Font::systemFont(13), captionFrame.size, kSmallestCaption));
    caption->setNumberOfLines(2);
    container->addSubview(caption);
    container->addSubview(makeHelpButton({n, 0, 30, h}, row.tag));
    // The value takes the rest of the page: as wide as the caption's column less the help
    // button, it reached a fifth of a page into the next one, over its captions.
    auto value = label({n + 30, 0, w - n - 30, h},
                       valueText(row.tag, row.value(*extentedDetails_), platform::Device::current().localeIdentifier()),
                       Font::systemFont(13));
    value->setAdjustsFontSizeToFitWidth(true);
    value->setMinimumScaleFactor(kSmallestValueScale);
    container->addSubview(value);
    return container;
}

// Returns null until the details have loaded and the pages are built, and for tags without a row.
std::shared_ptr<View> GeoVRDNExtendedInfoCell::itemView(long tag) const {
    auto it = itemsViews_.find(std::to_string(tag));
    return it == itemsViews_.end() ? nullptr : it->second;
}

std::shared_ptr<platform::ui::Button> GeoVRDNExtendedInfoCell::helpButton(long tag) const {
    auto row = itemView(tag);
    if (!row) return nullptr;
    // Each row contains a single button, so the first one found is its help button.
    for (const auto& view : row->subviews())
        if (auto button = std::dynamic_pointer_cast<platform::ui::Button>(view)) return button;
    return nullptr;
}

std::optional<long> GeoVRDNExtendedInfoCell::openHelpTag() const {
    if (!currentlySelectedHelpButton_) return std::nullopt;
    return currentlySelectedHelpButton_->tag();
}

void GeoVRDNExtendedInfoCell::updatePageControlPosition() {
    if (!pageControl_) return;
    const double my = margin("GeoObjectMarginY");
    pageControl_->setFrame({0, bounds().height() - my - 10, bounds().width(), 10});
}

// Ignores empty sizes. Before the load has finished only the cell's frame changes, and the pages
// are later laid out from it. Afterwards the body is resized too, but its content size stays, so a
// shorter callout scrolls instead of squeezing the rows.
void GeoVRDNExtendedInfoCell::fitToCallout(platform::ui::Size size) {
    if (size.width <= 0 || size.height <= 0) return;
    Rect cell = frame();
    cell.size = size;
    setFrame(cell);
    if (scrollView_) {
        const double my = margin("GeoObjectMarginY");
        Rect body = scrollView_->frame();
        // Same 14 points for dots and gap as when the body was built; never negative in a very low
        // callout.
        body.size.height = std::max(0.0, size.height - 2 * my - 10 - 4);
        scrollView_->setFrame(body);
    }
    updatePageControlPosition();
}

// ---- Help texts ------------------------------------------------------------------------

void GeoVRDNExtendedInfoCell::showHelp(platform::ui::Button& button) {
    auto pressed = std::static_pointer_cast<platform::ui::Button>(button.shared_from_this());
    // Another row's help is open. It is closed first and the new panel waits for the animation to
    // end, because both use the one panel view and the one stored offset.
    if (currentlySelectedHelpButton_ && currentlySelectedHelpButton_ != pressed) {
        hideHelpInfoInDuration(kHelpAnimationSeconds);
        // Set after hiding, since hiding clears the selection.
        currentlySelectedHelpButton_ = pressed;
        pressed->setSelected(true);
        std::weak_ptr<GeoVRDNExtendedInfoCell> weak =
            std::static_pointer_cast<GeoVRDNExtendedInfoCell>(shared_from_this());
        platform::dispatchAfter(kHelpAnimationSeconds, [weak] {
            // Paging or a second tap may have cleared the selection during the wait, and
            // showHelpInfo dereferences it.
            if (auto cell = weak.lock(); cell && cell->currentlySelectedHelpButton_) cell->showHelpInfo();
        });
    } else if (currentlySelectedHelpButton_) {
        // The button of the open help was tapped again, so the panel just closes.
        hideHelpInfoInDuration(kHelpAnimationSeconds);
    } else {
        currentlySelectedHelpButton_ = pressed;
        pressed->setSelected(true);
        showHelpInfo();
    }
}

// Needs a selected button and built pages. The panel starts with no height 8 points under the
// tapped row and grows as the rows below move away.
void GeoVRDNExtendedInfoCell::showHelpInfo() {
    const long tag = currentlySelectedHelpButton_->tag();
    auto row = itemView(tag);
    if (!row) return;
    const double w = scrollView_->frame().width();
    const int page = pageControl_->currentPage();
    infoView_->setFrame({w * page, row->frame().maxY() + 8, frame().width(), 0});
    // Must come before the animations: it stores the offset that all of them use.
    updateHelpInfoForItem(tag);
    // The button's centre is relative to its row, so the page's offset is added to get scroll
    // content coordinates. The arrow's lower edge meets the panel's top.
    const auto buttonCentre = currentlySelectedHelpButton_->center();
    infoViewArrow_->setCenter(
        {buttonCentre.x + w * page, infoView_->frame().y() - infoViewArrow_->frame().height() / 2});
    animateVerticalyFromItem(tag, animationXOffset_, kHelpAnimationSeconds);
    // When the rows already exceed the cell, the callout has no room to grow and only the scroll
    // content gets longer; otherwise the callout itself grows. The flag records which was done, so
    // that hiding reverses the same one.
    if (scrollView_->contentSize().height > frame().height()) {
        animateScrollViewContentHeight(animationXOffset_);
        scrollViewContentExtended_ = true;
    } else {
        animateCalloutHeight(animationXOffset_);
    }
}

void GeoVRDNExtendedInfoCell::updateHelpInfoForItem(long tag) {
    // Iterates over a copy, because removing a view changes the list of subviews.
    for (auto view : std::vector<std::shared_ptr<View>>(infoView_->subviews())) view->removeFromSuperview();
    const std::string text = helpText(tag);
    const double width = frame().width() - 10;
    const double height = text.empty() ? 0 : platform::ui::measureText(text, Font::systemFont(13), width).height;
    // Text height plus the 8 point gap above the panel. A text 40 high moves the rows by 48; a
    // missing text still moves them by 8.
    animationXOffset_ = height + 8;
    auto help = label({5, 0, width, height}, text, Font::systemFont(13));
    help->setNumberOfLines(0);
    infoView_->addSubview(help);
}

void GeoVRDNExtendedInfoCell::hideHelpInfoInDuration(double seconds) {
    if (!currentlySelectedHelpButton_) return;
    // Uses the selected button's tag and the offset from opening, so it has to run before the
    // selection is cleared below.
    animateVerticalyFromItem(currentlySelectedHelpButton_->tag(), -animationXOffset_, seconds);
    currentlySelectedHelpButton_->setSelected(false);
    currentlySelectedHelpButton_.reset();
    // Copied for the delayed call: by then the next help panel may have stored its own offset in
    // the member.
    const double offset = animationXOffset_;
    if (scrollViewContentExtended_) {
        scrollViewContentExtended_ = false;
        std::weak_ptr<GeoVRDNExtendedInfoCell> weak =
            std::static_pointer_cast<GeoVRDNExtendedInfoCell>(shared_from_this());
        // The content is shortened only after the rows have slid back, so that it isn't cut off
        // under rows still on the move.
        platform::dispatchAfter(seconds, [weak, offset] {
            if (auto cell = weak.lock()) cell->animateScrollViewContentHeight(-offset);
        });
    } else {
        animateCalloutHeight(-offset);
    }
}

void GeoVRDNExtendedInfoCell::animateVerticalyFromItem(long tag, double distance, double seconds) {
    // Every row below the tapped one moves together; the panel opens (or closes) in the gap.
    std::vector<std::shared_ptr<View>> below;
    // Stops at the page's last row; for that row itself nothing moves, and the panel opens in the
    // space added at the bottom.
    for (long t = tag; !isLastItemOnPage(t) && rowForTag(t + 1); ++t)
        if (auto row = itemView(t + 1)) below.push_back(row);
    View::animate(seconds, [&] {
        for (const auto& row : below) row->setCenter({row->center().x, row->center().y + distance});
        Rect panel = infoView_->frame();
        // Takes the 8 point gap out of the distance again: opening by 48 gives a panel 40 high,
        // and closing by -48 brings it back to 0.
        panel.size.height = std::max(0.0, panel.height() + (distance >= 0 ? distance - 8 : distance + 8));
        infoView_->setFrame(panel);
        infoViewArrow_->setAlpha(distance >= 0 ? 1 : 0);
    });
}

// Growing takes effect at once and shrinking only when the animation has ended, so the cell is
// tall enough while rows and dots move.
void GeoVRDNExtendedInfoCell::animateCalloutHeight(double distance) {
    auto grow = [this](double v) {
        Rect cell = frame();
        cell.size.height += v;
        setFrame(cell);
        Rect body = scrollView_->frame();
        body.size.height += v;
        scrollView_->setFrame(body);
        postToCallout(gUpdateCalloutTable);
    };
    if (distance > 0) grow(distance);
    std::weak_ptr<GeoVRDNExtendedInfoCell> weak = std::static_pointer_cast<GeoVRDNExtendedInfoCell>(shared_from_this());
    View::animate(
        kHelpAnimationSeconds,
        [this, distance] {
            Rect dots = pageControl_->frame();
            dots.origin.y += distance;
            pageControl_->setFrame(dots);
        },
        [weak, distance, grow](bool) {
            // The helper uses a raw pointer to the cell, so the lock must be held while it runs.
            // Only a negative distance acts here, as a positive one was applied before the
            // animation.
            if (auto cell = weak.lock(); cell && distance < 0) grow(distance);
        });
}

void GeoVRDNExtendedInfoCell::animateScrollViewContentHeight(double distance) {
    auto size = scrollView_->contentSize();
    size.height += distance;
    scrollView_->setContentSize(size);
    // Help for the last row opens below the rows, possibly out of sight, so the body scrolls down
    // by the same distance. Closing has a negative distance and leaves the offset alone.
    const bool lastOpen = currentlySelectedHelpButton_ && isLastItemOnPage(currentlySelectedHelpButton_->tag());
    if (lastOpen && distance > 0) {
        auto offset = scrollView_->contentOffset();
        offset.y += distance;
        scrollView_->setContentOffset(offset, true);
    }
}

// ---- Paging ----------------------------------------------------------------------------

void GeoVRDNExtendedInfoCell::scrollViewDidScroll() {
    const double width = scrollView_->frame().width();
    if (width <= 0) return;
    // Rounds to the nearest page. With a width of 300, an offset of 140 gives 580 / 600 and page
    // 0, while 160 gives 620 / 600 and page 1.
    const int page = static_cast<int>(std::floor((2 * scrollView_->contentOffset().x + width) / (2 * width)));
    // Compared before the page control is updated, as it still holds the old page. Open help
    // belongs to a row of that page and is closed without animation.
    if (page != pageControl_->currentPage() && currentlySelectedHelpButton_) hideHelpInfoInDuration(0);
    pageControl_->setCurrentPage(page);
    postToCallout(gDidScrollVRDNExtendedInfoCell);
}

void GeoVRDNExtendedInfoCell::pageWasChanged() {
    const auto size = scrollView_->frame().size;
    // The page control already holds the new page. The scrolling this starts comes back through
    // scrollViewDidScroll, which closes open help and informs the callout.
    scrollView_->scrollRectToVisible({size.width * pageControl_->currentPage(), 0, size.width, size.height}, true);
}

}  // namespace engine
