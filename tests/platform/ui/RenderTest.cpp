/*
 * Draws view trees and compares the result with stored images, exact dumps and single pixels. The
 * first test shows a whole screen under an alert, checks the image, text and JSON made from the
 * same window, then taps the alert away and checks that it left the tree. The second draws layer
 * effects on a small view at two pixels per point, and the last reads a scroll view's position
 * from JSON. Frames are fixed numbers, so moving a view changes both dumps and images.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "UiTest.hpp"
#include "platform/ui/ActivityIndicatorView.hpp"
#include "platform/ui/AlertView.hpp"
#include "platform/ui/BarButtonItem.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/Layer.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Path.hpp"
#include "platform/ui/Render.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/View.hpp"
#include "platform/ui/Window.hpp"
#include "support/Golden.hpp"

using namespace platform::ui;

namespace {

class RenderTest : public ui_test::UiTest {};

/// A small news screen: title in the bar, a headline over a picture with a gradient band, a
/// button, a spinner and a play item.
class StoryController : public ViewController {
public:
    void viewDidLoad() override {
        setTitle("Top Stories");
        view()->setBackgroundColor(Color::white());
        navigationItem().setRightBarButtonItem(BarButtonItem::withSystemItem(BarButtonItem::SystemItem::Play));

        auto picture = std::make_shared<ImageView>(Rect{0, 64, 375, 200});
        // The image is 40 by 30 and must fill 375 by 200, so it is scaled by 9.375, the larger of
        // the two ratios, to 375 by 281.25. The extra 81.25 points of height are why the view
        // clips to its bounds.
        picture->setImage(Image::draw({40, 30}, 1, [](cairo_t* cr) {
            cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 30);
            cairo_pattern_add_color_stop_rgb(sky, 0, 0.2, 0.45, 0.8);
            cairo_pattern_add_color_stop_rgb(sky, 1, 0.9, 0.6, 0.3);
            cairo_set_source(cr, sky);
            cairo_paint(cr);
            // The context holds its own reference to the source pattern, so the one from the
            // create call is released here to avoid a leak.
            cairo_pattern_destroy(sky);
        }));
        picture->setContentMode(ContentMode::ScaleAspectFill);
        picture->setClipsToBounds(true);
        view()->addSubview(picture);

        // Covers the lower half of the picture, from y 164 to its bottom edge at 264, and darkens
        // it behind the white headline.
        auto band = std::make_shared<View>(Rect{0, 164, 375, 100});
        auto gradient = std::make_shared<GradientLayer>();
        gradient->setFrame({0, 0, 375, 100});
        gradient->setColors({Color::black().withAlpha(0), Color::black().withAlpha(0.65)});
        // Index 0 puts the gradient at the back of the band's sublayers.
        band->layer().insertSublayer(gradient, 0);
        view()->addSubview(band);

        auto headline = std::make_shared<Label>(Rect{16, 190, 343, 72});
        headline->setFont(Font("Oswald-Regular", 30));
        headline->setTextColor(Color::white());
        headline->setNumberOfLines(0);
        headline->setTextAlignment(TextAlignment::Center);
        headline->setText("River crests below flood stage");
        headline->layer().setShadowOpacity(1);
        headline->layer().setShadowOffset({1, 1});
        headline->layer().setShadowRadius(5);
        view()->addSubview(headline);

        auto body = std::make_shared<Label>(Rect{16, 276, 343, 60});
        body->setFont(Font("OpenSans", 15));
        body->setTextColor(Color::withWhite(0.2));
        body->setNumberOfLines(2);
        body->setText(
            "Crews kept watch overnight as the water rose along the east bank, then slowly fell back "
            "before dawn, sparing the low streets near the old mill.");
        view()->addSubview(body);

        auto button = Button::create(Button::Type::Custom, {100, 360, 175, 44});
        button->setTitle("Read more");
        button->setBackgroundColor(*Color::fromHex("96262a"));
        button->layer().setCornerRadius(8);
        button->titleLabel().setFont(Font("Oswald-Bold", 18));
        view()->addSubview(button);

        auto spinner = std::make_shared<ActivityIndicatorView>(ActivityIndicatorView::Style::Gray);
        // 187.5 is half of the 375 point width. The 20 by 20 spinner therefore shows up in the
        // dump at 177.5, 430.
        spinner->setCenter({187.5, 440});
        spinner->startAnimating();
        view()->addSubview(spinner);
    }
};

TEST_F(RenderTest, SmallScreenRendersAndDumps) {
    NavigationBar::appearance().barTintColor = *Color::fromHex("1f3a5f");
    NavigationBar::appearance().tintColor = Color::white();
    NavigationBar::appearance().titleTextAttributes = {Font("Oswald-Bold", 20), Color::white()};
    auto window = std::make_shared<Window>(Screen::main().bounds());
    auto nav = std::make_shared<NavigationController>(std::make_shared<StoryController>());
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    auto alert = AlertView::create("Breaking News", "A severe storm warning is in effect.", {}, "Dismiss", {"View"});
    alert->show();

    auto image = window->renderImage();
    // The screen is 375 by 667 points drawn at two pixels per point. A wrong size ends the test
    // here, before the images are compared.
    ASSERT_EQ(image->pixelWidth(), 750);
    ASSERT_EQ(image->pixelHeight(), 1334);
    EXPECT_TRUE(testing_support::matchesGolden(*image, "ui/small_screen"));

    // The alert's dimming covers the screen behind it: the dump marks what it hides.
    const std::string expected = R"(Window [0 0 375 667]
  View [0 0 375 667] (covered)
    View [0 0 375 667] (covered)
      ImageView [0 64 375 200] (covered)
      View [0 164 375 100] (covered)
      Label [16 190 343 72] "River crests below flood stage" (covered)
      Label [16 276 343 60] "Crews kept watch overnight as the water rose along the east bank, then slowly fell back before dawn, sparing the low streets near the old mill." (covered)
      Button [100 360 175 44] "Read more" (covered)
        Label [48 8.5 79 27] "Read more" (covered)
      ActivityIndicatorView [177.5 430 20 20] (covered)
    NavigationBar [0 20 375 44] (covered)
      Button [337 0 30 44] "" (covered)
        ImageView [4 11 22 22] (covered)
      Label [142 7 91 30] "Top Stories" (covered)
  AlertView [0 0 375 667] "Breaking News"
    AlertBox [52.5 271.5 270 124]
      Label [16 20 238 20] "Breaking News"
      Label [16 44 238 16] "A severe storm warning is in effect."
      Button [0 80 135 44] "Dismiss"
        Label [34.5 12 66 20] "Dismiss"
      Button [135 80 135 44] "View"
        Label [47 12 41 20] "View"
)";
    // The whole string must match, including label sizes that depend on the fonts. The alert box
    // is centred: (375 - 270) / 2 gives 52.5 and (667 - 124) / 2 gives 271.5, and its two buttons
    // split the 270 points into 135 each.
    EXPECT_EQ(window->dumpText(), expected);

    const auto json = window->dumpJson();
    EXPECT_EQ(json["class"], "Window");
    // Children have the same order as in the text dump: the root view is child 0 of the window and
    // the alert child 1, with the navigation bar as child 1 of the root.
    EXPECT_EQ(json["children"][1]["text"], "Breaking News");
    EXPECT_EQ(json["children"][0]["children"][1]["class"], "NavigationBar");
    EXPECT_EQ(json["children"][0]["children"][0]["children"][0]["frame"], (nlohmann::json{0, 64, 375, 200}));

    // "View" is the title of the alert's second button. No time is advanced after the tap, so the
    // alert must be gone from the tree at once.
    ASSERT_TRUE(window->tapText("View"));
    EXPECT_FALSE(alert->isVisible());
    EXPECT_EQ(window->dumpText().find("AlertView"), std::string::npos);
}

TEST_F(RenderTest, LayerEffectsDraw) {
    auto root = std::make_shared<View>(Rect{0, 0, 120, 80});
    root->setBackgroundColor(Color::white());
    auto card = std::make_shared<View>(Rect{10, 10, 60, 40});
    card->setBackgroundColor(Color::blue());
    card->layer().setCornerRadius(10);
    card->layer().setBorderWidth(2);
    card->layer().setBorderColor(Color::red());
    card->layer().setShadowOpacity(0.8);
    card->layer().setShadowOffset({4, 4});
    card->layer().setShadowRadius(3);
    root->addSubview(card);
    auto shape = std::make_shared<ShapeLayer>();
    shape->setFrame({80, 10, 30, 30});
    // The ellipse is given in the layer's own coordinates, so it starts at 0, 0 although the layer
    // sits at 80, 10.
    shape->setPath(Path::ellipse({0, 0, 30, 30}));
    shape->setFillColor(Color::green());
    shape->setStrokeColor(Color::black());
    shape->setLineWidth(2);
    root->layer().addSublayer(shape);
    auto masked = std::make_shared<View>(Rect{80, 50, 30, 20});
    masked->setBackgroundColor(Color::black());
    auto mask = std::make_shared<ShapeLayer>();
    mask->setFrame({0, 0, 30, 20});
    // The mask lets the left 15 of 30 points through, which leaves x 80 to 95 visible in the root
    // and hides 95 to 110.
    mask->setPath(Path::rect({0, 0, 15, 20}));
    masked->layer().setMask(mask);
    masked->setAlpha(0.5);
    root->addSubview(masked);

    // At scale 2 a point's pixel is found by doubling its coordinates, as the checks below do.
    auto image = root->snapshot(2);
    EXPECT_TRUE(testing_support::matchesGolden(*image, "ui/layer_effects"));
    EXPECT_EQ(image->pixel(20 * 2, 30 * 2).b, 1);            // inside the card
    // This pixel lies at about 10.5, 10.5, roughly 13 points from the corner's centre at 20, 20.
    // That is beyond the radius of 10, so the card must not cover it.
    EXPECT_EQ(image->pixel(10 * 2 + 1, 10 * 2 + 1).g, 1);    // the rounded corner shows the white behind
    // The card ends at x 70 and its shadow is shifted 4 points right, so x 72 is past the card but
    // within the shadow; plain white would read 1.
    EXPECT_LT(image->pixel(72 * 2, 40 * 2).r, 0.7);          // shadow to the right
    EXPECT_NEAR(image->pixel(85 * 2, 60 * 2).r, 0.5, 0.02);  // half-transparent black
    EXPECT_EQ(image->pixel(105 * 2, 60 * 2).r, 1);           // masked away
}

}  // namespace

TEST_F(RenderTest, JsonDumpGivesAScrollViewsPosition) {
    auto scroll = std::make_shared<ScrollView>(Rect{0, 0, 320, 480});
    scroll->setContentSize({320, 2000});
    // The offset is within the scrollable range, which ends at 2000 - 480 = 1520, and its half
    // point shows that the dump does not round.
    scroll->setContentOffset({0, 810.5});
    const auto json = dumpViewTreeJson(*scroll);
    EXPECT_EQ(json["contentOffset"], (nlohmann::json{0, 810.5}));
    EXPECT_EQ(json["contentSize"], (nlohmann::json{320, 2000}));
    // A plain view must leave the key out altogether, not report a zero offset.
    EXPECT_FALSE(dumpViewTreeJson(View(Rect{0, 0, 10, 10})).contains("contentOffset"));
}
