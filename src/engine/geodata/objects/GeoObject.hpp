#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/foundation/images/KZJStationResources.hpp"
#include "engine/geodata/objects/GeoCalloutSettings.hpp"
#include "engine/geodata/objects/GeoValueFields.hpp"
#include "platform/ui/Geometry.hpp"

namespace platform::map {
class MapView;
}
namespace platform::ui {
class Image;
class ImageView;
class View;
}  // namespace platform::ui

namespace engine {

class GeoObjectInfoCell;
class GeoObjectParsingContext;
class GmlElement;
class KZJOverlay;

/// The base of every geographic feature drawn over the map: a point (longitude `geoX`,
/// latitude `geoY`, single precision) with a declutter level `Z`, and the operations that
/// the managers, the decluttering, the drawers and the callout ask of every family.
///
/// Objects are made and parsed on a load thread and handed to the main thread with the load's
/// result, which publishes them; after that no load thread writes them (the decluttering sets
/// `Z` before the hand-over), so their fields are plain values.
class GeoObject : public std::enable_shared_from_this<GeoObject> {
public:
    static constexpr std::uint32_t kDefaultMinPixelDistance = 24;

    GeoObject() = default;
    virtual ~GeoObject() = default;
    GeoObject(const GeoObject&) = default;
    GeoObject& operator=(const GeoObject&) = default;

    /// The class name ("GeoEarthquakeObject").
    virtual const char* className() const { return "GeoObject"; }
    /// The object's own class, which keys the drawer of the class.
    const std::type_info& classType() const { return typeid(*this); }
    /// A new, empty object of the receiver's own class.
    virtual std::shared_ptr<GeoObject> newInstance() const { return std::make_shared<GeoObject>(); }
    /// A new object of the receiver's class holding copies of its fields: objects are
    /// values, so a family adds a field without touching its copy (see `GeoValue`).
    virtual std::shared_ptr<GeoObject> copy() const { return std::make_shared<GeoObject>(*this); }
    /// An estimate of the memory held by the object's strings and arrays.
    virtual std::size_t size() const { return 0; }

    /// The element name of one feature of the family inside a `gml:featureMember`; empty
    /// when the family names none (such a family reads no objects from a point document).
    virtual std::string rootXMLTag() const { return {}; }
    /// Reads the feature's element: here its "gml:X" and "gml:Y" children.
    virtual void parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context);

    virtual std::string description() const;
    virtual std::string uniqueObjectID() const { return "Geo Object"; }
    /// The object's icon, found in `resources` (those of the engine drawing it); null: none.
    virtual std::shared_ptr<platform::ui::Image> formatedImage(const KZJStationResources&) const { return nullptr; }
    /// The geo type: the overlay data type of the object's family, as its descriptor says
    /// (`GeoValue`); 0 for an object of no family.
    virtual std::int32_t type() const { return 0; }
    /// The object's callout cell, showing `settings` (those of the engine whose map it is on);
    /// null for an object without one.
    virtual std::shared_ptr<GeoObjectInfoCell> createCalloutViewCell(const GeoCalloutSettings& settings) {
        (void)settings;
        return nullptr;
    }
    /// The legend of the object's callout, its pictures found in `resources`; null: none.
    virtual std::shared_ptr<platform::ui::View> createCalloutLegend(const KZJStationResources&) const {
        return nullptr;
    }
    virtual bool isCalloutSupported() const { return false; }
    /// The order of the managers' sorted insert: 1 = the receiver goes after `other`,
    /// -1 = before, 0 = no order.
    virtual int compareToObject(const GeoObject& other) const;
    /// Whether `compareToObject` orders the objects of this class by a key: against any other
    /// object of the class it answers 1 exactly when this one's key belongs strictly after the
    /// other's, else -1 (never 0), and the keys are totally ordered. The managers then sort such
    /// objects once instead of inserting them one by one.
    virtual bool ordersByKey() const { return false; }
    /// Great-circle distance in kilometres (spherical law of cosines).
    float distanceToObject(const GeoObject& other) const;
    /// The distance in pixels at the larger of the two objects' levels.
    std::int32_t pixelDistanceToObject(const GeoObject& other) const;
    /// `km` in pixels at a zoom level, as `pixelDistanceToObject` counts them.
    static std::int32_t pixelsAtLevel(float km, std::uint32_t level);
    virtual std::uint32_t minPixelDistanceBetweenObjects() const { return kDefaultMinPixelDistance; }
    bool isAtSameLocationAs(const GeoObject& other) const;
    static std::shared_ptr<platform::ui::ImageView> legendForImage(std::shared_ptr<platform::ui::Image> image);
    bool containedInArray(const std::vector<std::shared_ptr<GeoObject>>* objects) const;
    virtual bool isSingleGeoPoint() const { return true; }
    /// Whether the object's point, converted by the map view into its own coordinates, lies
    /// in `rect`. Main thread (the map view converts).
    virtual bool isInRect(const platform::ui::Rect& rect, const platform::map::MapView* mapView) const;
    /// Whether the object is shown, given the configured overlay of its data type in the
    /// settings of the engine whose map it is on (`overlay`; null when none is configured).
    /// Here always; families with categories show only the selected ones. Main thread.
    virtual bool isVisible(const KZJOverlay* overlay) const {
        (void)overlay;
        return true;
    }

    float geoX() const { return geoX_; }
    void setGeoX(float v) { geoX_ = v; }
    float geoY() const { return geoY_; }
    void setGeoY(float v) { geoY_ = v; }
    std::uint32_t Z() const { return Z_; }
    void setZ(std::uint32_t v) { Z_ = v; }

private:
    float geoX_ = 0;
    float geoY_ = 0;
    std::uint32_t Z_ = 0;
};

/// The data type of the family whose descriptor names `objectClass` (as a class it draws, or
/// as the object its manager makes); 0 for a class no family names. The families' table
/// answers it (managers/GeoFamilyTable.cpp), so a family's type number is written once, in
/// its descriptor.
std::int32_t geoFamilyDataTypeOfClass(const std::type_info& objectClass);
template <class Object>
std::int32_t geoFamilyDataTypeOf() {
    static const std::int32_t dataType = geoFamilyDataTypeOfClass(typeid(Object));
    return dataType;
}

template <class Object>
class GeoFieldTable;

/// The base of a feature class `Self` derived from `Base`: its empty instance and its
/// member-wise copy are of `Self` itself, its geo type is its family's, and its size adds
/// what its own field rows hold (`Self::fieldRules()`, when it declares rows of its own) to
/// its base's. A class overrides `size` only for what no row holds.
template <class Self, class Base>
class GeoValue : public Base {
public:
    using Base::Base;
    std::shared_ptr<GeoObject> newInstance() const override { return std::make_shared<Self>(); }
    std::shared_ptr<GeoObject> copy() const override { return std::make_shared<Self>(static_cast<const Self&>(*this)); }
    std::int32_t type() const override { return geoFamilyDataTypeOf<Self>(); }
    std::size_t size() const override {
        if constexpr (requires {
                          { Self::fieldRules() } -> std::same_as<const GeoFieldTable<Self>&>;
                      })
            return Base::size() + Self::fieldRules().heapBytes(static_cast<const Self&>(*this));
        else
            return Base::size();
    }
};

using GeoObjectList = std::vector<std::shared_ptr<GeoObject>>;

/// `other` as an object of `Family` (or of a family derived from it), or null. A sorted load
/// compares every new object with a dozen others: an object of exactly that family is
/// recognised without the general cast.
template <typename Family>
const Family* asFamily(const GeoObject& other) {
    if (typeid(other) == typeid(Family)) return static_cast<const Family*>(&other);
    return dynamic_cast<const Family*>(&other);
}

}  // namespace engine
