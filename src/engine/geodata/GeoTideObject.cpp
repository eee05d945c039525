/*
 * Reads a tide station with its list of tides, and copies, sizes and presents it. The tides arrive
 * as flat, numbered siblings (TIME_0, TYPE_0, HEIGHT_0, then TIME_1 and so on), which parsing
 * gathers into one Tide at a time.
 */
#include "engine/geodata/GeoTideObject.hpp"

#include "engine/geodata/GeoBuoyObject.hpp"
#include "engine/geodata/GeoMarineInfoCells.hpp"
#include "engine/geodata/GmlElement.hpp"
#include "engine/services/KZJImage.hpp"

namespace engine {

void GeoTideObject::copyToObject(GeoObject& target) const {
    KZJGeoObject::copyToObject(target);
    auto* tide = dynamic_cast<GeoTideObject*>(&target);
    if (!tide) return;
    tide->siteId_ = siteId_;
    tide->name_ = name_;
    tide->tides_ = tides_;
}

std::size_t GeoTideObject::size() const {
    // Counts the vector's slots, spare ones included; the loop then adds the string capacities of
    // the tides in use.
    std::size_t total = KZJGeoObject::size() + siteId_.capacity() + name_.capacity() + tides_.capacity() * sizeof(Tide);
    for (const auto& tide : tides_) total += tide.time.capacity() + tide.type.capacity() + tide.height.capacity();
    return total;
}

void GeoTideObject::parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) {
    int completed = 0;
    int stored = 0;
    Tide open;
    for (const GmlElement& child : children(element)) {
        const std::string& name = child.name();
        // Only the number of the tide being filled is accepted. TIME_1 is ignored while tide 0 is
        // open, and is read once three matches have closed tide 0 and raised completed to 1.
        const std::string suffix = "_" + std::to_string(completed);
        if (name == "gml:pointProperty") {
            GeoBuoyObject::parsePointPropertyTag(*this, child, context);
        } else if (name == "SITE_ID") {
            siteId_ = child.text();
        } else if (name == "NAME") {
            name_ = child.text();
        } else if (name == "TIME" + suffix) {
            open.time = child.text();
            ++stored;
        } else if (name == "TYPE" + suffix) {
            open.type = child.text();
            ++stored;
        } else if (name == "HEIGHT" + suffix) {
            open.height = child.text();
            ++stored;
        }
        if (stored == 3) {
            tides_.push_back(std::move(open));
            // A moved-from Tide has unspecified strings, so it is replaced before the next one is
            // filled. A tide still open when the loop ends is dropped.
            open = Tide{};
            stored = 0;
            ++completed;
        }
    }
}

std::shared_ptr<platform::ui::Image> GeoTideObject::formatedImage() const {
    return KZJImage::imageNamed("MapIcon_Tides.png");
}

std::shared_ptr<GeoObjectInfoCell> GeoTideObject::createCalloutViewCell() {
    return GeoObjectInfoCell::create<GeoTideInfoCell>(shared_from_this());
}

}  // namespace engine
