/*
 * Takes an invented geo family from its descriptor through parsing, copying, sizing, drawing, hit
 * testing and clearing, to show that a family works without an entry in the catalog. The object's
 * field table drives how it is read and measured, while the descriptor supplies the functions that
 * make its manager, objects and drawer. One test hands the descriptor to the manager factory,
 * parses a small document and passes the resulting objects to an overlay view. Each step uses what
 * the one before produced, so their order matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/geodata/callouts/GeoObjectInfoCell.hpp"
#include "engine/geodata/drawing/GeoObjectsDrawer.hpp"
#include "engine/geodata/gml/GeoObjectParsingContext.hpp"
#include "engine/geodata/managers/GeoFamilyTable.hpp"
#include "engine/geodata/managers/KZJGeoObjectManager.hpp"
#include "engine/geodata/objects/GeoFieldRules.hpp"
#include "engine/geodata/objects/KZJGeoObject.hpp"
#include "engine/geodata/overlay/KZJGeoOverlayView.hpp"
#include "platform/map/MapView.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Render.hpp"
#include "support/MainLoopTest.hpp"

namespace {

using namespace engine;

class BalloonInfoCell : public GeoObjectInfoCell {
protected:
    // create() is a member of the base class and needs this friendship to reach the protected
    // constructor. Other code cannot construct the cell directly.
    friend class GeoObjectInfoCell;
    BalloonInfoCell() = default;
};

// A family no catalog row knows: weather balloons, with a label and a burst height. All the
// family says about itself is its object (fields as rows, element, image, cell) and its
// descriptor below.
class BalloonObject : public GeoValue<BalloonObject, KZJGeoObject> {
public:
    // The table is built on the first call and shared by all balloons. A row ties a child element
    // to a member, so a new field needs both the member and a row here to be read and counted.
    static const GeoFieldTable<BalloonObject>& fieldRules() {
        using Rules = GeoFieldTable<BalloonObject>;
        static const Rules rules{
            Rules::text<&BalloonObject::label>("LABEL"),
            Rules::number<&BalloonObject::burstHeight>("BURST", "m"),
        };
        return rules;
    }
    const char* className() const override { return "BalloonObject"; }
    std::string uniqueObjectID() const override { return "Balloon"; }
    std::string rootXMLTag() const override { return "BALLOON"; }
    std::int32_t type() const override { return 90; }
    // The base size plus the heap memory of the fields, so a long label makes the object count for
    // more.
    std::size_t size() const override { return KZJGeoObject::size() + fieldRules().heapBytes(*this); }
    // The table has no row for the position, so the base class has to be called as well; without
    // it the balloon would lose its place on the map.
    void parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) override {
        KZJGeoObject::parseXMLElement(element, context);
        fieldRules().readChildren(*this, element, context);
    }
    // An opaque red square of 8 by 8; the pixel checks in the test rely on both its colour and its
    // size.
    std::shared_ptr<platform::ui::Image> formatedImage(const engine::KZJStationResources&) const override {
        return platform::ui::Image::fromColor({1, 0, 0, 1}, {8, 8});
    }
    std::shared_ptr<GeoObjectInfoCell> createCalloutViewCell(const GeoCalloutSettings&) override {
        // shared_from_this() requires that a shared_ptr already owns the balloon, which
        // newBalloon() ensures. On a plain local object this call would throw.
        return GeoObjectInfoCell::create<BalloonInfoCell>(shared_from_this());
    }

    std::string label;
    float burstHeight = 0;
};

// The descriptor is passed on by address, so it must outlive the manager; kBalloons has static
// storage and does.
std::shared_ptr<KZJGeoObjectManager> balloonManager(const GeoFamily& family, std::shared_ptr<KZJOverlay> overlay) {
    return KZJGeoObjectManager::create<KZJGeoObjectManager>(&family, std::move(overlay));
}

std::shared_ptr<GeoObject> newBalloon() {
    return std::make_shared<BalloonObject>();
}

std::shared_ptr<GeoObjectsDrawer> balloonDrawer() {
    return std::make_shared<GeoObjectsDrawer>();
}

// The name comes from a throwaway balloon. That is sound because className() returns a string
// literal, which outlives the object.
constexpr GeoFamilyClass kBalloonClasses[] = {
    {&typeid(BalloonObject), [] { return BalloonObject().className(); }, 1, &balloonDrawer}};

// An array of one, since the overlay view is created from a list of families. The 90 has to match
// BalloonObject::type().
const GeoFamily kBalloons[] = {{.dataType = 90,
                                .managerClass = "GeoBalloonObjectManager",
                                .makeManager = &balloonManager,
                                .newObject = &newBalloon,
                                .dateFormat = "yyyy-MM-dd",
                                .classes = kBalloonClasses,
                                .fields = &geoFamilyFieldsOf<BalloonObject>}};

// Two members, of which only the first is a balloon. 31250.5 fits a float exactly.
constexpr char kBalloonDocument[] =
    "<gml:collection>"
    "<gml:featureMember><BALLOON><gml:X>-97</gml:X><gml:Y>35</gml:Y><LABEL>Norman 12Z</LABEL>"
    "<BURST>31250.5</BURST></BALLOON></gml:featureMember>"
    "<gml:featureMember><STORM_CELL><gml:X>-90</gml:X><gml:Y>30</gml:Y></STORM_CELL></gml:featureMember>"
    "</gml:collection>";

class GeoFamilyDescriptorTest : public testing_support::MainLoopTest {};

TEST_F(GeoFamilyDescriptorTest, AFamilyFromItsDescriptorAloneIsReadCopiedSizedDrawnAndTapped) {
    const GeoFamily& family = kBalloons[0];
    auto overlay = std::make_shared<KZJOverlay>();
    overlay->setOverlayID(family.dataType);
    overlay->setIsTurnedON(KZJOverlay::kStateOn);
    // A failed creation becomes null here and is caught by the assertion before the manager is
    // used.
    auto manager = createGeoObjectManager(family, overlay).valueOr(nullptr);
    ASSERT_NE(manager, nullptr);
    EXPECT_STREQ(manager->managerName(), "GeoBalloonObjectManager");
    EXPECT_EQ(manager->currentGeoType(), 90);
    EXPECT_EQ(manager->geoObjectDateFormat(), "yyyy-MM-dd");
    // "Balloon" is the object's uniqueObjectID(), which the descriptor itself does not contain.
    EXPECT_EQ(manager->mutex().name(), "Balloon Manager.mutex");
    EXPECT_EQ(family.element(), "BALLOON");
    ASSERT_EQ(family.fields().size(), 2u);

    // Read: the balloon member with both of its rows; the storm cell is not of the family.
    EXPECT_TRUE(manager->parseData(kBalloonDocument).ok());
    ASSERT_EQ(manager->geoObjects().size(), 1u);
    auto balloon = std::dynamic_pointer_cast<BalloonObject>(manager->geoObjects().front());
    ASSERT_TRUE(balloon);
    EXPECT_EQ(balloon->label, "Norman 12Z");
    EXPECT_FLOAT_EQ(balloon->burstHeight, 31250.5f);
    EXPECT_FLOAT_EQ(balloon->geoX(), -97);

    // Copied and sized by its rows.
    auto copy = std::dynamic_pointer_cast<BalloonObject>(balloon->copy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->label, "Norman 12Z");
    EXPECT_FLOAT_EQ(copy->burstHeight, 31250.5f);
    // Only a lower bound, because the capacity of a string differs between standard libraries.
    EXPECT_GE(balloon->size(), balloon->label.capacity());

    // Drawn: a view over the family's classes has its drawer, which takes the objects and
    // paints the icon on the balloon's place.
    auto map = std::make_shared<platform::map::MapView>(platform::ui::Rect{{0, 0}, {240, 240}});
    // The region is centred on the balloon's own position, 35, -97, so its icon lands in the
    // middle of the 240 by 240 view, at 120, 120.
    map->setRegion({{35, -97}, {5, 10}});
    auto view = KZJGeoOverlayView::create({{0, 0}, {240, 240}}, kBalloons);
    view->setMapView(map);
    view->addVisibleObjects(manager->geoObjects());
    auto drawer = view->getGeoDrawerFor<BalloonObject>();
    ASSERT_NE(drawer, nullptr);
    EXPECT_EQ(drawer->geoObjects().size(), 1u);
    EXPECT_EQ(view->getGeoDrawerForKey("BalloonObject"), drawer);
    auto image = platform::ui::renderViewToImage(*view, 1);
    ASSERT_TRUE(image);
    // The limits of 0.9 leave room for slight blending when the icon is drawn.
    EXPECT_GT(image->pixel(120, 120).a, 0.9);
    EXPECT_GT(image->pixel(120, 120).r, 0.9);
    // Far outside the icon the picture is fully transparent, because only the overlay view is
    // rendered, with no map beneath it.
    EXPECT_EQ(image->pixel(20, 20).a, 0);

    // Tapped: the balloon's own callout cell.
    const auto sections = view->hitTestCells({120, 120});
    ASSERT_EQ(sections.size(), 1u);
    ASSERT_EQ(sections[0].size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<BalloonInfoCell>(sections[0][0]));
    // The cell must refer to the very object the manager holds, not to a copy.
    EXPECT_EQ(sections[0][0]->geoObject(), balloon);

    // Cleared by its class.
    view->clearObjectsOfClass(typeid(BalloonObject));
    // The drawer fetched earlier is asked again, so clearing empties that same drawer.
    EXPECT_TRUE(drawer->geoObjects().empty());
}

}  // namespace
