#include "engine/geodata/families/GeoTideObject.hpp"

#include "engine/geodata/families/GeoBuoyObject.hpp"
#include "engine/geodata/families/GeoMarineInfoCells.hpp"
#include "engine/geodata/gml/GmlElement.hpp"
#include "engine/services/KZJImage.hpp"

namespace engine {

const GeoFieldTable<GeoTideObject>& GeoTideObject::fieldRules() {
    using Rules = GeoFieldTable<GeoTideObject>;
    static const Rules rules{
        Rules::special("gml:pointProperty",
                       [](GeoTideObject& tide, const GmlElement& child, GeoObjectParsingContext& context) {
                           GeoBuoyObject::parsePointPropertyTag(tide, child, context);
                       }),
        Rules::text<&GeoTideObject::siteId_>("SITE_ID"),
        Rules::text<&GeoTideObject::name_>("NAME"),
    };
    return rules;
}

std::size_t GeoTideObject::size() const {
    std::size_t total = KZJGeoObject::size() + fieldRules().heapBytes(*this) + tides_.capacity() * sizeof(Tide);
    for (const auto& tide : tides_) total += tide.time.capacity() + tide.type.capacity() + tide.height.capacity();
    return total;
}

void GeoTideObject::parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) {
    int completed = 0;
    int stored = 0;
    Tide open;
    for (const GmlElement& child : children(element)) {
        const std::string& name = child.name();
        const std::string suffix = "_" + std::to_string(completed);
        // The numbered tides ("TIME_0", "TYPE_0", "HEIGHT_0", then "_1" ...) follow no row:
        // a tide's number is the count of tides completed before it.
        if (const auto* rule = fieldRules().find(name)) {
            rule->read(*this, child, context);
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
