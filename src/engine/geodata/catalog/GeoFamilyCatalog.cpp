// The feature families, one descriptor each: what selects the family, which manager reads
// it into which objects, how its dates read, and how each of its object classes is drawn.
// A new family is one descriptor here (and its classes' drawing slots); a new field is one
// row of its object's field table.

#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/geodata/drawing/GeoAreaFamilyDrawers.hpp"
#include "engine/geodata/drawing/GeoAreasDrawer.hpp"
#include "engine/geodata/drawing/GeoAviationAreaDrawers.hpp"
#include "engine/geodata/drawing/GeoAviationDrawingStyles.hpp"
#include "engine/geodata/drawing/GeoObjectsDrawer.hpp"
#include "engine/geodata/drawing/GeoTrackDrawers.hpp"
#include "engine/geodata/drawing/GeoWeatherDrawingStyles.hpp"
#include "engine/geodata/drawing/HurricaneTracksDrawer.hpp"
#include "engine/geodata/drawing/LightningStrikeDrawer.hpp"
#include "engine/geodata/drawing/METARsDrawer.hpp"
#include "engine/geodata/drawing/RadarObjectsDrawer.hpp"
#include "engine/geodata/drawing/StormCellsDrawer.hpp"
#include "engine/geodata/drawing/TAPSDrawer.hpp"
#include "engine/geodata/drawing/TropicalModelDrawer.hpp"
#include "engine/geodata/families/GeoAirmetObject.hpp"
#include "engine/geodata/families/GeoBuoyObject.hpp"
#include "engine/geodata/families/GeoCorvaneSIGMETObject.hpp"
#include "engine/geodata/families/GeoEarthquakeObject.hpp"
#include "engine/geodata/families/GeoEnrouteHazardObject.hpp"
#include "engine/geodata/families/GeoFlightRoutePositionObject.hpp"
#include "engine/geodata/families/GeoHurricaneObject.hpp"
#include "engine/geodata/families/GeoLightningObject.hpp"
#include "engine/geodata/families/GeoLightningStrikeObject.hpp"
#include "engine/geodata/families/GeoMETARsObject.hpp"
#include "engine/geodata/families/GeoMarineForecastObject.hpp"
#include "engine/geodata/families/GeoOceanTrackObject.hpp"
#include "engine/geodata/families/GeoRadarObject.hpp"
#include "engine/geodata/families/GeoStormCellObject.hpp"
#include "engine/geodata/families/GeoTAPSAreasObject.hpp"
#include "engine/geodata/families/GeoTAPSObject.hpp"
#include "engine/geodata/families/GeoTFRsObject.hpp"
#include "engine/geodata/families/GeoTideObject.hpp"
#include "engine/geodata/families/GeoTrafficIncidentsObject.hpp"
#include "engine/geodata/families/GeoTropicalModelObject.hpp"
#include "engine/geodata/families/GeoVRDNCellObject.hpp"
#include "engine/geodata/families/GeoWatchesAndWarningsObject.hpp"
#include "engine/geodata/managers/GeoAviationManagers.hpp"
#include "engine/geodata/managers/GeoFamilyManagers.hpp"
#include "engine/geodata/managers/GeoFamilyTable.hpp"
#include "engine/geodata/managers/GeoMarineManagers.hpp"
#include "engine/geodata/managers/GeoTrafficIncidentsObjectManager.hpp"
#include "engine/geodata/managers/GeoWeatherFamilyManagers.hpp"
#include "engine/geodata/objects/KZJGeoObject.hpp"

namespace engine {

namespace {

// Turns a manager class into a plain function that a descriptor can point to.
template <typename Manager>
std::shared_ptr<KZJGeoObjectManager> manager(const GeoFamily& family, std::shared_ptr<KZJOverlay> overlay) {
    // The manager gets the descriptor's address, not a copy, so the reference must name a
    // descriptor that outlives the manager's use of it. The entries of the static table below do;
    // a temporary would not.
    return KZJGeoObjectManager::create<Manager>(&family, std::move(overlay));
}

// Makes an empty object of the family's class behind the common base pointer. The class must be
// default-constructible.
template <typename Object>
std::shared_ptr<GeoObject> object() {
    return std::make_shared<Object>();
}

/// The style key of an object of `Object`, read by `key`.
template <typename Object, auto key>
std::string styleKey(const GeoObject& geoObject) {
    // The pointer form of the cast yields null for an object of another class, so such an object
    // gets an empty key instead of an exception.
    const auto* typed = dynamic_cast<const Object*>(&geoObject);
    // The accessor's result is turned into a std::string whatever type it returns, so one function
    // signature serves every family's key.
    return typed ? std::string((typed->*key)()) : std::string();
}

// Uses the base drawer itself, for classes that need no drawer of their own: six of the classes
// below share this factory.
std::shared_ptr<GeoObjectsDrawer> iconDrawer() {
    return std::make_shared<GeoObjectsDrawer>();
}

// For drawers that are built without arguments. Each call makes a new drawer, so no drawing state
// is shared through this function.
template <typename Drawer>
std::shared_ptr<GeoObjectsDrawer> drawer() {
    return std::make_shared<Drawer>();
}

// For drawers that take their drawing style from outside. The style is made together with the
// drawer, so two drawers never share one style object.
template <typename Drawer, typename Style>
std::shared_ptr<GeoObjectsDrawer> styledDrawer() {
    return std::make_shared<Drawer>(std::make_shared<Style>());
}

// A function pointer does not convert between return types, so makeDrawer needs exactly this
// signature. The wrapper supplies it and lets the created pointer convert to the base drawer's.
std::shared_ptr<GeoObjectsDrawer> radarDrawer() {
    return RadarObjectsDrawer::create();
}

/// `Object`'s slot in the drawing order (1 on top) and its drawer.
template <typename Object>
constexpr GeoFamilyClass drawn(int position, std::shared_ptr<GeoObjectsDrawer> (*makeDrawer)()) {
    // Everything here has to be a constant expression, because the slots below are constexpr. The
    // class name is therefore not read now: the lambda builds a temporary Object and asks it when
    // the name is wanted, which requires a default constructor. The lambda captures nothing, so it
    // can be stored as a plain function pointer.
    return {&typeid(Object), [] { return Object().className(); }, position, makeDrawer};
}

// ---- Weather --------------------------------------------------------------------------

constexpr GeoFamilyClass kLightning[] = {drawn<GeoLightningObject>(22, &iconDrawer)};
// The drawer's create already has the signature makeDrawer needs, so it is passed without a
// wrapper. Slot 9 lies just under the hurricane classes, well above the other storm cells in slot
// 21.
constexpr GeoFamilyClass kStormCells[] = {drawn<GeoStormCellObject>(9, &StormCellsDrawer::create)};
// Slot 1 puts earthquakes above every other class. Positions run from 1 to 33 across all the lists
// here, and each is used once, so a class inserted in between means renumbering those beneath it.
constexpr GeoFamilyClass kEarthquakes[] = {drawn<GeoEarthquakeObject>(1, &iconDrawer)};
// One family drawn in four layers: the position icons lie on top, then the cones, the tracks and,
// lowest, the winds. The numbers decide this, not the order of the rows.
constexpr GeoFamilyClass kHurricanes[] = {
    drawn<GeoHurricanePositionObject>(5, &iconDrawer),
    drawn<GeoHurricaneConeObject>(6, &makeHurricaneConesDrawer),
    drawn<GeoHurricaneTrackObject>(7, &HurricaneTracksDrawer::create),
    drawn<GeoHurricaneWindObject>(8, &makeHurricaneWindsDrawer),
};
// The seven kinds share one drawer factory but hold slots of their own, so overlapping warnings
// stack in a fixed order, from 25 on top down to 31. All of them lie beneath the point-like
// classes such as buoys and traffic incidents.
constexpr GeoFamilyClass kWarnings[] = {
    drawn<GeoWatchesAndWarningsObject>(25, &makeWnWObjectsDrawer),
    drawn<GeoWatchesAndWarningsTropicalObject>(26, &makeWnWObjectsDrawer),
    drawn<GeoWatchesAndWarningsSevereObject>(27, &makeWnWObjectsDrawer),
    drawn<GeoWatchesAndWarningsFloodObject>(28, &makeWnWObjectsDrawer),
    drawn<GeoWatchesAndWarningsWinterObject>(29, &makeWnWObjectsDrawer),
    drawn<GeoWatchesAndWarningsMarineObject>(30, &makeWnWObjectsDrawer),
    drawn<GeoWatchesAndWarningsOtherObject>(31, &makeWnWObjectsDrawer),
};
// Kept apart from kStormCells because these cells are another object class with another drawer,
// read by the family of data type 27.
constexpr GeoFamilyClass kFeedStormCells[] = {drawn<GeoVRDNCellObject>(21, &VRDNCellsDrawer::create)};

// ---- Aviation -------------------------------------------------------------------------

constexpr GeoFamilyClass kFlightRoute[] = {drawn<GeoFlightRoutePositionObject>(10, &drawer<FlightRouteDrawer>)};
// The drawer gets its own SIGMETsDrawingStyle. The family's style key is the object's hazard type,
// as it is for the en-route hazards in the next slot.
constexpr GeoFamilyClass kSigmets[] = {drawn<GeoSIGMETsObject>(11, &styledDrawer<SIGMETsDrawer, SIGMETsDrawingStyle>)};
// Same build as the SIGMETs but with a different drawer and style. Slot 12 puts these hazards
// beneath a SIGMET covering the same place.
constexpr GeoFamilyClass kEnrouteHazards[] = {
    drawn<GeoEnrouteHazardObject>(12, &styledDrawer<EnrouteHazardDrawer, EnrouteHazardDrawingStyle>)};
// The drawer is built without a style argument, although the family does have a style key, which
// comes from GeoAirmetObject::styleKey.
constexpr GeoFamilyClass kAirmets[] = {drawn<GeoAirmetObject>(13, &drawer<AirmetsDrawer>)};
// Slot 14 is beneath the AIRMETs and above the Corvane SIGMETs, so an area of the former can cover
// a METAR.
constexpr GeoFamilyClass kMetars[] = {drawn<GeoMETARsObject>(14, &drawer<METARsDrawer>)};
// These SIGMETs have an object class, a field table and a drawer separate from those of kSigmets,
// and lie four slots beneath them.
constexpr GeoFamilyClass kCorvaneSigmets[] = {drawn<GeoCorvaneSIGMETObject>(15, &drawer<CorvaneSIGMETDrawer>)};
// Slot 16 makes this the lowest of the consecutive aviation slots 10 to 16; the tides come next.
constexpr GeoFamilyClass kFlightRestrictions[] = {drawn<GeoTFRsObject>(16, &drawer<TFRsDrawer>)};
// Slot 18 keeps these objects above the marine zones and the warnings, while the areas declared
// next lie beneath both.
constexpr GeoFamilyClass kTurbulence[] = {drawn<GeoTAPSObject>(18, &drawer<TAPSDrawer>)};
// Slot 32 places the areas under all classes except the tropical models, so they do not hide the
// TAPS objects in slot 18.
constexpr GeoFamilyClass kTurbulenceAreas[] = {
    drawn<GeoTAPSAreasObject>(32, &styledDrawer<TAPSAreasDrawer, TAPSAreasDrawingStyle>)};
// A different family from kLightning: this one has data type 23, a field table and slot 19, while
// the other has data type 1, no field table and slot 22.
constexpr GeoFamilyClass kLightningStrikes[] = {drawn<GeoLightningStrikeObject>(19, &drawer<LightningStrikeDrawer>)};
// One slot is enough for a track split at the 180th meridian, since both parts are objects of this
// class.
constexpr GeoFamilyClass kOceanTracks[] = {drawn<GeoOceanTrackObject>(20, &drawer<OceanTrackDrawer>)};

// ---- Marine, radar sites, traffic, tropical models ------------------------------------

constexpr GeoFamilyClass kBuoys[] = {drawn<GeoBuoyObject>(4, &iconDrawer)};
// Two classes of one family with the same drawer factory. Where zones overlap, the coastal one
// lies on top of the offshore one.
constexpr GeoFamilyClass kMarineZones[] = {
    drawn<GeoMarineForecastCoastalObject>(23, &MarineForecastDrawer::create),
    drawn<GeoMarineForecastOffshoreObject>(24, &MarineForecastDrawer::create),
};
// Position and data type are unrelated numbers: tides have position 17 and data type 20, while
// data type 17 belongs to the traffic incidents in position 3.
constexpr GeoFamilyClass kTides[] = {drawn<GeoTideObject>(17, &iconDrawer)};
// Second from the top, under the earthquakes only. It goes through the radarDrawer wrapper instead
// of passing RadarObjectsDrawer::create itself.
constexpr GeoFamilyClass kRadarSites[] = {drawn<GeoRadarObject>(2, &radarDrawer)};
// Uses the plain icon drawer, so what is special about this family lies in its manager and not in
// its drawing.
constexpr GeoFamilyClass kTrafficIncidents[] = {drawn<GeoTrafficIncidentsObject>(3, &iconDrawer)};
// Slot 33 is the last one, so these models lie beneath everything else. A class meant to go lower
// still would take 34.
constexpr GeoFamilyClass kTropicalModels[] = {drawn<GeoTropicalModelObject>(33, &TropicalModelDrawer::create)};

// The data type identifies a family and must stay unique; the rows are grouped by theme, not
// sorted by it. Designated initialisers have to follow the member order of GeoFamily, and a member
// left out takes its default. The three families with several classes (7, 10 and 19) name no
// newObject, because their managers pick the class. SIGMETs (11) are read with the field table of
// the en-route hazards (12), so a row changed there affects both families.
const GeoFamily kGeoFamilies[] = {
    {.dataType = 1,
     .managerClass = "GeoLightningObjectManager",
     .makeManager = &manager<GeoLightningObjectManager>,
     .newObject = &object<GeoLightningObject>,
     .classes = kLightning},
    {.dataType = 2,
     .managerClass = "GeoStormCellObjectManager",
     .makeManager = &manager<GeoStormCellObjectManager>,
     .managerType = &typeid(GeoStormCellObjectManager),
     .newObject = &object<GeoStormCellObject>,
     .dateFormat = "yyyy-MM-dd HH:mm:ss",
     .classes = kStormCells,
     .fields = &geoFamilyFieldsOf<GeoStormCellObject>},
    // Watch boxes name no element, so their documents yield nothing; nothing draws them.
    {.dataType = 3,
     .managerClass = "GeoWatchBoxObjectManager",
     .makeManager = &manager<GeoWatchBoxObjectManager>,
     .newObject = &object<GeoWatchBoxObject>},
    {.dataType = 4,
     .managerClass = "GeoEarthquakeObjectManager",
     .makeManager = &manager<GeoEarthquakeObjectManager>,
     .managerType = &typeid(GeoEarthquakeObjectManager),
     .newObject = &object<GeoEarthquakeObject>,
     .dateFormat = "MMM dd, yyyy HH:mm:ss V",
     .classes = kEarthquakes,
     .fields = &geoFamilyFieldsOf<GeoEarthquakeObject>},
    // The manager chooses the class by the element that opens each member.
    {.dataType = 7,
     .managerClass = "GeoHurricaneObjectManager",
     .makeManager = &manager<GeoHurricaneObjectManager>,
     .managerType = &typeid(GeoHurricaneObjectManager),
     .declutters = false,
     .clearsClassesTogether = true,
     .classes = kHurricanes,
     .fields = &geoFamilyFieldsOf<GeoHurricaneObject>},
    // The manager chooses the kind by the overlay's categories or "dataType" parameter.
    {.dataType = 10,
     .managerClass = "GeoWatchesAndWarningsObjectManager",
     .makeManager = &manager<GeoWatchesAndWarningsObjectManager>,
     .managerType = &typeid(GeoWatchesAndWarningsObjectManager),
     .dateFormat = "MM/dd/yyyy h:mm:ss a",
     .classes = kWarnings,
     .fields = &geoFamilyFieldsOf<GeoWatchesAndWarningsObject>},
    {.dataType = 27,
     .managerClass = "GeoVRDNObjectManager",
     .makeManager = &manager<GeoVRDNObjectManager>,
     .managerType = &typeid(GeoVRDNObjectManager),
     .newObject = &object<GeoVRDNCellObject>,
     .dateFormat = "yyyyMMddHHmmss",
     .classes = kFeedStormCells,
     .fields = &geoFamilyFieldsOf<GeoVRDNCellObject>},
    // Flight-route positions name no element, so documents yield none.
    {.dataType = 8,
     .managerClass = "GeoFlightRoutePositionObjectManager",
     .makeManager = &manager<GeoFlightRoutePositionObjectManager>,
     .newObject = &object<GeoFlightRoutePositionObject>,
     .classes = kFlightRoute},
    {.dataType = 11,
     .managerClass = "GeoSIGMETsObjectManager",
     .makeManager = &manager<GeoSIGMETsObjectManager>,
     .newObject = &object<GeoSIGMETsObject>,
     .styleKey = &styleKey<GeoSIGMETsObject, &GeoSIGMETsObject::hazardType>,
     .classes = kSigmets,
     .fields = &geoFamilyFieldsOf<GeoEnrouteHazardObject>},
    {.dataType = 12,
     .managerClass = "GeoEnrouteHazardObjectManager",
     .makeManager = &manager<GeoEnrouteHazardObjectManager>,
     .newObject = &object<GeoEnrouteHazardObject>,
     .styleKey = &styleKey<GeoEnrouteHazardObject, &GeoEnrouteHazardObject::hazardType>,
     .classes = kEnrouteHazards,
     .fields = &geoFamilyFieldsOf<GeoEnrouteHazardObject>},
    {.dataType = 13,
     .managerClass = "GeoAirmetObjectManager",
     .makeManager = &manager<GeoAirmetObjectManager>,
     .newObject = &object<GeoAirmetObject>,
     .styleKey = &styleKey<GeoAirmetObject, &GeoAirmetObject::styleKey>,
     .classes = kAirmets,
     .fields = &geoFamilyFieldsOf<GeoAirmetObject>},
    {.dataType = 14,
     .managerClass = "GeoMETARsObjectManager",
     .makeManager = &manager<GeoMETARsObjectManager>,
     .newObject = &object<GeoMETARsObject>,
     .classes = kMetars,
     .fields = &geoFamilyFieldsOf<GeoMETARsObject>},
    {.dataType = 15,
     .managerClass = "GeoCorvaneSIGMETObjectManager",
     .makeManager = &manager<GeoCorvaneSIGMETObjectManager>,
     .newObject = &object<GeoCorvaneSIGMETObject>,
     .styleKey = &styleKey<GeoCorvaneSIGMETObject, &GeoCorvaneSIGMETObject::styleKey>,
     .classes = kCorvaneSigmets,
     .fields = &geoFamilyFieldsOf<GeoCorvaneSIGMETObject>},
    {.dataType = 16,
     .managerClass = "GeoTFRsObjectManager",
     .makeManager = &manager<GeoTFRsObjectManager>,
     .newObject = &object<GeoTFRsObject>,
     .classes = kFlightRestrictions,
     .fields = &geoFamilyFieldsOf<GeoTFRsObject>},
    {.dataType = 21,
     .managerClass = "GeoTAPSObjectManager",
     .makeManager = &manager<GeoTAPSObjectManager>,
     .newObject = &object<GeoTAPSObject>,
     .classes = kTurbulence,
     .fields = &geoFamilyFieldsOf<GeoTAPSObject>},
    {.dataType = 22,
     .managerClass = "GeoTAPSAreasObjectManager",
     .makeManager = &manager<GeoTAPSAreasObjectManager>,
     .newObject = &object<GeoTAPSAreasObject>,
     .styleKey = &styleKey<GeoTAPSAreasObject, &GeoTAPSAreasObject::styleKey>,
     .classes = kTurbulenceAreas,
     .fields = &geoFamilyFieldsOf<GeoTAPSAreasObject>},
    {.dataType = 23,
     .managerClass = "GeoLightningStrikeObjectManager",
     .makeManager = &manager<GeoLightningStrikeObjectManager>,
     .newObject = &object<GeoLightningStrikeObject>,
     .classes = kLightningStrikes,
     .fields = &geoFamilyFieldsOf<GeoLightningStrikeObject>},
    // A track crossing the 180th meridian enters the list as its two parts.
    {.dataType = 24,
     .managerClass = "GeoOceanTrackObjectManager",
     .makeManager = &manager<GeoOceanTrackObjectManager>,
     .managerType = &typeid(GeoOceanTrackObjectManager),
     .newObject = &object<GeoOceanTrackObject>,
     .classes = kOceanTracks,
     .fields = &geoFamilyFieldsOf<GeoOceanTrackObject>},
    {.dataType = 18,
     .managerClass = "GeoBuoyObjectManager",
     .makeManager = &manager<GeoBuoyObjectManager>,
     .newObject = &object<GeoBuoyObject>,
     .classes = kBuoys,
     .fields = &geoFamilyFieldsOf<GeoBuoyObject>},
    // The manager is used only for an overlay naming "Coastal" or "Offshore" zones.
    {.dataType = 19,
     .managerClass = "GeoMarineForecastObjectManager",
     .makeManager = &manager<GeoMarineForecastObjectManager>,
     .managerType = &typeid(GeoMarineForecastObjectManager),
     .dateFormat = "MM/dd/yyyy h:mm:ss a",
     .classes = kMarineZones,
     .fields = &geoFamilyFieldsOf<GeoMarineForecastBaseObject>},
    {.dataType = 20,
     .managerClass = "GeoTideObjectManager",
     .makeManager = &manager<GeoTideObjectManager>,
     .newObject = &object<GeoTideObject>,
     .classes = kTides,
     .fields = &geoFamilyFieldsOf<GeoTideObject>},
    // The manager makes each site it reads with its overlay.
    {.dataType = 26,
     .managerClass = "GeoRadarsObjectManager",
     .makeManager = &manager<GeoRadarsObjectManager>,
     .managerType = &typeid(GeoRadarsObjectManager),
     .newObject = &object<GeoRadarObject>,
     .classes = kRadarSites,
     .fields = &geoFamilyFieldsOf<GeoRadarObject>},
    // The incidents reply has a reader of its own.
    {.dataType = 17,
     .managerClass = "GeoTrafficIncidentsObjectManager",
     .makeManager = &manager<GeoTrafficIncidentsObjectManager>,
     .managerType = &typeid(GeoTrafficIncidentsObjectManager),
     .newObject = &object<GeoTrafficIncidentsObject>,
     .classes = kTrafficIncidents,
     .fields = &geoFamilyFieldsOf<GeoTrafficIncidentsObject>},
    {.dataType = 28,
     .managerClass = "GeoTropicalModelManager",
     .makeManager = &manager<GeoTropicalModelManager>,
     .newObject = &object<GeoTropicalModelObject>,
     .classes = kTropicalModels,
     .fields = &geoFamilyFieldsOf<GeoTropicalModelObject>},
};

}  // namespace

// The span views the static table without copying it and stays valid while the program runs. An
// index is not a data type: index 5 holds data type 10, so a family has to be found by comparing
// dataType.
std::span<const GeoFamily> geoFamilies() {
    return kGeoFamilies;
}

}  // namespace engine
