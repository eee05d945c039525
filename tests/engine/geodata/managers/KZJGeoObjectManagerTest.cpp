/*
 * Exercises the geo object managers from document text to ordered object list: parsing, refusing
 * bad documents, dropping objects by exclusion rules, sorted insertion, the family table and
 * loading over HTTP. Most tests make a storm cell manager over an overlay of type 2, feed it a
 * fixture and compare the ids or the count it then holds. Documents go straight in through
 * parseData, or through refreshData, or through the steps beginLoad, load and finishLoad, which
 * let a test look at the result before it is applied. A rule that recurs throughout is that a
 * failed read leaves the previous objects in place. Several tests capture the log, since a refusal
 * is told apart there.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "cli/demo/DemoHostileReplies.hpp"
#include "engine/foundation/layers/DataProviderConfiguration.hpp"
#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/foundation/layers/KZJOverlayExcludeOptions.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/geodata/families/GeoEarthquakeObject.hpp"
#include "engine/geodata/families/GeoStormCellObject.hpp"
#include "engine/geodata/managers/GeoFamilyManagers.hpp"
#include "engine/geodata/managers/GeoFamilyTable.hpp"
#include "engine/geodata/managers/GeoLoadRequest.hpp"
#include "engine/geodata/managers/KZJGeoObjectManager.hpp"
#include "engine/geodata/managers/KZJLock.hpp"
#include "engine/geodata/overlay/KZJGeoOverlayView.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/net/HttpClient.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoopTest.hpp"
#include "support/RemoveFolder.hpp"
#include "support/TimeZoneScope.hpp"

namespace {

using namespace engine;

// Reads in binary so the bytes reach the parser unchanged. A file that cannot be opened gives an
// empty string and no failure here; the caller's own checks then fail.
std::string objectFixture(const std::string& name) {
    std::ifstream file(testing_support::fixturePath("engine/geodata/" + name), std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The overlay's id serves as the data type that picks the family. The name, such as "Overlay 7",
// is what the decluttering test later expects to find in the log.
std::shared_ptr<KZJOverlay> objectOverlayOfType(std::int32_t type) {
    auto overlay = std::make_shared<KZJOverlay>();
    overlay->setOverlayID(type);
    overlay->setName("Overlay " + std::to_string(type));
    return overlay;
}

// The result of the cast is used unchecked, so the manager must hold storm cells and nothing else.
// The ids come in the manager's order, which lets a test check content and order in one
// comparison.
std::vector<std::string> stormIds(const KZJGeoObjectManager& manager) {
    std::vector<std::string> ids;
    for (const auto& object : manager.geoObjects())
        ids.push_back(std::dynamic_pointer_cast<GeoStormCellObject>(object)->stormId());
    return ids;
}

// Holds the time zone at UTC for the length of each test, so that the expected seconds since 1970
// do not depend on the zone of the machine.
class GeoManagerTest : public testing::Test {
protected:
    testing_support::TimeZoneScope utc_{"UTC"};
};

TEST_F(GeoManagerTest, StormCellsAreReadAndOrdered) {
    auto manager = KZJGeoObjectManager::create<GeoStormCellObjectManager>(objectOverlayOfType(2));
    EXPECT_EQ(manager->mutex().name(), "Storm Cell Manager.mutex");
    platform::LogCapture log;
    EXPECT_TRUE(manager->parseData(objectFixture("storm_cells.gml")).ok());

    // Most severe first, newest first within a severity; the earthquake member and the
    // stray metadata element give nothing.
    EXPECT_EQ(stormIds(*manager), (std::vector<std::string>{"D4", "B2", "C3", "A1"}));
    EXPECT_TRUE(log.contains("Unexpected XML tag gml:metaDataProperty"));

    // The object at the back is A1 and the one at index 2 is C3, as the order checked above shows.
    // The reads below rely on that order.
    auto a1 = std::dynamic_pointer_cast<GeoStormCellObject>(manager->geoObjects().back());
    EXPECT_FLOAT_EQ(a1->geoY(), 35.2f);
    EXPECT_FLOAT_EQ(a1->geoX(), -97.44f);
    EXPECT_EQ(a1->direction(), 60);
    EXPECT_FLOAT_EQ(a1->height(), 410);
    EXPECT_DOUBLE_EQ(a1->validTime(), 1400614800);  // 2014-05-20 19:40:00 UTC, offset dropped
    auto c3 = std::dynamic_pointer_cast<GeoStormCellObject>(manager->geoObjects()[2]);
    EXPECT_EQ(c3->direction(), 180);
    EXPECT_EQ(c3->imageName().valueOr(""), "hail_new.png");
}

// Loads a good document first, so that there are four cells to lose. Each bad document must then
// fail with its own code and leave those four untouched.
TEST_F(GeoManagerTest, BadDocumentsKeepThePreviousObjects) {
    auto manager = KZJGeoObjectManager::create<GeoStormCellObjectManager>(objectOverlayOfType(2));
    const std::string good = objectFixture("storm_cells.gml");
    EXPECT_TRUE(manager->parseData(good).ok());
    ASSERT_EQ(manager->geoObjects().size(), 4u);

    // The reload is asked of the manager's own engine only.
    const KZJSettings engineSettings;
    manager->setEngineSettings(&engineSettings);
    // Counts the reload notifications sent for engineSettings. The count is checked once after the
    // loop, so it covers all the bad documents together.
    std::atomic<int> reloads{0};
    auto token = platform::NotificationCenter::defaultCenter().addObserver(
        gUpdateGeoDataSourceNotification, &engineSettings, [&](const platform::Notification&) { ++reloads; });
    struct Case {
        std::string name, data;
        long code;
        bool loggedAsIncorrect;
    } cases[] = {
        // An error page, well-formed or not, makes the providers reload.
        {"html page", "<html><body><p>Service unavailable</body></html>", kGeoDocumentErrorPage, false},
        {"truncated", good.substr(0, good.size() * 2 / 3), kGeoDocumentMalformed, true},
        {"cut inside a tag", good.substr(0, good.find("<STORM_ID>") + 5), kGeoDocumentMalformed, true},
        {"wrong root", "<Features><gml:featureMember/></Features>", kGeoDocumentWrongRoot, true},
        {"not xml", "{\"features\": []}", kGeoDocumentMalformed, true},
        {"empty", "", kGeoDocumentEmpty, false},
        // Nested entities that would expand into a quarter of a gigabyte are refused.
        {"entity expansion",
         "<!DOCTYPE gml:collection [<!ENTITY a \"aaaaaaaaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
         "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;\">"
         "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;\"><!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;\">"
         "<!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;\"><!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;\">]>"
         "<gml:collection><gml:featureMember><STORM_CELL><STORM_ID>&h;&h;&h;&h;&h;&h;&h;&h;</STORM_ID>"
         "</STORM_CELL></gml:featureMember></gml:collection>",
         kGeoDocumentMalformed, true},
    };
    // The log capture is made anew in each round, so a message written for one document cannot
    // satisfy the check of the next.
    for (const auto& c : cases) {
        platform::LogCapture log;
        const auto read = manager->parseData(c.data);
        // This has to be an ASSERT: the lines below read the error, which is there only when the
        // read failed.
        ASSERT_FALSE(read.ok()) << c.name;
        EXPECT_EQ(read.error().domain, kGeoDocumentErrorDomain) << c.name;
        EXPECT_EQ(read.error().code, c.code) << c.name;
        EXPECT_EQ(stormIds(*manager), (std::vector<std::string>{"D4", "B2", "C3", "A1"})) << c.name;
        EXPECT_EQ(log.contains("GeoStormCellObjectManager: Incorrect GML data file format"), c.loggedAsIncorrect)
            << c.name;
    }
    // Of all the cases only the HTML page asks for a reload. A document that is cut, empty or has
    // the wrong root fails without one, so a higher count means that another kind of failure now
    // triggers it.
    EXPECT_EQ(reloads.load(), 1);

    // A well-formed empty collection is a real answer: no cells now.
    EXPECT_TRUE(manager->parseData("<gml:collection/>").ok());
    // The counterpart of the failures above: a successful read replaces the list even when it
    // brings nothing, so the four cells are gone now.
    EXPECT_TRUE(manager->geoObjects().empty());
}

/// The engine's settings configured with a storm-cell overlay (id 2) and global storm-cell
/// rules, published to the snapshot the load threads read; left without overlays and with
/// empty global rules afterwards.
class ConfiguredStormCells {
public:
    // Parsing changes the settings themselves, and managers read the published snapshot, so
    // publishSnapshot has to follow the parse. Tests that change the settings later must publish
    // again for the same reason.
    ConfiguredStormCells() {
        EXPECT_TRUE(settings_.parseConfig(
            "<Configuration><Overlays><Overlay><OverlayID>2</OverlayID><Name>Storms</Name></Overlay>"
            "<GlobalStormCellsOptions><LessOrEqual>100</LessOrEqual></GlobalStormCellsOptions></Overlays>"
            "</Configuration>",
            false));
        settings_.publishSnapshot();
    }
    KZJSettings& settings() { return settings_; }
    /// What a manager made by the engine over these settings reads.
    KZJGeoObjectManager::SettingsSource source() {
        // Takes the snapshot anew on each call, so a manager sees a later publication without
        // being given the source again. The lambda holds a bare pointer to this object, which must
        // therefore outlive every use of the source.
        return [this] { return settings_.snapshot(); };
    }

private:
    KZJSettings settings_;
};

// Gives rules that apply at the moment of the test: the period runs from a day ago to a day ahead.
// The height is the limit at which cells are still dropped, so with 340 a cell of 340 goes and one
// of 341 stays.
std::shared_ptr<KZJOverlayExcludeOptions> optionsAroundNow(float height) {
    auto options = std::make_shared<KZJOverlayExcludeOptions>();
    const auto now = platform::now();
    options->setBeginDate(now - std::chrono::hours(24));
    options->setEndDate(now + std::chrono::hours(24));
    options->setHeight(height);
    return options;
}

// Gives two overlays different rules to find out which one decides, then changes the deciding one
// to see when the manager notices.
TEST_F(GeoManagerTest, StormCellExclusionFollowsTheConfiguredStormCellOverlay) {
    ConfiguredStormCells configured;
    auto configuredOverlay = configured.settings().overlayAtType(2);
    ASSERT_TRUE(configuredOverlay);
    configuredOverlay->setExcludeOptions(optionsAroundNow(340));
    configured.settings().publishSnapshot();

    // The manager's own overlay has rules of its own; the configured overlay's decide.
    auto overlay = objectOverlayOfType(2);
    // The limit of 10 is what makes the test tell the overlays apart: under it cells of 100 and
    // 340 would be kept, while the configured limit of 340 drops them.
    overlay->setExcludeOptions(optionsAroundNow(10));
    auto manager = KZJGeoObjectManager::create<GeoStormCellObjectManager>(overlay);
    manager->setSettingsSource(configured.source());

    struct Case {
        int severity;
        float height;
        bool dropped;
    } cases[] = {{0, 340, true}, {0, 341, false}, {0, 100, true}, {3, 100, false}};
    // The first two cases stand on either side of the limit, 340 against 341. The last has a
    // height of 100, well under it, and is kept because its severity is 3, so height alone does
    // not drop a cell.
    for (const auto& c : cases) {
        GeoStormCellObject cell;
        cell.setSeverity(c.severity);
        cell.setHeight(c.height);
        EXPECT_EQ(manager->filterOutParsedObject(cell), c.dropped) << c.severity << " " << c.height;
    }

    // A change reaches the load thread with the next snapshot: outside the period, kept.
    configuredOverlay->excludeOptions()->setEndDate(platform::now() - std::chrono::hours(1));
    // Severity is left unset and the height of 100 is under the limit, so the period is the one
    // thing that can change the answer between the two checks below.
    GeoStormCellObject low;
    low.setHeight(100);
    EXPECT_TRUE(manager->filterOutParsedObject(low)) << "the published rules until the next snapshot";
    // Publishing is the step that carries the new end date over. The same cell goes from dropped
    // to kept with no other change in between.
    configured.settings().publishSnapshot();
    EXPECT_FALSE(manager->filterOutParsedObject(low));
}

// The configured storm overlay has no exclude options set here, which is what lets the global
// rules decide.
TEST_F(GeoManagerTest, StormCellExclusionFallsBackToTheGlobalRules) {
    ConfiguredStormCells configured;
    auto global = configured.settings().globalStormCellOptions();
    ASSERT_TRUE(global);
    const auto now = platform::now();
    // The configuration text gives a height and no dates, so the period around now is set by hand.
    // It must be in place before the snapshot is published, or the manager would not see it.
    global->setBeginDate(now - std::chrono::hours(24));
    global->setEndDate(now + std::chrono::hours(24));
    configured.settings().publishSnapshot();

    auto manager = KZJGeoObjectManager::create<GeoStormCellObjectManager>(objectOverlayOfType(2));
    manager->setSettingsSource(configured.source());
    GeoStormCellObject cell;
    cell.setHeight(100);
    EXPECT_TRUE(manager->filterOutParsedObject(cell)) << "the global height of 100 feet";
    cell.setHeight(101);
    EXPECT_FALSE(manager->filterOutParsedObject(cell));
}

TEST_F(GeoManagerTest, EarthquakesNewestFirst) {
    auto manager = KZJGeoObjectManager::create<GeoEarthquakeObjectManager>(objectOverlayOfType(4));
    EXPECT_TRUE(manager->parseData(objectFixture("earthquakes.gml")).ok());
    ASSERT_EQ(manager->geoObjects().size(), 2u);
    // Index 0 must be the later quake: 1394092800 against 1394014830, about 21.7 hours apart.
    auto first = std::dynamic_pointer_cast<GeoEarthquakeObject>(manager->geoObjects()[0]);
    auto second = std::dynamic_pointer_cast<GeoEarthquakeObject>(manager->geoObjects()[1]);
    EXPECT_EQ(first->region(), "Central Alaska");
    EXPECT_DOUBLE_EQ(first->validDate(), 1394092800);  // Mar 06, 2014 08:00:00 UTC
    // The later gml:coord of the point wins.
    EXPECT_FLOAT_EQ(first->geoY(), 63.5f);
    EXPECT_FLOAT_EQ(first->geoX(), -149.5f);
    EXPECT_DOUBLE_EQ(second->validDate(), 1394014830);  // Mar 05, 2014 10:20:30 UTC
    EXPECT_EQ(second->imageName().valueOr(""), "earthquake_date2.png");
    EXPECT_DOUBLE_EQ(GeoEarthquakeObject::iconSide(5.0f), 34);
    EXPECT_DOUBLE_EQ(GeoEarthquakeObject::iconSide(4.3f), 32);
    // The side does not simply grow with the magnitude: 4.3 gives 32 and 5.0 gives 34, yet 1.0 and
    // 8.0 share 46. Both ends are checked so that a change to the values in between cannot alter
    // them unnoticed.
    EXPECT_DOUBLE_EQ(GeoEarthquakeObject::iconSide(1.0f), 46);
    EXPECT_DOUBLE_EQ(GeoEarthquakeObject::iconSide(8.0f), 46);

    // The manager dates a quake again with its own formatter; without both texts nothing changes.
    first->setValidDate(0);
    manager->updateValidDateInObject(*first);
    EXPECT_DOUBLE_EQ(first->validDate(), 1394092800);
    // This quake has neither text, so the 5 set as its date must survive. A result of 0 would mean
    // that the update overwrites a date it cannot work out.
    GeoEarthquakeObject undated;
    undated.setValidDate(5);
    manager->updateValidDateInObject(undated);
    EXPECT_DOUBLE_EQ(undated.validDate(), 5);
}

// Checks that changing the name touches nothing but the name, by renaming the lock while it is
// held.
TEST(KZJLockTest, ARenamedLockKeepsItsHolder) {
    KZJLock lock("Storm Cell Manager.mutex");
    lock.lockFrom("test");
    lock.setName("Renamed Manager.mutex");
    EXPECT_EQ(lock.name(), "Renamed Manager.mutex");
    // Starts as true, the wrong answer, so the check passes only if the attempt really ran and was
    // refused. The attempt is made on another thread because the question is whether somebody
    // other than the holder can get in. The join makes the result ready to read.
    bool takenElsewhere = true;
    std::thread other([&] { takenElsewhere = lock.tryLockFrom("other thread"); });
    other.join();
    EXPECT_FALSE(takenElsewhere) << "renaming does not release the lock";
    lock.unlockFrom("test");
    EXPECT_TRUE(lock.tryLockFrom("test"));
    lock.unlockFrom("test");
}

// Every family's descriptor is what its manager and the geo overlay view answer: data type,
// manager name, date format, parser object (which names the lock and the element), drawers.
TEST_F(GeoManagerTest, EveryFamilyIsWhatItsDescriptorSays) {
    // The configuration's "dataType" parameter a family needs before it reads anything.
    const std::map<std::int32_t, std::string> needs = {{10, "Severe"}, {19, "Coastal"}};
    // One view serves all families, so the drawers are looked up in a single place, as they would
    // be with many overlays shown together.
    auto view = KZJGeoOverlayView::create();
    // Both sets live outside the loop, so a slot or data type claimed twice is caught even when
    // the two claims come from different families.
    std::set<int> positions;
    std::set<std::int32_t> dataTypes;
    for (const auto& family : geoFamilies()) {
        SCOPED_TRACE(family.managerClass);
        // insert reports false in second when the value was already there, which turns the set
        // into a check for duplicates.
        EXPECT_TRUE(dataTypes.insert(family.dataType).second);
        // Compares addresses, not contents: the lookup has to give back the table's own entry. The
        // manager's family pointer is checked in the same way below.
        EXPECT_EQ(geoFamilyForDataType(family.dataType), &family);
        auto overlay = objectOverlayOfType(family.dataType);
        // Types 10 and 19 are refused without this parameter, so it has to be on the overlay
        // before the manager is created.
        if (auto need = needs.find(family.dataType); need != needs.end()) {
            auto config = std::make_shared<DataProviderConfiguration>();
            config->parameters()["dataType"] = need->second;
            overlay->setDataProviderConfig(config);
        }
        // A refusal becomes a null pointer, which the ASSERT below reports under the family's name
        // from the trace.
        auto manager = createGeoObjectManager(overlay).valueOr(nullptr);
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->family(), &family);
        EXPECT_STREQ(manager->managerName(), family.managerClass);
        EXPECT_EQ(manager->currentGeoType(), family.dataType);
        EXPECT_EQ(manager->geoObjectDateFormat(),
                  family.dateFormat ? std::optional<std::string>(family.dateFormat) : std::nullopt);
        if (family.managerType) {
            // typeid on a reference to a polymorphic object gives the class it was made as. This
            // is how the test sees that the family built its own manager class and not merely some
            // KZJGeoObjectManager.
            const KZJGeoObjectManager& made = *manager;
            EXPECT_TRUE(typeid(made) == *family.managerType);
            EXPECT_EQ(geoFamilyForManager(*family.managerType), &family);
        }
        // A manager may answer no parser object, and then these checks are skipped. When there is
        // one, its id names the lock: "Storm Cell" gives "Storm Cell Manager.mutex".
        if (auto object = manager->createParserObject()) {
            EXPECT_EQ(manager->mutex().name(), object->uniqueObjectID() + " Manager.mutex");
            if (family.newObject) {
                EXPECT_EQ(object->rootXMLTag(), family.element());
            }
            EXPECT_EQ(object->type(), family.dataType);
            // A family that draws reads objects of a class it draws.
            if (!family.classes.empty()) {
                EXPECT_NE(view->getGeoDrawerForClass(object->classType()), nullptr);
            }
        }
        for (const auto& drawn : family.classes) {
            EXPECT_TRUE(positions.insert(drawn.drawingPosition).second) << drawn.className();
            // Every class drawn answers its family's type.
            EXPECT_EQ(geoFamilyDataTypeOfClass(*drawn.objectClass), family.dataType) << drawn.className();
            EXPECT_NE(view->getGeoDrawerForClass(*drawn.objectClass), nullptr) << drawn.className();
            // Looking a drawer up by class name and by class must lead to the same object, so the
            // two ways in cannot drift apart.
            EXPECT_EQ(view->getGeoDrawerForKey(drawn.className()), view->getGeoDrawerForClass(*drawn.objectClass));
        }
        if (family.fields) {
            for (const auto& field : family.fields()) EXPECT_FALSE(field.element.empty());
        }
    }
    // One drawing slot per drawn class, 1 to 33 without a gap.
    EXPECT_EQ(positions.size(), 33u);
    // Together with the size this proves there is no gap: 33 different whole numbers whose least
    // is 1 and greatest is 33 must include each one between.
    EXPECT_EQ(*positions.begin(), 1);
    EXPECT_EQ(*positions.rbegin(), 33);
    // Data types 5, 6 and 9, the wind animation (25) and anything outside 1 to 28 have none.
    for (std::int32_t type : {0, 5, 6, 9, kWindAnimationDataType, 29}) EXPECT_EQ(geoFamilyForDataType(type), nullptr);
    // The count follows from the line above: 28 types, less 5, 6, 9 and 25, leaves 24.
    EXPECT_EQ(dataTypes.size(), 24u);

    // A watch box names no element, so its documents yield nothing.
    auto boxes = geoFamilyForDataType(3)->create(objectOverlayOfType(3));
    const std::string watchBoxes =
        "<collection><gml:featureMember><WATCH_BOX><gml:X>1</gml:X></WATCH_BOX>"
        "</gml:featureMember></collection>";
    // The document is well formed with a proper member in it, so the read succeeds. The empty list
    // comes from the element not being recognised, not from an error.
    EXPECT_TRUE(boxes->parseData(watchBoxes).ok());
    EXPECT_TRUE(boxes->geoObjects().empty());
}

// A family that needs the configuration's "dataType" parameter, as warnings and marine
// zones do.
class ConfiguredManager : public GeoLightningObjectManager {
public:
    // An empty result means success. The error text does not name the manager;
    // createGeoObjectManager puts the class name and a colon in front, as the test below expects.
    platform::Result<void> checkConfiguration() const override {
        auto config = overlay()->dataProviderConfig();
        if (config && config->parameter("dataType") == "Severe") return {};
        return platform::Error{kGeoFamilyErrorDomain,
                               kGeoFamilyMisconfigured,
                               "DataProvider config for WatchesAndWarnings overlay should have defined dataType param.",
                               {}};
    }

protected:
    friend class KZJGeoObjectManager;
    using GeoLightningObjectManager::GeoLightningObjectManager;
};

TEST_F(GeoManagerTest, IncompleteConfigurationGivesNoManager) {
    // A family made by hand, with the members not named here left at their defaults. Managers are
    // given its address through self, so it has to live longer than they do; as the first local of
    // the test it is destroyed last.
    const GeoFamily family{.dataType = 10,
                           .managerClass = "GeoWatchesAndWarningsObjectManager",
                           .makeManager = [](const GeoFamily& self, std::shared_ptr<KZJOverlay> overlay) {
                               return std::static_pointer_cast<KZJGeoObjectManager>(
                                   KZJGeoObjectManager::create<ConfiguredManager>(&self, std::move(overlay)));
                           }};
    auto overlay = objectOverlayOfType(10);
    const auto refused = createGeoObjectManager(family, overlay);
    // ASSERT stops the test if a manager was made after all, because the lines below read the
    // error.
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code, kGeoFamilyMisconfigured);
    EXPECT_EQ(refused.error().description,
              "GeoWatchesAndWarningsObjectManager: DataProvider config for WatchesAndWarnings overlay "
              "should have defined dataType param.");

    auto config = std::make_shared<DataProviderConfiguration>();
    config->parameters()["dataType"] = "Severe";
    // The same overlay and family are used again with just the configuration added, so the
    // different outcome can have no other cause.
    overlay->setDataProviderConfig(config);
    const auto made = createGeoObjectManager(family, overlay);
    ASSERT_TRUE(made);
    EXPECT_NE(*made, nullptr);
}

// Answers a comparison outside 1, 0 and -1.
class OddObject : public KZJGeoObject {
public:
    int compareToObject(const GeoObject&) const override { return 2; }
};

// Inserts one at a time and then tries an object whose comparison makes no sense.
TEST_F(GeoManagerTest, SortedInsertion) {
    auto manager = KZJGeoObjectManager::create<GeoStormCellObjectManager>(objectOverlayOfType(2));
    GeoObjectList list;
    for (int severity : {0, 8, 3, 8}) {
        auto cell = std::make_shared<GeoStormCellObject>();
        cell->setSeverity(severity);
        // The last two arguments are the first and last index to search, both included. For an
        // empty list that is 0 and -1, so the size must be made signed before 1 is taken off;
        // unsigned, it would wrap to a huge number. The list grows as 0, then 8 0, then 8 3 0,
        // then 8 8 3 0.
        manager->insertGeoObject(cell, list, 0, static_cast<std::ptrdiff_t>(list.size()) - 1);
    }
    ASSERT_EQ(list.size(), 4u);
    std::vector<int> severities;
    for (const auto& o : list) severities.push_back(std::dynamic_pointer_cast<GeoStormCellObject>(o)->severity());
    EXPECT_EQ(severities, (std::vector<int>{8, 8, 3, 0}));

    platform::LogCapture log;
    // The 2 in the log is OddObject's own answer, which shows that the object being inserted is
    // the one asked to compare. With no side to turn to, the insertion gives up and the list keeps
    // its four cells.
    manager->insertGeoObject(std::make_shared<OddObject>(), list, 0, 3);
    EXPECT_EQ(list.size(), 4u);
    EXPECT_TRUE(log.contains("insertGeoObject failed: Unknown comparison result 2"));
}

// Orders by a key and answers 0 on a tie, so where a tied object lands depends on which
// positions the halving probes.
class KeyedObject : public KZJGeoObject {
public:
    explicit KeyedObject(int key) : key_(key) {}
    // The cast is unchecked, so the other object must be a KeyedObject as well. The key is the
    // whole order, and two objects with the same key remain distinct objects that a test can tell
    // apart by address.
    int compareToObject(const GeoObject& other) const override {
        const int theirs = static_cast<const KeyedObject&>(other).key_;
        return key_ == theirs ? 0 : (key_ < theirs ? -1 : 1);
    }

private:
    int key_;
};

TEST_F(GeoManagerTest, BlockedSortedInsertionMatchesOneList) {
    // Enough objects for the blocks to split many times; few keys, so ties are common.
    auto manager = KZJGeoObjectManager::create<GeoStormCellObjectManager>(objectOverlayOfType(2));
    GeoObjectList list;
    SortedGeoObjectBlocks blocks;
    // A fixed start makes the sequence the same in every run, so a failure can be repeated. The
    // arithmetic is meant to wrap at 32 bits, which unsigned numbers do by definition.
    std::uint32_t state = 12345;
    for (int i = 0; i < 5000; ++i) {
        state = state * 1664525u + 1013904223u;
        // Shifting by 24 leaves the top eight bits, 0 to 255, and the remainder gives keys 0 to
        // 36. The high bits are used because the low bits of such a sequence repeat quickly; the
        // lowest just alternates. With 5000 objects there are about 135 to a key.
        auto object = std::make_shared<KeyedObject>(static_cast<int>(state >> 24) % 37);
        // The same object goes into both containers, each with bounds taken from its own size. The
        // plain list is the reference that the blocks are held against.
        manager->insertGeoObject(object, list, 0, static_cast<std::ptrdiff_t>(list.size()) - 1);
        manager->insertGeoObject(object, blocks, 0, static_cast<std::ptrdiff_t>(blocks.size()) - 1);
    }
    // Goes into the blocks alone. Should it be accepted, the sizes compared next would differ by
    // one.
    manager->insertGeoObject(std::make_shared<OddObject>(), blocks, 0, static_cast<std::ptrdiff_t>(blocks.size()) - 1);
    ASSERT_EQ(blocks.size(), list.size());
    // The lists hold shared pointers, so equality means the very same objects in the same places.
    // Two tied objects that had changed places would fail here, though their keys are equal. take
    // also empties the blocks.
    EXPECT_TRUE(blocks.take() == list);
    EXPECT_EQ(blocks.size(), 0u);
}

// Storm cells and earthquakes order by a key and are sorted once; whatever arrives among them
// (another class, a time that is not a number) puts the list back to one insertion at a time.
// Either way the order is the one the halving gives over one list.
TEST_F(GeoManagerTest, KeyOrderedObjectsSortedOnceMatchOneList) {
    auto manager = KZJGeoObjectManager::create<GeoStormCellObjectManager>(objectOverlayOfType(2));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        int count;
        int severities;  // few severities and times: ties are common
        int times;
        int oddEvery;  // every so many objects one that cannot be sorted with the cells (0: none)
    };
    const Case cases[] = {
        {"cells only", 3000, 3, 5, 0},
        {"cells, all tied", 700, 1, 1, 0},
        {"cells with an earthquake now and then", 1200, 4, 3, 97},
        {"cells with a time that is not a number now and then", 1200, 4, 3, 211},
        {"one cell", 1, 1, 1, 0},
    };
    for (const Case& c : cases) {
        GeoObjectList list;
        SortedGeoObjectBlocks blocks;
        std::uint32_t state = 777;
        for (int i = 0; i < c.count; ++i) {
            state = state * 1664525u + 1013904223u;
            std::shared_ptr<GeoObject> object;
            // Picks the last object of each run of oddEvery: with 97 the first is at index 96 and
            // the next at 193. The test for more than 0 comes first and keeps the remainder from
            // dividing by zero.
            const bool odd = c.oddEvery > 0 && i % c.oddEvery == c.oddEvery - 1;
            // The case's name decides which kind of odd object is made, so a renamed case without
            // the word "earthquake" would get cells with a NaN time instead.
            if (odd && std::string_view(c.name).find("earthquake") != std::string_view::npos) {
                auto quake = std::make_shared<GeoEarthquakeObject>();
                quake->setValidDate(static_cast<double>(state >> 28));
                object = quake;
            } else {
                auto cell = std::make_shared<GeoStormCellObject>();
                // The top eight bits, reduced by the case's count and multiplied by 4, give
                // severities of 0, 4 and 8 when the count is 3. A count of 1 gives 0 throughout,
                // which is how the tied case gets its ties.
                cell->setSeverity(static_cast<int>(state >> 24) % c.severities * 4);
                // NaN is neither less than, greater than nor equal to any number, so such a time
                // has no place in an order by key. The ordinary times are small whole numbers, 0
                // to 4 when the count is 5.
                cell->setValidTime(odd ? nan : static_cast<double>(static_cast<int>(state >> 12) % c.times));
                object = cell;
            }
            // Both insertions must see the objects in the same sequence, since among ties the
            // outcome depends on what was there before.
            manager->insertGeoObject(object, list, 0, static_cast<std::ptrdiff_t>(list.size()) - 1);
            manager->insertGeoObject(object, blocks, 0, static_cast<std::ptrdiff_t>(blocks.size()) - 1);
        }
        ASSERT_EQ(blocks.size(), list.size()) << c.name;
        EXPECT_TRUE(blocks.take() == list) << c.name;
    }
}

TEST_F(GeoManagerTest, StormCellDocumentKeepsTheOrderOfOneByOneInsertion) {
    // Tied severities and times in a document: the manager's objects are in the order that
    // inserting them one by one, in document order, gives.
    std::string xml = "<gml:collection>";
    // The minute and the severity both follow i modulo 3, because i * 7 leaves the same remainder
    // as i. Cell 5 gets minute 12 and severity 8. This makes three groups of 500 cells that tie on
    // both, so nearly all of the order rests on how ties are placed.
    for (int i = 0; i < 1500; ++i)
        xml +=
            "<gml:featureMember><STORM_CELL><LATITUDE>30.5</LATITUDE><LONGITUDE>95.5W</LONGITUDE>"
            "<VALID_TIME>2014-05-20 19:" +
            std::to_string(10 + i % 3) + ":00+00</VALID_TIME><SEVERITY>" + std::to_string((i * 7 % 3) * 4) +
            "</SEVERITY><STORM_ID>S" + std::to_string(i) + "</STORM_ID></STORM_CELL></gml:featureMember>";
    xml += "</gml:collection>";
    auto manager = KZJGeoObjectManager::create<GeoStormCellObjectManager>(objectOverlayOfType(2));
    EXPECT_TRUE(manager->parseData(xml).ok());
    const GeoObjectList read = manager->geoObjects();
    ASSERT_EQ(read.size(), 1500u);
    // Sized beforehand because the loop writes by index, in whatever order the manager holds the
    // cells.
    GeoObjectList inDocumentOrder(read.size());
    for (const auto& object : read) {
        const auto& cell = static_cast<const GeoStormCellObject&>(*object);
        // The id carries the position in the document: "S12" without its first letter is 12. This
        // recovers the document's order from the sorted list without parsing again.
        inDocumentOrder[std::stoul(cell.stormId().substr(1))] = object;
    }
    GeoObjectList oneByOne;
    for (const auto& object : inDocumentOrder)
        manager->insertGeoObject(object, oneByOne, 0, static_cast<std::ptrdiff_t>(oneByOne.size()) - 1);
    // Compares pointers, so each of the 500 tied cells in a group must stand in exactly the same
    // place.
    EXPECT_TRUE(read == oneByOne);
}

// Takes the main loop's fixture instead of GeoManagerTest, so its tests run without the fixed UTC
// zone. They check counts, errors and announcements, not dates.
class GeoManagerLoadTest : public testing_support::MainLoopTest {};

TEST_F(GeoManagerTest, HurricanesAreNeverDecluttered) {
    auto overlay = objectOverlayOfType(7);
    // Decluttering is switched on and the overlay is shown, so that neither setting can be the
    // reason for the refusal.
    overlay->setHasDecluttering(true);
    overlay->setIsTurnedON(KZJOverlay::kStateOn);
    auto manager = createGeoObjectManager(overlay).valueOr(nullptr);
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->parseData(objectFixture("hurricanes.gml")).ok());
    const auto count = manager->geoObjects().size();
    // The log message checked below is shared with the case of an empty list. Making sure there
    // are objects leaves the geo type as the reason.
    ASSERT_GT(count, 0u);
    platform::LogCapture log;
    manager->declutterGeoObjects();
    EXPECT_TRUE(
        log.contains("Decluttering aborted - no geo objects in _objectsArray or current geo type doesn't "
                     "support decluttering. Current type is Overlay 7!"));
    EXPECT_EQ(manager->decluttering(), nullptr);
    EXPECT_EQ(manager->geoObjects().size(), count) << "the objects stay as they are";
}

TEST_F(GeoManagerLoadTest, AShippedFileIsReadOnceAndAMissingOneSkipsPolling) {
    auto& bundle = platform::Bundle::main();
    // The process id in the name keeps two runs at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("shipped-gml-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The stream is a temporary that closes at the end of the statement, so the whole file is on
    // disk before refreshData looks for it. The overlay names it without the extension.
    std::ofstream(dir / "shipped_cells.gml", std::ios::binary) << objectFixture("storm_cells.gml");
    bundle.setResourcePath(dir);

    auto overlay = objectOverlayOfType(2);
    overlay->setPollingFromFileName("shipped_cells");
    auto manager = KZJGeoObjectManager::create<GeoStormCellObjectManager>(overlay);
    // The address is never asked: the shipped file stands in for it.
    manager->setSyncUrl("http://127.0.0.1:" + std::to_string(testing_support::unusedLoopbackPort()) + "/cells");
    manager->refreshData();
    EXPECT_EQ(manager->geoObjects().size(), 4u);
    // Replaces the file with a valid but empty collection. Reading it again would leave no
    // objects, so the count of four after the next refresh proves that it was not read.
    std::ofstream(dir / "shipped_cells.gml", std::ios::binary) << "<gml:collection/>";
    manager->refreshData();
    EXPECT_EQ(manager->geoObjects().size(), 4u) << "the shipped file is read once";

    auto missing = objectOverlayOfType(2);
    missing->setPollingFromFileName("not_shipped");
    auto without = KZJGeoObjectManager::create<GeoStormCellObjectManager>(missing);
    // An address is set so that the skip cannot be put down to having nowhere to ask. The log line
    // and the empty list show that the manager does not fall back to it.
    without->setSyncUrl("http://127.0.0.1:" + std::to_string(testing_support::unusedLoopbackPort()) + "/cells");
    platform::LogCapture log;
    without->refreshData();
    EXPECT_TRUE(log.contains("No data in local file found, skip polling"));
    EXPECT_TRUE(without->geoObjects().empty());

    testing_support::removeFolder(dir);
}

TEST_F(GeoManagerLoadTest, DownloadsOnlyWholeReplies) {
    testing_support::LoopbackServer server;
    const std::string cells = objectFixture("storm_cells.gml");
    server.server.Get("/cells",
                      [&](const httplib::Request&, httplib::Response& r) { r.set_content(cells, "application/xml"); });
    // The body is a valid empty collection. If the status were ignored, the four cells would be
    // replaced by none, so keeping them shows that the status decides.
    server.server.Get("/nocontent", [&](const httplib::Request&, httplib::Response& r) {
        r.status = 204;
        r.set_content("<gml:collection/>", "application/xml");
    });
    server.server.Get("/truncated", [&](const httplib::Request&, httplib::Response& r) {
        r.set_content(cells.substr(0, cells.size() / 2), "application/xml");
    });
    server.start();

    auto overlay = objectOverlayOfType(2);
    auto manager = KZJGeoObjectManager::create<GeoStormCellObjectManager>(overlay);
    manager->setHttpClient(std::make_shared<platform::net::HttpClient>(nullptr));
    // Collects the overlay's address at each announcement. The pointers are only compared and
    // counted, never followed.
    std::vector<const void*> announced;
    auto token = platform::observeNotification(
        platform::NotificationCenter::defaultCenter(), gGeoDataManagerDidRefreshByOverlayNotification, nullptr,
        [&](const std::shared_ptr<KZJOverlay>& o) { announced.push_back(o.get()); });

    manager->refreshData();  // no URL yet: nothing happens
    EXPECT_TRUE(announced.empty());

    manager->setSyncUrl(server.baseUrl() + "/cells");
    manager->refreshData();
    EXPECT_EQ(manager->geoObjects().size(), 4u);
    // Only 200 passes: a 204 with a body keeps the cells, which are announced again.
    manager->setSyncUrl(server.baseUrl() + "/nocontent?token=s3cret");
    platform::LogCapture log;
    manager->refreshData();
    EXPECT_EQ(manager->geoObjects().size(), 4u);
    EXPECT_TRUE(log.contains("/nocontent. Response Code=204"));
    EXPECT_FALSE(log.contains("s3cret")) << "a query's token never reaches the log";
    // Two entries for three refreshes: the one without an address announced nothing, while the 204
    // announced the overlay although its objects had not changed.
    EXPECT_EQ(announced, (std::vector<const void*>{overlay.get(), overlay.get()}));

    // A truncated reply is a document that could not be read: the load's result carries why,
    // and applying it keeps the cells, announced again.
    auto request = manager->beginLoad(manager->makeLoadRequest(server.baseUrl() + "/truncated"));
    GeoLoadResult result = manager->load(*request);
    // No list at all is different from an empty list. An empty one would be applied and clear the
    // cells; having none tells finishLoad to keep them.
    EXPECT_FALSE(result.objects);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->domain, kGeoDocumentErrorDomain);
    EXPECT_EQ(result.error->code, kGeoDocumentMalformed);
    EXPECT_TRUE(log.contains("GeoStormCellObjectManager: Incorrect GML data file format"));
    // finishLoad answers true for a failed result as well, so true means that the result was taken
    // up, not that new objects came. The result is moved in and is assigned anew before its next
    // use.
    EXPECT_TRUE(manager->finishLoad(std::move(result)));
    EXPECT_EQ(manager->geoObjects().size(), 4u);
    EXPECT_EQ(announced.size(), 3u);

    // A download the service refused says so too, with its status, and so does one that never
    // reached a service.
    request = manager->beginLoad(manager->makeLoadRequest(server.baseUrl() + "/nocontent"));
    result = manager->load(*request);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->domain, kGeoDocumentErrorDomain);
    EXPECT_EQ(result.error->code, kGeoDocumentHttpStatus);
    EXPECT_EQ(result.error->description, "The feature service answered with HTTP status 204.");
    EXPECT_TRUE(manager->finishLoad(std::move(result)));
    request = manager->beginLoad(manager->makeLoadRequest(
        "http://127.0.0.1:" + std::to_string(testing_support::unusedLoopbackPort()) + "/cells"));
    result = manager->load(*request);
    ASSERT_TRUE(result.error);
    // The failures so far carried the document's error domain. A connection that cannot be made
    // keeps the domain of the transport, so a caller can tell the two apart.
    EXPECT_NE(result.error->domain, kGeoDocumentErrorDomain) << "the transport's own error";
    EXPECT_TRUE(manager->finishLoad(std::move(result)));
    EXPECT_EQ(manager->geoObjects().size(), 4u);

    // A manager no engine gave a client downloads nothing, and says why.
    auto unconnected = KZJGeoObjectManager::create<GeoStormCellObjectManager>(objectOverlayOfType(2));
    // The address is the good one that gave four cells earlier and the server still runs, so the
    // one thing lacking is the client.
    result = unconnected->load(*unconnected->beginLoad(unconnected->makeLoadRequest(server.baseUrl() + "/cells")));
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->domain, kGeoDocumentErrorDomain);
    EXPECT_EQ(result.error->code, kGeoDocumentNoClient);
}

TEST_F(GeoManagerLoadTest, ADocumentPastTheCapIsRefusedAsItArrivesAndTheObjectsStay) {
    testing_support::LoopbackServer server;
    const std::string cells = objectFixture("storm_cells.gml");
    constexpr auto cap = KZJGeoObjectManager::kMaxDocumentBytes;
    server.server.Get("/cells",
                      [&](const httplib::Request&, httplib::Response& r) { r.set_content(cells, "application/xml"); });
    server.server.Get("/endless", [](const httplib::Request&, httplib::Response& r) {
        demo::serveHostileReply(r, demo::HostileReply::Endless);
    });
    server.server.Get("/bomb", [](const httplib::Request&, httplib::Response& r) {
        demo::HostileShape shape;
        // Decodes to twice the cap while travelling compressed, so a limit that counted just the
        // bytes on the wire could let it through. The cap is a compile-time constant, which is why
        // the lambda can use it without capturing it.
        shape.bombDecodedBytes = 2 * cap;
        demo::serveHostileReply(r, demo::HostileReply::GzipBomb, {}, shape);
    });
    server.server.Get("/declared", [&](const httplib::Request&, httplib::Response& r) {
        // A valid document followed by as many spaces as the cap allows, so the total is over by
        // the length of the cells. White space after the root is legal XML, which leaves the size
        // as the reason to refuse it.
        r.set_content(cells + std::string(cap, ' '), "application/xml");
    });
    server.start();

    auto overlay = objectOverlayOfType(2);
    auto manager = KZJGeoObjectManager::create<GeoStormCellObjectManager>(overlay);
    manager->setHttpClient(std::make_shared<platform::net::HttpClient>(nullptr));
    manager->setSyncUrl(server.baseUrl() + "/cells");
    // Gives the manager four cells from a good reply first. Without them the check at the end of
    // each round would have nothing to lose.
    manager->refreshData();
    ASSERT_EQ(manager->geoObjects().size(), 4u);
    for (const char* path : {"/endless", "/bomb", "/declared"}) {
        SCOPED_TRACE(path);
        auto request = manager->beginLoad(manager->makeLoadRequest(server.baseUrl() + path));
        GeoLoadResult result = manager->load(*request);
        EXPECT_FALSE(result.objects);
        ASSERT_TRUE(result.error);
        // The error carries the network's domain and not the document's: the reply was stopped in
        // the transport and never reached the parser as a malformed document.
        EXPECT_EQ(result.error->domain, platform::net::kErrorDomain);
        EXPECT_EQ(result.error->code, platform::net::kErrorBodyTooLarge);
        EXPECT_TRUE(manager->finishLoad(std::move(result)));
        // Checked after finishLoad, the step that could replace the list. The rounds share one
        // manager, so each also starts from the four cells that the one before left in place.
        EXPECT_EQ(manager->geoObjects().size(), 4u);
    }
}

}  // namespace
