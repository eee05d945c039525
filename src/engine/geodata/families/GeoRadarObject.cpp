/*
 * Reads radar sites and keeps the small view that shows each one on the map. The field table turns
 * the type and state texts into codes, and iconName maps the pair to an image file. getView builds
 * a container with an image view inside on first use and caches both; setIconAnimation switches
 * that image view between the still icon and a sweep of frames. The two views are created together
 * and dropped together, which the destructor and the animation code rely on, and they are to be
 * taken off the map on the main thread only.
 */
#include "engine/geodata/families/GeoRadarObject.hpp"

#include <cmath>
#include <cstdio>

#include "engine/foundation/images/KZJImage.hpp"
#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/foundation/localization/KZJLocalization.hpp"
#include "engine/foundation/util/KZJUtilString.hpp"
#include "engine/geodata/families/GeoBuoyObject.hpp"
#include "engine/geodata/gml/GeoObjectParsingContext.hpp"
#include "engine/geodata/gml/GmlElement.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/ImageView.hpp"

namespace engine {

namespace {

// The icon's container, named for screen readers and view dumps by its site code.
class RadarSiteIconView : public platform::ui::View {
public:
    RadarSiteIconView(platform::ui::Rect frame, std::string label)
        : platform::ui::View(frame), label_(std::move(label)) {}
    // Gives the label text back to view dumps; it is fixed at construction, so a later change of
    // the site does not reach it.
    std::optional<std::string> dumpText() const override { return label_; }

private:
    std::string label_;
};

}  // namespace

GeoRadarObject::~GeoRadarObject() {
    // The last owner may let go on a load thread; views are taken off the map only on the
    // main thread.
    if (!radarView_.value()) return;
    // On the main thread the views can be dropped at once. Elsewhere they are moved into a task
    // that owns them and does not refer to this object, which is gone by the time the task runs.
    if (platform::isMainThread()) {
        deleteView();
        return;
    }
    platform::dispatchMain([view = std::move(radarView_.value()), image = std::move(radarImageView_.value())] {
        image->stopAnimating();
        view->removeFromSuperview();
    });
}

int GeoRadarObject::compareToObject(const GeoObject& other) const {
    const auto* radar = asFamily<GeoRadarObject>(other);
    if (!radar) return KZJGeoObject::compareToObject(other);
    // The type decides first and the state only breaks ties, both by their numeric codes. Radars
    // equal in both compare as 0 even when their sites differ.
    if (radarType_ != radar->radarType_) return radarType_ > radar->radarType_ ? 1 : -1;
    if (radarState_ != radar->radarState_) return radarState_ > radar->radarState_ ? 1 : -1;
    return 0;
}

const GeoFieldTable<GeoRadarObject>& GeoRadarObject::fieldRules() {
    using Rules = GeoFieldTable<GeoRadarObject>;
    using Context = GeoObjectParsingContext;
    // Type and State go through converters because the object stores codes, not the texts. The
    // position is read by the buoy family's parser, which takes the receiving object as an
    // argument.
    static const Rules rules{
        Rules::special("gml:pointProperty",
                       [](GeoRadarObject& radar, const GmlElement& child, Context& context) {
                           GeoBuoyObject::parsePointPropertyTag(radar, child, context);
                       }),
        Rules::text<&GeoRadarObject::radarID_>("Id"),
        Rules::text<&GeoRadarObject::radarSite_>("Site"),
        Rules::special("Type", [](GeoRadarObject& radar, const GmlElement& child,
                                  Context&) { radar.setRadarTypeFromStr(child.text()); }),
        Rules::special("State", [](GeoRadarObject& radar, const GmlElement& child,
                                   Context&) { radar.setRadarStateFromStr(child.text()); }),
    };
    return rules;
}

std::int32_t GeoRadarObject::radarTypeFromStr(std::string_view text) {
    // The match is exact and case-sensitive: "tdwr" is recognised, "TDWR" falls through to
    // kOtherType.
    if (text == "nexrad") return kNexrad;
    if (text == "tdwr") return kTDWR;
    if (text == "canada") return kCanadian;
    return kOtherType;
}

std::int32_t GeoRadarObject::radarStateFromStr(std::string_view text) {
    if (text == "green") return kOperational;
    // The word "unknown" in the data counts as out of service; kUnknownState is kept for texts
    // outside this list, including an empty one.
    if (text == "red" || text == "blue" || text == "gray" || text == "orange" || text == "unknown")
        return kOutOfService;
    return kUnknownState;
}

std::string GeoRadarObject::iconName(std::int32_t radarType, std::int32_t radarState) {
    static constexpr const char* kIcons[3][2] = {
        {"NEXRAD_radar_icon.png", "NEXRADDisabled_radar_icon.png"},
        {"TDWR_radar_icon.png", "TDWRDisabled_radar_icon.png"},
        {"Canada_radar_icon.png", "CanadaDisabled_Radar_icon.png"},
    };
    // The range check guards the table lookup: rows are types, columns are states. (1, 1) gives
    // "TDWRDisabled_radar_icon.png", while (3, 0) or a state of 2 gives an empty name, meaning no
    // icon.
    if (radarType < 0 || radarType > 2 || radarState < 0 || radarState > 1) return {};
    return kIcons[radarType][radarState];
}

std::shared_ptr<platform::ui::Image> GeoRadarObject::formatedImage(const KZJStationResources& resources) const {
    const std::string name = iconName(radarType_, radarState_);
    // An empty name skips the image lookup and answers null, which getView accepts.
    return name.empty() ? nullptr : KZJImage::imageNamed(name, resources);
}

void GeoRadarObject::parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) {
    // Only the table is applied here, so the five elements it names are the ones read; the base
    // class's parseXMLElement is not called.
    fieldRules().readChildren(*this, element, context);
}

std::shared_ptr<platform::ui::View> GeoRadarObject::getView(const KZJStationResources& resources) {
    // The cached view is returned as it is, whatever resources are passed and whatever the type
    // and state are by now. deleteView has to come first for the next call to build a new icon.
    if (radarView_.value()) return radarView_.value();
    auto image = formatedImage(resources);
    // Without an image the frame is empty but the views are still made, so callers get a view in
    // every case.
    const platform::ui::Rect frame{{0, 0}, image ? image->size() : platform::ui::Size{}};
    radarImageView_.value() = std::make_shared<platform::ui::ImageView>(image);
    radarImageView_.value()->setFrame(frame);
    // The image view stretches with its container, while the container's own flexible margins
    // below let it keep its size when its parent is resized.
    radarImageView_.value()->setAutoresizingMask(platform::ui::AutoresizingFlexibleWidth |
                                                 platform::ui::AutoresizingFlexibleHeight);
    radarView_.value() = std::make_shared<RadarSiteIconView>(
        frame, KZJUtilString::stringWithFormat(KZJLocalization::localizedString("radar_site_accessibility_label"),
                                               {radarSite_}));
    radarView_.value()->setAutoresizingMask(
        platform::ui::AutoresizingFlexibleLeftMargin | platform::ui::AutoresizingFlexibleRightMargin |
        platform::ui::AutoresizingFlexibleTopMargin | platform::ui::AutoresizingFlexibleBottomMargin);
    radarView_.value()->addSubview(radarImageView_.value());
    return radarView_.value();
}

void GeoRadarObject::deleteView() {
    // The animation is stopped while the image view is still held. With both pointers reset, a
    // second call does nothing and the next getView starts afresh.
    if (radarImageView_.value()) radarImageView_.value()->stopAnimating();
    if (radarView_.value()) radarView_.value()->removeFromSuperview();
    radarView_.value().reset();
    radarImageView_.value().reset();
}

bool GeoRadarObject::isAnimating() const {
    return radarImageView_.value() && radarImageView_.value()->isAnimating();
}

void GeoRadarObject::setIconAnimation(bool animate, const KZJStationResources& resources) {
    // Called for its effect: it makes sure that both views exist, since the lines below use them
    // unchecked.
    getView(resources);
    const platform::ui::Size container = radarView_.value()->bounds().size;
    if (!animate) {
        // The sweep gives the image view a frame of its own, so going back to the still icon has
        // to restore the one that fills the container.
        radarImageView_.value()->setFrame({{0, 0}, container});
        radarImageView_.value()->stopAnimating();
        return;
    }
    std::vector<std::shared_ptr<platform::ui::Image>> frames;
    for (int i = 0; i < kAnimationFrameCount; ++i) {
        char name[32];
        // The number is padded to five digits, so frame 7 is "sweepingradar_00007". That is 19
        // characters and fits the buffer with its terminator.
        std::snprintf(name, sizeof name, "sweepingradar_%05i", i);
        // A frame that cannot be loaded is left out and the sweep runs with the rest; if none
        // loads, the view stays as it was.
        if (auto frame = KZJImage::imageNamed(name, resources)) frames.push_back(std::move(frame));
    }
    if (frames.empty()) return;
    // The size comes from the last loaded frame and must be read before the vector is moved into
    // the image view.
    const platform::ui::Size size = frames.back()->size();
    // The sweep is centred on the icon and may overhang it: a container 20 wide and a frame 50
    // wide give an offset of -15, 15 beyond each side. Rounding keeps the origin on whole units.
    radarImageView_.value()->setFrame(
        {{std::round((container.width - size.width) / 2), std::round((container.height - size.height) / 2)}, size});
    radarImageView_.value()->setAnimationImages(std::move(frames));
    radarImageView_.value()->startAnimating();
}

}  // namespace engine
