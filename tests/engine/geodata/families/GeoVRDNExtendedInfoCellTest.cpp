#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "../../EngineServicesFixture.hpp"
#include "cli/demo/DemoStormCellDetails.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/geodata/callouts/GeoCalloutView.hpp"
#include "engine/geodata/drawing/GeoObjectsDrawer.hpp"
#include "engine/geodata/families/GeoVRDNCellObject.hpp"
#include "engine/geodata/families/GeoVRDNExtendedInfoCell.hpp"
#include "engine/geodata/families/VRDNExtentedDetails.hpp"
#include "engine/geodata/objects/GeoCalloutSettings.hpp"
#include "platform/foundation/Device.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/map/MapView.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/ui/ActivityIndicatorView.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/PageControl.hpp"
#include "platform/ui/Render.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/TableView.hpp"
#include "platform/ui/TextLayout.hpp"
#include "support/EngineServiceClient.hpp"
#include "support/Golden.hpp"
#include "support/LoopbackServer.hpp"
#include "support/TimeZoneScope.hpp"

namespace {

using namespace engine;
using Cell = GeoVRDNExtendedInfoCell;

TEST(GeoVRDNExtendedInfoCellTest, ValueTextsAndConversions) {
    struct Case {
        long tag;
        double shown;
        const char* text;
    } cases[] = {
        {120, 1.75, "1.75 in"},  {107, 1234.6, "1,235 J/kg"}, {109, -3, "-3 "},
        {129, 12, "12.00 /min"}, {113, 10000, "10,000 ft"},   {115, 0, "0.00 kg/m2"},
    };
    for (const auto& c : cases) EXPECT_EQ(Cell::valueText(c.tag, c.shown, "en_US"), c.text) << c.tag;

    // The rows convert metres, millimetres and kilometres as they show them.
    VRDNExtentedDetails details("QZ1", nullptr, "http://unused", nullptr);
    ASSERT_TRUE(details.parseData("<StormCells><C fh=\"3048\" etop=\"10\" prate=\"25.4\" hs=\"7\"/></StormCells>"));
    struct Converted {
        long tag;
        const char* text;
    } converted[] = {{113, "10,000 ft"}, {124, "32,808 ft"}, {123, "1.00 in/hr"}};
    for (const auto& c : converted) {
        const auto* row = Cell::rowForTag(c.tag);
        ASSERT_TRUE(row);
        EXPECT_EQ(Cell::valueText(c.tag, row->value(details), "en_US"), c.text) << c.tag;
    }
    EXPECT_EQ(Cell::rowForTag(101)->value(details), 7);

    EXPECT_EQ(Cell::triangleBySeverity(2), "tornel_triangle_green.png");
    EXPECT_EQ(Cell::triangleBySeverity(4), "tornel_triangle_yellow.png");
    EXPECT_EQ(Cell::triangleBySeverity(7), "tornel_triangle_orange.png");
    EXPECT_EQ(Cell::triangleBySeverity(8), "tornel_triangle_red.png");
    std::vector<long> last;
    for (const auto& row : Cell::rows())
        if (Cell::isLastItemOnPage(row.tag)) last.push_back(row.tag);
    EXPECT_EQ(last, (std::vector<long>{106, 114, 122, 129}));
    EXPECT_EQ(Cell::rows().size(), 29u);
}

class ExtendedCalloutTest : public engine_test::EngineServicesTest {
protected:
    std::shared_ptr<Cell> open(const std::string& id, float speed) {
        auto object = std::make_shared<GeoVRDNCellObject>();
        object->setVrdnId(id);
        object->setIcon(5);
        object->setSpeed(speed);
        object->setDirection(90);
        // The details come from the storm-cell service of the engine whose map shows the cell.
        KZJSettings settings;
        EXPECT_TRUE(pointAtServices(settings));
        GeoCalloutSettings callout;
        callout.addresses = settings.serviceAddresses();
        callout.http = std::make_shared<platform::net::HttpClient>(nullptr);
        auto cell = std::dynamic_pointer_cast<Cell>(object->createCalloutViewCell(callout));
        EXPECT_TRUE(cell);
        if (!cell) return nullptr;
        EXPECT_TRUE(cell->activityIndicator()->isAnimating());
        runUntil([&] { return !cell->activityIndicator()->isAnimating(); });
        return cell;
    }
    /// A storm-cell service on loopback that answers each cell id with its own values (the
    /// attributes of its document's cell).
    void serveDetails(std::map<std::string, std::string> cells) {
        details_.server.Get(R"(/201303/en-us/(\w+)/(\w+)/stormcells.xml)", [cells](const httplib::Request& req,
                                                                                   httplib::Response& res) {
            const auto cell = cells.find(req.matches[2]);
            if (cell == cells.end()) return;
            res.set_content("<StormCells><StormCell id=\"" + cell->first + "\" " + cell->second + "/></StormCells>",
                            "text/xml");
        });
        details_.start();
    }
    /// The callout cell of the widest storm cell ("Mesocyclone", moving NNE at 99 mph) with
    /// the values `serveDetails` gave `id`, filled in.
    std::shared_ptr<Cell> openServed(const std::string& id, int windUnit = 0) {
        KZJSettings settings;
        GeoObjectsDrawer drawer;
        EXPECT_TRUE(testing_support::bindDrawerToService(settings, drawer, details_.baseUrl(), "svc"));
        auto object = std::make_shared<GeoVRDNCellObject>();
        object->setVrdnId(id);
        object->setIcon(3);  // "Mesocyclone": the widest name
        object->setSpeed(99);
        object->setDirection(22);  // "NNE"
        auto callout = drawer.calloutSettingsFor(*object);
        callout.units.wind = windUnit;
        auto cell = std::dynamic_pointer_cast<Cell>(object->createCalloutViewCell(callout));
        EXPECT_TRUE(cell);
        if (!cell) return nullptr;
        EXPECT_TRUE(runUntil([&] { return !cell->activityIndicator()->isAnimating(); }));
        EXPECT_TRUE(cell->scrollView()) << id << ": no details";
        return cell->scrollView() ? cell : nullptr;
    }
    /// The cell in a callout of its own, refitted as the map view does.
    static std::shared_ptr<GeoCalloutView> calloutOf(const std::shared_ptr<Cell>& cell) {
        static const KZJSettings engine;
        auto map = std::make_shared<platform::map::MapView>(platform::ui::Rect{0, 0, 320, 1200});
        auto callout = GeoCalloutView::create(*map, {{cell}}, engine);
        callout->updateFrameWithMapView(*map);
        callout->layoutIfNeeded();
        return callout;
    }
    void TearDown() override {
        details_.stop();
        EngineServicesTest::TearDown();
    }

    testing_support::LoopbackServer details_;

    static bool hasLabel(const platform::ui::View& view, const std::string& text) {
        if (auto* label = dynamic_cast<const platform::ui::Label*>(&view); label && label->text() == text) return true;
        for (const auto& sub : view.subviews())
            if (hasLabel(*sub, text)) return true;
        return false;
    }
};

TEST_F(ExtendedCalloutTest, PagesFillFromTheDetailsDocument) {
    int shown = 0;
    auto token = platform::NotificationCenter::defaultCenter().addObserver(
        "DidShowVRDNExtendedInfoCell", nullptr, [&](const platform::Notification&) { ++shown; });
    auto cell = open("QZ101", 20);
    ASSERT_TRUE(cell);
    EXPECT_EQ(shown, 1);
    ASSERT_TRUE(cell->scrollView());
    EXPECT_EQ(cell->scrollView()->contentSize().width, 4 * cell->scrollView()->frame().width());
    for (const auto& row : Cell::rows()) EXPECT_TRUE(cell->itemView(row.tag)) << row.tag;
    // The header: icon, name, time and movement.
    auto header = cell->legendForSection(0);
    ASSERT_TRUE(header);
    EXPECT_EQ(cell->heightForHeaderInSection(0), 42);
    EXPECT_TRUE(hasLabel(*header, "Tornadic Debris"));
    EXPECT_TRUE(hasLabel(*header, "Movement:"));

    // A help text pushes the rows below its row down, and a second tap closes it.
    const double before = cell->itemView(104)->frame().y();
    const double row103 = cell->itemView(103)->frame().y();
    const double row106 = cell->itemView(106)->frame().y();
    auto help = cell->helpButton(103);
    ASSERT_TRUE(help);
    cell->showHelp(*help);
    EXPECT_EQ(cell->openHelpTag(), 103);
    const double pushed = cell->itemView(104)->frame().y() - before;
    EXPECT_GT(pushed, 8);
    EXPECT_NEAR(cell->itemView(106)->frame().y() - row106, pushed, 1e-9);
    EXPECT_DOUBLE_EQ(cell->itemView(103)->frame().y(), row103);
    EXPECT_NEAR(cell->helpPanel()->frame().height(), pushed - 8, 1e-9);
    cell->showHelp(*help);
    EXPECT_FALSE(cell->openHelpTag());
    EXPECT_NEAR(cell->itemView(104)->frame().y(), before, 1e-9);

    // Another row's help closes the open one first and opens half a second later.
    cell->showHelp(*help);
    cell->showHelp(*cell->helpButton(105));
    EXPECT_EQ(cell->openHelpTag(), 105);
    EXPECT_NEAR(cell->itemView(104)->frame().y(), before, 1e-9);
    advance(0.6);
    EXPECT_GT(cell->itemView(106)->frame().y(), row106);
}

TEST_F(ExtendedCalloutTest, ASingleCellCalloutFitsTheCellBelowItsHeader) {
    auto cell = open("QZ101", 20);
    ASSERT_TRUE(cell && cell->pageControl());
    // A map short enough that the table stops at its cap, and one tall enough for the cell.
    const KZJSettings engine;
    for (double mapHeight : {300.0, 1200.0}) {
        auto map = std::make_shared<platform::map::MapView>(platform::ui::Rect{0, 0, 320, mapHeight});
        auto callout = GeoCalloutView::create(*map, {{cell}}, engine);
        for (int refit = 0; refit < 2; ++refit) {
            callout->updateFrameWithMapView(*map);
            const double table = callout->geoObjectsTable()->frame().height();
            EXPECT_DOUBLE_EQ(cell->frame().height(), table - 42) << mapHeight << " refit " << refit;
            EXPECT_LE(cell->pageControl()->frame().maxY(), cell->bounds().height()) << mapHeight;
            EXPECT_LE(cell->scrollView()->frame().maxY(), cell->pageControl()->frame().y()) << mapHeight;
        }
    }
}

TEST_F(ExtendedCalloutTest, UnknownCellShowsNoDetails) {
    auto cell = open("KX999", 0);
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->scrollView());
    EXPECT_TRUE(hasLabel(*cell, "No details available"));
    // No movement line for a still cell.
    EXPECT_FALSE(hasLabel(*cell->legendForSection(0), "Movement:"));
}

// What of a label's text does not show where it stands: cut at its end or its last line,
// taller than its frame, or reaching past `area` (its page, or the header), in `view`'s
// coordinates; nothing when the whole text shows.
std::vector<std::string> hiddenText(const platform::ui::View& view, platform::ui::Rect area,
                                    platform::ui::Point origin = {}) {
    std::vector<std::string> found;
    const auto frame = view.frame();
    const platform::ui::Rect placed{origin.x + frame.x(), origin.y + frame.y(), frame.width(), frame.height()};
    if (const auto* label = dynamic_cast<const platform::ui::Label*>(&view); label && !label->text().empty()) {
        const double height = label->sizeThatFits({frame.width(), 0}).height;
        std::string why;
        std::istringstream words(label->text());
        bool wordBroken = false;
        for (std::string word; words >> word;)
            wordBroken = wordBroken || platform::ui::measureText(word, label->font(), 0).width > frame.width();
        if (label->isTruncated())
            why = "cut";
        else if (label->numberOfLines() != 1 && wordBroken)
            why = "broken inside a word";
        else if (height > frame.height() + 0.5)
            why = "taller than its frame";
        else if (placed.x() < area.x() - 1e-6 || placed.maxX() > area.maxX() + 1e-6)
            why = "past its page";
        if (!why.empty()) found.push_back("\"" + label->text() + "\" " + why);
    }
    for (const auto& sub : view.subviews()) {
        auto more = hiddenText(*sub, area, placed.origin);
        found.insert(found.end(), more.begin(), more.end());
    }
    return found;
}

// The widest values the service sends.
constexpr const char* kWidestValues =
    "hs=\"10\" tp=\"10\" hp=\"10\" wp=\"10\" lp=\"10\" fp=\"10\" mc=\"4200\" mn=\"-250\" mi=\"-9\" s1=\"20\" "
    "s6=\"40\" h3=\"500\" fh=\"4600\" eh=\"6\" vil=\"75.55\" hz=\"9000\" h5=\"8000\" r2=\"65\" mz=\"72\" mh=\"3.5\" "
    "posh=\"100\" poh=\"100\" prate=\"120\" etop=\"16\" sv=\"1500\" mv=\"40\" mg=\"0.02\" t1=\"0.03\" ct=\"30\"";

// Every label of the callout shows its whole text on its page: the header's time and motion
// once reached 27 points past the header ("Movement: NE 24 mp"), and the value rows' values
// past their page, over the next page's captions. On both screen sizes, in each wind unit,
// with the widest values the service sends, in a zone with a long name ("GMT+5:30").
TEST_F(ExtendedCalloutTest, EveryLabelShowsItsWholeTextOnItsPage) {
    testing_support::TimeZoneScope zone("Asia/Kolkata");
    serveDetails({{"QZ1", kWidestValues}});
    for (const auto idiom : {platform::UserInterfaceIdiom::Phone, platform::UserInterfaceIdiom::Pad}) {
        platform::Device::current().setUserInterfaceIdiom(idiom);
        for (const int windUnit : {0, 1, 2}) {
            SCOPED_TRACE(std::string(idiom == platform::UserInterfaceIdiom::Pad ? "tablet" : "phone") + ", wind unit " +
                         std::to_string(windUnit));
            auto cell = openServed("QZ1", windUnit);
            ASSERT_TRUE(cell);
            auto header = cell->legendForSection(0);
            ASSERT_TRUE(header);
            EXPECT_EQ(hiddenText(*header, header->bounds(), {-header->frame().x(), -header->frame().y()}),
                      std::vector<std::string>{});
            const double width = cell->scrollView()->frame().width();
            for (const auto& row : Cell::rows()) {
                auto view = cell->itemView(row.tag);
                const platform::ui::Rect page{(row.page - 1) * width, view->frame().y(), width, view->frame().height()};
                EXPECT_EQ(hiddenText(*view, page), std::vector<std::string>{}) << row.tag;
            }
        }
    }
}

// Where a label draws its text, in its superview's coordinates: its lines' size, placed as
// the label places them (centred vertically, across by its alignment).
platform::ui::Rect textRect(const platform::ui::Label& label) {
    const auto frame = label.frame();
    const auto size = label.sizeThatFits({frame.width(), 0});
    double x = frame.x();
    if (label.textAlignment() == platform::ui::TextAlignment::Center) x += (frame.width() - size.width) / 2;
    if (label.textAlignment() == platform::ui::TextAlignment::Right) x += frame.width() - size.width;
    return {x, frame.y() + std::max(0.0, (frame.height() - size.height) / 2), size.width, size.height};
}

// The contrast ratio of two opaque colours as the web's accessibility guidelines define it:
// 1 (the same) to 21 (black and white); 4.5 is the least they ask of text this small.
double contrastRatio(const platform::ui::Color& a, const platform::ui::Color& b) {
    const auto luminance = [](const platform::ui::Color& c) {
        const auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A gauge row's parts, told apart as a user sees them: the caption (the row's name), its help
// button, the scale's end labels, the bar, the marker and the value (the bold number).
struct Gauge {
    std::shared_ptr<platform::ui::Label> caption, value;
    std::vector<std::shared_ptr<platform::ui::Label>> ends;
    std::shared_ptr<platform::ui::Button> help;
    std::shared_ptr<platform::ui::ImageView> marker;
    std::shared_ptr<platform::ui::View> bar;

    Gauge(const platform::ui::View& row, const std::string& name) {
        for (const auto& view : row.subviews()) {
            if (auto label = std::dynamic_pointer_cast<platform::ui::Label>(view)) {
                if (label->text() == name)
                    caption = label;
                else if (label->font().face().weight >= 700)
                    value = label;
                else
                    ends.push_back(label);
            } else if (auto button = std::dynamic_pointer_cast<platform::ui::Button>(view)) {
                help = button;
            } else if (auto image = std::dynamic_pointer_cast<platform::ui::ImageView>(view)) {
                marker = image;
            } else {
                bar = view;
            }
        }
    }
    bool whole() const { return caption && value && ends.size() == 2 && help && marker && marker->image() && bar; }
    // The marker's picture, drawn at its size in the middle of its view.
    platform::ui::Rect markerRect() const {
        const auto frame = marker->frame();
        const auto size = marker->image()->size();
        return {frame.x() + (frame.width() - size.width) / 2, frame.y() + (frame.height() - size.height) / 2,
                size.width, size.height};
    }
};

// The first page's gauges: each caption clear of its help button ("Lightning Impact" ran into
// it), each value above its bar over its marker, clear of the marker, the bar and the end labels
// (it was drawn through the marker, and a 10 over the end's "10"), and readable on the page as
// drawn (it was dark blue on the dark grey page: a contrast of 1.1). On both screen sizes, with
// every gauge at each end of its scale and between, and values off the scale, which keep their
// marker on the gauge.
TEST_F(ExtendedCalloutTest, GaugesDrawNoTextOverText) {
    const std::map<std::string, std::string> cells{
        {"QZ1", kWidestValues},
        {"QZ2", R"(hs="0" tp="2" hp="4" wp="7" lp="9" fp="10")"},
        {"QZ3", R"(hs="10" tp="8" hp="5" wp="3" lp="1" fp="0")"},
        {"QZ4", R"(hs="-3" tp="15" hp="100" wp="10" lp="10" fp="0")"},
    };
    serveDetails(cells);
    for (const auto idiom : {platform::UserInterfaceIdiom::Phone, platform::UserInterfaceIdiom::Pad}) {
        platform::Device::current().setUserInterfaceIdiom(idiom);
        for (const auto& [id, values] : cells) {
            SCOPED_TRACE(std::string(idiom == platform::UserInterfaceIdiom::Pad ? "tablet " : "phone ") + values);
            auto cell = openServed(id);
            ASSERT_TRUE(cell);
            auto callout = calloutOf(cell);
            const double pageWidth = cell->scrollView()->frame().width();
            std::vector<std::pair<Gauge, platform::ui::Rect>> shown;  // each gauge and its value in the callout
            for (const auto& row : Cell::rows()) {
                if (row.page != 1) continue;
                auto view = cell->itemView(row.tag);
                const Gauge gauge(*view, row.caption);
                ASSERT_TRUE(gauge.whole()) << row.caption;
                const auto caption = textRect(*gauge.caption), value = textRect(*gauge.value);
                const auto marker = gauge.markerRect(), bar = gauge.bar->frame();
                EXPECT_FALSE(caption.intersects(gauge.help->frame())) << row.caption << " runs into its help button";
                EXPECT_FALSE(value.intersects(marker))
                    << row.caption << " " << gauge.value->text() << " over its marker";
                EXPECT_FALSE(value.intersects(bar)) << row.caption << " " << gauge.value->text() << " over its bar";
                for (const auto& end : gauge.ends)
                    EXPECT_FALSE(value.intersects(end->frame()))
                        << row.caption << " " << gauge.value->text() << " over the end label " << end->text();
                EXPECT_GE(marker.midX(), bar.minX() - 1e-6) << row.caption << " marker before its gauge";
                EXPECT_LE(marker.midX(), bar.maxX() + 1e-6) << row.caption << " marker past its gauge";
                EXPECT_GE(marker.midX(), value.minX() - 0.5) << row.caption << " value away from its marker";
                EXPECT_LE(marker.midX(), value.maxX() + 0.5) << row.caption << " value away from its marker";
                EXPECT_GE(value.minY(), 0) << row.caption;
                EXPECT_LE(value.maxX(), pageWidth) << row.caption;
                shown.emplace_back(gauge, view->convertRectTo(value, callout.get()));
            }
            // The colours drawn behind each value, the value itself left out: the page, and
            // nothing else of the gauge.
            for (auto& [gauge, rect] : shown) gauge.value->setHidden(true);
            auto image = platform::ui::renderViewToImage(*callout, 2);
            ASSERT_TRUE(image);
            for (const auto& [gauge, rect] : shown) {
                double least = 21;
                for (int y = static_cast<int>(rect.minY() * 2); y < static_cast<int>(std::ceil(rect.maxY() * 2)); ++y)
                    for (int x = static_cast<int>(rect.minX() * 2); x < static_cast<int>(std::ceil(rect.maxX() * 2));
                         ++x)
                        least = std::min(least, contrastRatio(gauge.value->textColor(), image->pixel(x, y)));
                EXPECT_GE(least, 4.5) << gauge.caption->text() << " " << gauge.value->text() << " hard to read";
            }
        }
    }
}

// The callout on its last page: the header's name, time and motion, and the page's captions
// (the longest on two lines) and values, each whole beside its help button.
TEST_F(ExtendedCalloutTest, LastPageGolden) {
    testing_support::TimeZoneScope zone("America/Chicago");
    auto cell = open("QZ101", 24);
    ASSERT_TRUE(cell && cell->scrollView());
    auto callout = calloutOf(cell);
    cell->scrollView()->setContentOffset({3 * cell->scrollView()->frame().width(), 0}, false);
    callout->layoutIfNeeded();
    auto image = platform::ui::renderViewToImage(*callout, 2);
    ASSERT_TRUE(image);
    EXPECT_TRUE(testing_support::matchesGolden(*image, "engine/geodata/storm_cell_details_callout"));
}

// The callout on its first page: each gauge's caption whole beside its help button, its value
// above the bar over its marker, at both ends of the scale and between.
TEST_F(ExtendedCalloutTest, FirstPageGolden) {
    testing_support::TimeZoneScope zone("America/Chicago");
    serveDetails({{"QZ5", R"(hs="10" tp="0" hp="3" wp="6" lp="10" fp="1")"}});
    auto cell = openServed("QZ5");
    ASSERT_TRUE(cell);
    auto callout = calloutOf(cell);
    auto image = platform::ui::renderViewToImage(*callout, 2);
    ASSERT_TRUE(image);
    EXPECT_TRUE(testing_support::matchesGolden(*image, "engine/geodata/storm_cell_gauges_callout"));
}

// Two engines' storm cells: each cell asks its engine's storm-cell service on its engine's
// client (the service knows each client by a session cookie of its own and refuses others).
TEST_F(ExtendedCalloutTest, EachEnginesCellAsksItsOwnServiceOnItsOwnClient) {
    testing_support::LoopbackServer server;
    std::mutex mutex;
    std::vector<std::string> asked;
    server.server.Get(R"(/201303/en-us/(\w+)/(\w+)/stormcells.xml)",
                      [&](const httplib::Request& req, httplib::Response& res) {
                          const std::string service = req.matches[1];
                          {
                              std::lock_guard lock(mutex);
                              asked.push_back(service + " " + req.get_header_value("Cookie"));
                          }
                          res.status = req.get_header_value("Cookie") == "engine=" + service ? 200 : 403;
                          res.set_content(demo::DemoStormCellDetails::document(req.matches[2]), "text/xml");
                      });
    server.start();
    for (const char* service : {"east", "west"}) {
        KZJSettings settings;
        GeoObjectsDrawer drawer;
        ASSERT_TRUE(testing_support::bindDrawerToService(settings, drawer, server.baseUrl(), service));
        auto object = std::make_shared<GeoVRDNCellObject>();
        object->setVrdnId("QZ101");
        auto cell = std::dynamic_pointer_cast<Cell>(object->createCalloutViewCell(drawer.calloutSettingsFor(*object)));
        ASSERT_TRUE(cell);
        ASSERT_TRUE(runUntil([&] { return !cell->activityIndicator()->isAnimating(); })) << service;
        EXPECT_TRUE(cell->scrollView()) << service << ": the details were refused";
        EXPECT_FALSE(hasLabel(*cell, "No details available")) << service;
    }
    server.stop();
    EXPECT_EQ(asked, (std::vector<std::string>{"east engine=east", "west engine=west"}));
}

}  // namespace
